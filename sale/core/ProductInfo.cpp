/*
 * Reads what a product's info card shows. ReadProductCard fetches one PRODUCT row together with
 * its country's name. The two id lists on that row are turned into text by SupplierText, which
 * queries SUPPLIER, and by VehicleCatalogue::text, which looks pairs up in a map that load() must
 * fill first. Both list readers split their input through splitLedList.
 */
#include "sale/core/ProductInfo.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"

namespace zo::sale {

namespace {

QStringList splitLedList(const QString& list)
{
    QString trimmed = list;
    // Only trailing whitespace is cut before the split; the pieces themselves are left untrimmed.
    while (!trimmed.isEmpty() && trimmed.back().isSpace())
        trimmed.chop(1);
    TDynamicArrayStr parts;
    SplitToStrArray(trimmed, parts);
    QStringList out;
    for (const QString& p : parts)
        out << p;
    return out;
}

} // namespace

ProductCard ReadProductCard(ZoConnection& c, int productId)
{
    ProductCard card;
    auto ds = c.query(
        QStringLiteral("SELECT PRODUCT_PHOTO, MIN_PRICE, COUNTRY.NAME, UNIT_PRICE, DISPLAY_LOCATION, "
                       "USER_REMARK, SUPPLIER_IDS, FOR_VEHICLE_IDS FROM PRODUCT LEFT JOIN COUNTRY "
                       "ON MADE_COUNTRY_ID = COUNTRY.ID WHERE PRODUCT.ID = ?"),
        { productId });
    // A missing product returns a card with found false and every other field at its default.
    if (ds->isEmpty())
        return card;
    card.found = true;
    card.photo = ds->field("PRODUCT_PHOTO").asBytes();
    card.minPrice = ds->field("MIN_PRICE").asMoney();
    // NAME comes through the left join, so a product with no country gets an empty madeIn rather
    // than no row.
    card.madeIn = ds->field("NAME").asString();
    card.unitPrice = ds->field("UNIT_PRICE").asMoney();
    card.location = ds->field("DISPLAY_LOCATION").asString();
    card.userRemark = ds->field("USER_REMARK").asString();
    card.supplierIds = ds->field("SUPPLIER_IDS").asString();
    card.vehicleIds = ds->field("FOR_VEHICLE_IDS").asString();
    return card;
}

QString SupplierText(ZoConnection& c, const QString& supplierIds)
{
    QVariantList ids;
    QStringList marks;
    for (const QString& p : splitLedList(supplierIds)) {
        bool ok = false;
        // Pieces that are not integers after trimming are skipped: the pieces "3", " 7 " and "x"
        // yield ids 3 and 7 with two '?' markers.
        const int id = p.trimmed().toInt(&ok);
        if (ok) {
            ids << id;
            marks << QStringLiteral("?");
        }
    }
    if (ids.isEmpty())
        return QStringLiteral("-");
    // One '?' per id keeps the ids bound rather than spliced into the SQL. Ids with no matching
    // supplier simply match nothing.
    auto ds
        = c.query(QStringLiteral("SELECT COMPANY_NAME FROM SUPPLIER WHERE ID IN (%1) ORDER BY COMPANY_NAME")
                      .arg(marks.join(QStringLiteral(", "))),
            ids);
    QStringList names;
    for (ds->first(); !ds->eof(); ds->next())
        names << ds->field("COMPANY_NAME").asString();
    return names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", "));
}

void VehicleCatalogue::load(ZoConnection& c)
{
    // load() discards earlier contents, so calling it again rebuilds the catalogue from the
    // tables.
    m_entries.clear();
    auto ds = c.query(QStringLiteral("SELECT VEHICLE_MANUFACTURER.ID AS MAN_ID, VEHICLE_MODEL.ID AS MOD_ID, "
                                     "VEHICLE_MODEL.NAME AS MOD_NAME, "
                                     "VEHICLE_MANUFACTURER.CODE AS MAN_CODE, VEHICLE_MODEL.CODE AS MOD_CODE, "
                                     "VEHICLE_MODEL.RELEASE_YEAR AS MOD_YEAR "
                                     "FROM VEHICLE_MANUFACTURER, VEHICLE_MODEL WHERE "
                                     "VEHICLE_MODEL.VEHICLE_MANUFACTURER_ID = VEHICLE_MANUFACTURER.ID "
                                     "ORDER BY VEHICLE_MANUFACTURER.NAME"));
    for (ds->first(); !ds->eof(); ds->next()) {
        // The key is the maker id, "-", then the model id, for example "4-12", which is the same
        // shape as the pairs in vehicleIds.
        const QString key
            = ds->field("MAN_ID").asString() + QLatin1Char('-') + ds->field("MOD_ID").asString();
        // The first row for a key is kept, and later duplicates are ignored.
        if (m_entries.contains(key))
            continue;
        // A maker code "AB", model name "Sedan", model code "S1" and a year give "AB/Sedan S1"
        // followed by a blank and that year.
        m_entries.insert(key,
            ds->field("MAN_CODE").asString() + QLatin1Char('/') + ds->field("MOD_NAME").asString()
                + QLatin1Char(' ') + ds->field("MOD_CODE").asString() + QLatin1Char(' ')
                + ds->field("MOD_YEAR").asString());
    }
}

QString VehicleCatalogue::text(const QString& vehicleIds) const
{
    QStringList entries;
    for (const QString& pair : splitLedList(vehicleIds)) {
        // Pairs are looked up exactly as split, so a pair with surrounding blanks finds nothing.
        const auto it = m_entries.constFind(pair);
        if (it != m_entries.constEnd())
            entries << it.value();
    }
    return entries.isEmpty() ? QStringLiteral("-") : entries.join(QStringLiteral(", "));
}

} // namespace zo::sale
