#pragma once
// A product's unit count at any moment, and its stock history (the Stock History window).
//
// The count now is the number of the product's PRODUCT_ITEM rows. Every change of that count is
// written down with its moment: arrivals, removals and the opening count in PRODUCT_ITEM_INOUT
// (QUANTITY signed), sales in SALE_ITEM (SALE.DATE_TIME_UPDATED), units taken back from
// customers in SALE_RETURNED (DATE_TIME_RETURNED) and returns to suppliers in DEBIT_NOTE_ITEM
// (DEBIT_NOTE.DATE_TIME_CREATED). The count at a moment is therefore the count now with every
// change after that moment undone. Counting back from now takes every event up to and including
// the moment, whatever order the events of one second were written in: a sale in the same second
// as a movement is never lost, which counting forward from the newest movement's BALANCE_QTY
// cannot promise (times are whole seconds, so a movement does not tell whether a sale of its own
// second came before or after it).

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::inv {

// The product's unit count at the moment `at` (events at exactly `at` counted); nothing when a
// read fails (error says why).
std::optional<int> StockBalanceAt(
    ZoConnection& c, int productId, const QDateTime& at, QString* error = nullptr);

// The set form of the same rule, for a whole list of products: the net change of each product's
// count after the moment `at` (events at exactly `at` not included): movements as signed, less
// sales, plus units taken back from customers, less returns to suppliers. A product's count at
// `at` is its count now less its change; a product without events after `at` is not in the
// result (its change is 0). One grouped statement over the events after `at`, so its cost follows
// those events and not the number of products.
std::optional<QHash<int, int>> StockChangesAfter(
    ZoConnection& c, const QDateTime& at, QString* error = nullptr);

// One line of a product's stock history.
struct StockHistoryRow {
    enum class Kind { Movement, Sale, CustomerReturn, SupplierReturn };
    Kind kind = Kind::Movement;
    QDateTime moment;
    int qty = 0; // signed change of the count: negative for removals, sales and supplier returns
    int balance = 0; // movements: their BALANCE_QTY; others: the count at their moment
    QString type; // "Add Stock", "Remove Stock", "Sale", "Sale Return", "Stock Return"
    QString qtyText; // as shown: "-2" for a sale of 2
    QString reference; // "Invoice No.: ...", "Sale ID: ...", "Credit Note ID: ...", "Debit Note ID: ..."
    QString person;
    QString party; // customer, supplier, or "(supplier)" for a return to a supplier
    QString remark;
};

// Every event of the product from `from` 00:00:00 to `to` 23:59:59, in the order of their
// moments (events of one second: movements, sales, customer returns, supplier returns, each kind
// in the order it was written). From later than To gives none. Nothing when a read fails.
std::optional<QVector<StockHistoryRow>> LoadStockHistory(
    ZoConnection& c, int productId, const QDate& from, const QDate& to, QString* error = nullptr);

// The text a moment is shown with in the history: "yyyy-MM-dd hh:mm:ss".
QString HistoryMomentText(const QDateTime& moment);

} // namespace zo::inv
