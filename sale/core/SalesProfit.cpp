#include "sale/core/SalesProfit.h"

#include "dataaccess/Connection.h"
#include "inventory/core/CatalogueLogic.h"

#include <QDateTime>

#include <algorithm>

namespace zo::sale {

namespace {

QVariantList rangeOf(const QDate& first, const QDate& end)
{
    return { QDateTime(first, QTime(0, 0)), QDateTime(end, QTime(0, 0)) };
}

// The join condition of a sale line (SALE_ITEM) to its product (PRODUCT) over the range, with
// the same rows either way. Over a range of few sales each line's product is looked up by its
// index; over many (hashJoinSales or more, counted up to that many) those lookups cost the
// database more than reading every product once, so the ids are compared as "+ 0", which keeps
// both indexes out of the join and lets the database hash it.
QString productJoin(ZoConnection& c, const QVariantList& range, int hashJoinSales)
{
    const bool many = hashJoinSales <= 0
        || c.queryValue(QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS ONE FROM SALE "
                                       "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ?)")
                            .arg(hashJoinSales),
                range)
                .toInt()
            >= hashJoinSales;
    return many ? QStringLiteral("PRODUCT.ID + 0 = SALE_ITEM.PRODUCT_ID + 0")
                : QStringLiteral("PRODUCT.ID = SALE_ITEM.PRODUCT_ID");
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

QList<SalesPeriod> ProfitPeriods(ProfitMode mode, QDate from, QDate to)
{
    if (to < from)
        std::swap(from, to);
    QList<SalesPeriod> out;
    switch (mode) {
    case ProfitMode::Daily:
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
            out.append({ d, d.addDays(1), text, text, PeriodUnit::Day });
        }
        break;
    case ProfitMode::Monthly:
        for (QDate d(from.year(), from.month(), 1); d <= to; d = d.addMonths(1)) {
            const QString text = d.toString(QStringLiteral("yyyy-MM"));
            out.append({ d, d.addMonths(1), text, text, PeriodUnit::Month });
        }
        break;
    case ProfitMode::Yearly:
        for (int y = from.year(); y <= to.year(); ++y)
            out.append({ QDate(y, 1, 1), QDate(y + 1, 1, 1), QString::number(y), QString::number(y),
                PeriodUnit::Year });
        break;
    case ProfitMode::ByCategory:
        break;
    }
    return out;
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

Money ProfitReport::cost() const
{
    Money m;
    for (const ProfitRow& r : rows)
        m += r.cost;
    return m;
}

Money ProfitReport::revenue() const
{
    Money m;
    for (const ProfitRow& r : rows)
        m += r.revenue;
    return m;
}

BarChartPages ProfitReport::chart() const
{
    BarChartPages chart({ QStringLiteral("Total Profit"), QStringLiteral("Total Cost") }, 0);
    for (const ProfitRow& r : rows)
        chart.addBar(r.label, { r.profit(), r.cost });
    return chart;
}

ProfitReport ReadGrossProfit(ZoConnection& c, ProfitMode mode, const QDate& from, const QDate& to,
    const ReportProgress& progress, const zo::StopRequested& stop, int hashJoinSales)
{
    ProfitReport report;
    if (mode == ProfitMode::ByCategory) {
        const QHash<int, QString> labels = ReadCategoryLabels(c);
        const QVariantList range = rangeOf(std::min(from, to), std::max(from, to).addDays(1));
        auto d = c.query(
            QStringLiteral(
                "SELECT CATEGORY.ID, SUM(SALE_ITEM.PRICE_SOLD * SALE_ITEM.QUANTITY) AS TOTAL_REVENUE, "
                "SUM(PRODUCT.COST_PRICE * SALE_ITEM.QUANTITY) AS TOTAL_COST "
                "FROM SALE_ITEM JOIN PRODUCT ON %1 "
                "JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
                "WHERE SALE_ITEM.DATE_TIME_UPDATED >= ? AND SALE_ITEM.DATE_TIME_UPDATED < ? "
                "GROUP BY CATEGORY.ID")
                .arg(productJoin(c, range, hashJoinSales)),
            range);
        if (!d->lastError().isEmpty()) {
            report.error = d->lastError();
            return report;
        }
        for (d->first(); !d->eof(); d->next()) {
            const int id = d->field("ID").asInteger();
            report.rows.append({ labels.value(id, QStringLiteral("Category %1").arg(id)),
                d->field("TOTAL_COST").asMoney(), d->field("TOTAL_REVENUE").asMoney() });
        }
        if (progress)
            progress(1, 1);
        return report;
    }

    const QList<SalesPeriod> periods = ProfitPeriods(mode, from, to);
    if (zo::IsStopRequested(stop)) {
        report.stopped = true;
        return report;
    }
    // Every period is listed, an empty sum counting 0.
    for (const SalesPeriod& p : periods)
        report.rows.append({ p.barLabel, Money(), Money() });
    // One statement for the whole range: the sales' revenue per period, then the lines' cost per
    // period of their sale's time (a line whose product is gone costs nothing).
    const PeriodUnit unit = periods.first().unit;
    const QVariantList range = rangeOf(periods.first().first, periods.last().end);
    const QString sql = QStringLiteral(
        "SELECT %1 AS PERIOD_KEY, SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) AS REVENUE, "
        "CAST(NULL AS NUMERIC(18, 2)) AS COST FROM SALE "
        "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1 "
        "UNION ALL "
        "SELECT %2, CAST(NULL AS NUMERIC(18, 2)), SUM(PRODUCT.COST_PRICE * SALE_ITEM.QUANTITY) "
        "FROM SALE JOIN SALE_ITEM ON SALE.ID = SALE_ITEM.SALE_ID JOIN PRODUCT ON %3 "
        "WHERE SALE.DATE_TIME_UPDATED >= ? AND SALE.DATE_TIME_UPDATED < ? GROUP BY 1")
                            .arg(PeriodKeySql(unit, QStringLiteral("DATE_TIME_UPDATED")),
                                PeriodKeySql(unit, QStringLiteral("SALE.DATE_TIME_UPDATED")),
                                productJoin(c, range, hashJoinSales));
    const PeriodOfKey periodOfKey(periods);
    int seen = 0;
    const bool read = c.forEachRow(sql, range + range, [&](const ZoRecord& r) {
        if ((++seen & 255) == 0 && zo::IsStopRequested(stop)) {
            report.stopped = true;
            return false;
        }
        const int p = periodOfKey(r.values().value(0));
        if (p < 0)
            return true;
        if (!r.field(1).isNull())
            report.rows[p].revenue = r.field(1).asMoney();
        if (!r.field(2).isNull())
            report.rows[p].cost = r.field(2).asMoney();
        return true;
    });
    if (report.stopped) {
        report.rows.clear();
        return report;
    }
    if (!read) {
        report.error = c.lastError();
        report.rows.clear();
        return report;
    }
    if (progress)
        progress(int(periods.size()), int(periods.size()));
    return report;
}

} // namespace zo::sale
