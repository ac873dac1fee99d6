/*
 * Creates and cancels a customer's invoices as rows of INVOICE, and reads them back. An invoice
 * row holds a nonzero ACCOUNT_RECEIVABLE_ID_START and, with its end id, the range of credit-sale
 * receivables whose amounts it sums; rows with a zero start are month closings, which limit the
 * close dates allowed. Each write runs in generateOnce or cancelOnce inside its own transaction,
 * locking the customer before reading the state it depends on. GenerateInvoice and CancelInvoice
 * repeat an attempt up to three times while it ends Busy, and InvoiceMessage turns a result into
 * the window's text.
 */
#include "finance/core/InvoiceLogic.h"

#include "finance/core/CustomerLock.h"
#include "finance/core/FinanceSql.h"
#include "finance/core/LedgerMonth.h"

namespace zo::fin {

namespace {

// A lock held by another workstation is waited for (the connection's lock timeout) and then
// tried again a few times before the user is told to try later.
constexpr int kLockAttempts = 3;

// Reads the dataset's current row; the query must select every column named in kInvoiceColumns.
InvoiceRecord recordOf(const ZoDataSet& ds)
{
    InvoiceRecord r;
    r.id = ds.field("ID").asInteger();
    r.customerId = ds.field("CUSTOMER_ID").asInteger();
    r.closeDate = ds.field("CLOSE_DATE").asDate();
    r.receivableStart = ds.field("ACCOUNT_RECEIVABLE_ID_START").asInteger();
    r.receivableEnd = ds.field("ACCOUNT_RECEIVABLE_ID_END").asInteger();
    r.amount = ds.field("AMOUNT").asMoney();
    r.invoiceNo = ds.field("INVOICE_NO").asInteger();
    return r;
}

const char* const kInvoiceColumns = "ID, CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
                                    "ACCOUNT_RECEIVABLE_ID_END, AMOUNT, INVOICE_NO";

InvoiceResult resultOf(InvoiceStatus status, const QString& error = {})
{
    InvoiceResult r;
    r.status = status;
    r.error = error;
    return r;
}

// Opens the transaction of a write; nothing when the connection is inside another one.
std::optional<InvoiceResult> begin(ZoConnection& c, DbTransaction& tx)
{
    // A write never runs inside a transaction it did not open. A begin that fails yet leaves the
    // connection in a transaction is reported as TransactionOpen too; any other failed begin is
    // reported as Failed, with the connection's error.
    if (c.inTransaction())
        return resultOf(InvoiceStatus::TransactionOpen);
    if (!tx.begin())
        return resultOf(c.inTransaction() ? InvoiceStatus::TransactionOpen : InvoiceStatus::Failed,
            Failure(c, QStringLiteral("Starting the transaction")));
    return std::nullopt;
}

InvoiceResult generateOnce(ZoConnection& c, int customerId, const QDate& closeDate)
{
    DbTransaction tx(&c);
    if (auto refused = begin(c, tx))
        return *refused;

    // A second workstation waits here until the first has written its invoice, then starts
    // after that invoice.
    QString error;
    if (!LockCustomer(c, customerId, &error))
        return resultOf(IsLockConflict(error) ? InvoiceStatus::Busy : InvoiceStatus::Failed, error);

    const auto state = ReadInvoiceState(c, customerId, &error);
    if (!state)
        return resultOf(InvoiceStatus::Failed, error);
    // With no earlier invoice and no closed month, earliestCloseDate is invalid and any date
    // passes; a date equal to it is accepted.
    if (state->earliestCloseDate.isValid() && closeDate < state->earliestCloseDate)
        return resultOf(InvoiceStatus::CloseDateTooEarly);

    // New credit sales are this customer's receivables with SALE_ID <> 0, created before the end
    // of the close day and numbered after the last invoiced id. MIN and MAX give one row holding
    // nulls when nothing matches, which is why FIRST_ID is tested for null instead of the result
    // for emptiness. Ids inside the range that belong to other customers are left out of the sum
    // by the same filters in the insert.
    auto range = Read(c, QStringLiteral("Reading the new credit sales"),
        QStringLiteral("SELECT MIN(ID) AS FIRST_ID, MAX(ID) AS LAST_ID FROM ACCOUNT_RECEIVABLE "
                       "WHERE SALE_ID <> 0 AND CUSTOMER_ID = ? AND DATE_TIME_CREATED < ? AND ID > ?"),
        { customerId, DayEnd(closeDate), state->lastInvoicedReceivableId() }, &error);
    if (!range)
        return resultOf(InvoiceStatus::Failed, error);
    if (range->field("FIRST_ID").isNull())
        return resultOf(InvoiceStatus::NoNewSale);
    const int first = range->field("FIRST_ID").asInteger();
    const int last = range->field("LAST_ID").asInteger();

    // The amount is the sum over exactly the range the row records.
    const qint64 id = c.insertReturningId(
        QStringLiteral("INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
                       "ACCOUNT_RECEIVABLE_ID_END, AMOUNT) VALUES (?, ?, ?, ?, "
                       "(SELECT COALESCE(SUM(AMOUNT), 0) FROM ACCOUNT_RECEIVABLE "
                       "WHERE SALE_ID <> 0 AND CUSTOMER_ID = ? AND ID BETWEEN ? AND ?)) RETURNING ID"),
        { customerId, closeDate, first, last, customerId, first, last });
    if (id <= 0)
        return resultOf(InvoiceStatus::Failed, Failure(c, QStringLiteral("Writing the invoice")));

    // The row is read back inside the same transaction, so the result carries the stored row,
    // including the INVOICE_NO that the insert itself does not write.
    const auto written = ReadInvoice(c, int(id), &error);
    if (!written)
        return resultOf(InvoiceStatus::Failed, error);
    if (!tx.commit())
        return resultOf(InvoiceStatus::Failed, Failure(c, QStringLiteral("Saving the invoice")));
    InvoiceResult r = resultOf(InvoiceStatus::Done);
    r.invoice = *written;
    return r;
}

InvoiceResult cancelOnce(ZoConnection& c, int invoiceId)
{
    DbTransaction tx(&c);
    if (auto refused = begin(c, tx))
        return *refused;

    QString error;
    // Only rows with a nonzero start are invoices, so asking to cancel a month's closing row by
    // its id ends as NotFound.
    const QString readInvoice
        = QStringLiteral("SELECT %1 FROM INVOICE WHERE ID = ? AND ACCOUNT_RECEIVABLE_ID_START <> 0")
              .arg(QLatin1String(kInvoiceColumns));
    auto row = Read(c, QStringLiteral("Reading the invoice"), readInvoice, { invoiceId }, &error);
    if (!row)
        return resultOf(InvoiceStatus::Failed, error);
    if (row->isEmpty())
        return resultOf(InvoiceStatus::NotFound);
    // The customer is known only from the row, so the row is read once before the lock to find
    // whom to lock.
    if (!LockCustomer(c, row->field("CUSTOMER_ID").asInteger(), &error))
        return resultOf(IsLockConflict(error) ? InvoiceStatus::Busy : InvoiceStatus::Failed, error);
    // Read again under the lock: another workstation may have cancelled it meanwhile.
    row = Read(c, QStringLiteral("Reading the invoice"), readInvoice, { invoiceId }, &error);
    if (!row)
        return resultOf(InvoiceStatus::Failed, error);
    if (row->isEmpty())
        return resultOf(InvoiceStatus::NotFound);
    const InvoiceRecord invoice = recordOf(*row);

    // There are three outcomes: no value for a failed read, false for a refusal and true for
    // allowed.
    const auto allowed = CanCancelInvoice(c, invoice, &error);
    if (!allowed)
        return resultOf(InvoiceStatus::Failed, error);
    if (!*allowed)
        return resultOf(InvoiceStatus::NotAllowed);

    if (c.execute(QStringLiteral("DELETE FROM INVOICE WHERE ID = ?"), { invoiceId }) != 1)
        return resultOf(InvoiceStatus::Failed, Failure(c, QStringLiteral("Deleting the invoice")));
    if (!tx.commit())
        return resultOf(InvoiceStatus::Failed, Failure(c, QStringLiteral("Saving the cancellation")));

    // Generators stand outside transactions, so the number is given back only after the delete
    // is saved, and only while no invoice holds it or a later number.
    InvoiceResult r = resultOf(InvoiceStatus::Done);
    r.invoice = invoice;
    // Inside the block, GEN_ID(g, 0) reads the generator, and the outer GEN_ID adds N - 1 minus
    // that value, which moves the generator to N - 1. With the generator at 12 and invoice 12
    // cancelled, it steps by -1 to 11, so the next invoice is numbered 12 again. When any invoice
    // holds N or more, the generator is left alone.
    const int given
        = c.execute(QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE X BIGINT; BEGIN "
                                   "IF (NOT EXISTS (SELECT 1 FROM INVOICE WHERE INVOICE_NO >= :N)) THEN "
                                   "X = GEN_ID(GEN_INVOICE_NO, :N - 1 - GEN_ID(GEN_INVOICE_NO, 0)); END"),
            { invoice.invoiceNo });
    // Reuse is judged by reading the generator back, not from the block's result, and a negative
    // result from execute gives false. The status stays Done either way, since the delete is
    // already saved.
    r.numberReused = given >= 0
        && c.queryValue(QStringLiteral("SELECT GEN_ID(GEN_INVOICE_NO, 0) FROM RDB$DATABASE")).toLongLong()
            == invoice.invoiceNo - 1;
    return r;
}

} // namespace

