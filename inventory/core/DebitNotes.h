#pragma once
// Stock going back to a supplier against a debit note (the Stock Return window): the products
// offered for return, the items priced at cost, and the save.
//
// The save writes, in one transaction on the caller's connection, the debit note (DEBIT_NOTE,
// its id from RETURNING), one DEBIT_NOTE_ITEM per item, and removes exactly each item's quantity
// from the product's units of that supplier or taken back from customers (supplier -1), oldest
// first, through StockUnits. The products are locked first, in ascending id. When a product has
// fewer such units than its item charges, or anything fails, everything is rolled back.

#include "foundation/Money.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class ZoConnection;

namespace zo::inv {

// A product offered for return (a row of the window's result list).
struct ReturnCandidate {
    int productId = 0;
    QString stockId;
    int qty = 0; // all its units, whatever their supplier
    QString category;
    QString brand;
    QString description;
    QString remark; // the first 1000 characters of the product remark
    QString vehicles; // "MAKER/Model 2001, ..."
};

// The products that list the supplier in SUPPLIER_IDS (";31" does not list supplier 3), in the
// order read; each is handed to onRow, which returns false to stop. False when the read fails
// (error says why).
bool ListSupplierProducts(ZoConnection& c, int supplierId,
    const std::function<bool(const ReturnCandidate&)>& onRow, QString* error = nullptr);

// The product of a stock id or, when the stock id is empty, of a vendor part id (any supplier's).
// Both empty: none.
QVector<ReturnCandidate> FindReturnProducts(
    ZoConnection& c, const QString& stockId, const QString& vendorPartId, QString* error = nullptr);

// The product's COST_PRICE, the price of one returned unit; nothing when it cannot be read.
std::optional<zo::Money> ReturnUnitPrice(ZoConnection& c, int productId);

// One item of a debit note.
struct DebitNoteLine {
    int productId = 0;
    QString stockId; // names the item in messages
    int qty = 0;
    zo::Money unitPrice;
    zo::Money amount() const { return unitPrice * qty; }
};

struct DebitNoteRequest {
    int supplierId = 0;
    QString userId;
    QString remark; // as stored: every line followed by CR LF
    QVector<DebitNoteLine> lines; // written in this order
};

// The total of the items, exact.
zo::Money DebitNoteTotal(const QVector<DebitNoteLine>& lines);

enum class DebitNoteStatus {
    Recorded,
    NoConnection,
    TransactionOpen, // another save holds the connection's transaction: nothing written
    NoSupplier,
    NothingToReturn, // no item, or a total of 0.00
    BadQuantity, // an item's quantity below 1, or a product twice
    NotEnoughStock, // fewer units of the supplier (or taken back) than the item charges
    NoteFailed, // the DEBIT_NOTE row could not be written
    ItemFailed, // a DEBIT_NOTE_ITEM row could not be written
    StockFailed, // a unit could not be removed
    Busy, // another workstation held a product past the wait
    SaveFailed, // the transaction could not start or commit
};

struct DebitNoteResult {
    DebitNoteStatus status = DebitNoteStatus::NoConnection;
    int debitNoteId = 0;
    zo::Money total;
    QString badItem; // BadQuantity, NotEnoughStock: the item's stock id
    int available = 0; // NotEnoughStock: the units that could have gone
    QString dbError;
    bool ok() const { return status == DebitNoteStatus::Recorded; }
};

DebitNoteResult RecordDebitNote(ZoConnection& c, const DebitNoteRequest& request);

// The error shown for a debit note that was not written, and the event it logs (module "SALE",
// type 3; empty text: no event).
QString DebitNoteNotRecordedMessage(const DebitNoteResult& r);
QString DebitNoteFailureEvent(const DebitNoteResult& r);

// The variables of debitnote.fr3: DebitNoteID, SupplierName, PersonInCharge, Remark.
QVector<QPair<QString, QVariant>> DebitNoteVariables(
    int debitNoteId, const QString& supplierName, const QString& userId, const QString& remark);

} // namespace zo::inv
