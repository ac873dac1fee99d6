#include "finance/core/CustomerLedger.h"

#include "dataaccess/Connection.h"

namespace zo {

namespace {

// The cut-off of a customer without receipts: before every row of the ledger.
QDateTime noReceiptCutOff()
{
    return QDateTime(QDate(1899, 12, 31), QTime(0, 0));
}

// Only the newest receipt is read: FIRST 1 gives the same row as reading every receipt of the
// customer newest first and taking the first, without fetching the rest.
const char* const kNewestReceipt
    = "SELECT FIRST 1 AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED FROM RECEIVABLE_RECEIVED "
      "WHERE CUSTOMER_ID = ? ORDER BY ID DESC";
const char* const kNewestReceiptBefore
    = "SELECT FIRST 1 AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED FROM RECEIVABLE_RECEIVED "
      "WHERE CUSTOMER_ID = ? AND DATE_RECEIVED < ? ORDER BY ID DESC";
const char* const kCreditSalesAfter
    = "SELECT SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 AND CUSTOMER_ID = ? "
      "AND DATE_TIME_CREATED > ?";
const char* const kCreditSalesBetween
    = "SELECT SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 AND CUSTOMER_ID = ? "
      "AND DATE_TIME_CREATED > ? AND DATE_TIME_CREATED <= ?";
const char* const kCreditSalesBefore
    = "SELECT SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 AND CUSTOMER_ID = ? "
      "AND DATE_TIME_CREATED > ? AND DATE_TIME_CREATED < ?";

// For each customer: the newest receipt's balance and the credit sales created after the second
// it was received (DATEDIFF counts whole seconds, so the base and the cut-off are that second
// exactly, as toLedgerSecond takes it), or every credit sale without a receipt.
const char* const kOutstandingOfAll
    = "SELECT C.ID, R.BALANCE_RECEIVABLE, "
      "(SELECT SUM(A.AMOUNT) FROM ACCOUNT_RECEIVABLE A WHERE A.SALE_ID <> 0 AND A.CUSTOMER_ID = C.ID "
      "AND A.DATE_TIME_CREATED > COALESCE(DATEADD(DATEDIFF(SECOND FROM TIMESTAMP '1899-12-31 00:00:00' "
      "TO R.DATE_RECEIVED) SECOND TO TIMESTAMP '1899-12-31 00:00:00'), TIMESTAMP '1899-12-31 00:00:00')) "
      "AS SALES "
      "FROM CUSTOMER C LEFT JOIN RECEIVABLE_RECEIVED R ON R.ID = "
      "(SELECT MAX(X.ID) FROM RECEIVABLE_RECEIVED X WHERE X.CUSTOMER_ID = C.ID)";

} // namespace

std::optional<QHash<int, Money>> CustomerLedger::currentOutstandingOfAll(const std::function<bool()>& rowRead)
{
    m_error.clear();
    if (!m_c) {
        fail(QStringLiteral("Reading the balances"), QStringLiteral("Not connected to the database."));
        return std::nullopt;
    }
    QHash<int, Money> out;
    const bool ok = m_c->forEachRow(kOutstandingOfAll, {}, [&](const ZoRecord& row) {
        out.insert(row.field("ID").asInteger(),
            row.field("BALANCE_RECEIVABLE").asMoney() + row.field("SALES").asMoney());
        return !rowRead || rowRead();
    });
    if (!ok) {
        fail(QStringLiteral("Reading the balances of the customers"), m_c->lastError());
        return std::nullopt;
    }
    return out;
}

QDateTime CustomerLedger::toLedgerSecond(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    const QTime t = local.time();
    return QDateTime(local.date(), QTime(t.hour(), t.minute(), t.second()));
}

bool CustomerLedger::fail(const QString& what, const QString& error)
{
    m_error = QStringLiteral("%1: %2").arg(what, error.isEmpty() ? QStringLiteral("unknown error") : error);
    return false;
}

std::optional<CustomerLedger::Base> CustomerLedger::newestReceipt(int customerId, const QDateTime* before)
{
    if (!m_c) {
        fail(QStringLiteral("Reading the receipts"), QStringLiteral("Not connected to the database."));
        return std::nullopt;
    }
    auto ds = before ? m_c->query(kNewestReceiptBefore, { customerId, *before })
                     : m_c->query(kNewestReceipt, { customerId });
    if (!ds->lastError().isEmpty()) {
        fail(QStringLiteral("Reading the receipts of customer %1").arg(customerId), ds->lastError());
        return std::nullopt;
    }
    Base base { Money(), noReceiptCutOff() };
    if (!ds->isEmpty()) {
        ds->first();
        base.balance = ds->field("BALANCE_RECEIVABLE").asMoney();
        base.cutOff = toLedgerSecond(ds->field("DATE_RECEIVED").asDateTime());
    }
    return base;
}

std::optional<Money> CustomerLedger::creditSalesAfter(
    int customerId, const QDateTime& cutOff, const QDateTime* upTo, UpTo rule)
{
    const char* const bounded = rule == UpTo::Including ? kCreditSalesBetween : kCreditSalesBefore;
    auto ds = upTo ? m_c->query(bounded, { customerId, cutOff, *upTo })
                   : m_c->query(kCreditSalesAfter, { customerId, cutOff });
    if (!ds->lastError().isEmpty()) {
        fail(QStringLiteral("Reading the credit sales of customer %1").arg(customerId), ds->lastError());
        return std::nullopt;
    }
    ds->first();
    return ds->field("SUM").asMoney(); // an empty sum is NULL, read as 0
}

std::optional<Money> CustomerLedger::currentOutstanding(int customerId)
{
    m_error.clear();
    const auto base = newestReceipt(customerId, nullptr);
    if (!base)
        return std::nullopt;
    const auto sales = creditSalesAfter(customerId, base->cutOff, nullptr);
    if (!sales)
        return std::nullopt;
    return base->balance + *sales;
}

std::optional<Money> CustomerLedger::creditSalesBetween(
    int customerId, const QDateTime& cutOff, const QDateTime& upTo)
{
    m_error.clear();
    if (!m_c) {
        fail(QStringLiteral("Reading the credit sales"), QStringLiteral("Not connected to the database."));
        return std::nullopt;
    }
    const QDateTime to = toLedgerSecond(upTo);
    return creditSalesAfter(customerId, cutOff.isValid() ? toLedgerSecond(cutOff) : noReceiptCutOff(), &to);
}

std::optional<Money> CustomerLedger::outstandingBefore(int customerId, const QDateTime& moment)
{
    return balanceAt(customerId, moment, UpTo::Including);
}

std::optional<Money> CustomerLedger::broughtForward(int customerId, const QDateTime& periodStart)
{
    return balanceAt(customerId, periodStart, UpTo::Before);
}

// Receipts strictly before the moment; credit sales after the newest of them and up to the
// moment, including or excluding a sale of that very second as the rule says.
std::optional<Money> CustomerLedger::balanceAt(int customerId, const QDateTime& moment, UpTo rule)
{
    m_error.clear();
    const QDateTime t = toLedgerSecond(moment);
    if (!t.isValid())
        return Money();
    const auto base = newestReceipt(customerId, &t);
    if (!base)
        return std::nullopt;
    const auto sales = creditSalesAfter(customerId, base->cutOff, &t, rule);
    if (!sales)
        return std::nullopt;
    return base->balance + *sales;
}

} // namespace zo
