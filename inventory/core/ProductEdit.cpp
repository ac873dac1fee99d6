/*
 * Changes and deletes existing products, each in a transaction of its own opened through beginOwn,
 * and counts what still refers to a product. DeleteProduct first locks the product, then counts
 * its rows in four referring tables through ReadProductUse, and deletes only when every count is
 * zero. The check and the delete therefore happen in one transaction. SubCategoryOfProduct
 * resolves a category id to a sub-category and its parent.
 */
#include "inventory/core/ProductEdit.h"

#include "dataaccess/Connection.h"
#include "inventory/core/CatalogueLogic.h"
#include "inventory/core/StockUnits.h"

#include <QStringList>

namespace zo::inv {

namespace {

// Begins the save's own transaction; false with *error set when it cannot (another save of this
// workstation still holds the connection, or the database refuses).
bool beginOwn(ZoConnection& c, DbTransaction& tx, QString* error)
{
    // When begin fails while the connection already has a transaction open, the message says
    // another save holds it; otherwise the database's own error is passed on.
    if (tx.begin())
        return true;
    *error = c.inTransaction()
        ? QStringLiteral("Another save is still running on this workstation; nothing was written.")
        : c.lastError();
    return false;
}

// The table name is placed in the SQL text rather than bound; the callers pass fixed literal
// names, and only the product id is a parameter.
int countOf(ZoConnection& c, const char* table, int productId)
{
    return c
        .queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRODUCT_ID = ?").arg(QLatin1String(table)),
            { productId })
        .toInt();
}

} // namespace

ProductUpdateResult UpdateProduct(ZoConnection& c, int productId, const ProductInput& p)
{
    ProductUpdateResult r;
    DbTransaction tx(&c);
    if (!beginOwn(c, tx, &r.error))
        return r;
    // An empty photo is written as NULL, so an update without a photo clears one already stored.
    const int rows = c.execute(
        QStringLiteral(
            "UPDATE PRODUCT SET VENDOR_PART_ID = ?, BRAND_ID = ?, DESCRIPTION = ?, CATEGORY_ID = ?, "
            "SUPPLIER_IDS = ?, UNIT_MEASURE = ?, WEIGHT = ?, UNIT_PRICE = ?, COST_PRICE = ?, "
            "QTY_MAINTAIN = ?, REMARK = ?, MADE_COUNTRY_ID = ?, DISPLAY_LOCATION = ?, "
            "TAG_PRICE = ?, MIN_PRICE = ?, MIN_PRICE_PERCENT = ?, SUPPLIER_CODE = ?, "
            "USER_REMARK = ?, VC_REMARK = ?, PRODUCT_PHOTO = ?, FOR_VEHICLE_IDS = ? WHERE ID = ?"),
        { p.vendorPartId, p.brandId, p.description, p.categoryId, p.supplierIds, p.unitMeasure,
            ProductNumber(p.weight), ProductNumber(p.unitPrice), ProductNumber(p.costPrice),
            ProductNumber(p.qtyMaintain), p.remark, p.madeCountryId, p.displayLocation,
            ProductNumber(p.tagPrice), ProductNumber(p.minPrice), ProductNumber(p.minPricePercent),
            p.supplierCode, p.userRemark, p.vcRemark, p.photo.isEmpty() ? QVariant() : QVariant(p.photo),
            p.forVehicleIds, productId });
    // Below 0 the statement failed; 0 means no row has that id. In both cases the function returns
    // without committing.
    if (rows < 0) {
        r.error = c.lastError();
        return r;
    }
    if (rows == 0) {
        r.error = QStringLiteral("The product no longer exists: another workstation deleted it.");
        return r;
    }
    if (!tx.commit()) {
        r.error = c.lastError();
        return r;
    }
    r.ok = true;
    return r;
}

ProductUse ReadProductUse(ZoConnection& c, int productId)
{
    ProductUse u;
    u.units = countOf(c, "PRODUCT_ITEM", productId);
    u.movements = countOf(c, "PRODUCT_ITEM_INOUT", productId);
    u.saleLines = countOf(c, "SALE_ITEM", productId);
    u.debitNoteLines = countOf(c, "DEBIT_NOTE_ITEM", productId);
    return u;
}

QString ProductInUseMessage(const ProductUse& use)
{
    if (!use.inUse())
        return {};
    QStringList why;
    if (use.units)
        why << QStringLiteral("%1 unit(s) in stock").arg(use.units);
    if (use.movements)
        why << QStringLiteral("%1 stock movement(s)").arg(use.movements);
    if (use.saleLines)
        why << QStringLiteral("%1 sale line(s)").arg(use.saleLines);
    if (use.debitNoteLines)
        why << QStringLiteral("%1 debit note line(s)").arg(use.debitNoteLines);
    // With 2 units and 1 sale line this reads "...it still has 2 unit(s) in stock, 1 sale line(s).
    // Its stock and history would point at nothing."
    return QStringLiteral("This product cannot be deleted: it still has ") + why.join(QStringLiteral(", "))
        + QStringLiteral(". Its stock and history would point at nothing.");
}

ProductDeleteResult DeleteProduct(ZoConnection& c, int productId)
{
    ProductDeleteResult r;
    DbTransaction tx(&c);
    if (!beginOwn(c, tx, &r.error))
        return r;
    // Under the product's lock no unit can be added or taken meanwhile (StockUnits.h).
    const LockResult lock = LockProducts(c, { productId });
    if (!lock.ok) {
        // A conflict means another workstation holds the product's lock; any other lock failure
        // passes on the lock's own error text.
        r.error = lock.conflict ? QStringLiteral("The product is busy on another workstation, try again.")
                                : lock.error;
        return r;
    }
    // The counts are returned with InUse so the window can build ProductInUseMessage from them.
    r.use = ReadProductUse(c, productId);
    if (r.use.inUse()) {
        r.status = ProductDeleteResult::InUse;
        return r;
    }
    // A failed DELETE and a failed commit both end as Failed, with the database's text.
    if (c.execute(QStringLiteral("DELETE FROM PRODUCT WHERE ID = ?"), { productId }) < 0 || !tx.commit()) {
        r.error = c.lastError();
        return r;
    }
    r.status = ProductDeleteResult::Deleted;
    return r;
}

ProductSubCategory SubCategoryOfProduct(ZoConnection& c, int categoryId)
{
    ProductSubCategory s;
    // The NOT condition leaves out top-level categories, so a top-level or unknown id returns no
    // row and the result keeps its zero id, empty name and parent 0.
    auto ds = c.query(QStringLiteral("SELECT ID, NAME, PARENT_HIERARCHY FROM CATEGORY WHERE ID = ? AND NOT ")
            + TopLevelCategoryCondition(),
        { categoryId });
    if (!ds->eof()) {
        s.id = ds->field("ID").asInteger();
        s.name = ds->field("NAME").asString();
        s.parentId = ParentCategoryId(ds->field("PARENT_HIERARCHY").asString());
    }
    return s;
}

} // namespace zo::inv
