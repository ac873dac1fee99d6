/*
 * Supplies two report sources. ReadProductSales turns a ProductSalesFilter and a date range into
 * one parameterized query over SALE_ITEM, SALE and PRODUCT. The credit-note functions list the
 * notes of a month and reshape one note, read through zo::fin::ReadCreditNote, into
 * CreditNoteDetails. StoredCreditNoteVariables feeds those details through CreditNoteVariables and
 * replaces only PreviousSaleID, with the note's six-digit sale id text.
 */
#include "sale/core/ProductSales.h"

#include "dataaccess/Connection.h"
#include "finance/core/CreditNotes.h"
#include "inventory/core/StockIds.h"
#include "sale/core/SaleReturns.h"

namespace zo::sale {

int ProductSalesReport::quantity() const
{
    int n = 0;
    for (const ProductSaleRow& r : rows)
        n += r.qty;
    return n;
}

// Sums each row's price times its quantity; an empty report gives a default Money.
Money ProductSalesReport::amount() const
{
    Money m;
    for (const ProductSaleRow& r : rows)
        m += r.amount();
    return m;
}

ProductSalesReport ReadProductSales(ZoConnection& c, const ProductSalesFilter& filter, QDate from, QDate to)
{
    ProductSalesReport report;
    // A filter that chooses nothing returns an empty report with no error, so ok() is true.
    if (!filter.searches())
        return report;
    QString condition;
    int id = 0;
    // Only one condition is used: a product id overrides a brand, which overrides a sub-category,
    // even when several are set.
    if (filter.productId > 0) {
        condition = QStringLiteral("PRODUCT.ID = ?");
        id = filter.productId;
    } else if (filter.brandId > 0) {
        condition = QStringLiteral("PRODUCT.BRAND_ID = ?");
        id = filter.brandId;
    } else {
        condition = QStringLiteral("PRODUCT.CATEGORY_ID = ?");
        id = filter.subCategoryId;
    }
    // The upper bound is midnight after to, and it is exclusive, so from equal to to selects that
    // whole day.
    auto d
        = c.query(QStringLiteral("SELECT SALE.DATE_TIME_UPDATED, SALE_ITEM.QUANTITY, SALE_ITEM.PRICE_SOLD, "
                                 "PRODUCT.DESCRIPTION, PRODUCT.ID, CATEGORY.CODE AS CAT_CODE, "
                                 "BRAND.CODE AS BRAND_CODE "
                                 "FROM SALE_ITEM JOIN SALE ON SALE_ITEM.SALE_ID = SALE.ID "
                                 "JOIN PRODUCT ON PRODUCT.ID = SALE_ITEM.PRODUCT_ID "
                                 "LEFT JOIN CATEGORY ON CATEGORY.ID = PRODUCT.CATEGORY_ID "
                                 "LEFT JOIN BRAND ON BRAND.ID = PRODUCT.BRAND_ID WHERE ")
                + condition
                + QStringLiteral(" AND SALE.DATE_TIME_UPDATED >= ? AND SALE.DATE_TIME_UPDATED < ? "
                                 "ORDER BY SALE.DATE_TIME_UPDATED, SALE_ITEM.ID"),
            { id, QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) });
    // On a query error the rows stay empty and the error text travels back in the report.
    if (!d->lastError().isEmpty()) {
        report.error = d->lastError();
        return report;
    }
    for (d->first(); !d->eof(); d->next()) {
        ProductSaleRow r;
        r.time = d->field("DATE_TIME_UPDATED").asDateTime();
        r.stockId = zo::inv::FormatStockId(
            d->field("ID").asInteger(), d->field("CAT_CODE").asString(), d->field("BRAND_CODE").asString());
        r.description = d->field("DESCRIPTION").asString();
        r.qty = d->field("QUANTITY").asInteger();
        r.price = d->field("PRICE_SOLD").asMoney();
        report.rows.append(r);
    }
    return report;
}

QList<int> ReadCreditNoteIds(ZoConnection& c, int year, int month, QString* error)
{
    // The range runs from the first of the month at midnight up to, but not including, the first
    // of the next month. addMonths rolls December into January of the next year.
    const QDate first(year, month, 1);
    auto d = c.query(QStringLiteral("SELECT ID FROM CREDIT_NOTE WHERE DATE_TIME_CREATED >= ? "
                                    "AND DATE_TIME_CREATED < ? ORDER BY ID"),
        { QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0)) });
    // *error is written every time, so callers need not clear it beforehand.
    if (error)
        *error = d->lastError();
    QList<int> ids;
    for (d->first(); !d->eof(); d->next())
        ids << d->field("ID").asInteger();
    return ids;
}

QString CreditNoteDetails::saleIdText() const
{
    // Zero-padded to six digits: sale 123 gives "000123", and 0 or below gives an empty string.
    return saleId > 0 ? QStringLiteral("%1").arg(saleId, 6, 10, QLatin1Char('0')) : QString();
}

CreditNoteDetails ReadCreditNote(ZoConnection& c, int creditNoteId, QString* error)
{
    const zo::fin::CreditNote stored = zo::fin::ReadCreditNote(c, creditNoteId, error);
    CreditNoteDetails note;
    // An id of 0 from the stored read means there is no such note, and the empty details are
    // returned as they are.
    if (stored.id == 0)
        return note;
    note.id = stored.id;
    note.created = stored.created;
    note.userId = stored.userId;
    note.remark = stored.remark;
    note.total = stored.total;
    note.refunded = stored.refunded;
    // A line whose product is gone is left out, as a note of such lines only reads as a discount.
    for (const zo::fin::ReturnedLine& r : stored.lines) {
        if (!r.productFound)
            continue;
        note.lines.append({ zo::inv::FormatStockId(r.productId, r.categoryCode, r.brandCode)
                + QStringLiteral(" - ") + r.description,
            r.quantity, r.discount, r.unitPrice, r.amount() });
        // Each kept line overwrites saleId and customer, so the last kept line decides both. A
        // customer id of -1 shows as "Cash".
        note.saleId = r.saleId;
        note.customer = r.customerId == -1 ? QStringLiteral("Cash") : r.customerName;
    }
    if (note.lines.isEmpty()) {
        // A credit note without a sale line (a discount): one line of its remark and total, the
        // customer from the receipt that carries it.
        note.lines.append({ note.remark, 1, Money(), note.total, note.total });
        note.customer = stored.creditedCustomer;
    }
    return note;
}

QVector<QPair<QString, QVariant>> StoredCreditNoteVariables(const CreditNoteDetails& note)
{
    // Only the id, total and refund are set; the other ReturnResult fields keep their defaults.
    ReturnResult r;
    r.creditNoteId = note.id;
    r.total = note.total;
    r.refund = note.refunded;
    auto vars = CreditNoteVariables(r, note.customer, note.userId, note.saleId, note.remark, note.created);
    // Every other variable passes through unchanged from CreditNoteVariables.
    for (auto& [name, value] : vars)
        if (name == QLatin1String("PreviousSaleID"))
            value = note.saleIdText();
    return vars;
}

} // namespace zo::sale
