#pragma once
// Small helpers the finance logic shares for reading results and naming failures.

#include "dataaccess/Connection.h"

#include <QString>

#include <memory>

namespace zo::fin {

// Runs a SELECT; on failure gives nothing and sets *error to what failed and why.
inline std::unique_ptr<ZoDataSet> Read(
    ZoConnection& c, const QString& what, const QString& sql, const QVariantList& params, QString* error)
{
    auto ds = c.query(sql, params);
    if (!ds->lastError().isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(what, ds->lastError());
        return nullptr;
    }
    ds->first();
    return ds;
}

// The statement failure of the connection, with what was being done.
inline QString Failure(ZoConnection& c, const QString& what)
{
    const QString why = c.lastError();
    return why.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, why);
}

// A lock the database refused because another transaction holds the row (Firebird reports a
// lock conflict, a deadlock or an update conflict).
inline bool IsLockConflict(const QString& error)
{
    return error.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive)
        || error.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)
        || error.contains(QLatin1String("update conflict"), Qt::CaseInsensitive);
}

// Every write to a customer's rows of INVOICE (an invoice, its cancellation, a month closing, its
// revert) first locks the customer's row inside its transaction, so that two workstations never
// do month-end steps for one customer at the same time: the second waits for the first and then
// reads what it wrote. False with *error set when the lock cannot be had (IsLockConflict tells a
// row held by another workstation). A customer without a row takes no lock.
inline bool LockCustomer(ZoConnection& c, int customerId, QString* error)
{
    return Read(c, QStringLiteral("Locking the customer"),
               QStringLiteral("SELECT ID FROM CUSTOMER WHERE ID = ? WITH LOCK"), { customerId }, error)
        != nullptr;
}

} // namespace zo::fin
