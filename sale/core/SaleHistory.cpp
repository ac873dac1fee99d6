/*
 * Reads a day's sales, their lines and totals, and makes two same-day corrections to a sale:
 * removing lines, or changing one line's quantity or adjustment. Each correction opens its own
 * transaction through begin and then runs the shared checkCorrection. That check reads and locks
 * the sale, its lines, their products and, for a sale on account, the customer. The correction
 * then writes the lines, the stock, the sale total and the receivable. Any failure goes through
 * failedCorrection, which rolls everything back, and success goes through commitCorrection. The
 * readers share kSaleColumns and saleOf, and the day queries share dayRange, so sale lists and day
 * totals cover the same half-open span.
 */
#include "sale/core/SaleHistory.h"

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLock.h"
#include "inventory/core/StockUnits.h"

#include <algorithm>

namespace zo::sale {

namespace {

// Every sale read uses these columns. The LEFT JOIN keeps sales that have no customer row.
// LOW_MARGIN counts the lines sold at or below the product's MIN_PRICE raised by MIN_PRICE_PERCENT
// percent, taking a missing percent as zero. The text ends in a space so callers can append their
// WHERE clause directly.
const char* const kSaleColumns
    = "SELECT S.ID, S.DATE_TIME_UPDATED, S.USER_ID, S.CUSTOMER_ID, C.COMPANY_NAME AS CUSTOMER_NAME, "
      "S.CASH_CUSTOMER_NAME, S.TOTAL_AMOUNT, S.DISCOUNT, S.TOTAL_PAYMENT, S.PAYMENT_TYPE, "
      "(SELECT COUNT(*) FROM SALE_ITEM I JOIN PRODUCT P ON P.ID = I.PRODUCT_ID WHERE I.SALE_ID = S.ID "
      "AND P.MIN_PRICE + P.MIN_PRICE * COALESCE(P.MIN_PRICE_PERCENT, 0) / 100 >= I.PRICE_SOLD) AS LOW_MARGIN "
      "FROM SALE S LEFT JOIN CUSTOMER C ON S.CUSTOMER_ID = C.ID ";

// Maps one row of kSaleColumns; a NULL CUSTOMER_ID becomes -1, and the sale is flagged lowMargin
// when any of its lines was counted.
DaySale saleOf(const ZoDataSet& d)
{
    DaySale s;
    s.id = d.field("ID").asInteger();
    s.time = d.field("DATE_TIME_UPDATED").asDateTime();
    s.userId = d.field("USER_ID").asString();
    s.customerId = d.field("CUSTOMER_ID").isNull() ? -1 : d.field("CUSTOMER_ID").asInteger();
    s.customerName = d.field("CUSTOMER_NAME").asString();
    s.cashCustomerName = d.field("CASH_CUSTOMER_NAME").asString();
    s.totalAmount = d.field("TOTAL_AMOUNT").asMoney();
    s.discount = d.field("DISCOUNT").asMoney();
    s.totalPayment = d.field("TOTAL_PAYMENT").asMoney();
    s.paymentType = d.field("PAYMENT_TYPE").asInteger();
    s.lowMargin = d.field("LOW_MARGIN").asInteger() > 0;
    return s;
}

// A day is read as the range of times from its midnight up to the next (the column's index
// serves it), never as CAST(... AS DATE) = day, which reads every row of the table.
QVariantList dayRange(const QDate& day)
{
    return { QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)) };
}

// Runs a SUM query over the day's half-open range and reads the single value as money through a
// text field.
zo::Money sumOf(ZoConnection& c, const QString& sql, const QDate& day)
{
    return ZoField(c.queryValue(sql, dayRange(day)), ZoFieldType::Text).asMoney();
}

// A line as a correction sees it, read under its row lock.
struct LockedLine {
    int id = 0;
    int productId = 0;
    int qty = 0;
    zo::Money priceSold;
    zo::Money adjustment;
};

// A result carrying only the status; the figures keep their defaults, so a refused correction
// reports no restocked units or deleted lines.
CorrectionResult refused(CorrectionStatus status)
{
    CorrectionResult r;
    r.status = status;
    return r;
}

