// The sales reports' logic against the hand-computed shop of SalesReportFixture.h: period sales
// per day, month and year (rows, totals that are the sums of the rows, the chart's bars), sales by
// category, gross profit in every mode, product sales and the stored credit notes.

#include "SaleFixture.h"
#include "SalesReportFixture.h"
#include "sale/core/ProductSales.h"
#include "sale/core/SalesPeriods.h"
#include "sale/core/SalesProfit.h"

#include <QElapsedTimer>
#include <QTest>

#include <limits>

using namespace zo;
using namespace zo::sale;
using namespace saletest;

namespace {

// Renders Money through toText so every check compares strings such as "90.00"; negative amounts
// keep their minus sign, as in the expected "-112.50".
QString rm(Money m)
{
    return m.toText();
}

// A row as "period|customer|cash|credit|returned|total".
QStringList rowsOf(const PeriodSalesReport& r)
{
    // One joined string per row, kept in the report's own order, so each QCOMPARE checks the order
    // as well: within a period the cash row comes before the customers' rows.
    QStringList out;
    for (const PeriodSalesRow& row : r.rows)
        out << QStringList { r.periods.cellText(row.period), r.customerName(row.customerId), rm(row.cash),
            rm(row.credit), rm(row.returned), rm(row.total()) }
                   .join('|');
    return out;
}

// A row as "label|cost|revenue|profit".
QStringList rowsOf(const ProfitReport& r)
{
    QStringList out;
    // ProfitReport is read through rowCount and row(i). Each row's profit() is its revenue minus
    // its cost, for example 135.00 - 90.00 = 45.00 for Brakes > Pads.
    for (int i = 0; i < r.rowCount(); ++i) {
        const ProfitRow row = r.row(i);
        out << QStringList { row.label, rm(row.cost), rm(row.revenue), rm(row.profit()) }.join('|');
    }
    return out;
}

// Parses yyyy-MM-dd text only; any other form would give an invalid QDate, so all test data is
// written in ISO form.
QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

// One shop database is opened once and one fixture is built once, so every test reads the same
// data. Qt Test runs the private slots in the order they are declared, and the totals rely on that
// order: the early tests expect 304.99 over any range, which holds only before
// grossProfitOfUnusualLines adds its 2023 sales. The cancel test adds 1990's sales and deletes
// them again.
class TestSalesReports : public QObject {
    Q_OBJECT
    ShopDatabase shop;
    // The fixture whose ids (customerA, pad, disc, bosch, cn1 and so on) the data rows use; its
    // error text carries the first failure of a build or of an added sale.
    SalesReportFixture f;
    // Set before the add is tried, so the 2023 sales go in once for all of that test's data rows,
    // and a failed add is not repeated for every row.
    bool unusualLines = false;

    // The sales of 2023 that grossProfitOfUnusualLines describes.
    bool addUnusualLines()
    {
        // The last argument is the cost the figures use. The sachet costs 0, the cleaner loses its
        // cost price below, and Old stock is deleted below, so none of the three adds cost.
        const int free = f.product("Sample sachet", f.brakes, "0.00");
        const int noCost = f.product("Brake cleaner", f.brakes, "1.00");
        const int gone = f.product("Old stock", f.brakes, "7.00");
        QList<int> e2Lines, e3Lines;
        // A cash sale (customer -1) of 2 × 5.00 + 1 × 20.00 = 30.00, all at cost 0 in May.
        f.sale(-1, false, "2023-05-10 10:00:00", "30.00", { { free, 2, "5.00" }, { noCost, 1, "20.00" } });
        // Product 999999 has no product row: its 3 × 10.00 counts in the period modes but not by
        // category. The line ids are kept so the credit note can name the disc line, at index 1.
        f.sale(f.customerA, true, "2023-05-20 10:00:00", "130.00",
            { { 999999, 3, "10.00" }, { f.disc, 1, "100.00" } }, &e2Lines);
        // The disc line is returned, but returns are not deducted, so May keeps its 100.00 and its
        // cost of 60.00.
        f.creditNote("2023-05-25 10:00:00", "100.00", "100.00", "Returned", { { e2Lines[1], 1 } });
        // Sold at 23:00 on 31 May; its one line is restamped to 00:30 on 1 June below, so the
        // sale's time and the line's time fall on different days.
        f.sale(-1, false, "2023-05-31 23:00:00", "45.00", { { f.pad, 1, "45.00" } }, &e3Lines);
        // Old stock, 2 × 10.00 = June's 20.00 of revenue. The product row is deleted afterwards,
        // so June's cost is 0.
        f.sale(-1, false, "2023-06-15 10:00:00", "20.00", { { gone, 2, "10.00" } });
        // Direct SQL makes the states the fixture's helpers don't offer: a null cost price, a line
        // time that differs from its sale's time, and a product deleted after it was sold.
        ZoConnection& c = db();
        // Each statement must touch exactly one row, and && stops at the first failure, so a
        // broken step skips the steps after it.
        return f.error.isEmpty()
            && c.execute("UPDATE PRODUCT SET COST_PRICE = NULL WHERE ID = ?", { noCost }) == 1
            && c.execute("UPDATE SALE_ITEM SET DATE_TIME_UPDATED = ? WHERE ID = ?",
                   { SalesReportFixture::at("2023-06-01 00:30:00"), e3Lines[0] })
            == 1
            && c.execute("DELETE FROM PRODUCT WHERE ID = ?", { gone }) == 1;
    }

private Q_SLOTS:
    // Runs once before every other slot. QVERIFY2 prints the fixture's error if the build fails.
    void initTestCase()
    {
        QVERIFY(shop.open());
        QVERIFY2(f.build(), qPrintable(f.error));
    }

