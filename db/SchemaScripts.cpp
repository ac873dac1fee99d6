/*
 * Finds the numbered schema scripts of a folder, compares them with the versions the database
 * records in SCHEMA_VERSION, and applies the ones it lacks. UpgradeSchema drives the whole path.
 * It lists the scripts and takes the upgrade lock on a second connection. Then it asks
 * MatchSchema, which reads the versions through ReadAppliedVersions, how the database stands, and
 * passes the versions already present to ApplyMissingSchemaScripts. That function runs each script
 * through ApplyOneScript, which executes the statements SplitSqlScript cut out.
 * SchemaMismatchMessage and SchemaUpgradeCommand only build text for a program that meets a
 * database it does not match.
 */
#include "db/SchemaScripts.h"

#include "db/UpgradeLock.h"
#include "foundation/IndexStatistics.h"

#include "dataaccess/Connection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace zo {

// Walks the script one character at a time. Inside single quotes everything is copied unchanged,
// so a terminator or "--" within a literal never splits or cuts it; a doubled quote simply closes
// and reopens the quote. Example: "SET TERM ^ ;" ends at ";" as "SET TERM ^" and switches the
// terminator to "^" without being returned. The semicolons inside a following procedure body then
// stay in its statement up to the next "^".
QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    bool inQuote = false;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(
        QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (inQuote) {
            current += c;
            if (c == '\'')
                inQuote = false;
            continue;
        }
        if (c == '\'') {
            inQuote = true;
            current += c;
            continue;
        }
        // A line comment is dropped up to its newline, and the loop's increment steps over that
        // newline; the '\n' appended keeps the text on either side on separate lines.
        if (c == '-' && i + 1 < n && script.at(i + 1) == '-') {
            while (i < n && script.at(i) != '\n')
                ++i;
            current += '\n';
            continue;
        }
        if (c == '/' && i + 1 < n && script.at(i + 1) == '*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment drops the rest of the script. Otherwise i lands on the
            // closing '/', which the increment passes. The space keeps the words around the
            // comment apart.
            i = end < 0 ? n : end + 1;
            current += ' ';
            continue;
        }
        // Compared at the current position, so a terminator longer than one character works too; i
        // is advanced to its last character.
        if (script.mid(i, terminator.size()) == terminator) {
            const QString statement = current.trimmed();
            current.clear();
            i += terminator.size() - 1;
            // SET TERM is recognised only as a whole statement of its own, with a single token as
            // its argument.
            const auto m = setTerm.match(statement);
            if (m.hasMatch())
                terminator = m.captured(1);
            else if (!statement.isEmpty())
                statements << statement;
            continue;
        }
        current += c;
    }
    // The last statement counts even without a terminator after it.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// The name filter allows exactly three digits and an underscore, and sorting by name puts equal
// numbers side by side. Comparing with the last entry therefore finds every duplicate, e.g.
// "008_a.sql" and "008_b.sql" both give 8.
bool ListSchemaScripts(const QString& folder, QList<SchemaScript>& scripts, QString* error)
{
    scripts.clear();
    const QStringList files
        = QDir(folder).entryList({ QStringLiteral("[0-9][0-9][0-9]_*.sql") }, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const int version = name.left(3).toInt();
        if (!scripts.isEmpty() && scripts.last().version == version) {
            if (error)
                *error = QStringLiteral("Two schema scripts in '%1' are numbered %2: %3 and %4.")
                             .arg(folder, name.left(3), scripts.last().fileName, name);
            return false;
        }
        scripts.append({ version, name });
    }
    if (scripts.isEmpty()) {
        if (error)
            *error = QStringLiteral("No scripts in '%1'.").arg(folder);
        return false;
    }
    return true;
}

bool ReadAppliedVersions(ZoConnection& c, QList<int>& versions, QString* error)
{
    versions.clear();
    // DISTINCT and ORDER BY make the list ascending with each version once, even when a version
    // was recorded twice; NULL rows are ignored.
    const bool read = c.forEachRow(
        QStringLiteral(
            "SELECT DISTINCT VERSION FROM SCHEMA_VERSION WHERE VERSION IS NOT NULL ORDER BY VERSION"),
        {}, [&](const ZoRecord& row) {
            versions.append(row.field(0).asInteger());
            return true;
        });
    if (!read && error)
        *error = QStringLiteral("The schema versions of the database cannot be read: %1").arg(c.lastError());
    return read;
}

