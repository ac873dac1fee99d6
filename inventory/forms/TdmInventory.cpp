#include "inventory/forms/TdmInventory.h"

#include "dataaccess/Connection.h"
#include "inventory/core/ProductLogic.h"
#include "inventory/core/StockIds.h"

void ProductRow::open(ZoConnection& c, int productId)
{
    m_c = &c;
    m_productId = productId;
    m_stockId.clear();
    m_curQty.clear();
    m_ds = zo::inv::ReadProductRow(c, productId);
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
