#pragma once
// The supply reports of the Inventory Reports window: the debit notes of a month with their
// items, the counter's requests of a month counted per product, and the stock bought from and
// returned to suppliers over a range of days. Widget-free; each reads through the caller's
// connection and gives nothing, with *error set, when a read fails.
//
// Months and days are whole: a month runs from its first day 00:00:00 up to (not including) the
// next month's first day, a range of days from the first day 00:00:00 up to the day after the
// last one. Supplier names are never pasted into SQL: rows are matched by supplier id.

#include "foundation/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::inv {

// The debit notes written in the month, lowest id first.
std::optional<QVector<int>> DebitNotesOfMonth(ZoConnection& c, int year, int month, QString* error);

struct DebitNoteItem {
    int position = 0; // 1, 2, ...
    QString item; // stock id + " - " + description
    int qty = 0;
    Money value; // per unit
    Money amount() const { return value * qty; }
};
struct DebitNoteView {
    int id = 0;
    QDateTime created;
    QString userId;
    QString supplier; // empty when the supplier is gone
    QString remark;
    Money total;
    QVector<DebitNoteItem> items;
};
// The note and its items in the order written; nothing without error when the note is gone.
std::optional<DebitNoteView> ReadDebitNote(ZoConnection& c, int id, QString* error);

// A product requested at the counter, with the number of requests in the month.
struct RequestRow {
    int productId = 0;
    QString stockId;
    QString vendorPartId;
    QString brandCode;
    QString description; // "(deleted product)" for a product deleted since
    int frequency = 0;
    bool deleted = false;
};
inline const QString kDeletedProduct = QStringLiteral("(deleted product)");
// Most requested first; equal counts by stock id.
std::optional<QVector<RequestRow>> ReadRequestList(ZoConnection& c, int year, int month, QString* error);

// One line of the stock purchase list: the stock received from one supplier on one day, or the
// stock returned in one debit-note moment (amount negative).
struct PurchaseRow {
    QDateTime moment; // the day at 00:00 for stock received
    QString supplier;
    QString invoices; // invoice numbers, or "DN" + debit note ids, joined by ", "
    Money amount;
    bool returned = false;
};
// Received (movements with a supplier and a quantity of 0 or more, valued at today's cost price)
// then returned (debit notes), ordered by date; on one date as read (received first).
std::optional<QVector<PurchaseRow>> ReadStockPurchases(
    ZoConnection& c, const QDate& from, const QDate& to, QString* error);

} // namespace zo::inv
