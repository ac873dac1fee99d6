// Benchmark of the POS screen as a cashier sees it, on the generated shop of bench_sale_lookup:
//
//   bench_sale_screen --db PATH [--runs N] [--grab PNG]
//
// The real POS window (zoSale, offscreen) after a real login: the combos are set, Search is
// pressed and the time runs until the last row is in the result list; the time to the first row
// is taken when the list gets its first item. A stock id typed into the Stock ID edit and
// Enter runs up to the line in the sale grid. Beside each, the same search statement goes
// through the Firebird client alone on an attachment of its own, its rows fetched and nothing
// else done (the limit); the ratio screen / limit is printed. Medians over N runs (default 9).
// --grab saves a picture of the screen after a last maker search.

#include "bench/WindowBench.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "inventory/core/StockIds.h"
#include "sale/core/LookupLogic.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace zo::bench;
using namespace zo::sale;

namespace {

struct Series {
    const char* name;
    int rows = 0;
    std::vector<double> first, last, limitFirst, limitAll, ratio;
};

void print(const Series& s)
{
    std::printf("%-32s rows %6d  first row %7.1f ms  last row %8.1f ms  | limit %7.1f ms (first %5.1f)  "
                "ratio %5.2f\n",
        s.name, s.rows, median(s.first), median(s.last), median(s.limitAll), median(s.limitFirst),
        median(s.ratio));
}

class Screen {
public:
    QWidget* pos = nullptr;
    template <typename T> T* w(const char* name) { return pos->findChild<T*>(QLatin1String(name)); }

    void choose(const char* combo, const QString& text)
    {
        auto* c = w<QComboBox>(combo);
        const int i = text.isEmpty() ? 0 : c->findText(text);
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    void clearCombos()
    {
        for (const char* name : { "cbxCategory", "cbxSubcategory", "cbxBrand", "cbxVehicle", "cbxModel" })
            if (auto* c = w<QComboBox>(name); c->count() > 0)
                c->setCurrentIndex(0);
    }
    int saleLines()
    {
        auto* g = w<QTableWidget>("sgdSale");
        int n = 0;
        for (int r = 0; r < g->rowCount(); ++r)
            n += g->item(r, 0) && !g->item(r, 0)->text().isEmpty();
        return n;
    }
};

// Presses Search with the combos as set and times it to the first and to the last row; false
// (with the reason) when it listed nothing or other rows than the statement gives.
bool timeSearch(Screen& s, ClientLimit& limit, const LookupCriteria& k, Series& out)
{
    auto* list = s.w<QTreeWidget>("lvwResult");
    // The limit reads the pages first, so that neither side pays for a cold read.
    const SqlStatement statement = BuildSearchStatement(k, ConditionForm::Fast, db());
    double lf = 0, la = 0;
    limit.run(statement, &lf, &la);
    // What choosing the combos set going (their lists, the window's repaint) is over before the
    // cashier presses Search.
    QApplication::processEvents();
    QElapsedTimer t;
    double first = -1, last = -1;
    auto conn = QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&] {
        last = msSince(t);
        if (first < 0)
            first = last;
    });
    t.start();
    s.w<QPushButton>("bbnSearch")->click();
    QObject::disconnect(conn);
    out.rows = list->topLevelItemCount();
    const int limitRows = limit.run(statement, &lf, &la);
    if (!measured(QString::fromLatin1(out.name), out.rows, limitRows))
        return false;
    out.first.push_back(first);
    out.last.push_back(last);
    out.limitFirst.push_back(lf);
    out.limitAll.push_back(la);
    out.ratio.push_back(last / la);
    return true;
}

