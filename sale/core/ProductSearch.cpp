/*
 * Finds products for the search box in three stages. PlanProductSearch turns a keyword and a field
 * choice into a SearchPlan. Tests on PRODUCT's own columns are joined with OR into a single scan
 * statement, while tests on categories, brands, vehicle makers, models and suppliers first look up
 * matching rows and then become id statements or scan tests. FindProductIds runs every statement,
 * collects the ids in a set and sorts them. SearchProducts then reads the shown columns for those
 * ids in batches and passes each SearchHit to a callback that can stop the search. The lookups run
 * while planning, so a plan reflects the tables at the moment it was made.
 */
#include "sale/core/ProductSearch.h"

#include "dataaccess/Connection.h"
#include "inventory/core/CatalogueLogic.h"
#include "inventory/core/StockIds.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace zo::sale {

namespace {

// The columns the list shows; the units in stock are counted in the same statement.
constexpr const char* kHitQuery
    = "SELECT PRODUCT.ID, PRODUCT.VENDOR_PART_ID, PRODUCT.UNIT_MEASURE, PRODUCT.DESCRIPTION, "
      "PRODUCT.DISPLAY_LOCATION, "
      "PRODUCT.UNIT_PRICE, CATEGORY.NAME AS CAT_NAME, CATEGORY.CODE AS CAT_CODE, CATEGORY.PARENT_HIERARCHY, "
      "BRAND.NAME AS BRAND_NAME, BRAND.CODE AS BRAND_CODE, "
      "(SELECT COUNT(*) FROM PRODUCT_ITEM I WHERE I.PRODUCT_ID = PRODUCT.ID) AS QTY_IN_STOCK "
      "FROM PRODUCT LEFT JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
      "LEFT JOIN BRAND ON PRODUCT.BRAND_ID = BRAND.ID WHERE PRODUCT.ID IN (%1) ORDER BY PRODUCT.ID";

// Products read per statement once their ids are known.
constexpr int kHitBatch = 100;

// Beyond this many matching suppliers the products are tested against the suppliers inside the
// pass instead of against a list of their ids.
constexpr int kSupplierIdList = 200;

// Ids per IN list.
constexpr int kInList = 500;

// A test for one field: either SQL and parameters to OR into the product scan, or ready statements
// that each return product ids.
struct Condition {
    bool onProduct = true; // a test of PRODUCT's own columns (part of the one pass)
    QString sql;
    QVariantList params;
    QVector<SqlStatement> idQueries; // otherwise: statements giving the product ids
};

// The rows of a small table that match, then their products through an index: one statement
// per kInList keys. key(ds) gives a row's bound values; test is the product condition for one
// row with a '?' per value.
Condition through(ZoConnection& c, const QString& lookup, const QVariantList& params, const QString& select,
    const QString& test, int valuesPerRow)
{
    Condition cond;
    cond.onProduct = false;
    // The lookup runs now, during planning, and its matching keys are bound into the statements as
    // integers.
    auto ds = c.query(lookup, params);
    QStringList tests;
    QVariantList values;
    // flush turns the current group of tests into one statement joined by OR and starts a new
    // group. An empty group makes no statement.
    auto flush = [&] {
        if (tests.isEmpty())
            return;
        cond.idQueries.append({ select + tests.join(QStringLiteral(" OR ")), values });
        tests.clear();
        values.clear();
    };
    for (ds->first(); !ds->eof(); ds->next()) {
        tests << test;
        // field(i) reads columns by position, so the lookup must select its key columns first.
        for (int i = 0; i < valuesPerRow; ++i)
            values << ds->field(i).asInteger();
        // With 1200 matching rows, groups of 500, 500 and 200 become three statements.
        if (tests.size() >= kInList)
            flush();
    }
    // The last partial group is flushed here. No matching rows give a Condition with no
    // statements, which finds nothing.
    flush();
    return cond;
}

// Returns nullopt when the keyword cannot apply to the field, so that field is left out of an All
// search rather than failing it.
std::optional<Condition> fieldCondition(ZoConnection& c, const QString& k, int field)
{
    // Text tests compare the upper-cased keyword with UPPER(column) using CONTAINING, which makes
    // them case-insensitive.
    const QString u = k.toUpper();
    bool isInt = false;
    // "12" parses as both an int and a number, while "12.5" is only a number, so integer fields
    // skip it.
    const int asInt = k.toInt(&isInt);
    bool isNumber = false;
    const double asNumber = k.toDouble(&isNumber);
    auto containing = [&u](std::initializer_list<const char*> columns) {
        QStringList parts;
        QVariantList params;
        for (const char* col : columns) {
            parts << QStringLiteral("UPPER(%1) CONTAINING ?").arg(QLatin1String(col));
            params << u;
        }
        const QString sql = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        return std::make_pair(sql, params);
    };
    auto onProduct = [&](std::initializer_list<const char*> columns) {
        const auto [sql, params] = containing(columns);
        return Condition { true, sql, params };
    };
    // Products reached through another table: its rows that match, then their products by index.
    auto viaTable = [&](const char* lookup, std::initializer_list<const char*> columns, const char* select,
                        const char* test, int valuesPerRow) {
        const auto [sql, params] = containing(columns);
        return through(c, QString::fromLatin1(lookup) + QStringLiteral(" WHERE ") + sql, params,
            QString::fromLatin1(select), QString::fromLatin1(test), valuesPerRow);
    };
    switch (field) {
    case sfStockId:
        if (!isInt)
            return std::nullopt;
        // A stock id search matches the product id number only.
        return Condition { true, QStringLiteral("PRODUCT.ID = ?"), { asInt } };
    case sfVendorPartId:
        return onProduct({ "PRODUCT.VENDOR_PART_ID" });
    case sfCategory:
        return viaTable("SELECT C.ID FROM CATEGORY C", { "C.NAME", "C.CODE", "C.DESCRIPTION" },
            "SELECT ID FROM PRODUCT WHERE ", "CATEGORY_ID = ?", 1);
    case sfBrand:
        return viaTable("SELECT B.ID FROM BRAND B", { "B.NAME", "B.CODE" }, "SELECT ID FROM PRODUCT WHERE ",
            "BRAND_ID = ?", 1);
    case sfDescription:
        return onProduct({ "PRODUCT.DESCRIPTION" });
    case sfVehicle:
        // The product-to-vehicle table holds exactly the maker-model pairs of FOR_VEHICLE_IDS.
        return viaTable("SELECT M.ID FROM VEHICLE_MANUFACTURER M", { "M.NAME", "M.CODE" },
            "SELECT PRODUCT_ID FROM PRODUCT_VEHICLE_FIT WHERE ", "FIT_MAKER_ID = ?", 1);
    case sfVehicleModel:
        // By the model id after the "-" alone, whatever maker the fitment names before it.
        return viaTable("SELECT VM.ID FROM VEHICLE_MODEL VM", { "VM.NAME", "VM.CODE", "VM.RELEASE_YEAR" },
            "SELECT PRODUCT_ID FROM PRODUCT_VEHICLE_FIT WHERE ", "FIT_MODEL_ID = ?", 1);
    case sfSupplier: {
        // The supplier code and remark are compared as they are written (case-sensitive).
        const QString supplierTest
            = QStringLiteral("(UPPER(S.COMPANY_NAME) CONTAINING ? OR POSITION(? IN S.SUPPLIER_CODE) > 0 "
                             "OR POSITION(? IN S.REMARK) > 0)");
        // The stored list has trailing blanks removed and ';' appended, so every id, including the
        // last, is followed by ';'. For example, ";3;17  " becomes ";3;17;", which matches
        // "%;17;%" but not "%;7;%".
        const QString listed = QStringLiteral("(TRIM(TRAILING FROM PRODUCT.SUPPLIER_IDS) || ';') LIKE ");
        auto ds = c.query(QStringLiteral("SELECT S.ID FROM SUPPLIER S WHERE ") + supplierTest, { u, u, u });
        // More than kSupplierIdList matches switch to one EXISTS test inside the product scan,
        // binding the keyword three more times instead of adding one LIKE per supplier.
        if (ds->recordCount() > kSupplierIdList)
            return Condition { true,
                QStringLiteral("EXISTS (SELECT 1 FROM SUPPLIER S WHERE %1 AND %2 ('%;' || S.ID || ';%'))")
                    .arg(supplierTest, listed),
                { u, u, u } };
        Condition cond;
        QStringList parts;
        // Otherwise each matching supplier adds one LIKE test with its own pattern parameter.
        for (ds->first(); !ds->eof(); ds->next()) {
            parts << listed + QLatin1Char('?');
            cond.params << QStringLiteral("%;%1;%").arg(ds->field("ID").asInteger());
        }
        // No matching supplier drops the field rather than adding a test that could never match.
        if (parts.isEmpty())
            return std::nullopt;
        cond.sql = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        return cond;
    }
    case sfUnitMeasure:
        return onProduct({ "PRODUCT.UNIT_MEASURE" });
    case sfVolume:
        if (!isNumber)
            return std::nullopt;
        // The Volume choice compares the keyword with the WEIGHT column for exact equality.
        return Condition { true, QStringLiteral("PRODUCT.WEIGHT = ?"), { asNumber } };
    case sfCostPrice:
        if (!isNumber)
            return std::nullopt;
        return Condition { true, QStringLiteral("PRODUCT.COST_PRICE = ?"), { asNumber } };
    case sfUnitPrice:
        if (!isNumber)
            return std::nullopt;
        return Condition { true, QStringLiteral("PRODUCT.UNIT_PRICE = ?"), { asNumber } };
    case sfQtyMaintain:
        if (!isInt)
            return std::nullopt;
        return Condition { true, QStringLiteral("PRODUCT.QTY_MAINTAIN = ?"), { asInt } };
    case sfDisplayLocation:
        return onProduct({ "PRODUCT.DISPLAY_LOCATION" });
    case sfTagRemark:
        return onProduct({ "PRODUCT.REMARK" });
    case sfUserRemark:
        return onProduct({ "PRODUCT.USER_REMARK" });
    // Unknown field numbers are dropped in the same way as keywords that cannot apply.
    default:
        return std::nullopt;
    }
}

} // namespace

