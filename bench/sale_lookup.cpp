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
//                                       conditions for comparison; the search window's
//                                       keyword search over many fields

#include "bench/BenchShop.h"
#include "dataaccess/Connection.h"
#include "db/DatabaseCreator.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "sale/core/LookupLogic.h"
#include "sale/core/ProductSearch.h"
#include "sale/core/SaleLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zo::sale;
using namespace zo::bench;

namespace {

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

// The search window's keyword search: the statement, every row with its units in stock.
Figures timeKeyword(const QString& keyword, int field)
{
    Figures f;
    QElapsedTimer t;
    t.start();
    SearchProducts(*db(), keyword, field, [&](const SearchHit&) {
        if (f.rows++ == 0)
            f.firstMs = double(t.nsecsElapsed()) / 1e6;
        return true;
    });
    f.allMs = double(t.nsecsElapsed()) / 1e6;
    return f;
}

// Prints the medians of the runs; false (with the reason) when a run found nothing: a lookup of
// no rows is no lookup, and no target is met by it.
bool report(const char* what, const std::vector<Figures>& runs, double targetMs = 0)
{
    if (runs.empty() || !std::all_of(runs.begin(), runs.end(), [](const Figures& f) { return f.rows > 0; }))
        return measured(QString::fromLatin1(what), 0);
    std::vector<Figures> s = runs;
    std::sort(s.begin(), s.end(), [](const Figures& a, const Figures& b) { return a.allMs < b.allMs; });
    const Figures& m = s[s.size() / 2];
    std::printf("%-44s rows %6d  first row %8.1f ms  full %8.1f ms  (max %.1f)%s\n", what, m.rows, m.firstMs,
        m.allMs, s.back().allMs,
        targetMs > 0 ? (m.allMs < targetMs ? "  target met" : "  TARGET MISSED") : "");
    return true;
}

int bench(const QString& path, int repeats)
{
    if (!connectShop(path))
        return 1;
    // The lookups name the generated shop's products 1-100,000, categories 1-100, brands 1-250,
    // makers 1-30 and models 1-1,000, with units in stock.
    if (!hasBenchShop())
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
        // The top-level category of a product fitting the model: a pair with products (a
        // category's thousand products and a model's two hundred often share none).
        const int fitCategory
            = db()->queryValue(QStringLiteral("SELECT FIRST 1 P.CATEGORY_ID FROM "
                                              "PRODUCT_VEHICLE_FIT F JOIN PRODUCT P ON "
                                              "P.ID = F.PRODUCT_ID WHERE F.FIT_MODEL_ID = ?"),
                      { md.modelId })
                  .toInt();
        cm.categoryChosen = true;
        cm.categoryId = fitCategory > 100 ? (fitCategory - 101) % 100 + 1 : fitCategory;
        catModel.push_back(time(cm, ConditionForm::Fast));
    }
    std::sort(scanToLine.begin(), scanToLine.end());
    std::printf("medians over %d lookups (embedded Firebird, quantities included)\n", repeats);
    if (!report("stock id scan (search)", scan))
        return 1;
    std::printf("%-44s %.1f ms (max %.1f)%s\n", "stock id scan up to the sale line",
        scanToLine[scanToLine.size() / 2], scanToLine.back(),
        scanToLine[scanToLine.size() / 2] < 50 ? "  target met" : "  TARGET MISSED");
    if (!report("vendor part id", vendor) || !report("category with sub-categories (IN list)", cat, 500)
        || !report("category, plain condition", catPlain) || !report("brand", brand)
        || !report("vehicle maker (index table)", maker) || !report("vehicle model (index table)", model, 100)
        || !report("vehicle model, plain LIKE condition", modelPlain)
        || !report("category and vehicle model", catModel))
        return 1;

    // The search window: a vehicle model code lists about 200 products.
    std::vector<Figures> allModel, modelOnly, category, description, allVendor;
    for (int i = 0; i < std::min(repeats, 10); ++i) {
        const QString code = QStringLiteral("MD%1").arg(990 + i);
        allModel.push_back(timeKeyword(code, sfAll));
        modelOnly.push_back(timeKeyword(code, sfVehicleModel));
        category.push_back(timeKeyword(QStringLiteral("Category %1").arg(40 + i), sfCategory));
        description.push_back(timeKeyword(QStringLiteral("Part %1").arg(4321 + i), sfDescription));
        allVendor.push_back(timeKeyword(QStringLiteral("VP-99%1").arg(i), sfAll));
    }
    const bool all = report("search window: All, model code (~200 rows)", allModel, 1000)
        && report("search window: Vehicle Model, model code", modelOnly, 1000)
        && report("search window: Category", category, 1000)
        && report("search window: Description", description, 1000)
        && report("search window: All, vendor part id", allVendor, 1000);
    return all ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return benchMain(argc, argv, "bench_sale_lookup", generate, bench);
}
