#pragma once
// Stock units (one PRODUCT_ITEM row each) and their movements (PRODUCT_ITEM_INOUT): batches of
// a product, adding units by quantity or serial number, removing them by batch quantity or by
// unit, and the one-time opening count. Every change is written with its movement row in one
// transaction and reports the units actually written.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::inv {

// At most this many units are added by one addition (by quantity or by a serial range).
constexpr int kMaxUnitsPerAddition = 10000;

// One batch row of the Stock window: units grouped by batch id, purchase day and supplier.
struct StockBatch {
    QString batchId; // may be empty for units written without one
    QVariant purchasedDate; // QDate, or null
    QVariant unitSupplierId; // the units' SUPPLIER_ID as stored (null when unset)
    int qty = 0;
    QString dateText; // "YYYY-MM-DD"
    QString invoiceNo; // "-" when the supplier is unknown (units taken back)
    QString supplierCode;
    int supplierId = -1; // the supplier's id when it exists, else -1
    QString remark;
    int saleReturnedId = -1; // SALE_RETURNED_ID of the batch's first unit (NULL reads 0)
};

struct StockUnit {
    int id = 0;
    QString barcode;
};

struct SupplierChoice {
    int id = 0;
    QString name;
};

struct StockResult {
    bool ok = false;
    int count = 0; // units written
    QString error; // why nothing was written
    bool unitsGone = false; // a removal found fewer units than it was asked for: the lists are stale
};

QVector<StockBatch> LoadBatches(ZoConnection& c, int productId);
QVector<StockUnit> LoadUnits(ZoConnection& c, int productId);
// The suppliers of a separator-led id list (";3;7") that exist, in list order.
QVector<SupplierChoice> ProductSuppliers(ZoConnection& c, const QString& supplierIds);
// Their company names, ordered by name and joined by ", ".
QString SupplierNames(ZoConnection& c, const QString& supplierIds);

// productId + "-" + YYYYMMDDHHNNSS
QString MakeBatchId(int productId, const QDateTime& at);

// A whole number typed in a quantity edit; the conversion message otherwise.
std::optional<int> ParseQuantity(const QString& text, QString* error);

// The serial numbers from From to To (To empty: From alone), each written with at least as
// many digits as From was typed with, so leading zeros stay. To below From gives none.
struct SerialRange {
    bool ok = false;
    QStringList serials;
    QString error;
};
SerialRange ExpandSerials(const QString& from, const QString& to);

// Adds one unit per barcode (empty barcodes for units by quantity) in a new batch, with the
// arrival movement, in one transaction.
StockResult AddUnits(ZoConnection& c, int productId, int supplierId, const QStringList& barcodes,
    const QString& batchId, const QString& invoiceNo, const QString& remark, const QString& userId);
inline StockResult AddByQuantity(ZoConnection& c, int productId, int supplierId, int qty,
    const QString& batchId, const QString& invoiceNo, const QString& remark, const QString& userId)
{
    StockResult r;
    if (qty > kMaxUnitsPerAddition) {
        r.error = QStringLiteral("At most %1 stock items can be added at once!").arg(kMaxUnitsPerAddition);
        return r;
    }
    QStringList none;
    for (int i = 0; i < qty; ++i)
        none << QString();
    return AddUnits(c, productId, supplierId, none, batchId, invoiceNo, remark, userId);
}

// Removes up to qty units without serial number of that batch, oldest first, with the removal
// movement, in one transaction. When the batch has no such unit left (taken on another
// workstation since the batch was read), nothing is removed and unitsGone is set.
StockResult RemoveByQuantity(ZoConnection& c, int productId, const StockBatch& batch, int qty,
    const QString& remark, const QString& userId);
// Removes the given units with the removal movement, in one transaction; when any of them is
// gone already, nothing is removed and unitsGone is set.
StockResult RemoveBySerial(ZoConnection& c, int productId, const QVector<int>& unitIds, const QString& remark,
    const QString& userId);

bool MovementsExist(ZoConnection& c);
// One "Opening stock count" movement per product in stock; the number of rows written.
StockResult OpeningCount(ZoConnection& c, const QString& userId);

} // namespace zo::inv
