#include "sale/core/SalesPeriods.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace zo::sale {

namespace {

SalesPeriod period(
    PeriodUnit unit, const QDate& first, const QDate& end, const QString& bar, const QString& cell)
{
    return SalesPeriod { first, end, bar, cell, unit };
}

// A period's key, as the database computes it from a moment in the period: yyyymmdd for a day,
// yyyymm for a month, yyyy for a year.
QString keySql(PeriodUnit unit, const char* column)
{
    const QString c = QString::fromLatin1(column);
    switch (unit) {
    case PeriodUnit::Day:
        return QStringLiteral(
            "(EXTRACT(YEAR FROM %1) * 10000 + EXTRACT(MONTH FROM %1) * 100 + EXTRACT(DAY FROM %1))")
            .arg(c);
    case PeriodUnit::Month:
        return QStringLiteral("(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1))").arg(c);
    case PeriodUnit::Year:
        break;
    }
    return QStringLiteral("EXTRACT(YEAR FROM %1)").arg(c);
}

int keyOf(PeriodUnit unit, const QDate& d)
{
    switch (unit) {
    case PeriodUnit::Day:
        return d.year() * 10000 + d.month() * 100 + d.day();
    case PeriodUnit::Month:
        return d.year() * 100 + d.month();
    case PeriodUnit::Year:
        break;
    }
    return d.year();
}

// Cash first, then customer ids ascending.
int orderKey(int customerId)
{
    return customerId == kCashCustomer ? std::numeric_limits<int>::min() : customerId;
}

Money sumOf(const QList<PeriodSalesRow>& rows, Money PeriodSalesRow::*field)
{
    Money m;
    for (const PeriodSalesRow& r : rows)
        m += r.*field;
    return m;
}

enum Kind { kCash = 0, kCredit = 1, kReturned = 2 };

} // namespace

QList<SalesPeriod> DailySalesPeriods(const QDate& from, const QDate& to)
{
    QList<SalesPeriod> out;
    const qint64 days = std::llabs(from.daysTo(to)) + 1;
    for (qint64 i = 0; i < days; ++i) {
        const QDate d = from.addDays(i);
        const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
        out << period(PeriodUnit::Day, d, d.addDays(1), text, text);
    }
    return out;
}

QList<SalesPeriod> MonthlySalesPeriods(int year, int month)
{
    QList<SalesPeriod> out;
    for (int m = 1; m <= 12; ++m) {
        if (month != 0 && m != month)
            continue;
        const QDate first(year, m, 1);
        out << period(PeriodUnit::Month, first, first.addMonths(1), MonthNames.value(m - 1),
            QStringLiteral("%1/%2").arg(year).arg(m));
    }
    return out;
}

QList<SalesPeriod> YearlySalesPeriods(int fromYear, int toYear)
{
    QList<SalesPeriod> out;
    for (int y = fromYear; y <= toYear; ++y)
        out << period(
            PeriodUnit::Year, QDate(y, 1, 1), QDate(y + 1, 1, 1), QString::number(y), QString::number(y));
    return out;
}

Money PeriodSalesReport::cash() const
{
    return sumOf(rows, &PeriodSalesRow::cash);
}
Money PeriodSalesReport::credit() const
{
    return sumOf(rows, &PeriodSalesRow::credit);
}
Money PeriodSalesReport::returned() const
{
    return sumOf(rows, &PeriodSalesRow::returned);
}

BarChartPages PeriodSalesReport::chart(const QStringList& seriesNames) const
{
    QList<QList<Money>> values(periods.size(), QList<Money> { Money(), Money(), Money() });
    for (const PeriodSalesRow& r : rows) {
        values[r.period][0] += r.cash;
        values[r.period][1] += r.credit;
        values[r.period][2] += r.returned;
    }
    BarChartPages chart(seriesNames, 0);
    for (int p = 0; p < periods.size(); ++p)
        chart.addBar(periods[p].barLabel, values[p]);
    return chart;
}

