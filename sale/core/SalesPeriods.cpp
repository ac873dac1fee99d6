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

} // namespace

QString PeriodKeySql(PeriodUnit unit, const QString& column)
{
    switch (unit) {
    case PeriodUnit::Day:
        return QStringLiteral("CAST(%1 AS DATE)").arg(column);
    case PeriodUnit::Month:
        return QStringLiteral("(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1))").arg(column);
    case PeriodUnit::Year:
        break;
    }
    return QStringLiteral("EXTRACT(YEAR FROM %1)").arg(column);
}

PeriodOfKey::PeriodOfKey(const QList<SalesPeriod>& periods)
    : m_unit(periods.isEmpty() ? PeriodUnit::Day : periods.first().unit)
    , m_firstDay(periods.isEmpty() ? 0 : periods.first().first.toJulianDay())
    , m_count(int(periods.size()))
{
    if (m_unit == PeriodUnit::Day)
        return;
    for (int p = 0; p < periods.size(); ++p) {
        const QDate& d = periods[p].first;
        m_byNumber.insert(m_unit == PeriodUnit::Month ? d.year() * 100 + d.month() : d.year(), p);
    }
}

int PeriodOfKey::operator()(const QVariant& key) const
{
    if (m_unit != PeriodUnit::Day)
        return m_byNumber.value(key.toInt(), -1);
    const qint64 p = key.toDate().toJulianDay() - m_firstDay;
    return p >= 0 && p < m_count ? int(p) : -1;
}

