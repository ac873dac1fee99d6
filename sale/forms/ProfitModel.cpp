/*
 * Serves the profit report to a table view. setReport stores the report and its cost and revenue
 * totals. ReportTextModel asks text and header for each cell on demand. widestTexts gives the few
 * texts that FitColumnsToTexts measures to size the columns. The columns are label, cost, revenue
 * and profit, where profit is revenue minus cost. The row after the report's last row is the grand
 * total.
 */
#include "sale/forms/ProfitModel.h"

#include <algorithm>

namespace zo::sale {

namespace {

// kColumns is the column count (4). Passing kCost as firstAmount right-aligns cost, revenue and
// profit.
enum Column { kLabel, kCost, kRevenue, kProfit, kColumns };

zo::Money amountOf(zo::Money cost, zo::Money revenue, int column)
{
    switch (column) {
    case kCost:
        return cost;
    case kRevenue:
        return revenue;
    default:
        return revenue - cost;
    }
}

} // namespace

ProfitModel::ProfitModel(QObject* parent)
    : ReportTextModel(kColumns, kCost, parent)
{ }

void ProfitModel::setReport(ProfitReport report)
{
    beginResetModel();
    m_report = std::move(report);
    m_cost = m_report.cost();
    m_revenue = m_report.revenue();
    // m_shown tells "no report yet" (0 rows) apart from an empty report, which still shows its
    // grand total row.
    m_shown = true;
    endResetModel();
    // The label column's header depends on the new report's mode.
    Q_EMIT headerDataChanged(Qt::Horizontal, kLabel, kLabel);
}

int ProfitModel::rowCount(const QModelIndex& parent) const
{
    // One more row than the report holds: the grand total.
    return parent.isValid() || !m_shown ? 0 : m_report.rowCount() + 1;
}

QString ProfitModel::text(int row, int column) const
{
    if (row == m_report.rowCount()) {
        if (column == kLabel)
            return QStringLiteral("Grand Total:");
        return amountOf(m_cost, m_revenue, column).toGroupedText();
    }
    const ProfitRow r = m_report.row(row);
    if (column == kLabel)
        return r.label;
    return amountOf(r.cost, r.revenue, column).toGroupedText();
}

QString ProfitModel::header(int column) const
{
    switch (column) {
    case kLabel:
        return m_shown && m_report.mode == ProfitMode::ByCategory ? QStringLiteral("Category > Sub-Category")
                                                                  : QStringLiteral("Date");
    case kCost:
        return QStringLiteral("Total Cost (RM)");
    case kRevenue:
        return QStringLiteral("Total Sales (RM)");
    case kProfit:
        return QStringLiteral("Total Gross Profit (RM)");
    default:
        return {};
    }
}

QList<QStringList> ProfitModel::widestTexts() const
{
    QList<QStringList> out(kColumns);
    if (!m_shown)
        return out;
    const int rows = m_report.rowCount();
    if (m_report.mode == ProfitMode::ByCategory) {
        out[kLabel] = m_report.categoryLabels;
    } else if (rows > 0) {
        // Periods of one unit are written alike: the first and the last are as wide as any.
        out[kLabel] << m_report.row(0).label << m_report.row(rows - 1).label;
    }
    out[kLabel] << text(rows, kLabel);
    // Rows without figures read 0.
    const bool someEmpty = m_report.figures.size() < rows;
    QList<qint64> low(kColumns, 0), high(kColumns, 0);
    bool first = !someEmpty;
    for (const ProfitFigures& f : m_report.figures) {
        for (int c = kCost; c < kColumns; ++c) {
            const qint64 cents = amountOf(f.cost, f.revenue, c).cents();
            low[c] = first ? cents : std::min(low[c], cents);
            high[c] = first ? cents : std::max(high[c], cents);
        }
        first = false;
    }
    for (int c = kCost; c < kColumns; ++c)
        out[c] << zo::Money::fromCents(low[c]).toGroupedText()
               << zo::Money::fromCents(high[c]).toGroupedText() << text(rows, c);
    return out;
}

} // namespace zo::sale
