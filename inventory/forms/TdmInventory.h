#pragma once
// The inventory data module: the product rows of the Edit Product window (sdsList) and of the
// Stock window (sdsListStock), read from GET_PRODUCT, with the calculated STOCK_ID and CUR_QTY.

#include "dataaccess/DataSet.h"

#include <memory>

class ZoConnection;

class ProductRow {
public:
    // Opens the row of one product as GET_PRODUCT gives it, read through the window's connection.
    void open(ZoConnection& c, int productId);
    void refresh()
    {
        if (m_c)
            open(*m_c, m_productId);
    }
    void close();
    bool hasRow() const { return m_ds && !m_ds->eof(); }
    int productId() const { return hasRow() ? field("ID").asInteger() : 0; }
    ZoField field(const QString& name) const { return m_ds ? m_ds->field(name) : ZoField(); }
    QString text(const QString& name) const { return field(name).asString(); }
    // Calculated fields.
    const QString& stockId() const { return m_stockId; }
    const QString& curQty() const { return m_curQty; }

private:
    std::unique_ptr<ZoDataSet> m_ds;
    ZoConnection* m_c = nullptr;
    int m_productId = 0;
    QString m_stockId;
    QString m_curQty;
};

class TdmInventory {
public:
    ProductRow sdsList;
    ProductRow sdsListStock;
};