// When the versions cannot be read, the result stays Unreadable with the reason in error. Newer
// takes precedence over Older. Example: scripts 1 to 5 against recorded {1, 2, 4, 6} gives missing
// the files of 3 and 5 and unknown {6}, so the state is Newer.
SchemaMatch MatchSchema(ZoConnection& c, const QList<SchemaScript>& scripts)
{
    SchemaMatch m;
    QList<int> applied;
    if (!ReadAppliedVersions(c, applied, &m.error))
        return m;
    for (const SchemaScript& s : scripts)
        if (!applied.contains(s.version))
            m.missing << s.fileName;
    for (int version : applied)
        if (std::none_of(scripts.cbegin(), scripts.cend(),
                [&](const SchemaScript& s) { return s.version == version; }))
            m.unknown << version;
    if (!m.unknown.isEmpty())
        m.state = SchemaMatch::State::Newer;
    else if (!m.missing.isEmpty())
        m.state = SchemaMatch::State::Older;
    else
        m.state = SchemaMatch::State::Current;
    return m;
}

namespace {

// "012, 013": versions as the scripts are numbered.
QString VersionNumbers(const QList<int>& versions)
{
    QStringList numbers;
    for (int v : versions)
        numbers << QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
    return numbers.join(QStringLiteral(", "));
}

} // namespace

QString SchemaMismatchMessage(const SchemaMatch& m, const QString& upgradeCommand)
{
    switch (m.state) {
    case SchemaMatch::State::Current:
        return QString();
    case SchemaMatch::State::Unreadable:
        return QStringLiteral("This program cannot tell whether the database matches it, so it does not "
                              "start.\n\n%1")
            .arg(m.error);
    case SchemaMatch::State::Newer:
        return QStringLiteral("The database is newer than this program: it has schema scripts this program "
                              "does not know (%1). Install the release that upgraded the database on this "
                              "workstation.")
            .arg(VersionNumbers(m.unknown));
    case SchemaMatch::State::Older:
        // Older leaves the switch so its message is built below; Current yields an empty string.
        break;
    }
    return QStringLiteral("The database is older than this program: it lacks the schema scripts %1.\n\n"
                          "Ask the administrator to apply them (with every workstation closed):\n\n%2")
        .arg(m.missing.join(QStringLiteral(", ")), upgradeCommand);
}

namespace {

// An argument made only of the listed characters is returned unchanged. Anything else is wrapped
// in single quotes, and each quote inside is closed, escaped and reopened: it's becomes 'it'\''s'.
// An empty argument becomes ''.
QString ShellQuoted(const QString& arg)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:@%+=,-]+$"));
    if (plain.match(arg).hasMatch())
        return arg;
    QString quoted = arg;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString SchemaUpgradeCommand(const QString& toolFolder, const QString& databasePath, const QString& dbUser)
{
    // Example: folder "/opt/zo/bin" and path "srv:/data/shop.fdb" give "/opt/zo/bin/zo-createdb
    // --upgrade srv:/data/shop.fdb", with no quoting needed.
    QString command = ShellQuoted(QDir(toolFolder).filePath(QStringLiteral("zo-createdb")))
        + QStringLiteral(" --upgrade ") + ShellQuoted(databasePath);
    if (!dbUser.isEmpty())
        command += QStringLiteral(" --db-user ") + ShellQuoted(dbUser)
            + QStringLiteral(" --db-password PASSWORD");
    return command;
}

namespace {

// One script and its version row in one transaction; false with the reason when anything failed
// (then nothing of the script remains).
bool ApplyOneScript(ZoConnection& c, const QString& path, const SchemaScript& script, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read '%1'.").arg(path);
        return false;
    }
    const QStringList statements = SplitSqlScript(QString::fromUtf8(f.readAll()));
    // A table is usable only once the transaction that made it has committed: the script that
    // makes SCHEMA_VERSION (the first, on an empty database) records itself right after.
    const bool versionTableLater
        = c.queryValue(QStringLiteral(
                           "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SCHEMA_VERSION'"))
              .toInt()
        == 0;
    const auto record = [&] {
        return c.execute(
                   QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (?)"), { script.version })
            == 1;
    };
    DbTransaction tx(&c);
    if (!tx.begin()) {
        *error
            = QStringLiteral("%1: no transaction could be started: %2").arg(script.fileName, c.lastError());
        return false;
    }
    for (const QString& s : statements) {
        // Only a negative result is a failure; a statement touching no rows returns 0 and passes.
        // The error carries the first 300 characters of the failing statement.
        if (c.execute(s) < 0) {
            *error = QStringLiteral("%1: %2\n%3").arg(script.fileName, c.lastError(), s.left(300));
            return false;
        }
    }
    // The version row must insert exactly one row.
    if (!versionTableLater && !record()) {
        *error
            = QStringLiteral("%1: its version could not be recorded: %2").arg(script.fileName, c.lastError());
        return false;
    }
    // Changes of the database's structure take effect as the transaction commits.
    if (!tx.commit()) {
        *error = QStringLiteral("%1: %2").arg(script.fileName, c.lastError());
        return false;
    }
    if (versionTableLater && !record()) {
        *error
            = QStringLiteral("%1: its version could not be recorded: %2").arg(script.fileName, c.lastError());
        return false;
    }
    return true;
}

} // namespace

