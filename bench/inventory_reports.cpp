// Benchmark of the Inventory Reports window on a shop of real size, measured as the user meets it:
// the real window (offscreen) after a real login.
//
//   bench_inventory_reports --generate PATH   (PATH: a copy of the ledger shop or of the bench shop)
//   bench_inventory_reports --db PATH [--runs N]
//
// --generate adds what the shop lacks: the indexes of schema script 10, 1,000,000 stock units
// (BenchShop.h; the ledger shop has none, the bench shop has them), a quantity to maintain (10) on
// every third product and two movement-log rows per product (an opening count on 2024-11-30 and
// an arrival on 2025-06-01). The products stay in the
// catalogue's categories: category 1 with "All" (itself and its sub-categories 101 and 201)
// holds about a hundredth of the shop, as a category does.
//
// - Stock status and low stock: category 1, "All", Refresh; timed until the list shows every row.
// - Stock balance: the same category at the end of 2025-09-30, a day with two years of sales
//   around it.
// - Stock value: Refresh of the chart and the table (every product's units).
// Each also counts how often the please-wait progress bar moved while it ran. Beside each, its
// limit (bench/ClientLimit.h): the fewest statements that return the same rows through the
// Firebird client alone, by the best index the schema has (the listed products by their
// category, their units by the product). For reference, the list with the units of every product
// in the shop counted by one grouped statement is timed too: a cost that grows with the whole stock.
// Medians over N runs (default 3).

#include "bench/BenchShop.h"
#include "bench/WindowBench.h"
#include "foundation/binding/zoInHeader.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>

using namespace zo::bench;
using zo::sale::SqlStatement;

