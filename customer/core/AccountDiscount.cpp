/*
 * Parses and validates a discount amount, works out the figures the Discount dialog shows, and
 * writes a discount as a credit note, its SALE_RETURNED marker and a RECEIVABLE_RECEIVED receipt
 * in one transaction. GiveDiscount checks the connection, any open transaction and the amount
 * before writing anything. After the transaction begins, every failure goes through one lambda
 * that rolls back and clears the ids. The status it returns drives DiscountNotGivenMessage for the
 * user and DiscountFailureEvent for the log.
 */
#include "customer/core/AccountDiscount.h"

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "finance/core/CustomerLock.h"
#include "finance/core/FinanceSql.h"

namespace zo::cust {

namespace {

// Builds the result of a refusal made before any write: only the status is set, and every amount
// and id keeps its default.
DiscountResult refused(DiscountStatus status)
{
    DiscountResult r;
    r.status = status;
    return r;
}

} // namespace

std::optional<Money> ParseDiscount(const QString& text)
{
    return Money::parseTyped(text);
}

DiscountFigures ComputeDiscountFigures(Money outstanding, const QString& discountText)
{
    DiscountFigures f;
    const std::optional<Money> d = ParseDiscount(discountText);
    f.valid = d.has_value();
    f.discount = d.value_or(Money());
    f.balance = outstanding - f.discount;
    // A number that is not in whole cents keeps Done open, so that Done says why it is refused.
    f.doneEnabled = d ? f.discount > Money() : Money::parse(discountText).value_or(Money()) > Money();
    return f;
}

DiscountResult GiveDiscount(ZoConnection& c, const DiscountRequest& req)
{
    if (!c.isConnected())
        return refused(DiscountStatus::NoConnection);
    if (c.inTransaction())
        return refused(DiscountStatus::TransactionOpen);
    const std::optional<Money> discount = ParseDiscount(req.discountText);
    if (!discount)
        return refused(DiscountStatus::InvalidAmount);
    // Zero and negative amounts are refused here, before the transaction starts, so nothing is
    // written.
    if (*discount <= Money())
        return refused(DiscountStatus::NotAboveZero);

    DiscountResult r;
    r.discount = *discount;
    DbTransaction tx(&c);
    if (!tx.begin()) {
        // A failed begin is reported as TransactionOpen when c has a transaction open by then, and
        // as SaveFailed otherwise.
        r.status = c.inTransaction() ? DiscountStatus::TransactionOpen : DiscountStatus::SaveFailed;
        r.dbError = c.lastError();
        return r;
    }
    // Every failure after begin ends here. It guarantees a non-empty error, zeroes both ids so the
    // caller never sees the id of a rolled-back row, and rolls the transaction back.
    auto fail = [&](DiscountStatus status, const QString& error) {
        r.status = status;
        r.dbError = error.isEmpty() ? QStringLiteral("unknown error") : error;
        r.creditNoteId = 0;
        r.receiptId = 0;
        tx.rollback();
        return r;
    };

    // The customer's row is held until the commit, so that the balance read below is still the
    // newest when the receipt records it.
    QString error;
    if (!fin::LockCustomer(c, req.customerId, &error))
        return fail(IsLockConflict(error) ? DiscountStatus::Busy : DiscountStatus::SaveFailed, error);

    const qint64 creditNoteId = c.insertReturningId(
        QStringLiteral(
            "INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, REMARK) VALUES (?, 0, ?, ?) RETURNING ID"),
        { r.discount.toText(), req.userId, req.remark });
    if (creditNoteId <= 0)
        return fail(DiscountStatus::CreditNoteInsertFailed, c.lastError());
    if (c.insertReturningId(
            QStringLiteral("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY) "
                           "VALUES (-1, ?, 0) RETURNING ID"),
            { creditNoteId })
        <= 0)
        return fail(DiscountStatus::MarkerInsertFailed, c.lastError());

    const std::optional<QDateTime> stamp = fin::ReceiptStamp(c, req.customerId, &error);
    if (!stamp)
        return fail(DiscountStatus::SaveFailed, error);
    CustomerLedger ledger(&c);
    const std::optional<Money> outstanding = ledger.currentOutstanding(req.customerId);
    if (!outstanding)
        return fail(DiscountStatus::OutstandingUnreadable, ledger.lastError());
    r.outstanding = *outstanding;
    // For example, an outstanding 120.00 with a discount of 20.00 gives a balance of 100.00,
    // written as BALANCE_RECEIVABLE. A discount above what is owed gives a negative balance.
    r.balance = r.outstanding - r.discount;
    const qint64 receiptId = c.insertReturningId(
        QStringLiteral(
            "INSERT INTO RECEIVABLE_RECEIVED (AMOUNT, CREDIT_NOTE_ID, CUSTOMER_ID, BALANCE_RECEIVABLE, "
            "DATE_RECEIVED) VALUES (?, ?, ?, ?, ?) RETURNING ID"),
        { r.discount.toText(), creditNoteId, req.customerId, r.balance.toText(), *stamp });
    if (receiptId <= 0)
        return fail(DiscountStatus::ReceiptInsertFailed, c.lastError());
    // On a failed commit the connection itself is rolled back. The status becomes SaveFailed, and
    // both ids are still 0 because they are only set after a successful commit.
    if (!tx.commit()) {
        r.status = DiscountStatus::SaveFailed;
        r.dbError = c.lastError();
        c.rollback();
        return r;
    }
    r.status = DiscountStatus::Given;
    // The ids are narrowed from qint64 to int only once the commit has succeeded.
    r.creditNoteId = int(creditNoteId);
    r.receiptId = int(receiptId);
    return r;
}

QString DiscountNotGivenMessage(const DiscountResult& r)
{
    // The database error, after a blank line, is appended only to the messages of failed reads and
    // writes; refusals made before writing show fixed text.
    const QString reason = r.dbError.isEmpty() ? QString() : QStringLiteral("\n\n") + r.dbError;
    switch (r.status) {
    case DiscountStatus::Given:
        return {};
    case DiscountStatus::NoConnection:
        return QStringLiteral("The discount could not be given: there is no connection to the database.");
    case DiscountStatus::TransactionOpen:
        return QStringLiteral("The discount could not be given: another save is still in progress on this "
                              "workstation. Please try again.");
    case DiscountStatus::InvalidAmount:
        return QStringLiteral("The discount must be an amount in whole cents, such as 10.50!");
    case DiscountStatus::NotAboveZero:
        return QStringLiteral("The discount must be above 0.00!");
    case DiscountStatus::Busy:
        return QStringLiteral(
            "This customer's account is being updated on another workstation. Please try again.");
    case DiscountStatus::OutstandingUnreadable:
        return QStringLiteral(
                   "The discount could not be given: the customer's outstanding balance could not be "
                   "read.")
            + reason;
    case DiscountStatus::CreditNoteInsertFailed:
        return QStringLiteral("Failed to insert credit note record!") + reason;
    case DiscountStatus::MarkerInsertFailed:
        return QStringLiteral("Failed to insert returned sale record!") + reason;
    case DiscountStatus::ReceiptInsertFailed:
        return QStringLiteral("Failed to credit customer account!") + reason;
    case DiscountStatus::SaveFailed:
        return QStringLiteral("The discount could not be given!") + reason;
    }
    // Reached only for a status outside the listed enumerators, and gives an empty message, as
    // Given does.
    return {};
}

DiscountEvent DiscountFailureEvent(const DiscountResult& r)
{
    switch (r.status) {
    case DiscountStatus::CreditNoteInsertFailed:
        return { QStringLiteral("Insert record into CREDIT_NOTE table failed!"), QStringLiteral("SALE") };
    case DiscountStatus::MarkerInsertFailed:
        return { QStringLiteral("Insert record into SALE_RETURNED table failed!"), QStringLiteral("SALE") };
    case DiscountStatus::ReceiptInsertFailed:
        return { QStringLiteral("Insert RECEIVABLE_RECEIVED table failed!"), QStringLiteral("CUSTOMER") };
    case DiscountStatus::OutstandingUnreadable:
        return { QStringLiteral("Reading the outstanding balance for a discount failed!"),
            QStringLiteral("CUSTOMER") };
    case DiscountStatus::SaveFailed:
        return { QStringLiteral("Saving the discount failed!"), QStringLiteral("CUSTOMER") };
    // Given, and the refusals made before any write, log nothing and return an empty event.
    default:
        return {};
    }
}

} // namespace zo::cust
