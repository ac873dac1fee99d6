#pragma once
// The stock lists of the Inventory Reports window (stock status, low stock, stock balance at the
// end of a day) and the stock value of each category, with the category table they name
// categories from. Widget-free: each function reads through the caller's connection and returns
// rows; the window shows them.
//
// Categories: a top-level category has PARENT_HIERARCHY NULL or empty; a sub-category holds its
// parent's id as text and belongs to exactly that parent (CatalogueLogic.h).

#include "foundation/Money.h"
#include "foundation/StopRequest.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class ZoConnection;

namespace zo::inv {

// One category with its parent (0 for a top-level category).
struct CategoryEntry {
    int id = 0;
    QString name;
    int parentId = 0;
};
// Every top-level category in name order, each followed by its sub-categories in name order.
// A sub-category whose parent is not a top-level category is not in it.
using CategoryTable = QVector<CategoryEntry>;
std::optional<CategoryTable> ReadCategoryTable(ZoConnection& c, QString* error);

// How a list names a category: "Parent > Name" for a sub-category, the name for a top-level one,
// empty text for a sub-category whose parent is not in the table.
QString CategoryText(const CategoryTable& table, int parentId, const QString& name);

// A category box and its sub-category box: kAnyCategory ("-" or "All") or an id.
inline constexpr int kAnyCategory = -1;
struct CategoryChoice {
    int categoryId = kAnyCategory;
    int subCategoryId = kAnyCategory;
    bool chosen() const { return categoryId != kAnyCategory; }
};

// A row of a stock list.
struct StockRow {
    int productId = 0;
    QString stockId;
    QString vendorPartId;
    QString category; // CategoryText
    QString brand;
    QString description;
    int qty = 0;
    std::optional<int> qtyMaintain; // NULL: never low on stock
    QString suppliers; // the names of the suppliers that exist, joined by ", "
    std::optional<Money> costPrice;
    Money total() const { return costPrice.value_or(Money {}) * qty; }
    bool belowMaintain() const { return qtyMaintain && qty < *qtyMaintain; }
};

struct StockList {
    QVector<StockRow> rows;
    Money grandTotal; // the sum of every row's total
};

enum class StockListKind { Status, LowStock, Balance };

// Progress of a long read: start with the number of steps (a list's rows, the stock value's
// reads), then step with the number done so far; stop is asked between steps and rows, and a
// stopped read returns nothing with an empty error.
struct ReadProgress {
    std::function<void(int max)> start;
    std::function<void(int done)> step;
    StopRequested stop;
};

// The products of the chosen category (with "All", the category itself and its sub-categories)
// with their quantities: the units in stock (Status, LowStock) or the balance at the moment at
// (Balance). LowStock keeps only the rows below their quantity to maintain. Rows are ordered by
// brand, then description (case-insensitive), then as the categories' codes order them. The
// progress steps every 2,000 rows. Nothing, with *error set, when a read fails.
std::optional<StockList> ReadStockList(ZoConnection& c, StockListKind kind, const CategoryChoice& choice,
    const QDateTime& at, const CategoryTable& categories, QString* error, const ReadProgress& progress = {});

// The stock value of each category: the units in stock times their product's cost price, for the
// products of that category alone (a top-level category's value leaves its sub-categories out).
struct CategoryValue {
    QString name; // CategoryText
    Money value;
};
struct StockValueReport {
    QVector<CategoryValue> values; // categories with a value other than 0, in category table order
    Money overallTotal; // every category's value
};
std::optional<StockValueReport> ReadStockValues(
    ZoConnection& c, const CategoryTable& categories, QString* error, const ReadProgress& progress = {});

// The end of a day for a stock balance: its last moment, 23:59:59.999.
QDateTime EndOfDay(const QDate& day);

} // namespace zo::inv