    // Bar labels and cell texts can differ: a month shows "March" on its bar and "2026/3" in the
    // table.
    void periods_data()
    {
        QTest::addColumn<ReportPeriods>("periods");
        QTest::addColumn<QStringList>("bars");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("three days") << DailySalesPeriods(day("2026-02-27"), day("2026-03-01"))
                                    << QStringList { "2026-02-27", "2026-02-28", "2026-03-01" }
                                    << QStringList { "2026-02-27", "2026-02-28", "2026-03-01" };
        // With the dates reversed, the span of two days (2 March back to 1 March) is laid out
        // forward from the from date, giving 2 and 3 March.
        QTest::newRow("from after to runs forward as many days")
            << DailySalesPeriods(day("2026-03-02"), day("2026-03-01"))
            << QStringList { "2026-03-02", "2026-03-03" } << QStringList { "2026-03-02", "2026-03-03" };
        QTest::newRow("one month") << MonthlySalesPeriods(2026, 3) << QStringList { "March" }
                                   << QStringList { "2026/3" };
        QTest::newRow("two years") << YearlySalesPeriods(2025, 2026) << QStringList { "2025", "2026" }
                                   << QStringList { "2025", "2026" };
        // Unlike the daily periods, reversed years give no periods at all, so the loop below runs
        // zero times.
        QTest::newRow("years the wrong way round")
            << YearlySalesPeriods(2026, 2025) << QStringList {} << QStringList {};
    }
    void periods()
    {
        QFETCH(ReportPeriods, periods);
        QFETCH(QStringList, bars);
        QFETCH(QStringList, cells);
        QStringList b, c;
        for (int p = 0; p < periods.count(); ++p) {
            b << periods.barLabel(p);
            c << periods.cellText(p);
            // Each period is half-open, from first up to but not including end, so first must come
            // before end.
            QVERIFY(periods.first(p) < periods.end(p));
        }
        QCOMPARE(b, bars);
        QCOMPARE(c, cells);
        // With only a year given, all twelve months are made. The last one ends on 1 January of
        // the next year, which shows the end is exclusive.
        const ReportPeriods year = MonthlySalesPeriods(2026);
        QCOMPARE(year.size(), 12);
        QCOMPARE(year.barLabel(0), QString("January"));
        QCOMPARE(year.end(11), QDate(2027, 1, 1));
    }

