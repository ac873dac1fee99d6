#pragma once
// Product lookup of the POS screen: the search condition from the chosen criteria, the result
// rows, and the lists behind the lookup combos. Every value reaches SQL as a bound parameter.
//
// Two forms of the condition give exactly the same rows:
// - the plain form tests CATEGORY.PARENT_HIERARCHY across the join and matches fitments with
//   LIKE patterns over PRODUCT.FOR_VEHICLE_IDS;
// - the fast form (used by the screen) reads the category's sub-category ids first and asks
//   PRODUCT.CATEGORY_ID IN (...), and finds fitments through the PRODUCT_VEHICLE_FIT index
//   table that triggers keep in step with FOR_VEHICLE_IDS.

#include "foundation/IdName.h"
#include "foundation/Money.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>

class ZoConnection;

namespace zo::sale {

// What the lookup controls show. An id is the shown item's id; "chosen" means the combo shows
// an item other than its first ("-").
struct LookupCriteria {
    QString stockId; // typed or scanned stock id
    QString vendorPartId;
    int categoryId = 0; // shown category item (0 for "-" or none)
    bool categoryChosen = false;
    int subCategoryId = 0;
    bool subCategoryChosen = false;
    int makerId = 0; // shown vehicle maker item (0 for "-" or none)
    bool makerChosen = false;
    int modelId = 0;
    bool modelChosen = false;
    int brandId = 0;
    bool brandChosen = false;

    // The Search button runs only with one of these.
    bool hasCriterion() const
    {
        return !stockId.isEmpty() || categoryChosen || makerChosen || brandChosen || !vendorPartId.isEmpty();
    }
};

// PRODUCT.VENDOR_PART_ID's size: a longer vendor part id names no product.
inline constexpr int kVendorPartIdSize = 255;

// Why the criteria cannot be searched (a vendor part id longer than the column), or empty.
QString CriteriaProblem(const LookupCriteria& k);

enum class ConditionForm { Plain, Fast };

struct SqlStatement {
    QString sql;
    QVariantList params;
};

// The product id a stock id names; -1 when it names none.
using ProductIdResolver = std::function<int(const QString&)>;

// The search statement over PRODUCT, CATEGORY and BRAND for the criteria: stock id first, else
// vendor part id, else every chosen combo joined by AND. The fast form reads sub-category ids
// through c; a stock id is resolved by resolve, or by inventory's ProductIdOf through c when
// resolve is empty (-1 without c).
SqlStatement BuildSearchStatement(
    const LookupCriteria& k, ConditionForm form, ZoConnection* c, const ProductIdResolver& resolve = {});

// Brands that have products in the category (and of the maker when makerId > 0).
SqlStatement BuildBrandStatement(int makerId, int categoryId, int subCategoryId, ConditionForm form);
// The Brand combo's list: the brands of BuildBrandStatement (fast form), ordered by name.
zo::IdNameList ReadLookupBrands(ZoConnection& c, int makerId, int categoryId, int subCategoryId);

// One row of the result list.
struct ResultRow {
    int productId = 0;
    QString stockId;
    int qty = 0;
    QString unitMeasure;
    QString vendorPartId;
    QString brandName;
    QString description;
    QString displayLocation;
    zo::Money unitPrice;
    QString userRemark;
    QString remark;
    QString forVehicleIds;
    QString supplierIds;
    int categoryId = 0;
    int brandId = 0;
};

// Runs the search statement and turns each row into a result row: the units in stock are counted
// by the statement itself (one correlated COUNT over PRODUCT_ITEM, served by its product index),
// and the stock id is put together from the codes read with the row. The rows are read as the
// database delivers them (a streaming read): onRow is called for each as it comes and returns
// false to stop reading. Returns false when the statement failed (error in *error); rows handed
// out before the failure stay handed out.
bool RunSearch(ZoConnection* c, const SqlStatement& st, const std::function<bool(const ResultRow&)>& onRow,
    QString* error = nullptr);

// A model's caption in the Model combo: NAME CODE RELEASE_YEAR [ENGINE_CODE].
QString ModelCaption(
    const QString& name, const QString& code, const QString& year, const QString& engineCode);
// The Model combo's list: the maker's models with their captions, ordered by name.
zo::IdNameList ReadModelCaptions(ZoConnection& c, int makerId);

} // namespace zo::sale
