// zoUser.so exports: the employee and user manager.

#include "foundation/binding/zoScHeader.h"
#include "security/user/forms/TfrmUserManager.h"
#include "security/zoUserExports.h"

extern "C" ZO_EXPORT bool UserManager(QApplication* /*app*/)
{
    {
        TfrmUserManager frm;
        frm.exec();
    }
    return ZO_SC(NewEvent, QStringLiteral("User Manager closed."), QStringLiteral("Security"), 1);
}