QList<SalesPeriod> DailySalesPeriods(const QDate& from, const QDate& to, const StopRequested& stop)
{
    QList<SalesPeriod> out;
    const qint64 days = std::llabs(from.daysTo(to)) + 1;
    out.reserve(days);
    for (qint64 i = 0; i < days; ++i) {
        if ((i & 4095) == 0 && zo::IsStopRequested(stop))
            return {};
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

QString PeriodSalesReport::customerName(int customerId) const
{
    if (customerId == kCashCustomer)
        return QStringLiteral("Cash");
    return customerNames.value(customerId, QStringLiteral("Unknown"));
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

std::optional<BarChartPages> PeriodSalesReport::chart(
    const QStringList& seriesNames, const StopRequested& stop) const
{
    // Cash, credit and returned of each period, side by side.
    QList<Money> sums(periods.size() * 3);
    for (const PeriodSalesRow& r : rows) {
        sums[r.period * 3] += r.cash;
        sums[r.period * 3 + 1] += r.credit;
        sums[r.period * 3 + 2] += r.returned;
    }
    BarChartPages chart(seriesNames, 0);
    chart.reserve(periods.size());
    for (qsizetype p = 0; p < periods.size(); ++p) {
        // Asked every 256 bars: the question reads the clock.
        if ((p & 255) == 0 && zo::IsStopRequested(stop))
            return std::nullopt;
        chart.addBar(periods[p].barLabel, sums.mid(p * 3, 3));
    }
    return chart;
}

PeriodSalesReport ReadPeriodSales(ZoConnection& c, const QList<SalesPeriod>& periods,
    const ReportProgress& progress, const zo::StopRequested& stop)
{
    PeriodSalesReport report;
    report.periods = periods;
    if (periods.isEmpty())
        return report;

    if (auto d = c.query(QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER")); d->lastError().isEmpty()) {
        for (d->first(); !d->eof(); d->next())
            report.customerNames.insert(d->field("ID").asInteger(), d->field("COMPANY_NAME").asString());
    } else {
        report.error = d->lastError();
        return report;
    }

    const PeriodUnit unit = periods.first().unit;
    const PeriodOfKey periodOfKey(periods);

    // The sales of each period, customer and payment type, read a calendar month of sale times
    // at a time (a month's sales are grouped in a moment, so a stop asked for meanwhile is seen
    // soon), from the next sale on. Then the returns (their payment type NULL): one row per
    // credit note and period (however many of its lines fall in the period), summed per
    // customer. Amounts come as whole cents.
    const QString salesSql
        = QStringLiteral("SELECT %1 AS PERIOD_KEY, CUSTOMER_ID, PAYMENT_TYPE, "
                         "CAST(SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) * 100 AS BIGINT) AS CENTS FROM SALE "
                         "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? GROUP BY 1, 2, 3")
              .arg(PeriodKeySql(unit, QStringLiteral("DATE_TIME_UPDATED")));
    const QString nextSaleSql = QStringLiteral(
        "SELECT MIN(DATE_TIME_UPDATED) FROM SALE WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ?");
    const QString returnsSql = QStringLiteral(
        "SELECT PERIOD_KEY, CUSTOMER_ID, CAST(NULL AS INTEGER), CAST(SUM(TOTAL) * 100 AS BIGINT) "
        "FROM (SELECT %1 AS PERIOD_KEY, CN.ID, CAST(CN.TOTAL AS NUMERIC(18, 2)) AS TOTAL, "
        "MIN(S.CUSTOMER_ID) AS CUSTOMER_ID "
        "FROM CREDIT_NOTE CN JOIN SALE_RETURNED R ON R.CREDIT_NOTE_ID = CN.ID "
        "JOIN SALE_ITEM I ON I.ID = R.SALE_ITEM_ID JOIN SALE S ON S.ID = I.SALE_ID "
        "WHERE R.DATE_TIME_RETURNED >= ? AND R.DATE_TIME_RETURNED < ? "
        "GROUP BY 1, CN.ID, CN.TOTAL) GROUP BY 1, 2")
                                   .arg(PeriodKeySql(unit, QStringLiteral("R.DATE_TIME_RETURNED")));
    const QDateTime from(periods.first().first, QTime(0, 0)), end(periods.last().end, QTime(0, 0));

    QList<PeriodSalesRow> rows;
    // The sales mostly come in the report's order, so a row adds to the last one or follows it;
    // from the first that does not (a year's later months, the returns, which come last), rows
    // are found by period and customer.
    QHash<qint64, qsizetype> rowOfPeriodCustomer;
    bool indexed = false;
    auto keyOfRow = [](int period, int customerId) { return (qint64(period) << 32) | quint32(customerId); };
    int periodsDone = 0;
    int seen = 0;
    auto onRow = [&](const ZoRecord& r) {
        // Asked every 256 rows (a few milliseconds apart): the question reads the clock.
        if ((seen++ & 255) == 0 && zo::IsStopRequested(stop)) {
            report.stopped = true;
            return false;
        }
        // The values as read (a NULL customer id or amount reads as 0): this runs once for each
        // of up to hundreds of thousands of rows.
        const QVector<QVariant>& v = r.values();
        const int period = periodOfKey(v[0]);
        if (period < 0)
            return true;
        const int customerId = v[1].toInt();
        qsizetype at = rows.size() - 1;
        if (at < 0 || rows[at].period != period || rows[at].customerId != customerId) {
            const bool follows = at < 0
                || std::pair(rows[at].period, orderKey(rows[at].customerId))
                    < std::pair(period, orderKey(customerId));
            at = -1;
            if (!follows && !indexed) {
                for (qsizetype i = 0; i < rows.size(); ++i)
                    rowOfPeriodCustomer.insert(keyOfRow(rows[i].period, rows[i].customerId), i);
                indexed = true;
            }
            if (indexed)
                at = rowOfPeriodCustomer.value(keyOfRow(period, customerId), -1);
            if (at < 0) {
                PeriodSalesRow row;
                row.period = period;
                row.customerId = customerId;
                rows.append(std::move(row));
                at = rows.size() - 1;
                if (indexed)
                    rowOfPeriodCustomer.insert(keyOfRow(period, customerId), at);
            }
        }
        PeriodSalesRow& row = rows[at];
        const Money amount = Money::fromCents(v[3].toLongLong()); // whole cents: no decimal text
        if (v[2].isNull()) {
            row.returned -= amount;
            // The returns come after every sale: the sales are all read.
            periodsDone = int(periods.size());
        } else if (v[2].toInt() == 0) {
            row.cash += amount;
        } else {
            row.credit += amount;
        }
        if (progress && period + 1 > periodsDone) {
            periodsDone = period + 1;
            progress(periodsDone, int(periods.size()));
        }
        return true;
    };

    bool read = true;
    bool lookAhead = true; // no sale in the month before: the next one may be years ahead
    for (QDateTime at = from; read && !report.stopped && at < end;) {
        if (zo::IsStopRequested(stop)) {
            report.stopped = true;
            return report;
        }
        if (lookAhead) {
            // Over a stretch without sales (a range reaching back before the shop opened) in one
            // step.
            const QVariant next = c.queryValue(nextSaleSql, { at, end });
            if (!c.lastError().isEmpty()) {
                read = false;
                break;
            }
            if (next.isNull())
                break;
            const QDate day = next.toDateTime().date();
            at = std::max(at, QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0)));
        }
        const QDate month(at.date().year(), at.date().month(), 1);
        const QDateTime sliceEnd = std::min(end, QDateTime(month.addMonths(1), QTime(0, 0)));
        const int seenBefore = seen;
        read = c.forEachRow(salesSql, { at, sliceEnd }, onRow);
        lookAhead = seen == seenBefore;
        at = sliceEnd;
    }
    if (read && !report.stopped)
        read = c.forEachRow(returnsSql, { from, end }, onRow);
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