QStringList SearchFieldCaptions()
{
    // Index 0 is the All choice, which PlanProductSearch expands into several fields.
    return { QStringLiteral("All"), QStringLiteral("Stock ID (Number only)"),
        QStringLiteral("Vendor Part ID"), QStringLiteral("Category"), QStringLiteral("Brand"),
        QStringLiteral("Description"), QStringLiteral("Vehicle"), QStringLiteral("Vehicle Model"),
        QStringLiteral("Supplier"), QStringLiteral("Unit of Measurement"), QStringLiteral("Volume"),
        QStringLiteral("Cost Price"), QStringLiteral("Unit Price"), QStringLiteral("Quantity to Maintain"),
        QStringLiteral("Display Location"), QStringLiteral("Tag Remark 2"), QStringLiteral("User Remark") };
}

SearchPlan PlanProductSearch(ZoConnection& c, const QString& keyword, int field)
{
    SearchPlan plan;
    // An empty keyword, or a field at or past kSearchFields, gives an empty plan that finds no
    // ids.
    if (keyword.isEmpty() || field >= kSearchFields)
        return plan;
    QVector<int> fields;
    // All (any field below 1) tries every field from sfStockId through sfQtyMaintain. Fields
    // numbered above sfQtyMaintain are searched only when chosen alone.
    if (field < 1)
        for (int f = sfStockId; f <= sfQtyMaintain; ++f)
            fields << f;
    else
        fields << field;
    QStringList scanParts;
    SqlStatement scan;
    for (int f : fields) {
        const std::optional<Condition> cond = fieldCondition(c, keyword, f);
        if (!cond)
            continue;
        // Parameters are appended in the same order as their SQL parts, so each '?' in the joined
        // scan binds the right value.
        if (cond->onProduct) {
            scanParts << cond->sql;
            scan.params += cond->params;
        } else {
            plan.idQueries += cond->idQueries;
        }
    }
    // When no product-column test applied, no scan is made and productScan stays empty.
    if (!scanParts.isEmpty()) {
        scan.sql = QStringLiteral("SELECT PRODUCT.ID FROM PRODUCT WHERE ")
            + scanParts.join(QStringLiteral(" OR "));
        plan.productScan = scan;
    }
    return plan;
}

