#include "sale/core/SaleItemSearch.h"

#include "dataaccess/Connection.h"
#include "inventory/core/CatalogueLogic.h"
#include "sale/core/LookupLogic.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <bit>
#include <optional>

namespace zo::sale {

namespace {

// The columns of a hit, in the order of Column. The parent of a sub-category is looked up
// among the category names (ParentNames) for a long scan, which names few parents, or joined
// through the index on the category ids as text for a batch of lines found by key.
const char* const kColumns
    = "SELECT SALE_ITEM.ID, SALE_ITEM.SALE_ID, SALE_ITEM.PRODUCT_ID, SALE_ITEM.QUANTITY, "
      "SALE_ITEM.PRICE_SOLD, SALE_ITEM.DATE_TIME_UPDATED, PRODUCT.DESCRIPTION, PRODUCT.VENDOR_PART_ID, "
      "CATEGORY.NAME, CATEGORY.CODE, CATEGORY.PARENT_HIERARCHY, BRAND.NAME, BRAND.CODE, "
      "CUSTOMER.COMPANY_NAME, SALE.CASH_CUSTOMER_NAME ";
enum Column {
    ColLine,
    ColSale,
    ColProduct,
    ColQuantity,
    ColPriceSold,
    ColTime,
    ColDescription,
    ColVendorPartId,
    ColCategoryName,
    ColCategoryCode,
    ColParentHierarchy,
    ColBrandName,
    ColBrandCode,
    ColCustomerName,
    ColCashCustomerName,
    ColParentName // with kParentColumn
};

// The parent category's name, after kColumns; its join (zo::inv::SubCategoryJoinCondition,
// served by the index on the category ids as text) comes after kFromLines.
const char* const kParentColumn = ", PARENT.NAME ";

// From the sale lines, which the condition picks.
const char* const kFromLines = "FROM SALE_ITEM JOIN SALE ON SALE_ITEM.SALE_ID = SALE.ID "
                               "LEFT JOIN PRODUCT ON SALE_ITEM.PRODUCT_ID = PRODUCT.ID "
                               "LEFT JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
                               "LEFT JOIN BRAND ON PRODUCT.BRAND_ID = BRAND.ID "
                               "LEFT JOIN CUSTOMER ON SALE.CUSTOMER_ID = CUSTOMER.ID ";
// From the categories or the brands the condition picks, through their products' index to
// the lines: one pass, as the database reads them best.
const char* const kFromCategories = "FROM CATEGORY JOIN PRODUCT ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
                                    "JOIN SALE_ITEM ON SALE_ITEM.PRODUCT_ID = PRODUCT.ID "
                                    "JOIN SALE ON SALE_ITEM.SALE_ID = SALE.ID "
                                    "LEFT JOIN BRAND ON PRODUCT.BRAND_ID = BRAND.ID "
                                    "LEFT JOIN CUSTOMER ON SALE.CUSTOMER_ID = CUSTOMER.ID ";
const char* const kFromBrands = "FROM BRAND JOIN PRODUCT ON PRODUCT.BRAND_ID = BRAND.ID "
                                "JOIN SALE_ITEM ON SALE_ITEM.PRODUCT_ID = PRODUCT.ID "
                                "JOIN SALE ON SALE_ITEM.SALE_ID = SALE.ID "
                                "LEFT JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
                                "LEFT JOIN CUSTOMER ON SALE.CUSTOMER_ID = CUSTOMER.ID ";
// The categories and brands a keyword (upper case, given once per '?') is about.
const char* const kCategoryMatches
    = "(UPPER(CATEGORY.NAME) CONTAINING ? OR UPPER(CATEGORY.CODE) CONTAINING ? "
      "OR UPPER(CATEGORY.DESCRIPTION) CONTAINING ?)";
const char* const kBrandMatches = "(UPPER(BRAND.NAME) CONTAINING ? OR UPPER(BRAND.CODE) CONTAINING ?)";
// Whether the product's vendor part id holds the keyword: 1 or 0.
const char* const kVendorFlag = "IIF(UPPER(VENDOR_PART_ID) CONTAINING ?, 1, 0)";

// Keys per IN list: the first list of a search, then twice as many each time up to the most.
constexpr int kFirstKeys = 16;
constexpr int kKeysPerList = 512;
// Products found by a scan have their lines read once this many milliseconds passed since the
// last read, however few they are.
constexpr int kProductWaitMs = 100;

// The statement with "IN (%1)" filled with markers for keys [from, from + size) or the rest of
// them, padded to a power of two (so that few statement texts are prepared), after the
// parameters given.
SqlStatement inList(
    const QString& sql, const QVector<int>& keys, qsizetype from, int size, QVariantList params = {})
{
    size = std::min(size, int(std::bit_ceil(quint64(keys.size() - from))));
    SqlStatement st { sql.arg(SqlMarkers(size)), std::move(params) };
    for (int i = 0; i < size; ++i)
        st.params << keys[std::min<qsizetype>(from + i, keys.size() - 1)];
    return st;
}

bool integerKeyword(const QString& k, int& value)
{
    bool ok = false;
    value = k.trimmed().toInt(&ok);
    return ok;
}

// The price a keyword names, if it is a number.
std::optional<zo::Money> priceKeyword(const QString& k)
{
    const QString t = k.trimmed();
    bool ok = false;
    t.toDouble(&ok);
    const std::optional<zo::Money> price = zo::Money::parse(t);
    return ok ? price : std::nullopt;
}

// The names of the parent categories, read as the hits name them.
class ParentNames {
public:
    explicit ParentNames(ZoConnection& c)
        : m_c(c)
    { }
    // The parent's name of a category whose PARENT_HIERARCHY is given: the category whose id,
    // as text, equals it (trailing blanks aside, as the database compares texts); empty for a
    // top-level category or a parent that is not there.
    QString of(const QString& parentHierarchy)
    {
        const int id = zo::inv::ParentCategoryId(parentHierarchy);
        if (id == 0)
            return {};
        const auto known = m_names.constFind(id);
        if (known != m_names.cend())
            return *known;
        const QString name
            = m_c.queryValue(QStringLiteral("SELECT NAME FROM CATEGORY WHERE ID = ?"), { id }).toString();
        m_names.insert(id, name);
        return name;
    }

private:
    ZoConnection& m_c;
    QHash<int, QString> m_names;
};

// A row of kColumns, its category named under its parent's name (empty for none).
SaleItemHit hitOf(const ZoRecord& d, const QString& parent, SearchKind foundBy)
{
    SaleItemHit h;
    h.foundBy = foundBy;
    h.saleItemId = d.field(ColLine).asInteger();
    h.saleId = d.field(ColSale).asInteger();
    h.time = d.field(ColTime).asDateTime();
    h.productId = d.field(ColProduct).asInteger();
    h.categoryCode = d.field(ColCategoryCode).asString();
    h.brandCode = d.field(ColBrandCode).asString();
    h.vendorPartId = d.field(ColVendorPartId).asString();
    const QString cat = d.field(ColCategoryName).asString();
    h.category = parent.isEmpty() ? cat : parent + QStringLiteral(" > ") + cat;
    h.brand = d.field(ColBrandName).asString();
    h.description = d.field(ColDescription).asString();
    h.qty = d.field(ColQuantity).asInteger();
    h.priceSold = d.field(ColPriceSold).asMoney();
    h.customer = d.field(ColCustomerName).asString();
    if (h.customer.isEmpty())
        h.customer = d.field(ColCashCustomerName).asString();
    return h;
}

// One search: hands each line found to the caller once, under the first kind that finds it.
class Search {
public:
    // onceEach: several kinds run, and a line found by one is not listed again by the next.
    Search(ZoConnection& c, bool onceEach, const std::function<bool(const SaleItemHit&)>& onHit,
        const std::function<bool()>& onWait)
        : m_c(c)
        , m_onceEach(onceEach)
        , m_onHit(onHit)
        , m_onWait(onWait)
        , m_parents(c)
    { }

