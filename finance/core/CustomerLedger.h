#pragma once
// A customer's ledger turned into the outstanding balance: the balance written on the newest
// receipt plus every credit sale created after that receipt. Reads only; keeps nothing between
// calls.
//
// Ledger rows: ACCOUNT_RECEIVABLE holds credit sales (SALE_ID 0 marks a row that is not one and
// never counts), RECEIVABLE_RECEIVED holds receipts (payments, discounts, credited returns), each
// with BALANCE_RECEIVABLE, the outstanding balance just after it. Invoices and month-closing rows
// in INVOICE belong to the monthly view and play no part here.

#include "foundation/Money.h"

#include <QDateTime>
#include <QHash>

#include <QString>
#include <functional>

#include <optional>

class ZoConnection;

namespace zo {

class CustomerLedger {
public:
    explicit CustomerLedger(ZoConnection* connection)
        : m_c(connection)
    { }

    // The outstanding balance now: the receipt with the highest id gives the base balance and the
    // cut-off (its DATE_RECEIVED to the second); credit sales created strictly later are added.
    // Nothing when a statement failed (lastError() says why).
    std::optional<Money> currentOutstanding(int customerId);

    // currentOutstanding of every customer on record, keyed by customer id, read in one
    // statement (for lists of all customers); rowRead, when given, is told after each customer
    // as the rows come and returns false to stop the read there (the customers read until then
    // are returned).
    std::optional<QHash<int, Money>> currentOutstandingOfAll(const std::function<bool()>& rowRead = {});

    // The outstanding balance just before the moment (taken to the whole second): receipts
    // received strictly before it, credit sales created after the newest of them and up to and
    // including the moment. An invalid moment lies before every row: 0.
    std::optional<Money> outstandingBefore(int customerId, const QDateTime& moment);

    // The balance brought forward into a period that starts at the moment (a month starts on its
    // first day at 00:00:00): everything strictly before it, receipts and credit sales alike. A
    // credit sale created at exactly that moment belongs to the period, not to the balance
    // brought into it, so a list of the period's sales next to this balance counts it once.
    std::optional<Money> broughtForward(int customerId, const QDateTime& periodStart);

    // The credit sales created after the cut-off and up to and including upTo, both to the second;
    // an invalid cut-off lies before every row. For a walk over the receipts that works out their
    // balances itself (the rectification).
    std::optional<Money> creditSalesBetween(int customerId, const QDateTime& cutOff, const QDateTime& upTo);

    QString lastError() const { return m_error; }

    // The moment as the ledger compares it: local time, whole seconds.
    static QDateTime toLedgerSecond(const QDateTime& moment);

private:
    struct Base {
        Money balance;
        QDateTime cutOff;
    };
    std::optional<Base> newestReceipt(int customerId, const QDateTime* before);
    enum class UpTo { Including, Before };
    std::optional<Money> creditSalesAfter(
        int customerId, const QDateTime& cutOff, const QDateTime* upTo, UpTo rule = UpTo::Including);
    std::optional<Money> balanceAt(int customerId, const QDateTime& moment, UpTo rule);
    bool fail(const QString& what, const QString& error);

    ZoConnection* m_c;
    QString m_error;
};

} // namespace zo