int bench(const QString& path, int runs)
{
    ClientLimit limit;
    zo::test::MessageRecorder messages;
    if (!startWindowBench(path, limit))
        return 1;
    // The searches name the generated shop's makers, models, categories and brands; the scans its
    // products with units in stock.
    if (!hasBenchShop())
        return 1;
    zoIn::binding().load();
    zoSl::binding().load();
    ZO_SL(ShowPos, qApp);
    Screen s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), "TSaleInvoiceFrm") == 0)
            s.pos = w;
    if (!s.pos) {
        std::fprintf(stderr, "the POS screen did not open\n");
        return 1;
    }
    QApplication::processEvents();

    Series maker { "vehicle maker" }, model { "vehicle maker and model" },
        category { "category with sub-categories" }, brand { "brand" },
        scan { "stock id scan to the sale line" };
    for (int i = 0; i < runs; ++i) {
        LookupCriteria k;
        s.clearCombos();
        k.makerChosen = true;
        k.makerId = 1 + i % 30;
        s.choose("cbxVehicle", QStringLiteral("Maker %1").arg(k.makerId));
        if (!timeSearch(s, limit, k, maker))
            return 1;

        k.modelChosen = true;
        k.modelId = k.makerId + 30 * (i % 33);
        s.choose("cbxModel", QStringLiteral("Model %1 MD%1 %2").arg(k.modelId).arg(1990 + k.modelId % 30));
        if (!timeSearch(s, limit, k, model))
            return 1;

        LookupCriteria c;
        s.clearCombos();
        c.categoryChosen = true;
        c.categoryId = 1 + (i * 7) % 100;
        s.choose("cbxCategory", QStringLiteral("Category %1").arg(c.categoryId));
        if (!timeSearch(s, limit, c, category))
            return 1;

        LookupCriteria b;
        s.clearCombos();
        s.choose("cbxCategory", QString());
        b.brandChosen = true;
        b.brandId = 1 + (i * 11) % 250;
        s.w<QComboBox>("cbxBrand")->addItem(QStringLiteral("Brand %1").arg(b.brandId), b.brandId);
        s.w<QComboBox>("cbxBrand")->setCurrentIndex(s.w<QComboBox>("cbxBrand")->count() - 1);
        if (!timeSearch(s, limit, b, brand))
            return 1;
        s.clearCombos();

        // A scan of a product in stock, up to its line in the sale grid.
        const int product = db()->queryValue(QStringLiteral("SELECT MIN(PRODUCT_ID) FROM PRODUCT_ITEM "
                                                            "WHERE PRODUCT_ID >= ?"),
                                    { 1 + (i * 9973) % 100000 })
                                .toInt();
        if (product <= 0 || zo::inv::StockQtyOf(*db(), product) == 0)
            return nothingTimed(
                QStringLiteral("no product in stock from id %1 on").arg(1 + (i * 9973) % 100000));
        const QString stockId = zo::inv::StockIdOf(*db(), product);
        LookupCriteria one;
        one.stockId = stockId;
        const SqlStatement statement = BuildSearchStatement(one, ConditionForm::Fast, db());
        double lf = 0, la = 0;
        limit.run(statement, &lf, &la);
        auto* edit = s.w<QLineEdit>("edtStockID");
        const int before = s.saleLines();
        edit->setText(stockId);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(edit, Qt::Key_Return);
        const double toLine = msSince(t);
        if (s.saleLines() != before + 1)
            return nothingTimed(QStringLiteral("the scan of %1 added no line to the sale").arg(stockId));
        limit.run(statement, &lf, &la);
        scan.rows = 1;
        scan.first.push_back(toLine);
        scan.last.push_back(toLine);
        scan.limitFirst.push_back(lf);
        scan.limitAll.push_back(la);
        scan.ratio.push_back(toLine / la);
        if (s.saleLines() >= 15) {
            messages.answers << zo::mrYes;
            s.w<QPushButton>("bbnVoid")->click();
        }
    }
    const int grabArg = int(QCoreApplication::arguments().indexOf(QStringLiteral("--grab")));
    if (grabArg > 0 && grabArg + 1 < QCoreApplication::arguments().size()) {
        s.clearCombos();
        s.choose("cbxVehicle", QStringLiteral("Maker 1"));
        s.w<QPushButton>("bbnSearch")->click();
        QApplication::processEvents();
        s.pos->grab().save(QCoreApplication::arguments()[grabArg + 1]);
    }
    std::printf(
        "POS screen offscreen, medians of %d runs; limit = the same statement through the Firebird client\n",
        runs);
    for (const Series* x : { &scan, &category, &brand, &model, &maker })
        print(*x);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return windowBenchMain(argc, argv, "bench_sale_screen --db PATH [--runs N]", 9, bench);
}
