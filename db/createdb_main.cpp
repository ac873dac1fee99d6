// zo-createdb: creates a new database from the schema scripts, with its first administrator,
// or brings an existing one up to the scripts.
//   zo-createdb PATH [--schema DIR] [--admin USER] [--admin-password PASSWORD]
//                    [--db-user USER] [--db-password PASSWORD] [--demo]
//   zo-createdb --upgrade PATH [--schema DIR] [--db-user USER] [--db-password PASSWORD]
// Without --admin-password a password is generated and printed once.

#include "db/DatabaseCreator.h"
#include "foundation/IniFile.h"
#include "foundation/binding/zoDaHeader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

// Applies the scripts the database lacks and says which; the exit code.
int Upgrade(const QString& path, const QString& schemaDir, const QString& user, const QString& password)
{
    QString error;
    std::unique_ptr<ZoConnection> c(ZO_DA(OpenConnection, path, user, password, &error));
    if (!c) {
        std::fprintf(stderr, "Cannot open the database '%s': %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    const zo::UpgradeResult r = zo::UpgradeSchema(*c, schemaDir);
    for (const QString& script : r.applied)
        std::printf("Applied %s\n", qPrintable(script));
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        if (!r.applied.isEmpty())
            std::fprintf(stderr, "The scripts above were applied; the database lacks the rest.\n");
        return 1;
    }
    if (r.applied.isEmpty())
        std::printf("%s is current: no script to apply.\n", qPrintable(path));
    else
        std::printf("Upgraded %s (%lld scripts); index statistics recomputed.\n", qPrintable(path),
            static_cast<long long>(r.applied.size()));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Creates a new Zentoro database, or with --upgrade applies the schema "
                                     "scripts an existing one lacks.");
    parser.addHelpOption();
    parser.addPositionalArgument("path", "Database file (embedded) or server:path.");
    const QCommandLineOption schema(
        "schema", "Folder of the schema scripts.", "dir", QCoreApplication::applicationDirPath() + "/schema");
    const QCommandLineOption admin("admin", "Login name of the first administrator.", "user", "admin");
    const QCommandLineOption adminPassword(
        "admin-password", "Password of the first administrator.", "password");
    const QCommandLineOption dbUser("db-user", "Database login.", "user");
    const QCommandLineOption dbPassword("db-password", "Database password.", "password");
    const QCommandLineOption demo("demo", "Also load the demo shop's catalogue, stock and customers.");
    const QCommandLineOption upgrade("upgrade",
        "Upgrade the existing database: apply the schema scripts it lacks, in order, each in one "
        "transaction.");
    parser.addOptions({ schema, admin, adminPassword, dbUser, dbPassword, demo, upgrade });
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    zoDa::binding().load();
    if (!zoDa::binding().isLoaded())
        return 1;
    QString user = parser.isSet(dbUser) ? parser.value(dbUser) : zo::DefaultDatabaseUser();
    const QString password
        = parser.isSet(dbPassword) ? parser.value(dbPassword) : zo::DefaultDatabasePassword();
    if (user.isEmpty())
        user = QStringLiteral("SYSDBA");
    if (parser.isSet(upgrade))
        return Upgrade(parser.positionalArguments().first(), parser.value(schema), user, password);

    zo::CreateOptions o;
    o.path = parser.positionalArguments().first();
    o.schemaDir = parser.value(schema);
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
    if (!r.generatedPassword.isEmpty())
        std::printf(
            "Administrator '%s' password: %s\n", qPrintable(o.adminUser), qPrintable(r.generatedPassword));
    return 0;
}
