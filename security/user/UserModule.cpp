/*
 * Keeps one process-wide ModuleWindows and runs the password dialog modally, its slot pointing at
 * the dialog while open.
 */
#include "security/user/UserModule.h"

#include "security/user/forms/TSetPasswordDlg.h"

namespace zo::us {

ModuleWindows& Windows()
{
    static ModuleWindows windows;
    return windows;
}

std::optional<QString> AskNewPassword(QWidget* parent)
{
    TSetPasswordDlg dlg(parent);
    Windows().dlgSetPassword = &dlg;
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.password();
}

} // namespace zo::us
