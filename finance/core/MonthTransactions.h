#pragma once
// The transactions of a month that the accounting exports write: receipts (payments and credit
// note settlements, with their cheque numbers), cash refunds, cash sales, and the invoices of a
// range of close dates. Read-only, on the caller's connection; rows come in ascending id (the
// invoices by number) so that an export of the same month always writes the same file.
//
// A receipt belongs to the month of its POST_DATE when it has one (post-dated cheques), else to
// the month of DATE_RECEIVED; it is a settlement when CREDIT_NOTE_ID is set and not zero, else a
// payment. A cash refund is a CREDIT_NOTE with REFUNDED above zero, a cash sale a SALE whose
// CUSTOMER_ID is -1.

#include "finance/core/LedgerMonth.h"
#include "foundation/Money.h"
#include "foundation/StopRequest.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::fin {

// The customer columns every export line may name.
struct ExportCustomer {
    int id = 0;
    QString code; // CUSTOMER_CODE
    QString companyName;
    std::optional<int> creditTerm; // days; none when NULL
};

// How a message names one record of a customer: "payment OR000012 of customer A001 (Ahmad Motor)".
QString DescribeCustomerRecord(const QString& kind, const QString& reference, const ExportCustomer& customer);

struct MonthReceipt {
    int id = 0;
    ExportCustomer customer;
    Money amount;
    QDate date; // POST_DATE when set, else DATE_RECEIVED
    int creditNoteId = 0; // 0 for a payment
    QStringList chequeNumbers; // CHEQUE_NO of the receipt's cheques, in ascending cheque id
    bool isSettlement() const { return creditNoteId != 0; }
};

struct CashRefund {
    int id = 0; // the credit note
    QDateTime created;
    Money refunded;
};

struct CashSale {
    int id = 0;
    QDateTime updated;
    Money total;
};

struct ExportInvoice {
    int id = 0;
    int invoiceNo = 0;
    ExportCustomer customer;
    QDate closeDate;
    int receivableStart = 0, receivableEnd = 0;
    Money amount;
    QDateTime updated;
};

// A sold item of a credit sale an invoice covers.
struct ExportInvoiceItem {
    int lineId = 0; // SALE_ITEM.ID
    int saleId = 0;
    QVariant quantity, priceSold; // as stored
    Money lineTotal;
    QString description, unitMeasure;
    QDateTime updated;
};

// Each gives nothing with *error set when a statement fails (or a cheque list is unreadable).
// The receipts of the month: all of them, or only the payments or only the credit note
// settlements, as the file needs them.
enum class ReceiptKinds { All, Payments, Settlements };
std::optional<QVector<MonthReceipt>> ReadMonthReceipts(
    ZoConnection& c, const LedgerMonth& m, QString* error, ReceiptKinds kinds = ReceiptKinds::All);
std::optional<QVector<CashRefund>> ReadCashRefunds(ZoConnection& c, const LedgerMonth& m, QString* error);
std::optional<QVector<CashSale>> ReadCashSales(ZoConnection& c, const LedgerMonth& m, QString* error);
// Invoices (never month-closing rows) closed from `from` to `to`, both included, by number.
std::optional<QVector<ExportInvoice>> ReadExportInvoices(
    ZoConnection& c, const QDate& from, const QDate& to, QString* error);
// The items of those invoices by invoice id, each invoice's in line order: the lines of the
// credit sales of its customer's receivable rows within its range (other customers' rows in the
// range are not its own), read in one statement. Nothing, with *error empty, when stop asked
// for it part way.
std::optional<QHash<int, QVector<ExportInvoiceItem>>> ReadExportInvoiceItems(
    ZoConnection& c, const QDate& from, const QDate& to, QString* error, const StopRequested& stop = {});

} // namespace zo::fin
