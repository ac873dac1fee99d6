/*
 * Opens one product's row from GET_PRODUCT and fills the calculated stock ID and current quantity
 * from that row's ID; close drops the row and both values.
 */
#include "inventory/forms/TdmInventory.h"

#include "dataaccess/Connection.h"
#include "inventory/InventoryModule.h"
#include "inventory/core/StockIds.h"

void ProductRow::open(int productId)
{
    m_productId = productId;
    // Both values are cleared first, so a product id that returns no row leaves them empty rather
    // than showing the previous product's.
    m_stockId.clear();
    m_curQty.clear();
    ZoConnection& c = zo::inv::Connection();
    m_ds = c.query(QStringLiteral("SELECT * FROM GET_PRODUCT(?)"), { productId });
    if (hasRow()) {
        const int id = field("ID").asInteger();
        m_stockId = zo::inv::StockIdOf(c, id);
        m_curQty = QString::number(zo::inv::StockQtyOf(c, id));
    }
}

void ProductRow::close()
{
    m_ds.reset();
    m_stockId.clear();
    m_curQty.clear();
}