// The checks both corrections share, inside the caller's transaction: the sale of today, no
// later payment or return by its customer, and every line of the sale, unreturned, locked in
// ascending product id order.
CorrectionStatus checkCorrection(ZoConnection& c, int saleId, const QVector<int>& itemIds, const QDate& today,
    DaySale& sale, QVector<LockedLine>& lines)
{
    // A missing sale comes back from ReadSale with id 0.
    sale = ReadSale(c, saleId);
    if (sale.id == 0)
        return CorrectionStatus::SaleNotFound;
    // The sale's row lock keeps two corrections of one sale apart.
    if (c.query(QStringLiteral("SELECT ID FROM SALE WHERE ID = ? WITH LOCK"), { saleId })->isEmpty())
        return CorrectionStatus::SaveFailed;
    // Compared by calendar date, so a sale timed just before midnight can no longer be corrected
    // after it.
    if (sale.time.date() != today)
        return CorrectionStatus::NotToday;
    // An empty selection is refused as LineNotInSale rather than treated as nothing to do.
    if (itemIds.isEmpty())
        return CorrectionStatus::LineNotInSale;
    // First confirms that each id is a line of this very sale and collects its product, so the
    // locks below can be ordered; quantity and prices are filled in only after the lock.
    for (int id : itemIds) {
        auto d = c.query(
            QStringLiteral("SELECT PRODUCT_ID FROM SALE_ITEM WHERE ID = ? AND SALE_ID = ?"), { id, saleId });
        if (d->isEmpty())
            return CorrectionStatus::LineNotInSale;
        lines.append({ id, d->field("PRODUCT_ID").asInteger(), 0, {}, {} });
    }
    // Line rows are locked in ascending product id, a fixed order, so concurrent corrections over
    // the same products wait on each other rather than each holding a row the other needs.
    // stable_sort keeps lines of one product in the caller's order.
    std::stable_sort(lines.begin(), lines.end(),
        [](const LockedLine& a, const LockedLine& b) { return a.productId < b.productId; });
    for (LockedLine& l : lines) {
        auto d = c.query(
            QStringLiteral("SELECT QUANTITY, PRICE_SOLD, DISCOUNT FROM SALE_ITEM WHERE ID = ? WITH LOCK"),
            { l.id });
        if (d->isEmpty())
            return CorrectionStatus::LineNotInSale;
        l.qty = d->field("QUANTITY").asInteger();
        l.priceSold = d->field("PRICE_SOLD").asMoney();
        l.adjustment = d->field("DISCOUNT").asMoney();
        const QVariant returned = c.queryValue(
            QStringLiteral("SELECT COUNT(*) FROM SALE_RETURNED WHERE SALE_ITEM_ID = ?"), { l.id });
        // An invalid value means the count query itself failed, which differs from a count of zero
        // returns.
        if (!returned.isValid())
            return CorrectionStatus::SaveFailed;
        if (returned.toInt() > 0)
            return CorrectionStatus::LineReturned;
    }
    // Then the products in ascending id and, for a sale on account, the customer, before the
    // customer's receipts are read: a payment cannot slip in between the check and the change.
    QVector<int> products;
    for (const LockedLine& l : lines)
        products << l.productId;
    if (!zo::inv::LockProducts(c, products).ok)
        return CorrectionStatus::SaveFailed;
    // Payment type 1 is the sale on account; a cash sale, or one with no customer, takes no
    // customer lock.
    if (sale.paymentType == 1 && sale.customerId > 0 && !zo::fin::LockCustomer(c, sale.customerId, nullptr))
        return CorrectionStatus::SaveFailed;
    if (HasLaterActivity(c, sale.customerId, sale.time))
        return CorrectionStatus::LaterActivity;
    return CorrectionStatus::Done;
}

// Begins the correction's transaction; a status other than Done when it cannot.
CorrectionStatus begin(ZoConnection& c, DbTransaction& tx)
{
    // Refuses a connection already in a transaction, so a correction never runs inside, or
    // commits, another save's work.
    if (!c.isConnected())
        return CorrectionStatus::NoConnection;
    if (c.inTransaction())
        return CorrectionStatus::TransactionOpen;
    // A failed begin that still left a transaction open is reported as TransactionOpen; any other
    // failure is reported as SaveFailed.
    if (!tx.begin())
        return c.inTransaction() ? CorrectionStatus::TransactionOpen : CorrectionStatus::SaveFailed;
    return CorrectionStatus::Done;
}

