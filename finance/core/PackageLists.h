#pragma once
// What the UBS and EMAS windows list for a period: the receipts of a month split into credit
// note settlements and payments, the month's cash refunds, its cash sales as one total, and the
// invoices closed in a range of dates. The lists give an overview; the exports read the rows
// again themselves.

#include "finance/core/LedgerMonth.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::fin {

// A row of a transaction list: "Date", "Ref. No.", "Description", "Debit", "Credit" (the
// "Balance" column stays empty).
struct PackageListRow {
    QString date; // yyyy-MM-dd
    QString ref;
    QString description;
    QString debit, credit; // "%.2f", or empty
};

struct MonthLists {
    QVector<PackageListRow> creditNotes; // settlements, then cash refunds
    QVector<PackageListRow> payments;
    QVector<PackageListRow> cashSales; // one row of the month's total when it is above zero
};

// The three lists of month m; nothing, with *error set, when a read fails.
std::optional<MonthLists> ReadMonthLists(ZoConnection& c, const LedgerMonth& m, QString* error);

// A row of the invoice grid: "No.", "Close Date", "Customer Code", "Company Name", "Amount".
struct InvoiceGridRow {
    QString no, closeDate, customerCode, companyName, amount;
};

// The invoices (never month-closing rows) closed from `from` to `to`, by number.
std::optional<QVector<InvoiceGridRow>> ReadInvoiceGrid(
    ZoConnection& c, const QDate& from, const QDate& to, QString* error);

} // namespace zo::fin
