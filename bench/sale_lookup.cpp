// Benchmark of the POS lookup paths on a generated shop, embedded.
//
//   bench_sale_lookup --generate PATH   create PATH and fill it with a shop: 300 categories
//                                       (100 with two sub-categories each), 250 brands, 30
//                                       makers with 1,000 models, 100,000 products fitting 0-4
//                                       models, 1,000,000 stock units, 5,000 customers
//   bench_sale_lookup --db PATH         time the lookups on it: stock id scan (up to the sale
//                                       line), vendor part id, category with sub-categories,
//                                       brand, maker and model; time to the first row and to
//                                       the full result, quantities included; the plain
//                                       conditions for comparison

#include "dataaccess/Connection.h"
#include "db/DatabaseCreator.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "sale/core/LookupLogic.h"
#include "sale/core/SaleLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zo::sale;

namespace {

ZoConnection* db() { return ZO_DA(GetConnection); }

bool run(const QString& sql)
{
    if (db()->execute(sql) < 0) {
        std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(db()->lastError()), qPrintable(sql.left(400)));
        return false;
    }
    return true;
}

bool generate(const QString& path)
{
    QElapsedTimer t;
    t.start();
    zo::CreateOptions o;
    o.path = path;
    o.schemaDir = QCoreApplication::applicationDirPath() + QStringLiteral("/schema");
    o.dbUser = QStringLiteral("SYSDBA");
    o.dbPassword = QStringLiteral("masterkey");
    o.adminUser = QStringLiteral("admin");
    o.adminPassword = QStringLiteral("admin-bench");
    const zo::CreateResult r = zo::CreateZentoroDatabase(o);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return false;
    }
    if (!ZO_DA(ConnectDB, path, o.dbUser, o.dbPassword, nullptr))
        return false;
    // Catalogue: 100 top-level categories (ids 1-100), each with two sub-categories.
    if (!run("EXECUTE BLOCK AS DECLARE I INT = 1; BEGIN "
             "WHILE (I <= 100) DO BEGIN INSERT INTO CATEGORY (ID, NAME, CODE) VALUES (:I, 'Category ' || :I, 'C' || :I); I = I + 1; END "
             "I = 101; WHILE (I <= 300) DO BEGIN INSERT INTO CATEGORY (ID, NAME, CODE, PARENT_HIERARCHY) "
             "VALUES (:I, 'Sub-category ' || :I, 'S' || :I, CAST(MOD(:I - 101, 100) + 1 AS VARCHAR(10))); I = I + 1; END "
             "I = 1; WHILE (I <= 250) DO BEGIN INSERT INTO BRAND (ID, NAME, CODE) VALUES (:I, 'Brand ' || :I, 'B' || :I); I = I + 1; END "
             "I = 1; WHILE (I <= 30) DO BEGIN INSERT INTO VEHICLE_MANUFACTURER (ID, NAME, CODE) VALUES (:I, 'Maker ' || :I, 'M' || :I); I = I + 1; END "
             "I = 1; WHILE (I <= 1000) DO BEGIN INSERT INTO VEHICLE_MODEL (ID, VEHICLE_MANUFACTURER_ID, NAME, CODE, RELEASE_YEAR) "
             "VALUES (:I, MOD(:I - 1, 30) + 1, 'Model ' || :I, 'MD' || :I, 1990 + MOD(:I, 30)); I = I + 1; END "
             "I = 1; WHILE (I <= 5000) DO BEGIN INSERT INTO CUSTOMER (COMPANY_NAME, CREDIT_TERM) VALUES ('Customer ' || :I, 30); I = I + 1; END END"))
        return false;
    run("SET GENERATOR GEN_CATEGORY_ID TO 300");
    run("SET GENERATOR GEN_BRAND_ID TO 250");
    run("SET GENERATOR GEN_VEHICLE_MANUFACTURER_ID TO 30");
    run("SET GENERATOR GEN_VEHICLE_MODEL_ID TO 1000");
    std::printf("catalogue and customers: %.1f s\n", double(t.elapsed()) / 1000.0);
    // Products, 10,000 per statement: fitments "maker-model" of 0-4 random models.
    for (int chunk = 0; chunk < 10; ++chunk) {
        const QString sql = QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INT = %1; DECLARE N INT; DECLARE M INT; DECLARE FITS VARCHAR(5000); BEGIN "
            "WHILE (I < %2) DO BEGIN "
            "  FITS = ''; N = CAST(FLOOR(RAND() * 5) AS INT); "
            "  WHILE (N > 0) DO BEGIN M = CAST(FLOOR(RAND() * 1000) AS INT) + 1; "
            "    FITS = FITS || ';' || (MOD(M - 1, 30) + 1) || '-' || M; N = N - 1; END "
            "  INSERT INTO PRODUCT (ID, VENDOR_PART_ID, BRAND_ID, DESCRIPTION, CATEGORY_ID, UNIT_MEASURE, COST_PRICE, "
            "    UNIT_PRICE, TAG_PRICE, MIN_PRICE, DISPLAY_LOCATION, FOR_VEHICLE_IDS, USER_REMARK, REMARK) VALUES (:I, "
            "    'VP-' || (MOD(:I * 7919, 100000) + 1), CAST(FLOOR(RAND() * 250) AS INT) + 1, "
            "    'Part ' || :I || ' ' || SUBSTRING('abcdefghijklmnopqrstuvwxyz' FROM MOD(:I, 26) + 1 FOR 1), "
            "    CAST(FLOOR(RAND() * 300) AS INT) + 1, 'PC', 10 + MOD(:I, 90), 20 + MOD(:I, 180), 25 + MOD(:I, 200), "
            "    18 + MOD(:I, 150), 'R' || MOD(:I, 99), NULLIF(:FITS, ''), 'remark ' || :I, 'note'); "
            "  I = I + 1; END END").arg(chunk * 10000 + 1).arg(chunk * 10000 + 10001);
        if (!run(sql))
            return false;
    }
    run("SET GENERATOR GEN_PRODUCT_ID TO 100000");
    std::printf("products: %.1f s\n", double(t.elapsed()) / 1000.0);
    // 1,000,000 units: 0-20 per product (10 on average), 100,000 per statement.
    for (int chunk = 0; chunk < 10; ++chunk) {
        const QString sql = QStringLiteral(
            "EXECUTE BLOCK AS DECLARE P INT = %1; DECLARE N INT; DECLARE LEFT_UNITS INT = 100000; BEGIN "
            "WHILE (LEFT_UNITS > 0) DO BEGIN N = MINVALUE(CAST(FLOOR(RAND() * 21) AS INT), LEFT_UNITS); LEFT_UNITS = LEFT_UNITS - N; "
            "  WHILE (N > 0) DO BEGIN INSERT INTO PRODUCT_ITEM (PRODUCT_ID, BATCH_ID, SUPPLIER_ID, PURCHASED_DATE) "
            "    VALUES (:P, :P || '-20240101000000', 1, DATEADD(-MOD(:P, 700) DAY TO CURRENT_DATE)); N = N - 1; END "
            "  P = P + 1; IF (P > %2) THEN P = %1; END END").arg(chunk * 10000 + 1).arg(chunk * 10000 + 10000);
        if (!run(sql))
            return false;
    }
    std::printf("units: %d, fitments: %d, generated in %.1f s\n",
                db()->queryValue("SELECT COUNT(*) FROM PRODUCT_ITEM").toInt(),
                db()->queryValue("SELECT COUNT(*) FROM PRODUCT_VEHICLE_FIT").toInt(), double(t.elapsed()) / 1000.0);
    return true;
}

