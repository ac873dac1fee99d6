#pragma once
// The sales of one day as the Sale History window lists them, the day's cash summary, and the
// two corrections a supervisor may make to a sale of today: deleting lines and editing one line.
// Both put the units back into stock (batch "<product>-<time>-returned", supplier -1), correct
// the sale's total and, for a credit sale, its receivable, in one transaction; both are refused
// once the customer has paid or returned anything after the sale, and for lines already
// (partly) returned.

#include "foundation/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::sale {

struct DaySale {
    int id = 0;
    QDateTime time; // DATE_TIME_UPDATED
    QString userId;
    int customerId = -1;
    QString customerName; // the account's company name, empty for a cash sale
    QString cashCustomerName;
    zo::Money totalAmount; // the grand total
    zo::Money discount;
    zo::Money totalPayment;
    int paymentType = 0; // 0 cash, 1 credit
    bool lowMargin = false; // at least one line sold at or below the minimum margin
    zo::Money total() const { return totalAmount + discount; }
    // The change given: payment less grand total, 0 when the payment did not exceed it.
    zo::Money balanceReturned() const
    {
        return totalPayment > totalAmount ? totalPayment - totalAmount : zo::Money();
    }
};

// The sales made on the day, in id order. Empty on failure (the connection's lastError()).
QVector<DaySale> ReadDaySales(ZoConnection& c, const QDate& day);
// One sale as the list shows it; id 0 when it does not exist.
DaySale ReadSale(ZoConnection& c, int saleId);

struct SaleItemRow {
    int saleItemId = 0;
    int productId = 0;
    QString description;
    QString categoryCode, brandCode;
    int qty = 0;
    zo::Money adjustment; // SALE_ITEM.DISCOUNT
    zo::Money priceSold; // unit price, adjustment included
    int qtyReturned = 0;
    bool lowMargin = false;
    zo::Money amount() const { return priceSold * qty; }
    int returnable() const { return qty - qtyReturned; }
};

QVector<SaleItemRow> ReadSaleItems(ZoConnection& c, int saleId);

// The product's MIN_PRICE and TAG_PRICE: the edit of a line keeps its unit price between them.
struct PriceBounds {
    zo::Money minPrice;
    zo::Money tagPrice;
};
PriceBounds ReadPriceBounds(ZoConnection& c, int productId);

// MIN_PRICE + MIN_PRICE x MIN_PRICE_PERCENT / 100 >= the price sold.
bool IsLowMarginPrice(zo::Money minPrice, zo::Money minPricePercent, zo::Money priceSold);

struct DaySummary {
    zo::Money cashSales; // cash sales' grand totals
    zo::Money refunded; // cash refunded on the day's credit notes
    zo::Money collected; // payments received on accounts (credited returns not counted)
    zo::Money cash() const { return cashSales - refunded + collected; }
};
DaySummary ReadDaySummary(ZoConnection& c, const QDate& day);

// Whether the customer has paid or been credited at or after the sale's moment. Cash sales
// (customer below 1) have no such rows.
bool HasLaterActivity(ZoConnection& c, int customerId, const QDateTime& saleTime);

enum class CorrectionStatus {
    Done,
    NoConnection,
    TransactionOpen, // another save holds the connection's transaction: nothing written
    SaleNotFound,
    NotToday, // only a sale of today may be changed
    LaterActivity, // the customer paid or returned something after the sale
    LineReturned, // a chosen line has been (partly) returned
    LineNotInSale,
    BadQuantity, // edit: not between 1 and the quantity sold
    NothingChanged, // edit: same quantity and adjustment
    StockFailed,
    UpdateFailed, // a statement failed; dbError and failedTable say which
    SaveFailed,
};

struct CorrectionResult {
    CorrectionStatus status = CorrectionStatus::NoConnection;
    zo::Money newTotal; // the sale's grand total afterwards
    int unitsRestocked = 0;
    bool saleDeleted = false; // delete: no line was left, the sale and its receivable are gone
    QVector<int> deletedItems; // delete: the SALE_ITEM ids removed
    QString failedTable;
    QString dbError;
    bool ok() const { return status == CorrectionStatus::Done; }
};

// Deletes the chosen lines of a sale of today (one transaction): each line's units back into
// stock, the grand total recomputed as the remaining lines less the sale's discount (not below
// 0), the receivable of a credit sale set to it; when no line is left the sale and its
// receivable go too. Every chosen line must belong to the sale and be unreturned.
CorrectionResult DeleteSaleItems(
    ZoConnection& c, int saleId, const QVector<int>& saleItemIds, const QDate& today);

// Changes one unreturned line of a sale of today: the quantity (1 .. sold) and the adjustment
// (the unit price becomes the base price, PRICE_SOLD less the old adjustment, plus the new one).
// The pieces no longer sold go back into stock; the grand total changes by the line's difference
// (a cash sale's payment follows it), and so does a credit sale's receivable.
CorrectionResult EditSaleItem(
    ZoConnection& c, int saleId, int saleItemId, int newQty, zo::Money newAdjustment, const QDate& today);

// The message for a correction that was not made; "Delete" or "Edit" names it.
QString CorrectionNotMadeMessage(const CorrectionResult& r, const QString& what);

} // namespace zo::sale
