#pragma once
// The one owner of a customer's lock, and of the moments the ledger rows written under it carry.
//
// Every write that reads or changes a customer's outstanding balance (a sale on account, a
// payment, a discount, a cancel, a return credited to the account, a correction of a credit sale,
// a rectification, an invoice run, a month closing) locks the customer's CUSTOMER row first, inside
// its own transaction, and reads the balance only after it: a second workstation then waits for
// the first and reads what it wrote. The lock is kept until the transaction ends.
//
// Lock order, for every transaction that takes more than one of these: the rows of the document
// being changed (a sale's SALE and SALE_ITEM rows), then the PRODUCT rows in ascending id
// (zo::inv::LockProducts), then the customer. Nothing is asked of the user while the lock is held:
// a question comes before the transaction.
//
// Moments: the balance counts the credit sales created after the newest receipt's second (see
// CustomerLedger), and times are whole seconds. So that every credit sale falls on one side of every
// receipt, a credit sale is stamped no earlier than one second after the customer's newest
// receipt, and a receipt no earlier than the customer's newest credit sale and one second after
// the newest receipt. Both are read under the lock. Each receipt of a customer thus has a second of
// its own: under a burst of more than one receipt a second for one customer they run ahead of the
// clock.

#include <QDateTime>
#include <QString>

#include <optional>

class ZoConnection;

namespace zo::fin {

// Locks the customer's row inside the caller's open transaction. False with *error set when the
// lock cannot be had (IsLockConflict tells a row another workstation held past the wait from a real
// failure). A customer without a row takes no lock and is not an error.
bool LockCustomer(ZoConnection& c, int customerId, QString* error);

// The moment a credit sale (SALE.DATE_TIME_UPDATED and its ACCOUNT_RECEIVABLE.DATE_TIME_CREATED)
// written now carries: the database's clock to the second, or one second after the customer's
// newest receipt when that is later. Call it under the customer's lock. Nothing (with *error set)
// when the read fails.
std::optional<QDateTime> CreditSaleStamp(ZoConnection& c, int customerId, QString* error);

// The moment a receipt (RECEIVABLE_RECEIVED.DATE_RECEIVED) written now carries: the database's
// clock to the second, or the customer's newest credit sale, or one second after the newest
// receipt, whichever is latest. Call it under the customer's lock.
std::optional<QDateTime> ReceiptStamp(ZoConnection& c, int customerId, QString* error);

} // namespace zo::fin
