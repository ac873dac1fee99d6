#pragma once
// The one place that writes stock units: every PRODUCT_ITEM row added or deleted, with the
// PRODUCT_ITEM_INOUT movement row where the change has one. The quantity in stock is the number
// of a product's PRODUCT_ITEM rows.
//
// Every function runs on the caller's connection inside the transaction the caller has open; it
// never begins, commits or rolls back. When a result is not ok, or fewer units were removed than
// the caller needs, the caller rolls its transaction back.
//
// Lock order: whoever changes a product's units first locks the product's PRODUCT row (WITH LOCK)
// and keeps it until its transaction ends, so two workstations never count or take the same
// product's units at once. A transaction that changes units of several products locks them all
// first, in ascending product id (LockProducts); a sale to an account then locks its customer row
// (zo::fin::LockCustomer, the one owner of that lock and its order: finance/core/CustomerLock.h).
// Every function below locks its product itself, which costs nothing when the caller already
// holds it.
//
// Movement rows: arrivals and removals through the Stock window write one, with QUANTITY the
// signed number of units and BALANCE_QTY the product's unit count right after the change. Sales,
// returns to suppliers and units taken back from customers write none (the stock history
// rebuilds those from their own tables), so their calls pass no note.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class ZoConnection;

namespace zo::inv {

// Who wrote a movement and why.
struct MovementNote {
    QString userId;
    QString remark;
    QString invoiceNo; // arrivals only: removals write NULL
};

struct UnitsResult {
    bool ok = false; // false: a statement that must succeed failed; error says why
    bool conflict
        = false; // not ok because another workstation held a lock (IsLockConflict of the data layer)
    int count = 0; // units really added or removed
    QString error; // the database's text of the last failure
};

struct LockResult {
    bool ok = false;
    bool conflict = false; // a lock held elsewhere did not come free in time
    QString error;
};

// Locks the PRODUCT rows of the ids (duplicates and ids < 1 ignored) in ascending id order.
// A product that does not exist is not an error: it has no units to protect.
LockResult LockProducts(ZoConnection& c, QVector<int> productIds);

// Adds one unit per barcode (an empty barcode: a unit without serial number) to the batch,
// from the supplier, purchased today; then the arrival movement (QUANTITY = the units added,
// also when that is 0) when a note is given. Stops at the first insert that fails.
UnitsResult InsertUnits(ZoConnection& c, int productId, const QString& batchId, int supplierId,
    const QStringList& barcodes, const MovementNote* note);

// The batch id of units taken back from a customer: product id "-" YYYYMMDDHHNNSS "-returned".
QString ReturnedBatchId(int productId, const QDateTime& at);
// Adds qty units taken back from a customer: the batch, no barcode, supplier -1 and the return
// row's id (SALE_RETURNED_ID; NULL when saleReturnedId is negative). No movement row.
UnitsResult InsertReturnedUnits(
    ZoConnection& c, int productId, const QString& batchId, int qty, int saleReturnedId);

// The units a removal by quantity may take: the product's units without serial number of one
// batch row of the Stock window (batch id, purchase day and supplier as stored; NULL matches NULL).
struct UnitBatch {
    QVariant batchId;
    QVariant purchasedDate;
    QVariant supplierId;
};

// Deletes up to qty units of the product, oldest purchase first (then lowest id); only units of
// the batch when one is given. A delete the database refuses ends the removal (not ok). With a
// note, the removal movement follows (QUANTITY = minus the count, also when 0; its batch and
// supplier are those of the last unit removed, "" and 0 when none was).
UnitsResult DeleteOldestUnits(
    ZoConnection& c, int productId, int qty, const MovementNote* note, const UnitBatch* batch = nullptr);

// Deletes up to qty units of the product that came from the supplier or were taken back from a
// customer (SUPPLIER_ID -1), oldest purchase first (then lowest id); units of other suppliers
// stay. No movement row: a return to a supplier is recorded by its debit note. A delete the
// database refuses ends the removal (not ok).
UnitsResult DeleteSupplierUnits(ZoConnection& c, int productId, int supplierId, int qty);
// The number of units DeleteSupplierUnits may take (after locking the product).
UnitsResult CountSupplierUnits(ZoConnection& c, int productId, int supplierId);

// Deletes the given units of the product, in list order; a unit that no longer exists is skipped
// (not counted). With a note, the removal movement follows as for DeleteOldestUnits. Not ok when
// a unit cannot be read or deleted.
UnitsResult DeleteUnitsById(
    ZoConnection& c, int productId, const QVector<int>& unitIds, const MovementNote* note);

} // namespace zo::inv
