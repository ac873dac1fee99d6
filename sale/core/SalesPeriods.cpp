#include "sale/core/SalesPeriods.h"

#include "dataaccess/Connection.h"
#include "dataaccess/StoppableRead.h"
#include "foundation/General.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace zo::sale {

namespace {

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

int monthNumber(const QDate& d)
{
    return d.year() * 12 + d.month() - 1;
}

} // namespace

ReportPeriods::ReportPeriods(PeriodUnit unit, const QDate& first, int count, PeriodTexts texts)
    : m_unit(unit)
    , m_first(first)
    , m_count(std::max(0, count))
    , m_texts(texts)
{ }

QDate ReportPeriods::first(int p) const
{
    switch (m_unit) {
    case PeriodUnit::Day:
        return m_first.addDays(p);
    case PeriodUnit::Month:
        return m_first.addMonths(p);
    case PeriodUnit::Year:
        break;
    }
    return m_first.addYears(p);
}

QString ReportPeriods::barLabel(int p) const
{
    const QDate d = first(p);
    switch (m_unit) {
    case PeriodUnit::Day:
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    case PeriodUnit::Month:
        return m_texts == PeriodTexts::Sales ? MonthNames.value(d.month() - 1)
                                             : d.toString(QStringLiteral("yyyy-MM"));
    case PeriodUnit::Year:
        break;
    }
    return QString::number(d.year());
}

QString ReportPeriods::cellText(int p) const
{
    if (m_unit == PeriodUnit::Month && m_texts == PeriodTexts::Sales) {
        const QDate d = first(p);
        return QStringLiteral("%1/%2").arg(d.year()).arg(d.month());
    }
    return barLabel(p);
}

int ReportPeriods::indexOfKey(const QVariant& key) const
{
    if (m_count == 0)
        return -1;
    qint64 p = -1;
    switch (m_unit) {
    case PeriodUnit::Day:
        p = key.toDate().toJulianDay() - m_first.toJulianDay();
        break;
    case PeriodUnit::Month: {
        const int k = key.toInt();
        p = qint64(k / 100) * 12 + k % 100 - 1 - monthNumber(m_first);
        break;
    }
    case PeriodUnit::Year:
        p = key.toInt() - m_first.year();
        break;
    }
    return p >= 0 && p < m_count ? int(p) : -1;
}

QVariantList MomentsOf(const QDate& first, const QDate& end)
{
    static const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59, 999));
    const QDateTime from(first, QTime(0, 0));
    return { std::min(from, last), end.year() > 9999 ? last : QDateTime(end, QTime(0, 0)) };
}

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

ReportPeriods DailySalesPeriods(const QDate& from, const QDate& to)
{
    return ReportPeriods(PeriodUnit::Day, from, int(std::llabs(from.daysTo(to)) + 1));
}

ReportPeriods MonthlySalesPeriods(int year, int month)
{
    if (month != 0)
        return ReportPeriods(PeriodUnit::Month, QDate(year, month, 1), 1);
    return ReportPeriods(PeriodUnit::Month, QDate(year, 1, 1), 12);
}

ReportPeriods YearlySalesPeriods(int fromYear, int toYear)
{
    return ReportPeriods(PeriodUnit::Year, QDate(fromYear, 1, 1), toYear - fromYear + 1);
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
    BarChartPages chart(seriesNames, 0);
    chart.setLabelOf([periods = periods](int bar) { return periods.barLabel(bar); });
    chart.reserve(periods.count());
    // Cash, credit and returned of each period: the rows come in period order.
    QList<Money> sums(3);
    qsizetype r = 0;
    for (int p = 0; p < periods.count(); ++p) {
        // Asked every 4,096 bars: the question reads the clock.
        if ((p & 4095) == 0 && zo::IsStopRequested(stop))
            return std::nullopt;
        sums[0] = sums[1] = sums[2] = Money();
        for (; r < rows.size() && rows[r].period == p; ++r) {
            sums[0] += rows[r].cash;
            sums[1] += rows[r].credit;
            sums[2] += rows[r].returned;
        }
        chart.addPlacedBar(sums);
    }
    return chart;
}

