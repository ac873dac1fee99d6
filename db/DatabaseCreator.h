#pragma once
// Creates a fresh database from the numbered scripts in db/schema and its first administrator.

#include <QString>
#include <QStringList>

class ZoConnection;

namespace zo {

// Statements of a script, split at the terminator (";" unless SET TERM changes it), with
// comments and SET TERM lines taken out.
QStringList SplitSqlScript(const QString& script);

struct CreateOptions {
    QString path; // bare path (embedded) or server:path
    QString dbUser; // database login used to create it
    QString dbPassword;
    QString schemaDir; // folder of the NNN_*.sql scripts
    QString demoDir; // scripts of demo rows to load after the schema, or empty
    bool demoHistory = true; // with demo rows: also the demo shop's history (AddDemoHistory)
    QString adminUser = QStringLiteral("admin");
    QString adminPassword; // empty: one is generated and returned in generatedPassword
};

struct CreateResult {
    bool ok = false;
    QString error;
    QString generatedPassword;
};

// Applies every NNN_*.sql script of a folder in name order to a connection; the schema's
// scripts record their version in SCHEMA_VERSION.
bool ApplyScripts(ZoConnection* c, const QString& dir, bool recordVersions, QString* error);
inline bool ApplySchemaScripts(ZoConnection* c, const QString& schemaDir, QString* error)
{
    return ApplyScripts(c, schemaDir, true, error);
}
CreateResult CreateZentoroDatabase(const CreateOptions& options);
// A random password of letters and digits.
QString GeneratePassword(int length = 12);

} // namespace zo
