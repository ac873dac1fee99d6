// Benchmark: the sales reports on the ledger shop (bench/LedgerShop.h, 200,000 sales over two
// years; a copy of it: the bench only reads).
//
//   bench_sale_reports --db COPY.fdb [--runs N]
//
// - Daily sales over two years through the Sales Reports window (offscreen, after a real login):
//   the range set, Refresh pressed, timed until the table and the chart are filled and the
//   window has painted them. Beside it, in the same run, its limit (bench/ClientLimit.h): the
//   statements that read the same rows through the Firebird client alone (the customers' names,
//   and the sales and the returns of the range grouped by day, customer and kind, through the
//   index on the sale time). The process's peak memory (VmHWM) is printed after the login and
//   after the runs.
// - Gross profit through the same window, in each of its four modes, over the shop's two years
//   and over its busiest month; the limit is the faster of the two forms of the statements that
//   read the same figures (each line's product looked up by its index, or, by period, the
//   products read once into a hash join, by category the lines summed per product first).
// - Every period report of the window (sales daily and yearly, gross profit daily, monthly,
//   yearly and by category) over the shop's own span of sales and over 1900-01-01 to today, the
//   ratio printed only when both show the same grand total (target 1.2), with the process's peak
//   memory during each (VmHWM reset before each, target 200 MB) and, after "+", what the refresh
//   added to what the process held before (the other tabs' reports, and the database engine's
//   page cache when the file is opened embedded, stay in every peak); then once over
//   1900-01-01 to 9999-12-31 (target 300 MB; Stop pressed after a minute should it run that
//   long). The monthly sales, whose widest range is a year, timed over the shop's last year.
//   Then the Stop latency of each: the refresh over 1900-01-01 to today (and to 9999-12-31 for
//   the daily ones) with Stop of the please-wait window pressed at moments from 0 to 3 s after
//   Refresh (through the reads, their long statements included), timed from the press to the
//   end of the refresh, the figures shown before checked to stay (target 300 ms).
// - Through the logic the window runs, beside the same statements on the program's connection:
//   the busiest month's daily sales, and the monthly sales and the gross profit (by month, as one
//   year and by category) of a year with sales in all twelve months (the limit of the gross
//   profit: the faster of the two forms).
// Medians of N runs (default 3) after a warm-up run.
// A shop without sales, or without lines of a product of a category, ends the bench at once
// (exit 1) with one line saying so.

#include "bench/BenchShop.h"
#include "bench/CustomerSalesBench.h"
#include "bench/PeakMemory.h"
#include "bench/WindowBench.h"
#include "foundation/binding/zoSlHeader.h"
#include "foundation/ui/FormCommon.h"
#include "sale/core/SalesPeriods.h"
#include "sale/core/SalesProfit.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace zo::bench;
using namespace zo::sale;

