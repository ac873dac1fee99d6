#pragma once
// The numbered schema scripts (db/schema/NNN_*.sql) and the versions a database records of them
// in SCHEMA_VERSION: which scripts a database lacks, applying them (each script and its version
// row in one transaction), and whether a database matches the scripts a program was built with.
// No widgets here; nothing is shown.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ZoConnection;

namespace zo {

// Statements of a script, split at the terminator (";" unless SET TERM changes it), with
// comments and SET TERM lines taken out.
QStringList SplitSqlScript(const QString& script);

// One script: its number (the version it records) and its file name ("008_day_times.sql").
struct SchemaScript {
    int version = 0;
    QString fileName;
};

// The scripts this build was made with, by number (generated from db/schema at build time).
const QList<SchemaScript>& ProgramSchemaScripts();
// The scripts of a folder (NNN_*.sql) by number; false, with the reason, when there are none or
// two share a number.
bool ListSchemaScripts(const QString& folder, QList<SchemaScript>& scripts, QString* error);

// The versions a database records, ascending and each once; false when they cannot be read.
bool ReadAppliedVersions(ZoConnection& c, QList<int>& versions, QString* error);

// How a database stands against a list of scripts.
struct SchemaMatch {
    enum class State { Current, Older, Newer, Unreadable };
    State state = State::Unreadable;
    QStringList missing; // Older: the scripts it lacks, in order
    QList<int> unknown; // Newer: the versions it records that the scripts do not have
    QString error; // Unreadable: why
};
SchemaMatch MatchSchema(ZoConnection& c, const QList<SchemaScript>& scripts);
// What to tell the user when a program meets a database it does not match; upgradeCommand is
// the command that applies the missing scripts. Empty for a current database.
QString SchemaMismatchMessage(const SchemaMatch& match, const QString& upgradeCommand);

// The command that upgrades a database: zo-createdb in the given folder with --upgrade, the path
// (server:path) and, when the workstation logs in with a user of its own, that user and a
// placeholder for its password (never the password itself). Arguments are quoted for a shell.
QString SchemaUpgradeCommand(const QString& toolFolder, const QString& databasePath, const QString& dbUser);

// What an upgrade did.
struct UpgradeResult {
    bool ok = false;
    QStringList applied; // the scripts applied, in order
    QString error; // when not ok: the script that failed, the database's reason and its statement
    // When not ok: the scripts the database lacks, as read again after the failure (empty when
    // it lacks none, or when they could not be read).
    QStringList missing;
    bool statisticsRecomputed = false;
};
// Applies every script of the folder whose version is not in appliedVersions, in order, each with
// its SCHEMA_VERSION row in one transaction (a script that fails leaves nothing of itself, and
// the scripts after it are not tried). On an empty database appliedVersions is empty. onApplied,
// when given, hears of each script as it has been committed.
UpgradeResult ApplyMissingSchemaScripts(ZoConnection& c, const QString& schemaDir,
    const QList<int>& appliedVersions, const std::function<void(const QString& script)>& onApplied = {});

// What an upgrade tells its caller while it runs; each may be left empty.
struct UpgradeProgress {
    std::function<void()> waiting; // another upgrade of the database runs: this one waits for it
    std::function<void(const QString& script)> applied; // a script has been committed
    std::function<void()> statistics; // the index statistics are being recomputed
};
// How long an upgrade waits for another upgrade of the database before it gives up.
inline constexpr int kUpgradeLockWaitSeconds = 600;

// Upgrades a database, one upgrade at a time: takes the upgrade lock (UpgradeLock.h) on
// lockConnection, a second connection to the same database used for nothing else, waiting up to
// lockWaitSeconds for another upgrade to end; then reads the versions (so nothing another
// upgrade applied meanwhile is applied again), applies what is missing and recomputes the
// statistics of every index (RecomputeIndexStatistics), whether or not a script was applied, so
// the optimizer chooses by the data as it now is. The lock is released on return.
UpgradeResult UpgradeSchema(ZoConnection& c, ZoConnection& lockConnection, const QString& schemaDir,
    const UpgradeProgress& progress = {}, int lockWaitSeconds = kUpgradeLockWaitSeconds);

} // namespace zo
