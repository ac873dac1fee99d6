#include "inventory/core/ProductLogic.h"

#include "foundation/General.h"
#include "dataaccess/Connection.h"

namespace zo::inv {

namespace {

QVariant numberOrNull(const QString& typed)
{
    return typed.trimmed().isEmpty() ? QVariant() : QVariant(typed.trimmed());
}

}  // namespace

ProductSaveResult InsertProduct(ZoConnection& c, const ProductInput& p)
{
    ProductSaveResult r;
    const qint64 id = c.insertReturningId(
        QStringLiteral("INSERT INTO PRODUCT (VENDOR_PART_ID, BRAND_ID, DESCRIPTION, CATEGORY_ID, SUPPLIER_IDS, "
                       "UNIT_MEASURE, WEIGHT, COST_PRICE, UNIT_PRICE, QTY_MAINTAIN, REMARK, MADE_COUNTRY_ID, "
                       "DISPLAY_LOCATION, FOR_VEHICLE_IDS, TAG_PRICE, MIN_PRICE, MIN_PRICE_PERCENT, SUPPLIER_CODE, "
                       "USER_REMARK, VC_REMARK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                       "RETURNING ID"),
        { p.vendorPartId, p.brandId, p.description, p.categoryId, p.supplierIds, p.unitMeasure, numberOrNull(p.weight),
          numberOrNull(p.costPrice), numberOrNull(p.unitPrice), numberOrNull(p.qtyMaintain), p.remark, p.madeCountryId,
          p.displayLocation, p.forVehicleIds, numberOrNull(p.tagPrice), numberOrNull(p.minPrice),
          numberOrNull(p.minPricePercent), p.supplierCode, p.userRemark, p.vcRemark });
    if (id < 0) {
        r.error = c.lastError();
        return r;
    }
    r.id = int(id);
    if (!p.photo.isEmpty()
        && c.execute(QStringLiteral("UPDATE PRODUCT SET PRODUCT_PHOTO = ? WHERE ID = ?"), { p.photo, r.id }) != 1) {
        r.photoFailed = true;
        r.photoError = c.lastError();
    }
    return r;
}

QString VehicleItemText(const QString& manCode, const QString& modelName, const QString& modelCode,
                        const QString& engineCode, const QString& year, const QString& vc, bool withVc)
{
    QString s = manCode + " - " + (withVc ? vc + " " : QString()) + modelName + " " + modelCode;
    if (!engineCode.isEmpty())
        s += " - " + engineCode;
    if (!year.isEmpty())
        s += " " + year;
    return s;
}

QString VehicleCaption(ZoConnection& c, const QString& forVehicleIds)
{
    QVector<QString> pairs;
    SplitToStrArray(forVehicleIds.trimmed(), pairs);
    QString text;
    int n = 0;
    for (const QString& pair : pairs) {
        const int dash = int(pair.indexOf('-'));
        bool okMan = false, okModel = false;
        const int man = pair.left(dash).toInt(&okMan);
        const int model = pair.mid(dash + 1).toInt(&okModel);
        QString manName, modelName;
        if (okMan && okModel) {
            auto ds = c.query(QStringLiteral("SELECT MAN_NAME, MODEL_NAME FROM GET_VEHICLE(?, ?)"), { man, model });
            if (!ds->eof()) {
                manName = ds->field("MAN_NAME").asString();
                modelName = ds->field("MODEL_NAME").asString();
            }
        }
        text += ", " + manName + "-" + modelName;
        if (++n == 2) {
            text += ",...";
            break;
        }
    }
    return text.mid(2);
}

}  // namespace zo::inv
