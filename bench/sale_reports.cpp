// Benchmark: the sales reports on the generated shop with 200,000 sales (bench_backoffice's
// ledger shop, or any copy of it): a month's daily sales, a year's monthly sales and the gross
// profit of a year, through the same logic the Sales Reports window runs (one step of the
// please-wait progress per period), beside the limit: the statements that read the same rows
// once, grouped in the database, through the same connection. Medians of 5 after a warm-up run.
//
//   bench_sale_reports --db ledger.fdb      (a copy: the bench only reads)

#include "bench/BenchShop.h"
#include "sale/core/SalesPeriods.h"
#include "sale/core/SalesProfit.h"

#include <QCommandLineParser>
#include <QDateTime>

#include <algorithm>
#include <vector>

using namespace zo::sale;

namespace {

double medianMs(const std::function<void()>& work)
{
    work();
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

QVariantList range(const QDate& first, const QDate& end)
{
    return { QDateTime(first, QTime(0, 0)), QDateTime(end, QTime(0, 0)) };
}

void line(const char* what, int rows, int steps, double ms, double limitMs)
{
    std::printf("%-44s rows %6d  progress steps %3d  %9.1f ms  | limit %9.1f ms  ratio %5.2f\n", what, rows,
        steps, ms, limitMs, limitMs > 0 ? ms / limitMs : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption dbOption("db", "The shop database (a copy of the bench ledger shop).", "path");
    parser.addOption(dbOption);
    parser.process(app);
    zoDa::binding().load();
    if (!parser.isSet(dbOption) || !zo::bench::connectShop(parser.value(dbOption))) {
        std::fprintf(stderr, "bench_sale_reports --db shop.fdb: cannot open the shop\n");
        return 1;
    }
    ZoConnection& c = *zo::bench::db();
    // The busiest month of the shop, and its year.
    auto busiest
        = c.query(QStringLiteral("SELECT FIRST 1 EXTRACT(YEAR FROM DATE_TIME_UPDATED) AS Y, "
                                 "EXTRACT(MONTH FROM DATE_TIME_UPDATED) AS M, COUNT(*) AS N FROM SALE "
                                 "GROUP BY 1, 2 ORDER BY 3 DESC"));
    const int year = busiest->field("Y").asInteger();
    const int month = busiest->field("M").asInteger();
    const QDate first(year, month, 1);
    std::printf("shop: %d sales; busiest month %d-%02d with %d sales\n",
        c.queryValue(QStringLiteral("SELECT COUNT(*) FROM SALE")).toInt(), year, month,
        busiest->field("N").asInteger());

    const QString salesLimit = QStringLiteral(
        "SELECT CUSTOMER_ID, PAYMENT_TYPE, SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) FROM SALE "
        "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY CUSTOMER_ID, PAYMENT_TYPE");
    const QString costLimit = QStringLiteral(
        "SELECT SUM(PRODUCT.COST_PRICE * SALE_ITEM.QUANTITY) FROM SALE JOIN SALE_ITEM ON SALE.ID = "
        "SALE_ITEM.SALE_ID "
        "JOIN PRODUCT ON SALE_ITEM.PRODUCT_ID = PRODUCT.ID WHERE SALE.DATE_TIME_UPDATED >= ? "
        "AND SALE.DATE_TIME_UPDATED < ?");

    {
        int rows = 0, steps = 0;
        const auto periods = DailySalesPeriods(first, first.addMonths(1).addDays(-1));
        const double ms = medianMs([&] {
            steps = 0;
            rows = int(ReadPeriodSales(c, periods, [&steps](int, int) { ++steps; }).rows.size());
        });
        const double limit = medianMs([&] { c.query(salesLimit, range(first, first.addMonths(1))); });
        line("a month's daily sales", rows, steps, ms, limit);
    }
    {
        int rows = 0, steps = 0;
        const auto periods = MonthlySalesPeriods(year);
        const double ms = medianMs([&] {
            steps = 0;
            rows = int(ReadPeriodSales(c, periods, [&steps](int, int) { ++steps; }).rows.size());
        });
        const double limit
            = medianMs([&] { c.query(salesLimit, range(QDate(year, 1, 1), QDate(year + 1, 1, 1))); });
        line("a year's monthly sales", rows, steps, ms, limit);
    }
    for (const auto& [name, mode] : { std::pair { "gross profit of a year, by month", ProfitMode::Monthly },
             std::pair { "gross profit of a year, as one year", ProfitMode::Yearly },
             std::pair { "gross profit of a year, by category", ProfitMode::ByCategory } }) {
        int rows = 0, steps = 0;
        const double ms = medianMs([&] {
            steps = 0;
            rows = int(ReadGrossProfit(c, mode, QDate(year, 1, 1), QDate(year, 12, 31), [&steps](int, int) {
                ++steps;
            }).rows.size());
        });
        const double limit = medianMs([&] {
            c.queryValue(QStringLiteral("SELECT SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) FROM SALE "
                                        "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ?"),
                range(QDate(year, 1, 1), QDate(year + 1, 1, 1)));
            c.queryValue(costLimit, range(QDate(year, 1, 1), QDate(year + 1, 1, 1)));
        });
        line(name, rows, steps, ms, limit);
    }
    return 0;
}