    // Nothing more to do: stopped by the caller or a statement failed.
    bool over() const { return m_stopped || m_failed; }
    bool failed() const { return m_failed; }

    // The rows of a statement of kColumns, listed as they come; their parents' names are read
    // once each (the many lines of a stream name few parents).
    void listRows(const QString& sql, const QVariantList& params, SearchKind kind)
    {
        check(m_c.forEachRow(sql, params, [&](const ZoRecord& row) {
            if (!listed(row.field(ColLine).asInteger()))
                list(hitOf(row, m_parents.of(row.field(ColParentHierarchy).asString()), kind));
            return !over();
        }));
    }

    // The lines whose column (SALE_ITEM.SALE_ID or SALE_ITEM.PRODUCT_ID) holds one of the keys,
    // a few keys first and then more each statement; each statement's lines in line id order.
    void listLinesOf(const char* column, QVector<int> keys, SearchKind kind)
    {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        int size = kFirstKeys;
        for (qsizetype from = 0; from < keys.size() && !over();
             from += size, size = std::min(size * 2, kKeysPerList))
            listBatch(column, keys, from, size, [kind](int) { return kind; });
    }

    // A product whose lines are to be listed as found by kind (unless a product is given
    // twice: its first kind holds). The lines are read for the first product at once, then for
    // twice as many each time (up to kKeysPerList), or for those waiting once kProductWaitMs
    // passed: the first lines show while the products are still being found.
    void addProduct(int id, SearchKind kind)
    {
        if (m_productKinds.contains(id))
            return;
        m_productKinds.insert(id, kind);
        m_waiting << id;
        if (m_waiting.size() >= m_productBatch
            || (m_sinceProducts.isValid() && m_sinceProducts.elapsed() >= kProductWaitMs)) {
            readWaitingProducts();
            // More products may be a while in coming: what was found so far can be shown.
            if (!over() && m_onWait && !m_onWait())
                m_stopped = true;
        }
    }

