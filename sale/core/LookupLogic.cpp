/*
 * Builds the POS product search as SQL text with bound parameters, runs it row by row, and reads
 * the lists behind the brand and model combos. BuildSearchStatement collects conditions in a
 * Pieces accumulator and appends them to kSelectList and a FROM clause. In the fast form, that
 * FROM clause can carry its own parameters, which are bound first. RunSearch streams the rows
 * through SearchColumns, resolved once, and resultRowOf. BuildBrandStatement feeds
 * ReadLookupBrands, and ModelCaption feeds ReadModelCaptions.
 */
#include "sale/core/LookupLogic.h"

#include "dataaccess/Connection.h"
#include "inventory/core/CatalogueLogic.h"
#include "inventory/core/StockIds.h"

#include <optional>

namespace zo::sale {

namespace {

// The columns every search reads. Both remarks are cut to 1000 characters so a long text comes
// back as a short string. QTY counts the product's PRODUCT_ITEM rows inside the statement, so no
// read per row is needed.
const char* const kSelectList
    = "SELECT PRODUCT.ID, PRODUCT.VENDOR_PART_ID, PRODUCT.CATEGORY_ID, PRODUCT.BRAND_ID, "
      "PRODUCT.DESCRIPTION, "
      "PRODUCT.UNIT_MEASURE, SUBSTRING(PRODUCT.REMARK FROM 1 FOR 1000) AS REMARK, PRODUCT.DISPLAY_LOCATION, "
      "PRODUCT.FOR_VEHICLE_IDS, PRODUCT.SUPPLIER_IDS, CATEGORY.NAME AS CAT_NAME, CATEGORY.CODE AS CAT_CODE, "
      "BRAND.NAME AS BRAND_NAME, BRAND.CODE AS BRAND_CODE, PRODUCT.UNIT_PRICE, "
      "CASE WHEN OCTET_LENGTH(PRODUCT.USER_REMARK) <= 1000 THEN CAST(PRODUCT.USER_REMARK AS VARCHAR(1000)) "
      "WHEN OCTET_LENGTH(PRODUCT.USER_REMARK) > 1000 THEN "
      "CAST(SUBSTRING(PRODUCT.USER_REMARK FROM 1 FOR 1000) AS VARCHAR(1000)) END AS USER_REMARK, "
      "(SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ITEM.PRODUCT_ID = PRODUCT.ID) AS QTY ";

// An IN list longer than this is not sent; the join test is used instead.
constexpr int kMaxInList = 1000;

// Keeps conditions and values in step: each add appends the condition and then its values, so the
// markers of the joined WHERE text meet the params in order.
struct Pieces {
    QStringList where;
    QVariantList params;
    void add(const QString& cond, const QVariantList& p = {})
    {
        where << cond;
        params << p;
    }
    void add(const zo::inv::SqlCondition& cond) { add(cond.sql, cond.params); }
};

// The products of the category or of one of its sub-categories, tested across the join.
zo::inv::SqlCondition categoryOrSub(int categoryId, const QString& productCategory)
{
    // Example: category 7 gives "(CATEGORY_ID = ? OR <sub-category test>)" with params [7]
    // followed by the sub-condition's own, the order of the markers.
    const zo::inv::SqlCondition sub = zo::inv::SubCategoryOfCondition(categoryId);
    return { "(" + productCategory + " = ? OR " + sub.sql + ")", QVariantList { categoryId } + sub.params };
}

QString makerPattern(int maker)
{
    // Maker 12 gives "%;12-%", which matches a ";12-" entry anywhere in FOR_VEHICLE_IDS, so any
    // model of that maker.
    return QStringLiteral("%;%1-%").arg(maker);
}

} // namespace

QString CriteriaProblem(const LookupCriteria& k)
{
    // Checked only without a stock id, since a stock id takes precedence and the vendor part id is
    // then ignored. Example: 300 characters against 255 gives the message with 300 and 255.
    if (k.stockId.isEmpty() && k.vendorPartId.size() > kVendorPartIdSize)
        return QStringLiteral("The Vendor Part ID has %1 characters: a vendor part id has at most %2. "
                              "Please check the Vendor Part ID.")
            .arg(k.vendorPartId.size())
            .arg(kVendorPartIdSize);
    return {};
}

SqlStatement BuildSearchStatement(
    const LookupCriteria& k, ConditionForm form, ZoConnection* c, const ProductIdResolver& resolve)
{
    Pieces p;
    // The join of the three tables is always present, so every further condition is appended with
    // AND.
    QString from = QStringLiteral("FROM PRODUCT, CATEGORY, BRAND WHERE PRODUCT.CATEGORY_ID = CATEGORY.ID "
                                  "AND PRODUCT.BRAND_ID = BRAND.ID");
    QVariantList fromParams;

    // The criteria are tried in order: a stock id alone, else a vendor part id alone, else the
    // combos; the first two ignore every combo.
    if (!k.stockId.isEmpty()) {
        // A resolver wins over the connection; with neither, -1 is bound as the product id.
        const int productId = resolve ? resolve(k.stockId) : (c ? inv::ProductIdOf(*c, k.stockId) : -1);
        p.add(QStringLiteral("PRODUCT.ID = ?"), { productId });
    } else if (!k.vendorPartId.isEmpty()) {
        p.add(QStringLiteral("PRODUCT.VENDOR_PART_ID = ?"), { k.vendorPartId });
    } else if (form == ConditionForm::Plain) {
        // A chosen sub-category replaces the category test; a category alone also matches its
        // sub-categories.
        if (k.subCategoryChosen)
            p.add(QStringLiteral("CATEGORY_ID = ?"), { k.subCategoryId });
        else if (k.categoryChosen)
            p.add(categoryOrSub(k.categoryId, QStringLiteral("CATEGORY_ID")));
        if (k.makerChosen)
            p.add(QStringLiteral("FOR_VEHICLE_IDS LIKE ?"), { makerPattern(k.makerId) });
        if (k.modelChosen) {
            const QString pair = QStringLiteral("%1-%2").arg(k.makerId).arg(k.modelId);
            // Two patterns, because a pair may sit inside the list followed by ";" or end it.
            // Example: maker 3, model 45 binds "%;3-45;%" and "%;3-45", neither of which matches
            // an entry ";3-450".
            p.add(QStringLiteral("(FOR_VEHICLE_IDS LIKE ? OR FOR_VEHICLE_IDS LIKE ?)"),
                { QStringLiteral("%;") + pair + QStringLiteral(";%"), QStringLiteral("%;") + pair });
        }
        if (k.brandChosen)
            p.add(QStringLiteral("BRAND_ID = ?"), { k.brandId });
    } else {
        if (k.subCategoryChosen) {
            p.add(QStringLiteral("PRODUCT.CATEGORY_ID = ?"), { k.subCategoryId });
        } else if (k.categoryChosen) {
            // The category and its sub-categories read first, as an id list for the products'
            // category index; too many for one list (or not read), the condition tests them itself.
            const std::optional<QVariantList> ids = zo::inv::CategoryAndSubCategoryIds(*c, k.categoryId);
            // The fast form with a category chosen dereferences c, so it needs a connection.
            // Example: 1000 ids are sent as an IN list of 1000 markers; 1001 fall back to the join
            // test.
            if (!ids || ids->size() > kMaxInList)
                p.add(categoryOrSub(k.categoryId, QStringLiteral("PRODUCT.CATEGORY_ID")));
            else
                p.add(QStringLiteral("PRODUCT.CATEGORY_ID IN (%1)").arg(SqlMarkers(int(ids->size()))), *ids);
        }
        if (k.makerChosen || k.modelChosen) {
            // A model pair implies its maker, so one test of the index table does for both.
            QString fit = QStringLiteral("F.FIT_MAKER_ID = ?");
            QVariantList fitParams { k.makerId };
            if (k.modelChosen) {
                fit += QStringLiteral(" AND F.FIT_MODEL_ID = ?");
                fitParams << k.modelId;
            }
            // With another criterion narrowing the products, each product is tested against the
            // fit table. Otherwise the fit table picks the products and the other tables are read
            // by key.
            const bool narrowedElsewhere = k.categoryChosen || k.subCategoryChosen || k.brandChosen;
            if (narrowedElsewhere) {
                p.add(
                    QStringLiteral(
                        "EXISTS (SELECT 1 FROM PRODUCT_VEHICLE_FIT F WHERE F.PRODUCT_ID = PRODUCT.ID AND %1)")
                        .arg(fit),
                    fitParams);
            } else {
                // The fitments drive: their products are read by primary key.
                from = QStringLiteral(
                    "FROM (SELECT DISTINCT F.PRODUCT_ID FROM PRODUCT_VEHICLE_FIT F WHERE %1) FV, "
                    "PRODUCT, CATEGORY, BRAND WHERE PRODUCT.ID = FV.PRODUCT_ID AND "
                    "PRODUCT.CATEGORY_ID = CATEGORY.ID AND PRODUCT.BRAND_ID = BRAND.ID")
                           .arg(fit);
                // These params belong to markers in the FROM text, which precedes WHERE, so they
                // are bound before the condition params.
                fromParams = fitParams;
            }
        }
        if (k.brandChosen)
            p.add(QStringLiteral("PRODUCT.BRAND_ID = ?"), { k.brandId });
    }

    SqlStatement st;
    st.sql = QString::fromLatin1(kSelectList) + from;
    // Params without any where condition happen only when the fitment subquery drove the FROM; it
    // is then the filter itself.
    if (!p.where.isEmpty())
        st.sql += QStringLiteral(" AND ") + p.where.join(QStringLiteral(" AND "));
    else if (fromParams.isEmpty())
        st.sql += QStringLiteral(" AND 1 = 0"); // no criterion finds nothing
    // FROM params first, then the conditions', the order in which their markers appear in the
    // text.
    st.params = fromParams + p.params;
    return st;
}

SqlStatement BuildBrandStatement(int makerId, int categoryId, int subCategoryId, ConditionForm form)
{
    SqlStatement st;
    QString cond;
    // Only a maker id above zero adds a maker test.
    if (makerId > 0) {
        if (form == ConditionForm::Plain) {
            cond = QStringLiteral(" (FOR_VEHICLE_IDS LIKE ?) AND");
            st.params << makerPattern(makerId);
        } else {
            cond = QStringLiteral(
                " EXISTS (SELECT 1 FROM PRODUCT_VEHICLE_FIT F WHERE F.PRODUCT_ID = PRODUCT.ID "
                "AND F.FIT_MAKER_ID = ?) AND");
            st.params << makerId;
        }
    }
    cond += QStringLiteral(" (PRODUCT.CATEGORY_ID = ?)");
    // A sub-category above zero wins; otherwise the category is bound, and with both 0 the value 0
    // is bound.
    st.params << (subCategoryId > 0 ? subCategoryId : categoryId);
    // The text is built left to right, so the params appended so far match the markers in order.
    cond += QStringLiteral(" AND PRODUCT.BRAND_ID=BRAND.ID ORDER BY BRAND.NAME");
    st.sql = QStringLiteral(
                 "SELECT DISTINCT BRAND.ID AS BRAND_ID, BRAND.NAME AS BRAND_NAME FROM PRODUCT, BRAND WHERE")
        + cond;
    return st;
}

zo::IdNameList ReadLookupBrands(ZoConnection& c, int makerId, int categoryId, int subCategoryId)
{
    // Always the fast form, so a maker is tested through PRODUCT_VEHICLE_FIT.
    const SqlStatement st = BuildBrandStatement(makerId, categoryId, subCategoryId, ConditionForm::Fast);
    zo::IdNameList out;
    auto ds = c.query(st.sql, st.params);
    for (ds->first(); !ds->eof(); ds->next())
        out.append({ ds->field("BRAND_ID").asInteger(), ds->field("BRAND_NAME").asString() });
    return out;
}

namespace {

// The columns of the search statement, found by name once for a whole read.
struct SearchColumns {
    // Column positions, each found by name once; rows are then read by position, with no name
    // lookup per field per row.
    int id, catCode, brandCode, qty, unitMeasure, vendorPartId, brandName, description, displayLocation,
        unitPrice, userRemark, remark, forVehicleIds, supplierIds, categoryId, brandId;

