#pragma once
// Creates a fresh database from the numbered scripts in db/schema and its first administrator.

#include "db/SchemaScripts.h"

#include <QString>
#include <QStringList>

class ZoConnection;

namespace zo {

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

// Applies every NNN_*.sql script of a folder in name order to a connection, each statement
// committing by itself, recording no version (the demo rows). The schema's scripts go through
// ApplyMissingSchemaScripts (SchemaScripts.h).
bool ApplyScripts(ZoConnection* c, const QString& dir, QString* error);
CreateResult CreateZentoroDatabase(const CreateOptions& options);
// A random password of letters and digits.
QString GeneratePassword(int length = 12);

} // namespace zo