// Commits a correction whose statements all succeeded: Done with its figures, or the database's
// reason when the commit fails (nothing is then kept).
// A correction that stopped part way: everything it wrote is rolled back, so the result reports
// nothing done; a failed statement (table given) carries the database's reason.
CorrectionResult failedCorrection(
    ZoConnection& c, DbTransaction& tx, CorrectionStatus status, const QString& table = QString())
{
    CorrectionResult r = refused(status);
    r.failedTable = table;
    // The database's text is taken only when a table is named, that is, when a statement failed; a
    // refusal by the checks carries no dbError.
    r.dbError = table.isEmpty() ? QString() : c.lastError();
    tx.rollback();
    return r;
}

CorrectionResult commitCorrection(ZoConnection& c, DbTransaction& tx, CorrectionResult r)
{
    // On a failed commit the figures gathered so far are dropped: the result is a bare SaveFailed
    // with the database's reason.
    if (!tx.commit()) {
        r = refused(CorrectionStatus::SaveFailed);
        r.dbError = c.lastError();
        c.rollback();
        return r;
    }
    r.status = CorrectionStatus::Done;
    return r;
}

} // namespace

QVector<DaySale> ReadDaySales(ZoConnection& c, const QDate& day)
{
    QVector<DaySale> out;
    auto d = c.query(QString::fromLatin1(kSaleColumns)
            + QStringLiteral("WHERE S.DATE_TIME_UPDATED >= ? AND S.DATE_TIME_UPDATED < ?"),
        dayRange(day));
    // Each row is mapped by saleOf; a day with no sales yields an empty vector.
    for (d->first(); !d->eof(); d->next())
        out.append(saleOf(*d));
    // Ordered here: ORDER BY S.ID would have the database walk the whole key of SALE in order.
    std::sort(out.begin(), out.end(), [](const DaySale& a, const DaySale& b) { return a.id < b.id; });
    return out;
}

DaySale ReadSale(ZoConnection& c, int saleId)
{
    // A missing sale yields a default DaySale, whose id of 0 is how callers tell it apart.
    auto d = c.query(QString::fromLatin1(kSaleColumns) + QStringLiteral("WHERE S.ID = ?"), { saleId });
    return d->isEmpty() ? DaySale() : saleOf(*d);
}

PriceBounds ReadPriceBounds(ZoConnection& c, int productId)
{
    // Both bounds stay at their defaults when the product does not exist.
    PriceBounds b;
    auto d = c.query(QStringLiteral("SELECT MIN_PRICE, TAG_PRICE FROM PRODUCT WHERE ID = ?"), { productId });
    if (!d->isEmpty()) {
        b.minPrice = d->field("MIN_PRICE").asMoney();
        b.tagPrice = d->field("TAG_PRICE").asMoney();
    }
    return b;
}

// Example: MIN_PRICE 10.00 (1000 cents) with percent 20.00 (2000) gives 1000 x 12000 = 12,000,000.
// A price of 12.00 gives 1200 x 10000 = 12,000,000, so it is low margin, since equal counts. A
// price of 12.01 gives 12,010,000 and is not. Scaling both sides keeps the check in whole numbers
// with no division.
bool IsLowMarginPrice(zo::Money minPrice, zo::Money minPricePercent, zo::Money priceSold)
{
    // In hundredths of cents: MIN_PRICE x (100 + percent) / 100 against the price.
    return minPrice.cents() * (10000 + minPricePercent.cents()) >= priceSold.cents() * 10000;
}

