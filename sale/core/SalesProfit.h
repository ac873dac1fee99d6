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
// to the one holding the later, labelled "yyyy-MM-dd", "yyyy-MM" or "yyyy".
QList<SalesPeriod> ProfitPeriods(ProfitMode mode, QDate from, QDate to);

// Category labels by id: the name, led by the parent's name and " > " for a sub-category.
QHash<int, QString> ReadCategoryLabels(ZoConnection& c);

struct ProfitRow {
    QString label;
    zo::Money cost;
    zo::Money revenue;
    zo::Money profit() const { return revenue - cost; }
};
struct ProfitReport {
    QList<ProfitRow> rows;
    QString error;
    bool stopped = false; // the read was stopped between two periods: the rows are incomplete
    bool ok() const { return error.isEmpty(); }
    zo::Money cost() const;
    zo::Money revenue() const;
    zo::Money profit() const { return revenue() - cost(); }
    // One bar per row: "Total Profit" and "Total Cost" stacked, all on one page.
    zo::BarChartPages chart() const;
};
// Each mode is one statement over the whole range, the period modes grouped by period in the
// database. stop is asked before the read and as its rows come; progress is told once, every
// period done (1 of 1 in the category mode), after them. A range of hashJoinSales sales or more joins
// the lines to the products by reading the products once (0: always), a smaller one looks each
// line's product up; the figures are the same.
inline constexpr int kHashJoinSales = 25000;
ProfitReport ReadGrossProfit(ZoConnection& c, ProfitMode mode, const QDate& from, const QDate& to,
    const ReportProgress& progress = {}, const zo::StopRequested& stop = {},
    int hashJoinSales = kHashJoinSales);

} // namespace zo::sale
