#pragma once
// zoUser's windows. The user manager opens modally from its export on the caller's connection
// and is freed when it closes; while a window is open, its slot below points at it.

#include <QPointer>
#include <QString>

#include <optional>

class QWidget;
class TSetPasswordDlg;
class TfrmUserManager;

namespace zo::us {

struct ModuleWindows {
    QPointer<TfrmUserManager> frmUserManager;
    QPointer<TSetPasswordDlg> dlgSetPassword;
};

ModuleWindows& Windows();

// The Password Dialog over the user manager: the new password typed twice, nothing when cancelled.
std::optional<QString> AskNewPassword(QWidget* parent);

} // namespace zo::us
