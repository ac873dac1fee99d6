#pragma once
// The credit note behind a batch of units a customer brought back (or behind a discount), as the
// read-only Credit Note viewer shows it: every text already formatted for its field.

#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::inv {

struct CreditNoteLine {
    int no = 0; // position in the list, from 1
    int saleItemId = 0;
    int productId = 0;
    QString item; // stock id " - " description
    QString qty; // the quantity returned on this credit note
    QString discount; // "%.2f" of the sale line's discount
    QString unitPrice; // "%.2f" of the price sold
    QString amount; // quantity returned x price sold, "%.2f"
};

struct CreditNoteViewData {
    bool found = false; // false: every text below is empty and there are no lines
    QString creditNoteNo; // "000042"
    QString dateTime; // "yyyy-MM-dd hh:mm:ss"
    QString salesPersonId;
    QString previousSaleId; // the sale of the last line, six digits; empty without lines
    QString customer; // the sale's customer; a discount's: the customer credited; empty for cash
    QString total; // "RM 12.50"
    QString refunded;
    QVector<CreditNoteLine> lines;
};

// The credit note of the SALE_RETURNED row saleReturnedId, with every line returned on it.
CreditNoteViewData ReadCreditNoteView(ZoConnection& c, int saleReturnedId);

} // namespace zo::inv