UpgradeResult ApplyMissingSchemaScripts(ZoConnection& c, const QString& schemaDir,
    const QList<int>& appliedVersions, const std::function<void(const QString& script)>& onApplied)
{
    UpgradeResult r;
    QList<SchemaScript> scripts;
    if (!ListSchemaScripts(schemaDir, scripts, &r.error))
        return r;
    // Stops at the first script that fails, so r.applied lists only the scripts committed before
    // it and ok stays false.
    for (const SchemaScript& s : scripts) {
        if (appliedVersions.contains(s.version))
            continue;
        if (!ApplyOneScript(c, QDir(schemaDir).filePath(s.fileName), s, &r.error))
            return r;
        r.applied << s.fileName;
        if (onApplied)
            onApplied(s.fileName);
    }
    r.ok = true;
    return r;
}

UpgradeResult UpgradeSchema(ZoConnection& c, ZoConnection& lockConnection, const QString& schemaDir,
    const UpgradeProgress& progress, int lockWaitSeconds)
{
    UpgradeResult r;
    QList<SchemaScript> scripts;
    if (!ListSchemaScripts(schemaDir, scripts, &r.error))
        return r;
    // Taken before the versions are read: a second upgrade reads them once the first has ended.
    UpgradeLock lock(lockConnection);
    switch (lock.take(lockWaitSeconds, progress.waiting, &r.error)) {
    case UpgradeLock::Outcome::Held:
        break;
    case UpgradeLock::Outcome::Busy:
        r.error = QStringLiteral("Another upgrade of this database is running and did not end within %1 "
                                 "seconds; this one changed nothing. Run it again once the other has ended.")
                      .arg(lockWaitSeconds);
        return r;
    case UpgradeLock::Outcome::Failed:
        // take has already written the reason into r.error.
        return r;
    }
    const SchemaMatch match = MatchSchema(c, scripts);
    if (match.state == SchemaMatch::State::Unreadable) {
        r.error = match.error;
        return r;
    }
    if (match.state == SchemaMatch::State::Newer) {
        r.error = QStringLiteral("The database is newer than the scripts in '%1': it records scripts they do "
                                 "not have (%2). Upgrade it with the release that made them.")
                      .arg(schemaDir, VersionNumbers(match.unknown));
        return r;
    }
    // A database that is not Newer records exactly the scripts that are not missing, so the
    // versions are derived here rather than read a second time.
    QList<int> applied;
    for (const SchemaScript& s : scripts)
        if (!match.missing.contains(s.fileName))
            applied << s.version;
    // Replaces the whole result, so every field now comes from this call.
    r = ApplyMissingSchemaScripts(c, schemaDir, applied, progress.applied);
    if (!r.ok) {
        // Said from the database as it now is, not from the list read before.
        const SchemaMatch after = MatchSchema(c, scripts);
        // When the re-read fails or finds nothing missing, missing stays empty.
        if (after.state == SchemaMatch::State::Older)
            r.missing = after.missing;
        return r;
    }
    // Also when nothing was applied: a database grown in place, or an upgrade stopped during
    // this step, has its statistics brought up to date by the next upgrade.
    if (progress.statistics)
        progress.statistics();
    QString error;
    if (!RecomputeIndexStatistics(c, {}, &error)) {
        // Scripts committed above remain in r.applied even though the upgrade reports failure.
        r.ok = false;
        r.error = QStringLiteral("The index statistics could not all be recomputed: %1").arg(error);
        return r;
    }
    r.statisticsRecomputed = true;
    return r;
}

} // namespace zo
