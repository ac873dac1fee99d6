// zoSecurity.so exports: the login session, feature checks, events and the security windows.
// Every window opens modally; nothing is parented to the host, which shares the one application
// object with this library.

#include "foundation/General.h"
#include "security/core/EventLogic.h"
#include "security/core/ScGeneral.h"
#include "security/core/Scrambler.h"
#include "security/core/SessionLogic.h"
#include "security/forms/TChangePasswordDlg.h"
#include "security/forms/TLoginDlg.h"
#include "security/forms/TfrmEventLog.h"
#include "security/forms/TfrmPermission.h"
#include "security/forms/TfrmUserLevel.h"
#include "security/zoSecurityExports.h"

using namespace zo;
using namespace zo::sc;

extern "C" {

ZO_EXPORT bool ShowLogin(QApplication* /*app*/)
{
    QString userId;
    int levelId = 0;
    {
        TLoginDlg dlg;
        if (dlg.exec() != QDialog::Accepted)
            return false;
        userId = dlg.userId();
        levelId = dlg.userLevelId();
    }
    BeginSession(userId, levelId);
    return true;
}

ZO_EXPORT void Logout() { EndSession(); }

ZO_EXPORT QString GetSessionUserID() { return session().userId; }

ZO_EXPORT bool CheckFeatureAccess(const QString& featureCode) { return FeatureAllowed(featureCode); }

ZO_EXPORT bool NewEvent(const QString& event, const QString& module, int eventType)
{
    return InsertEvent(event, module, eventType);
}

ZO_EXPORT void EventLog(QApplication* /*app*/)
{
    {
        TfrmEventLog frm;
        frm.exec();
    }
    WriteEvent(3203);
}

ZO_EXPORT QString Encrypt(const QString& s) { return EncryptWithKey(s, kScramblerKey); }

ZO_EXPORT QString Decrypt(const QString& s) { return DecryptWithKey(s, kScramblerKey); }

ZO_EXPORT void Permission(QApplication* /*app*/)
{
    {
        TfrmPermission frm;
        frm.exec();
    }
    WriteEvent(3204);
}

ZO_EXPORT void ChangePassword(QApplication* /*app*/)
{
    if (!LoggedIn()) {
        SoundMessageDlg(LangText(3401), MsgKind::Warning, mbOK, 0);
        return;
    }
    {
        TChangePasswordDlg dlg(session().userId);
        WriteEvent(3201);
        dlg.exec();
    }
    WriteEvent(3202);
}

ZO_EXPORT void UserLevel(QApplication* /*app*/)
{
    {
        TfrmUserLevel frm;
        frm.exec();
    }
    WriteEventText(QStringLiteral("Close User Level"));
}

}  // extern "C"