QVector<SaleItemRow> ReadSaleItems(ZoConnection& c, int saleId)
{
    QVector<SaleItemRow> out;
    // The LEFT JOINs keep a line listed, with empty texts, even when its product, brand or
    // category row is gone; QTY_RETURNED totals the units already returned from that line and is
    // zero when there are none.
    auto d = c.query(
        QStringLiteral(
            "SELECT I.ID, I.PRODUCT_ID, I.QUANTITY, I.PRICE_SOLD, I.DISCOUNT, P.DESCRIPTION, P.MIN_PRICE, "
            "P.MIN_PRICE_PERCENT, B.CODE AS BRAND_CODE, CA.CODE AS CAT_CODE, "
            "(SELECT COALESCE(SUM(R.QUANTITY), 0) FROM SALE_RETURNED R WHERE R.SALE_ITEM_ID = I.ID) "
            "AS QTY_RETURNED "
            "FROM SALE_ITEM I LEFT JOIN PRODUCT P ON I.PRODUCT_ID = P.ID "
            "LEFT JOIN BRAND B ON P.BRAND_ID = B.ID LEFT JOIN CATEGORY CA ON P.CATEGORY_ID = CA.ID "
            "WHERE I.SALE_ID = ? ORDER BY I.ID"),
        { saleId });
    for (d->first(); !d->eof(); d->next()) {
        SaleItemRow r;
        r.saleItemId = d->field("ID").asInteger();
        r.productId = d->field("PRODUCT_ID").asInteger();
        r.description = d->field("DESCRIPTION").asString();
        r.categoryCode = d->field("CAT_CODE").asString();
        r.brandCode = d->field("BRAND_CODE").asString();
        r.qty = d->field("QUANTITY").asInteger();
        r.adjustment = d->field("DISCOUNT").asMoney();
        r.priceSold = d->field("PRICE_SOLD").asMoney();
        r.qtyReturned = d->field("QTY_RETURNED").asInteger();
        // A product with no MIN_PRICE is never marked low margin.
        r.lowMargin = !d->field("MIN_PRICE").isNull()
            && IsLowMarginPrice(
                d->field("MIN_PRICE").asMoney(), d->field("MIN_PRICE_PERCENT").asMoney(), r.priceSold);
        out.append(r);
    }
    return out;
}

DaySummary ReadDaySummary(ZoConnection& c, const QDate& day)
{
    DaySummary s;
    // Only payment type 0 sales count as cash sales; sales on account are left out.
    s.cashSales = sumOf(c,
        QStringLiteral("SELECT SUM(TOTAL_AMOUNT) FROM SALE WHERE PAYMENT_TYPE = 0 AND "
                       "DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED < ?"),
        day);
    s.refunded = sumOf(c,
        QStringLiteral(
            "SELECT SUM(REFUNDED) FROM CREDIT_NOTE WHERE DATE_TIME_CREATED >= ? AND DATE_TIME_CREATED < ?"),
        day);
    // Receipts tied to a credit note are left out of the collected figure.
    s.collected = sumOf(c,
        QStringLiteral("SELECT SUM(AMOUNT) FROM RECEIVABLE_RECEIVED WHERE CREDIT_NOTE_ID IS NULL "
                       "AND DATE_RECEIVED >= ? AND DATE_RECEIVED < ?"),
        day);
    return s;
}

bool HasLaterActivity(ZoConnection& c, int customerId, const QDateTime& saleTime)
{
    // A customer id below 1 means a cash sale or no customer, which has no account activity that
    // could come later.
    if (customerId < 1)
        return false;
    // Drops the milliseconds so the comparison starts at the sale's whole second: for a sale at
    // 10:15:30.700, a receipt stamped 10:15:30.000 still counts as later.
    const QDateTime second = saleTime.addMSecs(-saleTime.time().msec());
    // Any receipt found makes the value valid; an empty result leaves it invalid, which is read as
    // false.
    return c
        .queryValue(QStringLiteral("SELECT FIRST 1 ID FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ? AND "
                                   "DATE_RECEIVED >= ?"),
            { customerId, second })
        .isValid();
}

