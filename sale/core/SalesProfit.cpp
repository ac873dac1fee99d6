#include "sale/core/SalesProfit.h"

#include "dataaccess/Connection.h"
#include "dataaccess/DataSet.h"
#include "inventory/core/CatalogueLogic.h"

#include <QDateTime>

#include <algorithm>

namespace zo::sale {

namespace {

QVariantList rangeOf(const QDate& first, const QDate& end)
{
    return MomentsOf(first, end);
}

// The join condition of a sale line (SALE_ITEM) to its product (PRODUCT) over the range, with
// the same rows either way. Over a range of few sales each line's product is looked up by its
// index; over many (hashJoinSales or more, counted up to that many) those lookups cost the
// database more than reading every product once, so the ids are compared as "+ 0", which keeps
// both indexes out of the join and lets the database hash it.
ReadOutcome productJoin(ZoConnection& c, const zo::StopRequested& stop, const QVariantList& range,
    int hashJoinSales, QString& join)
{
    int counted = 0;
    const ReadOutcome outcome = hashJoinSales <= 0
        ? ReadOutcome::Read
        : ReadRowsStoppable(c, stop,
            QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS "
                           "ONE FROM SALE WHERE DATE_TIME_UPDATED >= ? "
                           "AND DATE_TIME_UPDATED < ?)")
                .arg(hashJoinSales),
            range, [&](const ZoRecord& r) {
                counted = r.values().value(0).toInt();
                return false;
            });
    join = hashJoinSales <= 0 || counted >= hashJoinSales
        ? QStringLiteral("PRODUCT.ID + 0 = SALE_ITEM.PRODUCT_ID + 0")
        : QStringLiteral("PRODUCT.ID = SALE_ITEM.PRODUCT_ID");
    return outcome;
}

// The report ended by a failed or stopped read: empty, saying which.
ProfitReport endedReport(ZoConnection& c, ProfitReport report, ReadOutcome outcome)
{
    report.periods = {};
    report.figures.clear();
    report.categoryLabels.clear();
    if (outcome == ReadOutcome::Stopped)
        report.stopped = true;
    else
        report.error = c.lastError();
    return report;
}

} // namespace

Money CategorySalesReport::total() const
{
    Money m;
    for (const CategorySalesRow& r : rows)
        m += r.total;
    return m;
}

BarChartPages CategorySalesReport::chart() const
{
    BarChartPages chart({ QStringLiteral("By Category") }, 10);
    for (const CategorySalesRow& r : rows)
        chart.addBar(r.category, r.total);
    chart.sortByValue();
    return chart;
}

CategorySalesReport ReadCategorySales(ZoConnection& c, int year, int month)
{
    CategorySalesReport report;
    const QDate first(year, month, 1);
    auto d = c.query(
        QStringLiteral("SELECT CATEGORY.NAME, SUM(SALE_ITEM.PRICE_SOLD * SALE_ITEM.QUANTITY) AS TOTAL "
                       "FROM SALE_ITEM, PRODUCT, CATEGORY "
                       "WHERE SALE_ITEM.PRODUCT_ID = PRODUCT.ID AND PRODUCT.CATEGORY_ID = CATEGORY.ID "
                       "AND SALE_ITEM.DATE_TIME_UPDATED >= ? AND SALE_ITEM.DATE_TIME_UPDATED < ? "
                       "GROUP BY CATEGORY.NAME"),
        rangeOf(first, first.addMonths(1)));
    if (!d->lastError().isEmpty()) {
        report.error = d->lastError();
        return report;
    }
    for (d->first(); !d->eof(); d->next())
        report.rows.append({ d->field("NAME").asString(), d->field("TOTAL").asMoney() });
    return report;
}

ReportPeriods ProfitPeriods(ProfitMode mode, QDate from, QDate to)
{
    if (to < from)
        std::swap(from, to);
    switch (mode) {
    case ProfitMode::Daily:
        return ReportPeriods(PeriodUnit::Day, from, int(from.daysTo(to)) + 1, PeriodTexts::Profit);
    case ProfitMode::Monthly:
        return ReportPeriods(PeriodUnit::Month, QDate(from.year(), from.month(), 1),
            (to.year() - from.year()) * 12 + to.month() - from.month() + 1, PeriodTexts::Profit);
    case ProfitMode::Yearly:
        return ReportPeriods(
            PeriodUnit::Year, QDate(from.year(), 1, 1), to.year() - from.year() + 1, PeriodTexts::Profit);
    case ProfitMode::ByCategory:
        break;
    }
    return {};
}