    template <typename Row>
    explicit SearchColumns(const Row& row)
        : id(row.fieldIndex("ID"))
        , catCode(row.fieldIndex("CAT_CODE"))
        , brandCode(row.fieldIndex("BRAND_CODE"))
        , qty(row.fieldIndex("QTY"))
        , unitMeasure(row.fieldIndex("UNIT_MEASURE"))
        , vendorPartId(row.fieldIndex("VENDOR_PART_ID"))
        , brandName(row.fieldIndex("BRAND_NAME"))
        , description(row.fieldIndex("DESCRIPTION"))
        , displayLocation(row.fieldIndex("DISPLAY_LOCATION"))
        , unitPrice(row.fieldIndex("UNIT_PRICE"))
        , userRemark(row.fieldIndex("USER_REMARK"))
        , remark(row.fieldIndex("REMARK"))
        , forVehicleIds(row.fieldIndex("FOR_VEHICLE_IDS"))
        , supplierIds(row.fieldIndex("SUPPLIER_IDS"))
        , categoryId(row.fieldIndex("CATEGORY_ID"))
        , brandId(row.fieldIndex("BRAND_ID"))
    { }
};

// A row of the search statement as a result row. The stock id is put together from the codes
// read with the row; a product without a category or brand code has its codes read as
// zoInventory reads them.
template <typename Row> ResultRow resultRowOf(ZoConnection& c, const SearchColumns& col, const Row& row)
{
    ResultRow r;
    r.productId = row.field(col.id).asInteger();
    r.stockId = zo::inv::StockIdOf(
        c, r.productId, row.field(col.catCode).asString(), row.field(col.brandCode).asString());
    r.qty = row.field(col.qty).asInteger();
    r.unitMeasure = row.field(col.unitMeasure).asString();
    r.vendorPartId = row.field(col.vendorPartId).asString();
    r.brandName = row.field(col.brandName).asString();
    r.description = row.field(col.description).asString();
    r.displayLocation = row.field(col.displayLocation).asString();
    r.unitPrice = row.field(col.unitPrice).asMoney();
    r.userRemark = row.field(col.userRemark).asString();
    r.remark = row.field(col.remark).asString();
    r.forVehicleIds = row.field(col.forVehicleIds).asString();
    r.supplierIds = row.field(col.supplierIds).asString();
    r.categoryId = row.field(col.categoryId).asInteger();
    r.brandId = row.field(col.brandId).asInteger();
    return r;
}

} // namespace

bool RunSearch(ZoConnection* c, const SqlStatement& st, const std::function<bool(const ResultRow&)>& onRow,
    QString* error)
{
    // The rows are taken as the database delivers them: the first is listed long before the
    // last is read.
    std::optional<SearchColumns> columns;
    // forEachRow hands each row to the lambda, whose return (onRow's) decides whether reading goes
    // on.
    const bool ok = c->forEachRow(st.sql, st.params, [&](const ZoRecord& row) {
        // The positions are taken from the first row only, since every row of one statement has
        // the same columns; with no rows nothing is looked up.
        if (!columns)
            columns.emplace(row);
        return onRow(resultRowOf(*c, *columns, row));
    });
    // The error text is taken from the connection right after the read, and only when the caller
    // gave somewhere to put it.
    if (!ok && error)
        *error = c->lastError();
    return ok;
}

QString ModelCaption(const QString& name, const QString& code, const QString& year, const QString& engineCode)
{
    // Example: "Alpha", "X1", "2010", "E20" gives "Alpha X1 2010 [E20]". Without an engine code
    // the brackets are left out, but an empty name, code or year still leaves its spaces.
    QString caption = name + QLatin1Char(' ') + code + QLatin1Char(' ') + year;
    if (!engineCode.isEmpty())
        caption += QStringLiteral(" [") + engineCode + QLatin1Char(']');
    return caption;
}

zo::IdNameList ReadModelCaptions(ZoConnection& c, int makerId)
{
    zo::IdNameList out;
    // Ordered by NAME only, so the order of models sharing a name is not fixed by the statement.
    auto ds = c.query(QStringLiteral("SELECT ID, NAME, CODE, RELEASE_YEAR, ENGINE_CODE FROM VEHICLE_MODEL "
                                     "WHERE VEHICLE_MANUFACTURER_ID = ? ORDER BY NAME"),
        { makerId });
    for (ds->first(); !ds->eof(); ds->next())
        out.append({ ds->field("ID").asInteger(),
            ModelCaption(ds->field("NAME").asString(), ds->field("CODE").asString(),
                ds->field("RELEASE_YEAR").asString(), ds->field("ENGINE_CODE").asString()) });
    return out;
}

} // namespace zo::sale