namespace {

QVariantList range(const QDate& first, const QDate& end)
{
    return { QDateTime(first, QTime(0, 0)), QDateTime(end, QTime(0, 0)) };
}

double timeOnce(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return msSince(t);
}

void line(const char* what, int rows, double ms, double limitMs)
{
    std::printf("%-46s rows %7d  %9.1f ms  | limit %9.1f ms  ratio %5.2f\n", what, rows, ms, limitMs,
        limitMs > 0 ? ms / limitMs : 0.0);
    std::fflush(stdout);
}

// The rows of the daily report of [first, end): every customer's name, then the sales of each day,
// customer and kind, and each day's credit notes per customer.
QVector<SqlStatement> dailyLimit(const QDate& first, const QDate& end)
{
    const QVariantList r = range(first, end);
    return { { QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER"), {} },
        { QStringLiteral("SELECT CAST(DATE_TIME_UPDATED AS DATE), CUSTOMER_ID, PAYMENT_TYPE, "
                         "SUM(TOTAL_AMOUNT) FROM SALE WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? "
                         "GROUP BY 1, 2, 3"),
            r },
        { QStringLiteral(
              "SELECT D, CUSTOMER_ID, SUM(TOTAL) FROM (SELECT CAST(R.DATE_TIME_RETURNED AS DATE) AS D, "
              "CN.ID, CN.TOTAL, MIN(S.CUSTOMER_ID) AS CUSTOMER_ID FROM CREDIT_NOTE CN "
              "JOIN SALE_RETURNED R ON R.CREDIT_NOTE_ID = CN.ID JOIN SALE_ITEM I ON I.ID = R.SALE_ITEM_ID "
              "JOIN SALE S ON S.ID = I.SALE_ID WHERE R.DATE_TIME_RETURNED >= ? AND R.DATE_TIME_RETURNED < ? "
              "GROUP BY 1, CN.ID, CN.TOTAL) GROUP BY 1, 2"),
            r } };
}

// The Sales Reports window opened offscreen at the bench's size with its first figures (the
// current month) read; null, said on stderr, when it does not open.
QWidget* openSalesReports()
{
    ZO_SL(ShowSaleReport, qApp);
    QWidget* w = topLevel("frmSalesReports");
    if (!w) {
        std::fprintf(stderr, "the sales reports window did not open\n");
        return nullptr;
    }
    w->resize(1024, 700);
    QApplication::processEvents();
    return w;
}

bool dailyThroughTheWindow(ClientLimit& limit, int runs, const QDate& first, const QDate& end)
{
    QWidget* w = openSalesReports();
    if (!w)
        return false;
    zo::test::Child<QDateEdit>(w, "dtpFrom")->setDate(first);
    zo::test::Child<QDateEdit>(w, "dtpTo")->setDate(end.addDays(-1));
    auto* refresh = zo::test::Child<QPushButton>(w, "btnRefresh");
    auto* table = zo::test::Child<QTableView>(w, "sgdDailyTable");
    std::vector<double> window, limits;
    int rows = 0, limitRows = 0;
    for (int r = 0; r <= runs; ++r) { // the first run warms up
        const double l = runLimit(limit, dailyLimit(first, end), &limitRows);
        const double ms = timeOnce([&] {
            refresh->click();
            // The chart and the table's first screen laid out and painted, as the user sees them.
            QApplication::processEvents();
            w->repaint();
        });
        rows = table->model()->rowCount() - 1; // without the grand total
        if (r > 0) {
            window.push_back(ms);
            limits.push_back(l);
        }
    }
    std::printf("daily sales %s to %s: %d days, %d rows in the table, the limit fetched %d rows\n",
        qPrintable(first.toString(Qt::ISODate)), qPrintable(end.addDays(-1).toString(Qt::ISODate)),
        int(first.daysTo(end)), rows, limitRows);
    line("daily sales, two years, through the window", rows, median(window), median(limits));
    w->close();
    QApplication::processEvents();
    return true;
}

// The gross profit of [first, end) as the best statements read it: the category list, and the
// lines of the range per category (category mode: each line's product looked up by its index
// (lookUp), or the lines summed per product first and each product joined once), or the sales'
// revenue per period and the lines' cost per period (period modes; key is the period's key of
// the sale's time), each line's product either looked up by its index (lookUp) or read once
// into a hash join.
QVector<SqlStatement> profitLimit(ProfitMode mode, const QDate& first, const QDate& end, bool lookUp)
{
    const QVariantList r = range(first, end);
    const QString join
        = lookUp ? QStringLiteral("P.ID = I.PRODUCT_ID") : QStringLiteral("P.ID + 0 = I.PRODUCT_ID + 0");
    if (mode == ProfitMode::ByCategory && !lookUp)
        // The lines summed per product first, each product and its category joined once.
        return { { QStringLiteral("SELECT ID, NAME, PARENT_HIERARCHY FROM CATEGORY"), {} },
            { QStringLiteral(
                  "SELECT C.ID, SUM(L.REVENUE), SUM(P.COST_PRICE * L.QUANTITY) FROM (SELECT "
                  "PRODUCT_ID + 0 AS PRODUCT_ID, SUM(PRICE_SOLD * QUANTITY) AS REVENUE, SUM(QUANTITY) AS "
                  "QUANTITY FROM SALE_ITEM WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? "
                  "GROUP BY 1) L JOIN PRODUCT P ON P.ID = L.PRODUCT_ID "
                  "JOIN CATEGORY C ON C.ID = P.CATEGORY_ID GROUP BY 1"),
                r } };
    if (mode == ProfitMode::ByCategory)
        return { { QStringLiteral("SELECT ID, NAME, PARENT_HIERARCHY FROM CATEGORY"), {} },
            { QStringLiteral("SELECT C.ID, SUM(I.PRICE_SOLD * I.QUANTITY), SUM(P.COST_PRICE * I.QUANTITY) "
                             "FROM SALE_ITEM I JOIN PRODUCT P ON %1 JOIN CATEGORY C ON C.ID = P.CATEGORY_ID "
                             "WHERE I.DATE_TIME_UPDATED >= ? AND I.DATE_TIME_UPDATED < ? GROUP BY 1")
                    .arg(join),
                r } };
    const QString key = mode == ProfitMode::Daily ? QStringLiteral("CAST(S.DATE_TIME_UPDATED AS DATE)")
        : mode == ProfitMode::Monthly             ? QStringLiteral(
                          "EXTRACT(YEAR FROM S.DATE_TIME_UPDATED) * 100 + EXTRACT(MONTH FROM S.DATE_TIME_UPDATED)")
                                      : QStringLiteral("EXTRACT(YEAR FROM S.DATE_TIME_UPDATED)");
    const QString sales
        = QStringLiteral("SELECT %1, SUM(CAST(S.TOTAL_AMOUNT AS NUMERIC(18, 2))) FROM SALE S "
                         "WHERE S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED < ? GROUP BY 1")
              .arg(key);
    const QString cost
        = QStringLiteral("SELECT %1, SUM(P.COST_PRICE * I.QUANTITY) FROM SALE S JOIN SALE_ITEM I ON "
                         "I.SALE_ID = S.ID JOIN PRODUCT P ON %2 WHERE S.DATE_TIME_UPDATED >= ? AND "
                         "S.DATE_TIME_UPDATED < ? GROUP BY 1")
              .arg(key, join);
    return { { sales, r }, { cost, r } };
}

// Gross profit through the Sales Reports window (offscreen): the dates set, the mode chosen,
// Refresh pressed, timed until the table and the chart are filled and painted. Beside it, in the
// same run, its limit: the faster of the two forms of its statements (profitLimit).
bool grossProfitThroughTheWindow(ClientLimit& limit, int runs, const QDate& first, const QDate& last)
{
    QWidget* w = openSalesReports();
    if (!w)
        return false;
    zo::test::Child<QTabWidget>(w, "pgcReports")
        ->setCurrentWidget(zo::test::Child<QWidget>(w, "tbsGrossProfit"));
    zo::test::Child<QDateEdit>(w, "dtpGPFrom")->setDate(first);
    zo::test::Child<QDateEdit>(w, "dtpGPTo")->setDate(last);
    auto* refresh = zo::test::Child<QPushButton>(w, "btnGPRefresh");
    auto* table = zo::test::Child<QTableView>(w, "sgdGrossProfit");
    const QString days = QStringLiteral("%1 days").arg(first.daysTo(last) + 1);
    for (const auto& [name, button, mode] : {
             std::tuple { "daily", "rbtGPDaily", ProfitMode::Daily },
             std::tuple { "monthly", "rbtGPMonthly", ProfitMode::Monthly },
             std::tuple { "yearly", "rbtGPYearly", ProfitMode::Yearly },
             std::tuple { "by category", "rbtGPCategory", ProfitMode::ByCategory },
         }) {
        zo::test::Child<QRadioButton>(w, button)->click(); // refreshes at once: the warm-up
        QApplication::processEvents();
        std::vector<double> window, limits;
        int rows = 0, limitRows = 0;
        // The window reads whole calendar months and years.
        const ReportPeriods periods = ProfitPeriods(mode, first, last);
        const QDate from = periods.isEmpty() ? first : periods.first(0);
        const QDate end = periods.isEmpty() ? last.addDays(1) : periods.end(periods.count() - 1);
        for (int r = 0; r < runs; ++r) {
            int lookUpRows = 0, hashRows = 0;
            const double lookUp = runLimit(limit, profitLimit(mode, from, end, true), &lookUpRows);
            const double hash = runLimit(limit, profitLimit(mode, from, end, false), &hashRows);
            limitRows = lookUp <= hash ? lookUpRows : hashRows;
            limits.push_back(std::min(lookUp, hash));
            window.push_back(timeOnce([&] {
                refresh->click();
                QApplication::processEvents();
                w->repaint();
            }));
            rows = table->model()->rowCount() - 1; // without the grand total
        }
        const QString what = QStringLiteral("gross profit, %1, %2 (window)").arg(days, QLatin1String(name));
        std::printf(
            "%s: %d rows in the table, the limit fetched %d rows\n", qPrintable(what), rows, limitRows);
        line(qPrintable(what), rows, median(window), median(limits));
    }
    w->close();
    QApplication::processEvents();
    return true;
}

// A period report of the Sales Reports window: its tab, how its range is set, its Refresh, and
// what it shows (the grand total, the rows of its table without the total).
struct WindowReport {
    QString name;
    const char* page;
    std::function<void(QWidget* w, const QDate& first, const QDate& last)> setRange;
    const char* refresh;
    std::function<QString(QWidget* w)> shown;
    const char* table;
};

QString lastRowOf(QWidget* w, const char* table)
{
    const QAbstractItemModel* m = zo::test::Child<QTableView>(w, table)->model();
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c)
        cells << m->index(m->rowCount() - 1, c).data().toString();
    return cells.join(QLatin1Char('|'));
}

void chooseText(QWidget* w, const char* combo, const QString& text)
{
    auto* box = zo::test::Child<QComboBox>(w, combo);
    box->setCurrentIndex(box->findText(text));
}

QList<WindowReport> windowReports()
{
    auto daily = [](QWidget* w, const QDate& first, const QDate& last) {
        zo::test::Child<QDateEdit>(w, "dtpFrom")->setDate(first);
        zo::test::Child<QDateEdit>(w, "dtpTo")->setDate(last);
    };
    // The years the lists offer (from 2003 to this one): the nearest to the range.
    auto yearly = [](QWidget* w, const QDate& first, const QDate& last) {
        const int thisYear = QDate::currentDate().year();
        chooseText(
            w, "cbxYearFrom", QString::number(std::clamp(first.year(), zo::ui::kFirstListedYear, thisYear)));
        chooseText(
            w, "cbxYearTo", QString::number(std::clamp(last.year(), zo::ui::kFirstListedYear, thisYear)));
    };
    auto profit = [](const char* mode) {
        return [mode](QWidget* w, const QDate& first, const QDate& last) {
            zo::test::Child<QDateEdit>(w, "dtpGPFrom")->setDate(first);
            zo::test::Child<QDateEdit>(w, "dtpGPTo")->setDate(last);
            zo::test::Child<QRadioButton>(w, mode)->setChecked(true);
        };
    };
    auto label = [](const char* name) {
        return [name](QWidget* w) { return zo::test::Child<QLabel>(w, name)->text(); };
    };
    auto grand = [](QWidget* w) { return lastRowOf(w, "sgdGrossProfit"); };
    return {
        { QStringLiteral("sales daily"), "tbsDaily", daily, "btnRefresh", label("lblDailyTotal"),
            "sgdDailyTable" },
        { QStringLiteral("sales yearly"), "tbsYearly", yearly, "btnYearlyRefresh", label("lblYearlyTotal"),
            "sgdYearlyTable" },
        { QStringLiteral("gross profit daily"), "tbsGrossProfit", profit("rbtGPDaily"), "btnGPRefresh", grand,
            "sgdGrossProfit" },
        { QStringLiteral("gross profit monthly"), "tbsGrossProfit", profit("rbtGPMonthly"), "btnGPRefresh",
            grand, "sgdGrossProfit" },
        { QStringLiteral("gross profit yearly"), "tbsGrossProfit", profit("rbtGPYearly"), "btnGPRefresh",
            grand, "sgdGrossProfit" },
        { QStringLiteral("gross profit by category"), "tbsGrossProfit", profit("rbtGPCategory"),
            "btnGPRefresh", grand, "sgdGrossProfit" },
    };
}

// One refresh of the report through the window, timed until its table and chart are painted.
double refreshOnce(QWidget* w, const WindowReport& r)
{
    auto* refresh = zo::test::Child<QPushButton>(w, r.refresh);
    return timeOnce([&] {
        refresh->click();
        QApplication::processEvents();
        w->repaint();
    });
}

// The report over the shop's own span of sales and over 1900-01-01 to today (medians of runs
// after a warm-up, the process's peak memory during the wide ones), then over 1900-01-01 to
// 9999-12-31 once (Stop pressed for it after guardMs, should it run that long). The ratio is
// printed only when both show the same figures; false when they differ or a range shows none.
bool wideRange(QWidget* w, const WindowReport& r, int runs, const QDate& shopFirst, const QDate& shopLast)
{
    zo::test::Child<QTabWidget>(w, "pgcReports")->setCurrentWidget(zo::test::Child<QWidget>(w, r.page));
    QApplication::processEvents();
    const QAbstractItemModel* table = zo::test::Child<QTableView>(w, r.table)->model();
    // The peak memory of a refresh, and how much of it the refresh added to what was held before.
    struct Memory {
        double peak = 0, added = 0;
        void note(double before)
        {
            peak = std::max(peak, peakMb());
            added = std::max(added, peakMb() - before);
        }
    };
    auto timed = [&](const QDate& first, const QDate& last, Memory* memory) {
        r.setRange(w, first, last);
        refreshOnce(w, r); // the warm-up
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            const double before = resetPeak();
            ms.push_back(refreshOnce(w, r));
            if (memory)
                memory->note(before);
        }
        return median(ms);
    };
    Memory ownMemory;
    const double own = timed(shopFirst, shopLast, &ownMemory);
    const QString ownShown = r.shown(w);
    const int ownRows = table->rowCount() - 1;
    Memory wideMemory;
    const double wide = timed(QDate(1900, 1, 1), QDate::currentDate(), &wideMemory);
    const QString wideShown = r.shown(w);
    const int wideRows = table->rowCount() - 1;
    if (ownRows <= 0) {
        std::printf("%s: no rows over the shop's span of sales: nothing to compare\n", qPrintable(r.name));
        return false;
    }
    if (wideShown != ownShown) {
        std::printf("%s: 1900-01-01 to today shows %s, the shop's span %s: the figures DIFFER\n",
            qPrintable(r.name), qPrintable(wideShown), qPrintable(ownShown));
        return false;
    }
    std::printf("%-26s own span %8.1f ms, %7d rows, peak %4.0f MB (+%3.0f) | 1900..today %8.1f ms, %7d rows, "
                "peak %4.0f MB (+%3.0f) (200) | ratio %5.2f (target 1.20)\n",
        qPrintable(r.name), own, ownRows, ownMemory.peak, ownMemory.added, wide, wideRows, wideMemory.peak,
        wideMemory.added, own > 0 ? wide / own : 0.0);

