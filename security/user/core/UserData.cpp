/*
 * Reads and writes USERS rows for the user manager. Lookups and single users come back through
 * readLookup and ReadUser. AddUser, UpdateUserDetails and DeleteUser build parameterised
 * statements from detailColumns and detailValues, whose entries must stay in the same order.
 * DeleteGuard and UpdateGuard count enabled top-level users, refusing a change to the session
 * user's own account or one that would leave none. The Guarded variants run guard and write
 * through guardedWrite: one transaction that locks those users' rows first, retried after a short
 * varied pause while another workstation holds a lock, and reported as Busy once the time budget
 * runs out.
 */
#include "security/user/core/UserData.h"

#include "dataaccess/Connection.h"
#include "foundation/Money.h"
#include "security/core/PasswordHash.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <functional>

namespace zo::us {

namespace {

QVariant dateOrNull(const QDate& d)
{
    // An invalid QDate becomes a null QVariant, so the column is written as NULL rather than as a
    // bad date.
    return d.isValid() ? QVariant(d) : QVariant();
}

// The columns every save writes, in the table's order (USER_ID and USER_PASSWORD come first on
// insert and are handled by the callers).
const QStringList& detailColumns()
{
    // Built once on first use. Each name must sit at the same index as its value in detailValues:
    // 32 names against 32 values. Moving an entry on one side only writes values into the wrong
    // columns.
    static const QStringList c { "FULLNAME", "IDENTITY_CARD_NO", "USER_LEVEL_ID", "BIRTH_DATE",
        "MARRITAL_STATUS", "BLOOD_TYPE", "RACE", "RELIGION", "SEX", "ADDRESS_LINE1", "ADDRESS_LINE2",
        "ADDRESS_LINE3", "CITY", "POSTAL_ZIP_CODE", "STATE_PROVINCE", "COUNTRY_ID", "EMAIL", "HOME_PHONE",
        "MOBILE_PHONE", "EMPLOYEE_ID", "SUPERIOR_ID", "SALARY", "LEAVE_TAKEN", "SHIFT_ID", "JOINED_DATE",
        "JOB_POSITION_ID", "EPF_NO", "INCOME_TAX_NO", "SOCSO_NO", "CARD_NO", "ACCOUNT_DISABLED", "PHOTO" };
    return c;
}

QVariantList detailValues(const UserRecord& u)
{
    // Salary and leave go through DecimalText; text it rejects (nullopt) is written as 0.00 rather
    // than failing the save, e.g. salary "abc" is stored as 0.00. An empty photo becomes NULL, and
    // the disabled flag becomes 1 or 0.
    return { u.fullName, u.identityCardNo, u.userLevelId, dateOrNull(u.birthDate), u.maritalStatus,
        u.bloodType, u.race, u.religion, u.sex, u.address1, u.address2, u.address3, u.city, u.postalZipCode,
        u.stateProvince, u.countryId, u.email, u.homePhone, u.mobilePhone, u.employeeId, u.superiorId,
        DecimalText(u.salary).value_or(QStringLiteral("0.00")),
        DecimalText(u.leaveTaken).value_or(QStringLiteral("0.00")), u.shiftId, dateOrNull(u.joinedDate),
        u.jobPositionId, u.epfNo, u.incomeTaxNo, u.socsoNo, u.cardNo, u.accountDisabled ? 1 : 0,
        u.photo.isEmpty() ? QVariant() : QVariant(u.photo) };
}

// The (ID, text) pairs a query gives, the text read from textColumn.
Lookup readLookup(ZoConnection& db, const QString& sql, const QVariantList& params, const QString& textColumn)
{
    Lookup items;
    auto ds = db.query(sql, params);
    // The query must return a column named ID beside textColumn; rows are appended in the order
    // the query gives them.
    for (ds->first(); !ds->eof(); ds->next())
        items.append({ ds->field(QStringLiteral("ID")).asInteger(), ds->field(textColumn).asString() });
    return items;
}

// Number of users with this id; -1 when the database could not say.
int countUsers(ZoConnection& db, const QString& userId)
{
    const QVariant n
        = db.queryValue(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = ?"), { userId });
    // An invalid answer becomes -1, which AddUser reports as Failed rather than mistaking it for a
    // free id.
    return n.isValid() ? n.toInt() : -1;
}

// Inserts a new user with the password hash (empty: no password); the new ID or -1.
qint64 insertUser(ZoConnection& db, const UserRecord& u, const QString& passwordHash)
{
    // USER_ID and USER_PASSWORD lead both lists, then the 32 detail entries follow, so an insert
    // has 34 columns and 34 values.
    QStringList columns { QStringLiteral("USER_ID"), QStringLiteral("USER_PASSWORD") };
    columns += detailColumns();
    QVariantList values { u.userId, passwordHash };
    values += detailValues(u);
    QStringList marks;
    // One placeholder per column, 34 in all.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return db.insertReturningId(
        QStringLiteral("INSERT INTO USERS (%1) VALUES (%2) RETURNING ID")
            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
}

// Updates the details of user u.id; the password only when a new hash is given.
bool updateUser(ZoConnection& db, const UserRecord& u, const std::optional<QString>& newPasswordHash)
{
    // The 32 detail assignments come first. USER_PASSWORD is appended last, and only with a hash;
    // its value is appended at the same point, so the order still matches. u.id goes after every
    // SET value to fill the WHERE. With a password that makes 33 assignments and 34 values.
    QStringList sets;
    for (const QString& c : detailColumns())
        sets << c + QStringLiteral(" = ?");
    QVariantList values = detailValues(u);
    if (newPasswordHash) {
        sets << QStringLiteral("USER_PASSWORD = ?");
        values << *newPasswordHash;
    }
    values << u.id;
    // Success only when exactly one row changed: a missing id (0 rows) or an error counts as
    // Failed.
    return db.execute(QStringLiteral("UPDATE USERS SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))),
               values)
        == 1;
}

} // namespace

QStringList ReadUserIds(ZoConnection& db)
{
    return db.query(QStringLiteral("SELECT USER_ID FROM USERS ORDER BY USER_ID"))
        ->texts(QStringLiteral("USER_ID"));
}

Lookup ReadLookup(ZoConnection& db, const char* table)
{
    // Identifiers cannot be bound as ? parameters, so the table name is put into the SQL text as
    // given.
    return readLookup(db, QStringLiteral("SELECT ID, NAME FROM %1 ORDER BY NAME").arg(QLatin1String(table)),
        {}, QStringLiteral("NAME"));
}

Lookup ReadSuperiors(ZoConnection& db, const QString& exceptUserId)
{
    return readLookup(db, QStringLiteral("SELECT ID, USER_ID FROM USERS WHERE USER_ID <> ? ORDER BY USER_ID"),
        { exceptUserId }, QStringLiteral("USER_ID"));
}

std::optional<UserRecord> ReadUser(ZoConnection& db, const QString& userId)
{
    // ORDER BY ID: if several rows share this USER_ID, the one with the lowest ID is read.
    auto ds = db.query(QStringLiteral("SELECT * FROM USERS WHERE USER_ID = ? ORDER BY ID"), { userId });
    ds->first();
    if (ds->eof())
        return std::nullopt;
    // These read the current row by column name. idOf maps NULL to -1, matching UserRecord's
    // defaults; money maps NULL to 0.00 and otherwise formats through Money.
    auto s = [&](const char* n) { return ds->field(QLatin1String(n)).asString(); };
    auto idOf = [&](const char* n) {
        const ZoField f = ds->field(QLatin1String(n));
        return f.isNull() ? -1 : f.asInteger();
    };
    auto money = [&](const char* n) {
        const ZoField f = ds->field(QLatin1String(n));
        return f.isNull() ? QStringLiteral("0.00") : f.asMoney().toText();
    };
    UserRecord u;
    u.id = ds->field(QStringLiteral("ID")).asInteger();
    u.userId = s("USER_ID");
    u.fullName = s("FULLNAME");
    u.identityCardNo = s("IDENTITY_CARD_NO");
    u.userLevelId = idOf("USER_LEVEL_ID");
    u.birthDate = ds->field(QStringLiteral("BIRTH_DATE")).asDate();
    u.maritalStatus = s("MARRITAL_STATUS");
    u.bloodType = s("BLOOD_TYPE");
    u.race = s("RACE");
    u.religion = s("RELIGION");
    // Any value other than 1, NULL included, reads as 0.
    u.sex = ds->field(QStringLiteral("SEX")).asInteger() == 1 ? 1 : 0;
    u.address1 = s("ADDRESS_LINE1");
    u.address2 = s("ADDRESS_LINE2");
    u.address3 = s("ADDRESS_LINE3");
    u.city = s("CITY");
    u.postalZipCode = s("POSTAL_ZIP_CODE");
    u.stateProvince = s("STATE_PROVINCE");
    u.countryId = idOf("COUNTRY_ID");
    u.email = s("EMAIL");
    u.homePhone = s("HOME_PHONE");
    u.mobilePhone = s("MOBILE_PHONE");
    u.employeeId = s("EMPLOYEE_ID");
    u.superiorId = idOf("SUPERIOR_ID");
    u.salary = money("SALARY");
    u.leaveTaken = money("LEAVE_TAKEN");
    u.shiftId = idOf("SHIFT_ID");
    u.joinedDate = ds->field(QStringLiteral("JOINED_DATE")).asDate();
    u.jobPositionId = idOf("JOB_POSITION_ID");
    u.epfNo = s("EPF_NO");
    u.incomeTaxNo = s("INCOME_TAX_NO");
    u.socsoNo = s("SOCSO_NO");
    u.cardNo = idOf("CARD_NO");
    // Only 1 counts as disabled, so NULL reads as enabled, as COALESCE(ACCOUNT_DISABLED, 0) does
    // in the guards.
    u.accountDisabled = ds->field(QStringLiteral("ACCOUNT_DISABLED")).asInteger() == 1;
    u.photo = ds->field(QStringLiteral("PHOTO")).asBytes();
    return u;
}

UserSave AddUser(ZoConnection& db, const UserRecord& u, const QString& password)
{
    // The hash is made before the database is touched. An empty password leaves hash empty, and
    // that empty text is stored as no password.
    QString hash;
    if (!password.isEmpty()) {
        hash = HashPassword(password);
        if (hash.isEmpty())
            return UserSave::HashFailed;
    }
    // The id check and the insert are separate statements: -1 gives Failed, and any count above
    // zero gives IdTaken.
    const int existing = countUsers(db, u.userId);
    if (existing == -1)
        return UserSave::Failed;
    if (existing != 0)
        return UserSave::IdTaken;
    return insertUser(db, u, hash) < 0 ? UserSave::Failed : UserSave::Saved;
}

namespace {

// The stored form of a new password: nothing for none, an empty text when hashing failed.
std::optional<QString> passwordHash(const QString& newPassword)
{
    // Three outcomes. Nullopt keeps the stored password, an empty text means hashing failed,
    // anything else is the new hash.
    if (newPassword.isEmpty())
        return std::nullopt;
    return HashPassword(newPassword);
}

} // namespace

UserSave UpdateUserDetails(ZoConnection& db, const UserRecord& u, const QString& newPassword)
{
    const std::optional<QString> hash = passwordHash(newPassword);
    // Nullopt passes through; only a hash that is present but empty is a failure.
    if (hash && hash->isEmpty())
        return UserSave::HashFailed;
    return updateUser(db, u, hash) ? UserSave::Saved : UserSave::Failed;
}

int DeleteUser(ZoConnection& db, const QString& userId)
{
    // Returns the connection's row count, which covers every row sharing this USER_ID.
    return db.execute(QStringLiteral("DELETE FROM USERS WHERE USER_ID = ?"), { userId });
}

namespace {

// Enabled users of the top level other than those the condition excludes; -1 when unanswered.
int otherTopLevelUsers(ZoConnection& db, const char* exclude, const QVariant& key)
{
    // exclude is appended as raw SQL after the level and enabled conditions, and must hold exactly
    // one ? for key. For example, "USER_ID <> ?" with the target's id counts the other enabled
    // administrators.
    const QVariant n = db.queryValue(
        QStringLiteral(
            "SELECT COUNT(*) FROM USERS WHERE USER_LEVEL_ID = ? AND COALESCE(ACCOUNT_DISABLED, 0) = 0 AND ")
            + QLatin1String(exclude),
        { kTopUserLevel, key });
    // An invalid or null answer becomes -1, which the guards turn into Unanswered.
    return n.isValid() && !n.isNull() ? n.toInt() : -1;
}

} // namespace

AccountGuard DeleteGuard(ZoConnection& db, const QString& userId, const QString& sessionUserId)
{
    // Checked first, with no query, so no one may delete their own account whatever their level.
    if (userId == sessionUserId)
        return AccountGuard::OwnAccount;
    // If the target is not an enabled top-level user (count 0), deleting it cannot lower that
    // count, so it is allowed.
    const QVariant targets
        = db.queryValue(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_ID = ? AND USER_LEVEL_ID = ? "
                                       "AND COALESCE(ACCOUNT_DISABLED, 0) = 0"),
            { userId, kTopUserLevel });
    if (!targets.isValid() || targets.isNull())
        return AccountGuard::Unanswered;
    if (targets.toInt() == 0)
        return AccountGuard::Allowed;
    // With enabled administrators A and B, deleting A finds 1 other and is allowed. Deleting B
    // afterwards finds 0 and gives LastTopLevelUser.
    const int others = otherTopLevelUsers(db, "USER_ID <> ?", userId);
    if (others < 0)
        return AccountGuard::Unanswered;
    return others == 0 ? AccountGuard::LastTopLevelUser : AccountGuard::Allowed;
}

AccountGuard UpdateGuard(ZoConnection& db, const UserRecord& u, const QString& sessionUserId)
{
    // Only disabling is refused for one's own account; a change of one's own level goes on to the
    // last-administrator check.
    if (u.accountDisabled && u.userId == sessionUserId)
        return AccountGuard::OwnAccount;
    // The row will stay an enabled top-level user, so the count cannot drop.
    if (!u.accountDisabled && u.userLevelId == kTopUserLevel)
        return AccountGuard::Allowed;
    // Looks at the row as stored, by ID: only if it is an enabled top-level user now can this save
    // lower the count.
    const QVariant stored
        = db.queryValue(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE ID = ? AND USER_LEVEL_ID = ? AND "
                                       "COALESCE(ACCOUNT_DISABLED, 0) = 0"),
            { u.id, kTopUserLevel });
    if (!stored.isValid() || stored.isNull())
        return AccountGuard::Unanswered;
    if (stored.toInt() == 0)
        return AccountGuard::Allowed;
    const int others = otherTopLevelUsers(db, "ID <> ?", u.id);
    if (others < 0)
        return AccountGuard::Unanswered;
    return others == 0 ? AccountGuard::LastTopLevelUser : AccountGuard::Allowed;
}

namespace {

// An attempt does not wait for a row another workstation holds: it fails at once and the next
// one follows after a pause of about kAccountRetryPauseMs, the caller's hook running between
// them, so that the window waiting stays live; the attempts go on for kAccountRetryBudgetMs.
constexpr int kAccountRetryPauseMs = 100;
constexpr int kAccountRetryBudgetMs = 10000;

// Locks the rows of the enabled top-level users inside the open transaction, one by one in
// ascending id, so that two workstations never wait on each other in a circle. False when a read
// or a lock failed (the connection's lastError says why).
bool lockTopLevelUsers(ZoConnection& db)
{
    auto ds = db.query(QStringLiteral("SELECT ID FROM USERS WHERE USER_LEVEL_ID = ? AND "
                                      "COALESCE(ACCOUNT_DISABLED, 0) = 0 ORDER BY ID"),
        { kTopUserLevel });
    // A failed read stops the attempt before any lock is taken.
    if (!ds->lastError().isEmpty())
        return false;
    // The ids are collected first so the reading dataset is finished before the lock statements
    // run on the same connection.
    QVector<int> ids;
    for (ds->first(); !ds->eof(); ds->next())
        ids << ds->field(QStringLiteral("ID")).asInteger();
    // The first lock error ends the attempt. The caller's lastError then tells a conflict from
    // another failure.
    for (int id : ids)
        if (!db.query(QStringLiteral("SELECT ID FROM USERS WHERE ID = ? WITH LOCK"), { id })
                 ->lastError()
                 .isEmpty())
            return false;
    return true;
}

// One attempt: lock, ask the guard, write, commit. *conflict tells a lock another workstation held
// from a real failure.
AccountChange guardedAttempt(ZoConnection& db, const std::function<AccountGuard()>& guard,
    const std::function<UserSave()>& write, bool* conflict)
{
    // r starts as Unanswered/Failed, so every early return reports Unanswered with nothing
    // written.
    AccountChange r;
    *conflict = false;
    DbTransaction tx(&db);
    if (!tx.begin(kNoLockWait))
        return r;
    if (!lockTopLevelUsers(db)) {
        *conflict = IsLockConflict(db.lastError());
        return r;
    }
    // The guard runs after the locks, so the counts it reads cannot change under it while other
    // guarded changes lock the same rows first.
    r.guard = guard();
    if (r.guard != AccountGuard::Allowed)
        return r;
    r.save = write();
    // Commit only after Saved; a failed commit becomes Failed. A Failed write or commit is checked
    // for a lock conflict so it can be retried as well; other results skip the commit.
    if (r.save == UserSave::Saved && !tx.commit())
        r.save = UserSave::Failed;
    if (r.save == UserSave::Failed)
        *conflict = IsLockConflict(db.lastError());
    return r;
}

AccountChange guardedWrite(ZoConnection& db, const std::function<AccountGuard()>& guard,
    const std::function<UserSave()>& write, const AccountRetryHook& beforeRetry)
{
    QElapsedTimer clock;
    clock.start();
    // The loop ends on a result without conflict, on the time budget, or when the hook declines.
    for (int attempt = 1;; ++attempt) {
        bool conflict = false;
        AccountChange r = guardedAttempt(db, guard, write, &conflict);
        if (!conflict)
            return r;
        // The budget is checked after each attempt, and the hook receives the number of attempts
        // made. The pause is min(80, 10·attempt) plus 0–39 ms: attempt 1 waits 10–49 ms, and from
        // attempt 8 on it waits 80–119 ms.
        if (clock.elapsed() >= kAccountRetryBudgetMs || (beforeRetry && !beforeRetry(attempt)))
            return { AccountGuard::Busy, UserSave::Failed };
        // A short pause that differs between workstations, so that two that met do not meet again.
        QThread::msleep(
            std::min(kAccountRetryPauseMs - 20, 10 * attempt) + QRandomGenerator::global()->bounded(40));
    }
}

} // namespace

AccountChange DeleteUserGuarded(ZoConnection& db, const QString& userId, const QString& sessionUserId,
    const AccountRetryHook& beforeRetry)
{
    // The lambdas run inside each attempt's transaction. A DeleteUser result of -1 becomes Failed,
    // while 0 rows deleted still counts as Saved.
    return guardedWrite(
        db, [&] { return DeleteGuard(db, userId, sessionUserId); },
        [&] { return DeleteUser(db, userId) < 0 ? UserSave::Failed : UserSave::Saved; }, beforeRetry);
}

AccountChange UpdateUserGuarded(ZoConnection& db, const UserRecord& u, const QString& newPassword,
    const QString& sessionUserId, const AccountRetryHook& beforeRetry)
{
    // Hashing takes its time: done before any lock is taken.
    const std::optional<QString> hash = passwordHash(newPassword);
    // Guard is Allowed with HashFailed, so done() is false and the caller can tell a hashing
    // failure from a refusal.
    if (hash && hash->isEmpty())
        return { AccountGuard::Allowed, UserSave::HashFailed };
    // The lambdas capture hash by reference, so each retry reuses the single hash made above.
    return guardedWrite(
        db, [&] { return UpdateGuard(db, u, sessionUserId); },
        [&] { return updateUser(db, u, hash) ? UserSave::Saved : UserSave::Failed; }, beforeRetry);
}

QString AccountGuardMessage(AccountGuard g, const QString& userId, bool deleting)
{
    // Unanswered, and any value not listed, falls out of the switch to the general message.
    switch (g) {
    case AccountGuard::Allowed:
        return QString();
    case AccountGuard::OwnAccount:
        return deleting ? QStringLiteral("You cannot delete your own account!")
                        : QStringLiteral("You cannot disable your own account!");
    case AccountGuard::LastTopLevelUser:
        return QStringLiteral("'%1' is the last enabled Administrator and cannot be %2!\n"
                              "Give another user the Administrator level first.")
            .arg(userId,
                deleting ? QStringLiteral("deleted") : QStringLiteral("disabled or given another level"));
    case AccountGuard::Busy:
        return QStringLiteral("The user accounts are being changed at another workstation; nothing was "
                              "changed. Please try again.");
    case AccountGuard::Unanswered:
        break;
    }
    return QStringLiteral("The user accounts could not be read; nothing was changed.");
}

bool EmailAccepted(const QString& email)
{
    // An empty address is accepted. "a@b" fails for lack of a dot, while "a.b@c" passes, since the
    // order of '@' and '.' is not checked.
    return email.isEmpty() || (email.contains(QLatin1Char('@')) && email.contains(QLatin1Char('.')));
}

std::optional<QString> DecimalText(const QString& typed)
{
    // Whitespace-only text counts as empty and gives 0.00. Anything else must parse as Money and
    // is returned in Money's text form.
    if (typed.trimmed().isEmpty())
        return QStringLiteral("0.00");
    const auto m = Money::parse(typed);
    if (!m)
        return std::nullopt;
    return m->toText();
}

} // namespace zo::us
