#include "inventory/core/CreditNoteView.h"

#include "dataaccess/Connection.h"
#include "foundation/Money.h"
#include "inventory/core/StockIds.h"

namespace zo::inv {

namespace {

QString sixDigits(int id)
{
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
}

Money moneyOf(const ZoField& f)
{
    return Money::parse(f.asString()).value_or(Money());
}

QString rm(const ZoField& f)
{
    return QStringLiteral("RM ") + moneyOf(f).toText();
}

} // namespace

CreditNoteViewData ReadCreditNoteView(ZoConnection& c, int saleReturnedId)
{
    CreditNoteViewData v;
    auto note = c.query(QStringLiteral("SELECT N.ID, N.DATE_TIME_CREATED, N.USER_ID, N.TOTAL, N.REFUNDED "
                                       "FROM SALE_RETURNED R JOIN CREDIT_NOTE N ON N.ID = R.CREDIT_NOTE_ID "
                                       "WHERE R.ID = ?"),
        { saleReturnedId });
    if (note->eof())
        return v;
    v.found = true;
    const int noteId = note->field("ID").asInteger();
    v.creditNoteNo = sixDigits(noteId);
    v.dateTime
        = note->field("DATE_TIME_CREATED").asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    v.salesPersonId = note->field("USER_ID").asString();
    v.total = rm(note->field("TOTAL"));
    v.refunded = rm(note->field("REFUNDED"));

    // Every line of the credit note that names a sale line (a discount's marker names none).
    auto lines = c.query(
        QStringLiteral(
            "SELECT R.QUANTITY AS RETURNED, I.ID, I.SALE_ID, I.PRODUCT_ID, I.DISCOUNT, I.PRICE_SOLD, "
            "P.DESCRIPTION, S.CUSTOMER_ID FROM SALE_RETURNED R JOIN SALE_ITEM I ON I.ID = R.SALE_ITEM_ID "
            "LEFT JOIN PRODUCT P ON P.ID = I.PRODUCT_ID LEFT JOIN SALE S ON S.ID = I.SALE_ID "
            "WHERE R.CREDIT_NOTE_ID = ? ORDER BY R.ID"),
        { noteId });
    int customerId = -1;
    for (lines->first(); !lines->eof(); lines->next()) {
        CreditNoteLine l;
        l.no = int(v.lines.size()) + 1;
        l.saleItemId = lines->field("ID").asInteger();
        l.productId = lines->field("PRODUCT_ID").asInteger();
        l.item = StockIdOf(c, l.productId) + " - " + lines->field("DESCRIPTION").asString();
        const int qty = lines->field("RETURNED").asInteger();
        const Money price = moneyOf(lines->field("PRICE_SOLD"));
        l.qty = QString::number(qty);
        l.discount = moneyOf(lines->field("DISCOUNT")).toText();
        l.unitPrice = price.toText();
        l.amount = Money::fromCents(price.cents() * qty).toText();
        v.previousSaleId = sixDigits(lines->field("SALE_ID").asInteger());
        customerId = lines->field("CUSTOMER_ID").isNull() ? -1 : lines->field("CUSTOMER_ID").asInteger();
        v.lines << l;
    }
    if (v.lines.isEmpty()) {
        // A discount: the customer whose account the credit note credited.
        customerId = c.queryValue(QStringLiteral("SELECT FIRST 1 CUSTOMER_ID FROM RECEIVABLE_RECEIVED "
                                                 "WHERE CREDIT_NOTE_ID = ? ORDER BY ID"),
                          { noteId })
                         .toInt();
    }
    if (customerId > 0)
        v.customer
            = c.queryValue(QStringLiteral("SELECT COMPANY_NAME FROM CUSTOMER WHERE ID = ?"), { customerId })
                  .toString();
    return v;
}

} // namespace zo::inv
