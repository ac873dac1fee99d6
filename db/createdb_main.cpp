// zo-createdb: creates a new database from the schema scripts, with its first administrator,
// or brings an existing one up to the scripts.
//   zo-createdb PATH [--schema DIR] [--admin USER] [--admin-password PASSWORD]
//                    [--db-user USER] [--db-password PASSWORD] [--demo]
//   zo-createdb --upgrade PATH [--schema DIR] [--db-user USER] [--db-password PASSWORD]
// Without --admin-password a password is generated and printed once.

#include "db/DatabaseCreator.h"
#include "db/UpgradeLock.h"
#include "foundation/IniFile.h"
#include "foundation/binding/zoDaHeader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

// Applies the scripts the database lacks and says which, one upgrade of the database at a time;
// the exit code.
int Upgrade(const QString& path, const QString& schemaDir, const QString& user, const QString& password)
{
    QString error;
    // The second connection opens only after the first succeeds, and both write to error, so the
    // message below describes whichever open failed.
    std::unique_ptr<ZoConnection> c(ZO_DA(OpenConnection, path, user, password, &error));
    // The upgrade lock's own connection (UpgradeLock.h).
    std::unique_ptr<ZoConnection> lock(c ? ZO_DA(OpenConnection, path, user, password, &error) : nullptr);
    // Either failed open ends the upgrade with exit code 1; the unique_ptr deletes whichever
    // connection did open.
    if (!c || !lock) {
        // A database held by another program gets the explanation built by
        // zo::OpenInAnotherProgramMessage; any other error is printed with the path.
        if (zo::IsOpenInAnotherProgram(error))
            std::fprintf(stderr, "%s\n", qPrintable(zo::OpenInAnotherProgramMessage(path, error)));
        else
            std::fprintf(stderr, "Cannot open the database '%s': %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    // Each line as it happens: whoever watches (or stops) the upgrade sees how far it is.
    const auto say = [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        // Flushed after each line, because stdout to a pipe or file is block-buffered and a
        // watcher would otherwise see nothing until the program ends.
        std::fflush(stdout);
    };
    // The hooks handed to UpgradeSchema; each one prints a single line through say.
    zo::UpgradeProgress progress;
    progress.waiting = [&] {
        // The message converts the lock wait from seconds to minutes.
        say(QStringLiteral("Another upgrade of %1 is running: waiting for it to end (at most %2 minutes).")
                .arg(path)
                .arg(zo::kUpgradeLockWaitSeconds / 60));
    };
    progress.applied = [&](const QString& script) { say(QStringLiteral("Applied %1").arg(script)); };
    progress.statistics = [&] { say(QStringLiteral("Recomputing the index statistics...")); };
    // The lock travels on its own connection, separate from c, on which the scripts run each in
    // one transaction.
    const zo::UpgradeResult r = zo::UpgradeSchema(*c, *lock, schemaDir, progress);
    // On failure, r.error is printed first, then any lacking scripts joined with ", ", and the
    // exit code is 1.
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        if (!r.missing.isEmpty())
            std::fprintf(
                stderr, "The database lacks %s.\n", qPrintable(r.missing.join(QStringLiteral(", "))));
        return 1;
    }
    // An empty applied list is still success: both messages report the statistics as recomputed.
    if (r.applied.isEmpty())
        std::printf("%s is current: no script to apply; index statistics recomputed.\n", qPrintable(path));
    else
        std::printf("Upgraded %s (%lld scripts); index statistics recomputed.\n", qPrintable(path),
            static_cast<long long>(r.applied.size()));
    return 0;
}

} // namespace

// Exit codes: 2 when the number of positional arguments is wrong, 1 when the binding or the
// operation fails, 0 on success.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Creates a new Zentoro database, or with --upgrade applies the schema "
                                     "scripts an existing one lacks.");
    parser.addHelpOption();
    parser.addPositionalArgument("path", "Database file (embedded) or server:path.");
    // The default schema folder sits beside the executable, so a run without --schema uses the
    // scripts installed with it.
    const QCommandLineOption schema(
        "schema", "Folder of the schema scripts.", "dir", QCoreApplication::applicationDirPath() + "/schema");
    const QCommandLineOption admin("admin", "Login name of the first administrator.", "user", "admin");
    // No default value: when the option is absent, parser.value returns an empty string, and that
    // is what o.adminPassword receives.
    const QCommandLineOption adminPassword(
        "admin-password", "Password of the first administrator.", "password");
    const QCommandLineOption dbUser("db-user", "Database login.", "user");
    const QCommandLineOption dbPassword("db-password", "Database password.", "password");
    // A plain flag without a value; only isSet is read.
    const QCommandLineOption demo("demo", "Also load the demo shop's catalogue, stock and customers.");
    const QCommandLineOption upgrade("upgrade",
        "Upgrade the existing database: apply the schema scripts it lacks, in order, each in one "
        "transaction, then recompute the index statistics. A second upgrade of a database on a server "
        "waits for the first; an embedded file that another program has open is refused at once.");
    parser.addOptions({ schema, admin, adminPassword, dbUser, dbPassword, demo, upgrade });
    // QCommandLineParser::process handles --help itself and exits on an unknown option before the
    // checks below.
    parser.process(app);
    // Exactly one path is required; showHelp prints the usage and exits with code 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // The data-access binding must be loaded before any ZO_DA call; if it fails, the program exits
    // 1 without printing anything here.
    zoDa::binding().load();
    if (!zoDa::binding().isLoaded())
        return 1;
    // An option given explicitly wins over the default, even when it is empty.
    QString user = parser.isSet(dbUser) ? parser.value(dbUser) : zo::DefaultDatabaseUser();
    const QString password
        = parser.isSet(dbPassword) ? parser.value(dbPassword) : zo::DefaultDatabasePassword();
    // An empty login, whether given explicitly or by default, falls back to SYSDBA; the password
    // has no such fallback.
    if (user.isEmpty())
        user = QStringLiteral("SYSDBA");
    // The upgrade path ignores --admin, --admin-password and --demo.
    if (parser.isSet(upgrade))
        return Upgrade(parser.positionalArguments().first(), parser.value(schema), user, password);

    zo::CreateOptions o;
    o.path = parser.positionalArguments().first();
    o.schemaDir = parser.value(schema);
    // The demo folder is fixed beside the executable; without --demo, demoDir keeps its default.
    if (parser.isSet(demo))
        o.demoDir = QCoreApplication::applicationDirPath() + "/demo";
    o.adminUser = parser.value(admin);
    o.adminPassword = parser.value(adminPassword);
    o.dbUser = user;
    o.dbPassword = password;
    const zo::CreateResult r = zo::CreateZentoroDatabase(o);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return 1;
    }
    std::printf("Created %s\n", qPrintable(o.path));
    // A generated password is printed only when the result carries one, together with the login it
    // belongs to.
    if (!r.generatedPassword.isEmpty())
        std::printf(
            "Administrator '%s' password: %s\n", qPrintable(o.adminUser), qPrintable(r.generatedPassword));
    return 0;
}
