// Benchmark of the Edit Product window's product tree on the generated bench shop
// (bench/BenchShop.h: 100 categories with two sub-categories each, 100,000 products), measured
// through the window (offscreen) after a real login.
//
//   bench_inventory_tree --db PATH [--runs N]
//
// - Opening: Inventory > Edit Product (ShowEdit) until the window shows its tree of categories.
// - Expanding a category: its sub-categories and its own brands with their products listed.
// - Expanding a sub-category: its brands with their products listed.
// Beside each, its limit (bench/ClientLimit.h): the statements that read the same rows through
// the Firebird client alone, each prepared once. Medians over N runs (default 11).

#include "bench/WindowBench.h"
#include "foundation/binding/zoInHeader.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QTreeWidget>

using namespace zo::bench;
using zo::sale::SqlStatement;

namespace {

struct Series {
    QString name;
    int rows = 0;
    std::vector<double> window, limit;
};

void print(const Series& s)
{
    std::printf("%-46s nodes %5d  window %7.1f ms  | limit %7.1f ms  ratio %5.2f\n", qPrintable(s.name),
        s.rows, median(s.window), median(s.limit), median(s.window) / std::max(0.001, median(s.limit)));
    std::fflush(stdout);
}

int countNodes(const QTreeWidgetItem* item)
{
    int n = item->childCount();
    for (int i = 0; i < item->childCount(); ++i)
        n += countNodes(item->child(i));
    return n;
}

// The statements that read what opening a branch of category (or sub-category) id lists.
QVector<SqlStatement> branchLimit(int id, bool withSubCategories)
{
    QVector<SqlStatement> out;
    if (withSubCategories)
        out.append({ "SELECT ID, NAME FROM CATEGORY WHERE CATEGORY.PARENT_HIERARCHY = ? ORDER BY NAME",
            { QString::number(id) } });
    out.append({ "SELECT ID, BRAND_ID, DESCRIPTION FROM PRODUCT WHERE CATEGORY_ID = ? "
                 "ORDER BY BRAND_ID, DESCRIPTION",
        { id } });
    out.append({ "SELECT ID, NAME FROM GET_BRAND_BY_CATEGORY(?)", { id } });
    return out;
}

int bench(const QString& path, int runs)
{
    ClientLimit limit;
    zo::test::MessageRecorder messages;
    if (!startWindowBench(path, limit))
        return 1;
    // Categories with sub-categories, and products in them.
    if (!shopHas("categories with sub-categories",
            QStringLiteral("SELECT COUNT(*) FROM CATEGORY C WHERE (C.PARENT_HIERARCHY IS NULL OR "
                           "C.PARENT_HIERARCHY = '') AND EXISTS (SELECT 1 FROM CATEGORY S WHERE "
                           "S.PARENT_HIERARCHY = CAST(C.ID AS VARCHAR(20)))"),
            1, kMakeBenchShop)
        || !shopHas("products", QStringLiteral("SELECT COUNT(*) FROM PRODUCT"), 1, kMakeBenchShop))
        return 1;
    zoIn::binding().load();
    std::printf("Edit Product tree offscreen, medians of %d runs; limit = the statements that read the same "
                "rows through the Firebird client, each prepared once\n",
        runs);

    Series open { QStringLiteral("open (ShowEdit, the categories listed)") };
    // The window's lists and the tree's categories (with the product count of the progress bar).
    const QVector<SqlStatement> openLimit {
        { "SELECT ID, NAME FROM CATEGORY WHERE (PARENT_HIERARCHY IS NULL OR PARENT_HIERARCHY = '') ORDER BY "
          "NAME",
            {} },
        { "SELECT ID, COMPANY_NAME FROM SUPPLIER ORDER BY COMPANY_NAME", {} },
        { "SELECT ID, NAME FROM COUNTRY ORDER BY NAME", {} },
        { "SELECT ID, NAME FROM BRAND ORDER BY NAME", {} },
        { "SELECT VEHICLE_MANUFACTURER.ID, VEHICLE_MODEL.ID, VEHICLE_MODEL.NAME, VEHICLE_MANUFACTURER.CODE, "
          "VEHICLE_MODEL.CODE, VEHICLE_MODEL.ENGINE_CODE, VEHICLE_MODEL.RELEASE_YEAR, VEHICLE_MODEL.VC FROM "
          "VEHICLE_MANUFACTURER, VEHICLE_MODEL WHERE VEHICLE_MODEL.VEHICLE_MANUFACTURER_ID = "
          "VEHICLE_MANUFACTURER.ID "
          "ORDER BY VEHICLE_MANUFACTURER.CODE, VEHICLE_MODEL.NAME, VEHICLE_MODEL.CODE, "
          "VEHICLE_MODEL.ENGINE_CODE, "
          "VEHICLE_MODEL.RELEASE_YEAR",
            {} },
        { "SELECT TOTAL FROM GET_PRODUCT_COUNT", {} },
    };
    for (int run = 0; run < runs; ++run) {
        const double lim = runLimit(limit, openLimit);
        QElapsedTimer t;
        t.start();
        ZO_IN(ShowEdit, qApp);
        const double ms = msSince(t);
        QWidget* w = topLevel("frmEditProduct");
        if (!w) {
            std::fprintf(stderr, "the Edit Product window did not open: %s\n",
                qPrintable(messages.texts().join(QStringLiteral(" | "))));
            return 1;
        }
        open.rows = w->findChild<QTreeWidget*>(QStringLiteral("tvwList"))->topLevelItemCount();
        if (!measured(open.name, open.rows))
            return 1;
        open.window.push_back(ms);
        open.limit.push_back(lim);
        if (run + 1 < runs)
            zo::test::CloseWindow(w);
    }
    print(open);

    auto* tree = topLevel("frmEditProduct")->findChild<QTreeWidget*>(QStringLiteral("tvwList"));
    Series category { QStringLiteral("expand a category") };
    Series sub { QStringLiteral("expand a sub-category") };
    for (int run = 0; run < runs; ++run) {
        QTreeWidgetItem* node = tree->topLevelItem((run * 37) % tree->topLevelItemCount());
        const int id = node->data(0, Qt::UserRole + 1).toInt();
        node->setExpanded(false);
        const double lim = runLimit(limit, branchLimit(id, true));
        QElapsedTimer t;
        t.start();
        node->setExpanded(true);
        QApplication::processEvents();
        category.window.push_back(msSince(t));
        category.limit.push_back(lim);
        category.rows = countNodes(node);
        if (!measured(category.name + QStringLiteral(" (%1)").arg(node->text(0)), category.rows))
            return 1;

        QTreeWidgetItem* first = node->child(0);
        const int subId = first->data(0, Qt::UserRole + 1).toInt();
        const double subLim = runLimit(limit, branchLimit(subId, false));
        t.start();
        first->setExpanded(true);
        QApplication::processEvents();
        sub.window.push_back(msSince(t));
        sub.limit.push_back(subLim);
        sub.rows = countNodes(first);
        if (!measured(sub.name + QStringLiteral(" (%1)").arg(first->text(0)), sub.rows))
            return 1;
    }
    print(category);
    print(sub);
    zo::test::CloseWindow(topLevel("frmEditProduct"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return windowBenchMain(argc, argv, "bench_inventory_tree --db PATH [--runs N]", 11, bench);
}