    // The grand total is the sum of the rows' totals; for the first case 90.00 + 137.50 = 227.50.
    // A period with no sales adds no row.
    void periodSales_data()
    {
        QTest::addColumn<ReportPeriods>("periods");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("grand");
        QTest::newRow("days: cash first, a day without sales has no row")
            << DailySalesPeriods(day("2026-03-01"), day("2026-03-02"))
            << QStringList { "2026-03-01|Cash|90.00|0.00|0.00|90.00",
                   "2026-03-01|Ahmad Motor|0.00|137.50|0.00|137.50" }
            << "227.50";
        // A return alone still makes a row, with cash and credit at zero and the whole total
        // negative.
        QTest::newRow("a return on a day without a sale to that customer")
            << DailySalesPeriods(day("2026-03-20"), day("2026-03-20"))
            << QStringList { "2026-03-20|Ahmad Motor|0.00|0.00|-112.50|-112.50" } << "-112.50";
        // The sale at 23:59:59 stays on 31 March and the one at midnight falls on 1 April.
        // "Unknown" is the name shown for a customer id with no customer row.
        QTest::newRow("last second of a month and first of the next")
            << DailySalesPeriods(day("2026-03-31"), day("2026-04-01"))
            << QStringList { "2026-03-31|Cash|99.99|0.00|0.00|99.99",
                   "2026-04-01|Unknown|0.00|50.00|0.00|50.00" }
            << "149.99";
        // Ahmad Motor's total is 137.50 - 112.50 = 25.00. The credit note's two lines (12.50 +
        // 100.00) are subtracted once, and the grand total is 189.99 + 25.00 + 45.00 = 259.99.
        QTest::newRow("March: a two-line credit note counted once")
            << MonthlySalesPeriods(2026, 3)
            << QStringList { "2026/3|Cash|189.99|0.00|0.00|189.99",
                   "2026/3|Ahmad Motor|0.00|137.50|-112.50|25.00",
                   "2026/3|Bengkel O'Neil|0.00|45.00|0.00|45.00" }
            << "259.99";
        // -45.00 + 50.00 = 5.00: a period's grand total can be lower than its sales.
        QTest::newRow("April: a return of a customer who bought nothing, a customer without a row")
            << MonthlySalesPeriods(2026, 4)
            << QStringList { "2026/4|Bengkel O'Neil|0.00|0.00|-45.00|-45.00",
                   "2026/4|Unknown|0.00|50.00|0.00|50.00" }
            << "5.00";
        // 2026 adds up to 189.99 + 25.00 + 0.00 + 50.00 = 264.99, plus 2025's 40.00, giving
        // 304.99.
        QTest::newRow("years") << YearlySalesPeriods(2025, 2026)
                               << QStringList { "2025|Cash|40.00|0.00|0.00|40.00",
                                      "2026|Cash|189.99|0.00|0.00|189.99",
                                      "2026|Ahmad Motor|0.00|137.50|-112.50|25.00",
                                      "2026|Bengkel O'Neil|0.00|45.00|-45.00|0.00",
                                      "2026|Unknown|0.00|50.00|0.00|50.00" }
                               << "304.99";
        // No rows, and the grand total still prints as 0.00, not as an empty string.
        QTest::newRow("a month without sales") << MonthlySalesPeriods(2026, 6) << QStringList {} << "0.00";
    }
    void periodSales()
    {
        QFETCH(ReportPeriods, periods);
        QFETCH(QStringList, rows);
        QFETCH(QString, grand);
        int steps = 0;
        // The progress callback gets (done, total). Only the last done is kept, and it must reach
        // the number of periods.
        const PeriodSalesReport r = ReadPeriodSales(db(), periods, [&steps](int done, int) { steps = done; });
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(rowsOf(r), rows);
        QCOMPARE(rm(r.grandTotal()), grand);
        QCOMPARE(steps, periods.size());
        // The chart's bars add up to the same grand total, one bar per period.
        const BarChartPages chart = r.chart({ "Cash", "Credit", "Returned" });
        // There is one bar for every period, including periods that have no rows, for example 2
        // March in the first case.
        QCOMPARE(chart.barCount(), periods.size());
        // Every range in these cases is short enough to fit on one chart page.
        QCOMPARE(chart.pageCount(), 1);
        QCOMPARE(chart.seriesTotal(0) + chart.seriesTotal(1) + chart.seriesTotal(2), r.grandTotal());
        // The Returned series, the third one, carries the negative returns, so it equals the
        // report's returned sum.
        QCOMPARE(chart.seriesTotal(2), r.returned());
    }

    // 2026's bar: cash 189.99; credit 137.50 + 45.00 + 50.00 = 232.50; returned -112.50 - 45.00 =
    // -157.50.
    void yearChartHasOneBarPerYear()
    {
        const PeriodSalesReport r = ReadPeriodSales(db(), YearlySalesPeriods(2025, 2026));
        const BarChartPages chart = r.chart({ "Cash", "Credit", "Returned" });
        QCOMPARE(chart.bar(0).label, QString("2025"));
        QCOMPARE(chart.bar(1).values,
            (QList<Money> { Money::fromCents(18999), Money::fromCents(23250), Money::fromCents(-15750) }));
    }

    // A stop ends the read at its first row or period: the report says so and holds no rows.
    void aStopEndsTheRead()
    {
        // The stop says yes on its first question, so the read ends before its first period. asked
        // == 1 shows it is asked only that once.
        int asked = 0;
        const zo::StopRequested stop = [&asked] { return ++asked > 0; };
        const PeriodSalesReport sales = ReadPeriodSales(db(), MonthlySalesPeriods(2026), {}, stop);
        QVERIFY(sales.stopped);
        // A stop is not an error: ok() stays true while the report is marked stopped.
        QVERIFY(sales.ok());
        QVERIFY(sales.rows.isEmpty());
        QCOMPARE(asked, 1);
        // The gross-profit read honours the same stop and keeps no figures.
        const ProfitReport profit
            = ReadGrossProfit(db(), ProfitMode::Daily, QDate(2026, 3, 1), QDate(2026, 3, 31), {}, stop);
        QVERIFY(profit.stopped);
        QVERIFY(profit.figures.isEmpty());
        // Never asked to stop: whole.
        QVERIFY(!ReadPeriodSales(db(), MonthlySalesPeriods(2026), {}, [] { return false; }).stopped);
        // The sales are read a month at a time, asking before each: a stop asked for after the
        // first month's few rows ends the read.
        asked = 0;
        // The range runs from December 2025 to April 2026, five months, and this stop first says
        // yes on its third question, so the read ends before it is whole.
        const zo::StopRequested third = [&asked] { return ++asked > 2; };
        QVERIFY(ReadPeriodSales(db(), DailySalesPeriods(day("2025-12-01"), day("2026-04-30")), {}, third)
                    .stopped);
    }

