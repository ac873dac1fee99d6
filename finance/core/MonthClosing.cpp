#include "finance/core/MonthClosing.h"

#include "finance/core/CustomerLock.h"
#include "finance/core/FinanceSql.h"
#include "foundation/IndexStatistics.h"

#include <optional>

namespace zo::fin {

namespace {

constexpr int kLockAttempts = 3;

std::optional<Money> sumOf(
    ZoConnection& c, const QString& what, const QString& sql, const QVariantList& params, QString* error)
{
    auto ds = Read(c, what, sql, params, error);
    if (!ds)
        return std::nullopt;
    return ds->field("SUM").asMoney(); // an empty sum is NULL, read as 0
}

enum class MonthStep { Written, AlreadyClosed, Busy, Failed };

// Closes one month on top of the balance before it, in its own transaction. *balance becomes the
// month's closing balance when the month is closed (Written or AlreadyClosed), and stays as it
// was otherwise.
MonthStep closeOneMonth(
    ZoConnection& c, int customerId, const LedgerMonth& m, Money before, Money* balance, QString* error)
{
    if (c.inTransaction()) {
        *error = QStringLiteral("Another save is still in progress.");
        return MonthStep::Failed;
    }
    DbTransaction tx(&c);
    if (!tx.begin()) {
        *error = Failure(c, QStringLiteral("Starting the transaction"));
        return MonthStep::Failed;
    }
    if (!LockCustomer(c, customerId, error))
        return IsLockConflict(*error) ? MonthStep::Busy : MonthStep::Failed;

    // Another workstation may have closed the month while this one waited for the lock.
    const auto stored = ReadClosingAmount(c, customerId, m, error);
    if (!stored)
        return MonthStep::Failed;
    if (*stored) {
        *balance = **stored;
        return MonthStep::AlreadyClosed;
    }

    const auto invoiced = sumOf(c, QStringLiteral("Reading the invoices of %1").arg(m.caption()),
        QStringLiteral("SELECT SUM(AMOUNT) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START <> 0 "
                       "AND CUSTOMER_ID = ? AND CLOSE_DATE >= ? AND CLOSE_DATE < ?"),
        { customerId, m.firstDay(), m.end().date() }, error);
    if (!invoiced)
        return MonthStep::Failed;
    // Receipt amounts are floating point: each is taken to the cent before they are added.
    const auto received = sumOf(c, QStringLiteral("Reading the receipts of %1").arg(m.caption()),
        QStringLiteral(
            "SELECT SUM(CAST(AMOUNT AS NUMERIC(18, 2))) FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? "
            "AND ((POST_DATE IS NULL AND DATE_RECEIVED >= ? AND DATE_RECEIVED < ?) "
            "OR (POST_DATE >= ? AND POST_DATE < ?))"),
        { customerId, m.start(), m.end(), m.firstDay(), m.end().date() }, error);
    if (!received)
        return MonthStep::Failed;

    const Money closing = before + *invoiced - *received;
    if (c.execute(
            QStringLiteral("INSERT INTO INVOICE (ACCOUNT_RECEIVABLE_ID_START, ACCOUNT_RECEIVABLE_ID_END, "
                           "CUSTOMER_ID, AMOUNT, CLOSE_DATE) VALUES (0, 0, ?, ?, ?)"),
            { customerId, closing.toText(), m.lastDay() })
        != 1) {
        *error = Failure(c, QStringLiteral("Writing the closing of %1").arg(m.caption()));
        // The database keeps one closing row per customer-month: a row another workstation
        // has just written (a customer without a record takes no lock) is the month's closing.
        QString ignored;
        const auto written = ReadClosingAmount(c, customerId, m, &ignored);
        if (written && *written) {
            *balance = **written;
            return MonthStep::AlreadyClosed;
        }
        return IsLockConflict(*error) ? MonthStep::Busy : MonthStep::Failed;
    }
    if (!tx.commit()) {
        *error = Failure(c, QStringLiteral("Saving the closing of %1").arg(m.caption()));
        return IsLockConflict(*error) ? MonthStep::Busy : MonthStep::Failed;
    }
    *balance = closing;
    return MonthStep::Written;
}

} // namespace

ClosingResult CloseMonth(
    ZoConnection& c, int customerId, const LedgerMonth& month, const ClosingProgress& progress)
{
    ClosingResult r;
    r.failedMonth = month;
    if (!month.isValid()) {
        r.error = QStringLiteral("There is no such month.");
        return r;
    }
    // A month still running (or to come) has receipts and invoices yet to be written: its closing
    // row would hold a balance that is not the month's.
    if (month.end() > QDateTime::currentDateTime()) {
        r.error
            = QStringLiteral("%1 has not ended yet: only a past month can be closed.").arg(month.caption());
        return r;
    }

    // The first ledger activity: any receivable row, also one that is not a credit sale.
    auto first = Read(c, QStringLiteral("Reading the customer's first ledger activity"),
        QStringLiteral("SELECT MIN(DATE_TIME_CREATED) AS FIRST_ACTIVITY FROM ACCOUNT_RECEIVABLE "
                       "WHERE CUSTOMER_ID = ?"),
        { customerId }, &r.error);
    if (!first)
        return r;
    const QDateTime firstActivity = first->field("FIRST_ACTIVITY").asDateTime();
    if (!firstActivity.isValid() || firstActivity >= month.end()) {
        r.ok = true; // nothing to close: the balance counts 0
        return r;
    }
    const LedgerMonth firstMonth = LedgerMonth::of(firstActivity.date());

    // Continue from the newest closed month up to this one, if it lies within the activity.
    auto newest = Read(c, QStringLiteral("Reading the last closed month"),
        QStringLiteral("SELECT FIRST 1 CLOSE_DATE, AMOUNT FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 "
                       "AND CUSTOMER_ID = ? AND CLOSE_DATE < ? ORDER BY CLOSE_DATE DESC"),
        { customerId, month.end().date() }, &r.error);
    if (!newest)
        return r;
    LedgerMonth next = firstMonth;
    Money balance;
    if (!newest->isEmpty()) {
        const LedgerMonth closed = LedgerMonth::of(newest->field("CLOSE_DATE").asDate());
        if (closed == month) {
            r.ok = true;
            r.balance = newest->field("AMOUNT").asMoney();
            return r;
        }
        if (closed >= firstMonth) {
            next = closed.next();
            balance = newest->field("AMOUNT").asMoney();
        }
    }

    for (LedgerMonth m = next; m <= month; m = m.next()) {
        if (progress)
            progress(m);
        MonthStep step = MonthStep::Busy;
        for (int attempt = 0; attempt < kLockAttempts && step == MonthStep::Busy; ++attempt) {
            r.error.clear();
            const Money before = balance;
            step = closeOneMonth(c, customerId, m, before, &balance, &r.error);
        }
        if (step == MonthStep::Busy || step == MonthStep::Failed) {
            r.failedMonth = m;
            if (step == MonthStep::Busy)
                r.error = QStringLiteral(
                    "Another workstation is working on this customer's account. Please try again.");
            return r;
        }
        if (step == MonthStep::Written)
            ++r.monthsWritten;
    }
    r.ok = true;
    r.error.clear();
    r.balance = balance;
    return r;
}

CloseAccountsResult CloseAccounts(ZoConnection& c, int customerId, const QDate& today,
    const ClosingProgress& progress, const CustomerProgress& customerProgress)
{
    CloseAccountsResult out;
    if (customerId == -1)
        return out;
    const LedgerMonth target = LedgerMonth::of(today).previous();
    QString error;
    auto customers = customerId == 0
        ? Read(c, QStringLiteral("Reading the customers"),
            QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER ORDER BY ID"), {}, &error)
        : Read(c, QStringLiteral("Reading the customer"),
            QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER WHERE ID = ?"), { customerId }, &error);
    if (!customers) {
        out.failures << error;
        return out;
    }
    QVector<QPair<int, QString>> todo;
    for (; !customers->eof(); customers->next())
        todo.append({ customers->field("ID").asInteger(), customers->field("COMPANY_NAME").asString() });
    if (customerId > 0 && todo.isEmpty())
        todo.append(
            { customerId, QStringLiteral("customer %1").arg(customerId) }); // a ledger without its record

    int place = 0;
    for (const auto& [id, name] : todo) {
        if (customerProgress)
            customerProgress(++place, int(todo.size()), name);
        const ClosingResult r = CloseMonth(c, id, target, progress);
        if (r.ok)
            ++out.customersClosed;
        else
            out.failures << ClosingFailureMessage(name, r);
    }
    // A month of every customer closed marks a month of growth: the plans follow the tables.
    if (customerId == 0 && out.customersClosed > 0 && !RecomputeIndexStatistics(c, {}, &error))
        qWarning("%s", qPrintable(error));
    return out;
}

QString ClosingFailureMessage(const QString& customerName, const ClosingResult& r)
{
    return QStringLiteral(
        "The account of %1 could not be closed for %2, so the months after it stay open.\n\n%3")
        .arg(customerName, r.failedMonth.caption(), r.error);
}

} // namespace zo::fin
