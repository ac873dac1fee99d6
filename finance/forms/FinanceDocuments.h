#pragma once
// The two month-end documents handed to the report layer: invoice.fr3 and accountstatement.fr3
// with their variables and, for the statement, the rows the window gives. The launching window
// adds the script functions and shows the preview.

#include "finance/core/InvoiceLogic.h"
#include "finance/core/StatementLogic.h"
#include "report/ReportLaunch.h"

namespace zo::fin {

inline const QString kInvoiceTemplate = QStringLiteral("invoice.fr3");
inline const QString kStatementTemplate = QStringLiteral("accountstatement.fr3");

inline void SetUpInvoiceDocument(ReportLaunch& r, const InvoiceRecord& invoice)
{
    r.setVariable(QStringLiteral("InvoiceID"), invoice.id);
    r.setVariable(QStringLiteral("CustomerID"), invoice.customerId);
    r.setVariable(QStringLiteral("ARIDStart"), invoice.receivableStart);
    r.setVariable(QStringLiteral("ARIDEnd"), invoice.receivableEnd);
}

inline void SetUpStatementDocument(ReportLaunch& r, const StatementDocument& d)
{
    for (const auto& [name, value] : d.variables)
        r.setVariable(name, value);
    r.setDataSet(QStringLiteral("Main"), d.main.columns, d.main.rows);
    r.setDataSet(QStringLiteral("PDCheques"), d.postDatedCheques.columns, d.postDatedCheques.rows);
}

} // namespace zo::fin