struct Figures {
    int rows = 0;
    double firstMs = 0, allMs = 0;
};

Figures time(const LookupCriteria& k, ConditionForm form)
{
    Figures f;
    QElapsedTimer t;
    t.start();
    const SqlStatement st = BuildSearchStatement(k, form, db());
    RunSearch(db(), st, [&](const ResultRow&) {
        if (f.rows++ == 0)
            f.firstMs = double(t.nsecsElapsed()) / 1e6;
        return true;
    });
    f.allMs = double(t.nsecsElapsed()) / 1e6;
    return f;
}

void report(const char* what, const std::vector<Figures>& runs, double targetMs = 0)
{
    std::vector<Figures> s = runs;
    std::sort(s.begin(), s.end(), [](const Figures& a, const Figures& b) { return a.allMs < b.allMs; });
    const Figures& m = s[s.size() / 2];
    std::printf("%-44s rows %6d  first row %8.1f ms  full %8.1f ms  (max %.1f)%s\n", what, m.rows, m.firstMs, m.allMs,
                s.back().allMs, targetMs > 0 ? (m.allMs < targetMs ? "  target met" : "  TARGET MISSED") : "");
}

int bench(const QString& path, int repeats)
{
    if (!ZO_DA(ConnectDB, path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), nullptr))
        return 1;
    zoIn::binding().load();
    // Warm the pages once.
    db()->queryValue("SELECT COUNT(*) FROM PRODUCT");
    db()->queryValue("SELECT COUNT(*) FROM PRODUCT_ITEM");

    std::vector<Figures> scan, vendor, cat, catPlain, brand, maker, model, modelPlain, catModel;
    std::vector<double> scanToLine;
    for (int i = 0; i < repeats; ++i) {
        const int product = 1 + (i * 9973) % 100000;
        LookupCriteria k;
        k.stockId = ZO_IN(GetStockID, product, "", "");
        QElapsedTimer t;
        t.start();
        SaleState sale;
        const SqlStatement st = BuildSearchStatement(k, ConditionForm::Fast, db());
        Figures f;
        ResultRow first;
        RunSearch(db(), st, [&](const ResultRow& r) {
            if (f.rows++ == 0) {
                f.firstMs = double(t.nsecsElapsed()) / 1e6;
                first = r;
            }
            return true;
        });
        f.allMs = double(t.nsecsElapsed()) / 1e6;
        if (first.qty > 0)
            sale.add(first, true, db());
        scanToLine.push_back(double(t.nsecsElapsed()) / 1e6);
        scan.push_back(f);

        LookupCriteria v;
        v.vendorPartId = QStringLiteral("VP-%1").arg(product);
        vendor.push_back(time(v, ConditionForm::Fast));

        LookupCriteria c;
        c.categoryChosen = true;
        c.categoryId = 1 + i % 100;
        cat.push_back(time(c, ConditionForm::Fast));
        if (i < 3)
            catPlain.push_back(time(c, ConditionForm::Plain));

        LookupCriteria b;
        b.brandChosen = true;
        b.brandId = 1 + i % 250;
        brand.push_back(time(b, ConditionForm::Fast));

        LookupCriteria mk;
        mk.makerChosen = true;
        mk.makerId = 1 + i % 30;
        if (i < 5)
            maker.push_back(time(mk, ConditionForm::Fast));
        LookupCriteria md = mk;
        md.modelChosen = true;
        md.modelId = mk.makerId + 30 * (i % 33);
        model.push_back(time(md, ConditionForm::Fast));
        if (i < 3)
            modelPlain.push_back(time(md, ConditionForm::Plain));
        LookupCriteria cm = md;
        cm.categoryChosen = true;
        cm.categoryId = c.categoryId;
        catModel.push_back(time(cm, ConditionForm::Fast));
    }
    std::sort(scanToLine.begin(), scanToLine.end());
    std::printf("medians over %d lookups (embedded Firebird, quantities included)\n", repeats);
    report("stock id scan (search)", scan);
    std::printf("%-44s %.1f ms (max %.1f)%s\n", "stock id scan up to the sale line", scanToLine[scanToLine.size() / 2],
                scanToLine.back(), scanToLine[scanToLine.size() / 2] < 50 ? "  target met" : "  TARGET MISSED");
    report("vendor part id", vendor);
    report("category with sub-categories (IN list)", cat, 500);
    report("category, plain condition", catPlain);
    report("brand", brand);
    report("vehicle maker (index table)", maker);
    report("vehicle model (index table)", model, 100);
    report("vehicle model, plain LIKE condition", modelPlain);
    report("category and vehicle model", catModel);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    zoDa::binding().load();
    const int gen = int(args.indexOf(QStringLiteral("--generate")));
    if (gen > 0 && gen + 1 < args.size())
        return generate(args[gen + 1]) ? 0 : 1;
    const int dbArg = int(args.indexOf(QStringLiteral("--db")));
    if (dbArg > 0 && dbArg + 1 < args.size())
        return bench(args[dbArg + 1], 30);
    std::fprintf(stderr, "usage: bench_sale_lookup --generate PATH | --db PATH\n");
    return 2;
}
