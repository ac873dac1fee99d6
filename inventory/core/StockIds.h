#pragma once
// Stock ids and quantities: category code + brand code + the product id in at least five
// digits ("%.5d"); a missing code reads "???". The quantity in stock is the number of the
// product's PRODUCT_ITEM rows.

#include <QString>

class ZoConnection;
class ZoField;

namespace zo::inv {

// Codes and id put together, without reading the database.
QString FormatStockId(int productId, const QString& catCode, const QString& brandCode);
// The same with the codes as the database gave them: a NULL code reads "???".
QString FormatStockId(int productId, const ZoField& catCode, const ZoField& brandCode);

// The stock id: when both codes are given they are used as they are; otherwise both codes are
// read from GET_STOCK_ID_INFO (a NULL code reads "???").
QString StockIdOf(ZoConnection& c, int productId, const QString& catCode = {}, const QString& brandCode = {});

// The product id inside a stock id, -1 when there is none. A text ending in at most five digits
// gives its last five characters as an integer (a leading sign accepted). A text ending in more
// than five digits gives the product whose stock id is exactly that text, -1 when none is.
int ProductIdOf(ZoConnection& c, const QString& stockId);

// The number of the product's units in stock.
int StockQtyOf(ZoConnection& c, int productId);

} // namespace zo::inv
