/*
 * Builds stock ids from category code, brand code and product id, reads product ids back out of
 * them, and counts a product's units. FormatStockId does the joining, and StockIdOf falls back to
 * the GET_STOCK_ID_INFO procedure for the codes. ProductIdOf parses the trailing digits itself and
 * asks the database only when more than five trailing digits leave the split between code and id
 * open.
 */
#include "inventory/core/StockIds.h"

#include "dataaccess/Connection.h"

#include <climits>
#include <optional>

namespace zo::inv {

namespace {

// An optional sign followed by digits only; nothing for any other text.
std::optional<qint64> parseSignedWhole(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    int start = 0;
    // A sign alone is rejected by the next check.
    if (text.at(0) == '-' || text.at(0) == '+')
        start = 1;
    if (start >= text.size())
        return std::nullopt;
    for (int i = start; i < text.size(); ++i)
        if (text.at(i) < '0' || text.at(i) > '9')
            return std::nullopt;
    bool ok = false;
    // Only digits reach here, but a long run of digits can still overflow qint64, and toLongLong
    // reports that through ok.
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

int trailingDigits(const QString& s)
{
    int n = 0;
    for (int i = int(s.size()) - 1; i >= 0 && s.at(i) >= '0' && s.at(i) <= '9'; --i)
        ++n;
    return n;
}

} // namespace

QString FormatStockId(int productId, const QString& catCode, const QString& brandCode)
{
    // %.5d pads to at least five digits and never cuts: 42 gives "00042", and 123456 stays
    // "123456".
    return catCode + brandCode + QString::asprintf("%.5d", productId);
}

QString FormatStockId(int productId, const ZoField& catCode, const ZoField& brandCode)
{
    const auto code = [](const ZoField& f) { return f.isNull() ? QStringLiteral("???") : f.asString(); };
    return FormatStockId(productId, code(catCode), code(brandCode));
}

QString StockIdOf(ZoConnection& c, int productId, const QString& catCode, const QString& brandCode)
{
    // Codes are used as given only when both are present; a single given code is ignored and both
    // are read.
    if (!catCode.isEmpty() && !brandCode.isEmpty())
        return FormatStockId(productId, catCode, brandCode);
    ZoStoredProc proc(&c);
    proc.setProcName(QStringLiteral("GET_STOCK_ID_INFO"));
    proc.setParam(QStringLiteral("PRODUCT_ID"), productId);
    if (proc.execProc()) {
        const ZoField cat = proc.output(QStringLiteral("CATEGORY_CODE"));
        const ZoField brand = proc.output(QStringLiteral("BRAND_CODE"));
        return FormatStockId(productId, cat, brand);
    }
    return FormatStockId(productId, QStringLiteral("???"), QStringLiteral("???"));
}

int ProductIdOf(ZoConnection& c, const QString& stockId)
{
    if (stockId.size() < 5)
        return -1;
    const int digits = trailingDigits(stockId);
    // Example: "AB00042" gives "00042", which reads as 42. With fewer than five trailing digits,
    // the last five characters also hold non-digits, and only a leading sign among them is
    // accepted.
    if (digits <= 5) {
        const auto v = parseSignedWhole(stockId.right(5));
        if (!v || *v < INT_MIN || *v > INT_MAX)
            return -1;
        return int(*v);
    }
    // More than five trailing digits: the codes may end in digits themselves, so every length
    // the id could have is a candidate (ids above 99999 are written without leading zeros). The
    // candidates' codes come in one read; the longest id whose whole stock id is the text wins.
    QList<int> candidates;
    // Ten is the digit count of INT_MAX. Example: "CAT1200042" has seven trailing digits, so the
    // candidates are 1200042, 200042 and 42 (from "00042"); a longer tail with a leading zero
    // cannot be how an id was written.
    for (int len = std::min(digits, 10); len >= 5; --len) {
        const QString tail = stockId.right(len);
        if (len > 5 && tail.at(0) == '0')
            continue;
        bool ok = false;
        const qint64 id = tail.toLongLong(&ok);
        if (ok && id <= INT_MAX)
            candidates.append(int(id));
    }
    if (candidates.isEmpty())
        return -1;
    QVariantList params;
    QStringList marks;
    for (int id : candidates) {
        params.append(id);
        marks.append(QStringLiteral("?"));
    }
    auto codes
        = c.query(QStringLiteral("SELECT P.ID, C.CODE AS CATEGORY_CODE, B.CODE AS BRAND_CODE FROM PRODUCT P "
                                 "LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID "
                                 "LEFT JOIN BRAND B ON B.ID = P.BRAND_ID WHERE P.ID IN (%1)")
                      .arg(marks.join(QStringLiteral(", "))),
            params);
    // The largest matching id wins. No matching row, or a failed query, leaves -1.
    int best = -1;
    for (codes->first(); !codes->eof(); codes->next()) {
        const int id = codes->field(QStringLiteral("ID")).asInteger();
        const ZoField cat = codes->field(QStringLiteral("CATEGORY_CODE"));
        const ZoField brand = codes->field(QStringLiteral("BRAND_CODE"));
        // The codes as GET_STOCK_ID_INFO answers them: "???" for a missing one.
        if (id > best && FormatStockId(id, cat, brand) == stockId)
            best = id;
    }
    return best;
}

int StockQtyOf(ZoConnection& c, int productId)
{
    return c
        .queryValue(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?"), { productId })
        .toInt();
}

} // namespace zo::inv
