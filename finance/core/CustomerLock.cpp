/*
 * Locks a customer's CUSTOMER row and, under that lock, works out the moments a new credit sale or
 * receipt must carry. The two stamp functions build one single-row query over RDB$DATABASE from
 * the subqueries below. readStamp runs that query through Read and turns its STAMP column into a
 * time, treating a missing time as a failure.
 */
#include "finance/core/CustomerLock.h"

#include "finance/core/FinanceSql.h"

namespace zo::fin {

namespace {

// One second after the customer's newest receipt, NULL without receipts.
const char* const kAfterNewestReceipt
    = "(SELECT DATEADD(1 SECOND TO MAX(DATE_RECEIVED)) FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ?)";
// The creation moment of the customer's newest credit sale; rows with SALE_ID 0 are not credit
// sales, and the subquery is NULL when there is none.
const char* const kNewestCreditSale
    = "(SELECT MAX(DATE_TIME_CREATED) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 AND CUSTOMER_ID = ?)";

std::optional<QDateTime> readStamp(
    ZoConnection& c, const QString& sql, const QVariantList& params, const QString& what, QString* error)
{
    auto ds = Read(c, what, sql, params, error);
    if (!ds)
        return std::nullopt;
    const QDateTime t = ds->field("STAMP").asDateTime();
    // A NULL STAMP reads as an invalid time; it is turned into an error rather than returned as a
    // stamp.
    if (!t.isValid()) {
        if (error)
            *error = what + QStringLiteral(": the database gave no time.");
        return std::nullopt;
    }
    return t;
}

} // namespace

bool LockCustomer(ZoConnection& c, int customerId, QString* error)
{
    return Read(c, QStringLiteral("Locking the customer"),
               QStringLiteral("SELECT ID FROM CUSTOMER WHERE ID = ? WITH LOCK"), { customerId }, error)
        != nullptr;
}

std::optional<QDateTime> CreditSaleStamp(ZoConnection& c, int customerId, QString* error)
{
    // COALESCE swaps a NULL subquery for the clock so MAXVALUE always has a value to pick; with
    // the clock at 10:00:05 and the newest receipt at 10:00:05, the stamp is 10:00:06.
    return readStamp(c,
        QStringLiteral("SELECT MAXVALUE(CURRENT_TIMESTAMP(0), COALESCE(%1, CURRENT_TIMESTAMP(0))) AS STAMP "
                       "FROM RDB$DATABASE")
            .arg(QLatin1String(kAfterNewestReceipt)),
        { customerId }, QStringLiteral("Reading the time of the credit sale"), error);
}

std::optional<QDateTime> ReceiptStamp(ZoConnection& c, int customerId, QString* error)
{
    // Each subquery has its own placeholder, so customerId is bound twice, once for %1 and once
    // for %2.
    return readStamp(c,
        QStringLiteral("SELECT MAXVALUE(CURRENT_TIMESTAMP(0), COALESCE(%1, CURRENT_TIMESTAMP(0)), "
                       "COALESCE(%2, CURRENT_TIMESTAMP(0))) AS STAMP FROM RDB$DATABASE")
            .arg(QLatin1String(kAfterNewestReceipt), QLatin1String(kNewestCreditSale)),
        { customerId, customerId }, QStringLiteral("Reading the time of the receipt"), error);
}

} // namespace zo::fin
