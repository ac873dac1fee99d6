#pragma once
// A stored credit note as it stands in the database: its CREDIT_NOTE row, the sale lines it took
// back (SALE_RETURNED with their SALE_ITEM, sale and product) and, for a discount, the customer
// its receipt credited. Sale returns and customer discounts write credit notes; the sales
// reports, the credit note viewer, the customer history and the payment window read them here
// and each lays the figures out in its own texts.
//
// A discount writes one SALE_RETURNED marker row with SALE_ITEM_ID -1: it names no sale line and
// so gives no returned line here.

#include "foundation/Money.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::fin {

// One sale line a credit note took back.
struct ReturnedLine {
    int saleItemId = 0;
    int saleId = 0; // SALE_ITEM.SALE_ID
    int productId = 0;
    bool productFound = false; // false: the PRODUCT row is gone (description and codes empty)
    QString description;
    QString categoryCode; // empty when NULL
    QString brandCode;
    int quantity = 0; // returned on this credit note, not the quantity sold
    Money discount; // the sale line's
    Money unitPrice; // PRICE_SOLD
    Money amount() const { return unitPrice * quantity; }
    int customerId = 0; // the sale's CUSTOMER_ID (-1 a cash sale), 0 when NULL or no sale
    QString customerName; // that customer's COMPANY_NAME, empty when there is none
};

struct CreditNote {
    int id = 0; // 0: not found
    QDateTime created;
    QString userId;
    QString remark;
    Money total;
    Money refunded;
    QVector<ReturnedLine> lines; // in the order they were returned (SALE_RETURNED.ID)
    // When no line names an existing product (a discount): the customer of the credit note's
    // first receipt, 0 and empty without one.
    int creditedCustomerId = 0;
    QString creditedCustomer;
    bool hasProductLines() const;
};

// The credit note creditNoteId; id 0 when there is none. A failed statement gives an empty note
// and sets *error to what was being read and why.
CreditNote ReadCreditNote(ZoConnection& c, int creditNoteId, QString* error = nullptr);

} // namespace zo::fin
