/*
 * Gathers the values a batch's price tag prints: the product's stock id, the batch day as a date
 * code, and the batch's supplier code.
 */
#include "inventory/core/PriceTag.h"

#include "inventory/core/StockIds.h"
#include "inventory/core/StockLogic.h"

#include <QRegularExpression>

namespace zo::inv {

QString PurchasedDateCode(const QString& dayText)
{
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (day.match(dayText).hasMatch())
        return dayText.mid(2, 2) + dayText.mid(5, 2) + dayText.right(2);
    QString digits;
    // Any other text keeps its first six digits in order: "5/3/2024" gives "532024".
    for (const QChar ch : dayText)
        if (ch.isDigit() && digits.size() < 6)
            digits += ch;
    return digits;
}

PriceTagValues PriceTagFor(ZoConnection& c, int productId, const StockBatch& batch)
{
    PriceTagValues v;
    v.productId = productId;
    v.stockId = StockIdOf(c, productId);
    v.purchasedDate = PurchasedDateCode(batch.dateText);
    v.supplierCode = batch.supplierCode;
    return v;
}

} // namespace zo::inv