// The earliest allowed close date is the later of the day after the last invoice's close date and
// the day after the last closed month. The last invoice is the one with the highest ID, not the
// latest date.
std::optional<InvoiceState> ReadInvoiceState(ZoConnection& c, int customerId, QString* error)
{
    InvoiceState s;
    auto closing = Read(c, QStringLiteral("Reading the last closed month"),
        QStringLiteral("SELECT FIRST 1 CLOSE_DATE FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 "
                       "AND CUSTOMER_ID = ? ORDER BY CLOSE_DATE DESC"),
        { customerId }, error);
    if (!closing)
        return std::nullopt;
    if (!closing->isEmpty())
        s.lastClosedMonthEnd = LedgerMonth::of(closing->field("CLOSE_DATE").asDate()).lastDay();

    auto last = Read(c, QStringLiteral("Reading the last invoice"),
        QStringLiteral("SELECT FIRST 1 %1 FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START <> 0 "
                       "AND CUSTOMER_ID = ? ORDER BY ID DESC")
            .arg(QLatin1String(kInvoiceColumns)),
        { customerId }, error);
    if (!last)
        return std::nullopt;
    if (!last->isEmpty()) {
        s.last = recordOf(*last);
        s.earliestCloseDate = s.last->closeDate.addDays(1);
    }
    // For example, an invoice closed on the 10th of a closed month gives a first candidate of the
    // 11th, which the closing then moves to the 1st of the next month.
    if (s.lastClosedMonthEnd.isValid()
        && (!s.earliestCloseDate.isValid() || s.earliestCloseDate <= s.lastClosedMonthEnd))
        s.earliestCloseDate = s.lastClosedMonthEnd.addDays(1);
    return s;
}