    // To 9999-12-31: it ends or is stopped.
    constexpr int guardMs = 60000;
    r.setRange(w, QDate(1900, 1, 1), QDate(9999, 12, 31));
    const QString before = ownShown;
    bool guarded = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { guarded = pressStop(); });
    guard.start(guardMs);
    const double farBefore = resetPeak();
    const double far = refreshOnce(w, r);
    guard.stop();
    const double farPeak = peakMb();
    const int farRows = table->rowCount() - 1;
    std::printf("%-26s 1900..9999 %s in %.1f ms, %d rows, peak %.0f MB (+%.0f) (300)\n", qPrintable(r.name),
        guarded                    ? "STOPPED after a minute"
            : r.shown(w) == before ? "ended"
                                   : "ended with OTHER figures",
        far, farRows, farPeak, farPeak - farBefore);
    return !guarded && r.shown(w) == before;
}

// Stop pressed at each of the moments (ms after Refresh) of the report over 1900-01-01 to last:
// the latency from the press to the end of the refresh, and the figures shown before kept.
bool stopLatency(QWidget* w, const WindowReport& r, const QDate& last, const QList<int>& moments)
{
    zo::test::Child<QTabWidget>(w, "pgcReports")->setCurrentWidget(zo::test::Child<QWidget>(w, r.page));
    r.setRange(w, QDate(1900, 1, 1), last);
    const QAbstractItemModel* table = zo::test::Child<QTableView>(w, r.table)->model();
    const QString shown = r.shown(w);
    const int shownRows = table->rowCount();
    double worst = 0;
    int stops = 0;
    bool allKept = true;
    for (const int at : moments) {
        bool pressed = false;
        QTimer press;
        press.setSingleShot(true);
        press.setTimerType(Qt::PreciseTimer);
        // A press once the new figures are in (the please-wait window closing) comes after the
        // report's end: not counted.
        QObject::connect(&press, &QTimer::timeout,
            [&] { pressed = table->rowCount() == shownRows && r.shown(w) == shown && pressStop(); });
        press.start(at);
        const double latency = refreshOnce(w, r) - at;
        press.stop();
        if (!pressed || latency < 0)
            continue; // the refresh had ended before the press (or it came as it ended)
        ++stops;
        worst = std::max(worst, latency);
        if (table->rowCount() != shownRows || r.shown(w) != shown) {
            allKept = false;
            std::printf(
                "  %s: Stop pressed %d ms after Refresh CHANGED the figures shown\n", qPrintable(r.name), at);
        }
    }
    std::printf("%-26s 1900..%s Stop: %d presses obeyed, at most %.1f ms after the press (target 300 ms)\n",
        qPrintable(r.name), qPrintable(last.toString(Qt::ISODate)), stops, worst);
    return allKept;
}

