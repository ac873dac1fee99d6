/*
 * Reads a customer's last payment and last discount receipt, the credit sales since the newest
 * receipt, and the outstanding balance, and cancels the last receipt of either kind. A payment is
 * a receipt with no credit note; a discount is one whose credit note carries the marker. The
 * cancel runs in one transaction under the customer's lock. It rereads the last receipt, refuses
 * when the receipt changed, falls in a closed month or cannot be locked, then deletes it. When
 * later receipts exist, it rectifies the balances before committing. Each outcome maps to the text
 * the user sees.
 */
#include "customer/core/PaymentOverview.h"

#include "customer/core/CustomerHistory.h"
#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "finance/core/CustomerLock.h"
#include "finance/core/FinanceSql.h"

namespace zo::cust {

namespace {

// Receipts without a credit note. The highest ID counts as the newest, not the latest
// DATE_RECEIVED.
const char* const kLastPayment
    = "SELECT FIRST 1 ID, AMOUNT, DATE_RECEIVED, CREDIT_NOTE_ID FROM RECEIVABLE_RECEIVED "
      "WHERE CUSTOMER_ID = ? AND CREDIT_NOTE_ID IS NULL ORDER BY ID DESC";
// The newest receipt whose credit note carries the discount marker.
const char* const kLastDiscount
    = "SELECT FIRST 1 R.ID, R.AMOUNT, R.DATE_RECEIVED, R.CREDIT_NOTE_ID FROM RECEIVABLE_RECEIVED R "
      "WHERE R.CUSTOMER_ID = ? AND R.CREDIT_NOTE_ID IS NOT NULL AND EXISTS (SELECT 1 FROM SALE_RETURNED S "
      "WHERE S.CREDIT_NOTE_ID = R.CREDIT_NOTE_ID AND S.SALE_ITEM_ID = -1) ORDER BY R.ID DESC";

// The last receipt of the kind, nothing inside the optional when there is none; an empty outer
// optional when a statement failed.
std::optional<std::optional<LastReceipt>> lastReceipt(
    ZoConnection& c, int customerId, CancelKind kind, QString* error)
{
    // There are three results. A failed read gives an empty outer optional with *error set. No
    // receipt of the kind gives an empty inner optional. Otherwise the receipt comes back.
    auto ds = fin::Read(c,
        kind == CancelKind::Payment ? QStringLiteral("Reading the last payment")
                                    : QStringLiteral("Reading the last discount"),
        QString::fromLatin1(kind == CancelKind::Payment ? kLastPayment : kLastDiscount), { customerId },
        error);
    if (!ds)
        return std::nullopt;
    if (ds->isEmpty())
        return std::optional<LastReceipt>();
    LastReceipt r;
    r.id = ds->field("ID").asInteger();
    r.amount = ds->field("AMOUNT").asMoney();
    r.received = ds->field("DATE_RECEIVED").asDateTime();
    r.creditNoteId = ds->field("CREDIT_NOTE_ID").asInteger();
    // Covered when some invoice of this customer with both receivable ids 0 has a CLOSE_DATE on or
    // after the receipt's day.
    auto closing = fin::Read(c, QStringLiteral("Reading the month closings"),
        QStringLiteral("SELECT COUNT(*) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND "
                       "ACCOUNT_RECEIVABLE_ID_END = 0 AND CUSTOMER_ID = ? AND CLOSE_DATE >= ?"),
        { customerId, r.received.date() }, error);
    if (!closing)
        return std::nullopt;
    r.covered = closing->field(0).asInteger() > 0;
    return std::optional<LastReceipt>(r);
}

CancelResult cancelStatus(CancelStatus s, const QString& error = {})
{
    CancelResult r;
    r.status = s;
    r.dbError = error;
    return r;
}

} // namespace

PaymentOverview ReadPaymentOverview(ZoConnection& c, int customerId)
{
    PaymentOverview o;
    const auto payment = lastReceipt(c, customerId, CancelKind::Payment, &o.error);
    if (!payment)
        return o;
    o.lastPayment = *payment;
    const auto discount = lastReceipt(c, customerId, CancelKind::Discount, &o.error);
    if (!discount)
        return o;
    o.lastDiscount = *discount;

    auto newest = fin::Read(c, QStringLiteral("Reading the newest receipt"),
        QStringLiteral("SELECT FIRST 1 DATE_RECEIVED FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? "
                       "ORDER BY ID DESC"),
        { customerId }, &o.error);
    if (!newest)
        return o;
    // SALE_ID <> 0 keeps only receivables raised by a sale.
    QString sql = QStringLiteral("SELECT ID, SALE_ID, DATE_TIME_UPDATED, AMOUNT FROM ACCOUNT_RECEIVABLE "
                                 "WHERE SALE_ID <> 0 AND CUSTOMER_ID = ?");
    QVariantList params { customerId };
    // With no receipt at all, no time bound is added and every credit sale is listed. Otherwise
    // only sales strictly after the newest receipt are listed, compared at the ledger's second.
    if (!newest->isEmpty()) {
        sql += QStringLiteral(" AND DATE_TIME_UPDATED > ?");
        params << CustomerLedger::toLedgerSecond(newest->field("DATE_RECEIVED").asDateTime());
    }
    sql += QStringLiteral(" ORDER BY DATE_TIME_UPDATED, ID");
    auto sales = fin::Read(c, QStringLiteral("Reading the credit sales"), sql, params, &o.error);
    if (!sales)
        return o;
    for (; !sales->eof(); sales->next())
        o.salesSince.append({ sales->field("ID").asInteger(), sales->field("SALE_ID").asInteger(),
            sales->field("DATE_TIME_UPDATED").asDateTime(), sales->field("AMOUNT").asMoney() });

    CustomerLedger ledger(&c);
    const std::optional<Money> outstanding = ledger.currentOutstanding(customerId);
    if (!outstanding) {
        o.error = ledger.lastError();
        return o;
    }
    o.outstanding = *outstanding;
    return o;
}

CancelResult CancelLastReceipt(ZoConnection& c, int customerId, CancelKind kind, int expectedReceiptId)
{
    if (!c.isConnected())
        return cancelStatus(CancelStatus::NoConnection);
    // An already open transaction is refused rather than nested.
    if (c.inTransaction())
        return cancelStatus(CancelStatus::TransactionOpen);
    DbTransaction tx(&c);
    // If begin fails but a transaction is now open, TransactionOpen is reported instead of Failed.
    if (!tx.begin())
        return cancelStatus(c.inTransaction() ? CancelStatus::TransactionOpen : CancelStatus::Failed,
            fin::Failure(c, QStringLiteral("Starting the cancel")));
    QString error;
    // A lock conflict, as IsLockConflict recognizes it, becomes Busy so the user can retry; other
    // lock errors are Failed.
    if (!fin::LockCustomer(c, customerId, &error))
        return cancelStatus(IsLockConflict(error) ? CancelStatus::Busy : CancelStatus::Failed, error);

    // Read under the lock: what another workstation did before it is seen here.
    const auto last = lastReceipt(c, customerId, kind, &error);
    if (!last)
        return cancelStatus(CancelStatus::Failed, error);
    if (!last->has_value())
        return cancelStatus(CancelStatus::NothingToCancel);
    const LastReceipt& receipt = **last;
    // An expectedReceiptId of 0 or below skips this check. Otherwise the receipt the user saw must
    // still be the last one, or Changed is returned before anything is deleted.
    if (expectedReceiptId > 0 && receipt.id != expectedReceiptId)
        return cancelStatus(CancelStatus::Changed);
    if (receipt.covered)
        return cancelStatus(CancelStatus::Covered);

    // Receipts after it hold balances that counted it. After the last payment only credits can
    // follow; after the last discount, receipts of any kind.
    auto later = fin::Read(c, QStringLiteral("Reading the later receipts"),
        kind == CancelKind::Payment
            ? QStringLiteral("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? AND "
                             "CREDIT_NOTE_ID IS NOT NULL AND ID > ?")
            : QStringLiteral("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? AND ID > ?"),
        { customerId, receipt.id }, &error);
    if (!later)
        return cancelStatus(CancelStatus::Failed, error);
    // The count decides, after the delete, whether the balances must be rectified.
    const bool laterExist = later->field(0).asInteger() > 0;

    const int deleted
        = c.execute(QStringLiteral("DELETE FROM RECEIVABLE_RECEIVED WHERE ID = ?"), { receipt.id });
    // Zero rows means the receipt vanished between the read and the delete.
    if (deleted != 1)
        return cancelStatus(CancelStatus::Failed,
            deleted < 0 ? fin::Failure(c, QStringLiteral("Deleting the receipt"))
                        : QStringLiteral("The receipt no longer exists."));
    CancelResult r;
    if (laterExist) {
        // Rectified inside the same transaction, so the delete and the corrected balances commit
        // or fail together.
        const RectifyResult fixed = RectifyInTransaction(c, customerId);
        if (!fixed.ok)
            return cancelStatus(CancelStatus::Failed, fixed.error);
        r.rectified = true;
    }
    if (!tx.commit()) {
        // The failure text is taken before rollback, so it describes the commit.
        const QString why = fin::Failure(c, QStringLiteral("Saving the cancel"));
        c.rollback();
        return cancelStatus(CancelStatus::Failed, why);
    }
    r.status = CancelStatus::Cancelled;
    r.receiptId = receipt.id;
    return r;
}

QString CancelFailedMessage(CancelKind kind, const CancelResult& r)
{
    const bool payment = kind == CancelKind::Payment;
    const QString what = payment ? QStringLiteral("payment") : QStringLiteral("discount");
    // Only the Failed case appends the database reason, after a blank line.
    const QString reason = r.dbError.isEmpty() ? QString() : QStringLiteral("\n\n") + r.dbError;
    switch (r.status) {
    case CancelStatus::Cancelled:
        return {};
    case CancelStatus::NoConnection:
        return QStringLiteral("The %1 could not be cancelled: there is no connection to the database.")
            .arg(what);
    case CancelStatus::TransactionOpen:
        return QStringLiteral(
            "The %1 could not be cancelled: another save is still in progress on this workstation. "
            "Please try again.")
            .arg(what);
    case CancelStatus::NothingToCancel:
        return QStringLiteral("This customer has no %1 to cancel.").arg(what);
    case CancelStatus::Changed:
        return QStringLiteral(
            "The last %1 of this customer has changed on another workstation. Please check it "
            "again before cancelling.")
            .arg(what);
    case CancelStatus::Covered:
        return QStringLiteral("The %1 cannot be cancelled: its month has been closed.").arg(what);
    // Busy names no kind, so it is the same text for payments and discounts.
    case CancelStatus::Busy:
        return QStringLiteral(
            "This customer's account is being updated on another workstation. Please try again.");
    case CancelStatus::Failed:
        return (payment ? QStringLiteral("Fail to cancel payment!")
                        : QStringLiteral("Fail to cancel discount!"))
            + reason;
    }
    // Reached only by a status outside the listed values.
    return {};
}

QString CancelRectifiedMessage(CancelKind kind)
{
    return QStringLiteral(
        "The balance of this customer has been rectified due to the cancelled %1. Please verify "
        "again in Customer History!")
        .arg(kind == CancelKind::Payment ? QStringLiteral("payment") : QStringLiteral("discount"));
}

} // namespace zo::cust
