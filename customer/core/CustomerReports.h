#pragma once
// The customer reports: how much each customer bought in a range of days, what one customer
// bought in it, and how much every customer owes now. Reads only.
//
// A range of days runs from the first day's 00:00:00 up to (not including) the moment after the
// last day, on the sale's time (SALE.DATE_TIME_UPDATED, indexed). Every total is the sum of its
// own rows: the grand total of the sales by customer adds the rows listed, one per customer
// with a sale in the range, whether or not that customer still has a record.
//
// The two long reads (a range of many years, every customer's balance) can be stopped, and
// then return nothing, with *error left empty.

#include "foundation/Money.h"
#include "foundation/StopRequest.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class ZoConnection;

namespace zo::cust {

// The customer id of a cash sale.
inline constexpr int kCashCustomer = -1;

struct CustomerSales {
    int customerId = 0;
    QString name; // "Cash" for cash sales, "Unknown" for a customer no longer on record
    int sales = 0; // how many sales
    Money sum; // their TOTAL_AMOUNT added
};

struct SalesByCustomer {
    QVector<CustomerSales> rows;
    Money total; // the rows' sums added
};

// Told after each step of a long read: how many are done of how many.
using ReadProgress = std::function<void(int done, int steps)>;

// Each customer's sales in [from, to], ordered by customer id (so cash comes first) or, with
// orderBySales, by the sum from the largest down (equal sums by customer id). Read in one
// statement, which a stop cancels at once (stop is asked from the calling thread meanwhile);
// progress has two steps, told on the calling thread as the names and then the sales are read.
// Nothing when stopped (*error empty) or when the read failed (*error says why).
std::optional<SalesByCustomer> ReadSalesByCustomer(ZoConnection& c, const QDate& from, const QDate& to,
    bool orderBySales, const ReadProgress& progress, const StopRequested& stop, QString* error);

struct ItemSale {
    int itemId = 0; // SALE_ITEM.ID
    QDateTime soldAt; // the sale's time
    QString description;
    Money amount; // quantity x price sold
};

struct CustomerItems {
    QVector<ItemSale> rows; // one per sale item, by description (then sale time, then item id)
    Money total; // the rows' amounts added
};

// What the customer bought in [from, to] (kCashCustomer: the cash sales): every sale item on
// its own row, so a product sold twice is listed twice.
std::optional<CustomerItems> ReadCustomerItems(
    ZoConnection& c, int customerId, const QDate& from, const QDate& to, QString* error);

struct CreditStatusRow {
    int customerId = 0;
    QString name;
    Money balance; // the outstanding balance now (zero and negative ones too)
};

struct CreditStatus {
    QVector<CreditStatusRow> rows; // every customer, by name
    Money total; // the rows' balances added
};

// Every customer's outstanding balance now, by the ledger's one rule (CustomerLedger); progress
// told and stop asked after each customer's balance. Nothing when stopped (*error empty) or
// when the read failed (*error says why).
std::optional<CreditStatus> ReadCreditStatus(
    ZoConnection& c, const ReadProgress& progress, const StopRequested& stop, QString* error);

} // namespace zo::cust
