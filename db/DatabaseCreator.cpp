/*
 * Makes a new database and its first administrator. The database is created through the data
 * access library, the numbered schema scripts are applied, and an administrator row is inserted
 * with a libsodium-backed password hash, the password either given or generated. When a demo
 * folder is given, its scripts and then optionally a demo shop history follow. Each failing step
 * stops the work at once and returns its message in CreateResult.
 */
#include "db/DatabaseCreator.h"

#include "db/DemoHistory.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "security/core/PasswordHash.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <sodium.h>

#include <memory>

namespace zo {

bool ApplyScripts(ZoConnection* c, const QString& folder, QString* error)
{
    const QDir dir(folder);
    // Three digits, an underscore, then any name; name order runs 001_ before 010_. "2_x.sql" does
    // not match.
    const QStringList files
        = dir.entryList({ QStringLiteral("[0-9][0-9][0-9]_*.sql") }, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        if (error)
            *error = QStringLiteral("No scripts in '%1'.").arg(folder);
        return false;
    }
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read '%1'.").arg(f.fileName());
            return false;
        }
        const QStringList statements = SplitSqlScript(QString::fromUtf8(f.readAll()));
        // Each statement commits by itself: DDL must be committed before the next one uses it.
        for (const QString& s : statements) {
            // Stops at the first failing statement; the message gives the file, the database error
            // and up to 300 characters of the statement.
            if (c->execute(s) < 0) {
                if (error)
                    *error = QStringLiteral("%1: %2\n%3").arg(name, c->lastError(), s.left(300));
                return false;
            }
        }
    }
    return true;
}

QString GeneratePassword(int length)
{
    // 56 letters and digits; sizeof counts the terminating null, so with the -1 the index runs
    // from 0 to 55 and never reaches it.
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

CreateResult CreateZentoroDatabase(const CreateOptions& o)
{
    CreateResult r;
    // Must run before randombytes_uniform and hashing. It returns a negative value only on
    // failure, so a repeat call still passes.
    if (sodium_init() < 0) {
        r.error = QStringLiteral("The password library could not start.");
        return r;
    }
    QString error;
    // Owned here and deleted on every return.
    std::unique_ptr<ZoConnection> c(ZO_DA(CreateDatabase, o.path, o.dbUser, o.dbPassword, &error));
    if (!c) {
        r.error = QStringLiteral("Cannot create the database '%1': %2").arg(o.path, error);
        return r;
    }
    // The schema scripts as an upgrade applies them: each with its version row in one transaction.
    const UpgradeResult schema = ApplyMissingSchemaScripts(*c, o.schemaDir, {});
    if (!schema.ok) {
        r.error = schema.error;
        return r;
    }
    // An empty password gets a 12-character generated one; a given one must still pass the check
    // below.
    const QString password = o.adminPassword.isEmpty() ? GeneratePassword() : o.adminPassword;
    // The login takes passwords of letters and digits only.
    if (!IsAlphaNumeric(password)) {
        r.error = QStringLiteral("The administrator's password may hold only letters and digits.");
        return r;
    }
    const QString hash = HashPassword(password);
    if (hash.isEmpty()) {
        r.error = QStringLiteral("The administrator's password could not be hashed.");
        return r;
    }
    // Exactly one row must be inserted; the -1 values fill the linked ids that the new
    // administrator does not have.
    const int inserted = c->execute(
        QStringLiteral(
            "INSERT INTO USERS (USER_ID, USER_PASSWORD, FULLNAME, USER_LEVEL_ID, COUNTRY_ID, SUPERIOR_ID, "
            "SHIFT_ID, JOB_POSITION_ID, CARD_NO, ACCOUNT_DISABLED, SEX, SALARY, LEAVE_TAKEN) "
            "VALUES (?, ?, ?, 1, -1, -1, -1, -1, -1, 0, 1, 0, 0)"),
        { o.adminUser, hash, QStringLiteral("Administrator") });
    if (inserted != 1) {
        r.error = QStringLiteral("The administrator could not be created: %1").arg(c->lastError());
        return r;
    }
    if (!o.demoDir.isEmpty() && !ApplyScripts(c.get(), o.demoDir, &r.error))
        return r;
    // The history needs the demo rows, so it runs only with a demo folder.
    if (!o.demoDir.isEmpty() && o.demoHistory) {
        const DemoHistoryResult h = AddDemoHistory(*c, QDate::currentDate(), o.adminUser);
        if (!h.ok) {
            r.error = QStringLiteral("The demo shop's history could not be written: %1").arg(h.error);
            return r;
        }
    }
    // Returned only when generated, since the caller has no other way to learn it.
    if (o.adminPassword.isEmpty())
        r.generatedPassword = password;
    r.ok = true;
    return r;
}

} // namespace zo