// Every period report of the window over the wide ranges, then its Stop latency.
bool wideRanges(int runs, const QDate& shopFirst, const QDate& shopLast)
{
    QWidget* w = openSalesReports();
    if (!w)
        return false;
    bool ok = true;
    const QList<WindowReport> reports = windowReports();
    for (const WindowReport& r : reports)
        ok = wideRange(w, r, runs, shopFirst, shopLast) && ok;
    {
        // Monthly sales: a year at most, whatever the pickers.
        zo::test::Child<QTabWidget>(w, "pgcReports")
            ->setCurrentWidget(zo::test::Child<QWidget>(w, "tbsMonthly"));
        chooseText(w, "cbxYear", QString::number(shopLast.year()));
        zo::test::Child<QComboBox>(w, "cbxMonth")->setCurrentIndex(0);
        const WindowReport monthly { QStringLiteral("sales monthly"), "tbsMonthly", {}, "btnRefreshMonthly",
            {}, "sgdMonthlyTable" };
        refreshOnce(w, monthly);
        std::vector<double> ms;
        double peak = 0;
        for (int i = 0; i < runs; ++i) {
            resetPeak();
            ms.push_back(refreshOnce(w, monthly));
            peak = std::max(peak, peakMb());
        }
        std::printf("%-26s %d (its widest range: a year) %8.1f ms, %d rows, peak %.0f MB\n", "sales monthly",
            shopLast.year(), median(ms),
            zo::test::Child<QTableView>(w, "sgdMonthlyTable")->model()->rowCount() - 1, peak);
    }
    const QList<int> moments { 0, 20, 50, 100, 200, 400, 700, 1000, 1500, 2000, 3000 };
    for (const WindowReport& r : reports)
        ok = stopLatency(w, r, QDate::currentDate(), moments) && ok;
    for (const WindowReport& r : reports)
        if (r.name.endsWith(QLatin1String("daily")))
            ok = stopLatency(w, r, QDate(9999, 12, 31), moments) && ok;
    w->close();
    QApplication::processEvents();
    return ok;
}

