#pragma once
// The last two tabs of the sales reports: every sale of a product, of a brand or of a
// sub-category within a date range, and the credit notes of a month with the details of one
// (for its reprint).

#include "foundation/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class ZoConnection;

namespace zo::sale {

// The most specific choice searches: a product, else a brand (in every category), else a
// sub-category. Ids below 1 are "no choice".
struct ProductSalesFilter {
    int productId = 0;
    int brandId = 0;
    int subCategoryId = 0;
    bool searches() const { return productId > 0 || brandId > 0 || subCategoryId > 0; }
};

struct ProductSaleRow {
    QDateTime time; // SALE.DATE_TIME_UPDATED
    QString stockId;
    QString description;
    int qty = 0;
    zo::Money price; // PRICE_SOLD
    zo::Money amount() const { return price * qty; }
};

struct ProductSalesReport {
    QList<ProductSaleRow> rows; // by time, then by sale line
    QString error;
    bool ok() const { return error.isEmpty(); }
    int quantity() const;
    zo::Money amount() const;
};

// The sales of the filter's choice from the first moment of from to the last second of to.
// Nothing is read when the filter chooses nothing.
ProductSalesReport ReadProductSales(ZoConnection& c, const ProductSalesFilter& filter, QDate from, QDate to);

// The ids of the credit notes created in the month, ascending.
QList<int> ReadCreditNoteIds(ZoConnection& c, int year, int month, QString* error = nullptr);

struct CreditNoteLine {
    QString item; // stock id " - " description, or the remark of a credit note without a sale line
    int qty = 0; // the quantity returned
    zo::Money discount;
    zo::Money unitPrice;
    zo::Money amount;
};

struct CreditNoteDetails {
    int id = 0; // 0: not found
    QDateTime created;
    int saleId = 0; // the sale its returned lines came from, 0 for a discount
    QString userId;
    QString customer;
    QString remark;
    zo::Money total;
    zo::Money refunded;
    QList<CreditNoteLine> lines;
    zo::Money credited() const { return total - refunded; }
    QString saleIdText() const; // six digits, empty without a sale
};

// One credit note with its lines; id 0 when there is none (error tells a failed read).
CreditNoteDetails ReadCreditNote(ZoConnection& c, int creditNoteId, QString* error = nullptr);

// The variables of creditnote.fr3 for a stored credit note.
QVector<QPair<QString, QVariant>> StoredCreditNoteVariables(const CreditNoteDetails& note);

} // namespace zo::sale