CorrectionResult DeleteSaleItems(
    ZoConnection& c, int saleId, const QVector<int>& saleItemIds, const QDate& today)
{
    DbTransaction tx(&c);
    if (const CorrectionStatus s = begin(c, tx); s != CorrectionStatus::Done)
        return refused(s);
    CorrectionResult r;
    // Every refusal after begin goes through this, so the transaction is rolled back and nothing
    // written so far is kept.
    auto fail = [&](CorrectionStatus status, const QString& table = QString()) {
        return failedCorrection(c, tx, status, table);
    };
    DaySale sale;
    QVector<LockedLine> lines;
    if (const CorrectionStatus s = checkCorrection(c, saleId, saleItemIds, today, sale, lines);
        s != CorrectionStatus::Done)
        return fail(s);

    // One time for all lines, so every restocked batch id of this call is built from the same
    // moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (const LockedLine& l : lines) {
        // Exactly one row must go; any other count fails the whole correction.
        if (c.execute(QStringLiteral("DELETE FROM SALE_ITEM WHERE ID = ?"), { l.id }) != 1)
            return fail(CorrectionStatus::UpdateFailed, QStringLiteral("SALE_ITEM"));
        // Puts the line's full quantity back as returned units under a batch id made from the
        // product and the time; receiving fewer units than were sold is a failure.
        const zo::inv::UnitsResult units = zo::inv::InsertReturnedUnits(
            c, l.productId, zo::inv::ReturnedBatchId(l.productId, now), l.qty, -1);
        if (!units.ok || units.count != l.qty)
            return fail(CorrectionStatus::StockFailed, QStringLiteral("PRODUCT_ITEM"));
        r.unitsRestocked += units.count;
        r.deletedItems.append(l.id);
    }

    // Counts what is left of the sale after the deletions, inside the same transaction.
    auto rest
        = c.query(QStringLiteral("SELECT COUNT(*) AS N, COALESCE(SUM(PRICE_SOLD * QUANTITY), 0) AS NEW_TOTAL "
                                 "FROM SALE_ITEM WHERE SALE_ID = ?"),
            { saleId });
    if (rest->isEmpty())
        return fail(CorrectionStatus::UpdateFailed, QStringLiteral("SALE_ITEM"));
    // With no lines left, the sale and its receivable go too. A cash sale has no receivable, so
    // zero rows deleted is accepted there, and only an error (negative) fails.
    if (rest->field("N").asInteger() == 0) {
        if (c.execute(QStringLiteral("DELETE FROM SALE WHERE ID = ?"), { saleId }) != 1)
            return fail(CorrectionStatus::UpdateFailed, QStringLiteral("SALE"));
        if (c.execute(QStringLiteral("DELETE FROM ACCOUNT_RECEIVABLE WHERE SALE_ID = ?"), { saleId }) < 0)
            return fail(CorrectionStatus::UpdateFailed, QStringLiteral("ACCOUNT_RECEIVABLE"));
        r.saleDeleted = true;
    } else {
        // The sale-level discount is taken from the remaining lines' total, floored at zero:
        // remaining lines worth 150.00 with a discount of 20.00 give 130.00, and with a discount
        // of 200.00 they give 0.
        r.newTotal = rest->field("NEW_TOTAL").asMoney() - sale.discount;
        if (r.newTotal < zo::Money())
            r.newTotal = zo::Money();
        if (c.execute(QStringLiteral("UPDATE SALE SET TOTAL_AMOUNT = ? WHERE ID = ?"),
                { r.newTotal.toText(), saleId })
            != 1)
            return fail(CorrectionStatus::UpdateFailed, QStringLiteral("SALE"));
        // Only a sale on account has a receivable that follows the new total; zero rows updated is
        // accepted.
        if (sale.paymentType == 1
            && c.execute(QStringLiteral("UPDATE ACCOUNT_RECEIVABLE SET AMOUNT = ? WHERE SALE_ID = ?"),
                   { r.newTotal.toText(), saleId })
                < 0)
            return fail(CorrectionStatus::UpdateFailed, QStringLiteral("ACCOUNT_RECEIVABLE"));
    }
    return commitCorrection(c, tx, r);
}

