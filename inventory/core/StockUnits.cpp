/*
 * Adds and deletes a product's PRODUCT_ITEM rows inside the caller's open transaction, and writes
 * the matching PRODUCT_ITEM_INOUT row when a note is given. Each public writer first locks the
 * product's PRODUCT row through lockProduct and LockProducts, so the counts and reads that follow
 * cannot interleave with another workstation. The removals share one path: removeListed or a
 * per-id loop calls removeUnit, which tallies deleted rows into a Removal together with the last
 * unit's batch and supplier, and finishRemoval turns that into the movement. Failures go through
 * fail, which copies the connection's last error and whether it was a lock conflict.
 */
#include "inventory/core/StockUnits.h"

#include "dataaccess/Connection.h"

#include <algorithm>

namespace zo::inv {

namespace {

// Success is judged only by the data set's error text, not by whether a row came back, so locking
// an id with no PRODUCT row still reports ok.
LockResult lockRow(ZoConnection& c, const QString& sql, int id)
{
    LockResult r;
    const std::unique_ptr<ZoDataSet> row = c.query(sql, { id });
    if (!row->lastError().isEmpty()) {
        r.error = row->lastError();
        r.conflict = IsLockConflict(r.error);
        return r;
    }
    r.ok = true;
    return r;
}

// Keeps the count already reached and copies c.lastError(), so it must run straight after the
// failing statement, before another statement replaces that error.
UnitsResult fail(UnitsResult r, ZoConnection& c)
{
    r.ok = false;
    r.error = c.lastError();
    r.conflict = IsLockConflict(r.error);
    return r;
}

// Every unit writer starts here: the product row stays locked until the caller's transaction ends.
bool lockProduct(ZoConnection& c, int productId, UnitsResult& r)
{
    const LockResult lock = LockProducts(c, { productId });
    if (lock.ok)
        return true;
    r.ok = false;
    r.error = lock.error;
    r.conflict = lock.conflict;
    return false;
}

// The product's unit count as this transaction sees it, written as the movement's balance.
bool insertMovement(ZoConnection& c, int productId, const QVariant& batchId, const QVariant& supplierId,
    int quantity, const MovementNote& note, const QVariant& invoiceNo)
{
    // Counted after this transaction's own inserts or deletes, under the product lock, so it is
    // the balance right after the change: 5 units before and 3 added gives BALANCE_QTY 8 with
    // QUANTITY 3.
    const QVariant balance = c.queryValue(
        QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?"), { productId });
    if (!balance.isValid())
        return false;
    return c.execute(
               QStringLiteral("INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, BATCH_ID, SUPPLIER_ID, QUANTITY, "
                              "USER_ID, INVOICE_NO, REMARK, BALANCE_QTY) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               { productId, batchId, supplierId, quantity, note.userId, invoiceNo, note.remark,
                   balance.toInt() })
        == 1;
}

// What a removal took out; its movement row carries the batch and supplier of the last unit.
struct Removal {
    UnitsResult result;
    // These stay when no delete touched a row, so such a movement carries batch "" and supplier 0.
    QVariant batchId { QStringLiteral("") };
    QVariant supplierId { 0 };
};

// Deletes the unit read into `unit` (with its BATCH_ID and SUPPLIER_ID). A delete that touches
// no row (the unit is gone) is not counted; false when the database refuses it.
bool removeUnit(ZoConnection& c, int unitId, const ZoDataSet& unit, Removal& removal)
{
    // A negative count is taken as the database refusing the delete; 0 means the unit was already
    // gone, which is neither counted nor an error.
    const int n = c.execute(QStringLiteral("DELETE FROM PRODUCT_ITEM WHERE ID = ?"), { unitId });
    if (n < 0) {
        removal.result = fail(removal.result, c);
        return false;
    }
    if (n == 1) {
        ++removal.result.count;
        // Overwritten on each counted delete, so the movement ends up with the batch and supplier
        // of the last unit removed.
        removal.batchId = unit.field(QStringLiteral("BATCH_ID")).asString();
        removal.supplierId = unit.field(QStringLiteral("SUPPLIER_ID")).value();
    }
    return true;
}

UnitsResult finishRemoval(ZoConnection& c, int productId, Removal& removal, const MovementNote* note)
{
    // Removals always pass a null invoice, whatever the note's invoiceNo holds; without a note no
    // movement row is written.
    if (note
        && !insertMovement(
            c, productId, removal.batchId, removal.supplierId, -removal.result.count, *note, QVariant()))
        return fail(removal.result, c);
    removal.result.ok = true;
    return removal.result;
}

// Deletes the units read (oldest first), in order, until qty of them are gone; false when the
// read or a delete failed (removal.result says why).
bool removeListed(ZoConnection& c, ZoDataSet& units, int qty, Removal& removal)
{
    // A failed read is reported before any row is touched, so nothing is deleted in that case.
    if (!units.lastError().isEmpty()) {
        removal.result.error = units.lastError();
        removal.result.conflict = IsLockConflict(removal.result.error);
        return false;
    }
    // Stops once qty deletes have counted or the rows run out; a row whose delete touched nothing
    // does not count, so the loop moves on to the next row. A qty of 0 or less deletes nothing.
    for (units.first(); !units.eof() && removal.result.count < qty; units.next())
        if (!removeUnit(c, units.field(QStringLiteral("ID")).asInteger(), units, removal))
            return false;
    return true;
}

} // namespace

LockResult LockProducts(ZoConnection& c, QVector<int> productIds)
{
    // Sorting and removing duplicates gives every transaction the same ascending lock order, so
    // two of them never each hold a lock the other is waiting for.
    std::sort(productIds.begin(), productIds.end());
    productIds.erase(std::unique(productIds.begin(), productIds.end()), productIds.end());
    for (int id : productIds) {
        if (id < 1)
            continue;
        // The first failure returns at once; locks taken before it stay held until the caller ends
        // its transaction.
        const LockResult r = lockRow(c, QStringLiteral("SELECT ID FROM PRODUCT WHERE ID = ? WITH LOCK"), id);
        if (!r.ok)
            return r;
    }
    LockResult r;
    r.ok = true;
    return r;
}

UnitsResult InsertUnits(ZoConnection& c, int productId, const QString& batchId, int supplierId,
    const QStringList& barcodes, const MovementNote* note)
{
    UnitsResult r;
    // Locked before anything is counted, so that two additions at once write each its own balance.
    if (!lockProduct(c, productId, r))
        return r;
    // An empty list inserts nothing, and with a note the movement is still written with QUANTITY
    // 0.
    for (const QString& barcode : barcodes) {
        // PURCHASED_DATE is left to the database: today.
        if (c.execute(QStringLiteral("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, BATCH_ID, BARCODE, SUPPLIER_ID) "
                                     "VALUES (?, ?, ?, ?)"),
                { productId, batchId, barcode, supplierId })
            != 1)
            return fail(r, c);
        ++r.count;
    }
    if (note && !insertMovement(c, productId, batchId, supplierId, r.count, *note, note->invoiceNo))
        return fail(r, c);
    r.ok = true;
    return r;
}

QString ReturnedBatchId(int productId, const QDateTime& at)
{
    // Product 42 gives "42-", the 14 digits of the moment, then "-returned".
    return QString::number(productId) + "-" + at.toString(QStringLiteral("yyyyMMddhhmmss")) + "-returned";
}

UnitsResult InsertReturnedUnits(
    ZoConnection& c, int productId, const QString& batchId, int qty, int saleReturnedId)
{
    UnitsResult r;
    if (!lockProduct(c, productId, r))
        return r;
    // A negative id becomes a null QVariant, so SALE_RETURNED_ID is stored as NULL.
    const QVariant returnRow = saleReturnedId >= 0 ? QVariant(saleReturnedId) : QVariant();
    for (int i = 0; i < qty; ++i) {
        // SUPPLIER_ID -1 marks a taken-back unit; kSupplierUnitsWhere accepts -1, so a later
        // return to any supplier may take these units.
        if (c.execute(QStringLiteral("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, BATCH_ID, BARCODE, SUPPLIER_ID, "
                                     "SALE_RETURNED_ID) VALUES (?, ?, '', -1, ?)"),
                { productId, batchId, returnRow })
            != 1)
            return fail(r, c);
        ++r.count;
    }
    r.ok = true;
    return r;
}

UnitsResult DeleteOldestUnits(
    ZoConnection& c, int productId, int qty, const MovementNote* note, const UnitBatch* batch)
{
    Removal removal;
    if (!lockProduct(c, productId, removal.result))
        return removal.result;
    std::unique_ptr<ZoDataSet> units;
    // IS NOT DISTINCT FROM lets a NULL purchase date, supplier or batch id in the batch match
    // stored NULLs, where "=" would match nothing. Without a batch, units with serial numbers are
    // taken as well.
    if (batch)
        units = c.query(
            QStringLiteral("SELECT ID, BATCH_ID, SUPPLIER_ID FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? "
                           "AND (BARCODE = '' OR BARCODE IS NULL) "
                           "AND PURCHASED_DATE IS NOT DISTINCT FROM ? "
                           "AND SUPPLIER_ID IS NOT DISTINCT FROM ? "
                           "AND BATCH_ID IS NOT DISTINCT FROM ? "
                           "ORDER BY PURCHASED_DATE, ID"),
            { productId, batch->purchasedDate, batch->supplierId, batch->batchId });
    else
        units = c.query(
            QStringLiteral("SELECT ID, BATCH_ID, SUPPLIER_ID FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? "
                           "ORDER BY PURCHASED_DATE, ID"),
            { productId });
    if (!removeListed(c, *units, qty, removal))
        return removal.result;
    return finishRemoval(c, productId, removal, note);
}

namespace {
// Shared by the count and the delete, so CountSupplierUnits reports exactly the units
// DeleteSupplierUnits may take.
const QString kSupplierUnitsWhere
    = QStringLiteral("WHERE PRODUCT_ID = ? AND (SUPPLIER_ID = ? OR SUPPLIER_ID = -1) ");
} // namespace

UnitsResult CountSupplierUnits(ZoConnection& c, int productId, int supplierId)
{
    UnitsResult r;
    if (!lockProduct(c, productId, r))
        return r;
    const QVariant n
        = c.queryValue(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM ") + kSupplierUnitsWhere,
            { productId, supplierId });
    if (!n.isValid())
        return fail(r, c);
    r.ok = true;
    r.count = n.toInt();
    return r;
}

UnitsResult DeleteSupplierUnits(ZoConnection& c, int productId, int supplierId, int qty)
{
    Removal removal;
    if (!lockProduct(c, productId, removal.result))
        return removal.result;
    // FIRST (?) reads no more than qty rows; std::max turns a negative qty into 0, so no rows are
    // read and nothing is deleted.
    const std::unique_ptr<ZoDataSet> units
        = c.query(QStringLiteral("SELECT FIRST (?) ID, BATCH_ID, SUPPLIER_ID FROM PRODUCT_ITEM ")
                + kSupplierUnitsWhere + QStringLiteral("ORDER BY PURCHASED_DATE, ID"),
            { std::max(qty, 0), productId, supplierId });
    if (!removeListed(c, *units, qty, removal))
        return removal.result;
    return finishRemoval(c, productId, removal, nullptr);
}

UnitsResult DeleteUnitsById(
    ZoConnection& c, int productId, const QVector<int>& unitIds, const MovementNote* note)
{
    Removal removal;
    if (!lockProduct(c, productId, removal.result))
        return removal.result;
    for (int unitId : unitIds) {
        // Matching the product id as well means a unit id of another product is skipped like a
        // vanished unit rather than deleted.
        auto unit = c.query(QStringLiteral("SELECT BATCH_ID, SUPPLIER_ID FROM PRODUCT_ITEM "
                                           "WHERE ID = ? AND PRODUCT_ID = ?"),
            { unitId, productId });
        if (!unit->lastError().isEmpty()) {
            removal.result.error = unit->lastError();
            removal.result.conflict = IsLockConflict(removal.result.error);
            return removal.result;
        }
        if (unit->eof())
            continue; // sold or removed meanwhile: it is not counted
        if (!removeUnit(c, unitId, *unit, removal))
            return removal.result;
    }
    return finishRemoval(c, productId, removal, note);
}

} // namespace zo::inv
