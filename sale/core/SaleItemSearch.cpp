#include "sale/core/SaleItemSearch.h"

#include "dataaccess/Connection.h"
#include "inventory/core/CatalogueLogic.h"
#include "sale/core/LookupLogic.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <bit>
#include <optional>

namespace zo::sale {

namespace {

// The columns of a hit. The parent of a sub-category is looked up among the category names
// (parentNameOf), not joined: no index serves a join on the parent's id as text.
const char* const kSelect
    = "SELECT SALE_ITEM.ID, SALE_ITEM.SALE_ID, SALE_ITEM.PRODUCT_ID, SALE_ITEM.QUANTITY, "
      "SALE_ITEM.PRICE_SOLD, "
      "SALE_ITEM.DATE_TIME_UPDATED, PRODUCT.DESCRIPTION, PRODUCT.VENDOR_PART_ID, CATEGORY.NAME AS CAT_NAME, "
      "CATEGORY.CODE AS CAT_CODE, CATEGORY.PARENT_HIERARCHY, BRAND.NAME AS BRAND_NAME, BRAND.CODE AS "
      "BRAND_CODE, "
      "CUSTOMER.COMPANY_NAME AS CUST_NAME, SALE.CASH_CUSTOMER_NAME "
      "FROM SALE_ITEM JOIN SALE ON SALE_ITEM.SALE_ID = SALE.ID "
      "LEFT JOIN PRODUCT ON SALE_ITEM.PRODUCT_ID = PRODUCT.ID "
      "LEFT JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
      "LEFT JOIN BRAND ON PRODUCT.BRAND_ID = BRAND.ID "
      "LEFT JOIN CUSTOMER ON SALE.CUSTOMER_ID = CUSTOMER.ID ";

// Keys per IN list: the first list of a search, then twice as many each time up to the most.
constexpr int kFirstKeys = 16;
constexpr int kKeysPerList = 512;

// The statement with "IN (%1)" filled with markers for keys [from, from + size) or the rest of
// them, padded to a power of two (so that few statement texts are prepared).
SqlStatement inList(const QString& sql, const QVector<int>& keys, qsizetype from, int size)
{
    size = std::min(size, int(std::bit_ceil(quint64(keys.size() - from))));
    SqlStatement st;
    QStringList marks;
    for (int i = 0; i < size; ++i) {
        marks << QStringLiteral("?");
        st.params << keys[std::min<qsizetype>(from + i, keys.size() - 1)];
    }
    st.sql = sql.arg(marks.join(QLatin1Char(',')));
    return st;
}

// The integers of the first column of the statement's rows, appended to out.
bool readIds(ZoConnection& c, const SqlStatement& st, QVector<int>& out, QString* error)
{
    auto d = c.query(st.sql, st.params);
    if (!d->lastError().isEmpty()) {
        *error = d->lastError();
        return false;
    }
    for (d->first(); !d->eof(); d->next())
        out << d->field(0).asInteger();
    return true;
}

// The ids the statement sql (with "IN (%1)") gives for the keys, each once, ascending.
bool idsOfKeys(
    ZoConnection& c, const QString& sql, const QVector<int>& keys, QVector<int>& out, QString* error)
{
    QVector<int> ids;
    for (qsizetype from = 0; from < keys.size(); from += kKeysPerList)
        if (!readIds(c, inList(sql, keys, from, kKeysPerList), ids, error))
            return false;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    out = ids;
    return true;
}

bool integerKeyword(const QString& k, int& value)
{
    bool ok = false;
    value = k.trimmed().toInt(&ok);
    return ok;
}

// The sale lines a kind finds through an index: those whose column (SALE_ITEM.PRODUCT_ID or
// SALE_ITEM.SALE_ID) holds one of the keys.
struct LineKeys {
    const char* column = "SALE_ITEM.PRODUCT_ID";
    QVector<int> keys;
};
using FindKeys = std::function<bool(ZoConnection&, LineKeys& out, QString* error)>;

// The products the statement finds (it gives product ids).
FindKeys productsOf(const QString& sql, const QVariantList& params)
{
    return [sql, params](ZoConnection& c, LineKeys& out, QString* error) {
        return readIds(c, { sql, params }, out.keys, error);
    };
}

// The products of the categories or brands the statement finds, through productsOfGroups (with
// "IN (%1)").
FindKeys productsIn(const QString& sql, const QVariantList& params, const char* productsOfGroups)
{
    return [sql, params, productsOfGroups](ZoConnection& c, LineKeys& out, QString* error) {
        QVector<int> groups;
        return readIds(c, { sql, params }, groups, error)
            && idsOfKeys(c, QString::fromLatin1(productsOfGroups), groups, out.keys, error);
    };
}

// How a kind finds its lines: a condition on the sale line's own columns that no index serves,
// read in one statement in id order; or the keys that lead to the lines through an index (the
// sale or the product, found from the rows the keyword is about: products, categories, brands,
// customers).
struct KindQuery {
    QString lineCondition; // "SALE_ITEM.X = ?", or empty: findKeys gives the keys
    QVariantList params;
    FindKeys findKeys;
};

// The query of a kind; nullopt when the keyword does not fit the kind.
std::optional<KindQuery> queryOf(SearchKind kind, const QString& k)
{
    const QString u = k.toUpper();
    int n = 0;
    switch (kind) {
    case SearchKind::SaleId:
        if (!integerKeyword(k, n))
            return std::nullopt;
        return KindQuery { {}, {}, [n](ZoConnection&, LineKeys& out, QString*) {
                              out = { "SALE_ITEM.SALE_ID", { n } };
                              return true;
                          } };
    case SearchKind::ProductId:
        if (!integerKeyword(k, n))
            return std::nullopt;
        return KindQuery { {}, {}, [n](ZoConnection&, LineKeys& out, QString*) {
                              out.keys = { n };
                              return true;
                          } };
    case SearchKind::VendorPartId:
        return KindQuery { {}, {},
            productsOf(
                QStringLiteral("SELECT ID FROM PRODUCT WHERE UPPER(VENDOR_PART_ID) CONTAINING ?"), { u }) };
    case SearchKind::Category:
        return KindQuery { {}, {},
            productsIn(QStringLiteral("SELECT ID FROM CATEGORY WHERE UPPER(NAME) CONTAINING ? OR "
                                      "UPPER(CODE) CONTAINING ? OR UPPER(DESCRIPTION) CONTAINING ?"),
                { u, u, u }, "SELECT ID FROM PRODUCT WHERE CATEGORY_ID IN (%1)") };
    case SearchKind::Brand:
        return KindQuery { {}, {},
            productsIn(QStringLiteral(
                           "SELECT ID FROM BRAND WHERE UPPER(NAME) CONTAINING ? OR UPPER(CODE) CONTAINING ?"),
                { u, u }, "SELECT ID FROM PRODUCT WHERE BRAND_ID IN (%1)") };
    case SearchKind::Description:
        return KindQuery { {}, {},
            productsOf(
                QStringLiteral("SELECT ID FROM PRODUCT WHERE UPPER(DESCRIPTION) CONTAINING ?"), { u }) };
    case SearchKind::Qty:
        if (!integerKeyword(k, n))
            return std::nullopt;
        return KindQuery { QStringLiteral("SALE_ITEM.QUANTITY = ?"), { n }, {} };
    case SearchKind::SoldPrice: {
        const QString t = k.trimmed();
        bool ok = false;
        t.toDouble(&ok);
        const std::optional<zo::Money> price = zo::Money::parse(t);
        if (!ok || !price)
            return std::nullopt;
        return KindQuery { QStringLiteral("SALE_ITEM.PRICE_SOLD = ?"), { price->toText() }, {} };
    }
    case SearchKind::CustomerName:
        // The sales of the accounts whose name matches, and the cash sales whose name does.
        return KindQuery { {}, {},
            [k](ZoConnection& c, LineKeys& out, QString* error) {
                out.column = "SALE_ITEM.SALE_ID";
                QVector<int> customers;
                return readIds(c,
                           { QStringLiteral("SELECT ID FROM CUSTOMER WHERE COMPANY_NAME CONTAINING ?"),
                               { k } },
                           customers, error)
                    && idsOfKeys(c, QStringLiteral("SELECT ID FROM SALE WHERE CUSTOMER_ID IN (%1)"),
                        customers, out.keys, error)
                    && readIds(c,
                        { QStringLiteral("SELECT ID FROM SALE WHERE CASH_CUSTOMER_NAME CONTAINING ?"),
                            { k } },
                        out.keys, error);
            } };
    case SearchKind::All:
        break;
    }
    return std::nullopt;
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

// A row of kSelect, from a dataset or as the rows come (ZoRecord).
template <typename Row> SaleItemHit hitOf(const Row& d, ParentNames& parents, SearchKind foundBy)
{
    SaleItemHit h;
    h.foundBy = foundBy;
    h.saleItemId = d.field("ID").asInteger();
    h.saleId = d.field("SALE_ID").asInteger();
    h.time = d.field("DATE_TIME_UPDATED").asDateTime();
    h.productId = d.field("PRODUCT_ID").asInteger();
    h.categoryCode = d.field("CAT_CODE").asString();
    h.brandCode = d.field("BRAND_CODE").asString();
    h.vendorPartId = d.field("VENDOR_PART_ID").asString();
    const QString parent = parents.of(d.field("PARENT_HIERARCHY").asString());
    const QString cat = d.field("CAT_NAME").asString();
    h.category = parent.isEmpty() ? cat : parent + QStringLiteral(" > ") + cat;
    h.brand = d.field("BRAND_NAME").asString();
    h.description = d.field("DESCRIPTION").asString();
    h.qty = d.field("QUANTITY").asInteger();
    h.priceSold = d.field("PRICE_SOLD").asMoney();
    h.customer = d.field("CUST_NAME").asString();
    if (h.customer.isEmpty())
        h.customer = d.field("CASH_CUSTOMER_NAME").asString();
    return h;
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
    const std::function<bool(const SaleItemHit&)>& onHit)
{
    if (keyword.isEmpty())
        return true;
    QVector<SearchKind> kinds;
    if (kind == SearchKind::All) {
        for (int k = int(SearchKind::SaleId); k <= int(SearchKind::SoldPrice); ++k)
            kinds.append(SearchKind(k));
    } else {
        kinds.append(kind);
    }
    ParentNames parents(c);
    QSet<int> listed;
    for (SearchKind k : kinds) {
        const std::optional<KindQuery> q = queryOf(k, keyword);
        if (!q)
            continue;
        if (!q->lineCondition.isEmpty()) {
            bool stopped = false;
            const bool ok = c.forEachRow(QString::fromLatin1(kSelect) + QStringLiteral("WHERE ")
                    + q->lineCondition + QStringLiteral(" ORDER BY SALE_ITEM.ID"),
                q->params, [&](const ZoRecord& row) {
                    const SaleItemHit h = hitOf(row, parents, k);
                    if (listed.contains(h.saleItemId))
                        return true;
                    listed.insert(h.saleItemId);
                    stopped = !onHit(h);
                    return !stopped;
                });
            if (!ok)
                return false;
            if (stopped)
                return true;
            continue;
        }
        // The lines of the keys, a few keys first and then more each statement (so the first
        // rows come at once), each batch put in id order here: ORDER BY would have the
        // database walk the whole key of SALE_ITEM.
        LineKeys keys;
        QString error;
        if (!q->findKeys(c, keys, &error))
            return false;
        std::sort(keys.keys.begin(), keys.keys.end());
        keys.keys.erase(std::unique(keys.keys.begin(), keys.keys.end()), keys.keys.end());
        const QString sql = QString::fromLatin1(kSelect)
            + QStringLiteral("WHERE %1 IN (%2)").arg(QLatin1String(keys.column), QStringLiteral("%1"));
        QVector<SaleItemHit> hits;
        int size = kFirstKeys;
        for (qsizetype from = 0; from < keys.keys.size();
             from += size, size = std::min(size * 2, kKeysPerList)) {
            const SqlStatement st = inList(sql, keys.keys, from, size);
            hits.clear();
            if (!c.forEachRow(st.sql, st.params, [&](const ZoRecord& row) {
                    if (!listed.contains(row.field(0).asInteger()))
                        hits.append(hitOf(row, parents, k));
                    return true;
                }))
                return false;
            std::sort(hits.begin(), hits.end(), ListedBefore);
            for (const SaleItemHit& h : std::as_const(hits)) {
                listed.insert(h.saleItemId);
                if (!onHit(h))
                    return true;
            }
        }
    }
    return true;
}

} // namespace zo::sale
