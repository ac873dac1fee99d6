#include "inventory/core/CreditNoteView.h"

#include "dataaccess/Connection.h"
#include "finance/core/CreditNotes.h"
#include "foundation/Money.h"
#include "inventory/core/StockIds.h"

namespace zo::inv {

namespace {

QString sixDigits(int id)
{
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
}

QString rm(Money m)
{
    return QStringLiteral("RM ") + m.toText();
}

} // namespace

CreditNoteViewData ReadCreditNoteView(ZoConnection& c, int saleReturnedId)
{
    CreditNoteViewData v;
    const int noteId = c.queryValue(QStringLiteral("SELECT CREDIT_NOTE_ID FROM SALE_RETURNED WHERE ID = ?"),
                            { saleReturnedId })
                           .toInt();
    const fin::CreditNote note = noteId > 0 ? fin::ReadCreditNote(c, noteId) : fin::CreditNote {};
    if (note.id == 0)
        return v;
    v.found = true;
    v.creditNoteNo = sixDigits(note.id);
    v.dateTime = note.created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    v.salesPersonId = note.userId;
    v.total = rm(note.total);
    v.refunded = rm(note.refunded);

    // Every line of the credit note that names a sale line, also one whose product is gone (a
    // discount's marker names none).
    int customerId = note.creditedCustomerId;
    QString customer = note.creditedCustomer;
    for (const fin::ReturnedLine& r : note.lines) {
        CreditNoteLine l;
        l.no = int(v.lines.size()) + 1;
        l.saleItemId = r.saleItemId;
        l.productId = r.productId;
        l.item = StockIdOf(c, r.productId, r.categoryCode, r.brandCode) + " - " + r.description;
        l.qty = QString::number(r.quantity);
        l.discount = r.discount.toText();
        l.unitPrice = r.unitPrice.toText();
        l.amount = r.amount().toText();
        v.previousSaleId = sixDigits(r.saleId);
        customerId = r.customerId;
        customer = r.customerName;
        v.lines << l;
    }
    // The sale's customer, or a discount's: the customer whose account the credit note credited.
    if (customerId > 0)
        v.customer = customer;
    return v;
}

} // namespace zo::inv
