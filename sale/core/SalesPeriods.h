#pragma once
// The period sales of the sales reports: per day, month or year, the cash sales, the credit
// sales and the goods returned, one row per customer who bought or returned something in the
// period. Every total is the sum of the rows: the chart's bar of a period is the sum of that
// period's rows, the grand total the sum of all of them.
//
// A sale counts as cash when its PAYMENT_TYPE is 0, as credit otherwise, in the period of its
// DATE_TIME_UPDATED. A return counts its credit note's TOTAL, taken negative, once per credit
// note (however many lines it returned), for the customer of the returned sale, in the period of
// its DATE_TIME_RETURNED. A discount credit note returns no sale line and is no return.
//
// The sales are read grouped in the database by period, customer and payment type, a calendar
// month of sale times per statement, over ranges of times bound as parameters so that the index
// on the sale time serves them: a stretch without sales (a range reaching back decades before
// the shop opened) costs one look at the index, and a stop asked for is seen within a month's
// sales. The returns of the whole range follow in one statement. The rows come as the database
// delivers them, and a stop asked for between them ends the read. A row names its customer by
// id only: the report keeps the names once.

#include "foundation/BarChartPages.h"
#include "foundation/Money.h"
#include "foundation/StopRequest.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ZoConnection;

namespace zo::sale {

// Told after each period (or step) of a report: done of total.
using ReportProgress = std::function<void(int done, int total)>;

// How long a period is: the reports group by this in the database.
enum class PeriodUnit { Day, Month, Year };

struct SalesPeriod {
    QDate first; // the period's first day
    QDate end; // the day after its last
    QString barLabel; // "2026-03-01", "March", "2026"
    QString cellText; // the period cell of the table: "2026-03-01", "2026/3", "2026"
    PeriodUnit unit = PeriodUnit::Day;
};

// Days: as many as the distance between the two dates plus one, running forward from from (a
// from after to still runs forward). stop is asked every 4,096 days: none when it is stopped.
QList<SalesPeriod> DailySalesPeriods(const QDate& from, const QDate& to, const zo::StopRequested& stop = {});
// The twelve months of the year, or only month (1..12; 0 for all twelve).
QList<SalesPeriod> MonthlySalesPeriods(int year, int month = 0);
// The years fromYear to toYear (none when toYear is before fromYear).
QList<SalesPeriod> YearlySalesPeriods(int fromYear, int toYear);

// A period's key, as the database computes it from a moment (column) in the period: the day
// itself, or yyyymm for a month, yyyy for a year. A day is cast, which costs the database far
// less over a long range than taking its parts apart.
QString PeriodKeySql(PeriodUnit unit, const QString& column);

// Finds the period of a key read back (periods following each other, of one unit): days by their
// distance from the first day, months and years by their number.
class PeriodOfKey {
public:
    explicit PeriodOfKey(const QList<SalesPeriod>& periods);
    // The index of the key's period, or -1 when it is none of them.
    int operator()(const QVariant& key) const;

private:
    PeriodUnit m_unit;
    qint64 m_firstDay;
    int m_count;
    QHash<int, int> m_byNumber;
};

inline constexpr int kCashCustomer = -1;

struct PeriodSalesRow {
    int period = 0; // index into the report's periods
    int customerId = kCashCustomer; // 0 for a sale without a customer id
    zo::Money cash;
    zo::Money credit;
    zo::Money returned; // at or below 0
    zo::Money total() const { return cash + credit + returned; }
};

struct PeriodSalesReport {
    QList<SalesPeriod> periods;
    // Period by period; within one, "Cash" first, then the customers by id.
    QList<PeriodSalesRow> rows;
    QHash<int, QString> customerNames; // the company name of every customer, by id
    QString error; // empty when every statement ran
    bool stopped = false; // the read was stopped: the rows are incomplete and must not be shown

    bool ok() const { return error.isEmpty(); }
    // "Cash", the customer's company name, or "Unknown" for an id without a customer row.
    QString customerName(int customerId) const;
    zo::Money cash() const;
    zo::Money credit() const;
    zo::Money returned() const;
    zo::Money grandTotal() const { return cash() + credit() + returned(); }
    // One bar per period (the sums of its rows) with the values cash, credit, returned, all on
    // one page. Made in one pass over the rows and one over the periods, asking stop every 256
    // bars: nothing when it is stopped.
    std::optional<zo::BarChartPages> chart(
        const QStringList& seriesNames, const zo::StopRequested& stop) const;
    zo::BarChartPages chart(const QStringList& seriesNames) const { return *chart(seriesNames, {}); }
};

// Reads the report of the periods, which follow each other without a gap and share one unit.
// progress is told the periods done as the rows come (in period order); stop is asked before
// each statement, at its first row and every 256 rows after. On a failed statement the report
// carries the error, on a stop it is marked stopped; either way its rows are incomplete.
PeriodSalesReport ReadPeriodSales(ZoConnection& c, const QList<SalesPeriod>& periods,
    const ReportProgress& progress = {}, const zo::StopRequested& stop = {});

} // namespace zo::sale

Q_DECLARE_TYPEINFO(zo::sale::PeriodSalesRow, Q_RELOCATABLE_TYPE);
