#pragma once
// The PRODUCT record as the Add Product window writes it, and the texts of its lists.

#include <QByteArray>
#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::inv {

// Number fields travel as typed (the key filters keep them to digits and points); an empty
// text goes to the database as NULL.
struct ProductInput {
    QString vendorPartId;
    int brandId = -1;
    QString description;
    int categoryId = -1;
    QString supplierIds;      // ";3;7"
    QString unitMeasure;
    QString weight;
    QString costPrice;
    QString unitPrice;
    QString qtyMaintain;
    QString remark;
    int madeCountryId = -1;
    QString displayLocation;
    QString forVehicleIds;    // ";3-12;3-14"
    QString tagPrice;
    QString minPrice;
    QString minPricePercent;
    QString supplierCode;
    QString userRemark;
    QString vcRemark;
    QByteArray photo;         // JPEG data, empty for none
};

struct ProductSaveResult {
    int id = -1;              // -1: nothing was written
    QString error;
    bool photoFailed = false; // the product was written without its photo
    QString photoError;
};

// Inserts the product and reads its id back from the insert; then writes the photo.
ProductSaveResult InsertProduct(ZoConnection& c, const ProductInput& p);

// A vehicle list item: maker code " - " [vc " "] model name " " model code, then
// " - " engine code and " " release year when they are not empty.
QString VehicleItemText(const QString& manCode, const QString& modelName, const QString& modelCode,
                        const QString& engineCode, const QString& year, const QString& vc = QString(),
                        bool withVc = false);

// The vehicle text of a product leaf: "Maker-Model, Maker-Model,..." for at most two
// fitments of a separator-led list ";3-12;3-14".
QString VehicleCaption(ZoConnection& c, const QString& forVehicleIds);

}  // namespace zo::inv