QHash<int, QString> ReadCategoryLabels(ZoConnection& c)
{
    QHash<int, QString> names, parents;
    auto d = c.query(QStringLiteral("SELECT ID, NAME, PARENT_HIERARCHY FROM CATEGORY"));
    for (d->first(); !d->eof(); d->next()) {
        names.insert(d->field("ID").asInteger(), d->field("NAME").asString());
        parents.insert(d->field("ID").asInteger(), d->field("PARENT_HIERARCHY").asString());
    }
    QHash<int, QString> labels;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const int parent = zo::inv::ParentCategoryId(parents.value(it.key()));
        labels.insert(it.key(),
            parent > 0 && names.contains(parent) ? names.value(parent) + QStringLiteral(" > ") + it.value()
                                                 : it.value());
    }
    return labels;
}

int ProfitReport::rowCount() const
{
    return mode == ProfitMode::ByCategory ? int(categoryLabels.size()) : periods.count();
}

ProfitRow ProfitReport::row(int i) const
{
    if (mode == ProfitMode::ByCategory) {
        const ProfitFigures& f = figures.at(i);
        return { categoryLabels.value(i), f.cost, f.revenue };
    }
    ProfitRow r { periods.cellText(i), Money(), Money() };
    const auto at = std::lower_bound(figures.cbegin(), figures.cend(), i,
        [](const ProfitFigures& f, int place) { return f.place < place; });
    if (at != figures.cend() && at->place == i) {
        r.cost = at->cost;
        r.revenue = at->revenue;
    }
    return r;
}

Money ProfitReport::cost() const
{
    Money m;
    for (const ProfitFigures& f : figures)
        m += f.cost;
    return m;
}

Money ProfitReport::revenue() const
{
    Money m;
    for (const ProfitFigures& f : figures)
        m += f.revenue;
    return m;
}

std::optional<BarChartPages> ProfitReport::chart(const zo::StopRequested& stop) const
{
    BarChartPages chart({ QStringLiteral("Total Profit"), QStringLiteral("Total Cost") }, 0);
    if (mode == ProfitMode::ByCategory) {
        for (qsizetype i = 0; i < figures.size(); ++i)
            chart.addBar(categoryLabels.value(i), { figures[i].revenue - figures[i].cost, figures[i].cost });
        return chart;
    }
    chart.setLabelOf([periods = periods](int bar) { return periods.barLabel(bar); });
    chart.reserve(periods.count());
    QList<Money> values(2);
    qsizetype next = 0; // the figures come in period order
    for (int p = 0; p < periods.count(); ++p) {
        // Asked every 4,096 bars: the question reads the clock.
        if ((p & 4095) == 0 && zo::IsStopRequested(stop))
            return std::nullopt;
        if (next < figures.size() && figures[next].place == p) {
            values[0] = figures[next].revenue - figures[next].cost;
            values[1] = figures[next].cost;
            ++next;
        } else {
            values[0] = values[1] = Money();
        }
        chart.addPlacedBar(values);
    }
    return chart;
}

