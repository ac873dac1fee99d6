/*
 * Writes new PRODUCT rows and builds what the product windows show: the edits' column sizes, the
 * vehicle list texts and captions, and the reads behind the product tree. InsertProduct inserts
 * every field except the photo and reads back the new id, then stores the photo by that id in a
 * second statement. A product can therefore exist without its photo. The tree reads a whole
 * category's products grouped by brand in one query, and reads the long vehicle lists only when a
 * brand is opened.
 */
#include "inventory/core/ProductLogic.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"

namespace zo::inv {

int ProductTextSize(const char* column)
{
    static const struct {
        const char* column;
        int size;
    } kSizes[] = { { "VENDOR_PART_ID", 255 }, { "DESCRIPTION", 255 }, { "UNIT_MEASURE", 100 },
        { "REMARK", 1000 }, { "DISPLAY_LOCATION", 10 }, { "SUPPLIER_CODE", 255 }, { "VC_REMARK", 50 } };
    // Matched by C-string comparison on the exact column name; any name not in the table gives 0.
    for (const auto& s : kSizes)
        if (qstrcmp(s.column, column) == 0)
            return s.size;
    return 0;
}

QVariant ProductNumber(const QString& typed)
{
    // Only the trimmed text is sent: "  12.5 " goes as "12.5", and a text of blanks goes as NULL.
    return typed.trimmed().isEmpty() ? QVariant() : QVariant(typed.trimmed());
}

ProductSaveResult InsertProduct(ZoConnection& c, const ProductInput& p)
{
    ProductSaveResult r;
    // A negative id means the insert failed and nothing was written; r.id then stays -1.
    const qint64 id = c.insertReturningId(
        QStringLiteral(
            "INSERT INTO PRODUCT (VENDOR_PART_ID, BRAND_ID, DESCRIPTION, CATEGORY_ID, SUPPLIER_IDS, "
            "UNIT_MEASURE, WEIGHT, COST_PRICE, UNIT_PRICE, QTY_MAINTAIN, REMARK, MADE_COUNTRY_ID, "
            "DISPLAY_LOCATION, FOR_VEHICLE_IDS, TAG_PRICE, MIN_PRICE, MIN_PRICE_PERCENT, SUPPLIER_CODE, "
            "USER_REMARK, VC_REMARK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "RETURNING ID"),
        { p.vendorPartId, p.brandId, p.description, p.categoryId, p.supplierIds, p.unitMeasure,
            ProductNumber(p.weight), ProductNumber(p.costPrice), ProductNumber(p.unitPrice),
            ProductNumber(p.qtyMaintain), p.remark, p.madeCountryId, p.displayLocation, p.forVehicleIds,
            ProductNumber(p.tagPrice), ProductNumber(p.minPrice), ProductNumber(p.minPricePercent),
            p.supplierCode, p.userRemark, p.vcRemark });
    if (id < 0) {
        r.error = c.lastError();
        return r;
    }
    r.id = int(id);
    // A photo update that does not touch exactly one row sets photoFailed, but r.id stays set
    // because the product row already exists.
    if (!p.photo.isEmpty()
        && c.execute(QStringLiteral("UPDATE PRODUCT SET PRODUCT_PHOTO = ? WHERE ID = ?"), { p.photo, r.id })
            != 1) {
        r.photoFailed = true;
        r.photoError = c.lastError();
    }
    return r;
}

QString VehicleItemText(const QString& manCode, const QString& modelName, const QString& modelCode,
    const QString& engineCode, const QString& year, const QString& vc, bool withVc)
{
    // With maker "MK", model "Alpha", code "A1", engine "E2", year "2001" and vc "V", this gives
    // "MK - V Alpha A1 - E2 2001", or "MK - Alpha A1 - E2 2001" without withVc.
    QString s
        = manCode + " - " + (withVc && !vc.isEmpty() ? vc + " " : QString()) + modelName + " " + modelCode;
    if (!engineCode.isEmpty())
        s += " - " + engineCode;
    if (!year.isEmpty())
        s += " " + year;
    return s;
}

QVector<VehicleFitment> ReadVehicleFitments(ZoConnection& c, bool withVc)
{
    QVector<VehicleFitment> out;
    auto ds = c.query(QStringLiteral(
        "SELECT VEHICLE_MANUFACTURER.ID AS MAN_ID, VEHICLE_MODEL.ID AS MOD_ID, VEHICLE_MODEL.NAME AS "
        "MOD_NAME, "
        "VEHICLE_MANUFACTURER.CODE AS MAN_CODE, VEHICLE_MODEL.CODE AS MOD_CODE, VEHICLE_MODEL.ENGINE_CODE AS "
        "ENG_CODE, "
        "VEHICLE_MODEL.RELEASE_YEAR AS MOD_YEAR, VEHICLE_MODEL.VC AS VC FROM VEHICLE_MANUFACTURER, "
        "VEHICLE_MODEL "
        "WHERE VEHICLE_MODEL.VEHICLE_MANUFACTURER_ID = VEHICLE_MANUFACTURER.ID ORDER BY "
        "VEHICLE_MANUFACTURER.CODE, "
        "VEHICLE_MODEL.NAME, VEHICLE_MODEL.CODE, VEHICLE_MODEL.ENGINE_CODE, VEHICLE_MODEL.RELEASE_YEAR"));
    // Rows come already sorted by the query, so the list keeps that order.
    for (ds->first(); !ds->eof(); ds->next()) {
        auto f = [&](const char* n) { return ds->field(QLatin1String(n)).asString(); };
        out << VehicleFitment { ds->field("MAN_ID").asInteger(), ds->field("MOD_ID").asInteger(),
            VehicleItemText(
                f("MAN_CODE"), f("MOD_NAME"), f("MOD_CODE"), f("ENG_CODE"), f("MOD_YEAR"), f("VC"), withVc) };
    }
    return out;
}

QString VehicleCaption(ZoConnection& c, const QString& forVehicleIds, bool groupByMaker)
{
    QVector<QString> pairs;
    SplitToStrArray(forVehicleIds.trimmed(), pairs);
    QString text;
    int n = 0;
    QString previousMaker;
    for (const QString& pair : pairs) {
        // For the pair "3-12" the dash is at 1, so the maker is 3 and the model is 12.
        const int dash = int(pair.indexOf('-'));
        bool okMan = false, okModel = false;
        const int man = pair.left(dash).toInt(&okMan);
        const int model = pair.mid(dash + 1).toInt(&okModel);
        QString manName, modelName;
        // The names stay empty when either part is not a number or GET_VEHICLE returns no row.
        if (okMan && okModel) {
            auto ds = c.query(
                QStringLiteral("SELECT MAN_NAME, MODEL_NAME FROM GET_VEHICLE(?, ?)"), { man, model });
            if (!ds->eof()) {
                manName = ds->field("MAN_NAME").asString();
                modelName = ds->field("MODEL_NAME").asString();
            }
        }
        const QString maker = pair.left(dash);
        // The maker is compared as the text before the dash. Grouped, ";3-12;3-14" gives ", A-M1"
        // then ";M2", then ",..." once the count reaches two.
        if (groupByMaker && n > 0 && maker == previousMaker)
            text += ";" + modelName;
        else
            text += ", " + manName + "-" + modelName;
        previousMaker = maker;
        // The loop stops at the second pair and appends ",..." whether or not more pairs follow.
        if (++n == 2) {
            text += ",...";
            break;
        }
    }
    // mid(2) drops the ", " in front of the first pair: ", A-M1;M2,..." becomes "A-M1;M2,...".
    return text.mid(2);
}

// The caller owns the returned dataset through the unique_ptr.
std::unique_ptr<ZoDataSet> ReadProductRow(ZoConnection& c, int productId)
{
    return c.query(QStringLiteral("SELECT * FROM GET_PRODUCT(?)"), { productId });
}

int ProductCount(ZoConnection& c)
{
    // GET_PRODUCT_COUNT's TOTAL as an integer; a value that cannot be read converts to 0.
    return c.queryValue(QStringLiteral("SELECT TOTAL FROM GET_PRODUCT_COUNT")).toInt();
}

zo::IdNameList ReadBrandsOfCategory(ZoConnection& c, int categoryId)
{
    zo::IdNameList out;
    auto ds = c.query(QStringLiteral("SELECT ID, NAME FROM GET_BRAND_BY_CATEGORY(?)"), { categoryId });
    for (ds->first(); !ds->eof(); ds->next())
        out.append({ ds->field("ID").asInteger(), ds->field("NAME").asString() });
    return out;
}

QHash<int, QVector<ProductLeaf>> ReadProductLeaves(ZoConnection& c, int categoryId)
{
    QHash<int, QVector<ProductLeaf>> out;
    auto ds = c.query(QStringLiteral("SELECT ID, BRAND_ID, DESCRIPTION FROM PRODUCT "
                                     "WHERE CATEGORY_ID = ? ORDER BY BRAND_ID, DESCRIPTION"),
        { categoryId });
    // The rows are ordered by brand and then description, so each brand's list fills in
    // description order.
    for (ds->first(); !ds->eof(); ds->next())
        out[ds->field("BRAND_ID").asInteger()]
            << ProductLeaf { ds->field("ID").asInteger(), ds->field("DESCRIPTION").asString() };
    return out;
}

QHash<int, QString> ReadVehicleLists(ZoConnection& c, int categoryId, int brandId)
{
    QHash<int, QString> out;
    // Only the id and vehicle list of one category and brand are read, keeping these long texts
    // out of the category-wide read.
    auto ds = c.query(
        QStringLiteral("SELECT ID, FOR_VEHICLE_IDS FROM PRODUCT WHERE CATEGORY_ID = ? AND BRAND_ID = ?"),
        { categoryId, brandId });
    for (ds->first(); !ds->eof(); ds->next())
        out.insert(ds->field("ID").asInteger(), ds->field("FOR_VEHICLE_IDS").asString());
    return out;
}

} // namespace zo::inv
