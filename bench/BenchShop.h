#pragma once
// The generated bench shop, shared by the benchmarks that run on it: 300 categories (100 with
// two sub-categories each), 250 brands, 30 makers with 1,000 models, 100,000 products fitting
// 0-4 models, 1,000,000 stock units and 5,000 customers, in an embedded database. Its steps are
// there on their own for the shops of other benches.

#include "bench/BenchCheck.h"
#include "dataaccess/Connection.h"
#include "db/DatabaseCreator.h"
#include "foundation/LocalTimeZone.h"
#include "foundation/binding/zoDaHeader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace zo::bench {

// The login: any for an embedded file; for a shop on a server ("127.0.0.1/PORT:/path/shop.fdb"),
// the server's, as scripts/firebird-server.sh writes it into its server.env.
inline const QString kDbUser = qEnvironmentVariable("ZENTORO_TEST_SERVER_USER", QStringLiteral("SYSDBA"));
inline const QString kDbPassword
    = qEnvironmentVariable("ZENTORO_TEST_SERVER_PASSWORD", QStringLiteral("masterkey"));

inline ZoConnection* db()
{
    return ZO_DA(GetConnection);
}

inline bool connectShop(const QString& path)
{
    return ZO_DA(ConnectDB, path, kDbUser, kDbPassword, nullptr);
}

inline bool run(const QString& sql)
{
    if (db()->execute(sql) < 0) {
        std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(db()->lastError()), qPrintable(sql.left(400)));
        return false;
    }
    return true;
}

// The count the statement gives on the shop is at least least; otherwise false, with one line
// saying what the shop lacks and how the shop the bench measures is made (make).
inline bool shopHas(const char* what, const QString& countSql, long long least, const char* make)
{
    const long long found = db()->queryValue(countSql).toLongLong();
    if (found >= least)
        return true;
    nothingTimed(QStringLiteral("the shop has %1 %2, the bench needs %3 (%4)")
                     .arg(found)
                     .arg(QLatin1String(what))
                     .arg(least)
                     .arg(QLatin1String(make)));
    return false;
}

// How the shops are made, as shopHas names them.
inline const char* const kMakeBenchShop = "make the shop with bench_sale_lookup --generate PATH";
inline const char* const kMakeLedgerShop = "make the shop with bench_backoffice --generate PATH";

// The generated bench shop's products 1-100,000, its 1,000 vehicle models and units in stock, as
// the lookups name them; false (with the one line) when the shop lacks them.
inline bool hasBenchShop()
{
    return shopHas("products", QStringLiteral("SELECT COUNT(*) FROM PRODUCT WHERE ID BETWEEN 1 AND 100000"),
               100000, kMakeBenchShop)
        && shopHas(
            "vehicle models", QStringLiteral("SELECT COUNT(*) FROM VEHICLE_MODEL"), 1000, kMakeBenchShop)
        && shopHas("stock units", QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM"), 1, kMakeBenchShop);
}

// Runs the statement made for each chunk 0..count-1 in turn; false at the first that fails.
inline bool runChunks(int count, const std::function<QString(int chunk)>& statementFor)
{
    for (int chunk = 0; chunk < count; ++chunk)
        if (!run(statementFor(chunk)))
            return false;
    return true;
}

// Creates an empty shop database at path and connects to it.
inline bool createShop(const QString& path)
{
    zo::CreateOptions o;
    o.path = path;
    o.schemaDir = QCoreApplication::applicationDirPath() + QStringLiteral("/schema");
    o.dbUser = kDbUser;
    o.dbPassword = kDbPassword;
    o.adminUser = QStringLiteral("admin");
    o.adminPassword = QStringLiteral("AdminBench1");
    const zo::CreateResult r = zo::CreateZentoroDatabase(o);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return false;
    }
    return connectShop(path);
}

// The catalogue (categories, brands, makers and models) and the given number of customers.
inline bool fillCatalogue(int customers)
{
    // Catalogue: 100 top-level categories (ids 1-100), each with two sub-categories.
    if (!run("EXECUTE BLOCK AS DECLARE I INT = 1; BEGIN "
             "WHILE (I <= 100) DO BEGIN INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (:I, 'Category ' || :I, "
             "'C' || :I); I = I + 1; END "
             "I = 101; WHILE (I <= 300) DO BEGIN INSERT INTO CATEGORY (ID, NAME, CODE, PARENT_HIERARCHY) "
             "VALUES (:I, 'Sub-category ' || :I, 'S' || :I, CAST(MOD(:I - 101, 100) + 1 AS VARCHAR(10))); I "
             "= I + 1; END "
             "I = 1; WHILE (I <= 250) DO BEGIN INSERT INTO BRAND (ID, NAME, CODE) VALUES (:I, 'Brand ' || "
             ":I, 'B' || :I); I = I + 1; END "
             "I = 1; WHILE (I <= 30) DO BEGIN INSERT INTO VEHICLE_MANUFACTURER (ID, NAME, CODE) VALUES (:I, "
             "'Maker ' || :I, 'M' || :I); I = I + 1; END "
             "I = 1; WHILE (I <= 1000) DO BEGIN INSERT INTO VEHICLE_MODEL (ID, VEHICLE_MANUFACTURER_ID, "
             "NAME, CODE, RELEASE_YEAR) "
             "VALUES (:I, MOD(:I - 1, 30) + 1, 'Model ' || :I, 'MD' || :I, 1990 + MOD(:I, 30)); I = I + 1; "
             "END "
             "I = 1; WHILE (I <= "
            + QString::number(customers)
            + ") DO BEGIN INSERT INTO CUSTOMER (COMPANY_NAME, CREDIT_TERM) VALUES "
              "('Customer ' || :I, 30); I = I + 1; END END"))
        return false;
    run("SET GENERATOR GEN_CATEGORY_ID TO 300");
    run("SET GENERATOR GEN_BRAND_ID TO 250");
    run("SET GENERATOR GEN_VEHICLE_MANUFACTURER_ID TO 30");
    return run("SET GENERATOR GEN_VEHICLE_MODEL_ID TO 1000");
}