double medianOf(int runs, const std::function<void()>& work)
{
    work();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeOnce(work));
    return median(ms);
}

// The busiest month's daily sales; the monthly sales and the gross profit of fullYear, a year
// with sales in each of its twelve months.
void throughTheLogic(ZoConnection& c, int runs, int year, int month, int fullYear, const QDate& shopFirst)
{
    {
        int rows = 0;
        const auto periods = DailySalesPeriods(shopFirst, shopFirst.addYears(2).addDays(-1));
        const double ms = medianOf(runs, [&] { rows = int(ReadPeriodSales(c, periods).rows.size()); });
        const double limit = medianOf(runs, [&] {
            c.query(QStringLiteral(
                        "SELECT CAST(DATE_TIME_UPDATED AS DATE), CUSTOMER_ID, PAYMENT_TYPE, "
                        "SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) FROM SALE WHERE DATE_TIME_UPDATED >= ? "
                        "AND DATE_TIME_UPDATED < ? GROUP BY 1, 2, 3"),
                range(shopFirst, shopFirst.addYears(2)));
        });
        line("daily sales, two years (logic)", rows, ms, limit);
    }
    const QDate first(year, month, 1);
    const QString salesLimit
        = QStringLiteral("SELECT CAST(DATE_TIME_UPDATED AS DATE), CUSTOMER_ID, PAYMENT_TYPE, "
                         "SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) "
                         "FROM SALE WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1, 2, 3");
    const QString monthsLimit
        = QStringLiteral("SELECT EXTRACT(MONTH FROM DATE_TIME_UPDATED), CUSTOMER_ID, PAYMENT_TYPE, "
                         "SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) FROM SALE WHERE DATE_TIME_UPDATED >= ? "
                         "AND DATE_TIME_UPDATED < ? GROUP BY 1, 2, 3");
    {
        int rows = 0;
        const auto periods = DailySalesPeriods(first, first.addMonths(1).addDays(-1));
        const double ms = medianOf(runs, [&] { rows = int(ReadPeriodSales(c, periods).rows.size()); });
        const double limit = medianOf(runs, [&] { c.query(salesLimit, range(first, first.addMonths(1))); });
        line("a month's daily sales (logic)", rows, ms, limit);
    }
    {
        int rows = 0;
        const auto periods = MonthlySalesPeriods(fullYear);
        const double ms = medianOf(runs, [&] { rows = int(ReadPeriodSales(c, periods).rows.size()); });
        const double limit = medianOf(
            runs, [&] { c.query(monthsLimit, range(QDate(fullYear, 1, 1), QDate(fullYear + 1, 1, 1))); });
        line("a year's monthly sales (logic)", rows, ms, limit);
    }
    std::printf("gross profit of %d, a year with sales in every month:\n", fullYear);
    const QDate yearFirst(fullYear, 1, 1), yearEnd(fullYear + 1, 1, 1);
    for (const auto& [name, mode] : { std::pair { "gross profit of a year, by month", ProfitMode::Monthly },
             std::pair { "gross profit of a year, as one year", ProfitMode::Yearly },
             std::pair { "gross profit of a year, by category", ProfitMode::ByCategory } }) {
        int rows = 0;
        const double ms = medianOf(
            runs, [&] { rows = int(ReadGrossProfit(c, mode, yearFirst, yearEnd.addDays(-1)).rowCount()); });
        // The faster of the two forms of the statements.
        double limit = 0;
        for (const bool lookUp : { true, false }) {
            const QVector<SqlStatement> statements = profitLimit(mode, yearFirst, yearEnd, lookUp);
            const double form = medianOf(runs, [&] {
                for (const SqlStatement& st : statements)
                    c.query(st.sql, st.params);
            });
            limit = limit > 0 ? std::min(limit, form) : form;
        }
        line(name, rows, ms, limit);
    }
}