std::optional<InvoiceRecord> ReadInvoice(ZoConnection& c, int invoiceId, QString* error)
{
    auto ds = Read(c, QStringLiteral("Reading invoice %1").arg(invoiceId),
        QStringLiteral("SELECT %1 FROM INVOICE WHERE ID = ?").arg(QLatin1String(kInvoiceColumns)),
        { invoiceId }, error);
    if (!ds)
        return std::nullopt;
    // An id with no row is also reported as nothing, with a message naming the id.
    if (ds->isEmpty()) {
        if (error)
            *error = QStringLiteral("Invoice %1 does not exist.").arg(invoiceId);
        return std::nullopt;
    }
    return recordOf(*ds);
}

std::optional<QVector<InvoiceRecord>> ReadInvoicesOfYear(
    ZoConnection& c, int customerId, int year, QString* error)
{
    // The year is covered as the half-open span from its first day to the next year's first day,
    // ordered by invoice number and then by id.
    auto ds = Read(c, QStringLiteral("Reading the invoices of %1").arg(year),
        QStringLiteral("SELECT %1 FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START <> 0 AND CUSTOMER_ID = ? "
                       "AND CLOSE_DATE >= ? AND CLOSE_DATE < ? ORDER BY INVOICE_NO, ID")
            .arg(QLatin1String(kInvoiceColumns)),
        { customerId, QDate(year, 1, 1), QDate(year + 1, 1, 1) }, error);
    if (!ds)
        return std::nullopt;
    QVector<InvoiceRecord> out;
    for (; !ds->eof(); ds->next())
        out << recordOf(*ds);
    return out;
}

