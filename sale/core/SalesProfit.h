#pragma once
// Sales by category (one month) and gross profit (per day, month or year of a date range, or
// per category) of the sales reports.
//
// Sales by category: the value sold (price sold times quantity) of the lines of the month, per
// category name (a product counts under the category it is filed in; categories of one name add
// up), in the order the statement gives.
//
// Gross profit: revenue against the cost of the goods sold. The period modes count the sales'
// TOTAL_AMOUNT and cover every calendar day, month or year the range touches, from its first to
// its last; the category mode counts the lines' price sold times quantity of the range, per
// category, labelled "Parent > Sub-category" (a top-level category by its name alone). Cost is the
// product's present COST_PRICE times the quantity sold. Returns are not deducted.

#include "foundation/BarChartPages.h"
#include "foundation/Money.h"
#include "sale/core/SalesPeriods.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ZoConnection;

namespace zo::sale {

struct CategorySalesRow {
    QString category;
    zo::Money total;
};
struct CategorySalesReport {
    QList<CategorySalesRow> rows; // in the statement's order
    QString error;
    bool ok() const { return error.isEmpty(); }
    zo::Money total() const;
    // One bar per category, largest first, ten a page.
    zo::BarChartPages chart() const;
};
CategorySalesReport ReadCategorySales(ZoConnection& c, int year, int month);

enum class ProfitMode { Daily, Monthly, Yearly, ByCategory };

// The periods of a period mode: every day, month or year from the one holding the earlier date
// to the one holding the later, written "yyyy-MM-dd", "yyyy-MM" or "yyyy" (none by category).
ReportPeriods ProfitPeriods(ProfitMode mode, QDate from, QDate to);

// Category labels by id: the name, led by the parent's name and " > " for a sub-category.
QHash<int, QString> ReadCategoryLabels(ZoConnection& c);

// A row of the report, made when asked for.
struct ProfitRow {
    QString label;
    zo::Money cost;
    zo::Money revenue;
    zo::Money profit() const { return revenue - cost; }
};
// The figures of one row: a period (by its index) or a category (by its row).
struct ProfitFigures {
    int place = 0;
    zo::Money cost;
    zo::Money revenue;
};

// The period modes list every period of the range as a row, but keep the figures of the
// periods with sales alone: a range from 1900 holds decades of empty days, one to 9999 some
// three million. The other rows read 0.
struct ProfitReport {
    ProfitMode mode = ProfitMode::ByCategory;
    ReportPeriods periods; // the period modes: a row per period
    QStringList categoryLabels; // the category mode: a row per category, in the statement's order
    // The period modes: the periods with sales, by period; the category mode: one per row.
    QList<ProfitFigures> figures;
    QString error;
    bool stopped = false; // the read was stopped: the report is empty and must not be shown
    bool ok() const { return error.isEmpty(); }
    int rowCount() const;
    ProfitRow row(int i) const;
    zo::Money cost() const;
    zo::Money revenue() const;
    zo::Money profit() const { return revenue() - cost(); }
    // One bar per row: "Total Profit" and "Total Cost" stacked, all on one page; a period's bar
    // named by its place. stop is asked every 4,096 bars: nothing when it is stopped.
    std::optional<zo::BarChartPages> chart(const zo::StopRequested& stop) const;
    zo::BarChartPages chart() const { return *chart({}); }
};
// Each mode is one statement over the whole range, run stoppable (ReadRowsStoppable): stop is
// asked before it and about every 20 ms while it runs, and a stop cancels it. The period modes
// group by period in the database; the category mode sums the lines per product first and then
// joins each product and its category once. progress is told once, every period done (1 of 1
// in the category mode), after the read. In the period modes a range of hashJoinSales sales or
// more joins the lines to the products by reading the products once (0: always), a smaller one
// looks each line's product up; the figures are the same.
inline constexpr int kHashJoinSales = 25000;
ProfitReport ReadGrossProfit(ZoConnection& c, ProfitMode mode, const QDate& from, const QDate& to,
    const ReportProgress& progress = {}, const zo::StopRequested& stop = {},
    int hashJoinSales = kHashJoinSales);

} // namespace zo::sale
