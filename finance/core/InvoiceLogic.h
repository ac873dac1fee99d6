#pragma once
// Invoices: an invoice bills a customer for the credit sales not yet on an invoice, created up to
// a chosen close date. It covers a range of ACCOUNT_RECEIVABLE ids of its customer (the range may
// hold other customers' ids; every reader filters by customer) and takes its number from the
// generator GEN_INVOICE_NO when the row is inserted. Month-closing rows share the INVOICE table
// with both range ids 0 and no number.
//
// Every function works on the caller's connection; the writes run in their own transaction and
// refuse to start inside one that is already open.

#include "foundation/Money.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::fin {

struct InvoiceRecord {
    int id = 0;
    int customerId = 0;
    QDate closeDate;
    int receivableStart = 0; // ACCOUNT_RECEIVABLE_ID_START
    int receivableEnd = 0; // ACCOUNT_RECEIVABLE_ID_END
    Money amount;
    int invoiceNo = 0;
};

// What the Invoice window shows of a customer before a new invoice.
struct InvoiceState {
    std::optional<InvoiceRecord> last; // the customer's invoice with the highest id
    QDate lastClosedMonthEnd; // last day of the newest closed month; invalid when none
    // The earliest close date a new invoice may take: the day after the last invoice's close date
    // and after the newest closed month; invalid when there is no limit.
    QDate earliestCloseDate;
    int lastInvoicedReceivableId() const { return last ? last->receivableEnd : 0; }
};

// Reads; each gives nothing with *error set when a statement fails.
std::optional<InvoiceState> ReadInvoiceState(ZoConnection& c, int customerId, QString* error);
std::optional<InvoiceRecord> ReadInvoice(ZoConnection& c, int invoiceId, QString* error);
// The customer's invoices whose close date lies in the year, by number.
std::optional<QVector<InvoiceRecord>> ReadInvoicesOfYear(
    ZoConnection& c, int customerId, int year, QString* error);

enum class InvoiceStatus {
    Done,
    NoNewSale, // no credit sale of the customer after the last invoice up to the close date
    NoCloseDate, // the close date is not a date
    CloseDateTooEarly, // before InvoiceState::earliestCloseDate
    CloseDateTooLate, // after today: a close date to come would hold back every later invoice
    NotAllowed, // cancel: not the newest invoice, or a month on or after it is closed
    NotFound, // cancel: the invoice is gone
    Busy, // another workstation kept the customer or the invoice locked
    TransactionOpen, // the connection is inside another save
    Failed, // a statement failed; error says which
};

struct InvoiceResult {
    InvoiceStatus status = InvoiceStatus::Failed;
    InvoiceRecord invoice; // Generate: the new invoice
    QString error; // the database's reason when Failed
    bool numberReused = true; // Cancel: the number was given back to the generator
    bool ok() const { return status == InvoiceStatus::Done; }
};

// Generates the customer's next invoice up to and including the close date, in one transaction:
// the customer's row is locked first (so two workstations never bill the same sales twice), the
// range is the customer's credit sales after the last invoice created before the day after the
// close date, and the amount is the sum of the customer's credit sales in exactly that range.
// A close date after today is refused (CloseDateTooLate).
InvoiceResult GenerateInvoice(ZoConnection& c, int customerId, const QDate& closeDate);

// Whether the Invoice window offers to cancel this invoice: it holds the highest invoice number
// of the database, and no month of its customer is closed on or after its close date.
std::optional<bool> CanCancelInvoice(ZoConnection& c, const InvoiceRecord& invoice, QString* error);

// Deletes the invoice (checked again inside the transaction) and then gives its number back to
// GEN_INVOICE_NO, so that the next invoice takes it again. The number is given back only while
// no invoice holds it or a later one.
InvoiceResult CancelInvoice(ZoConnection& c, int invoiceId);

// The message the Invoice window shows for a result that is not Done.
QString InvoiceMessage(const InvoiceResult& r, bool cancelling);

} // namespace zo::fin
