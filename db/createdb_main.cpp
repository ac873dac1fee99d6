// zo-createdb: creates a new database from the schema scripts, with its first administrator.
//   zo-createdb PATH [--schema DIR] [--admin USER] [--admin-password PASSWORD]
//                    [--db-user USER] [--db-password PASSWORD] [--demo]
// Without --admin-password a password is generated and printed once.

#include "db/DatabaseCreator.h"
#include "foundation/IniFile.h"
#include "foundation/binding/zoDaHeader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Creates a new Zentoro database.");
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
    parser.addOptions({ schema, admin, adminPassword, dbUser, dbPassword, demo });
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    zoDa::binding().load();
    if (!zoDa::binding().isLoaded())
        return 1;
    zo::CreateOptions o;
    o.path = parser.positionalArguments().first();
    o.schemaDir = parser.value(schema);
    if (parser.isSet(demo))
        o.demoDir = QCoreApplication::applicationDirPath() + "/demo";
    o.adminUser = parser.value(admin);
    o.adminPassword = parser.value(adminPassword);
    o.dbUser = parser.isSet(dbUser) ? parser.value(dbUser) : zo::DefaultDatabaseUser();
    o.dbPassword = parser.isSet(dbPassword) ? parser.value(dbPassword) : zo::DefaultDatabasePassword();
    if (o.dbUser.isEmpty())
        o.dbUser = QStringLiteral("SYSDBA");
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
