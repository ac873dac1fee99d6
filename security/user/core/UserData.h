#pragma once
// The USERS rows the user manager reads and writes, and its lookup lists.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace zo::us {

using Lookup = QList<QPair<int, QString>>;  // (ID, text)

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
    int sex = 1;  // 1 male, 0 female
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

QStringList ReadUserIds();
// ID and NAME of a lookup table (USER_LEVEL, COUNTRY, SHIFT, JOB_POSITION), ordered by name.
Lookup ReadLookup(const char* table);
// Every other user: ID and USER_ID, ordered by USER_ID.
Lookup ReadSuperiors(const QString& exceptUserId);
std::optional<UserRecord> ReadUser(const QString& userId);
// Number of users with this id; -1 when the database could not say.
int CountUsers(const QString& userId);
// Inserts a new user with the password hash (empty: no password); the new ID or -1.
qint64 InsertUser(const UserRecord& u, const QString& passwordHash);
// Updates every column but USER_ID, ID and LAST_ACTIVE; the password only when a new hash is given.
bool UpdateUser(const UserRecord& u, const std::optional<QString>& newPasswordHash);
// Deletes the users with this id; the rows deleted or -1.
int DeleteUser(const QString& userId);

// A non-empty e-mail needs at least one '@' and one '.'.
bool EmailAccepted(const QString& email);
// Salary and leave taken as stored: two decimals; empty text is 0.00; nothing for bad text.
std::optional<QString> DecimalText(const QString& typed);

}  // namespace zo::us
