/*
 * Computes the payment window's balance and writes a paid sale. WriteSale checks the connection,
 * the user and that no transaction is open. It then repeats writeOnce while it reports Busy,
 * within kSaleRetryBudgetMs, pausing between attempts. writeOnce does the whole save in one
 * DbTransaction, taking the product locks and, for a credit sale, the customer lock before any
 * insert. Every failure goes through failed, which rolls back and turns a lock conflict into Busy.
 * The message helpers turn a WriteResult into the cashier's text, the event text and the pole
 * display lines.
 */
#include "sale/core/PaymentLogic.h"

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLock.h"
#include "foundation/General.h"
#include "inventory/core/StockUnits.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <optional>

namespace zo::sale {

BalanceState ComputeBalance(const QString& receivedText, zo::Money grandTotal, bool credit)
{
    BalanceState s;
    // Blank text stays valid with received at zero. Example: total 50.00 and an empty edit give
    // balance -50.00, with Done enabled only for credit.
    const QString t = receivedText.trimmed();
    if (!t.isEmpty()) {
        const std::optional<zo::Money> m = zo::Money::parse(t);
        // Only digits and one '.' reach the edit; anything else is not an amount.
        s.valid = m.has_value() && !t.startsWith(QLatin1Char('-')) && !t.startsWith(QLatin1Char('+'))
            && !t.contains(QLatin1Char(',')) && !t.contains(QLatin1String("RM"), Qt::CaseInsensitive);
        if (s.valid)
            s.received = *m;
    }
    if (!s.valid) {
        // An invalid amount leaves doneEnabled and skyBlue false, so the sale cannot be finished.
        s.caption = QStringLiteral("-");
        return s;
    }
    // Example: 100.00 received against 87.50 gives 12.50, Done enabled and sky blue for cash.
    // 80.00 received gives -7.50, with Done enabled only for credit; credit is never sky blue.
    s.balance = s.received - grandTotal;
    s.caption = s.balance.toText();
    const bool covered = s.balance >= zo::Money {};
    s.doneEnabled = covered || credit;
    s.skyBlue = covered && !credit;
    return s;
}

namespace {

WriteResult failed(WriteStatus status, DbTransaction& tx, const QString& dbError)
{
    WriteResult r;
    // A lock conflict becomes Busy whatever status was asked for, so WriteSale retries it; the
    // rollback happens before the result is returned.
    r.status = IsLockConflict(dbError) ? WriteStatus::Busy : status;
    r.dbError = dbError;
    tx.rollback();
    return r;
}

WriteResult failed(WriteStatus status, DbTransaction& tx, ZoConnection* c)
{
    return failed(status, tx, c->lastError());
}

// One attempt: everything in one transaction, locks first.
WriteResult writeOnce(ZoConnection* c, const SaleRecord& sale, const QVector<SaleLine>& lines)
{
    WriteResult r;
    DbTransaction tx(c);
    if (!tx.begin(kSaleLockWaitSeconds)) {
        // A begin that fails while the connection is already in a transaction is reported as
        // TransactionOpen, not as a plain failure.
        r.status = c->inTransaction() ? WriteStatus::TransactionOpen : WriteStatus::SaveFailed;
        r.dbError = c->lastError();
        return r;
    }
    // Products in ascending id, then the customer whose receivable this sale adds: an invoice run
    // that locks the customer row then sees every receivable of its range committed.
    QVector<int> products;
    for (const SaleLine& l : lines)
        products << l.productId;
    // The product locks come before any insert, so a conflict surfaces before anything is written.
    const zo::inv::LockResult productLock = zo::inv::LockProducts(*c, products);
    if (!productLock.ok)
        return failed(WriteStatus::SaveFailed, tx, productLock.error);
    // A sale on account is stamped under the customer's lock, after the customer's newest receipt,
    // so that the balance counts it (a cash sale takes the database's time).
    QVariant stamp(QMetaType::fromType<QDateTime>());
    // Without a customer id above zero, no customer lock is taken and the stamp stays null.
    if (sale.credit && sale.customerId > 0) {
        QString error;
        if (!zo::fin::LockCustomer(*c, sale.customerId, &error))
            return failed(WriteStatus::SaveFailed, tx, error);
        const std::optional<QDateTime> at = zo::fin::CreditSaleStamp(*c, sale.customerId, &error);
        if (!at)
            return failed(WriteStatus::SaveFailed, tx, error);
        stamp = *at;
    }

    const qint64 saleId = c->insertReturningId(
        QStringLiteral(
            "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, TOTAL_PAYMENT, "
            "CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID"),
        { sale.customerId, sale.userId, sale.totalAmount.toText(), sale.discount.toText(),
            sale.credit ? 1 : 0, sale.totalPayment.toText(), sale.cashCustomerName, stamp });
    // An id of zero or less means the insert returned none.
    if (saleId <= 0)
        return failed(WriteStatus::SaleInsertFailed, tx, c);

    for (const SaleLine& l : lines) {
        // Each line must insert exactly one row; any other count abandons the whole sale.
        if (c->execute(
                QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                               "VALUES (?, ?, ?, ?, ?)"),
                { int(saleId), l.productId, l.qty, l.unitPrice.toText(), l.adjustment.toText() })
            != 1)
            return failed(WriteStatus::ItemInsertFailed, tx, c);
        // The sold units go oldest purchase first; a sale writes no stock movement row. The product
        // is locked, so the units found are the units there are.
        const zo::inv::UnitsResult removed = zo::inv::DeleteOldestUnits(*c, l.productId, l.qty, nullptr);
        if (!removed.ok)
            return failed(WriteStatus::SaveFailed, tx, removed.error);
        // Fewer units removed than sold means the stock no longer covers the line. The rollback
        // undoes the removals already done, and the line is named for the message.
        if (removed.count < l.qty) {
            WriteResult s = failed(WriteStatus::StockShort, tx, QString());
            s.shortLine = l.stockId + QStringLiteral(" - ") + l.description;
            return s;
        }
    }
    // The receivable is written only for a credit sale, with the sale row's stamp; its failure is
    // reported as ItemInsertFailed.
    if (sale.credit
        && c->execute(QStringLiteral(
                          "INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) "
                          "VALUES (?, ?, ?, ?)"),
               { int(saleId), sale.customerId, sale.totalAmount.toText(), stamp })
            != 1)
        return failed(WriteStatus::ItemInsertFailed, tx, c);
    if (!tx.commit()) {
        // A commit refused for a lock conflict is retried like any other conflict.
        r.status = IsLockConflict(c->lastError()) ? WriteStatus::Busy : WriteStatus::SaveFailed;
        r.dbError = c->lastError();
        return r;
    }
    r.status = WriteStatus::Written;
    r.saleId = int(saleId);
    return r;
}

} // namespace

