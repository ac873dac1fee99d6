#pragma once
// The PRODUCT record as the Add Product window writes it, the texts of its lists, and the rows the
// product tree and the product figures are read from.

#include "foundation/IdName.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class ZoConnection;
class ZoDataSet;

namespace zo::inv {

// Number fields travel as typed (the key filters keep them to digits and points); an empty
// text goes to the database as NULL.
struct ProductInput {
    QString vendorPartId;
    int brandId = -1;
    QString description;
    int categoryId = -1;
    QString supplierIds; // ";3;7"
    QString unitMeasure;
    QString weight;
    QString costPrice;
    QString unitPrice;
    QString qtyMaintain;
    QString remark;
    int madeCountryId = -1;
    QString displayLocation;
    QString forVehicleIds; // ";3-12;3-14"
    QString tagPrice;
    QString minPrice;
    QString minPricePercent;
    QString supplierCode;
    QString userRemark;
    QString vcRemark;
    QByteArray photo; // JPEG data, empty for none
};

// The size of a text column of PRODUCT (VENDOR_PART_ID, DESCRIPTION, UNIT_MEASURE, REMARK,
// DISPLAY_LOCATION, SUPPLIER_CODE, VC_REMARK), 0 for any other column. The edits take it as their
// maximum length.
int ProductTextSize(const char* column);
// The longest text of a NUMERIC(15,2) amount ("9999999999999.99") and of a quantity kept in an INTEGER.
inline constexpr int kAmountTextSize = 16;
inline constexpr int kQuantityTextSize = 9;

// A number field as it goes to the database: the typed text, NULL when empty.
QVariant ProductNumber(const QString& typed);

struct ProductSaveResult {
    int id = -1; // -1: nothing was written
    QString error;
    bool photoFailed = false; // the product was written without its photo
    QString photoError;
};

// Inserts the product and reads its id back from the insert; then writes the photo.
ProductSaveResult InsertProduct(ZoConnection& c, const ProductInput& p);

// A vehicle list item: maker code " - " [vc " "] model name " " model code, then
// " - " engine code and " " release year when they are not empty.
QString VehicleItemText(const QString& manCode, const QString& modelName, const QString& modelCode,
    const QString& engineCode, const QString& year, const QString& vc = QString(), bool withVc = false);

// A vehicle model a product can be listed for: maker id, model id and its list item text
// (VehicleItemText without VC).
struct VehicleFitment {
    int makerId = 0;
    int modelId = 0;
    QString text;
};
// Every model with its maker, ordered by maker code, model name, model code, engine code, year;
// withVc puts the model's VC before its name (the Edit Product window's list).
QVector<VehicleFitment> ReadVehicleFitments(ZoConnection& c, bool withVc = false);

// The vehicle text of a product leaf: "Maker-Model, Maker-Model,..." for at most two
// fitments of a separator-led list ";3-12;3-14". Grouped by maker (the Edit Product tree), a
// fitment of the same maker as the one before it adds only ";Model".
QString VehicleCaption(ZoConnection& c, const QString& forVehicleIds, bool groupByMaker = false);

// One product's row as GET_PRODUCT gives it (every PRODUCT column, the photo included); an empty
// dataset when there is no such product.
std::unique_ptr<ZoDataSet> ReadProductRow(ZoConnection& c, int productId);

// The product tree: the number of products (for the progress bar), the brands that have products
// in a category (GET_BRAND_BY_CATEGORY), and the products of one category by brand id, each
// brand's by description.
int ProductCount(ZoConnection& c);
zo::IdNameList ReadBrandsOfCategory(ZoConnection& c, int categoryId);
struct ProductLeaf {
    int id = 0;
    QString description;
};
// One statement for the whole category (not one per brand): a category opens in a few reads.
// The vehicle lists (up to 5,000 characters each) are read apart, when a brand is opened.
QHash<int, QVector<ProductLeaf>> ReadProductLeaves(ZoConnection& c, int categoryId);
// The separator-led vehicle list of each product of one category and brand, by product id.
QHash<int, QString> ReadVehicleLists(ZoConnection& c, int categoryId, int brandId);

} // namespace zo::inv
