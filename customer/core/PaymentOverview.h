#pragma once
// The Customer Payment window's figures for one customer (the last payment, the last discount,
// the credit sales since the newest receipt, the outstanding balance) and the cancelling of the
// last payment or the last discount.
//
// A payment is a receipt with CREDIT_NOTE_ID NULL; a discount is a receipt whose credit note has
// the discount marker (a SALE_RETURNED row with SALE_ITEM_ID -1). A receipt is covered by a month
// closing when the customer has a closing row (INVOICE with both range ids 0) whose CLOSE_DATE is
// on or after the receipt's day; a covered receipt cannot be cancelled.

#include "foundation/Money.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::cust {

struct LastReceipt {
    int id = 0; // RECEIVABLE_RECEIVED.ID
    int creditNoteId = 0; // a discount's credit note
    Money amount;
    QDateTime received;
    bool covered = false; // by a month closing
};

struct SaleSince {
    int receivableId = 0;
    int saleId = 0;
    QDateTime updated;
    Money amount;
};

struct PaymentOverview {
    std::optional<LastReceipt> lastPayment;
    std::optional<LastReceipt> lastDiscount;
    QVector<SaleSince> salesSince; // credit sales after the newest receipt of any kind, oldest first
    Money outstanding;
    QString error; // set when a statement failed
    bool ok() const { return error.isEmpty(); }
};

PaymentOverview ReadPaymentOverview(ZoConnection& c, int customerId);

enum class CancelKind { Payment, Discount };

enum class CancelStatus {
    Cancelled,
    NoConnection,
    TransactionOpen, // another save holds the connection's transaction: nothing changed
    NothingToCancel,
    Changed, // the last receipt is no longer the one shown (another workstation)
    Covered, // a month closing covers the receipt
    Busy, // another workstation holds the customer's row
    Failed, // a statement failed; nothing changed
};

struct CancelResult {
    CancelStatus status = CancelStatus::NoConnection;
    int receiptId = 0; // the receipt deleted
    bool rectified = false; // later receipts' balances were rectified
    QString dbError;
    bool ok() const { return status == CancelStatus::Cancelled; }
};

// Deletes the customer's last payment (or last discount) and, when later receipts carry balances
// that counted it, rectifies them, all in one transaction. expectedReceiptId, when above 0, is
// the receipt the user chose to cancel: a different last receipt is refused. The cheques of a
// payment and the credit note and marker of a discount stay.
CancelResult CancelLastReceipt(ZoConnection& c, int customerId, CancelKind kind, int expectedReceiptId = 0);

QString CancelFailedMessage(CancelKind kind, const CancelResult& r);
// The information shown after a cancel that rectified later balances.
QString CancelRectifiedMessage(CancelKind kind);

} // namespace zo::cust
