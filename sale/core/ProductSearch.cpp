#include "sale/core/ProductSearch.h"

#include "dataaccess/Connection.h"
#include "inventory/core/StockIds.h"

#include <cmath>

namespace zo::sale {

namespace {

// The columns the list shows; the units in stock are counted in the same statement.
constexpr const char* kBaseQuery =
    "SELECT PRODUCT.ID, PRODUCT.VENDOR_PART_ID, PRODUCT.UNIT_MEASURE, PRODUCT.DESCRIPTION, PRODUCT.DISPLAY_LOCATION, "
    "PRODUCT.UNIT_PRICE, CATEGORY.NAME AS CAT_NAME, CATEGORY.CODE AS CAT_CODE, CATEGORY.PARENT_HIERARCHY, "
    "BRAND.NAME AS BRAND_NAME, BRAND.CODE AS BRAND_CODE, "
    "(SELECT COUNT(*) FROM PRODUCT_ITEM I WHERE I.PRODUCT_ID = PRODUCT.ID) AS QTY_IN_STOCK "
    "FROM PRODUCT LEFT JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
    "LEFT JOIN BRAND ON PRODUCT.BRAND_ID = BRAND.ID";

// Beyond this many matching suppliers the products are tested against the suppliers inside the
// statement instead of against a list of their ids.
constexpr int kSupplierIdList = 200;

struct Condition {
    QString sql;
    QVariantList params;
};

std::optional<Condition> fieldCondition(ZoConnection& c, const QString& k, int field)
{
    const QString u = k.toUpper();
    bool isInt = false;
    const int asInt = k.toInt(&isInt);
    bool isNumber = false;
    const double asNumber = k.toDouble(&isNumber);
    auto containing = [&u](std::initializer_list<const char*> columns) {
        Condition cond;
        QStringList parts;
        for (const char* col : columns) {
            parts << QStringLiteral("UPPER(%1) CONTAINING ?").arg(QLatin1String(col));
            cond.params << u;
        }
        cond.sql = parts.size() == 1 ? parts.first() : QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        return cond;
    };
    switch (field) {
    case sfStockId:
        if (!isInt)
            return std::nullopt;
        return Condition { QStringLiteral("PRODUCT.ID = ?"), { asInt } };
    case sfVendorPartId: return containing({ "PRODUCT.VENDOR_PART_ID" });
    case sfCategory: return containing({ "CATEGORY.NAME", "CATEGORY.CODE", "CATEGORY.DESCRIPTION" });
    case sfBrand: return containing({ "BRAND.NAME", "BRAND.CODE" });
    case sfDescription: return containing({ "PRODUCT.DESCRIPTION" });
    case sfVehicle:
        return Condition { QStringLiteral("EXISTS (SELECT 1 FROM PRODUCT_VEHICLE_FIT F JOIN VEHICLE_MANUFACTURER M "
                                          "ON M.ID = F.FIT_MAKER_ID WHERE F.PRODUCT_ID = PRODUCT.ID AND "
                                          "(UPPER(M.NAME) CONTAINING ? OR UPPER(M.CODE) CONTAINING ?))"),
                           { u, u } };
    case sfVehicleModel:
        return Condition { QStringLiteral("EXISTS (SELECT 1 FROM PRODUCT_VEHICLE_FIT F JOIN VEHICLE_MODEL VM "
                                          "ON VM.ID = F.FIT_MODEL_ID WHERE F.PRODUCT_ID = PRODUCT.ID AND "
                                          "(UPPER(VM.NAME) CONTAINING ? OR UPPER(VM.CODE) CONTAINING ? OR "
                                          "UPPER(VM.RELEASE_YEAR) CONTAINING ?))"),
                           { u, u, u } };
    case sfSupplier: {
        // The supplier code and remark are compared as they are written (case-sensitive).
        const QString supplierTest = QStringLiteral("(UPPER(S.COMPANY_NAME) CONTAINING ? OR POSITION(? IN S.SUPPLIER_CODE) > 0 "
                                                    "OR POSITION(? IN S.REMARK) > 0)");
        const QString listed = QStringLiteral("(TRIM(TRAILING FROM PRODUCT.SUPPLIER_IDS) || ';') LIKE ");
        auto ds = c.query(QStringLiteral("SELECT S.ID FROM SUPPLIER S WHERE ") + supplierTest, { u, u, u });
        if (ds->recordCount() > kSupplierIdList)
            return Condition { QStringLiteral("EXISTS (SELECT 1 FROM SUPPLIER S WHERE %1 AND %2 ('%;' || S.ID || ';%'))")
                                   .arg(supplierTest, listed),
                               { u, u, u } };
        Condition cond;
        QStringList parts;
        for (ds->first(); !ds->eof(); ds->next()) {
            parts << listed + QLatin1Char('?');
            cond.params << QStringLiteral("%;%1;%").arg(ds->field("ID").asInteger());
        }
        if (parts.isEmpty())
            return std::nullopt;
        cond.sql = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        return cond;
    }
    case sfUnitMeasure: return containing({ "PRODUCT.UNIT_MEASURE" });
    case sfVolume:
        if (!isNumber)
            return std::nullopt;
        return Condition { QStringLiteral("PRODUCT.WEIGHT = ?"), { asNumber } };
    case sfCostPrice:
        if (!isNumber)
            return std::nullopt;
        return Condition { QStringLiteral("PRODUCT.COST_PRICE = ?"), { asNumber } };
    case sfUnitPrice:
        if (!isNumber)
            return std::nullopt;
        return Condition { QStringLiteral("PRODUCT.UNIT_PRICE = ?"), { asNumber } };
    case sfQtyMaintain:
        if (!isInt)
            return std::nullopt;
        return Condition { QStringLiteral("PRODUCT.QTY_MAINTAIN = ?"), { asInt } };
    case sfDisplayLocation: return containing({ "PRODUCT.DISPLAY_LOCATION" });
    case sfTagRemark: return containing({ "PRODUCT.REMARK" });
    case sfUserRemark: return containing({ "PRODUCT.USER_REMARK" });
    default: return std::nullopt;
    }
}

}  // namespace

QStringList SearchFieldCaptions()
{
    return { QStringLiteral("All"), QStringLiteral("Stock ID (Number only)"), QStringLiteral("Vendor Part ID"),
             QStringLiteral("Category"), QStringLiteral("Brand"), QStringLiteral("Description"),
             QStringLiteral("Vehicle"), QStringLiteral("Vehicle Model"), QStringLiteral("Supplier"),
             QStringLiteral("Unit of Measurement"), QStringLiteral("Volume"), QStringLiteral("Cost Price"),
             QStringLiteral("Unit Price"), QStringLiteral("Quantity to Maintain"), QStringLiteral("Display Location"),
             QStringLiteral("Tag Remark 2"), QStringLiteral("User Remark") };
}

std::optional<SqlStatement> BuildProductSearch(ZoConnection& c, const QString& keyword, int field)
{
    if (keyword.isEmpty() || field >= kSearchFields)
        return std::nullopt;
    QVector<int> fields;
    if (field < 1)
        for (int f = sfStockId; f <= sfQtyMaintain; ++f)
            fields << f;
    else
        fields << field;
    QStringList parts;
    SqlStatement st;
    for (int f : fields)
        if (const std::optional<Condition> cond = fieldCondition(c, keyword, f)) {
            parts << cond->sql;
            st.params += cond->params;
        }
    if (parts.isEmpty())
        return std::nullopt;
    st.sql = QString::fromLatin1(kBaseQuery) + QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" OR "))
        + QStringLiteral(" ORDER BY PRODUCT.ID");
    return st;
}

