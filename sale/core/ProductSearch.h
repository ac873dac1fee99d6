#pragma once
// The product search over many fields: a keyword in one of sixteen fields, or in the first
// thirteen at once ("All"). Keywords reach SQL only as bound parameters; each product is listed
// once.

#include "foundation/Money.h"
#include "sale/core/LookupLogic.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ZoConnection;

namespace zo::sale {

enum SearchField {
    sfAll = 0,
    sfStockId,
    sfVendorPartId,
    sfCategory,
    sfBrand,
    sfDescription,
    sfVehicle,
    sfVehicleModel,
    sfSupplier,
    sfUnitMeasure,
    sfVolume,
    sfCostPrice,
    sfUnitPrice,
    sfQtyMaintain,
    sfDisplayLocation,
    sfTagRemark,
    sfUserRemark,
    kSearchFields
};
// The captions of the "Search in" list, by field.
QStringList SearchFieldCaptions();

// One product of the search result list.
struct SearchHit {
    int productId = 0;
    QString stockId;
    QString vendorPartId;
    int qty = 0; // units in stock
    QString unitMeasure;
    QString category; // "parent > category" for a sub-category
    QString brand;
    QString description;
    QString location;
    zo::Money unitPrice;
};

// How a keyword search finds its products: the fields on PRODUCT itself in one pass over the
// products (OR-ed), the fields on other tables (category, brand, vehicle maker and model)
// through those tables and the indexes that lead to their products. Keywords reach SQL only as
// bound parameters.
struct SearchPlan {
    std::optional<SqlStatement> productScan; // SELECT PRODUCT.ID ... over PRODUCT alone
    QVector<SqlStatement> idQueries; // each gives product ids in its first column
    bool isEmpty() const { return !productScan && idQueries.isEmpty(); }
};
// The plan for the keyword in the field (below 1: "All"). Empty when the keyword is empty or, in
// a numeric field, not a number; in "All" such fields are left out. The supplier field reads the
// matching suppliers through c first.
SearchPlan PlanProductSearch(ZoConnection& c, const QString& keyword, int field);

// The ids the plan finds, each once, ascending. False when a statement failed (error in *error).
bool FindProductIds(ZoConnection& c, const SearchPlan& plan, QVector<int>* ids, QString* error = nullptr);

// Runs the search: onHit is called per product (in id order) and returns false to stop before
// the next. False when a statement failed (error in *error).
bool SearchProducts(ZoConnection& c, const QString& keyword, int field,
    const std::function<bool(const SearchHit&)>& onHit, QString* error = nullptr);

// The search list's order of two texts: by numeric value when both are numbers (a difference
// below one still counts as one), else case-insensitively. Negative, 0 or positive.
int CompareSearchTexts(const QString& a, const QString& b);

// The category and its parent chain, as "parent > name" for a sub-category.
QString CategoryCaption(
    const QHash<QString, QString>& namesById, const QString& parentHierarchy, const QString& name);

// Where the product sits in the inventory's edit tree; all -1 when the product, its category or
// its brand is missing. A product of a top-level category has no sub-category (-1).
struct EditTreePlace {
    int categoryId = -1;
    int subCategoryId = -1;
    int brandId = -1;
    int productId = -1;
};
EditTreePlace ReadEditTreePlace(ZoConnection& c, int productId);

} // namespace zo::sale
