#pragma once
// The USERS rows the user manager reads and writes, its lookup lists and its save rules.

#include "foundation/IdName.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ZoConnection;

namespace zo::us {

using Lookup = zo::IdNameList; // (ID, text)

struct UserRecord {
    int id = -1;
    QString userId;
    QString fullName;
    QString identityCardNo;
    int userLevelId = -1;
    QDate birthDate;
    QString maritalStatus;
    QString bloodType;
    QString race;
    QString religion;
    int sex = 1; // 1 male, 0 female
    QString address1, address2, address3;
    QString city;
    QString postalZipCode;
    QString stateProvince;
    int countryId = -1;
    QString email;
    QString homePhone;
    QString mobilePhone;
    QString employeeId;
    int superiorId = -1;
    QString salary = QStringLiteral("0.00");
    QString leaveTaken = QStringLiteral("0.00");
    int shiftId = -1;
    QDate joinedDate;
    int jobPositionId = -1;
    QString epfNo;
    QString incomeTaxNo;
    QString socsoNo;
    int cardNo = -1;
    bool accountDisabled = false;
    QByteArray photo;
};

QStringList ReadUserIds(ZoConnection& db);
// ID and NAME of a lookup table (USER_LEVEL, COUNTRY, SHIFT, JOB_POSITION), ordered by name.
Lookup ReadLookup(ZoConnection& db, const char* table);
// Every other user: ID and USER_ID, ordered by USER_ID.
Lookup ReadSuperiors(ZoConnection& db, const QString& exceptUserId);
std::optional<UserRecord> ReadUser(ZoConnection& db, const QString& userId);

enum class UserSave {
    Saved,
    IdTaken, // a new user's id is already some user's
    HashFailed, // the password could not be hashed; nothing was written
    Failed, // the database refused or could not answer
};
// Adds a new user with his password (kept as its hash; empty: no password).
UserSave AddUser(ZoConnection& db, const UserRecord& u, const QString& password);
// Updates every column of user u.id but USER_ID, ID and LAST_ACTIVE; the stored password is
// replaced only when a new one is given (non-empty).
UserSave UpdateUserDetails(ZoConnection& db, const UserRecord& u, const QString& newPassword);
// Deletes the users with this id; the rows deleted or -1.
int DeleteUser(ZoConnection& db, const QString& userId);

// The top user level (Administrator): someone must always be able to log in at it.
constexpr int kTopUserLevel = 1;
enum class AccountGuard {
    Allowed,
    OwnAccount, // the session user may not delete or disable his own account
    LastTopLevelUser, // the change would leave no enabled user of the top level
    Unanswered, // the database could not answer: nothing may be changed
    Busy, // another workstation kept the accounts locked past every attempt: nothing was changed
};
// Whether the session user may delete the users with this id, as the database stands now. On its
// own this only answers a question: a write it allows must be made by DeleteUserGuarded.
AccountGuard DeleteGuard(ZoConnection& db, const QString& userId, const QString& sessionUserId);
// Whether the session user may save u over the stored row u.id (disabling it or taking it off
// the top level), as the database stands now; the write goes through UpdateUserGuarded.
AccountGuard UpdateGuard(ZoConnection& db, const UserRecord& u, const QString& sessionUserId);
// The message for a refused delete (deleting true) or update.
QString AccountGuardMessage(AccountGuard g, const QString& userId, bool deleting);

// A guarded delete or update: the guard's answer and, when it allowed the write, how the write
// went.
struct AccountChange {
    AccountGuard guard = AccountGuard::Unanswered;
    UserSave save = UserSave::Failed; // meaningful when guard is Allowed
    bool done() const { return guard == AccountGuard::Allowed && save == UserSave::Saved; }
};
// Called between two attempts of a guarded change, after the conflicted one was rolled back, with
// the number of attempts made so far; false gives the change up (Busy). The user manager uses it
// to stay responsive and say that it is waiting.
using AccountRetryHook = std::function<bool(int attempts)>;

// The guard and the write as one step no other workstation can come between: one transaction
// (on a connection without one open) that first locks the rows of every enabled top-level user
// in ascending id, then asks the guard, then writes. Two administrators removing each other at
// once thus never leave none: the second waits for the first and counts what it left. A lock
// another workstation holds is not waited on inside an attempt: the attempt ends at once and the
// next follows after a pause of about 100 ms (beforeRetry between the attempts), for a few seconds
// in all, then it is reported as Busy; no attempt thus holds up its caller's thread for more than
// a moment. Nothing is written unless the guard allowed it and every statement succeeded.
AccountChange DeleteUserGuarded(ZoConnection& db, const QString& userId, const QString& sessionUserId,
    const AccountRetryHook& beforeRetry = {});
// The same for an update of u's details (the new password, when not empty, hashed before the
// transaction starts).
AccountChange UpdateUserGuarded(ZoConnection& db, const UserRecord& u, const QString& newPassword,
    const QString& sessionUserId, const AccountRetryHook& beforeRetry = {});

// A non-empty e-mail needs at least one '@' and one '.'.
bool EmailAccepted(const QString& email);
// Salary and leave taken as stored: two decimals; empty text is 0.00; nothing for bad text.
std::optional<QString> DecimalText(const QString& typed);

} // namespace zo::us
