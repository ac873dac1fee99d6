#pragma once
// An audit of one customer's account after workstations worked on it at once (the server suite
// and the load benchmark share it): every receipt, in the order written, must hold the outstanding
// balance before it less its amount, and the outstanding balance must be the credit sales less
// every receipt.

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/Money.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace zo::test {

struct LedgerAudit {
    QString error; // a read failed
    int receipts = 0;
    QStringList wrong; // "#id at hh:mm:ss: stored, not expected"
    Money sales; // the credit sales
    Money received; // the receipts, each to the cent
    Money outstanding;
    bool exact() const { return error.isEmpty() && wrong.isEmpty() && outstanding == sales - received; }
};

inline LedgerAudit AuditLedger(ZoConnection& c, int customerId)
{
    LedgerAudit a;
    CustomerLedger ledger(&c);
    auto receipts = c.query(QStringLiteral("SELECT ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED FROM "
                                           "RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? ORDER BY ID"),
        { customerId });
    if (!receipts->lastError().isEmpty()) {
        a.error = receipts->lastError();
        return a;
    }
    for (receipts->first(); !receipts->eof(); receipts->next()) {
        ++a.receipts;
        const QDateTime at = receipts->field("DATE_RECEIVED").asDateTime();
        const std::optional<Money> before = ledger.outstandingBefore(customerId, at);
        if (!before) {
            a.error = ledger.lastError();
            return a;
        }
        const Money amount = receipts->field("AMOUNT").asMoney();
        const Money stored = receipts->field("BALANCE_RECEIVABLE").asMoney();
        if (stored != *before - amount)
            a.wrong << QStringLiteral("#%1 at %2: %3, not %4")
                           .arg(receipts->field("ID").asInteger())
                           .arg(at.toString(QStringLiteral("hh:mm:ss")), stored.toText(),
                               (*before - amount).toText());
    }
    auto sums = c.query(
        QStringLiteral(
            "SELECT (SELECT SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 AND CUSTOMER_ID = ?) "
            "AS SALES, (SELECT SUM(CAST(AMOUNT AS NUMERIC(18, 2))) FROM RECEIVABLE_RECEIVED WHERE "
            "CUSTOMER_ID = ?) AS RECEIVED FROM RDB$DATABASE"),
        { customerId, customerId });
    if (!sums->lastError().isEmpty()) {
        a.error = sums->lastError();
        return a;
    }
    sums->first();
    a.sales = sums->field("SALES").asMoney();
    a.received = sums->field("RECEIVED").asMoney();
    const std::optional<Money> now = ledger.currentOutstanding(customerId);
    if (!now) {
        a.error = ledger.lastError();
        return a;
    }
    a.outstanding = *now;
    return a;
}

} // namespace zo::test
