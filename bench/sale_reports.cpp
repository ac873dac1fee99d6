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
// - Through the logic the window runs, beside the same statements on the program's connection:
//   the busiest month's daily sales, that year's monthly sales and its gross profit by month, as
//   one year and by category.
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
#include <QPushButton>
#include <QTableView>

#include <algorithm>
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

void dailyThroughTheWindow(ClientLimit& limit, int runs, const QDate& first, const QDate& end)
{
    ZO_SL(ShowSaleReport, qApp);
    QWidget* w = topLevel("frmSalesReports");
    if (!w) {
        std::fprintf(stderr, "the sales reports window did not open\n");
        return;
    }
    w->resize(1024, 700);
    QApplication::processEvents(); // its first figures (the current month)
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
}

double medianOf(int runs, const std::function<void()>& work)
{
    work();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeOnce(work));
    return median(ms);
}

void throughTheLogic(ZoConnection& c, int runs, int year, int month, const QDate& shopFirst)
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
    const QString costLimit = QStringLiteral(
        "SELECT SUM(PRODUCT.COST_PRICE * SALE_ITEM.QUANTITY) FROM SALE JOIN SALE_ITEM ON SALE.ID = "
        "SALE_ITEM.SALE_ID JOIN PRODUCT ON SALE_ITEM.PRODUCT_ID = PRODUCT.ID WHERE SALE.DATE_TIME_UPDATED >= "
        "? "
        "AND SALE.DATE_TIME_UPDATED < ?");
    {
        int rows = 0;
        const auto periods = DailySalesPeriods(first, first.addMonths(1).addDays(-1));
        const double ms = medianOf(runs, [&] { rows = int(ReadPeriodSales(c, periods).rows.size()); });
        const double limit = medianOf(runs, [&] { c.query(salesLimit, range(first, first.addMonths(1))); });
        line("a month's daily sales (logic)", rows, ms, limit);
    }
    {
        int rows = 0;
        const auto periods = MonthlySalesPeriods(year);
        const double ms = medianOf(runs, [&] { rows = int(ReadPeriodSales(c, periods).rows.size()); });
        const double limit
            = medianOf(runs, [&] { c.query(monthsLimit, range(QDate(year, 1, 1), QDate(year + 1, 1, 1))); });
        line("a year's monthly sales (logic)", rows, ms, limit);
    }
    for (const auto& [name, mode] : { std::pair { "gross profit of a year, by month", ProfitMode::Monthly },
             std::pair { "gross profit of a year, as one year", ProfitMode::Yearly },
             std::pair { "gross profit of a year, by category", ProfitMode::ByCategory } }) {
        int rows = 0;
        const double ms = medianOf(runs, [&] {
            rows = int(ReadGrossProfit(c, mode, QDate(year, 1, 1), QDate(year, 12, 31)).rows.size());
        });
        const double limit = medianOf(runs, [&] {
            c.queryValue(QStringLiteral("SELECT SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) FROM SALE "
                                        "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ?"),
                range(QDate(year, 1, 1), QDate(year + 1, 1, 1)));
            c.queryValue(costLimit, range(QDate(year, 1, 1), QDate(year + 1, 1, 1)));
        });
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

    dailyThroughTheWindow(limit, runs, first, first.addYears(2));
    std::printf("peak memory after the daily report over two years: %.0f MB\n", peakMb());
    throughTheLogic(c, runs, busiest->field("Y").asInteger(), busiest->field("M").asInteger(), first);
    reportMessages(messages);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return windowBenchMain(
        argc, argv, "bench_sale_reports --db PATH (a copy of the ledger shop) [--runs N]", 3, bench);
}