    // Reads the lines of the products waiting.
    void readWaitingProducts()
    {
        std::sort(m_waiting.begin(), m_waiting.end());
        for (qsizetype from = 0; from < m_waiting.size() && !over(); from += kKeysPerList)
            listBatch("SALE_ITEM.PRODUCT_ID", m_waiting, from, kKeysPerList,
                [this](int product) { return m_productKinds.value(product); });
        m_waiting.clear();
        m_productBatch = std::min(m_productBatch * 2, kKeysPerList);
        m_sinceProducts.start();
    }

    // The products the statement gives (their id, then 1 when they were found by their vendor
    // part id, else 0), each added as found by byVendor or else by otherwise, their lines read
    // while the statement goes on.
    void addProductsOf(const SqlStatement& st, SearchKind byVendor, SearchKind otherwise)
    {
        check(m_c.forEachRow(st.sql, st.params, [&](const ZoRecord& row) {
            addProduct(row.field(0).asInteger(), row.field(1).asInteger() != 0 ? byVendor : otherwise);
            return !over();
        }));
    }

    // The ids the statement gives, appended to out.
    void readIdsOf(const SqlStatement& st, QVector<int>& out)
    {
        check(m_c.forEachRow(st.sql, st.params, [&out](const ZoRecord& row) {
            out << row.field(0).asInteger();
            return true;
        }));
    }

private:
    void check(bool ok)
    {
        if (!ok)
            m_failed = true;
    }

    bool listed(int line) const { return m_onceEach && m_listed.contains(line); }

    void list(const SaleItemHit& h)
    {
        if (m_onceEach)
            m_listed.insert(h.saleItemId);
        if (!m_onHit(h))
            m_stopped = true;
    }

