/*
 * Keeps the lines of a sale being entered in SaleState, with their prices, adjustments, overall
 * discount and customer, and provides free helpers around it. A new product's prices are read from
 * PRODUCT once, when add first sees it; after that the caller changes the line through the
 * row-checked setters. The helpers turn typed quantity and adjustment text into values within
 * bounds, and find the last prices sold to a customer by product and by vendor part id. They also
 * recheck stock just before a sale is saved and choose the printed document for a saved sale.
 */
#include "sale/core/SaleLogic.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/SharedSettings.h"
#include "inventory/core/StockIds.h"

namespace zo::sale {

// Linear scan that returns the first line holding the product, or -1; add relies on it to keep
// each product on a single line.
int SaleState::findProduct(int productId) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].productId == productId)
            return i;
    return -1;
}

// r.qty is the stock on hand (it becomes stockQty). A product already on the sale is only reported
// back through row, or raised by one on the scanner path: with stock 3, a line of 2 becomes 3
// (QtyRaised), and the next scan gives NoMoreStock.
AddResult SaleState::add(const ResultRow& r, bool scannerPath, ZoConnection* c, int* row)
{
    if (r.qty == 0)
        return AddResult::OutOfStock;
    const int existing = findProduct(r.productId);
    if (existing >= 0) {
        if (row)
            *row = existing;
        if (!scannerPath)
            return AddResult::AlreadyAdded;
        if (m_lines[existing].qty < r.qty) {
            ++m_lines[existing].qty;
            return AddResult::QtyRaised;
        }
        return AddResult::NoMoreStock;
    }
    // The line limit is checked before the query, so a full sale reads nothing.
    if (lineCount() >= kMaxLines)
        return AddResult::SaleFull;
    auto ds = c->query(
        QStringLiteral("SELECT COST_PRICE, UNIT_PRICE, TAG_PRICE, MIN_PRICE FROM PRODUCT WHERE ID = ?"),
        { r.productId });
    if (ds->isEmpty())
        return AddResult::ProductMissing;
    SaleLine l;
    l.productId = r.productId;
    l.stockId = r.stockId;
    l.description = r.description;
    l.qty = 1;
    l.stockQty = r.qty;
    l.costPrice = ds->field("COST_PRICE").asMoney();
    l.listPrice = ds->field("UNIT_PRICE").asMoney();
    l.tagPrice = ds->field("TAG_PRICE").asMoney();
    l.minPrice = ds->field("MIN_PRICE").asMoney();
    // The line starts at the list price (UNIT_PRICE) and a quantity of 1.
    l.unitPrice = l.listPrice;
    m_lines.append(l);
    if (row)
        *row = lineCount() - 1;
    return AddResult::Added;
}

bool SaleState::appendLine(const SaleLine& l)
{
    if (lineCount() >= kMaxLines)
        return false;
    m_lines.append(l);
    return true;
}

void SaleState::setQuantity(int row, int qty)
{
    if (row < 0 || row >= lineCount())
        return;
    // A negative quantity is stored as 0.
    m_lines[row].qty = std::max(0, qty);
}

void SaleState::setAdjustment(int row, zo::Money adjustment)
{
    if (row < 0 || row >= lineCount())
        return;
    m_lines[row].adjustment = adjustment;
    // Keeps unitPrice equal to listPrice + adjustment: a list price of 10.00 with an adjustment of
    // -1.50 gives 8.50.
    m_lines[row].unitPrice = m_lines[row].listPrice + adjustment;
}

void SaleState::useLastPrice(int row, zo::Money price)
{
    if (row < 0 || row >= lineCount())
        return;
    // Works the adjustment out backwards so that the same rule holds: a price of 9.00 against a
    // list price of 10.00 gives -1.00.
    m_lines[row].adjustment = price - m_lines[row].listPrice;
    m_lines[row].unitPrice = price;
}

void SaleState::removeLine(int row)
{
    if (row >= 0 && row < lineCount())
        m_lines.removeAt(row);
}

void SaleState::clear()
{
    m_lines.clear();
    // Lines and overall discount are reset; the customer is kept.
    m_overallDiscount = {};
}

zo::Money SaleState::total() const
{
    zo::Money t;
    for (const SaleLine& l : m_lines)
        t += l.amount();
    return t;
}

void SaleState::setCustomer(bool shown, int id, const QString& name)
{
    m_customerShown = shown;
    // A customer that is not shown is stored as id 0 with an empty name.
    m_customerId = shown ? id : 0;
    m_customerName = shown ? name : QString();
}

// Blank, non-numeric or negative text gives 0, and anything above maxQty gives maxQty (never below
// 0): "12" with a maximum of 5 gives 5. Parsing as a long long lets a huge number clamp instead of
// failing as an int.
int BoundQuantity(const QString& text, int maxQty)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < 0)
        return 0;
    return v > maxQty ? std::max(0, maxQty) : int(v);
}

// Blank text gives a zero adjustment and unparsable text gives nullopt. A negative value below
// lower clamps to lower, and a positive one above upper clamps to upper: "-5" with a lower bound
// of -3 gives -3.
std::optional<zo::Money> BoundAdjustment(const QString& text, zo::Money lower, zo::Money upper)
{
    if (text.trimmed().isEmpty())
        return zo::Money {};
    const std::optional<zo::Money> v = zo::Money::parse(text);
    if (!v)
        return std::nullopt;
    if (v->cents() < 0 && *v < lower)
        return lower;
    if (v->cents() > 0 && *v > upper)
        return upper;
    return v;
}