CorrectionResult EditSaleItem(
    ZoConnection& c, int saleId, int saleItemId, int newQty, zo::Money newAdjustment, const QDate& today)
{
    DbTransaction tx(&c);
    if (const CorrectionStatus s = begin(c, tx); s != CorrectionStatus::Done)
        return refused(s);
    CorrectionResult r;
    auto fail = [&](CorrectionStatus status, const QString& table = QString()) {
        return failedCorrection(c, tx, status, table);
    };
    DaySale sale;
    QVector<LockedLine> lines;
    if (const CorrectionStatus s = checkCorrection(c, saleId, { saleItemId }, today, sale, lines);
        s != CorrectionStatus::Done)
        return fail(s);
    // The one requested line, locked and filled in by checkCorrection.
    const LockedLine& l = lines.first();
    // The quantity can only stay the same or drop, down to 1: raising it, or cutting it to zero,
    // is refused.
    if (newQty < 1 || newQty > l.qty)
        return fail(CorrectionStatus::BadQuantity);
    // An unchanged line is refused and rolled back, so nothing is written.
    if (newQty == l.qty && newAdjustment == l.adjustment)
        return fail(CorrectionStatus::NothingChanged);

    // The adjustment is part of the price sold, so the old one is taken out and the new one added:
    // a price of 90.00 with adjustment -10.00 and a new adjustment of -5.00 gives 95.00.
    const zo::Money newPrice = l.priceSold - l.adjustment + newAdjustment;
    if (c.execute(
            QStringLiteral("UPDATE SALE_ITEM SET QUANTITY = ?, PRICE_SOLD = ?, DISCOUNT = ? WHERE ID = ?"),
            { newQty, newPrice.toText(), newAdjustment.toText(), l.id })
        != 1)
        return fail(CorrectionStatus::UpdateFailed, QStringLiteral("SALE_ITEM"));
    // The units no longer sold go back to stock; when only the adjustment changed this is 0, and
    // the count returned must then be 0 too.
    const int back = l.qty - newQty;
    const zo::inv::UnitsResult units = zo::inv::InsertReturnedUnits(
        c, l.productId, zo::inv::ReturnedBatchId(l.productId, QDateTime::currentDateTime()), back, -1);
    if (!units.ok || units.count != back)
        return fail(CorrectionStatus::StockFailed, QStringLiteral("PRODUCT_ITEM"));
    r.unitsRestocked = units.count;

    // The line's old value is swapped for its new one: a total of 300.00 with the line at 90.00 x
    // 2, changed to 95.00 x 1, gives 300.00 - 180.00 + 95.00 = 215.00.
    r.newTotal = sale.totalAmount - l.priceSold * l.qty + newPrice * newQty;
    const bool credit = sale.paymentType == 1;
    // A sale on account changes only its total here, and its receivable below; any other sale was
    // paid in full, so its payment is set to the new total as well.
    const int updated = credit
        ? c.execute(
            QStringLiteral("UPDATE SALE SET TOTAL_AMOUNT = ? WHERE ID = ?"), { r.newTotal.toText(), saleId })
        : c.execute(QStringLiteral("UPDATE SALE SET TOTAL_AMOUNT = ?, TOTAL_PAYMENT = ? WHERE ID = ?"),
            { r.newTotal.toText(), r.newTotal.toText(), saleId });
    if (updated != 1)
        return fail(CorrectionStatus::UpdateFailed, QStringLiteral("SALE"));
    if (credit
        && c.execute(QStringLiteral("UPDATE ACCOUNT_RECEIVABLE SET AMOUNT = ? WHERE SALE_ID = ?"),
               { r.newTotal.toText(), saleId })
            < 0)
        return fail(CorrectionStatus::UpdateFailed, QStringLiteral("ACCOUNT_RECEIVABLE"));
    return commitCorrection(c, tx, r);
}

QString CorrectionNotMadeMessage(const CorrectionResult& r, const QString& what)
{
    // The action name appears as given after a refusal and lowercased inside sentences; the
    // database's text is appended only for the statuses that come from a failed statement or
    // commit.
    const QString notAllowed = QStringLiteral("\n\n%1 is not allowed.").arg(what);
    const QString reason = r.dbError.isEmpty() ? QString() : QStringLiteral("\n\n") + r.dbError;
    switch (r.status) {
    // Done has no message, so an empty string means the correction was made.
    case CorrectionStatus::Done:
        return {};
    case CorrectionStatus::NoConnection:
        return QStringLiteral("The %1 could not be made: there is no connection to the database.")
            .arg(what.toLower());
    case CorrectionStatus::TransactionOpen:
        return QStringLiteral(
            "The %1 could not be made: another save is still in progress on this workstation. "
            "Please try again.")
            .arg(what.toLower());
    case CorrectionStatus::SaleNotFound:
        return QStringLiteral("The sale no longer exists!");
    case CorrectionStatus::NotToday:
        return QStringLiteral("Only a sale made today can be changed!") + notAllowed;
    case CorrectionStatus::LaterActivity:
        return QStringLiteral("The customer has made a payment or returned a stock after this sale!")
            + notAllowed;
    case CorrectionStatus::LineReturned:
        return QStringLiteral("The selected item has been returned before!") + notAllowed;
    case CorrectionStatus::LineNotInSale:
        return QStringLiteral("The selected item is no longer part of this sale!");
    case CorrectionStatus::BadQuantity:
        return QStringLiteral("The quantity must be between 1 and the quantity sold!");
    case CorrectionStatus::NothingChanged:
        return QStringLiteral("Nothing has been changed!");
    case CorrectionStatus::StockFailed:
        return QStringLiteral("Failed to put the items back into stock! Nothing has been changed.") + reason;
    case CorrectionStatus::UpdateFailed:
        return QStringLiteral("Update %1 table failed! Nothing has been changed.").arg(r.failedTable)
            + reason;
    case CorrectionStatus::SaveFailed:
        return QStringLiteral("The %1 could not be saved!").arg(what.toLower()) + reason;
    }
    return {};
}

} // namespace zo::sale