InvoiceResult GenerateInvoice(ZoConnection& c, int customerId, const QDate& closeDate)
{
    // These date checks need no database, so they come before any attempt; a close date of today
    // is allowed.
    if (!closeDate.isValid())
        return resultOf(InvoiceStatus::NoCloseDate);
    if (closeDate > QDate::currentDate())
        return resultOf(InvoiceStatus::CloseDateTooLate);
    InvoiceResult r;
    // Only Busy leads to another attempt, each in a fresh transaction, and after three Busy
    // results Busy is returned. Every other status, Done included, ends the loop at once.
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        r = generateOnce(c, customerId, closeDate);
        if (r.status != InvoiceStatus::Busy)
            break;
    }
    return r;
}

std::optional<bool> CanCancelInvoice(ZoConnection& c, const InvoiceRecord& invoice, QString* error)
{
    // The number must be the highest among all customers' invoices, not only this customer's; an
    // empty table gives a null MAX, which refuses.
    auto newest = Read(c, QStringLiteral("Reading the newest invoice number"),
        QStringLiteral("SELECT MAX(INVOICE_NO) FROM INVOICE"), {}, error);
    if (!newest)
        return std::nullopt;
    if (newest->field("MAX").isNull() || newest->field("MAX").asInteger() != invoice.invoiceNo)
        return false;
    // In addition, no closing row of this customer may lie on or after the invoice's close date.
    auto closed = Read(c, QStringLiteral("Reading the closed months"),
        QStringLiteral("SELECT FIRST 1 ID FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 "
                       "AND ACCOUNT_RECEIVABLE_ID_END = 0 AND CUSTOMER_ID = ? AND CLOSE_DATE >= ?"),
        { invoice.customerId, invoice.closeDate }, error);
    if (!closed)
        return std::nullopt;
    return closed->isEmpty();
}

InvoiceResult CancelInvoice(ZoConnection& c, int invoiceId)
{
    InvoiceResult r;
    // A cancel that found the customer locked starts over and reads the invoice again.
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        r = cancelOnce(c, invoiceId);
        if (r.status != InvoiceStatus::Busy)
            break;
    }
    return r;
}

QString InvoiceMessage(const InvoiceResult& r, bool cancelling)
{
    // The error is added after a blank line, and only for Failed, since every other case returns
    // before it is used.
    const QString why = r.error.isEmpty() ? QString() : QStringLiteral("\n\n") + r.error;
    switch (r.status) {
    // A successful generation gives empty text; a successful cancel speaks only when its number
    // could not be given back.
    case InvoiceStatus::Done:
        if (cancelling && !r.numberReused)
            return QStringLiteral(
                "The invoice is cancelled. A later invoice number is already in use, so number %1 "
                "will not be given again.")
                .arg(r.invoice.invoiceNo);
        return {};
    case InvoiceStatus::NoNewSale:
        return QStringLiteral("No new sale to generate invoice!");
    case InvoiceStatus::NoCloseDate:
        return QStringLiteral("Please choose a close date.");
    case InvoiceStatus::CloseDateTooEarly:
        return QStringLiteral(
            "Close Date cannot be earlier than the last close date!\n\nThe close date must lie after "
            "the last invoice's close date and after the last closed month.");
    case InvoiceStatus::CloseDateTooLate:
        return QStringLiteral("Close Date cannot be later than today!");
    case InvoiceStatus::NotAllowed:
        return QStringLiteral(
            "Only last invoice can be cancelled, and only while no month on or after its date is "
            "closed!");
    case InvoiceStatus::NotFound:
        return QStringLiteral("The invoice no longer exists: another workstation has cancelled it.");
    case InvoiceStatus::Busy:
        return QStringLiteral(
            "Another workstation is working on the invoices of this customer. Please try again.");
    case InvoiceStatus::TransactionOpen:
        return QStringLiteral("Another save is still in progress. Please try again.");
    case InvoiceStatus::Failed:
        break;
    }
    return (cancelling ? QStringLiteral("Fail to cancel invoice!") : QStringLiteral("Invoice insert failed!"))
        + why;
}

} // namespace zo::fin
