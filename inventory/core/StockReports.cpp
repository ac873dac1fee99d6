#include "inventory/core/StockReports.h"

#include "inventory/core/CatalogueLogic.h"
#include "inventory/core/ReadRows.h"
#include "inventory/core/StockBalance.h"
#include "inventory/core/StockIds.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace zo::inv {

namespace {

// The please-wait progress steps after this many rows of a stock list.
constexpr int kProgressRows = 2000;

// The products of the choice: PRODUCT.CATEGORY_ID in the chosen sub-category, or with "All" in
// the category and each category whose PARENT_HIERARCHY is its id as text (read here, so a
// sub-category added since the window opened counts). An id list lets the database go by the
// product's category index.
std::optional<SqlCondition> categoryFilter(ZoConnection& c, const CategoryChoice& choice, QString* error)
{
    const std::optional<QVariantList> ids = choice.subCategoryId != kAnyCategory
        ? QVariantList { choice.subCategoryId }
        : CategoryAndSubCategoryIds(c, choice.categoryId, error);
    if (!ids)
        return std::nullopt;
    return SqlCondition { QStringLiteral("PRODUCT.CATEGORY_ID IN (%1)").arg(SqlMarkers(int(ids->size()))),
        *ids };
}

// The units in stock of every product that has any, by one grouped count: the stock value needs
// every product's.
std::optional<QHash<int, int>> unitsOfEveryProduct(ZoConnection& c, QString* error)
{
    QHash<int, int> units;
    if (!ReadRows(c, QStringLiteral("SELECT PRODUCT_ID, COUNT(*) FROM PRODUCT_ITEM GROUP BY PRODUCT_ID"), {},
            error,
            [&](const ZoRecord& row) { units.insert(row.field(0).asInteger(), row.field(1).asInteger()); }))
        return std::nullopt;
    return units;
}

std::optional<QHash<int, QString>> readSupplierNames(ZoConnection& c, QString* error)
{
    QHash<int, QString> names;
    if (!ReadRows(c, QStringLiteral("SELECT ID, COMPANY_NAME FROM SUPPLIER"), {}, error,
            [&](const ZoRecord& row) { names.insert(row.field(0).asInteger(), row.field(1).asString()); }))
        return std::nullopt;
    return names;
}

// The names of the suppliers of a ";"-led id list, joined by ", "; ids without a supplier skipped.
QString supplierNames(const QString& supplierIds, const QHash<int, QString>& names)
{
    QStringList out;
    for (const QString& piece : supplierIds.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int id = piece.trimmed().toInt(&isNumber);
        const auto it = isNumber ? names.constFind(id) : names.constEnd();
        if (it != names.constEnd())
            out << *it;
    }
    return out.join(QStringLiteral(", "));
}

// A read the user stopped: nothing, and no error to show.
template <typename T> std::optional<T> stoppedRead(QString* error)
{
    if (error)
        error->clear();
    return std::nullopt;
}

} // namespace

std::optional<CategoryTable> ReadCategoryTable(ZoConnection& c, QString* error)
{
    QVector<CategoryEntry> top;
    QHash<int, QVector<CategoryEntry>> subs;
    if (!ReadRows(c, QStringLiteral("SELECT ID, NAME, PARENT_HIERARCHY FROM CATEGORY ORDER BY NAME, ID"), {},
            error, [&](const ZoRecord& row) {
                const CategoryEntry e { row.field(0).asInteger(), row.field(1).asString(),
                    CategoryParent(row.field(2).asString()) };
                if (e.parentId == 0)
                    top << e;
                else if (e.parentId > 0)
                    subs[e.parentId] << e;
            }))
        return std::nullopt;
    CategoryTable table;
    for (const CategoryEntry& t : top) {
        table << t;
        table << subs.value(t.id);
    }
    return table;
}

QString CategoryText(const CategoryTable& table, int parentId, const QString& name)
{
    if (parentId == 0)
        return name;
    for (const CategoryEntry& e : table)
        if (e.id == parentId && e.parentId == 0)
            return e.name + QStringLiteral(" > ") + name;
    return {};
}

QDateTime EndOfDay(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59, 999));
}

