/*
 * Turns a period report into the cells of a ReportTextModel. setReport swaps in a report inside a
 * model reset and caches its cash, credit and returned sums. rowCount adds one row after the
 * report's rows for the grand total, and text answers that row from the cached sums and every
 * other row from its PeriodSalesRow. widestTexts gathers, for each column, the candidate texts
 * that decide its width. Until the first setReport the model has no rows.
 */
#include "sale/forms/PeriodSalesModel.h"

#include <QSet>

#include <algorithm>

namespace zo::sale {

namespace {

// The order must match m_headers in the constructor; every column from kCash on is an amount
// column, and amountOf and widestTexts walk them by index.
enum Column { kPeriod, kCustomer, kCash, kCredit, kReturned, kTotal, kColumns };

// Any column other than cash, credit or returned gives the row's total, so kTotal takes the
// default branch.
zo::Money amountOf(const PeriodSalesRow& r, int column)
{
    switch (column) {
    case kCash:
        return r.cash;
    case kCredit:
        return r.credit;
    case kReturned:
        return r.returned;
    default:
        return r.total();
    }
}

} // namespace

PeriodSalesModel::PeriodSalesModel(const QString& periodHeader, QObject* parent)
    : ReportTextModel(kColumns, kCash, parent)
    , m_headers { periodHeader, QStringLiteral("Customer"), QStringLiteral("Cash (RM)"),
        QStringLiteral("Credit (RM)"), QStringLiteral("Returned (RM)"), QStringLiteral("Total (RM)") }
{ }

void PeriodSalesModel::setReport(PeriodSalesReport report)
{
    beginResetModel();
    m_report = std::move(report);
    m_cash = m_report.cash();
    m_credit = m_report.credit();
    m_returned = m_report.returned();
    m_shown = true;
    endResetModel();
}

int PeriodSalesModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so any valid parent has no children; the extra row is the grand total.
    return parent.isValid() || !m_shown ? 0 : int(m_report.rows.size()) + 1;
}

QString PeriodSalesModel::text(int row, int column) const
{
    // The row one past the last report row is the grand total; its Total cell is the sum of the
    // three cached sums.
    if (row == m_report.rows.size()) {
        switch (column) {
        case kPeriod:
            return QString();
        case kCustomer:
            return QStringLiteral("Grand Total");
        case kCash:
            return m_cash.toGroupedText();
        case kCredit:
            return m_credit.toGroupedText();
        case kReturned:
            return m_returned.toGroupedText();
        default:
            return (m_cash + m_credit + m_returned).toGroupedText();
        }
    }
    const PeriodSalesRow& r = m_report.rows.at(row);
    if (column == kPeriod)
        return m_report.periods.cellText(r.period);
    if (column == kCustomer)
        return m_report.customerName(r.customerId);
    return amountOf(r, column).toGroupedText();
}

QString PeriodSalesModel::header(int column) const
{
    return m_headers.value(column);
}

QList<QStringList> PeriodSalesModel::widestTexts() const
{
    // One list per column, left empty when no report is shown.
    QList<QStringList> out(kColumns);
    if (!m_shown)
        return out;
    const int total = int(m_report.rows.size());
    QSet<int> periods;
    QSet<int> customers;
    // Extremes start at zero, so a zero amount is always a candidate; an all-positive column keeps
    // low at 0, and a negative amount lowers it.
    QList<qint64> low(kColumns, 0), high(kColumns, 0);
    for (const PeriodSalesRow& r : m_report.rows) {
        periods.insert(r.period);
        customers.insert(r.customerId);
        for (int c = kCash; c < kColumns; ++c) {
            low[c] = std::min(low[c], amountOf(r, c).cents());
            high[c] = std::max(high[c], amountOf(r, c).cents());
        }
    }
    // The sets hold each distinct period and customer once, however many rows share them.
    for (int p : periods)
        out[kPeriod] << m_report.periods.cellText(p);
    for (int id : customers)
        out[kCustomer] << m_report.customerName(id);
    // Starting at kCustomer adds the grand total row's texts, including "Grand Total", to the
    // customer and amount columns.
    for (int c = kCustomer; c < kColumns; ++c)
        out[c] << text(total, c);
    for (int c = kCash; c < kColumns; ++c)
        out[c] << zo::Money::fromCents(low[c]).toGroupedText()
               << zo::Money::fromCents(high[c]).toGroupedText();
    return out;
}

} // namespace zo::sale
