#pragma once
// Goods sold coming back against a credit note: the figures the return dialog shows and the save.
//
// The save writes, in one transaction, the credit note (CREDIT_NOTE), one returned-line row per
// line (SALE_RETURNED) with the sale item pointing at it, one new stock unit per returned piece
// (batch "<product>-<time>-returned", supplier -1), and for an account sale one receipt row in the
// customer ledger (RECEIVABLE_RECEIVED with the credit note's id). The ledger row carries what is
// credited to the account, that is the value of the goods less the cash refunded, and the
// outstanding balance after it; so statements and the balance rectification agree with it.

#include "foundation/Money.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class ZoConnection;

namespace zo::sale {

// A sale line offered for return.
struct ReturnLine {
    int saleItemId = 0;
    int productId = 0;
    QString itemText; // "stock id - description" as the history shows it
    int returnable = 0; // sold quantity less what was returned before
    int qty = 0; // pieces coming back now, 1 .. returnable
    zo::Money adjustment; // the line's adjustment as sold
    zo::Money unitPrice; // the price the piece was sold at
    zo::Money amount() const { return unitPrice * qty; }
};

// A quantity typed for a line, kept between 1 and the returnable quantity (empty text: 1).
int ClampReturnQty(const QString& typed, int returnable);

// What the dialog shows. As it opens, an account sale shows the balance after the return as the
// outstanding balance less the value (negative when the value is larger) and no refund; once a
// quantity changes, the balance is not shown below 0 and the excess is refunded in cash. A cash
// sale refunds the whole value.
struct ReturnFigures {
    zo::Money total;
    zo::Money outstanding; // account sales: before the return
    zo::Money newBalance; // account sales: after the return
    zo::Money refund;
    bool doneEnabled = false;
};
ReturnFigures ComputeReturnFigures(
    const QVector<ReturnLine>& lines, bool account, zo::Money outstanding, bool quantitiesChanged);

struct ReturnRequest {
    int saleId = 0;
    int customerId = -1; // below 1: a cash sale
    QString userId;
    QString remark;
    zo::Money refund; // the cash paid back as the dialog shows it
    QVector<ReturnLine> lines;
};

enum class ReturnStatus {
    Recorded,
    NoConnection,
    TransactionOpen, // another save holds the connection's transaction: nothing written
    NothingToReturn, // no line, or a total of 0
    BadQuantity, // a quantity below 1 or above what is still returnable (read afresh)
    BadRefund, // a refund below 0 or above the value of the goods
    CreditNoteFailed,
    ReturnedLineFailed,
    SaleItemFailed,
    StockFailed, // a returned unit could not be added
    LedgerFailed, // the outstanding balance could not be read or the receipt not written
    SaveFailed, // the transaction could not start or commit
    Busy, // another workstation held the products or the customer's account past the wait
};

struct ReturnResult {
    ReturnStatus status = ReturnStatus::NoConnection;
    int creditNoteId = 0;
    zo::Money total;
    zo::Money refund;
    zo::Money credited; // AMOUNT of the receipt row (account sales)
    zo::Money balanceAfter; // BALANCE_RECEIVABLE of the receipt row (account sales)
    QString badLine; // BadQuantity: the line's item text
    QString dbError;
    bool ok() const { return status == ReturnStatus::Recorded; }
};

// Writes the return in one transaction on c; any failure rolls everything back before it returns.
// Lines are locked and written in ascending product id order.
ReturnResult RecordReturn(ZoConnection& c, const ReturnRequest& request);

// The error shown for a return that was not recorded, and the event it writes (empty when none):
// module "SALE" (or "CUSTOMER" for the ledger), type 3.
QString ReturnNotRecordedMessage(const ReturnResult& r);
QString ReturnFailureEvent(const ReturnResult& r);
QString ReturnFailureModule(const ReturnResult& r);

// The variables of the credit note (creditnote.fr3) of a recorded return: CreditNoteID,
// CustomerName, SalePersonID, PreviousSaleID (six digits), TotalRefund ("RM 12.00"),
// Refundable ("Account has been credited" when part of the value went to the account, else
// empty), DateTimeCreated ("yyyy-MM-dd hh:mm:ss") and Remark.
QVector<QPair<QString, QVariant>> CreditNoteVariables(const ReturnResult& r, const QString& customerName,
    const QString& userId, int saleId, const QString& remark, const QDateTime& at);

} // namespace zo::sale
