#pragma once
// A discount on a customer's account: a credit note without returned goods. Three rows written in
// one transaction: the CREDIT_NOTE (REFUNDED 0), its marker in SALE_RETURNED (SALE_ITEM_ID -1,
// QUANTITY 0) that tells a discount from the credit note of a sale return, and the receipt in
// RECEIVABLE_RECEIVED carrying the credit note's id and the balance after the discount.

#include "foundation/Money.h"

#include <QString>

#include <optional>

class ZoConnection;

namespace zo::cust {

// The discount box as typed: digits with at most one point and at most two decimals (whole
// cents); anything else, or an empty text, gives nothing.
std::optional<Money> ParseDiscount(const QString& text);

// What the Discount dialog shows: the balance after the discount, and whether Done may be used.
struct DiscountFigures {
    bool valid = false; // the text is an amount in whole cents
    Money discount;
    Money balance; // outstanding - discount; negative when more than owed is credited
    bool doneEnabled = false; // a number above 0 (one not in whole cents is refused by Done, with why)
};
DiscountFigures ComputeDiscountFigures(Money outstanding, const QString& discountText);

struct DiscountRequest {
    int customerId = -1;
    QString userId; // the session user, written on the credit note
    QString discountText; // the discount box as typed
    QString remark; // the credit note's remark
};

enum class DiscountStatus {
    Given,
    NoConnection,
    TransactionOpen, // another save holds the connection's transaction: nothing written
    InvalidAmount, // not an amount in whole cents
    NotAboveZero,
    Busy, // another workstation holds the customer's row
    OutstandingUnreadable,
    CreditNoteInsertFailed,
    MarkerInsertFailed,
    ReceiptInsertFailed,
    SaveFailed, // the transaction could not start or commit
};

struct DiscountResult {
    DiscountStatus status = DiscountStatus::NoConnection;
    int creditNoteId = 0; // from INSERT ... RETURNING, 0 unless given
    int receiptId = 0;
    Money discount;
    Money outstanding; // before the discount, read inside the transaction
    Money balance; // BALANCE_RECEIVABLE written
    QString dbError;
    bool ok() const { return status == DiscountStatus::Given; }
};

// Writes the discount in one transaction on c; any failure rolls all three rows back. A
// transaction already open on c is refused and nothing is written.
DiscountResult GiveDiscount(ZoConnection& c, const DiscountRequest& r);

// The message for a discount that was not given, and the event a failed write logs with its
// module ("SALE" or "CUSTOMER", type 3); the event is empty when nothing was attempted.
QString DiscountNotGivenMessage(const DiscountResult& r);
struct DiscountEvent {
    QString text;
    QString module;
};
DiscountEvent DiscountFailureEvent(const DiscountResult& r);

} // namespace zo::cust
