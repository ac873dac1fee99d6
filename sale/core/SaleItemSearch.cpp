#include "sale/core/SaleItemSearch.h"

#include "dataaccess/Connection.h"
#include "inventory/core/CatalogueLogic.h"

#include <QSet>

namespace zo::sale {

namespace {

// PARENT is the category the row's sub-category belongs to; %1 takes the join condition.
const char* const kSelect
    = "SELECT SALE_ITEM.ID, SALE_ITEM.SALE_ID, SALE_ITEM.PRODUCT_ID, SALE_ITEM.QUANTITY, "
      "SALE_ITEM.PRICE_SOLD, "
      "SALE_ITEM.DATE_TIME_UPDATED, PRODUCT.DESCRIPTION, PRODUCT.VENDOR_PART_ID, CATEGORY.NAME AS CAT_NAME, "
      "CATEGORY.CODE AS CAT_CODE, PARENT.NAME AS PARENT_NAME, BRAND.NAME AS BRAND_NAME, BRAND.CODE AS "
      "BRAND_CODE, "
      "CUSTOMER.COMPANY_NAME AS CUST_NAME, SALE.CASH_CUSTOMER_NAME "
      "FROM SALE_ITEM JOIN SALE ON SALE_ITEM.SALE_ID = SALE.ID "
      "LEFT JOIN PRODUCT ON SALE_ITEM.PRODUCT_ID = PRODUCT.ID "
      "LEFT JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID "
      "LEFT JOIN CATEGORY PARENT ON %1 "
      "LEFT JOIN BRAND ON PRODUCT.BRAND_ID = BRAND.ID "
      "LEFT JOIN CUSTOMER ON SALE.CUSTOMER_ID = CUSTOMER.ID ";

bool integerKeyword(const QString& k, int& value)
{
    bool ok = false;
    value = k.trimmed().toInt(&ok);
    return ok;
}

// The condition of a kind and its parameters; false when the keyword does not fit the kind.
bool conditionOf(SearchKind kind, const QString& k, QString& where, QVariantList& params)
{
    const QString u = k.toUpper();
    int n = 0;
    switch (kind) {
    case SearchKind::SaleId:
        if (!integerKeyword(k, n))
            return false;
        where = QStringLiteral("WHERE SALE_ITEM.SALE_ID = ?");
        params = { n };
        return true;
    case SearchKind::ProductId:
        if (!integerKeyword(k, n))
            return false;
        where = QStringLiteral("WHERE SALE_ITEM.PRODUCT_ID = ?");
        params = { n };
        return true;
    case SearchKind::VendorPartId:
        where = QStringLiteral("WHERE UPPER(PRODUCT.VENDOR_PART_ID) CONTAINING ?");
        params = { u };
        return true;
    case SearchKind::Category:
        where = QStringLiteral(
            "WHERE (UPPER(CATEGORY.NAME) CONTAINING ? OR UPPER(CATEGORY.CODE) CONTAINING ? OR "
            "UPPER(CATEGORY.DESCRIPTION) CONTAINING ?)");
        params = { u, u, u };
        return true;
    case SearchKind::Brand:
        where = QStringLiteral("WHERE (UPPER(BRAND.NAME) CONTAINING ? OR UPPER(BRAND.CODE) CONTAINING ?)");
        params = { u, u };
        return true;
    case SearchKind::Description:
        where = QStringLiteral("WHERE UPPER(PRODUCT.DESCRIPTION) CONTAINING ?");
        params = { u };
        return true;
    case SearchKind::Qty:
        if (!integerKeyword(k, n))
            return false;
        where = QStringLiteral("WHERE SALE_ITEM.QUANTITY = ?");
        params = { n };
        return true;
    case SearchKind::SoldPrice: {
        const QString t = k.trimmed();
        bool ok = false;
        t.toDouble(&ok);
        const std::optional<zo::Money> price = zo::Money::parse(t);
        if (!ok || !price)
            return false;
        where = QStringLiteral("WHERE SALE_ITEM.PRICE_SOLD = ?");
        params = { price->toText() };
        return true;
    }
    case SearchKind::CustomerName:
        where = QStringLiteral(
            "WHERE (CUSTOMER.COMPANY_NAME CONTAINING ? OR SALE.CASH_CUSTOMER_NAME CONTAINING ?)");
        params = { k, k };
        return true;
    case SearchKind::All:
        break;
    }
    return false;
}

SaleItemHit hitOf(const ZoDataSet& d)
{
    SaleItemHit h;
    h.saleItemId = d.field("ID").asInteger();
    h.saleId = d.field("SALE_ID").asInteger();
    h.time = d.field("DATE_TIME_UPDATED").asDateTime();
    h.productId = d.field("PRODUCT_ID").asInteger();
    h.categoryCode = d.field("CAT_CODE").asString();
    h.brandCode = d.field("BRAND_CODE").asString();
    h.vendorPartId = d.field("VENDOR_PART_ID").asString();
    const QString parent = d.field("PARENT_NAME").asString();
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
    QSet<int> listed;
    for (SearchKind k : kinds) {
        QString where;
        QVariantList params;
        if (!conditionOf(k, keyword, where, params))
            continue;
        const QString errorBefore = c.lastError();
        auto d = c.query(QString::fromLatin1(kSelect).arg(zo::inv::SubCategoryJoinCondition(
                             QStringLiteral("CATEGORY"), QStringLiteral("PARENT")))
                + where + QStringLiteral(" ORDER BY SALE_ITEM.ID"),
            params);
        if (d->isEmpty() && c.lastError() != errorBefore)
            return false;
        for (d->first(); !d->eof(); d->next()) {
            const SaleItemHit h = hitOf(*d);
            if (listed.contains(h.saleItemId))
                continue;
            listed.insert(h.saleItemId);
            if (!onHit(h))
                return true;
        }
    }
    return true;
}

} // namespace zo::sale
