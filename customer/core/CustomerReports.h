#pragma once
// The customer reports: how much each customer bought in a range of days, what one customer
// bought in it, and how much every customer owes now. Reads only.
//
// A range of days runs from the first day's 00:00:00 up to (not including) the moment after the
// last day, on the sale's time (SALE.DATE_TIME_UPDATED, indexed). Every total is the sum of its
// own rows: the grand total of the sales by customer adds the rows listed, one per customer
// with a sale in the range, whether or not that customer still has a record.

#include "foundation/Money.h"

#include <QDate>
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

// Each customer's sales in [from, to], ordered by customer id (so cash comes first) or, with
// orderBySales, by the sum from the largest down (equal sums by customer id). Nothing when the
// read failed (*error says why).
std::optional<SalesByCustomer> ReadSalesByCustomer(
    ZoConnection& c, const QDate& from, const QDate& to, bool orderBySales, QString* error);

struct ItemSale {
    QString description;
    Money amount; // quantity x price sold
};

struct CustomerItems {
    QVector<ItemSale> rows; // one per sale line, by description (then line id)
    Money total; // the rows' amounts added
};

// The lines of the customer's sales in [from, to] (kCashCustomer: the cash sales).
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

// Told after each customer's balance is read: how many are done of how many.
using CreditProgress = std::function<void(int done, int customers)>;

// Every customer's outstanding balance now, by the ledger's one rule (CustomerLedger).
std::optional<CreditStatus> ReadCreditStatus(ZoConnection& c, const CreditProgress& progress, QString* error);

// A bar's label: the text, or its first max characters and "..." when it is longer.
QString BarLabel(const QString& text, int max);

} // namespace zo::cust
