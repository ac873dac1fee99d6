#pragma once
// Month closing: a customer's closing balance of a month, stored as a month-closing row of INVOICE
// (both receivable range ids 0, CLOSE_DATE the month's last day, AMOUNT the balance). The
// statement of a month starts from the closing balance of the month before.
//
// Closing balance of a month = closing balance of the month before + the invoices dated in the
// month - the receipts of the month (a receipt without a post date counts in the month it was
// received, a post-dated one in the month of its post date). Credit sales count only through
// invoices. Closing a month first closes every earlier open month of the customer, back to the
// month of the customer's first ledger activity; months before it have no closing and count 0.
//
// Each month is closed in its own transaction on the caller's connection, under the lock of the
// customer's row, so a month is closed once even when two workstations close it together (the
// database also refuses a second closing row for a customer-month). A month whose row cannot be
// written stops the closing: the later months are not closed on top of it.

#include "finance/core/LedgerMonth.h"
#include "foundation/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class ZoConnection;

namespace zo::fin {

// Told before each month is closed, for the closing window's "Closing Month" line.
using ClosingProgress = std::function<void(const LedgerMonth& month)>;

struct ClosingResult {
    bool ok = false;
    Money balance; // the closing balance of the month asked for; 0 without ledger activity
    int monthsWritten = 0; // closing rows this call wrote
    LedgerMonth failedMonth; // the month that could not be closed (when !ok)
    QString error;
};

// Closes the month of the customer and every open month before it, and gives its closing
// balance. A month that already has a closing row gives its stored amount and writes nothing. A
// month that has not ended yet is refused, and nothing is written.
ClosingResult CloseMonth(
    ZoConnection& c, int customerId, const LedgerMonth& month, const ClosingProgress& progress = {});

// The closing that the export CloseAccountStatement runs: the month before today's month, for
// one customer (an id above 0), every customer (0) or nobody (-1). Every customer is closed even
// when another fails; failures holds one message per customer that failed. After every customer's
// month, the statistics of the indexes are recomputed (IndexStatistics.h).
struct CloseAccountsResult {
    int customersClosed = 0;
    QStringList failures;
};
// Told before each customer's months are closed: the customer's place in the run (1 to
// customers) and name.
using CustomerProgress = std::function<void(int place, int customers, const QString& name)>;
CloseAccountsResult CloseAccounts(ZoConnection& c, int customerId, const QDate& today,
    const ClosingProgress& progress = {}, const CustomerProgress& customerProgress = {});

// The message for a month that could not be closed.
QString ClosingFailureMessage(const QString& customerName, const ClosingResult& r);

} // namespace zo::fin