    // The lines of keys [from, from + size) of the column, in line id order, each as found by
    // the kind kindOf gives for its product id.
    void listBatch(const char* column, const QVector<int>& keys, qsizetype from, int size,
        const std::function<SearchKind(int product)>& kindOf)
    {
        // The parent's name comes with the line: one statement for a batch however many
        // parents it names.
        static const QString lines = QString::fromLatin1(kColumns) + QLatin1String(kParentColumn)
            + QLatin1String(kFromLines) + QStringLiteral("LEFT JOIN CATEGORY PARENT ON ")
            + zo::inv::SubCategoryJoinCondition(QStringLiteral("CATEGORY"), QStringLiteral("PARENT"))
            + QLatin1Char(' ');
        // One key left (a sale's or a product's own lines) is asked as "= ?", more as a list.
        const SqlStatement st = keys.size() - from == 1
            ? SqlStatement { lines + QStringLiteral("WHERE %1 = ?").arg(QLatin1String(column)),
                  { keys[from] } }
            : inList(
                lines + QStringLiteral("WHERE %1 IN (%2)").arg(QLatin1String(column), QStringLiteral("%1")),
                keys, from, size);
        m_batch.clear();
        check(m_c.forEachRow(st.sql, st.params, [&](const ZoRecord& row) {
            if (!listed(row.field(ColLine).asInteger()))
                m_batch.append(hitOf(
                    row, row.field(ColParentName).asString(), kindOf(row.field(ColProduct).asInteger())));
            return true;
        }));
        std::sort(m_batch.begin(), m_batch.end(), ListedBefore);
        for (const SaleItemHit& h : std::as_const(m_batch)) {
            if (over())
                break;
            list(h);
        }
    }