ProfitReport ReadGrossProfit(ZoConnection& c, ProfitMode mode, const QDate& from, const QDate& to,
    const ReportProgress& progress, const zo::StopRequested& stop, int hashJoinSales)
{
    ProfitReport report;
    report.mode = mode;
    if (mode == ProfitMode::ByCategory) {
        if (zo::IsStopRequested(stop))
            return endedReport(c, std::move(report), ReadOutcome::Stopped);
        const QHash<int, QString> labels = ReadCategoryLabels(c);
        const QVariantList range = rangeOf(std::min(from, to), std::max(from, to).addDays(1));
        // The lines of the range summed per product (their quantity, for the product's present
        // cost price), then each product and its category joined once: a product without a
        // category row counts nowhere. The lines are grouped by "PRODUCT_ID + 0", so that the
        // database sorts the range's lines rather than walking every line in product order.
        const QString sql = QStringLiteral(
            "SELECT CATEGORY.ID, SUM(L.REVENUE) AS TOTAL_REVENUE, "
            "SUM(PRODUCT.COST_PRICE * L.QUANTITY) AS TOTAL_COST "
            "FROM (SELECT PRODUCT_ID + 0 AS PRODUCT_ID, SUM(PRICE_SOLD * QUANTITY) AS REVENUE, "
            "SUM(QUANTITY) AS QUANTITY "
            "FROM SALE_ITEM WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1) L "
            "JOIN PRODUCT ON PRODUCT.ID = L.PRODUCT_ID "
            "JOIN CATEGORY ON CATEGORY.ID = PRODUCT.CATEGORY_ID "
            "GROUP BY CATEGORY.ID");
        const ReadOutcome outcome = ReadRowsStoppable(c, stop, sql, range, [&](const ZoRecord& r) {
            const int id = r.values().value(0).toInt();
            report.categoryLabels.append(labels.value(id, QStringLiteral("Category %1").arg(id)));
            report.figures.append({ int(report.figures.size()), r.field(2).asMoney(), r.field(1).asMoney() });
            return true;
        });
        if (outcome != ReadOutcome::Read)
            return endedReport(c, std::move(report), outcome);
        if (progress)
            progress(1, 1);
        return report;
    }

    report.periods = ProfitPeriods(mode, from, to);
    const ReportPeriods& periods = report.periods;
    const PeriodUnit unit = periods.unit();
    const QVariantList range = rangeOf(periods.first(0), periods.end(periods.count() - 1));
    QString join;
    if (const ReadOutcome joined = productJoin(c, stop, range, hashJoinSales, join);
        joined != ReadOutcome::Read)
        return endedReport(c, std::move(report), joined);
    // One statement for the whole range: the sales' revenue per period, then the lines' cost per
    // period of their sale's time (a line whose product is gone costs nothing).
    const QString sql = QStringLiteral(
        "SELECT %1 AS PERIOD_KEY, SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) AS REVENUE, "
        "CAST(NULL AS NUMERIC(18, 2)) AS COST FROM SALE "
        "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1 "
        "UNION ALL "
        "SELECT %2, CAST(NULL AS NUMERIC(18, 2)), SUM(PRODUCT.COST_PRICE * SALE_ITEM.QUANTITY) "
        "FROM SALE JOIN SALE_ITEM ON SALE.ID = SALE_ITEM.SALE_ID JOIN PRODUCT ON %3 "
        "WHERE SALE.DATE_TIME_UPDATED >= ? AND SALE.DATE_TIME_UPDATED < ? GROUP BY 1")
                            .arg(PeriodKeySql(unit, QStringLiteral("DATE_TIME_UPDATED")),
                                PeriodKeySql(unit, QStringLiteral("SALE.DATE_TIME_UPDATED")), join);
    // The revenue and the cost of a period come in two rows, the periods in no set order.
    QList<ProfitFigures> read;
    const ReadOutcome outcome = ReadRowsStoppable(c, stop, sql, range + range, [&](const ZoRecord& r) {
        const int p = periods.indexOfKey(r.values().value(0));
        if (p >= 0)
            read.append({ p, r.field(2).isNull() ? Money() : r.field(2).asMoney(),
                r.field(1).isNull() ? Money() : r.field(1).asMoney() });
        return true;
    });
    if (outcome != ReadOutcome::Read)
        return endedReport(c, std::move(report), outcome);
    std::stable_sort(read.begin(), read.end(),
        [](const ProfitFigures& a, const ProfitFigures& b) { return a.place < b.place; });
    for (const ProfitFigures& f : read) {
        if (!report.figures.isEmpty() && report.figures.last().place == f.place) {
            report.figures.last().cost += f.cost;
            report.figures.last().revenue += f.revenue;
        } else {
            report.figures.append(f);
        }
    }
    if (progress)
        progress(periods.count(), periods.count());
    return report;
}

} // namespace zo::sale
