/*
 * Reads and writes, for the settings window, the GENERAL connection keys of the ini file, the
 * single COMPANY row and the Database Tool's statement. Connection keys are written and then read
 * back to find values the file did not keep. The company update and the tool statement each run in
 * one DbTransaction, begun only when the connection has none open, so a failure rolls back all
 * that call did.
 */
#include "app/core/SystemSettingsLogic.h"

#include "dataaccess/Connection.h"
#include "foundation/IniFile.h"

namespace zo::app {

namespace {
const QString kGeneral = QStringLiteral("GENERAL");
}

QString ConnectionSettings::fullPath() const
{
    // Example: server "host" and path "/data/shop.fdb" give "host:/data/shop.fdb"; an empty server
    // gives "/data/shop.fdb".
    return serverName.isEmpty() ? dbPath : serverName + QLatin1Char(':') + dbPath;
}

ConnectionSettings ReadConnectionSettings()
{
    ConnectionSettings s;
    s.serverName = ReadIniString(kGeneral, QStringLiteral("SERVERNAME"));
    s.dbPath = ReadIniString(kGeneral, QStringLiteral("DBPATH"));
    s.userName = ReadIniString(kGeneral, QStringLiteral("DBUSERNAME"));
    s.password = ReadIniString(kGeneral, QStringLiteral("DBPASSWORD"));
    return s;
}

QString ConnectionSettingsProblem(const ConnectionSettings& s)
{
    // The caption names the field in the message; only the first field that fails IniTextAccepted
    // is reported.
    const std::pair<const char*, const QString*> fields[] = {
        { "Server Name", &s.serverName },
        { "Database Path", &s.dbPath },
        { "User Name", &s.userName },
        { "Password", &s.password },
    };
    for (const auto& [caption, value] : fields)
        if (!IniTextAccepted(*value))
            return QStringLiteral("%1 holds a line break or another control character that cannot be saved. "
                                  "Please retype it on one line.")
                .arg(QLatin1String(caption));
    return {};
}

QString RefusedDatabaseNotSavedMessage(const QString& fullPath)
{
    return QStringLiteral("The connection settings were not saved: the connection test refused the database "
                          "'%1', which is of another release of Zentoro, and the program would refuse it at "
                          "its next start too. Upgrade it as the test's message said and test the connection "
                          "again, or choose another database.")
        .arg(fullPath);
}

bool WriteConnectionSettings(const ConnectionSettings& s)
{
    const std::pair<const char*, const QString*> keys[] = {
        { "SERVERNAME", &s.serverName },
        { "DBPATH", &s.dbPath },
        { "DBUSERNAME", &s.userName },
        { "DBPASSWORD", &s.password },
    };
    bool kept = true;
    for (const auto& [key, value] : keys) {
        const QString name = QString::fromLatin1(key);
        WriteIniString(kGeneral, name, *value);
        // A value that reads back different makes the result false, yet the loop goes on, so every
        // key is still written.
        if (ReadIniString(kGeneral, name) != *value)
            kept = false;
    }
    return kept;
}

const CompanyColumn kCompanyColumns[13] = {
    { "LINE1", "Update Company Details failed!" },
    { "LINE2", "Update Company Details failed!" },
    { "LINE3", "Update Company Details failed!" },
    { "LINE4", "Update Company Details failed!" },
    { "COMPANY_CODE", "Update Company Details failed!" },
    { "TAG_PRICE_HEADER", "Update Company Details failed!" },
    { "DO_NUMBER_PREFIX", "Update DO Number Prefix failed!" },
    { "CASH_BILL_NUMBER_PREFIX", "Update Cash Bill Number Prefix failed!" },
    { "CREDIT_NOTE_NUMBER_PREFIX", "Update Credit Note Number Prefix failed!" },
    { "DEBIT_NOTE_NUMBER_PREFIX", "Update Debit Note Number Prefix failed!" },
    { "OFFICIAL_RECEIPT_NUMBER_PREFIX", "Update Official Receipt Number Prefix failed!" },
    { "INVOICE_NUMBER_PREFIX", "Update Invoice Number Prefix failed!" },
    { "STATEMENT_NUMBER_PREFIX", "Update Account Statement Number Prefix failed!" },
};

bool ReadCompany(ZoConnection* c, CompanyRecord& record)
{
    record.clear();
    if (!c)
        return false;
    auto ds = c->query(QStringLiteral("SELECT * FROM COMPANY"));
    ds->first();
    // An empty table leaves the record cleared and returns false; otherwise only the first row is
    // read.
    if (ds->eof())
        return false;
    for (const CompanyColumn& col : kCompanyColumns) {
        const QString name = QString::fromLatin1(col.column);
        // Only the columns listed in kCompanyColumns are copied, whatever else SELECT * returns.
        record.insert(name, ds->field(name).asString());
    }
    return true;
}

QStringList SaveCompany(ZoConnection* c, const CompanyRecord& record)
{
    const QString notSaved = QStringLiteral("\n\nThe company details were not saved.");
    if (!c || !c->isConnected())
        return { QStringLiteral("Update Company Details failed!") + notSaved };
    // With a transaction already open, nothing is written and the message asks the user to try
    // again.
    if (c->inTransaction())
        return { QStringLiteral(
                     "Update Company Details failed: another save is still in progress. Please try "
                     "again.")
            + notSaved };
    DbTransaction tx(c);
    if (!tx.begin())
        return { QStringLiteral("Update Company Details failed!\n\n") + c->lastError() + notSaved };
    for (const CompanyColumn& col : kCompanyColumns) {
        const QString name = QString::fromLatin1(col.column);
        // The record has exactly one row: the update needs no WHERE clause.
        if (c->execute(QStringLiteral("UPDATE COMPANY SET %1 = ?").arg(name), { record.value(name) }) == -1) {
            // The error is read before the rollback, so the message carries the update's own
            // reason.
            const QString error = c->lastError();
            tx.rollback();
            // Example: a failed INVOICE_NUMBER_PREFIX update returns "Update Invoice Number Prefix
            // failed!", a blank line, the database's reason and the not-saved note.
            return { QString::fromLatin1(col.failMessage) + QStringLiteral("\n\n") + error + notSaved };
        }
    }
    if (!tx.commit())
        return { QStringLiteral("Update Company Details failed!\n\n") + c->lastError() + notSaved };
    return {};
}

DbToolOutcome ExecuteDatabaseTool(ZoConnection* c, const QString& sql)
{
    DbToolOutcome out;
    if (!c) {
        out.error = QStringLiteral("There is no database connection.");
        return out;
    }
    // Busy leaves error empty and does nothing, so the caller can tell it apart from a failure.
    if (c->inTransaction()) {
        out.result = DbToolResult::Busy;
        return out;
    }
    DbTransaction tx(c);
    if (!tx.begin()) {
        out.error = c->lastError();
        return out;
    }
    if (c->execute(sql) == -1) {
        out.error = c->lastError();
        tx.rollback();
        return out;
    }
    if (!tx.commit()) {
        out.error = c->lastError();
        // After a failed commit the transaction can still be open; rolling it back keeps the next
        // tool run or company save from being refused as busy.
        if (c->inTransaction())
            c->rollback();
        return out;
    }
    out.result = DbToolResult::Executed;
    return out;
}

} // namespace zo::app
