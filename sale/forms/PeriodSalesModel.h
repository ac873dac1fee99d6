#pragma once
// The table of a period report (daily, monthly or yearly sales) as a model over the report's
// rows: one row per period and customer, then "Grand Total". Cells are made when the view asks
// for them, so a report of two years' days costs its rows and no items. Empty until the first
// report is set.

#include "sale/core/SalesPeriods.h"

#include "sale/forms/ReportTextModel.h"

#include <QStringList>

namespace zo::sale {

class PeriodSalesModel : public ReportTextModel {
public:
    // The period column's header ("Day", "Month", "Year").
    PeriodSalesModel(const QString& periodHeader, QObject* parent = nullptr);

    // Shows the report's rows and its grand total.
    void setReport(PeriodSalesReport report);
    const PeriodSalesReport& report() const { return m_report; }

    int rowCount(const QModelIndex& parent = {}) const override;

    // For each column, the texts among which its widest cell is (the extremes of an amount
    // column, every distinct period and customer text): what sizes the column.
    QList<QStringList> widestTexts() const;

private:
    QString text(int row, int column) const override;
    QString header(int column) const override;

    QStringList m_headers;
    PeriodSalesReport m_report;
    bool m_shown = false;
    zo::Money m_cash, m_credit, m_returned;
};

} // namespace zo::sale