namespace {

struct Series {
    explicit Series(const QString& n)
        : name(n)
    { }
    QString name;
    int rows = 0;
    int moves = 0;
    std::vector<double> time, limit;
};

void print(const Series& s)
{
    std::printf("%-46s rows %7d  %8.1f ms  progress moved %4d times  | limit %8.1f ms  ratio %5.2f\n",
        qPrintable(s.name), s.rows, median(s.time), s.moves, median(s.limit),
        median(s.time) / std::max(0.001, median(s.limit)));
    std::fflush(stdout);
}

bool any(const QString& countSql)
{
    return db()->queryValue(countSql).toInt() > 0;
}

bool addStock(const QString& path)
{
    if (!connectShop(path))
        return false;
    if (!any(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM")) && !fillUnits())
        return false;
    // A shop that predates schema script 10 gets its indexes first.
    const std::pair<const char*, const char*> indexes[] = {
        { "IX_INOUT_PRODUCT_TIME", "PRODUCT_ITEM_INOUT (PRODUCT_ID, DATE_TIME_CREATED)" },
        { "IX_DEBIT_NOTE_ITEM_PRODUCT", "DEBIT_NOTE_ITEM (PRODUCT_ID)" },
        { "IX_DEBIT_NOTE_ITEM_NOTE", "DEBIT_NOTE_ITEM (DEBIT_NOTE_ID)" },
        { "IX_SALE_RETURNED_SALE_ITEM", "SALE_RETURNED (SALE_ITEM_ID)" },
    };
    for (const auto& [name, on] : indexes)
        if (!any(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'")
                     .arg(QLatin1String(name)))
            && !run(QStringLiteral("CREATE INDEX %1 ON %2").arg(QLatin1String(name), QLatin1String(on))))
            return false;
    // Every third product has a quantity to maintain, 10 (half the units of one at most): about
    // half of those are short of it, so low stock lists about a sixth of a category.
    if (!run("UPDATE PRODUCT SET QTY_MAINTAIN = 10 WHERE MOD(ID, 3) = 0 AND QTY_MAINTAIN IS NULL"))
        return false;
    if (any(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT"))) {
        std::printf("the shop has a movement log already: kept as it is\n");
        return true;
    }
    return run("INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, SUPPLIER_ID, QUANTITY, BALANCE_QTY, "
               "DATE_TIME_CREATED, "
               "PURCHASED_DATE) SELECT ID, 1, 500, 500, TIMESTAMP '2024-11-30 12:00:00', DATE '2024-11-30' "
               "FROM PRODUCT")
        && run("INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, SUPPLIER_ID, QUANTITY, BALANCE_QTY, "
               "DATE_TIME_CREATED, "
               "PURCHASED_DATE) SELECT ID, 1, 40, 520, TIMESTAMP '2025-06-01 09:00:00', DATE '2025-06-01' "
               "FROM PRODUCT");
}

// Times one press of the button: until the click returns, with the moves of the please-wait
// window's progress bar counted meanwhile (the refresh lets timers run between its steps).
double timeClick(QPushButton* button, int* moves)
{
    int seen = 0;
    int last = -1;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* bar = w->isVisible() ? w->findChild<QProgressBar*>() : nullptr)
                if (bar->value() != last) {
                    last = bar->value();
                    ++seen;
                }
    });
    watch.start();
    QElapsedTimer t;
    t.start();
    button->click();
    const double ms = msSince(t);
    *moves = seen;
    return ms;
}

// The ids of category 1 with "All": the category and its sub-categories.
QString categoryIds()
{
    QStringList ids { QStringLiteral("1") };
    auto d = db()->query(QStringLiteral("SELECT ID FROM CATEGORY WHERE PARENT_HIERARCHY = '1'"));
    for (d->first(); !d->eof(); d->next())
        ids << QString::number(d->field("ID").asInteger());
    return ids.join(QStringLiteral(", "));
}

// The listed products of the categories, from the index on the product's category.
QString listOf(const QString& ids, const QString& units = {})
{
    return QStringLiteral(
        "SELECT PRODUCT.ID, PRODUCT.VENDOR_PART_ID, PRODUCT.DESCRIPTION, PRODUCT.QTY_MAINTAIN, "
        "PRODUCT.COST_PRICE, PRODUCT.SUPPLIER_IDS, CATEGORY.NAME, CATEGORY.CODE, "
        "CATEGORY.PARENT_HIERARCHY, BRAND.NAME, BRAND.CODE%1 FROM PRODUCT "
        "JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
        "JOIN BRAND ON PRODUCT.BRAND_ID = BRAND.ID WHERE PRODUCT.CATEGORY_ID IN (%2)")
        .arg(units, ids);
}

// The list with each listed product's units counted through the index on the product: one
// statement, the listed products' units and no others.
SqlStatement listLimit(const QString& ids)
{
    return { listOf(ids,
                 QStringLiteral(
                     ", (SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ITEM.PRODUCT_ID = PRODUCT.ID)")),
        {} };
}

// The units in stock of every product.
SqlStatement unitsLimit()
{
    return { QStringLiteral("SELECT PRODUCT_ID, COUNT(*) FROM PRODUCT_ITEM GROUP BY PRODUCT_ID"), {} };
}

// For reference: the list, and the units of every product in the shop by one grouped count.
QVector<SqlStatement> wholeStockList(const QString& ids)
{
    return { { listOf(ids), {} }, unitsLimit() };
}

// The change of every product's count after the moment, grouped.
SqlStatement changesLimit(const QDateTime& at)
{
    return {
        QStringLiteral(
            "SELECT PRODUCT_ID, SUM(CHANGE) FROM ("
            "SELECT PRODUCT_ID, QUANTITY AS CHANGE FROM PRODUCT_ITEM_INOUT WHERE DATE_TIME_CREATED > ? "
            "UNION ALL SELECT SI.PRODUCT_ID, -SI.QUANTITY FROM SALE S JOIN SALE_ITEM SI ON SI.SALE_ID = S.ID "
            "WHERE S.DATE_TIME_UPDATED > ? "
            "UNION ALL SELECT SI.PRODUCT_ID, SR.QUANTITY FROM SALE_RETURNED SR JOIN SALE_ITEM SI "
            "ON SI.ID = SR.SALE_ITEM_ID WHERE SR.DATE_TIME_RETURNED > ? "
            "UNION ALL SELECT DI.PRODUCT_ID, -DI.QUANTITY FROM DEBIT_NOTE D JOIN DEBIT_NOTE_ITEM DI "
            "ON DI.DEBIT_NOTE_ID = D.ID WHERE D.DATE_TIME_CREATED > ?) GROUP BY PRODUCT_ID"),
        { at, at, at, at }
    };
}

// Each product's category and cost price (with unitsLimit, the stock value).
SqlStatement productsLimit()
{
    return { QStringLiteral("SELECT ID, CATEGORY_ID, COST_PRICE FROM PRODUCT"), {} };
}

int bench(const QString& path, int runs)
{
    ClientLimit limit;
    zo::test::MessageRecorder messages;
    if (!startWindowBench(path, limit))
        return 1;
    // What --generate adds: the units in stock, and the movement log the balance goes back through;
    // and products in category 1.
    const char* const make = "make the shop with bench_inventory_reports --generate PATH";
    if (!shopHas("products in category 1",
            QStringLiteral("SELECT COUNT(*) FROM PRODUCT WHERE CATEGORY_ID = 1 OR CATEGORY_ID IN "
                           "(SELECT ID FROM CATEGORY WHERE PARENT_HIERARCHY = '1')"),
            1, make)
        || !shopHas("stock units", QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM"), 1, make)
        || !shopHas("movement-log rows", QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM_INOUT"), 1, make)
        || !shopHas("products with a quantity to maintain",
            QStringLiteral("SELECT COUNT(*) FROM PRODUCT WHERE QTY_MAINTAIN > 0"), 1, make))
        return 1;
    zoIn::binding().load();
    ZO_IN(ShowInvReports, qApp);
    QWidget* w = topLevel("frmInventoryReports");
    if (!w) {
        std::fprintf(stderr, "the inventory reports window did not open\n");
        return 1;
    }
    QApplication::processEvents();
    const QString ids = categoryIds();
    std::printf("Inventory Reports offscreen, medians of %d runs; limit = the fewest statements that "
                "return the same rows through the Firebird client; category 1 with \"All\" is ids %s\n",
        runs, qPrintable(ids));

    std::vector<double> everyProduct; // the list with every product's units in the shop counted
    for (int r = 0; r < runs; ++r)
        everyProduct.push_back(runLimit(limit, wholeStockList(ids)));
    int listed = 0;

    const struct {
        const char* name;
        const char* box;
        const char* refresh;
        const char* list;
    } lists[] = { { "stock status (category 1, All)", "cbxCategory", "btnRefreshStockStatus", "lvwStock" },
        { "low stock (category 1, All)", "cbxCatLow", "btnLowRefresh", "lvwLowStock" } };
    for (const auto& l : lists) {
        auto* category = zo::test::Child<QComboBox>(w, l.box);
        category->setCurrentIndex(category->findData(1));
        Series series { QString::fromLatin1(l.name) };
        for (int r = 0; r < runs; ++r) {
            int limitRows = 0;
            series.limit.push_back(runLimit(limit, { listLimit(ids) }, &limitRows));
            series.time.push_back(timeClick(zo::test::Child<QPushButton>(w, l.refresh), &series.moves));
            series.rows = zo::test::Child<QTreeView>(w, l.list)->model()->rowCount();
            // Stock status lists every product the limit reads; low stock those of them short.
            if (!measured(series.name, series.rows, listed == 0 ? limitRows : -1))
                return 1;
        }
        print(series);
        if (listed == 0)
            listed = series.rows; // stock status's
    }
    std::printf("%-46s rows %7d  %8.1f ms (the list and every product's units in the shop, by one "
                "grouped count)\n",
        "the same list, every product's units", listed, median(everyProduct));

    auto* balanceCat = zo::test::Child<QComboBox>(w, "cbxBalanceCat");
    balanceCat->setCurrentIndex(balanceCat->findData(1));
    zo::test::Child<QDateEdit>(w, "dtpBalance")->setDate(QDate(2025, 9, 30));
    Series balance { QStringLiteral("stock balance (category 1, All, 2025-09-30)") };
    for (int r = 0; r < runs; ++r) {
        balance.limit.push_back(runLimit(
            limit, { listLimit(ids), changesLimit(QDateTime(QDate(2025, 9, 30), QTime(23, 59, 59, 999))) }));
        balance.time.push_back(
            timeClick(zo::test::Child<QPushButton>(w, "btnBalanceRefresh"), &balance.moves));
        balance.rows = zo::test::Child<QTreeView>(w, "lvwBalance")->model()->rowCount();
        if (!measured(balance.name, balance.rows, listed))
            return 1;
    }
    print(balance);

    Series value { QStringLiteral("stock value chart (every category)") };
    for (int r = 0; r < runs; ++r) {
        value.limit.push_back(runLimit(limit, { unitsLimit(), productsLimit() }));
        value.time.push_back(timeClick(zo::test::Child<QPushButton>(w, "BitBtn1"), &value.moves));
        value.rows = zo::test::Child<QTableWidget>(w, "sgdReports")->rowCount();
        if (!measured(value.name, value.rows))
            return 1;
    }
    print(value);
    reportMessages(messages);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return windowBenchMain(argc, argv,
        "bench_inventory_reports --generate PATH (a copy of the ledger or the bench shop) | --db PATH "
        "[--runs N]",
        3, bench, addStock);
}
