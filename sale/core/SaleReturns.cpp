/*
 * Records goods coming back from a sale against a credit note, and supplies the figures, messages
 * and printed variables around it. ClampReturnQty and ComputeReturnFigures serve the return dialog
 * while quantities are edited. RecordReturn checks the request, then in one transaction locks the
 * sale items, the products and, for an account, the customer. It then writes the credit note, the
 * returned lines, the stock units and the ledger receipt, and rolls back on any failure. The
 * remaining functions turn the ReturnResult into error text, an event and module, or the credit
 * note's variables.
 */
#include "sale/core/SaleReturns.h"

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "finance/core/CustomerLock.h"
#include "inventory/core/StockUnits.h"

#include <QDateTime>

#include <algorithm>

namespace zo::sale {

// Text that is not a number, or is below 1, gives 1. The upper bound is never below 1, so a line
// with nothing returnable still yields 1. Example: "7" with 5 returnable gives 5; "-2" gives 1.
int ClampReturnQty(const QString& typed, int returnable)
{
    bool ok = false;
    const int v = typed.trimmed().toInt(&ok);
    if (!ok || v < 1)
        return 1;
    return std::min(v, std::max(returnable, 1));
}

ReturnFigures ComputeReturnFigures(
    const QVector<ReturnLine>& lines, bool account, zo::Money outstanding, bool quantitiesChanged)
{
    ReturnFigures f;
    for (const ReturnLine& l : lines)
        f.total += l.amount();
    f.doneEnabled = f.total != zo::Money();
    if (!account) {
        f.refund = f.total;
        return f;
    }
    f.outstanding = outstanding;
    // Before any quantity changes, the balance may go negative and the refund stays 0.00. Example:
    // outstanding 30.00 and total 50.00 show -20.00. After a change they show 0.00 with a 20.00
    // refund.
    f.newBalance = outstanding - f.total;
    if (!quantitiesChanged)
        return f;
    if (f.newBalance < zo::Money())
        f.newBalance = zo::Money();
    f.refund = f.total - outstanding;
    if (f.refund < zo::Money())
        f.refund = zo::Money();
    return f;
}

namespace {

// A result carrying only the status: totals are zero and creditNoteId is 0.
ReturnResult refused(ReturnStatus status)
{
    ReturnResult r;
    r.status = status;
    return r;
}

} // namespace

ReturnResult RecordReturn(ZoConnection& c, const ReturnRequest& request)
{
    // Both checks run before anything is written or locked.
    if (!c.isConnected())
        return refused(ReturnStatus::NoConnection);
    if (c.inTransaction())
        return refused(ReturnStatus::TransactionOpen);

    ReturnResult r;
    for (const ReturnLine& l : request.lines) {
        // Quantities below 1 are refused by line before any lock is taken. The total summed here
        // is what the credit note records.
        if (l.qty < 1) {
            r.status = ReturnStatus::BadQuantity;
            r.badLine = l.itemText;
            return r;
        }
        r.total += l.amount();
    }
    if (request.lines.isEmpty() || r.total <= zo::Money())
        return refused(ReturnStatus::NothingToReturn);
    const bool account = request.customerId > 0;
    // A cash sale always refunds the whole total, whatever the request says. An account sale's
    // refund must lie between 0 and the total.
    r.refund = account ? request.refund : r.total;
    if (r.refund < zo::Money() || r.refund > r.total)
        return refused(ReturnStatus::BadRefund);

    DbTransaction tx(&c);
    if (!tx.begin()) {
        // A failed begin is reported as TransactionOpen when the connection already holds a
        // transaction.
        r.status = c.inTransaction() ? ReturnStatus::TransactionOpen : ReturnStatus::SaveFailed;
        r.dbError = c.lastError();
        return r;
    }
    // Sets the failure status and error, clears creditNoteId, rolls the transaction back and
    // returns a copy of r, including the totals computed so far.
    auto fail = [&](ReturnStatus status, const QString& error = QString()) {
        r.status = status;
        r.dbError = error;
        r.creditNoteId = 0;
        tx.rollback();
        return r;
    };

    // Rows are locked in ascending product id order, so two workstations never wait in a circle.
    QVector<ReturnLine> lines = request.lines;
    // Stable, so lines of the same product keep their request order.
    std::stable_sort(lines.begin(), lines.end(),
        [](const ReturnLine& a, const ReturnLine& b) { return a.productId < b.productId; });

    // What is still returnable is read again under the line's lock: a return made meanwhile on
    // another workstation counts.
    for (const ReturnLine& l : lines) {
        auto item = c.query(
            QStringLiteral("SELECT QUANTITY, PRODUCT_ID, SALE_ID FROM SALE_ITEM WHERE ID = ? WITH LOCK"),
            { l.saleItemId });
        const QVariant returned = c.queryValue(
            QStringLiteral("SELECT COALESCE(SUM(QUANTITY), 0) FROM SALE_RETURNED WHERE SALE_ITEM_ID = ?"),
            { l.saleItemId });
        // The item must exist and belong to both the line's product and the request's sale;
        // otherwise nothing is returnable. Example: QUANTITY 5 with 3 returned earlier leaves 2,
        // so a qty of 3 fails.
        const bool sameLine = !item->isEmpty() && item->field("PRODUCT_ID").asInteger() == l.productId
            && item->field("SALE_ID").asInteger() == request.saleId;
        const int returnable = sameLine ? item->field("QUANTITY").asInteger() - returned.toInt() : 0;
        // A failed read of earlier returns is also reported as BadQuantity.
        if (!returned.isValid() || l.qty < 1 || l.qty > returnable) {
            ReturnResult bad = fail(ReturnStatus::BadQuantity);
            bad.badLine = l.itemText;
            return bad;
        }
    }

    // Then the products, in ascending id, and for a return credited to an account the customer:
    // the balance read below is then the newest when the receipt records it.
    QVector<int> products;
    for (const ReturnLine& l : lines)
        products << l.productId;
    const zo::inv::LockResult productLock = zo::inv::LockProducts(c, products);
    // A lock conflict reports Busy; any other lock error reports SaveFailed.
    if (!productLock.ok)
        return fail(productLock.conflict ? ReturnStatus::Busy : ReturnStatus::SaveFailed, productLock.error);
    std::optional<QDateTime> stamp;
    if (account) {
        QString error;
        if (!zo::fin::LockCustomer(c, request.customerId, &error))
            return fail(IsLockConflict(error) ? ReturnStatus::Busy : ReturnStatus::SaveFailed, error);
        // The receipt's DATE_RECEIVED, read while the customer is locked.
        stamp = zo::fin::ReceiptStamp(c, request.customerId, &error);
        if (!stamp)
            return fail(ReturnStatus::LedgerFailed, error);
    }

    // Amounts are written as text and the remark as UTF-8 bytes.
    const qint64 noteId = c.insertReturningId(
        QStringLiteral(
            "INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, REMARK) VALUES (?, ?, ?, ?) RETURNING ID"),
        { r.total.toText(), r.refund.toText(), request.userId, request.remark.toUtf8() });
    if (noteId <= 0)
        return fail(ReturnStatus::CreditNoteFailed, c.lastError());

    // One moment for every line, so the batch ids of this return share it.
    const QDateTime now = QDateTime::currentDateTime();
    for (const ReturnLine& l : lines) {
        const qint64 returnedId
            = c.insertReturningId(QStringLiteral("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, "
                                                 "QUANTITY) VALUES (?, ?, ?) RETURNING ID"),
                { l.saleItemId, int(noteId), l.qty });
        if (returnedId <= 0)
            return fail(ReturnStatus::ReturnedLineFailed, c.lastError());
        // Exactly one sale item row must change.
        if (c.execute(QStringLiteral("UPDATE SALE_ITEM SET SALE_RETURNED_ID = ? WHERE ID = ?"),
                { int(returnedId), l.saleItemId })
            != 1)
            return fail(ReturnStatus::SaleItemFailed, c.lastError());
        const zo::inv::UnitsResult units = zo::inv::InsertReturnedUnits(
            c, l.productId, zo::inv::ReturnedBatchId(l.productId, now), l.qty, int(returnedId));
        // The number of units added must equal the line's quantity.
        if (!units.ok || units.count != l.qty)
            return fail(ReturnStatus::StockFailed, units.error);
    }

    if (account) {
        CustomerLedger ledger(&c);
        const std::optional<zo::Money> outstanding = ledger.currentOutstanding(request.customerId);
        if (!outstanding)
            return fail(ReturnStatus::LedgerFailed, ledger.lastError());
        // Example: a total of 50.00 with a 20.00 refund credits 30.00. An outstanding balance of
        // 100.00 then becomes 70.00.
        r.credited = r.total - r.refund;
        r.balanceAfter = *outstanding - r.credited;
        if (c.execute(QStringLiteral("INSERT INTO RECEIVABLE_RECEIVED (AMOUNT, CREDIT_NOTE_ID, CUSTOMER_ID, "
                                     "BALANCE_RECEIVABLE, DATE_RECEIVED) VALUES (?, ?, ?, ?, ?)"),
                { r.credited.toText(), int(noteId), request.customerId, r.balanceAfter.toText(), *stamp })
            != 1)
            return fail(ReturnStatus::LedgerFailed, c.lastError());
    }
    if (!tx.commit()) {
        r.status = ReturnStatus::SaveFailed;
        r.dbError = c.lastError();
        // After a failed commit the connection itself is rolled back.
        c.rollback();
        return r;
    }
    r.status = ReturnStatus::Recorded;
    r.creditNoteId = int(noteId);
    return r;
}

QString ReturnNotRecordedMessage(const ReturnResult& r)
{
    // The database error is appended after a blank line, and only when one was recorded.
    const QString reason = r.dbError.isEmpty() ? QString() : QStringLiteral("\n\n") + r.dbError;
    switch (r.status) {
    case ReturnStatus::Recorded:
        return {};
    case ReturnStatus::NoConnection:
        return QStringLiteral("The return could not be made: there is no connection to the database.");
    case ReturnStatus::TransactionOpen:
        return QStringLiteral(
            "The return could not be made: another save is still in progress on this workstation. "
            "Please try again.");
    case ReturnStatus::NothingToReturn:
        return QStringLiteral("There is nothing to return!");
    case ReturnStatus::BadQuantity:
        return QStringLiteral(
            "The quantity returned for '%1' must be between 1 and the quantity still returnable! "
            "Another return of this item may have been made meanwhile.")
            .arg(r.badLine);
    case ReturnStatus::BadRefund:
        return QStringLiteral("The refund must be between 0.00 and the total returned!");
    case ReturnStatus::CreditNoteFailed:
        return QStringLiteral("Failed to insert credit note record!") + reason;
    case ReturnStatus::ReturnedLineFailed:
        return QStringLiteral("Failed to insert returned sale record!") + reason;
    case ReturnStatus::SaleItemFailed:
        return QStringLiteral("Failed to update sale item record!") + reason;
    case ReturnStatus::StockFailed:
        return QStringLiteral("Failed to put the returned items back into stock!") + reason;
    case ReturnStatus::LedgerFailed:
        return QStringLiteral("Failed to credit customer account!") + reason;
    case ReturnStatus::SaveFailed:
        return QStringLiteral("The return could not be saved!") + reason;
    case ReturnStatus::Busy:
        return QStringLiteral(
            "The return could not be made: other workstations are busy with the same products or "
            "customer.\n\nNothing has been saved. Please try again.");
    }
    // Reached only for a status value outside the enum.
    return {};
}

QString ReturnFailureEvent(const ReturnResult& r)
{
    // Only failures that happen once writing has started give an event. Validation, Busy and
    // TransactionOpen give none.
    switch (r.status) {
    case ReturnStatus::CreditNoteFailed:
        return QStringLiteral("Insert record into CREDIT_NOTE table failed!");
    case ReturnStatus::ReturnedLineFailed:
        return QStringLiteral("Insert record into SALE_RETURNED table failed!");
    case ReturnStatus::SaleItemFailed:
        return QStringLiteral("Update record into SALE_ITEM table failed!");
    case ReturnStatus::StockFailed:
        return QStringLiteral("Insert record into PRODUCT_ITEM table failed!");
    case ReturnStatus::LedgerFailed:
        return QStringLiteral("Insert RECEIVABLE_RECEIVED table failed!");
    case ReturnStatus::SaveFailed:
        return QStringLiteral("Saving the sale return failed!");
    default:
        return {};
    }
}

QString ReturnFailureModule(const ReturnResult& r)
{
    return r.status == ReturnStatus::LedgerFailed ? QStringLiteral("CUSTOMER") : QStringLiteral("SALE");
}

QVector<QPair<QString, QVariant>> CreditNoteVariables(const ReturnResult& r, const QString& customerName,
    const QString& userId, int saleId, const QString& remark, const QDateTime& at)
{
    // PreviousSaleID is zero-padded to six digits, so sale 42 gives "000042". Refundable is empty
    // whenever refund equals total, which always holds for a cash sale.
    return { { QStringLiteral("CreditNoteID"), r.creditNoteId },
        { QStringLiteral("CustomerName"), customerName }, { QStringLiteral("SalePersonID"), userId },
        { QStringLiteral("PreviousSaleID"), QStringLiteral("%1").arg(saleId, 6, 10, QLatin1Char('0')) },
        { QStringLiteral("TotalRefund"), QStringLiteral("RM ") + r.refund.toText() },
        { QStringLiteral("Refundable"),
            r.total != r.refund ? QStringLiteral("Account has been credited") : QString() },
        { QStringLiteral("DateTimeCreated"), at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) },
        { QStringLiteral("Remark"), remark } };
}

} // namespace zo::sale
