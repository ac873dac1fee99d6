/*
 * Stores, reads and removes pick lists through a ZoConnection. ParkSale writes a PICKLIST row and
 * its PICKLIST_ITEMS rows inside one DbTransaction. ReadPickLists and ReadPickItems read them
 * back. The PickItem vector from ReadPickItems is updated in memory by VerifyPickItem and then
 * passed to RemoveVerifiedItems, which deletes rows in its own transaction. RecallLine rebuilds a
 * SaleLine from a parked item, reading the description and prices afresh. Each writing function
 * opens its transaction through begin(), and on a failed statement it leaves through fail().
 */
#include "sale/core/PickList.h"

#include "dataaccess/Connection.h"
#include "inventory/core/StockIds.h"
#include "sale/core/SaleLogic.h"

namespace zo::sale {

namespace {

// Copies the connection's error before the rollback, so the reported text belongs to the failing
// statement. It always returns false, so callers can return its result directly.
bool fail(DbTransaction& tx, ZoConnection& c, QString* error)
{
    if (error)
        *error = c.lastError();
    tx.rollback();
    return false;
}

bool begin(DbTransaction& tx, ZoConnection& c, QString* error)
{
    if (tx.begin())
        return true;
    // A refused begin while the connection already holds a transaction gets a fixed message
    // instead of the driver's error text.
    if (error)
        *error = c.inTransaction() ? QStringLiteral("Another operation is still writing on this connection.")
                                   : c.lastError();
    return false;
}

} // namespace

int ParkSale(ZoConnection& c, int customerId, const QVector<ParkedLine>& lines, QString* error)
{
    // An empty sale parks nothing: -1 comes back without opening a transaction and without
    // touching *error.
    if (lines.isEmpty())
        return -1;
    DbTransaction tx(&c);
    if (!begin(tx, c, error))
        return -1;
    // The database assigns the id through RETURNING, and CURRENT_TIMESTAMP(0) stores the creation
    // time to the whole second.
    const qint64 id
        = c.insertReturningId(QStringLiteral("INSERT INTO PICKLIST (CUSTOMER_ID, DATE_TIME_CREATED) VALUES "
                                             "(?, CURRENT_TIMESTAMP(0)) RETURNING ID"),
            { customerId });
    // An id of 0 or below means the insert failed; rolling back keeps an empty list from being
    // left behind.
    if (id <= 0) {
        fail(tx, c, error);
        return -1;
    }
    // Each item insert must report exactly one row, and any other count rolls back the list row
    // too. The adjustment is bound as a double.
    for (const ParkedLine& l : lines)
        if (c.execute(QStringLiteral(
                          "INSERT INTO PICKLIST_ITEMS (PICKLIST_ID, PRODUCT_ID, STOCK_ID, QTY, DISCOUNT) "
                          "VALUES (?, ?, ?, ?, ?)"),
                { int(id), l.productId, l.stockId, l.qty, l.adjustment.toDouble() })
            != 1) {
            fail(tx, c, error);
            return -1;
        }
    // A failed commit only records the error here; no explicit rollback is issued on this path.
    if (!tx.commit()) {
        if (error)
            *error = c.lastError();
        return -1;
    }
    return int(id);
}

QVector<ParkedLine> ParkedLines(const SaleState& sale)
{
    QVector<ParkedLine> out;
    // Only the four stored fields are copied; RecallLine reads the description and prices again.
    for (const SaleLine& l : sale.lines())
        out.append({ l.productId, l.stockId, l.qty, l.adjustment });
    return out;
}

int ShownCustomerId(const SaleState& sale)
{
    // A hidden customer maps to -1 even when an id is set, so the stored value tells whether a
    // customer was shown.
    return sale.customerShown() ? sale.customerId() : -1;
}

QString ParkedMessage(int pickListId)
{
    return QStringLiteral("Your new pick list has been added successfully!\nYour Pick List ID is '%1'.")
        .arg(pickListId);
}

QString PickListEntry::caption() const
{
    // "hh" gives the 24-hour clock because the format has no AP marker.
    return QString::number(id) + QStringLiteral("   ")
        + created.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QVector<PickListEntry> ReadPickLists(ZoConnection& c)
{
    QVector<PickListEntry> out;
    auto ds = c.query(QStringLiteral("SELECT ID, DATE_TIME_CREATED FROM PICKLIST ORDER BY ID ASC"));
    for (ds->first(); !ds->eof(); ds->next())
        out.append({ ds->field("ID").asInteger(), ds->field("DATE_TIME_CREATED").asDateTime() });
    return out;
}

QVector<PickItem> ReadPickItems(ZoConnection& c, int pickListId)
{
    QVector<PickItem> out;
    // The inner join leaves out any item whose product no longer exists. Ordering by item id keeps
    // the order in which the items were parked.
    auto ds = c.query(
        QStringLiteral("SELECT PRODUCT.ID AS PRODUCT_ID, PRODUCT.DESCRIPTION, PRODUCT.UNIT_PRICE, "
                       "PICKLIST_ITEMS.ID AS PICKITEM_ID, PICKLIST_ITEMS.QTY, PICKLIST_ITEMS.DISCOUNT "
                       "FROM PRODUCT, PICKLIST_ITEMS WHERE PRODUCT.ID = PICKLIST_ITEMS.PRODUCT_ID "
                       "AND PICKLIST_ITEMS.PICKLIST_ID = ? ORDER BY PICKLIST_ITEMS.ID"),
        { pickListId });
    for (ds->first(); !ds->eof(); ds->next()) {
        PickItem i;
        i.itemId = ds->field("PICKITEM_ID").asInteger();
        i.productId = ds->field("PRODUCT_ID").asInteger();
        i.stockId = zo::inv::StockIdOf(c, i.productId);
        i.description = ds->field("DESCRIPTION").asString();
        i.qty = ds->field("QTY").asInteger();
        i.discount = ds->field("DISCOUNT").asMoney();
        // The stored discount is added to today's unit price. For example, a parked -2.00 on a
        // product now priced 30.00 shows 28.00 per unit.
        i.unitPrice = ds->field("UNIT_PRICE").asMoney() + i.discount;
        out.append(i);
    }
    return out;
}

bool VerifyPickItem(QVector<PickItem>& items, const QString& text)
{
    bool completed = false;
    // Every item whose stock id matches gains a unit, so two items with the same stock id both
    // advance on one scan.
    for (PickItem& i : items) {
        if (i.stockId != text)
            continue;
        // The cap keeps qtyVerified at or below qty. With qty 2, scans give 1 (false), then 2
        // (true), then stay at 2 and still return true.
        if (i.qtyVerified < i.qty)
            ++i.qtyVerified;
        completed = completed || i.verified();
    }
    return completed;
}

bool RemoveVerifiedItems(ZoConnection& c, int pickListId, const QVector<PickItem>& items, QString* error)
{
    DbTransaction tx(&c);
    if (!begin(tx, c, error))
        return false;
    // all stays true only if every item passed in is verified. An empty vector leaves it true, so
    // the list row is deleted.
    bool all = true;
    for (const PickItem& i : items) {
        if (!i.verified()) {
            all = false;
            continue;
        }
        // Only a negative count is treated as a failure; deleting zero rows is accepted.
        if (c.execute(QStringLiteral("DELETE FROM PICKLIST_ITEMS WHERE ID = ?"), { i.itemId }) < 0)
            return fail(tx, c, error);
    }
    if (all && c.execute(QStringLiteral("DELETE FROM PICKLIST WHERE ID = ?"), { pickListId }) < 0)
        return fail(tx, c, error);
    if (!tx.commit()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    return true;
}

bool DeletePickList(ZoConnection& c, int pickListId, QString* error)
{
    DbTransaction tx(&c);
    if (!begin(tx, c, error))
        return false;
    // Items go first, then the list. The || skips the second delete once the first has failed.
    if (c.execute(QStringLiteral("DELETE FROM PICKLIST_ITEMS WHERE PICKLIST_ID = ?"), { pickListId }) < 0
        || c.execute(QStringLiteral("DELETE FROM PICKLIST WHERE ID = ?"), { pickListId }) < 0)
        return fail(tx, c, error);
    if (!tx.commit()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    return true;
}

bool RecallLine(SaleState& sale, ZoConnection& c, int productId, int qty, zo::Money adjustment)
{
    // A full sale refuses the line before any query runs.
    if (sale.lineCount() >= SaleState::kMaxLines)
        return false;
    auto ds = c.query(
        QStringLiteral("SELECT DESCRIPTION, COST_PRICE, UNIT_PRICE, TAG_PRICE, MIN_PRICE FROM PRODUCT "
                       "WHERE ID = ?"),
        { productId });
    // A product deleted since parking returns no row, so the line is dropped and false returned.
    if (ds->isEmpty())
        return false;
    SaleLine l;
    l.productId = productId;
    l.stockId = zo::inv::StockIdOf(c, productId);
    l.description = ds->field("DESCRIPTION").asString();
    l.qty = qty;
    // The current stock quantity is stored on the line but not compared with qty here.
    l.stockQty = zo::inv::StockQtyOf(c, productId);
    l.costPrice = ds->field("COST_PRICE").asMoney();
    l.listPrice = ds->field("UNIT_PRICE").asMoney();
    l.tagPrice = ds->field("TAG_PRICE").asMoney();
    l.minPrice = ds->field("MIN_PRICE").asMoney();
    l.adjustment = adjustment;
    // This uses the same pricing as ReadPickItems: a list price of 15.50 with an adjustment of
    // 1.00 gives a unit price of 16.50.
    l.unitPrice = l.listPrice + adjustment;
    return sale.appendLine(l);
}

} // namespace zo::sale