std::optional<StockList> ReadStockList(ZoConnection& c, StockListKind kind, const CategoryChoice& choice,
    const QDateTime& at, const CategoryTable& categories, QString* error, const ReadProgress& progress)
{
    const auto suppliers = readSupplierNames(c, error);
    if (!suppliers)
        return std::nullopt;
    const auto filter = categoryFilter(c, choice, error);
    if (!filter)
        return std::nullopt;
    if (progress.start) {
        const QVariant n = c.queryValue(
            QStringLiteral("SELECT COUNT(*) FROM PRODUCT WHERE ") + filter->sql, filter->params);
        if (!n.isValid()) {
            if (error)
                *error = c.lastError();
            return std::nullopt;
        }
        progress.start(n.toInt());
    }

    // One statement streams the products with their units, counted for the listed products alone
    // through the units' index on the product (a grouped count of every unit in the shop costs as
    // much as the whole stock, however few products are listed); the list is sorted here.
    StockList list;
    QVector<QString> categoryCodes; // parallel to list.rows, for the order of equal rows
    if (!ReadRows(
            c,
            QStringLiteral(
                "SELECT PRODUCT.ID, PRODUCT.VENDOR_PART_ID, PRODUCT.DESCRIPTION, PRODUCT.QTY_MAINTAIN,"
                " PRODUCT.COST_PRICE, PRODUCT.SUPPLIER_IDS, CATEGORY.NAME, CATEGORY.CODE,"
                " CATEGORY.PARENT_HIERARCHY, BRAND.NAME, BRAND.CODE,"
                " (SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ITEM.PRODUCT_ID = PRODUCT.ID)"
                " FROM PRODUCT JOIN CATEGORY ON PRODUCT.CATEGORY_ID = CATEGORY.ID"
                " JOIN BRAND ON PRODUCT.BRAND_ID = BRAND.ID WHERE ")
                + filter->sql,
            filter->params, error,
            [&](const ZoRecord& row) {
                StockRow r;
                r.productId = row.field(0).asInteger();
                r.vendorPartId = row.field(1).asString();
                r.description = row.field(2).asString();
                if (!row.field(3).isNull())
                    r.qtyMaintain = row.field(3).asInteger();
                if (!row.field(4).isNull())
                    r.costPrice = row.field(4).asMoney();
                r.suppliers = supplierNames(row.field(5).asString(), *suppliers);
                r.category = CategoryText(
                    categories, CategoryParent(row.field(8).asString()), row.field(6).asString());
                r.brand = row.field(9).asString();
                r.stockId = FormatStockId(r.productId, row.field(7), row.field(10));
                r.qty = row.field(11).asInteger();
                list.rows << r;
                categoryCodes << row.field(7).asString();
                if (progress.step && list.rows.size() % kProgressRows == 0)
                    progress.step(int(list.rows.size()));
            },
            progress.stop))
        return std::nullopt;
    if (IsStopRequested(progress.stop))
        return stoppedRead<StockList>(error);

    if (kind == StockListKind::Balance) {
        const auto changes = StockChangesAfter(c, at, error);
        if (!changes)
            return std::nullopt;
        if (IsStopRequested(progress.stop))
            return stoppedRead<StockList>(error);
        for (StockRow& r : list.rows)
            r.qty -= changes->value(r.productId);
    }
    if (progress.step)
        progress.step(int(list.rows.size()));

    // By brand, then description (case-insensitive); equal rows by category code, description, id.
    QVector<int> order(list.rows.size());
    std::iota(order.begin(), order.end(), 0);
    QVector<QString> brandKeys, descriptionKeys;
    brandKeys.reserve(list.rows.size());
    descriptionKeys.reserve(list.rows.size());
    for (const StockRow& r : list.rows) {
        brandKeys << r.brand.toCaseFolded();
        descriptionKeys << r.description.toCaseFolded();
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (const int byBrand = brandKeys[a].compare(brandKeys[b]))
            return byBrand < 0;
        if (const int byDescription = descriptionKeys[a].compare(descriptionKeys[b]))
            return byDescription < 0;
        if (const int byCode = categoryCodes[a].compare(categoryCodes[b]))
            return byCode < 0;
        if (const int exact = list.rows[a].description.compare(list.rows[b].description))
            return exact < 0;
        return list.rows[a].productId < list.rows[b].productId;
    });
    QVector<StockRow> sorted;
    sorted.reserve(order.size());
    for (int i : order) {
        const StockRow& r = list.rows[i];
        if (kind == StockListKind::LowStock && !r.belowMaintain())
            continue;
        sorted << std::move(list.rows[i]);
        list.grandTotal += sorted.last().total();
    }
    list.rows = std::move(sorted);
    return list;
}

std::optional<StockValueReport> ReadStockValues(
    ZoConnection& c, const CategoryTable& categories, QString* error, const ReadProgress& progress)
{
    // The units of each product, then each product's cost times its units added to its category:
    // two plain reads (a grouped count of the units, the products) instead of joining every unit
    // to its product in the database.
    if (progress.start)
        progress.start(2); // the two reads
    const auto units = unitsOfEveryProduct(c, error);
    if (!units)
        return std::nullopt;
    if (progress.step)
        progress.step(1);
    if (IsStopRequested(progress.stop))
        return stoppedRead<StockValueReport>(error);
    QHash<int, Money> byCategory;
    if (!ReadRows(
            c, QStringLiteral("SELECT ID, CATEGORY_ID, COST_PRICE FROM PRODUCT"), {}, error,
            [&](const ZoRecord& row) {
                const int n = units->value(row.field(0).asInteger());
                if (n != 0 && !row.field(2).isNull())
                    byCategory[row.field(1).asInteger()] += row.field(2).asMoney() * n;
            },
            progress.stop))
        return std::nullopt;
    if (IsStopRequested(progress.stop))
        return stoppedRead<StockValueReport>(error);
    if (progress.step)
        progress.step(2);
    StockValueReport report;
    for (const CategoryEntry& e : categories) {
        const Money value = byCategory.value(e.id);
        if (value.cents() != 0)
            report.values << CategoryValue { CategoryText(categories, e.parentId, e.name), value };
        report.overallTotal += value;
    }
    return report;
}

} // namespace zo::inv
