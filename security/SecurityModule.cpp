#include "security/SecurityModule.h"

#include "security/forms/TfrmEventLogPurge.h"

namespace zo::sc {

ModuleWindows& Windows()
{
    static ModuleWindows windows;
    return windows;
}

void RunEventLogPurge(ZoConnection& db, QWidget* parent)
{
    TfrmEventLogPurge dlg(db, parent);
    Windows().frmEventLogPurge = &dlg;
    dlg.exec();
}

}  // namespace zo::sc