bool FindProductIds(ZoConnection& c, const SearchPlan& plan, QVector<int>* ids, QString* error)
{
    QSet<int> found;
    QVector<SqlStatement> statements = plan.idQueries;
    // The scan runs first. Order cannot change the result because every id goes into a set.
    if (plan.productScan)
        statements.prepend(*plan.productScan);
    for (const SqlStatement& st : statements) {
        auto ds = c.query(st.sql, st.params);
        // The first failing statement stops the search with its error, and *ids is left unchanged.
        if (!ds->lastError().isEmpty()) {
            if (error)
                *error = ds->lastError();
            return false;
        }
        for (ds->first(); !ds->eof(); ds->next())
            found.insert(ds->field(0).asInteger());
    }
    *ids = QVector<int>(found.cbegin(), found.cend());
    // A product matched by several fields appears once, and ascending order makes hits arrive by
    // product id.
    std::sort(ids->begin(), ids->end());
    return true;
}

bool SearchProducts(ZoConnection& c, const QString& keyword, int field,
    const std::function<bool(const SearchHit&)>& onHit, QString* error)
{
    QVector<int> ids;
    if (!FindProductIds(c, PlanProductSearch(c, keyword, field), &ids, error))
        return false;
    // No ids means success without any callback call.
    if (ids.isEmpty())
        return true;
    // All category names are read once for CategoryCaption, keyed by id as text.
    QHash<QString, QString> categoryNames;
    auto cats = c.query(QStringLiteral("SELECT ID, NAME FROM CATEGORY"));
    for (cats->first(); !cats->eof(); cats->next())
        categoryNames.insert(cats->field("ID").asString(), cats->field("NAME").asString());
    for (int from = 0; from < ids.size(); from += kHitBatch) {
        // With 250 ids, the batches hold 100, 100 and 50, each with as many IN markers as ids.
        const int n = std::min<int>(kHitBatch, int(ids.size()) - from);
        QVariantList params;
        for (int i = 0; i < n; ++i)
            params << ids[from + i];
        auto ds = c.query(QString::fromLatin1(kHitQuery).arg(SqlMarkers(n)), params);
        if (!ds->lastError().isEmpty()) {
            if (error)
                *error = ds->lastError();
            return false;
        }
        for (ds->first(); !ds->eof(); ds->next()) {
            SearchHit h;
            h.productId = ds->field("ID").asInteger();
            h.stockId = zo::inv::StockIdOf(
                c, h.productId, ds->field("CAT_CODE").asString(), ds->field("BRAND_CODE").asString());
            h.vendorPartId = ds->field("VENDOR_PART_ID").asString();
            h.qty = ds->field("QTY_IN_STOCK").asInteger();
            h.unitMeasure = ds->field("UNIT_MEASURE").asString();
            h.category = CategoryCaption(
                categoryNames, ds->field("PARENT_HIERARCHY").asString(), ds->field("CAT_NAME").asString());
            h.brand = ds->field("BRAND_NAME").asString();
            h.description = ds->field("DESCRIPTION").asString();
            h.location = ds->field("DISPLAY_LOCATION").asString();
            h.unitPrice = ds->field("UNIT_PRICE").asMoney();
            // A false return from onHit ends the search early but still reports success.
            if (!onHit(h))
                return true;
        }
    }
    return true;
}

