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
//   read the same figures (each line's product looked up by its index, or the products read once
//   into a hash join).
// - Daily sales from 1900-01-01 to today through the same window (some 46,000 days, a bar for
//   each): timed to the painted window like the two years, with the process's peak memory during
//   that refresh (VmHWM reset before it). Then Stop latency: the same refresh with Stop of the
//   please-wait window pressed at a range of moments after Refresh, timed from the moment of the
//   press to the end of the refresh, the table and total checked to be those shown before; and
//   the same for 1900-01-01 to 9999-12-31, only stopped.
// - Through the logic the window runs, beside the same statements on the program's connection:
//   the busiest month's daily sales, and the monthly sales and the gross profit (by month, as one
//   year and by category) of a year with sales in all twelve months (the limit of the gross
//   profit: the faster of the two forms).
// Medians of N runs (default 3) after a warm-up run.

#include "bench/BenchShop.h"
#include "bench/WindowBench.h"
#include "foundation/binding/zoSlHeader.h"
#include "sale/core/SalesPeriods.h"
#include "sale/core/SalesProfit.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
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

// The process's peak resident memory in MB (VmHWM).
double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Makes the present memory the peak again, so that the next VmHWM is a step's own peak.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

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

// Presses Stop of the open please-wait window.
bool pressStop()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmWait"))
            if (auto* stop = w->findChild<QPushButton*>(QStringLiteral("btnStop"))) {
                stop->click();
                return true;
            }
    return false;
}

// The daily report of first to last through the window: unless only stops are asked for, timed
// whole with the process's peak memory; then Stop pressed at each of the moments (ms after
// Refresh).
bool wideDailyThroughTheWindow(
    int runs, const QDate& first, const QDate& last, bool onlyStops, const QList<int>& moments)
{
    QWidget* w = openSalesReports();
    if (!w)
        return false;
    zo::test::Child<QDateEdit>(w, "dtpFrom")->setDate(first);
    zo::test::Child<QDateEdit>(w, "dtpTo")->setDate(last);
    auto* refresh = zo::test::Child<QPushButton>(w, "btnRefresh");
    auto* table = zo::test::Child<QTableView>(w, "sgdDailyTable");
    auto* total = zo::test::Child<QLabel>(w, "lblDailyTotal");
    std::vector<double> times;
    double peak = 0;
    const double before = peakMb();
    for (int r = 0; !onlyStops && r <= runs; ++r) { // the first run warms up
        resetPeak();
        const double ms = timeOnce([&] {
            refresh->click();
            QApplication::processEvents();
            w->repaint();
        });
        if (r > 0) {
            times.push_back(ms);
            peak = std::max(peak, peakMb());
        }
    }
    if (!onlyStops)
        std::printf("daily sales %s to %s through the window: %d days, %d rows in the table, %.1f ms; "
                    "the process's peak memory during a refresh %.0f MB at most (%.0f MB before the first)\n",
            qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)),
            int(first.daysTo(last)) + 1, table->model()->rowCount() - 1, median(times), peak, before);

    // Stop pressed at moments spread over the refresh (and past it, in case it got quicker).
    const int shownRows = table->model()->rowCount();
    const QString shownTotal = total->text();
    double worst = 0;
    bool allKept = true;
    for (const int at : moments) {
        QElapsedTimer clock;
        bool pressed = false;
        QTimer press;
        press.setSingleShot(true);
        press.setTimerType(Qt::PreciseTimer);
        QObject::connect(&press, &QTimer::timeout, [&] { pressed = pressStop(); });
        press.start(at);
        clock.start();
        refresh->click();
        const double latency = msSince(clock) - at;
        press.stop(); // the refresh ended before the press
        const bool kept = table->model()->rowCount() == shownRows && total->text() == shownTotal;
        if (latency < 0) {
            std::printf(
                "  Stop pressed %4d ms after Refresh: the refresh had ended %.1f ms before\n", at, -latency);
            continue;
        }
        // A press the refresh let through stops it; one that comes in its last steps, which let
        // no events through, is seen once the refresh has shown its figures.
        std::printf("  Stop pressed %4d ms after Refresh: %s, the refresh ended %.1f ms after the press\n",
            at,
            !pressed   ? "came as the refresh ended"
                : kept ? "stopped, table and total kept"
                       : "stopped but the table or total CHANGED",
            latency);
        worst = std::max(worst, latency);
        allKept = allKept && (!pressed || kept);
    }
    std::printf("daily sales %s to %s, Stop: ended at most %.1f ms after the press (target 300 ms)\n",
        qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)), worst);
    w->close();
    QApplication::processEvents();
    return allKept;
}

// The gross profit of [first, end) as the best statements read it: the category list, and the
// lines of the range per category (category mode), or the sales' revenue per period and the
// lines' cost per period (period modes; key is the period's key of the sale's time). Each
// line's product either looked up by its index (lookUp) or read once into a hash join.
QVector<SqlStatement> profitLimit(ProfitMode mode, const QDate& first, const QDate& end, bool lookUp)
{
    const QVariantList r = range(first, end);
    const QString join
        = lookUp ? QStringLiteral("P.ID = I.PRODUCT_ID") : QStringLiteral("P.ID + 0 = I.PRODUCT_ID + 0");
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
    ClientLimit limit;
    zo::test::MessageRecorder messages;
    if (!startWindowBench(path, limit))
        return 1;
    zoSl::binding().load();
    ZoConnection& c = *db();
    const double loginMb = peakMb();
    auto span = c.query(QStringLiteral("SELECT MIN(DATE_TIME_UPDATED) AS F, COUNT(*) AS N FROM SALE"));
    const QDate first = span->field("F").asDateTime().date();
    auto busiest
        = c.query(QStringLiteral("SELECT FIRST 1 EXTRACT(YEAR FROM DATE_TIME_UPDATED) AS Y, "
                                 "EXTRACT(MONTH FROM DATE_TIME_UPDATED) AS M, COUNT(*) AS N FROM SALE "
                                 "GROUP BY 1, 2 ORDER BY 3 DESC"));
    std::printf("shop: %d sales from %s; medians of %d runs; peak memory after login %.0f MB\n",
        span->field("N").asInteger(), qPrintable(first.toString(Qt::ISODate)), runs, loginMb);

    // A window that does not open, or a stopped refresh that did not keep what it showed, fails
    // the bench: its figures would say nothing.
    if (!dailyThroughTheWindow(limit, runs, first, first.addYears(2)))
        return 1;
    std::printf("peak memory after the daily report over two years: %.0f MB\n", peakMb());
    if (!wideDailyThroughTheWindow(runs, QDate(1900, 1, 1), QDate::currentDate(), false,
            { 0, 20, 50, 100, 200, 300, 500, 800, 1200, 1800 }))
        return 1;
    // Some three million days: only stopped (made whole, it takes seconds and a gigabyte).
    if (!wideDailyThroughTheWindow(
            runs, QDate(1900, 1, 1), QDate(9999, 12, 31), true, { 0, 100, 500, 1000, 2000, 3000 }))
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
    reportMessages(messages);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return windowBenchMain(
        argc, argv, "bench_sale_reports --db PATH (a copy of the ledger shop) [--runs N]", 3, bench);
}
