#pragma once
// What the System Settings window reads and writes: the connection keys of kv7.ini, the company
// record and the Database Tool's statement. No widgets here.

#include <QHash>
#include <QString>
#include <QStringList>

class ZoConnection;

namespace zo::app {

struct ConnectionSettings {
    QString serverName;
    QString dbPath;
    QString userName;
    QString password;
    // serverName + ":" + dbPath, or dbPath alone for a local database.
    QString fullPath() const;
};

ConnectionSettings ReadConnectionSettings();
// Why kv7.ini cannot hold these settings (a field with a line break or NUL), or empty text.
QString ConnectionSettingsProblem(const ConnectionSettings& s);
// Writes SERVERNAME, DBPATH, DBUSERNAME and DBPASSWORD of section GENERAL, reading each back;
// false when any value read back differs from the one written (every key is still tried).
bool WriteConnectionSettings(const ConnectionSettings& s);
// What OK says when the database typed is one the connection test refused as of another release.
QString RefusedDatabaseNotSavedMessage(const QString& fullPath);

// One editable column of the company record and the error shown when its update fails.
struct CompanyColumn {
    const char* column;
    const char* failMessage;
};
// The thirteen columns in the order they are saved: the six company fields, then the prefixes.
extern const CompanyColumn kCompanyColumns[13];

using CompanyRecord = QHash<QString, QString>; // column name -> text

// The company row ("SELECT * FROM COMPANY"); false when there is none.
bool ReadCompany(ZoConnection* c, CompanyRecord& record);
// Updates the columns of the one row, in the order above, in one transaction: all of them or none.
// Returns nothing when saved, otherwise one message: the failed column's message with the
// database's reason (the record then stays as it was). A connection with a transaction already
// open saves nothing and says so.
QStringList SaveCompany(ZoConnection* c, const CompanyRecord& record);

enum class DbToolResult { Executed, Failed, Busy };
struct DbToolOutcome {
    DbToolResult result = DbToolResult::Failed;
    QString error; // the database's reason when it failed
};
// Runs one statement of the Database Tool in its own transaction: committed when it succeeds,
// rolled back when it or the commit fails. Busy (nothing done) when a transaction is open.
DbToolOutcome ExecuteDatabaseTool(ZoConnection* c, const QString& sql);

} // namespace zo::app