QString CategoryCaption(
    const QHash<QString, QString>& namesById, const QString& parentHierarchy, const QString& name)
{
    // A top-level category (parent 0) shows its own name. A sub-category shows its parent's name,
    // " > ", then its own, and the parent part is empty if that id is missing from the map.
    const int parent = zo::inv::ParentCategoryId(parentHierarchy);
    if (parent == 0)
        return name;
    return namesById.value(QString::number(parent)) + QStringLiteral(" > ") + name;
}

int CompareSearchTexts(const QString& a, const QString& b)
{
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    // Two numeric texts compare by their difference, rounded away from zero and capped at ±1e9:
    // "2" vs "10" gives -8, and "1.2" vs "1.1" gives 1. Any other pair compares as
    // case-insensitive text.
    if (okA && okB) {
        const double d = x - y;
        return d > 0 ? int(std::min(std::ceil(d), 1e9)) : int(std::max(std::floor(d), -1e9));
    }
    return a.compare(b, Qt::CaseInsensitive);
}

EditTreePlace ReadEditTreePlace(ZoConnection& c, int productId)
{
    EditTreePlace place;
    // The inner joins with CATEGORY and BRAND mean a product lacking either yields no row and the
    // default place.
    auto ds = c.query(
        QStringLiteral(
            "SELECT PRODUCT.ID, CATEGORY.ID AS CAT_ID, CATEGORY.PARENT_HIERARCHY, BRAND.ID AS BRAND_ID "
            "FROM PRODUCT, CATEGORY, BRAND WHERE PRODUCT.CATEGORY_ID = CATEGORY.ID AND "
            "PRODUCT.BRAND_ID = BRAND.ID AND PRODUCT.ID = ?"),
        { productId });
    if (ds->isEmpty())
        return place;
    const int parentId = zo::inv::ParentCategoryId(ds->field("PARENT_HIERARCHY").asString());
    // A top-level category fills categoryId alone. A sub-category puts its parent in categoryId
    // and itself in subCategoryId.
    if (parentId == 0) {
        place.categoryId = ds->field("CAT_ID").asInteger();
    } else {
        place.categoryId = parentId;
        place.subCategoryId = ds->field("CAT_ID").asInteger();
    }
    place.brandId = ds->field("BRAND_ID").asInteger();
    place.productId = ds->field("ID").asInteger();
    return place;
}

} // namespace zo::sale
