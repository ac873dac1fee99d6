// zoSecurity.so exports: the login session, feature checks, events and the security windows.
// Every window opens modally; nothing is parented to the host, which shares the one application
// object with this library. Each export takes the shared connection of zoDataAccess once and
// hands it to the logic and the windows; without zoDataAccess (its binding has said so) an
// export does nothing.

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "security/SecurityModule.h"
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

namespace {

// The feature check with its notice shown: nobody logged in hears it once per logged-out spell.
bool FeatureAllowed(ZoConnection& db, const QString& featureCode)
{
    const FeatureCheck check = CheckFeature(db, featureCode);
    if (!check.notice.isEmpty())
        SoundMessageDlg(check.notice, MsgKind::Warning, mbOK, 0);
    return check.allowed;
}

// A window export's check before its window is made: the session user's level must be permitted
// the feature. Nobody logged in hears it from FeatureAllowed; a refused user is told here.
bool Granted(ZoConnection& db, const char* featureCode)
{
    if (FeatureAllowed(db, QString::fromLatin1(featureCode)))
        return true;
    if (LoggedIn())
        SoundMessageDlg(
            QStringLiteral("You are not permitted to use this function."), MsgKind::Warning, mbOK, 0);
    return false;
}

} // namespace

extern "C" {

ZO_EXPORT bool ShowLogin(QApplication* /*app*/)
{
    ZoConnection* db = ZO_DA(GetConnection);
    if (!db)
        return false;
    QString userId;
    int levelId = 0;
    {
        TLoginDlg dlg(*db);
        Windows().dlgLogin = &dlg;
        if (dlg.exec() != QDialog::Accepted)
            return false;
        userId = dlg.userId();
        levelId = dlg.userLevelId();
    }
    BeginSession(*db, userId, levelId);
    StartHeartbeat(*db);
    return true;
}

ZO_EXPORT void Logout()
{
    StopHeartbeat();
    if (ZoConnection* db = ZO_DA(GetConnection))
        EndSession(*db);
}

ZO_EXPORT QString GetSessionUserID()
{
    return session().userId;
}

ZO_EXPORT bool CheckFeatureAccess(const QString& featureCode)
{
    ZoConnection* db = ZO_DA(GetConnection);
    return db && FeatureAllowed(*db, featureCode);
}

ZO_EXPORT bool NewEvent(const QString& event, const QString& module, int eventType)
{
    ZoConnection* db = ZO_DA(GetConnection);
    return db && InsertEvent(*db, event, module, eventType);
}

ZO_EXPORT void EventLog(QApplication* /*app*/)
{
    ZoConnection* db = ZO_DA(GetConnection);
    if (!db || !Granted(*db, "EVENT_LOG"))
        return;
    {
        TfrmEventLog frm(*db);
        Windows().frmEventLog = &frm;
        frm.exec();
    }
    WriteEvent(*db, 3203);
}

ZO_EXPORT QString Encrypt(const QString& s)
{
    return EncryptWithKey(s, kScramblerKey);
}

ZO_EXPORT QString Decrypt(const QString& s)
{
    return DecryptWithKey(s, kScramblerKey);
}

ZO_EXPORT void Permission(QApplication* /*app*/)
{
    ZoConnection* db = ZO_DA(GetConnection);
    if (!db || !Granted(*db, "PERMISSION_MANAGER"))
        return;
    {
        TfrmPermission frm(*db);
        Windows().frmPermission = &frm;
        frm.exec();
    }
    WriteEvent(*db, 3204);
}

ZO_EXPORT void ChangePassword(QApplication* /*app*/)
{
    if (!LoggedIn()) {
        SoundMessageDlg(LangText(3401), MsgKind::Warning, mbOK, 0);
        return;
    }
    ZoConnection* db = ZO_DA(GetConnection);
    if (!db)
        return;
    {
        TChangePasswordDlg dlg(*db, session().userId);
        Windows().dlgChangePassword = &dlg;
        WriteEvent(*db, 3201);
        dlg.exec();
    }
    WriteEvent(*db, 3202);
}

ZO_EXPORT void UserLevel(QApplication* /*app*/)
{
    ZoConnection* db = ZO_DA(GetConnection);
    if (!db || !Granted(*db, "USER_LEVEL"))
        return;
    {
        TfrmUserLevel frm(*db);
        Windows().frmUserLevel = &frm;
        frm.exec();
    }
    WriteEventText(*db, QStringLiteral("Close User Level"));
}

} // extern "C"
