#include "sale/core/SalesPeriods.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"

#include <QDateTime>
#include <QHash>
#include <QMap>

#include <cstdlib>
#include <limits>

namespace zo::sale {

namespace {

SalesPeriod period(const QDate& first, const QDate& end, const QString& bar, const QString& cell)
{
    return SalesPeriod { first, end, bar, cell };
}

QVariantList rangeOf(const SalesPeriod& p)
{
    return { QDateTime(p.first, QTime(0, 0)), QDateTime(p.end, QTime(0, 0)) };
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

QList<SalesPeriod> DailySalesPeriods(const QDate& from, const QDate& to)
{
    QList<SalesPeriod> out;
    const qint64 days = std::llabs(from.daysTo(to)) + 1;
    for (qint64 i = 0; i < days; ++i) {
        const QDate d = from.addDays(i);
        const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
        out << period(d, d.addDays(1), text, text);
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
        out << period(
            first, first.addMonths(1), MonthNames.value(m - 1), QStringLiteral("%1/%2").arg(year).arg(m));
    }
    return out;
}

QList<SalesPeriod> YearlySalesPeriods(int fromYear, int toYear)
{
    QList<SalesPeriod> out;
    for (int y = fromYear; y <= toYear; ++y)
        out << period(QDate(y, 1, 1), QDate(y + 1, 1, 1), QString::number(y), QString::number(y));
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

PeriodSalesReport ReadPeriodSales(
    ZoConnection& c, const QList<SalesPeriod>& periods, const ReportProgress& progress)
{
    PeriodSalesReport report;
    report.periods = periods;

    QHash<int, QString> names;
    if (auto d = c.query(QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER")); d->lastError().isEmpty()) {
        for (d->first(); !d->eof(); d->next())
            names.insert(d->field("ID").asInteger(), d->field("COMPANY_NAME").asString());
    } else {
        report.error = d->lastError();
        return report;
    }
    auto nameOf = [&names](int id) {
        if (id == kCashCustomer)
            return QStringLiteral("Cash");
        return names.value(id, QStringLiteral("Unknown"));
    };

    for (int p = 0; p < periods.size(); ++p) {
        QMap<int, PeriodSalesRow> byCustomer; // keyed by orderKey
        auto rowOf = [&](int customerId) -> PeriodSalesRow& {
            auto it = byCustomer.find(orderKey(customerId));
            if (it == byCustomer.end()) {
                PeriodSalesRow r;
                r.period = p;
                r.customerId = customerId;
                r.customer = nameOf(customerId);
                it = byCustomer.insert(orderKey(customerId), r);
            }
            return *it;
        };

        auto sales = c.query(QStringLiteral("SELECT CUSTOMER_ID, PAYMENT_TYPE, "
                                            "SUM(CAST(TOTAL_AMOUNT AS NUMERIC(18, 2))) AS AMOUNT FROM SALE "
                                            "WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ? "
                                            "GROUP BY CUSTOMER_ID, PAYMENT_TYPE"),
            rangeOf(periods[p]));
        if (!sales->lastError().isEmpty()) {
            report.error = sales->lastError();
            return report;
        }
        for (sales->first(); !sales->eof(); sales->next()) {
            PeriodSalesRow& r = rowOf(sales->field("CUSTOMER_ID").asInteger());
            (sales->field("PAYMENT_TYPE").asInteger() == 0 ? r.cash : r.credit)
                += sales->field("AMOUNT").asMoney();
        }

        // One row per credit note, however many of its lines fall in the period.
        auto returns
            = c.query(QStringLiteral("SELECT CN.ID, CN.TOTAL, MIN(S.CUSTOMER_ID) AS CUSTOMER_ID "
                                     "FROM CREDIT_NOTE CN JOIN SALE_RETURNED R ON R.CREDIT_NOTE_ID = CN.ID "
                                     "JOIN SALE_ITEM I ON I.ID = R.SALE_ITEM_ID "
                                     "JOIN SALE S ON S.ID = I.SALE_ID "
                                     "WHERE R.DATE_TIME_RETURNED >= ? AND R.DATE_TIME_RETURNED < ? "
                                     "GROUP BY CN.ID, CN.TOTAL"),
                rangeOf(periods[p]));
        if (!returns->lastError().isEmpty()) {
            report.error = returns->lastError();
            return report;
        }
        for (returns->first(); !returns->eof(); returns->next())
            rowOf(returns->field("CUSTOMER_ID").asInteger()).returned -= returns->field("TOTAL").asMoney();

        report.rows.append(byCustomer.values());
        if (progress)
            progress(p + 1, int(periods.size()));
    }
    return report;
}

} // namespace zo::sale