// 100,000 products in the catalogue's categories and brands.
inline bool fillProducts()
{
    // Products, 10,000 per statement: fitments "maker-model" of 0-4 random models.
    if (!runChunks(10, [](int chunk) {
            return QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INT = %1; DECLARE N INT; DECLARE M INT; DECLARE FITS "
                "VARCHAR(5000); BEGIN "
                "WHILE (I < %2) DO BEGIN "
                "  FITS = ''; N = CAST(FLOOR(RAND() * 5) AS INT); "
                "  WHILE (N > 0) DO BEGIN M = CAST(FLOOR(RAND() * 1000) AS INT) + 1; "
                "    FITS = FITS || ';' || (MOD(M - 1, 30) + 1) || '-' || M; N = N - 1; END "
                "  INSERT INTO PRODUCT (ID, VENDOR_PART_ID, BRAND_ID, DESCRIPTION, CATEGORY_ID, "
                "UNIT_MEASURE, COST_PRICE, "
                "    UNIT_PRICE, TAG_PRICE, MIN_PRICE, DISPLAY_LOCATION, FOR_VEHICLE_IDS, USER_REMARK, "
                "REMARK) VALUES (:I, "
                "    'VP-' || (MOD(:I * 7919, 100000) + 1), CAST(FLOOR(RAND() * 250) AS INT) + 1, "
                "    'Part ' || :I || ' ' || SUBSTRING('abcdefghijklmnopqrstuvwxyz' FROM MOD(:I, 26) + 1 FOR "
                "1), "
                "    CAST(FLOOR(RAND() * 300) AS INT) + 1, 'PC', 10 + MOD(:I, 90), 20 + MOD(:I, 180), 25 + "
                "MOD(:I, 200), "
                "    18 + MOD(:I, 150), 'R' || MOD(:I, 99), NULLIF(:FITS, ''), 'remark ' || :I, 'note'); "
                "  I = I + 1; END END")
                .arg(chunk * 10000 + 1)
                .arg(chunk * 10000 + 10001);
        }))
        return false;
    return run("SET GENERATOR GEN_PRODUCT_ID TO 100000");
}

// 1,000,000 stock units of the products.
inline bool fillUnits()
{
    // 1,000,000 units: 0-20 per product (10 on average), 100,000 per statement.
    if (!runChunks(10, [](int chunk) {
            return QStringLiteral(
                "EXECUTE BLOCK AS DECLARE P INT = %1; DECLARE N INT; DECLARE LEFT_UNITS INT = 100000; BEGIN "
                "WHILE (LEFT_UNITS > 0) DO BEGIN N = MINVALUE(CAST(FLOOR(RAND() * 21) AS INT), LEFT_UNITS); "
                "LEFT_UNITS = LEFT_UNITS - N; "
                "  WHILE (N > 0) DO BEGIN INSERT INTO PRODUCT_ITEM (PRODUCT_ID, BATCH_ID, SUPPLIER_ID, "
                "PURCHASED_DATE) "
                "    VALUES (:P, :P || '-20240101000000', 1, DATEADD(-MOD(:P, 700) DAY TO CURRENT_DATE)); N "
                "= N - 1; END "
                "  P = P + 1; IF (P > %2) THEN P = %1; END END")
                .arg(chunk * 10000 + 1)
                .arg(chunk * 10000 + 10000);
        }))
        return false;
    return true;
}

// Creates the database at path and fills it with the shop.
inline bool generate(const QString& path)
{
    QElapsedTimer t;
    t.start();
    if (!createShop(path) || !fillCatalogue(5000))
        return false;
    std::printf("catalogue and customers: %.1f s\n", double(t.elapsed()) / 1000.0);
    if (!fillProducts())
        return false;
    std::printf("products: %.1f s\n", double(t.elapsed()) / 1000.0);
    if (!fillUnits())
        return false;
    std::printf("units: %d, fitments: %d, generated in %.1f s\n",
        db()->queryValue("SELECT COUNT(*) FROM PRODUCT_ITEM").toInt(),
        db()->queryValue("SELECT COUNT(*) FROM PRODUCT_VEHICLE_FIT").toInt(), double(t.elapsed()) / 1000.0);
    return true;
}

// The command line of a bench: --generate PATH creates the shop with generateShop, --db PATH
// times the bench on it over 30 runs.
inline int benchMain(int argc, char** argv, const char* name,
    const std::function<bool(const QString& path)>& generateShop,
    const std::function<int(const QString& path, int repeats)>& bench)
{
    zo::NameLocalTimeZoneOnce(); // as the program does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    zoDa::binding().load();
    const int gen = int(args.indexOf(QStringLiteral("--generate")));
    if (gen > 0 && gen + 1 < args.size())
        return generateShop(args[gen + 1]) ? 0 : 1;
    const int dbArg = int(args.indexOf(QStringLiteral("--db")));
    if (dbArg > 0 && dbArg + 1 < args.size())
        return bench(args[dbArg + 1], 30);
    std::fprintf(stderr, "usage: %s --generate PATH | --db PATH\n", name);
    return 2;
}

} // namespace zo::bench