namespace {

// The price and time of the newest sale line the query finds; both left as they are when none.
void readNewestSale(
    ZoConnection* c, const QString& sql, const QVariantList& params, Money& price, QDateTime& time)
{
    auto ds = c->query(sql, params);
    if (ds->isEmpty())
        return;
    ds->first();
    price = ds->field("PRICE_SOLD").asMoney();
    time = ds->field("DATE_TIME_UPDATED").asDateTime();
}

} // namespace

LastPrices LookupLastPrices(ZoConnection* c, int productId, int customerId)
{
    LastPrices p;
    // Without a product, a customer or a connection, every price stays zero and every time stays
    // invalid.
    if (productId <= 0 || customerId <= 0 || !c)
        return p;
    readNewestSale(c,
        QStringLiteral(
            "SELECT FIRST 1 SALE_ITEM.PRICE_SOLD, SALE.DATE_TIME_UPDATED FROM SALE, SALE_ITEM "
            "WHERE SALE_ITEM.SALE_ID = SALE.ID AND SALE.CUSTOMER_ID = ? AND SALE_ITEM.PRODUCT_ID = ? "
            "ORDER BY SALE.DATE_TIME_UPDATED DESC"),
        { customerId, productId }, p.productPrice, p.productTime);
    // The second lookup covers other products that share this vendor part id; it is skipped when
    // the product has none.
    const QString vendorPartId
        = c->queryValue(QStringLiteral("SELECT VENDOR_PART_ID FROM PRODUCT WHERE ID = ?"), { productId })
              .toString();
    if (vendorPartId.isEmpty())
        return p;
    readNewestSale(c,
        QStringLiteral(
            "SELECT FIRST 1 SALE_ITEM.PRICE_SOLD, SALE.DATE_TIME_UPDATED FROM SALE, SALE_ITEM, PRODUCT "
            "WHERE SALE_ITEM.SALE_ID = SALE.ID AND SALE.CUSTOMER_ID = ? AND SALE_ITEM.PRODUCT_ID = "
            "PRODUCT.ID "
            "AND PRODUCT.VENDOR_PART_ID = ? ORDER BY SALE.DATE_TIME_UPDATED DESC"),
        { customerId, vendorPartId }, p.vendorPartPrice, p.vendorPartTime);
    return p;
}

QString LastPricePrompt(zo::Money lastPrice, zo::Money unitPrice)
{
    return QStringLiteral("Last Price sold to this customer was RM") + lastPrice.toGroupedText()
        + QLatin1Char('\n') + QStringLiteral("Current normal Unit Price is RM") + unitPrice.toGroupedText()
        + QStringLiteral("\n\n") + QStringLiteral("Do you want to use back the SAME Last Price?")
        + QLatin1Char('\n') + QStringLiteral("(Click \"No\" to use the current normal Unit Price)");
}

QString LastPriceMessage(const LastPrices& p)
{
    const QString fmt = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QString msg;
    // A zero price counts as no earlier sale, so its paragraph is left out; the message is empty
    // when neither price was found.
    if (p.productPrice.cents() != 0)
        msg += QStringLiteral("Last Price of the selected item sold to this customer is \nRM ")
            + p.productPrice.toGroupedText() + QStringLiteral(" on ") + p.productTime.toString(fmt)
            + QStringLiteral(".\n\n");
    if (p.vendorPartPrice.cents() != 0)
        msg += QStringLiteral(
                   "Last Price based on Vendor Part ID of the selected item sold to this customer is \nRM ")
            + p.vendorPartPrice.toGroupedText() + QStringLiteral(" on ") + p.vendorPartTime.toString(fmt)
            + QLatin1Char('.');
    return msg;
}

QStringList ShortLines(ZoConnection& c, const SaleState& sale)
{
    QStringList out;
    // Stock is read now, at call time, so units sold elsewhere since the line was added show up as
    // a shortfall.
    for (const SaleLine& l : sale.lines())
        if (inv::StockQtyOf(c, l.productId) < l.qty)
            out << l.stockId + QStringLiteral(" - ") + l.description;
    return out;
}

QString ShortLineMessage(const QString& line)
{
    return QStringLiteral("Stock quantity for '") + line + QStringLiteral("' is not enough now!\n\n")
        + QStringLiteral("You cannot proceed. Please return to POS window to rectify.");
}

int LastSaleIdOfUser(ZoConnection* c, const QString& userId)
{
    if (!c)
        return 0;
    // The highest sale id for the user stands for their newest sale; a NULL from an empty result
    // becomes 0.
    return c->queryValue(QStringLiteral("SELECT MAX(ID) FROM SALE WHERE USER_ID = ?"), { userId }).toInt();
}

QString SaleDocumentTemplate(ZoConnection* c, int saleId)
{
    int paymentType = 0;
    if (c) {
        auto ds = c->query(QStringLiteral("SELECT PAYMENT_TYPE FROM SALE WHERE ID = ?"), { saleId });
        if (!ds->isEmpty())
            paymentType = ds->field("PAYMENT_TYPE").asInteger();
    }
    // Only payment type 1 (credit) prints do.fr3; a missing sale or connection falls back to
    // receipt.fr3.
    return paymentType == 1 ? QStringLiteral("do.fr3") : QStringLiteral("receipt.fr3");
}

bool ReadAutoPromptLastPrice(ZoConnection& c)
{
    // Any stored value other than "0" turns the prompt on.
    return zo::GetSetting(c, QStringLiteral("AUTO_PROMPT_CUSTOMER_LAST_PRICE")) != QLatin1String("0");
}

} // namespace zo::sale
