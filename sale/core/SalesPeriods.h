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
// the shop opened) costs one look at the index. The returns of the whole range follow in one
// statement. A stop asked for while a statement runs cancels it. A row names its customer by id
// only: the report keeps the names once, and its periods are three figures however many they
// are (a range of decades holds tens of thousands of days, one to 9999 millions).

#include "foundation/BarChartPages.h"
#include "foundation/Money.h"
#include "foundation/StopRequest.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class ZoConnection;
class ZoRecord;

namespace zo::sale {

// Told after each period (or step) of a report: done of total.
using ReportProgress = std::function<void(int done, int total)>;

// How long a period is: the reports group by this in the database.
enum class PeriodUnit { Day, Month, Year };

// How a report writes its periods. The period sales: a day "2026-03-01" (bar and cell), a month
// "March" on its bar and "2026/3" in its cell, a year "2026". The gross profit: "2026-03-01",
// "2026-03", "2026" on bar and cell alike.
enum class PeriodTexts { Sales, Profit };

// The periods of a report: count periods of one unit following each other without a gap from
// the one starting on first. Kept as these three figures, whatever the count (a range from 1900
// to 9999 holds some three million days): a period's dates and texts are made when asked for.
class ReportPeriods {
public:
    ReportPeriods() = default;
    // first is the first day of its period (the 1st of a month, 1 January of a year).
    ReportPeriods(PeriodUnit unit, const QDate& first, int count, PeriodTexts texts = PeriodTexts::Sales);

    PeriodUnit unit() const { return m_unit; }
    int count() const { return m_count; }
    int size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The first day of period p, and the day after its last.
    QDate first(int p) const;
    QDate end(int p) const { return first(p + 1); }
    QString barLabel(int p) const;
    QString cellText(int p) const;
    // The index of the period whose key (PeriodKeySql) the database gave, or -1 when it is none
    // of them.
    int indexOfKey(const QVariant& key) const;

private:
    PeriodUnit m_unit = PeriodUnit::Day;
    QDate m_first;
    int m_count = 0;
    PeriodTexts m_texts = PeriodTexts::Sales;
};

// Days: as many as the distance between the two dates plus one, running forward from from (a
// from after to still runs forward).
ReportPeriods DailySalesPeriods(const QDate& from, const QDate& to);
// The twelve months of the year, or only month (1..12; 0 for all twelve).
ReportPeriods MonthlySalesPeriods(int year, int month = 0);
// The years fromYear to toYear (none when toYear is before fromYear).
ReportPeriods YearlySalesPeriods(int fromYear, int toYear);

// A period's key, as the database computes it from a moment (column) in the period: the day
// itself, or yyyymm for a month, yyyy for a year. A day is cast, which costs the database far
// less over a long range than taking its parts apart.
QString PeriodKeySql(PeriodUnit unit, const QString& column);

// The moments of the days first up to end (the day after the last) as the two parameters of
// "column >= ? AND column < ?"; a range reaching past 9999-12-31 ends with the last moment the
// database stores.
QVariantList MomentsOf(const QDate& first, const QDate& end);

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
    ReportPeriods periods;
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
    // one page, named by their place (no label kept per bar). Made in one pass over the rows and
    // the periods, asking stop every 4,096 bars: nothing when it is stopped.
    std::optional<zo::BarChartPages> chart(
        const QStringList& seriesNames, const zo::StopRequested& stop) const;
    zo::BarChartPages chart(const QStringList& seriesNames) const { return *chart(seriesNames, {}); }
};

// How a stoppable read of a statement ended.
enum class ReadOutcome { Read, Failed, Stopped };
// Hands the statement's rows to onRow as they come, the statement running stoppable
// (zo::RunStoppable): stop is asked before it starts and about every 20 ms while it runs, on the
// calling thread, and a stop cancels it. onRow runs on the read's own thread: it must touch
// nothing the calling thread uses meanwhile (no widget, no progress). Failed leaves the error in
// c.lastError().
ReadOutcome ReadRowsStoppable(ZoConnection& c, const zo::StopRequested& stop, const QString& sql,
    const QVariantList& params, const std::function<bool(const ZoRecord& row)>& onRow);

// Reads the report of the periods. progress is told the periods done after each statement (in
// period order). Each statement runs stoppable (RunStoppable): stop is asked before it and about
// every 20 ms while it runs, and a stop cancels it. On a failed statement the report carries the
// error, on a stop it is marked stopped; either way its rows are incomplete.
PeriodSalesReport ReadPeriodSales(ZoConnection& c, const ReportPeriods& periods,
    const ReportProgress& progress = {}, const zo::StopRequested& stop = {});

} // namespace zo::sale

Q_DECLARE_TYPEINFO(zo::sale::PeriodSalesRow, Q_RELOCATABLE_TYPE);