ReadOutcome ReadRowsStoppable(ZoConnection& c, const StopRequested& stop, const QString& sql,
    const QVariantList& params, const std::function<bool(const ZoRecord& row)>& onRow)
{
    bool read = true;
    bool stoppedAmidRows = false;
    const bool whole = zo::RunStoppable(c, stop, [&](const StopRequested& stopped) {
        int seen = 0;
        read = c.forEachRow(sql, params, [&](const ZoRecord& row) {
            // Asked every 256 rows: on its own thread the question only reads a flag, but the
            // rows of a grouped statement come fast.
            if ((++seen & 255) == 0 && zo::IsStopRequested(stopped)) {
                stoppedAmidRows = true;
                return false;
            }
            return onRow(row);
        });
    });
    if (!whole || stoppedAmidRows)
        return ReadOutcome::Stopped;
    return read ? ReadOutcome::Read : ReadOutcome::Failed;
}

PeriodSalesReport ReadPeriodSales(ZoConnection& c, const ReportPeriods& periods,
    const ReportProgress& progress, const zo::StopRequested& stop)
{
    PeriodSalesReport report;
    report.periods = periods;
    if (periods.isEmpty())
        return report;

    const PeriodUnit unit = periods.unit();
    const int count = periods.count();
    // A failed or stopped statement ends the read, saying which.
    auto ended = [&](ReadOutcome outcome) {
        if (outcome == ReadOutcome::Stopped)
            report.stopped = true;
        else if (outcome == ReadOutcome::Failed)
            report.error = c.lastError();
        return outcome != ReadOutcome::Read;
    };

    if (ended(ReadRowsStoppable(
            c, stop, QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER"), {}, [&](const ZoRecord& r) {
                report.customerNames.insert(r.values().value(0).toInt(), r.values().value(1).toString());
                return true;
            })))
        return report;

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
    const QVariantList whole = MomentsOf(periods.first(0), periods.end(count - 1));
    const QDateTime from = whole[0].toDateTime(), end = whole[1].toDateTime();

    QList<PeriodSalesRow> rows;
    // The sales mostly come in the report's order, so a row adds to the last one or follows it;
    // from the first that does not (a year's later months, the returns, which come last), rows
    // are found by period and customer.
    QHash<qint64, qsizetype> rowOfPeriodCustomer;
    bool indexed = false;
    auto keyOfRow = [](int period, int customerId) { return (qint64(period) << 32) | quint32(customerId); };
    int periodsDone = 0;
    // Runs on the read's thread: touches the rows alone.
    auto onRow = [&](const ZoRecord& r) {
        // The values as read (a NULL customer id or amount reads as 0): this runs once for each
        // of up to hundreds of thousands of rows.
        const QVector<QVariant>& v = r.values();
        const int period = periods.indexOfKey(v[0]);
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
        if (v[2].isNull())
            row.returned -= amount;
        else if (v[2].toInt() == 0)
            row.cash += amount;
        else
            row.credit += amount;
        periodsDone = std::max(periodsDone, period + 1);
        return true;
    };

    bool lookAhead = true; // no sale in the month before: the next one may be years ahead
    for (QDateTime at = from; at < end;) {
        if (lookAhead) {
            // Over a stretch without sales (a range reaching back before the shop opened) in one
            // step.
            QVariant next;
            if (ended(ReadRowsStoppable(c, stop, nextSaleSql, { at, end }, [&](const ZoRecord& r) {
                    next = r.values().value(0);
                    return false;
                })))
                return report;
            if (next.isNull())
                break;
            const QDate day = next.toDateTime().date();
            at = std::max(at, QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0)));
        }
        const QDate month(at.date().year(), at.date().month(), 1);
        const QDateTime sliceEnd = std::min(end, QDateTime(month.addMonths(1), QTime(0, 0)));
        const qsizetype rowsBefore = rows.size();
        if (ended(ReadRowsStoppable(c, stop, salesSql, { at, sliceEnd }, onRow)))
            return report;
        lookAhead = rows.size() == rowsBefore;
        at = sliceEnd;
        if (progress)
            progress(periodsDone, count);
    }
    if (ended(ReadRowsStoppable(c, stop, returnsSql, { from, end }, onRow)))
        return report;
    auto inOrder = [](const PeriodSalesRow& a, const PeriodSalesRow& b) {
        return a.period != b.period ? a.period < b.period : orderKey(a.customerId) < orderKey(b.customerId);
    };
    if (!std::is_sorted(rows.cbegin(), rows.cend(), inOrder))
        std::sort(rows.begin(), rows.end(), inOrder);
    report.rows = std::move(rows);
    if (progress)
        progress(count, count);
    return report;
}

} // namespace zo::sale