WriteResult WriteSale(
    ZoConnection* c, const SaleRecord& sale, const QVector<SaleLine>& lines, const SaleRetryHook& beforeRetry)
{
    WriteResult r;
    // Without a usable connection the default status NoConnection is returned.
    if (!c || !c->isConnected())
        return r;
    // Every sale names the user who made it: with nobody logged in nothing is written.
    if (sale.userId.trimmed().isEmpty()) {
        r.status = WriteStatus::SaveFailed;
        r.dbError = QStringLiteral("Nobody is logged in.");
        return r;
    }
    // An open transaction on this connection belongs to another save; nothing is attempted.
    if (c->inTransaction()) {
        r.status = WriteStatus::TransactionOpen;
        return r;
    }
    QElapsedTimer clock;
    clock.start();
    for (int attempts = 1;; ++attempts) {
        r = writeOnce(c, sale, lines);
        // Only Busy is retried, and not once 15000 ms have passed since before the first attempt;
        // the last attempt's result is returned unchanged.
        if (r.status != WriteStatus::Busy || clock.elapsed() >= kSaleRetryBudgetMs)
            return r;
        // The hook sees 1 after the first attempt, 2 after the second, and so on.
        if (beforeRetry && !beforeRetry(attempts))
            return r;
        // A short pause that differs between workstations, so that two that met do not meet again.
        QThread::msleep(
            std::min(200, 5 * attempts) + QRandomGenerator::global()->bounded(10 * std::min(attempts, 10)));
    }
}

QString SaleNotWrittenMessage(const WriteResult& r)
{
    switch (r.status) {
    case WriteStatus::Written:
        return {};
    case WriteStatus::SaleInsertFailed:
        return QStringLiteral("Failed to insert sale record!");
    case WriteStatus::ItemInsertFailed:
        return QStringLiteral("Failed to insert Sale Item record!");
    case WriteStatus::StockShort:
        return QStringLiteral("Stock quantity for '") + r.shortLine
            + QStringLiteral("' is not enough now!\n\nThe sale has not been saved. Please return to POS "
                             "window to rectify.");
    case WriteStatus::TransactionOpen:
        return QStringLiteral(
            "The sale could not be saved: another save is still in progress. Please try again.");
    case WriteStatus::Busy:
        return QStringLiteral(
            "The sale could not be saved: other workstations are busy with the same products or "
            "customer.\n\nNothing has been saved. Please try again.");
    // These share the generic text, with the database's error appended when there is one.
    case WriteStatus::NoConnection:
    case WriteStatus::SaveFailed:
        break;
    }
    return QStringLiteral("The sale could not be saved!")
        + (r.dbError.isEmpty() ? QString() : QStringLiteral("\n\n") + r.dbError);
}

QString SaleFailureEvent(const WriteResult& r)
{
    switch (r.status) {
    case WriteStatus::SaleInsertFailed:
        return QStringLiteral("Insert record into SALE table failed!");
    case WriteStatus::ItemInsertFailed:
        return QStringLiteral("Insert record into SALE_ITEM table failed!");
    case WriteStatus::SaveFailed:
        return QStringLiteral("Saving the sale failed!");
    case WriteStatus::Busy:
        return QStringLiteral("Saving the sale gave up waiting for other workstations.");
    // Written, StockShort, TransactionOpen and NoConnection give no event text.
    default:
        return {};
    }
}

PoleTexts PaidPoleTexts(bool credit, const QString& balanceCaption)
{
    if (credit)
        return { QStringLiteral("  Account debited."), QStringLiteral("    Thanks You!") };
    // For cash the balance caption follows the currency text; for credit no amount is shown.
    return { QStringLiteral("Balance: RM ") + balanceCaption, QStringLiteral("    Thanks You!") };
}

} // namespace zo::sale
