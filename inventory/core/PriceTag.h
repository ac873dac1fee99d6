#pragma once
// The price tag of a batch (the Stock window's "Print Tag"): the values the template pricetag.fr3
// receives. The template lays the tag out and reads the product and company rows itself.

#include <QString>

class ZoConnection;

namespace zo::inv {

struct StockBatch;

// The batch day "YYYY-MM-DD" as the six digits "yymmdd" printed on the tag ("2024-03-05" gives
// "240305"); a text that is no such day gives its digits as they stand, at most six.
QString PurchasedDateCode(const QString& dayText);

struct PriceTagValues {
    int productId = 0;
    QString stockId;
    QString purchasedDate; // PurchasedDateCode of the batch day
    QString supplierCode; // empty for units taken back from customers
};

PriceTagValues PriceTagFor(ZoConnection& c, int productId, const StockBatch& batch);

} // namespace zo::inv