PeriodSalesReport ReadPeriodSales(ZoConnection& c, const QList<SalesPeriod>& periods,
    const ReportProgress& progress, const zo::StopRequested& stop)
{
    PeriodSalesReport report;
    report.periods = periods;
    if (periods.isEmpty())
        return report;

    QHash<int, QString> names;
    if (auto d = c.query(QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER")); d->lastError().isEmpty()) {
        for (d->first(); !d->eof(); d->next())
            names.insert(d->field("ID").asInteger(), d->field("COMPANY_NAME").asString());
    } else {
        report.error = d->lastError();
        return report;
    }
    const QString cash = QStringLiteral("Cash"), unknown = QStringLiteral("Unknown");

    const PeriodUnit unit = periods.first().unit;
    QHash<int, int> periodOfKey;
    for (int p = 0; p < periods.size(); ++p)
        periodOfKey.insert(keyOf(unit, periods[p].first), p);

    // The sales of each period, customer and kind, then the returns: one row per credit note and
    // period (however many of its lines fall in the period), summed per customer. Amounts come
    // as whole cents.
    const QString sql
        = QStringLiteral("SELECT %1 AS PERIOD_KEY, CUSTOMER_ID, "
                         "CASE WHEN COALESCE(PAYMENT_TYPE, 0) = 0 THEN 0 ELSE 1 END AS KIND, "
                         "CAST(SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) * 100 AS BIGINT) AS CENTS FROM SALE "
                         "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1, 2, 3 "
                         "UNION ALL "
                         "SELECT PERIOD_KEY, CUSTOMER_ID, 2, CAST(SUM(TOTAL) * 100 AS BIGINT) FROM ("
                         "SELECT %2 AS PERIOD_KEY, CN.ID, CAST(CN.TOTAL AS NUMERIC(18, 2)) AS TOTAL, "
                         "MIN(S.CUSTOMER_ID) AS CUSTOMER_ID "
                         "FROM CREDIT_NOTE CN JOIN SALE_RETURNED R ON R.CREDIT_NOTE_ID = CN.ID "
                         "JOIN SALE_ITEM I ON I.ID = R.SALE_ITEM_ID JOIN SALE S ON S.ID = I.SALE_ID "
                         "WHERE R.DATE_TIME_RETURNED >= ? AND R.DATE_TIME_RETURNED < ? "
                         "GROUP BY 1, CN.ID, CN.TOTAL) GROUP BY 1, 2")
              .arg(keySql(unit, "DATE_TIME_UPDATED"), keySql(unit, "R.DATE_TIME_RETURNED"));
    const QDateTime from(periods.first().first, QTime(0, 0)), end(periods.last().end, QTime(0, 0));

    QList<PeriodSalesRow> rows;
    // The sales mostly come in the report's order, so a row adds to the last one or follows it;
    // from the first that does not (the returns, which come last), rows are found by period and
    // customer.
    QHash<qint64, qsizetype> rowOfPeriodCustomer;
    bool indexed = false;
    auto keyOfRow = [](int period, int customerId) { return (qint64(period) << 32) | quint32(customerId); };
    int periodsDone = 0;
    int seen = 0;
    const bool read = c.forEachRow(sql, { from, end, from, end }, [&](const ZoRecord& r) {
        // Asked every 256 rows (a few milliseconds apart): the question reads the clock.
        if ((seen++ & 255) == 0 && zo::IsStopRequested(stop)) {
            report.stopped = true;
            return false;
        }
        const auto p = periodOfKey.constFind(r.field(0).asInteger());
        if (p == periodOfKey.cend())
            return true;
        const int customerId = r.field(1).asInteger();
        const int kind = r.field(2).asInteger();
        qsizetype at = rows.size() - 1;
        if (at < 0 || rows[at].period != *p || rows[at].customerId != customerId) {
            const bool follows = at < 0
                || std::pair(rows[at].period, orderKey(rows[at].customerId))
                    < std::pair(*p, orderKey(customerId));
            at = -1;
            if (!follows && !indexed) {
                for (qsizetype i = 0; i < rows.size(); ++i)
                    rowOfPeriodCustomer.insert(keyOfRow(rows[i].period, rows[i].customerId), i);
                indexed = true;
            }
            if (indexed)
                at = rowOfPeriodCustomer.value(keyOfRow(*p, customerId), -1);
            if (at < 0) {
                PeriodSalesRow row;
                row.period = *p;
                row.customerId = customerId;
                row.customer = customerId == kCashCustomer ? cash : names.value(customerId, unknown);
                rows.append(std::move(row));
                at = rows.size() - 1;
                if (indexed)
                    rowOfPeriodCustomer.insert(keyOfRow(*p, customerId), at);
            }
        }
        PeriodSalesRow& row = rows[at];
        const Money amount = Money::fromCents(r.field(3).asInt64()); // whole cents: no decimal text
        switch (kind) {
        case kCash:
            row.cash += amount;
            break;
        case kCredit:
            row.credit += amount;
            break;
        default:
            row.returned -= amount;
            // The returns come after every sale: the sales are all read.
            periodsDone = int(periods.size());
            break;
        }
        if (progress && *p + 1 > periodsDone) {
            periodsDone = *p + 1;
            progress(periodsDone, int(periods.size()));
        }
        return true;
    });
    if (report.stopped)
        return report;
    if (!read) {
        report.error = c.lastError();
        return report;
    }
    auto inOrder = [](const PeriodSalesRow& a, const PeriodSalesRow& b) {
        return a.period != b.period ? a.period < b.period : orderKey(a.customerId) < orderKey(b.customerId);
    };
    if (!std::is_sorted(rows.cbegin(), rows.cend(), inOrder))
        std::sort(rows.begin(), rows.end(), inOrder);
    report.rows = std::move(rows);
    if (progress)
        progress(int(periods.size()), int(periods.size()));
    return report;
}

} // namespace zo::sale
