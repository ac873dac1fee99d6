#pragma once
// The sale being built on the POS screen: its lines, quantities, price adjustments, totals and
// customer. The payment window takes this state as it is when the cashier closes the sale.

#include "foundation/Money.h"
#include "sale/core/LookupLogic.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

class ZoConnection;

namespace zo::sale {

struct SaleLine {
    int productId = 0;
    QString stockId;
    QString description;
    int qty = 1;
    int stockQty = 0; // units in stock when the line was made
    zo::Money adjustment; // per unit, may be negative
    zo::Money unitPrice; // list price + adjustment
    zo::Money listPrice; // PRODUCT.UNIT_PRICE when the line was made
    zo::Money minPrice; // PRODUCT.MIN_PRICE
    zo::Money tagPrice; // PRODUCT.TAG_PRICE
    zo::Money costPrice; // PRODUCT.COST_PRICE

    zo::Money amount() const { return unitPrice * qty; }
    // The adjustment editor's bounds: MIN_PRICE - UNIT_PRICE and TAG_PRICE - UNIT_PRICE.
    zo::Money lowerBound() const { return minPrice - listPrice; }
    zo::Money upperBound() const { return tagPrice - listPrice; }
};

enum class AddResult {
    Added, // a new line at the end
    OutOfStock, // the result shows 0 units: nothing added
    QtyRaised, // scanner path: the product's line took one unit more
    NoMoreStock, // scanner path: the line already holds every unit in stock
    AlreadyAdded, // list path: the product already has a line
    SaleFull, // the sale already holds kMaxLines lines
    ProductMissing // the product's prices could not be read
};

class SaleState {
public:
    static constexpr int kMaxLines = 99;

    const QVector<SaleLine>& lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    const SaleLine& line(int row) const { return m_lines[row]; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The row of the product's line, -1 when it has none.
    int findProduct(int productId) const;

    // Adds the result row as a line (prices read from PRODUCT through c). scannerPath: the
    // stock id or vendor part id edit asked, so a product already in the sale takes one more
    // unit while the result's units in stock allow it. *row gets the row concerned.
    AddResult add(const ResultRow& r, bool scannerPath, ZoConnection* c, int* row = nullptr);
    // Appends a line made elsewhere (a recalled pick list line); false when the sale is full.
    bool appendLine(const SaleLine& l);

    // The quantity as typed (0 keeps the line until the editor is left; see BoundQuantity).
    void setQuantity(int row, int qty);
    // Unit price := list price + adjustment (no bounds: see BoundAdjustment).
    void setAdjustment(int row, zo::Money adjustment);
    // Takes the customer's last price: adjustment := price - list price, unit price := price.
    void useLastPrice(int row, zo::Money price);
    void removeLine(int row);
    void clear();

    zo::Money total() const;
    zo::Money overallDiscount() const { return m_overallDiscount; }
    zo::Money grandTotal() const { return total() - m_overallDiscount; }

    // The customer shown on the POS: no customer (index -1), the blank cash-sale item (id 0) or
    // a customer's id with its name.
    void setCustomer(bool shown, int id, const QString& name);
    bool customerShown() const { return m_customerShown; }
    int customerId() const { return m_customerId; }
    QString customerName() const { return m_customerName; }
    // A sale to a customer's account: a customer with a name is shown.
    bool isAccountSale() const { return m_customerShown && !m_customerName.isEmpty(); }
    // -1 for a cash sale (no customer or the blank item), else the customer's id.
    int saleCustomerId() const { return (m_customerShown && m_customerId > 0) ? m_customerId : -1; }

private:
    QVector<SaleLine> m_lines;
    zo::Money m_overallDiscount;
    bool m_customerShown = false;
    int m_customerId = 0;
    QString m_customerName;
};

// Quantity editor left with text: empty gives 0, more than the units in stock gives them.
int BoundQuantity(const QString& text, int maxQty);
// Adjustment editor left with text: empty gives 0.00; not a number gives nothing (the editor
// stays open); a negative value below lower gives lower, a positive value above upper gives
// upper; 0 stays 0.
std::optional<zo::Money> BoundAdjustment(const QString& text, zo::Money lower, zo::Money upper);

struct LastPrices {
    zo::Money productPrice;
    QDateTime productTime;
    zo::Money vendorPartPrice;
    QDateTime vendorPartTime;
};
// The customer's last price for the product and for its vendor part id (0 where none). Nothing
// is read unless both ids are above 0. A product without a vendor part id has no vendor part
// price (an empty id would match every other product without one).
LastPrices LookupLastPrices(ZoConnection* c, int productId, int customerId);

// The question offered when a customer's last price differs from the unit price.
QString LastPricePrompt(zo::Money lastPrice, zo::Money unitPrice);
// The Last Price information text; empty when the customer never bought the item.
QString LastPriceMessage(const LastPrices& p);

// The stock check run when a sale is closed and again when it is paid: the lines whose quantity
// is above the units now in stock (read through c), as "stock id - description"; empty when
// every line still has its units. The window shows ShortLineMessage for each.
QStringList ShortLines(ZoConnection& c, const SaleState& sale);
QString ShortLineMessage(const QString& line);

// The newest sale of the user, 0 when there is none.
int LastSaleIdOfUser(ZoConnection* c, const QString& userId);
// The document template of a stored sale: the delivery order for a sale to an account, the cash
// bill otherwise (also when the sale cannot be read).
QString SaleDocumentTemplate(ZoConnection* c, int saleId);

// AUTO_PROMPT_CUSTOMER_LAST_PRICE: on unless the setting is exactly "0".
bool ReadAutoPromptLastPrice(ZoConnection& c);

} // namespace zo::sale