    // A daily report from 1900 on reads the shop's sales whole, one bar a day; making its chart
    // asks for a stop every 256 bars and, stopped, gives no chart.
    void aWideDailyReport_data()
    {
        QTest::addColumn<QDate>("to");
        QTest::newRow("to 2026") << day("2026-12-31");
        // About three million one-day periods, read and charted within the same time budget as the
        // short range.
        QTest::newRow("to 9999: some three million days") << day("9999-12-31");
    }
    void aWideDailyReport()
    {
        QFETCH(QDate, to);
        QElapsedTimer clock;
        clock.start();
        const ReportPeriods days = DailySalesPeriods(day("1900-01-01"), to);
        // 304.99 is the whole shop's sales at this point in the run, the same as the yearly report
        // for 2025 to 2026.
        const PeriodSalesReport r = ReadPeriodSales(db(), days);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(rm(r.grandTotal()), QString("304.99"));
        const QStringList series { "Cash", "Credit", "Returned" };
        int asked = 0;
        // chart returns an empty optional when stopped. Here the stop says yes on its fourth
        // question, and no chart comes back.
        QVERIFY(!r.chart(series, [&asked] { return ++asked > 3; }));
        QCOMPARE(asked, 4); // every 4,096 bars
        // A stop that never says yes gives the whole chart.
        const std::optional<BarChartPages> chart = r.chart(series, [] { return false; });
        // Linear in the days, a day costing its bar's three values: no text is kept per day.
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(chart);
        QCOMPARE(chart->barCount(), days.size());
        // Bar 0 is 1 January 1900, so a day's index is its distance in days from that date.
        const int at = int(day("1900-01-01").daysTo(day("2026-03-01")));
        QCOMPARE(chart->label(at), QString("2026-03-01"));
        QCOMPARE(chart->label(days.size() - 1), to.toString(Qt::ISODate));
        QCOMPARE(chart->total(at), Money::fromCents(22750)); // cash 90.00, credit 137.50
        QCOMPARE(chart->seriesTotal(0) + chart->seriesTotal(1) + chart->seriesTotal(2), r.grandTotal());
    }

    // March 2026 by category. The rows are sorted before the compare because their read order is
    // not checked, while the chart's bars are ordered by total, highest first: Brakes 199.99, Pads
    // 135.00, Oil 37.50. The three add up to 372.49.
    void categorySales()
    {
        const CategorySalesReport r = ReadCategorySales(db(), 2026, 3);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QStringList rows;
        for (const CategorySalesRow& row : r.rows)
            rows << row.category + '|' + rm(row.total);
        rows.sort();
        QCOMPARE(rows, (QStringList { "Brakes|199.99", "Oil|37.50", "Pads|135.00" }));
        QCOMPARE(rm(r.total()), QString("372.49"));
        const BarChartPages chart = r.chart();
        QCOMPARE(chart.bar(0).label, QString("Brakes"));
        QCOMPARE(chart.bar(1).label, QString("Pads"));
        QCOMPARE(chart.bar(2).label, QString("Oil"));
        QCOMPARE(chart.barsPerPage(), 10);
        // A month without sales gives no category rows.
        QVERIFY(ReadCategorySales(db(), 2026, 6).rows.isEmpty());
    }

