/*
 * Checks and saves a customer payment of cash and cheques. Helpers used while the dialog is being
 * filled test each typed amount and cheque, and work out the figures shown. RecordPayment then
 * re-tests the whole request and, inside one transaction, locks the customer, takes the receipt
 * stamp and the outstanding balance, inserts each cheque and finally inserts the receipt that
 * lists their ids. Every post-dated test comes down to comparing MonthOf values, the first day of
 * each month. The message and event functions turn a PaymentResult's status into text for the user
 * and for the log.
 */
#include "customer/core/ReceivePayment.h"

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "finance/core/CustomerLock.h"

namespace zo::cust {

namespace {

// Column limits for the bank and the cheque number: CheckChequeEntry refuses longer text, and its
// TooLong message quotes both limits.
constexpr int kBankSize = 100;
constexpr int kChequeNoSize = 50;

// One wording of the post-dated rule, shown both when a cheque is refused on entry and when
// RecordPayment refuses the list.
const char* const kPostDatedRule = "Post-dated Cheques can only be added in a separate receipt with all the "
                                   "cheque dates having the same month "
                                   "and cannot mixed with cash payment!";

Money sumOf(const ChequeList& cheques)
{
    Money sum;
    for (const Cheque& q : cheques)
        sum += q.amount;
    return sum;
}

// Shared in the same way by the BadDate entry problem and the ChequeDateInvalid refusal.
const char* const kBadChequeDate = "The cheque date is not a valid date!";

// Every cheque complete and above 0, and the post-dated rules kept by the list as a whole (the
// dates are valid: see RecordPayment).
bool chequesValid(const ChequeList& cheques, Money cash, const QDate& today)
{
    // Whole-list check made at save time. A cheque with no bank, no number, or an amount of 0.00
    // or less fails first. A list with no post-dated cheque then passes, whatever the cash.
    for (const Cheque& q : cheques)
        if (q.bank.isEmpty() || q.chequeNo.isEmpty() || q.amount <= Money())
            return false;
    if (!IsPostDatedExists(cheques, today))
        return true;
    // With a post-dated cheque present, any cash other than 0.00 fails, and every cheque must
    // share the first cheque's month. A current cheque's month is never a later month, so this
    // also refuses current cheques mixed with post-dated ones.
    if (cash != Money())
        return false;
    for (const Cheque& q : cheques)
        if (MonthOf(q.date) != MonthOf(cheques.first().date))
            return false;
    return true;
}

// A refusal made before any write: only the status is set, so receiptId stays 0 and the amounts
// stay zero.
PaymentResult refused(PaymentStatus status)
{
    PaymentResult r;
    r.status = status;
    return r;
}

} // namespace

QDate MonthOf(const QDate& d)
{
    // An invalid date maps to a null QDate rather than to a month.
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

bool IsPostDated(const QDate& chequeDate, const QDate& today)
{
    // Comparing first days ignores the day: a cheque dated the last day of this month is current,
    // and one dated the first day of next month is post-dated.
    return MonthOf(chequeDate) > MonthOf(today);
}

bool IsPostDatedExists(const ChequeList& cheques, const QDate& today)
{
    for (const Cheque& q : cheques)
        if (IsPostDated(q.date, today))
            return true;
    return false;
}

bool CheckValidPostDatedCheque(const QDate& entered, Money cash, const ChequeList& listed, const QDate& today)
{
    // The entered cheque is tested against the cash typed and against each listed cheque. A
    // post-dated cheque is refused when the cash is above 0.00 or when a listed cheque falls in
    // another month. A current cheque is refused as soon as any listed cheque is post-dated.
    const bool postDated = IsPostDated(entered, today);
    if (postDated && cash > Money())
        return false;
    for (const Cheque& q : listed) {
        if (postDated) {
            if (MonthOf(q.date) != MonthOf(entered))
                return false;
        } else if (IsPostDated(q.date, today)) {
            return false;
        }
    }
    return true;
}

QString ChequeEntry::message() const
{
    switch (problem) {
    case ChequeProblem::None:
        break;
    case ChequeProblem::MissingFields:
        return QStringLiteral("Please filled in all fields first before adding!");
    case ChequeProblem::BadAmount:
        return QStringLiteral("The cheque amount must be an amount above 0 in whole cents, such as 150.00!");
    case ChequeProblem::BadDate:
        return QString::fromLatin1(kBadChequeDate);
    case ChequeProblem::TooLong:
        return QStringLiteral("The bank can be at most %1 characters and the cheque number at most %2!")
            .arg(kBankSize)
            .arg(kChequeNoSize);
    case ChequeProblem::PostDatedRule:
        return QString::fromLatin1(kPostDatedRule);
    }
    return {};
}

ChequeEntry CheckChequeEntry(const QString& bank, const QString& chequeNo, const QString& amountText,
    const QDate& date, Money cash, const ChequeList& listed, const QDate& today)
{
    ChequeEntry e;
    // The checks run in this order and the first failure is returned, so an entry with an empty
    // bank and a bad amount reports MissingFields. The cheque is filled in only when every check
    // passes.
    if (bank.isEmpty() || chequeNo.isEmpty() || amountText.isEmpty()) {
        e.problem = ChequeProblem::MissingFields;
        return e;
    }
    // Empty text was already refused above, so ParseCash never returns its 0.00-for-empty here.
    // Text that is not in whole cents, or that is 0.00, is BadAmount.
    const std::optional<Money> amount = ParseCash(amountText);
    if (!amount || *amount <= Money()) {
        e.problem = ChequeProblem::BadAmount;
        return e;
    }
    if (!date.isValid()) {
        e.problem = ChequeProblem::BadDate;
        return e;
    }
    if (bank.size() > kBankSize || chequeNo.size() > kChequeNoSize) {
        e.problem = ChequeProblem::TooLong;
        return e;
    }
    // The post-dated rule runs last, against the cash and the cheques already listed.
    if (!CheckValidPostDatedCheque(date, cash, listed, today)) {
        e.problem = ChequeProblem::PostDatedRule;
        return e;
    }
    e.cheque = { bank, chequeNo, date, *amount };
    return e;
}

std::optional<Money> ParseCash(const QString& text)
{
    // Blank or whitespace-only text counts as 0.00, so an empty cash box is a valid amount.
    if (text.trimmed().isEmpty())
        return Money();
    return Money::parseTyped(text);
}

PaymentFigures ComputeFigures(
    Money outstanding, const QString& cashText, const ChequeList& cheques, const QDate& today)
{
    // Example: outstanding 500.00, cash "100" and one cheque of 150.00 give a total of 250.00 and
    // a balance of 250.00. Paying 600.00 instead gives a balance of -100.00.
    PaymentFigures f;
    f.outstanding = outstanding;
    f.cheques = sumOf(cheques);
    // While a post-dated cheque is listed, the cash text is ignored: cash stays 0.00 and cashValid
    // stays true.
    f.cashEnabled = !IsPostDatedExists(cheques, today);
    if (f.cashEnabled) {
        const std::optional<Money> cash = ParseCash(cashText);
        f.cashValid = cash.has_value();
        f.cash = cash.value_or(Money());
    }
    f.total = f.cash + f.cheques;
    f.balance = f.outstanding - f.total;
    // Cash that is a number but not in whole cents keeps Done open, so that Done says why it is
    // refused.
    const Money counted = f.cashValid ? f.total : f.cheques + Money::parse(cashText).value_or(Money());
    f.doneEnabled = counted > Money();
    return f;
}

PaymentResult RecordPayment(ZoConnection& c, const PaymentRequest& p, const QDate& today)
{
    // Every input check comes before the transaction, so a refused request never locks or writes
    // anything.
    if (!c.isConnected())
        return refused(PaymentStatus::NoConnection);
    if (c.inTransaction())
        return refused(PaymentStatus::TransactionOpen);
    const std::optional<Money> cash = ParseCash(p.cashText);
    if (!cash)
        return refused(PaymentStatus::CashInvalid);
    // Dates are tested for validity before chequesValid, whose month comparisons assume valid
    // dates.
    for (const Cheque& q : p.cheques)
        if (!q.date.isValid())
            return refused(PaymentStatus::ChequeDateInvalid);
    if (!chequesValid(p.cheques, *cash, today))
        return refused(PaymentStatus::ChequesInvalid);
    PaymentResult r;
    r.total = *cash + sumOf(p.cheques);
    // Zero cash and no cheques add up to 0.00, which is refused as NothingReceived.
    if (r.total <= Money())
        return refused(PaymentStatus::NothingReceived);

    DbTransaction tx(&c);
    if (!tx.begin()) {
        // When begin fails while the connection still reports a transaction, another save holds
        // it.
        r.status = c.inTransaction() ? PaymentStatus::TransactionOpen : PaymentStatus::SaveFailed;
        r.dbError = c.lastError();
        return r;
    }
    // Every failure after begin goes through here. It rolls back, clears receiptId and supplies
    // fallback text, so the user's message always carries a reason.
    auto fail = [&](PaymentStatus status, const QString& error) {
        r.status = status;
        r.dbError = error.isEmpty() ? QStringLiteral("unknown error") : error;
        r.receiptId = 0;
        tx.rollback();
        return r;
    };

    // The balance is read under the customer's lock, right before the receipt that records it: a
    // payment, a sale on account or a cancel on another workstation waits until this one is saved.
    QString lockError;
    // IsLockConflict decides from the error text whether the lock was held elsewhere (Busy) or
    // failed in some other way.
    if (!fin::LockCustomer(c, p.customerId, &lockError))
        return fail(IsLockConflict(lockError) ? PaymentStatus::Busy : PaymentStatus::SaveFailed, lockError);
    const std::optional<QDateTime> stamp = fin::ReceiptStamp(c, p.customerId, &lockError);
    if (!stamp)
        return fail(PaymentStatus::SaveFailed, lockError);
    CustomerLedger ledger(&c);
    // The balance read here is the one before this payment. It is kept in the result and used for
    // BALANCE_RECEIVABLE.
    const std::optional<Money> outstanding = ledger.currentOutstanding(p.customerId);
    if (!outstanding)
        return fail(PaymentStatus::OutstandingUnreadable, ledger.lastError());
    r.outstanding = *outstanding;

    QDate latest;
    for (const Cheque& q : p.cheques) {
        const qint64 id = c.insertReturningId(
            QStringLiteral(
                "INSERT INTO CHEQUE (CHEQUE_NO, BANK, CHEQUE_DATE, AMOUNT) VALUES (?, ?, ?, ?) RETURNING ID"),
            { q.chequeNo, q.bank, q.date, q.amount.toText() });
        if (id <= 0)
            return fail(PaymentStatus::ChequeInsertFailed, c.lastError());
        // Each id is appended with a leading ';', so cheques 12 and 13 give ";12;13", and no
        // cheques leave the text empty.
        r.chequeIds += QLatin1Char(';') + QString::number(id);
        // Tracks the latest cheque date. A post-dated list shares one month, so this is the last
        // day its cheques fall on, and it becomes POST_DATE only when it is post-dated.
        if (!latest.isValid() || q.date > latest)
            latest = q.date;
    }
    // Example: outstanding 300.00 and a total of 350.00 write a BALANCE_RECEIVABLE of -50.00.
    r.balance = r.outstanding - r.total;
    if (latest.isValid() && IsPostDated(latest, today))
        r.postDate = latest;

    const qint64 receiptId = c.insertReturningId(
        QStringLiteral(
            "INSERT INTO RECEIVABLE_RECEIVED (AMOUNT, CHEQUE_IDS, CUSTOMER_ID, BALANCE_RECEIVABLE, REMARK, "
            "CASH, POST_DATE, DATE_RECEIVED) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID"),
        { r.total.toText(), r.chequeIds, p.customerId, r.balance.toText(), p.remark, cash->toText(),
            r.postDate.isValid() ? QVariant(r.postDate) : QVariant(QMetaType::fromType<QDate>()), *stamp });
    if (receiptId <= 0)
        return fail(PaymentStatus::ReceiptInsertFailed, c.lastError());
    // On a commit failure the connection is rolled back directly, receiptId stays 0 and the status
    // is SaveFailed.
    if (!tx.commit()) {
        r.status = PaymentStatus::SaveFailed;
        r.dbError = c.lastError();
        c.rollback();
        return r;
    }
    r.status = PaymentStatus::Recorded;
    r.receiptId = int(receiptId);
    return r;
}

QString PaymentNotRecordedMessage(const PaymentResult& r)
{
    // The database error, when there is one, follows after a blank line. Refusals made before any
    // write carry none.
    const QString reason = r.dbError.isEmpty() ? QString() : QStringLiteral("\n\n") + r.dbError;
    switch (r.status) {
    case PaymentStatus::Recorded:
        return {};
    case PaymentStatus::NoConnection:
        return QStringLiteral("The payment could not be recorded: there is no connection to the database.");
    case PaymentStatus::TransactionOpen:
        return QStringLiteral("The payment could not be recorded: another save is still in progress on this "
                              "workstation. Please try again.");
    case PaymentStatus::NothingReceived:
        return QStringLiteral("There is no amount received to record!");
    case PaymentStatus::CashInvalid:
        return QStringLiteral("The cash received must be an amount in whole cents, such as 10.50!");
    case PaymentStatus::ChequeDateInvalid:
        return QString::fromLatin1(kBadChequeDate);
    case PaymentStatus::ChequesInvalid:
        return QString::fromLatin1(kPostDatedRule);
    case PaymentStatus::OutstandingUnreadable:
        return QStringLiteral(
                   "The payment could not be recorded: the customer's outstanding balance could not be "
                   "read.")
            + reason;
    case PaymentStatus::ChequeInsertFailed:
        return QStringLiteral("Failed to insert cheque payment record!") + reason;
    case PaymentStatus::ReceiptInsertFailed:
        return QStringLiteral("Failed to insert customer receivable payment record!") + reason;
    case PaymentStatus::Busy:
        return QStringLiteral(
            "This customer's account is being updated on another workstation. Please try again.");
    case PaymentStatus::SaveFailed:
        return QStringLiteral("The payment could not be recorded!") + reason;
    }
    return {};
}

QString PaymentFailureEvent(const PaymentResult& r)
{
    // Only statuses reached after the transaction began produce an event; refusals give empty
    // text.
    switch (r.status) {
    case PaymentStatus::ChequeInsertFailed:
        return QStringLiteral("Insert CHEQUE table failed!");
    case PaymentStatus::ReceiptInsertFailed:
        return QStringLiteral("Insert RECEIVABLE_RECEIVED table failed!");
    case PaymentStatus::OutstandingUnreadable:
        return QStringLiteral("Reading the outstanding balance for a payment failed!");
    case PaymentStatus::SaveFailed:
        return QStringLiteral("Saving the payment failed!");
    default:
        return {};
    }
}

int LatestPaymentId(ZoConnection& c, int customerId)
{
    // The highest id stands for the latest payment, and the CREDIT_NOTE_ID test leaves discounts
    // out.
    return c
        .queryValue(QStringLiteral("SELECT MAX(ID) FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? AND "
                                   "CREDIT_NOTE_ID IS NULL"),
            { customerId })
        .toInt();
}

} // namespace zo::cust
