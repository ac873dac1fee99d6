#include "security/core/SessionLogic.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "security/core/PasswordHash.h"
#include "security/core/ScGeneral.h"

#include <stdexcept>

namespace zo::sc {

namespace {

// The name of the attachment's context variable that carries the session user's id. The
// database's monitoring tables show it for every live attachment, and forget it the moment an
// attachment ends, however its program ended.
constexpr const char* kSessionVariable = "ZO_SESSION_USER";

// Other users counted as active: those still there. A user is there while an attachment
// carries their id (also when another workstation of the same user has logged out). A login
// that may not see other logins' attachments (neither SYSDBA, the database's owner nor
// RDB$ADMIN) counts instead the marks that a heartbeat renewed within the age limit.
constexpr const char* kLiveSessionsSql
    = "SELECT COUNT(*) AS ACTIVE FROM USERS U"
      " WHERE U.USER_ID <> ?"
      " AND (EXISTS (SELECT 1 FROM MON$CONTEXT_VARIABLES V"
      "              WHERE V.MON$VARIABLE_NAME = 'ZO_SESSION_USER' AND V.MON$VARIABLE_VALUE = U.USER_ID)"
      "      OR (NOT EXISTS (SELECT 1 FROM MON$DATABASE D"
      "                      WHERE D.MON$OWNER = CURRENT_USER OR CURRENT_USER = 'SYSDBA'"
      "                         OR CURRENT_ROLE = 'RDB$ADMIN')"
      "          AND U.LAST_ACTIVE >= DATEADD(SECOND, -CAST(? AS INTEGER), CURRENT_TIMESTAMP)))";

} // namespace

void MarkSessionAttachment(ZoConnection& db, const QString& userId)
{
    db.queryValue(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', ?, ?) FROM RDB$DATABASE"),
        { QString::fromLatin1(kSessionVariable), userId.isEmpty() ? QVariant() : QVariant(userId) });
}

bool StorePassword(ZoConnection& db, const QString& userId, const QString& password)
{
    const QString hash = HashPassword(password);
    return !hash.isEmpty()
        && db.execute(
               QStringLiteral("UPDATE USERS SET USER_PASSWORD = ? WHERE USER_ID = ?"), { hash, userId })
        >= 1;
}

bool PasswordMatches(
    ZoConnection& db, const QString& userId, const QString& password, int* userLevelId, bool* disabled)
{
    auto ds = db.query(
        QStringLiteral("SELECT USER_PASSWORD, USER_LEVEL_ID, ACCOUNT_DISABLED FROM USERS WHERE USER_ID = ?"),
        { userId });
    int matches = 0;
    for (ds->first(); !ds->eof(); ds->next()) {
        if (!VerifyPassword(password, ds->field(QStringLiteral("USER_PASSWORD")).asString()))
            continue;
        ++matches;
        if (userLevelId)
            *userLevelId = ds->field(QStringLiteral("USER_LEVEL_ID")).asInteger();
        if (disabled)
            *disabled = ds->field(QStringLiteral("ACCOUNT_DISABLED")).asInteger() == 1;
    }
    return matches == 1;
}

LoginCheck CheckLogin(ZoConnection& db, const QString& userId, const QString& password)
{
    LoginCheck r;
    if (!IsAlphaNumeric(userId) || !IsAlphaNumeric(password)) {
        r.verdict = LoginVerdict::NotAlphaNumeric;
        return r;
    }
    bool disabled = false;
    if (!PasswordMatches(db, userId, password, &r.userLevelId, &disabled)) {
        r.verdict = LoginVerdict::WrongCredentials;
        return r;
    }
    if (disabled) {
        r.verdict = LoginVerdict::AccountDisabled;
        return r;
    }
    auto ds = db.query(QString::fromLatin1(kLiveSessionsSql), { userId, kHeartbeatAgeLimitSeconds });
    ds->first();
    // An unanswered count refuses rather than lets in.
    const int active
        = ds->lastError().isEmpty() ? ds->field(QStringLiteral("ACTIVE")).asInteger() : MaxActiveUsers;
    r.verdict = active < MaxActiveUsers ? LoginVerdict::Accepted : LoginVerdict::TooManyActive;
    return r;
}

void BeginSession(ZoConnection& db, const QString& userId, int userLevelId)
{
    Session& s = session();
    s.userId = userId;
    s.userLevelId = userLevelId;
    s.loggedOutNoticeShown = false;
    WriteEvent(db, 3206);
    MarkSessionAttachment(db, userId);
    db.execute(
        QStringLiteral("UPDATE USERS SET LAST_ACTIVE = CURRENT_TIMESTAMP(0) WHERE USER_ID = ?"), { userId });
}

void KeepSessionAlive(ZoConnection& db, const QString& userId)
{
    // A save in progress owns the connection's transaction: the next beat renews the mark.
    if (userId.isEmpty() || !db.isConnected() || db.inTransaction())
        return;
    MarkSessionAttachment(db, userId);
    db.execute(
        QStringLiteral("UPDATE USERS SET LAST_ACTIVE = CURRENT_TIMESTAMP(0) WHERE USER_ID = ?"), { userId });
}

void EndSession(ZoConnection& db)
{
    Session& s = session();
    if (!s.userId.isEmpty()) {
        db.execute(QStringLiteral("UPDATE USERS SET LAST_ACTIVE = NULL WHERE USER_ID = ?"), { s.userId });
        MarkSessionAttachment(db, QString());
    }
    s.userId.clear();
    s.userLevelId = 0;
}

FeatureCheck CheckFeature(ZoConnection& db, const QString& featureCode)
{
    Session& s = session();
    if (!LoggedIn()) {
        // Menus ask for every feature at once after a logout: say it once, answer every time.
        FeatureCheck r;
        if (!s.loggedOutNoticeShown) {
            s.loggedOutNoticeShown = true;
            r.notice = LangText(3402);
        }
        return r;
    }
    auto ds = db.query(
        QStringLiteral("SELECT USER_LEVEL_IDS FROM FEATURE WHERE FEATURE_CODE = ?"), { featureCode });
    for (ds->first(); !ds->eof(); ds->next()) {
        TDynamicArrayInt levels;
        try {
            SplitToIntArray(ds->field(QStringLiteral("USER_LEVEL_IDS")).asString(), levels);
        } catch (const std::invalid_argument&) {
            continue; // a damaged list permits nobody
        }
        if (levels.contains(s.userLevelId))
            return { true, {} };
    }
    return {};
}

} // namespace zo::sc