int bench(const QString& path, int runs)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it is printed, also into a file
    ClientLimit limit;
    zo::test::MessageRecorder messages;
    if (!startWindowBench(path, limit))
        return 1;
    zoSl::binding().load();
    ZoConnection& c = *db();
    const double loginMb = peakMb();
    auto span = c.query(QStringLiteral("SELECT MIN(DATE_TIME_UPDATED) AS F, MAX(DATE_TIME_UPDATED) AS L, "
                                       "COUNT(*) AS N FROM SALE"));
    const int sales = span->field("N").asInteger();
    const int lines
        = c.queryValue(QStringLiteral("SELECT COUNT(*) FROM SALE_ITEM I JOIN PRODUCT P ON "
                                      "P.ID = I.PRODUCT_ID JOIN CATEGORY C ON C.ID = P.CATEGORY_ID"))
              .toInt();
    // Without sales (and lines of products with a category) every figure would be a zero.
    if (sales == 0 || lines == 0) {
        std::fprintf(stderr,
            "bench_sale_reports: the shop has %d sales and %d sale lines of a category: "
            "nothing to measure (run it on a copy of the ledger shop)\n",
            sales, lines);
        return 1;
    }
    const QDate first = span->field("F").asDateTime().date();
    const QDate last = span->field("L").asDateTime().date();
    auto busiest
        = c.query(QStringLiteral("SELECT FIRST 1 EXTRACT(YEAR FROM DATE_TIME_UPDATED) AS Y, "
                                 "EXTRACT(MONTH FROM DATE_TIME_UPDATED) AS M, COUNT(*) AS N FROM SALE "
                                 "GROUP BY 1, 2 ORDER BY 3 DESC"));
    std::printf("shop: %d sales (%d lines of a category) from %s to %s; medians of %d runs; peak memory "
                "after login %.0f MB\n",
        sales, lines, qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)), runs,
        loginMb);

    // A window that does not open, a range whose figures differ from the shop's span, or a stopped
    // refresh that did not keep what it showed, fails the bench: its figures would say nothing.
    if (!dailyThroughTheWindow(limit, runs, first, first.addYears(2)))
        return 1;
    std::printf("peak memory after the daily report over two years: %.0f MB\n", peakMb());
    if (!wideRanges(runs, first, last))
        return 1;
    const QDate busiestMonth(busiest->field("Y").asInteger(), busiest->field("M").asInteger(), 1);
    if (!grossProfitThroughTheWindow(limit, runs, first, first.addYears(2).addDays(-1))
        || !grossProfitThroughTheWindow(limit, runs, busiestMonth, busiestMonth.addMonths(1).addDays(-1)))
        return 1;
    const int fullYear
        = c.queryValue(QStringLiteral("SELECT FIRST 1 EXTRACT(YEAR FROM DATE_TIME_UPDATED) FROM SALE "
                                      "GROUP BY 1 HAVING COUNT(DISTINCT EXTRACT(MONTH FROM "
                                      "DATE_TIME_UPDATED)) = 12 ORDER BY COUNT(*) DESC"))
              .toInt();
    throughTheLogic(c, runs, busiestMonth.year(), busiestMonth.month(), fullYear, first);
    // Customer Reports' sales by customer, the other period report of the back office.
    if (const int failed = zo::bench::RunCustomerSalesBench(limit, runs))
        return failed;
    reportMessages(messages);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return windowBenchMain(
        argc, argv, "bench_sale_reports --db PATH (a copy of the ledger shop) [--runs N]", 3, bench);
}