    void profitPeriods_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("labels");
        // The same labels serve for both the bars and the cells in every profit mode.
        QTest::newRow("a week of days") << int(ProfitMode::Daily) << day("2026-03-02") << day("2026-03-08")
                                        << QStringList { "2026-03-02", "2026-03-03", "2026-03-04",
                                               "2026-03-05", "2026-03-06", "2026-03-07", "2026-03-08" };
        // Every month the range touches counts in full, even if only part of it is inside the
        // range.
        QTest::newRow("15 January to 15 March: every month touched")
            << int(ProfitMode::Monthly) << day("2026-01-15") << day("2026-03-15")
            << QStringList { "2026-01", "2026-02", "2026-03" };
        // One day in January and one in March still bring in all three months.
        QTest::newRow("31 January to 1 March")
            << int(ProfitMode::Monthly) << day("2026-01-31") << day("2026-03-01")
            << QStringList { "2026-01", "2026-02", "2026-03" };
        QTest::newRow("a week inside a year")
            << int(ProfitMode::Yearly) << day("2026-05-04") << day("2026-05-10") << QStringList { "2026" };
        // Two days bring in two whole years.
        QTest::newRow("the last day and the first") << int(ProfitMode::Yearly) << day("2025-12-31")
                                                    << day("2026-01-01") << QStringList { "2025", "2026" };
        // Unlike YearlySalesPeriods, reversed profit dates are swapped, giving March and April in
        // forward order.
        QTest::newRow("dates the wrong way round")
            << int(ProfitMode::Monthly) << day("2026-04-15") << day("2026-03-15")
            << QStringList { "2026-03", "2026-04" };
    }
    void profitPeriods()
    {
        QFETCH(int, mode);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, labels);
        QStringList bars, cells;
        // The mode travels through the data table as an int and is cast back here.
        const ReportPeriods periods = ProfitPeriods(ProfitMode(mode), from, to);
        for (int p = 0; p < periods.count(); ++p) {
            bars << periods.barLabel(p);
            cells << periods.cellText(p);
        }
        QCOMPARE(bars, labels);
        QCOMPARE(cells, labels);
    }

    void grossProfit_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("totals");
        // Brakes is two discs at cost 60.00 each (revenue 100.00 + 99.99). Pads is three pads at
        // 45.00, costing 30.00 each. Oil is three at 12.50, costing 8.00 each.
        QTest::newRow("by category, sub-categories under their parents")
            << int(ProfitMode::ByCategory) << day("2026-03-01") << day("2026-03-31")
            << QStringList { "Brakes > Pads|90.00|135.00|45.00", "Filters > Oil|24.00|37.50|13.50",
                   "Brakes|120.00|199.99|79.99" }
            << "234.00|372.49|138.49";
        // The March row equals the full month of the category case: a period covers its whole
        // month, not just the part from the 15th.
        QTest::newRow("by month") << int(ProfitMode::Monthly) << day("2026-03-15") << day("2026-04-15")
                                  << QStringList { "2026-03|234.00|372.49|138.49",
                                         "2026-04|32.00|50.00|18.00" }
                                  << "266.00|422.49|156.49";
        // Whole years again: 2026 is March plus April, 372.49 + 50.00 = 422.49.
        QTest::newRow("by year") << int(ProfitMode::Yearly) << day("2025-12-31") << day("2026-01-01")
                                 << QStringList { "2025|30.00|40.00|10.00", "2026|266.00|422.49|156.49" }
                                 << "296.00|462.49|166.49";
        QTest::newRow("by day across a month's end")
            << int(ProfitMode::Daily) << day("2026-03-31") << day("2026-04-01")
            << QStringList { "2026-03-31|60.00|99.99|39.99", "2026-04-01|32.00|50.00|18.00" }
            << "92.00|149.99|57.99";
        // Unlike the period sales, a day with no sales still makes a row, all at zero.
        QTest::newRow("a day without sales")
            << int(ProfitMode::Daily) << day("2026-03-02") << day("2026-03-02")
            << QStringList { "2026-03-02|0.00|0.00|0.00" } << "0.00|0.00|0.00";
    }
    void grossProfit()
    {
        QFETCH(int, mode);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        QFETCH(QString, totals);
        const ProfitReport r = ReadGrossProfit(db(), ProfitMode(mode), from, to);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QStringList got = rowsOf(r);
        // Category rows come in no checked order, so both sides are sorted; the period modes are
        // compared in their own order.
        if (ProfitMode(mode) == ProfitMode::ByCategory) {
            got.sort();
            rows.sort();
        }
        QCOMPARE(got, rows);
        QCOMPARE(QStringList({ rm(r.cost()), rm(r.revenue()), rm(r.profit()) }).join('|'), totals);
        // A stacked bar per row: profit on cost, so its height is the revenue.
        const BarChartPages chart = r.chart();
        // The profit series comes first and the cost series second, so each bar's two values add
        // up to the row's revenue.
        QCOMPARE(chart.seriesNames(), (QStringList { "Total Profit", "Total Cost" }));
        QCOMPARE(chart.barCount(), r.rowCount());
        QCOMPARE(chart.seriesTotal(0) + chart.seriesTotal(1), r.revenue());
    }

    // Lines the cost join must treat alike whether it looks each product up or reads the
    // products into a hash join (each case is read both ways): in May 2023 a product of cost 0, a
    // product without a cost price, a line of a product id that has no product row and a line
    // whose credit note returned it (returns are not deducted); on 31 May a sale whose line is
    // stamped past midnight (the period modes go by the sale's time, the category mode by the
    // line's); in June a product deleted after its sale.
    //   May: revenue 30.00 + 130.00 + 45.00 = 205.00, cost 0 + 60.00 + 30.00 = 90.00
    //   June: revenue 20.00, cost 0
    //   By category (lines of a product row only): Brakes 10.00 + 20.00 + 100.00 = 130.00 at cost
    //   60.00; Brakes > Pads 45.00 at cost 30.00
    void grossProfitOfUnusualLines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        // May's profit is 205.00 - 90.00 = 115.00; June's is all profit at 20.00.
        const QStringList months { "2023-05|90.00|205.00|115.00", "2023-06|0.00|20.00|20.00" };
        const QStringList categories { "Brakes > Pads|30.00|45.00|15.00", "Brakes|60.00|130.00|70.00" };
        QTest::newRow("two months") << int(ProfitMode::Monthly) << day("2023-05-01") << day("2023-06-30")
                                    << months;
        // April has no sales but still makes a row of zeros before the two months.
        QTest::newRow("three months") << int(ProfitMode::Monthly) << day("2023-04-01") << day("2023-06-30")
                                      << QStringList { "2023-04|0.00|0.00|0.00" } + months;
        // The year's revenue is 205.00 + 20.00 = 225.00. Its cost is 90.00, because neither June
        // product adds any cost.
        QTest::newRow("the year") << int(ProfitMode::Yearly) << day("2023-01-01") << day("2023-12-31")
                                  << QStringList { "2023|90.00|225.00|135.00" };
        // The pad sold at 23:00 on 31 May counts on that day (45.00 at cost 30.00), even though
        // its line is stamped 00:30 on 1 June.
        QTest::newRow("the day of the sale, not of its line")
            << int(ProfitMode::Daily) << day("2023-05-31") << day("2023-06-01")
            << QStringList { "2023-05-31|30.00|45.00|15.00", "2023-06-01|0.00|0.00|0.00" };
        // Both category ranges give the same rows: the line stamped 1 June is still inside each
        // range.
        QTest::newRow("by category, two months")
            << int(ProfitMode::ByCategory) << day("2023-05-01") << day("2023-06-30") << categories;
        QTest::newRow("by category, the year")
            << int(ProfitMode::ByCategory) << day("2023-01-01") << day("2023-12-31") << categories;
    }
    void grossProfitOfUnusualLines()
    {
        QFETCH(int, mode);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        if (!unusualLines) {
            unusualLines = true;
            QVERIFY2(addUnusualLines(), qPrintable(f.error));
        }
        // The two extreme values of the last argument make the two kinds of read described above,
        // and each must give the same rows.
        for (const int hashJoinSales : { 0, std::numeric_limits<int>::max() }) {
            // The two empty arguments leave out the progress callback and the stop.
            const ProfitReport r = ReadGrossProfit(db(), ProfitMode(mode), from, to, {}, {}, hashJoinSales);
            QVERIFY2(r.ok(), qPrintable(r.error));
            QStringList got = rowsOf(r);
            if (ProfitMode(mode) == ProfitMode::ByCategory)
                got.sort();
            QCOMPARE(got, rows);
        }
    }

    // Every period of any range the pickers allow is a row, read in bounded time: the empty days
    // cost nothing but their place. The figures are those of the same range by year.
    void grossProfitOverAnyRange_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last");
        QTest::newRow("days") << int(ProfitMode::Daily)
                              << int(day("1900-01-01").daysTo(day("9999-12-31")) + 1) << "9999-12-31";
        // (9999 - 1900 + 1) × 12 = 97,200 months.
        QTest::newRow("months") << int(ProfitMode::Monthly) << (9999 - 1900 + 1) * 12 << "9999-12";
        // 8,100 years.
        QTest::newRow("years") << int(ProfitMode::Yearly) << 9999 - 1900 + 1 << "9999";
    }
    void grossProfitOverAnyRange()
    {
        QFETCH(int, mode);
        QFETCH(int, rows);
        QFETCH(QString, last);
        QElapsedTimer clock;
        clock.start();
        const ProfitReport r = ReadGrossProfit(db(), ProfitMode(mode), day("1900-01-01"), day("9999-12-31"));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.rowCount(), rows);
        // The last period has no sales, yet it is still there as a row with 0.00 of revenue.
        QCOMPARE(r.row(rows - 1).label + '|' + rm(r.row(rows - 1).revenue), last + "|0.00");
        // An empty stop never says yes, so the chart is always present here.
        const std::optional<BarChartPages> chart = r.chart({});
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(chart->barCount(), rows);
        QCOMPARE(chart->label(rows - 1), last);
        QCOMPARE(chart->seriesTotal(0) + chart->seriesTotal(1), r.revenue());
        // Both reads see the same database, and the year rows up to 2030 cover every sale in it,
        // so their cost and revenue must equal those of the wide report.
        const ProfitReport years
            = ReadGrossProfit(db(), ProfitMode::Yearly, day("1900-01-01"), day("2030-12-31"));
        QCOMPARE(rm(r.cost()) + '|' + rm(r.revenue()), rm(years.cost()) + '|' + rm(years.revenue()));
        if (ProfitMode(mode) == ProfitMode::Daily) {
            // The index of 31 March 2026, counted in days from 1 January 1900, the first row.
            const int at = int(day("1900-01-01").daysTo(day("2026-03-31")));
            QCOMPARE(rowsOf(r).mid(at, 2),
                (QStringList { "2026-03-31|60.00|99.99|39.99", "2026-04-01|32.00|50.00|18.00" }));
            QCOMPARE(chart->label(at), QString("2026-03-31"));
            // Value 0 is the profit (99.99 - 60.00 = 39.99) and value 1 is the cost, in the order
            // of the series.
            QCOMPARE(
                chart->value(at, 0).toText() + '|' + chart->value(at, 1).toText(), QString("39.99|60.00"));
            // Stopped while its bars are made: none.
            int asked = 0;
            // The stop says yes from its third question on; the empty optional shows that no
            // partial chart is returned.
            QVERIFY(!r.chart([&asked] { return ++asked > 2; }));
            QCOMPARE(asked, 3);
        }
    }

    void productSales_data()
    {
        // A 0 in product, brand or sub-category means that filter was not chosen.
        QTest::addColumn<int>("product");
        QTest::addColumn<int>("brand");
        QTest::addColumn<int>("subCategory");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("amount");
        // The amount is the sum of quantity times price: 2 × 45.00 + 1 × 45.00 = 135.00. Rows are
        // ordered by time.
        QTest::newRow("a product sold twice, by time")
            << f.pad << 0 << 0
            << QStringList { "2026-03-01 00:00:00|PDBO|2|45.00", "2026-03-15 12:00:00|PDBO|1|45.00" } << 3
            << "135.00";
        // 3 + 4 = 7 bottles at 12.50, giving 87.50; April's sale falls within the range, which
        // runs to the end of April.
        QTest::newRow("a sub-category")
            << 0 << 0 << f.oil
            << QStringList { "2026-03-01 10:00:00|OLBO|3|12.50", "2026-04-01 00:00:00|OLBO|4|12.50" } << 7
            << "87.50";
        // With a product chosen, the brand is ignored: only the disc's two lines come back, 100.00
        // + 99.99 = 199.99.
        QTest::newRow("a brand in every category, the product choice wins over the brand")
            << f.disc << f.bosch << 0
            << QStringList { "2026-03-01 10:00:00|BRBO|1|100.00", "2026-03-31 23:59:59|BRBO|1|99.99" } << 2
            << "199.99";
        QTest::newRow("nothing chosen searches nothing") << 0 << 0 << 0 << QStringList {} << 0 << "0.00";
    }
    void productSales()
    {
        QFETCH(int, product);
        QFETCH(int, brand);
        QFETCH(int, subCategory);
        QFETCH(QStringList, rows);
        QFETCH(int, qty);
        QFETCH(QString, amount);
        ProductSalesFilter filter { product, brand, subCategory };
        // Every case reads March and April 2026.
        const ProductSalesReport r = ReadProductSales(db(), filter, day("2026-03-01"), day("2026-04-30"));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QStringList got;
        for (const ProductSaleRow& row : r.rows)
            got << QStringList { row.time.toString("yyyy-MM-dd hh:mm:ss"), row.stockId.left(4),
                QString::number(row.qty), rm(row.price) }
                       .join('|');
        QCOMPARE(got, rows);
        QCOMPARE(r.quantity(), qty);
        QCOMPARE(rm(r.amount()), amount);
    }

    void brandSearchSpansCategories()
    {
        // A brand chosen together with a sub-category still spans every category, so the result
        // equals the March category total of 372.49.
        const ProductSalesReport r = ReadProductSales(
            db(), ProductSalesFilter { 0, f.bosch, f.pads }, day("2026-03-01"), day("2026-03-31"));
        QCOMPARE(r.rows.size(), 5); // S1, S2 (two lines), S3, S4: every line of the brand in March
        QCOMPARE(rm(r.amount()), QString("372.49"));
    }

    void creditNotesOfAMonth()
    {
        // The ids come in order: March holds cn1 and cn3, April holds cn2, and May holds none.
        QCOMPARE(ReadCreditNoteIds(db(), 2026, 3), (QList<int> { f.cn1, f.cn3 }));
        QCOMPARE(ReadCreditNoteIds(db(), 2026, 4), (QList<int> { f.cn2 }));
        QVERIFY(ReadCreditNoteIds(db(), 2026, 5).isEmpty());
    }

    void aReturnedSaleCreditNote()
    {
        // cn1 returns part of sale s2. Its sale id is shown zero-padded to six digits.
        const CreditNoteDetails n = ReadCreditNote(db(), f.cn1);
        QCOMPARE(n.id, f.cn1);
        QCOMPARE(n.saleIdText(), QString("%1").arg(f.s2, 6, 10, QChar('0')));
        QCOMPARE(n.customer, QString("Ahmad Motor"));
        // 12.50 for one oil filter plus 100.00 for the disc makes 112.50.
        QCOMPARE(rm(n.credited()), QString("112.50"));
        QCOMPARE(n.lines.size(), 2);
        QVERIFY(n.lines[0].item.endsWith(" - Oil filter"));
        QCOMPARE(n.lines[0].qty, 1); // the quantity returned, not the 3 sold
        QCOMPARE(rm(n.lines[1].amount), QString("100.00"));
        const auto vars = StoredCreditNoteVariables(n);
        auto var = [&vars](const char* name) {
            for (const auto& [k, v] : vars)
                if (k == QLatin1String(name))
                    return v.toString();
            return QStringLiteral("<none>");
        };
        QCOMPARE(var("Refundable"), QString("Account has been credited"));
        // The whole amount went to the account, so the cash refunded is RM 0.00.
        QCOMPARE(var("TotalRefund"), QString("RM 0.00"));
        QCOMPARE(var("DateTimeCreated"), QString("2026-03-20 10:00:00"));
        // Refunded whole: nothing went to the account.
        for (const auto& [k, v] : StoredCreditNoteVariables(ReadCreditNote(db(), f.cn2)))
            if (k == QLatin1String("Refundable"))
                QCOMPARE(v.toString(), QString());
    }

    void aDiscountCreditNote()
    {
        // A discount credit note belongs to no returned sale, so its sale id text is empty.
        const CreditNoteDetails n = ReadCreditNote(db(), f.cn3);
        QCOMPARE(n.saleIdText(), QString());
        QCOMPARE(n.customer, QString("Ahmad Motor")); // from the receipt that carries it
        QCOMPARE(n.lines.size(), 1);
        QCOMPARE(n.lines[0].item, QString("Loyal customer discount"));
        QCOMPARE(rm(n.lines[0].unitPrice), QString("10.00"));
        // An id with no credit note gives details whose id is 0.
        QCOMPARE(ReadCreditNote(db(), 424242).id, 0);
    }

    // A stop asked for while the one statement of the gross profit runs cancels it: the read ends
    // within 0.3 s of the question that saw it (asked 40 ms in), the report empty and marked
    // stopped. The statement is made long (some 0.4 s by day) by a year of many sales (1990's,
    // removed after).
    void aStopCancelsTheGrossProfitStatement()
    {
        ZoConnection& c = db();
        // Inserts 120,000 cash sales of 10 each for 1990, each with one pad line, cycling through
        // the year's first 365 days. Their revenue is 120,000 × 10 = 1,200,000.00. The check only
        // asks that execute does not return a negative count.
        QVERIFY2(
            c.execute(QStringLiteral(
                          "EXECUTE BLOCK (P INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE S INTEGER; "
                          "DECLARE T TIMESTAMP; BEGIN WHILE (I < 120000) DO BEGIN "
                          "T = DATEADD(MOD(I, 365) DAY TO TIMESTAMP '1990-01-01 10:00:00'); "
                          "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                          "TOTAL_PAYMENT, DATE_TIME_UPDATED) VALUES (-1, 'cashier', 10, 0, 0, 10, :T) "
                          "RETURNING ID INTO S; "
                          "INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT, "
                          "DATE_TIME_UPDATED) "
                          "VALUES (:S, :P, 1, 10, 0, :T); I = I + 1; END END"),
                { f.pad })
                >= 0,
            qPrintable(c.lastError()));
        const QDate from = day("1990-01-01"), to = day("1990-12-31");
        // Yearly is not among the modes tried here.
        for (const ProfitMode mode : { ProfitMode::Daily, ProfitMode::Monthly, ProfitMode::ByCategory }) {
            QElapsedTimer clock;
            clock.start();
            // The last argument of 0 is one of the two read settings the unusual-lines test uses.
            // The whole read's time is printed only for comparison.
            const ProfitReport whole = ReadGrossProfit(db(), mode, from, to, {}, {}, 0);
            const qint64 wholeMs = clock.elapsed();
            QVERIFY2(whole.ok(), qPrintable(whole.error));
            QCOMPARE(rm(whole.revenue()), QString("1200000.00"));
            qint64 askedAt = -1;
            clock.restart();
            const ProfitReport stopped = ReadGrossProfit(
                db(), mode, from, to, {},
                [&] {
                    if (askedAt < 0 && clock.elapsed() >= 40)
                        askedAt = clock.elapsed();
                    return askedAt >= 0;
                },
                0);
            // The time from the first yes to the read's return; the read must end within 300 ms of
            // it.
            const qint64 late = clock.elapsed() - askedAt;
            QVERIFY(stopped.stopped);
            QVERIFY(stopped.ok());
            // A cancelled statement leaves no rows at all, not the rows of a partial read.
            QCOMPARE(stopped.rowCount(), 0);
            QVERIFY2(late < 300,
                qPrintable(
                    QString("stopped %1 ms after the question; whole in %2 ms").arg(late).arg(wholeMs)));
            qInfo("whole in %lld ms, stopped %lld ms after the question", wholeMs, late);
        }
        // Removes everything dated before 1991: first the sale lines, then the sales themselves,
        // so the later totals see only the fixture's sales.
        QVERIFY(c.execute(QStringLiteral("DELETE FROM SALE_ITEM WHERE DATE_TIME_UPDATED < ?"),
                    { SalesReportFixture::at("1991-01-01 00:00:00") })
            >= 0);
        QVERIFY(c.execute(QStringLiteral("DELETE FROM SALE WHERE DATE_TIME_UPDATED < ?"),
                    { SalesReportFixture::at("1991-01-01 00:00:00") })
            >= 0);
    }
};

// Builds main on a QCoreApplication, with no GUI. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSalesReports)
#include "tst_salesreports.moc"
