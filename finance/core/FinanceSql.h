#pragma once
// Small helpers the finance logic shares for reading results and naming failures.

#include "dataaccess/Connection.h"
#include "finance/core/LedgerMonth.h"
#include "foundation/Money.h"

#include <QString>

#include <memory>
#include <optional>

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

// The AMOUNT of the customer's closing row of month m (the INVOICE row with both receivable ids
// 0): an empty inner value when the month is not closed, nothing at all (with *error set) when
// the read fails.
inline std::optional<std::optional<Money>> ReadClosingAmount(
    ZoConnection& c, int customerId, const LedgerMonth& m, QString* error)
{
    auto ds = Read(c, QStringLiteral("Reading the closing of %1").arg(m.caption()),
        QStringLiteral("SELECT FIRST 1 AMOUNT FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 "
                       "AND ACCOUNT_RECEIVABLE_ID_END = 0 AND CUSTOMER_ID = ? "
                       "AND CLOSE_DATE >= ? AND CLOSE_DATE < ?"),
        { customerId, m.firstDay(), m.end().date() }, error);
    if (!ds)
        return std::nullopt;
    if (ds->isEmpty())
        return std::optional<Money>();
    return std::optional<Money>(ds->field("AMOUNT").asMoney());
}

} // namespace zo::fin
