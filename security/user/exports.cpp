// zoUser.so exports: the employee and user manager.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "security/user/UserModule.h"
#include "security/user/forms/TfrmUserManager.h"
#include "security/zoUserExports.h"

extern "C" ZO_EXPORT bool UserManager(QApplication* /*app*/)
{
    // The shared connection of zoDataAccess; without it (its binding has said so) nothing opens.
    ZoConnection* db = ZO_DA(GetConnection);
    if (!db || !zo::ui::FeatureGranted("USER_MANAGER"))
        return false;
    {
        TfrmUserManager frm(*db);
        zo::us::Windows().frmUserManager = &frm;
        frm.exec();
    }
    return ZO_SC(NewEvent, QStringLiteral("User Manager closed."), QStringLiteral("Security"), 1);
}
