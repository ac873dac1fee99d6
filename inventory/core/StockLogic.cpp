/*
 * Carries out the stock window's reads and changes: a product's batches, units and suppliers,
 * checks on typed quantities and serial ranges, adding units, removing units, and writing an
 * opening count. Each change opens a DbTransaction, leaves the row work to InsertUnits,
 * DeleteOldestUnits or DeleteUnitsById, and commits only after that work reports success. Failures
 * come back as a StockResult whose error puts a fixed headline above the database's reason.
 */
#include "inventory/core/StockLogic.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "inventory/core/StockUnits.h"

#include <functional>

namespace zo::inv {

namespace {

// Pieces that do not read as integers after trimming are dropped, and the order of the text is
// kept.
QVector<int> idList(const QString& separatorLed)
{
    QVector<QString> parts;
    SplitToStrArray(separatorLed.trimmed(), parts);
    QVector<int> ids;
    for (const QString& p : parts) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

StockResult failed(const QString& what, const QString& reason)
{
    StockResult r;
    // An empty reason leaves only the headline, with no trailing line break.
    r.error = reason.isEmpty() ? what : what + "\n" + reason;
    return r;
}

const QString kBusy = QStringLiteral("Another database update is still open; please try again.");
const QString kAddFailed = QStringLiteral("The stock items could not be added.");
const QString kRemoveFailed = QStringLiteral("The stock items could not be removed.");
const QString kStockBusy
    = QStringLiteral("Another workstation is changing the stock of this product at the moment; "
                     "please try again.");
const QString kBalanceFailed = QStringLiteral("The stock balances could not be updated.");

// Why a unit of work could not begin: another one is still open, or the database's reason.
QString beginFailure(ZoConnection& c)
{
    // A transaction that is still open is reported as busy rather than with the database's text.
    return c.inTransaction() ? kBusy : c.lastError();
}

StockResult succeeded(int count)
{
    StockResult r;
    r.ok = true;
    r.count = count;
    return r;
}

// Commits a removal of at least `expected` units; a delete the database refused, or fewer units
// than expected because another workstation removed or sold them meanwhile, undoes all of it.
StockResult finishRemoval(ZoConnection& c, DbTransaction& tx, const UnitsResult& removed, int expected,
    const std::function<QString(int removed)>& goneMessage)
{
    // A conflict reported by the unit routines shows the other-workstation message instead of the
    // database error.
    if (!removed.ok)
        return failed(kRemoveFailed, removed.conflict ? kStockBusy : removed.error);
    // A short count is not an error of the database, so the rollback is done here explicitly and
    // the result is marked unitsGone.
    if (removed.count < expected) {
        tx.rollback();
        StockResult r = failed(kRemoveFailed, goneMessage(removed.count));
        r.unitsGone = true;
        return r;
    }
    if (!tx.commit())
        return failed(kRemoveFailed, c.lastError());
    return succeeded(removed.count);
}

} // namespace

QVector<StockBatch> LoadBatches(ZoConnection& c, int productId)
{
    QVector<StockBatch> out;
    // There is one row per batch, date and supplier, with the oldest purchase first; each row then
    // takes three more reads.
    auto ds = c.query(
        QStringLiteral("SELECT PURCHASED_DATE, SUPPLIER_ID, BATCH_ID, COUNT(ID) AS QTY FROM PRODUCT_ITEM "
                       "WHERE PRODUCT_ID = ? GROUP BY BATCH_ID, PURCHASED_DATE, SUPPLIER_ID "
                       "ORDER BY PURCHASED_DATE"),
        { productId });
    for (ds->first(); !ds->eof(); ds->next()) {
        StockBatch b;
        b.batchId = ds->field("BATCH_ID").asString();
        // A NULL date stays an empty QVariant, so that RemoveByQuantity can match units whose date
        // is NULL.
        b.purchasedDate = ds->field("PURCHASED_DATE").isNull()
            ? QVariant()
            : QVariant(ds->field("PURCHASED_DATE").asDate());
        b.unitSupplierId
            = ds->field("SUPPLIER_ID").isNull() ? QVariant() : QVariant(ds->field("SUPPLIER_ID").asInteger());
        b.qty = ds->field("QTY").asInteger();
        b.dateText = ds->field("PURCHASED_DATE").asDate().toString("yyyy-MM-dd");

        // The batch's first non-negative movement gives its invoice number and remark; without
        // one, both stay empty.
        auto inout = c.query(QStringLiteral("SELECT FIRST 1 INVOICE_NO, REMARK FROM PRODUCT_ITEM_INOUT "
                                            "WHERE QUANTITY >= 0 AND PRODUCT_ID = ? AND BATCH_ID = ?"),
            { productId, b.batchId });
        const QString invoiceNo = inout->eof() ? QString() : inout->field("INVOICE_NO").asString();
        b.remark = inout->eof() ? QString() : inout->field("REMARK").asString();

        // A unit without a supplier asks for id -1, which finds no supplier and leads to the "-"
        // branch.
        auto sup = c.query(QStringLiteral("SELECT COMPANY_NAME, SUPPLIER_CODE FROM SUPPLIER WHERE ID = ?"),
            { b.unitSupplierId.isNull() ? QVariant(-1) : b.unitSupplierId });
        // The invoice number is shown only when the supplier still exists; otherwise it reads "-"
        // and the supplier id is -1.
        if (!sup->eof()) {
            b.invoiceNo = invoiceNo;
            b.supplierId = b.unitSupplierId.toInt();
            b.supplierCode = sup->field("SUPPLIER_CODE").asString();
        } else {
            b.invoiceNo = QStringLiteral("-");
            b.supplierId = -1;
        }
        // This looks up a unit of the batch by batch id alone. No unit gives -1.
        auto ret
            = c.query(QStringLiteral("SELECT FIRST 1 SALE_RETURNED_ID FROM PRODUCT_ITEM WHERE BATCH_ID = ?"),
                { b.batchId });
        b.saleReturnedId = ret->eof() ? -1 : ret->field("SALE_RETURNED_ID").asInteger();
        out << b;
    }
    return out;
}

QVector<StockUnit> LoadUnits(ZoConnection& c, int productId)
{
    QVector<StockUnit> out;
    auto ds = c.query(QStringLiteral("SELECT ID, BARCODE FROM PRODUCT_ITEM WHERE PRODUCT_ID = ? ORDER BY ID"),
        { productId });
    for (ds->first(); !ds->eof(); ds->next())
        out << StockUnit { ds->field("ID").asInteger(), ds->field("BARCODE").asString() };
    return out;
}

// One read per id, in the order of the text; ids without a supplier row are left out.
QVector<SupplierChoice> ProductSuppliers(ZoConnection& c, const QString& supplierIds)
{
    QVector<SupplierChoice> out;
    for (int id : idList(supplierIds)) {
        auto ds = c.query(QStringLiteral("SELECT COMPANY_NAME FROM SUPPLIER WHERE ID = ?"), { id });
        if (!ds->eof())
            out << SupplierChoice { id, ds->field("COMPANY_NAME").asString() };
    }
    return out;
}

QString SupplierNames(ZoConnection& c, const QString& supplierIds)
{
    const QVector<int> ids = idList(supplierIds);
    if (ids.isEmpty())
        return {};
    QVariantList params;
    for (int id : ids)
        params << id;
    // One statement for all ids, with one placeholder each; the names come sorted and
    // comma-joined.
    auto ds
        = c.query(QStringLiteral("SELECT COMPANY_NAME FROM SUPPLIER WHERE ID IN (%1) ORDER BY COMPANY_NAME")
                      .arg(SqlMarkers(int(ids.size()))),
            params);
    return ds->texts("COMPANY_NAME").join(", ");
}

QString MakeBatchId(int productId, const QDateTime& at)
{
    // The moment has whole-second resolution, so two batches of one product made in the same
    // second share an id.
    return QString::number(productId) + "-" + at.toString("yyyyMMddhhmmss");
}

std::optional<int> ParseQuantity(const QString& text, QString* error)
{
    bool ok = false;
    // Surrounding spaces are allowed; negative numbers are rejected and 0 is accepted.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0) {
        if (error)
            *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
        return std::nullopt;
    }
    return v;
}

SerialRange ExpandSerials(const QString& from, const QString& to)
{
    SerialRange r;
    // An empty To gives a single serial, From itself.
    const QString last = to.isEmpty() ? from : to;
    bool okFrom = false, okTo = false;
    const qulonglong a = from.toULongLong(&okFrom);
    const qulonglong b = last.toULongLong(&okTo);
    if (!okFrom || !okTo) {
        r.error = QStringLiteral("'%1' is not a valid integer value").arg(!okFrom ? from : last);
        return r;
    }
    // The b >= a test keeps b - a from wrapping. b - a >= max means the range holds more than max
    // numbers. A To below From passes with no serials.
    if (b >= a && b - a >= qulonglong(kMaxUnitsPerAddition)) {
        r.error = QStringLiteral(
            "The serial number range holds %1 numbers: at most %2 stock items can be added at once!")
                      .arg(QString::number(b - a + 1))
                      .arg(kMaxUnitsPerAddition);
        return r;
    }
    r.ok = true;
    for (qulonglong k = a; b >= a && k <= b; ++k)
        r.serials << QString::number(k).rightJustified(from.size(), '0');
    return r;
}

StockResult AddUnits(ZoConnection& c, int productId, int supplierId, const QStringList& barcodes,
    const QString& batchId, const QString& invoiceNo, const QString& remark, const QString& userId)
{
    // The size limit is checked before any transaction is opened.
    if (barcodes.size() > kMaxUnitsPerAddition)
        return failed(
            QStringLiteral("At most %1 stock items can be added at once!").arg(kMaxUnitsPerAddition), {});
    DbTransaction tx(&c);
    if (!tx.begin())
        return failed(kAddFailed, beginFailure(c));
    const MovementNote note { userId, remark, invoiceNo };
    const UnitsResult added = InsertUnits(c, productId, batchId, supplierId, barcodes, &note);
    // On failure, return happens without a commit.
    if (!added.ok)
        return failed(kAddFailed, added.error);
    if (!tx.commit())
        return failed(kAddFailed, c.lastError());
    return succeeded(added.count);
}

StockResult RemoveByQuantity(ZoConnection& c, int productId, const StockBatch& batch, int qty,
    const QString& remark, const QString& userId)
{
    DbTransaction tx(&c);
    if (!tx.begin())
        return failed(kRemoveFailed, beginFailure(c));
    // An empty batch id becomes NULL, the same as the NULL date and supplier copied from the
    // batch.
    const UnitBatch units { batch.batchId.isEmpty() ? QVariant() : QVariant(batch.batchId),
        batch.purchasedDate, batch.unitSupplierId };
    const MovementNote note { userId, remark, {} };
    // The batch count also holds units with serial numbers, which this removal leaves, so only a
    // batch found without any unit to take tells that another workstation emptied it.
    return finishRemoval(
        c, tx, DeleteOldestUnits(c, productId, qty, &note, &units), qty > 0 ? 1 : 0, [](int) {
            return QStringLiteral(
                "None of the stock items of the batch is in stock any more: they were removed or sold on "
                "another workstation meanwhile. Nothing was removed.");
        });
}

StockResult RemoveBySerial(
    ZoConnection& c, int productId, const QVector<int>& unitIds, const QString& remark, const QString& userId)
{
    DbTransaction tx(&c);
    if (!tx.begin())
        return failed(kRemoveFailed, beginFailure(c));
    const MovementNote note { userId, remark, {} };
    const int wanted = int(unitIds.size());
    // Every chosen id must still be deleted; if any is missing, nothing is committed.
    return finishRemoval(c, tx, DeleteUnitsById(c, productId, unitIds, &note), wanted, [wanted](int removed) {
        return QStringLiteral(
            "Only %1 of the %2 chosen stock items are still in stock: the others were removed or sold "
            "on another workstation meanwhile. Nothing was removed; please check the list and try again.")
            .arg(removed)
            .arg(wanted);
    });
}

bool MovementsExist(ZoConnection& c)
{
    // Any row at all makes this true.
    return c.queryValue(QStringLiteral("SELECT FIRST 1 ID FROM PRODUCT_ITEM_INOUT")).isValid();
}

StockResult OpeningCount(ZoConnection& c, const QString& userId)
{
    DbTransaction tx(&c);
    if (!tx.begin())
        return failed(kBalanceFailed, beginFailure(c));
    // This writes one movement per product that has units, with both QUANTITY and BALANCE_QTY set
    // to its current count; the first insert that does not write exactly one row returns before
    // the commit.
    auto ds = c.query(
        QStringLiteral("SELECT PRODUCT_ID, COUNT(ID) AS QTY FROM PRODUCT_ITEM GROUP BY PRODUCT_ID"));
    if (!ds->lastError().isEmpty())
        return failed(kBalanceFailed, ds->lastError());
    int rows = 0;
    for (ds->first(); !ds->eof(); ds->next()) {
        const int qty = ds->field("QTY").asInteger();
        if (c.execute(
                QStringLiteral(
                    "INSERT INTO PRODUCT_ITEM_INOUT (PRODUCT_ID, QUANTITY, USER_ID, REMARK, BALANCE_QTY) "
                    "VALUES (?, ?, ?, ?, ?)"),
                { ds->field("PRODUCT_ID").value(), qty, userId, QStringLiteral("Opening stock count"), qty })
            != 1)
            return failed(kBalanceFailed, c.lastError());
        ++rows;
    }
    if (!tx.commit())
        return failed(kBalanceFailed, c.lastError());
    // The count is the number of products written.
    return succeeded(rows);
}

} // namespace zo::inv