    ZoConnection& m_c;
    bool m_onceEach;
    const std::function<bool(const SaleItemHit&)>& m_onHit;
    const std::function<bool()>& m_onWait;
    ParentNames m_parents;
    QSet<int> m_listed;
    QVector<SaleItemHit> m_batch;
    QHash<int, SearchKind> m_productKinds;
    QVector<int> m_waiting;
    int m_productBatch = 1;
    QElapsedTimer m_sinceProducts;
    bool m_stopped = false;
    bool m_failed = false;
};

// The products a keyword's texts are about, found by a scan of their texts: the vendor part
// id, the description, or both ("All"). Their lines are read while the scan goes on.
void scanProducts(Search& s, const QString& u, bool vendor, bool description)
{
    const QString vendorMatches = QStringLiteral("UPPER(VENDOR_PART_ID) CONTAINING ?");
    const QString descriptionMatches = QStringLiteral("UPPER(DESCRIPTION) CONTAINING ?");
    if (vendor && description)
        s.addProductsOf({ QStringLiteral("SELECT ID, %1 FROM PRODUCT WHERE %2 OR %3")
                                .arg(QLatin1String(kVendorFlag), vendorMatches, descriptionMatches),
                            { u, u, u } },
            SearchKind::VendorPartId, SearchKind::Description);
    else if (vendor)
        s.addProductsOf({ QStringLiteral("SELECT ID, 1 FROM PRODUCT WHERE ") + vendorMatches, { u } },
            SearchKind::VendorPartId, SearchKind::VendorPartId);
    else
        s.addProductsOf({ QStringLiteral("SELECT ID, 0 FROM PRODUCT WHERE ") + descriptionMatches, { u } },
            SearchKind::Description, SearchKind::Description);
}

// "All" over the products: each product's lines under the first kind that finds it, in the
// order of the kinds (vendor part id, category, brand, description). The products of the
// matching categories and brands come first, by their indexes, each with whether its vendor
// part id matches too; then the scan of the texts adds the others.
void allProducts(Search& s, const QString& u)
{
    QVector<int> categories, brands;
    s.readIdsOf(
        { QStringLiteral("SELECT ID FROM CATEGORY WHERE ") + kCategoryMatches, { u, u, u } }, categories);
    s.readIdsOf({ QStringLiteral("SELECT ID FROM BRAND WHERE ") + kBrandMatches, { u, u } }, brands);
    const struct {
        const QVector<int>& groups;
        const char* column;
        SearchKind kind;
    } groupsOf[]
        = { { categories, "CATEGORY_ID", SearchKind::Category }, { brands, "BRAND_ID", SearchKind::Brand } };
    for (const auto& g : groupsOf) {
        const QString sql
            = QStringLiteral("SELECT ID, %1 FROM PRODUCT WHERE %2 IN (%3)")
                  .arg(QLatin1String(kVendorFlag), QLatin1String(g.column), QStringLiteral("%1"));
        for (qsizetype from = 0; from < g.groups.size() && !s.over(); from += kKeysPerList)
            s.addProductsOf(
                inList(sql, g.groups, from, kKeysPerList, { u }), SearchKind::VendorPartId, g.kind);
    }
    if (!s.over())
        scanProducts(s, u, true, true);
    if (!s.over())
        s.readWaitingProducts();
}

// The sales of the accounts whose name holds the keyword, and the cash sales whose name does.
void customerSales(Search& s, const QString& k)
{
    QVector<int> customers, sales;
    s.readIdsOf(
        { QStringLiteral("SELECT ID FROM CUSTOMER WHERE COMPANY_NAME CONTAINING ?"), { k } }, customers);
    const QString ofCustomers = QStringLiteral("SELECT ID FROM SALE WHERE CUSTOMER_ID IN (%1)");
    for (qsizetype from = 0; from < customers.size() && !s.over(); from += kKeysPerList)
        s.readIdsOf(inList(ofCustomers, customers, from, kKeysPerList), sales);
    s.readIdsOf(
        { QStringLiteral("SELECT ID FROM SALE WHERE CASH_CUSTOMER_NAME CONTAINING ?"), { k } }, sales);
    if (!s.over())
        s.listLinesOf("SALE_ITEM.SALE_ID", sales, SearchKind::CustomerName);
}

// The lines a condition on their own columns picks: no index serves it, so every line is read,
// in one pass.
void linesWhere(Search& s, const char* condition, const QVariant& value, SearchKind kind)
{
    s.listRows(QString::fromLatin1(kColumns) + QString::fromLatin1(kFromLines) + QStringLiteral("WHERE ")
            + QLatin1String(condition),
        { value }, kind);
}

} // namespace

QStringList SearchKindNames()
{
    return { QStringLiteral("All"), QStringLiteral("Sale ID"), QStringLiteral("Stock ID (Number only)"),
        QStringLiteral("Vendor Part ID"), QStringLiteral("Category"), QStringLiteral("Brand"),
        QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Sold Price"),
        QStringLiteral("Customer Name") };
}

bool ListedBefore(const SaleItemHit& a, const SaleItemHit& b)
{
    if (a.foundBy != b.foundBy)
        return a.foundBy < b.foundBy;
    return a.saleItemId < b.saleItemId;
}

bool SearchSaleItems(ZoConnection& c, const QString& keyword, SearchKind kind,
    const std::function<bool(const SaleItemHit&)>& onHit, const std::function<bool()>& onWait)
{
    if (keyword.isEmpty())
        return true;
    const bool all = kind == SearchKind::All;
    Search s(c, all, onHit, onWait);
    const QString u = keyword.toUpper();
    int n = 0;
    const bool integer = integerKeyword(keyword, n);
    if ((all || kind == SearchKind::SaleId) && integer)
        s.listLinesOf("SALE_ITEM.SALE_ID", { n }, SearchKind::SaleId);
    if ((all || kind == SearchKind::ProductId) && integer && !s.over())
        s.listLinesOf("SALE_ITEM.PRODUCT_ID", { n }, SearchKind::ProductId);
    if (all && !s.over())
        allProducts(s, u);
    if (kind == SearchKind::VendorPartId || kind == SearchKind::Description) {
        scanProducts(s, u, kind == SearchKind::VendorPartId, kind == SearchKind::Description);
        if (!s.over())
            s.readWaitingProducts();
    }
    if (kind == SearchKind::Category)
        s.listRows(QString::fromLatin1(kColumns) + QString::fromLatin1(kFromCategories)
                + QStringLiteral("WHERE ") + QLatin1String(kCategoryMatches),
            { u, u, u }, SearchKind::Category);
    if (kind == SearchKind::Brand)
        s.listRows(QString::fromLatin1(kColumns) + QString::fromLatin1(kFromBrands) + QStringLiteral("WHERE ")
                + QLatin1String(kBrandMatches),
            { u, u }, SearchKind::Brand);
    if ((all || kind == SearchKind::Qty) && integer && !s.over())
        linesWhere(s, "SALE_ITEM.QUANTITY = ?", n, SearchKind::Qty);
    if ((all || kind == SearchKind::SoldPrice) && !s.over())
        if (const std::optional<zo::Money> price = priceKeyword(keyword))
            linesWhere(s, "SALE_ITEM.PRICE_SOLD = ?", price->toText(), SearchKind::SoldPrice);
    if (kind == SearchKind::CustomerName)
        customerSales(s, keyword);
    return !s.failed();
}

} // namespace zo::sale
