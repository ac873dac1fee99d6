#pragma once
// The table of the gross profit report as a model over the report: one row per period of the
// range (or per category), then "Grand Total:". Cells are made when the view asks for them, so a
// range of decades of days costs the figures of the days with sales and no items. Empty until
// the first report is set.

#include "sale/core/SalesProfit.h"

#include "sale/forms/ReportTextModel.h"

#include <QStringList>

namespace zo::sale {

class ProfitModel : public ReportTextModel {
public:
    explicit ProfitModel(QObject* parent = nullptr);

    // Shows the report's rows and its totals; the first column is headed by the report's mode
    // ("Date", or "Category > Sub-Category").
    void setReport(ProfitReport report);
    const ProfitReport& report() const { return m_report; }

    int rowCount(const QModelIndex& parent = {}) const override;

    // For each column, the texts among which its widest cell is (the extremes of an amount
    // column, 0 among them when a period has no sales; the first and last period, every
    // category): what sizes the column.
    QList<QStringList> widestTexts() const;

private:
    QString text(int row, int column) const override;
    QString header(int column) const override;

    ProfitReport m_report;
    bool m_shown = false;
    zo::Money m_cost, m_revenue;
};

} // namespace zo::sale