QString CategoryCaption(const QHash<QString, QString>& namesById, const QString& parentHierarchy, const QString& name)
{
    // A top-level category has no parent: NULL or empty.
    if (parentHierarchy.trimmed().isEmpty())
        return name;
    return namesById.value(parentHierarchy.trimmed()) + QStringLiteral(" > ") + name;
}

bool RunProductSearch(ZoConnection& c, const SqlStatement& st, const std::function<bool(const SearchHit&)>& onHit,
                      QString* error)
{
    auto ds = c.query(st.sql, st.params);
    if (!c.lastError().isEmpty() && ds->isEmpty()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    QHash<QString, QString> categoryNames;
    auto cats = c.query(QStringLiteral("SELECT ID, NAME FROM CATEGORY"));
    for (cats->first(); !cats->eof(); cats->next())
        categoryNames.insert(cats->field("ID").asString(), cats->field("NAME").asString());
    for (ds->first(); !ds->eof(); ds->next()) {
        SearchHit h;
        h.productId = ds->field("ID").asInteger();
        h.stockId = zo::inv::StockIdOf(c, h.productId, ds->field("CAT_CODE").asString(), ds->field("BRAND_CODE").asString());
        h.vendorPartId = ds->field("VENDOR_PART_ID").asString();
        h.qty = ds->field("QTY_IN_STOCK").asInteger();
        h.unitMeasure = ds->field("UNIT_MEASURE").asString();
        h.category = CategoryCaption(categoryNames, ds->field("PARENT_HIERARCHY").asString(), ds->field("CAT_NAME").asString());
        h.brand = ds->field("BRAND_NAME").asString();
        h.description = ds->field("DESCRIPTION").asString();
        h.location = ds->field("DISPLAY_LOCATION").asString();
        h.unitPrice = ds->field("UNIT_PRICE").asMoney();
        if (!onHit(h))
            break;
    }
    return true;
}

int CompareSearchTexts(const QString& a, const QString& b)
{
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB) {
        const double d = x - y;
        return d > 0 ? int(std::min(std::ceil(d), 1e9)) : int(std::max(std::floor(d), -1e9));
    }
    return a.compare(b, Qt::CaseInsensitive);
}

EditTreePlace ReadEditTreePlace(ZoConnection& c, int productId)
{
    EditTreePlace place;
    auto ds = c.query(QStringLiteral("SELECT PRODUCT.ID, CATEGORY.ID AS CAT_ID, CATEGORY.PARENT_HIERARCHY, BRAND.ID AS BRAND_ID "
                                     "FROM PRODUCT, CATEGORY, BRAND WHERE PRODUCT.CATEGORY_ID = CATEGORY.ID AND "
                                     "PRODUCT.BRAND_ID = BRAND.ID AND PRODUCT.ID = ?"),
                      { productId });
    if (ds->isEmpty())
        return place;
    const QString parent = ds->field("PARENT_HIERARCHY").asString().trimmed();
    bool isId = false;
    const int parentId = parent.toInt(&isId);
    if (parent.isEmpty() || !isId) {
        place.categoryId = ds->field("CAT_ID").asInteger();
    } else {
        place.categoryId = parentId;
        place.subCategoryId = ds->field("CAT_ID").asInteger();
    }
    place.brandId = ds->field("BRAND_ID").asInteger();
    place.productId = ds->field("ID").asInteger();
    return place;
}

}  // namespace zo::sale
