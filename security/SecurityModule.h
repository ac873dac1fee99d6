#pragma once
// zoSecurity's windows. Each opens modally from its export on the caller's connection and is
// freed when it closes; while it is open, its slot below points at it.

#include <QPointer>

class QWidget;
class TChangePasswordDlg;
class TLoginDlg;
class TfrmEventLog;
class TfrmEventLogPurge;
class TfrmPermission;
class TfrmUserLevel;
class ZoConnection;

namespace zo::sc {

struct ModuleWindows {
    QPointer<TLoginDlg> dlgLogin;
    QPointer<TChangePasswordDlg> dlgChangePassword;
    QPointer<TfrmEventLog> frmEventLog;
    QPointer<TfrmEventLogPurge> frmEventLogPurge;
    QPointer<TfrmPermission> frmPermission;
    QPointer<TfrmUserLevel> frmUserLevel;
};

ModuleWindows& Windows();

// The purge dialog of the Event Log, over the window that asks for it.
void RunEventLogPurge(ZoConnection& db, QWidget* parent);

// The logged-in workstation's heartbeat: renews the session user's active mark on the connection
// every kHeartbeatSeconds until it is stopped (at logout).
void StartHeartbeat(ZoConnection& db);
void StopHeartbeat();

} // namespace zo::sc
