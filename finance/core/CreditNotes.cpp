/*
 * Loads one credit note in up to three queries. The first reads the CREDIT_NOTE head. The second
 * reads its SALE_RETURNED lines, each joined to its sale line, sale, product, category, brand and
 * customer. Only when no line has a product row does the third read the customer of the first
 * RECEIVABLE_RECEIVED row. A failed read returns a default CreditNote with *error set, so a caller
 * tells a failure from a missing note only through error.
 */
#include "finance/core/CreditNotes.h"

#include "finance/core/FinanceSql.h"

#include <algorithm>

namespace zo::fin {

// any_of is false on an empty list, so a note without lines counts as having no product lines and
// goes on to the receipt query.
bool CreditNote::hasProductLines() const
{
    return std::any_of(lines.begin(), lines.end(), [](const ReturnedLine& l) { return l.productFound; });
}

CreditNote ReadCreditNote(ZoConnection& c, int creditNoteId, QString* error)
{
    CreditNote note;
    auto head = Read(c, QStringLiteral("Reading the credit note"),
        QStringLiteral(
            "SELECT DATE_TIME_CREATED, USER_ID, REMARK, TOTAL, REFUNDED FROM CREDIT_NOTE WHERE ID = ?"),
        { creditNoteId }, error);
    if (!head || head->isEmpty())
        return note;
    // id is set only after the head row was found, so an id of 0 keeps meaning "not found".
    note.id = creditNoteId;
    note.created = head->field("DATE_TIME_CREATED").asDateTime();
    note.userId = head->field("USER_ID").asString();
    note.remark = head->field("REMARK").asString();
    note.total = head->field("TOTAL").asMoney();
    note.refunded = head->field("REFUNDED").asMoney();

    // The inner join to SALE_ITEM means a SALE_RETURNED row appears only when a matching sale line
    // exists; the LEFT JOINs keep the line even when its sale, product, category, brand or
    // customer row is missing.
    auto lines = Read(c, QStringLiteral("Reading the credit note's items"),
        QStringLiteral("SELECT R.QUANTITY AS RETURNED, I.ID AS SALE_ITEM_ID, I.SALE_ID, I.PRODUCT_ID, "
                       "I.DISCOUNT, I.PRICE_SOLD, P.ID AS FOUND_PRODUCT, P.DESCRIPTION, "
                       "CAT.CODE AS CAT_CODE, B.CODE AS BRAND_CODE, S.CUSTOMER_ID, CU.COMPANY_NAME "
                       "FROM SALE_RETURNED R JOIN SALE_ITEM I ON I.ID = R.SALE_ITEM_ID "
                       "LEFT JOIN SALE S ON S.ID = I.SALE_ID "
                       "LEFT JOIN PRODUCT P ON P.ID = I.PRODUCT_ID "
                       "LEFT JOIN CATEGORY CAT ON CAT.ID = P.CATEGORY_ID "
                       "LEFT JOIN BRAND B ON B.ID = P.BRAND_ID "
                       "LEFT JOIN CUSTOMER CU ON CU.ID = S.CUSTOMER_ID "
                       "WHERE R.CREDIT_NOTE_ID = ? ORDER BY R.ID"),
        { creditNoteId }, error);
    // Returns a fresh CreditNote rather than note, discarding the head fields already filled, so a
    // failure looks like id 0.
    if (!lines)
        return CreditNote {};
    for (; !lines->eof(); lines->next()) {
        ReturnedLine l;
        l.saleItemId = lines->field("SALE_ITEM_ID").asInteger();
        l.saleId = lines->field("SALE_ID").asInteger();
        l.productId = lines->field("PRODUCT_ID").asInteger();
        // FOUND_PRODUCT is P.ID, null exactly when the product join found nothing; PRODUCT_ID
        // comes from the sale line and stays set even then.
        l.productFound = !lines->field("FOUND_PRODUCT").isNull();
        l.description = lines->field("DESCRIPTION").asString();
        l.categoryCode = lines->field("CAT_CODE").asString();
        l.brandCode = lines->field("BRAND_CODE").asString();
        l.quantity = lines->field("RETURNED").asInteger();
        l.discount = lines->field("DISCOUNT").asMoney();
        l.unitPrice = lines->field("PRICE_SOLD").asMoney();
        l.customerId = lines->field("CUSTOMER_ID").asInteger();
        l.customerName = lines->field("COMPANY_NAME").asString();
        note.lines.append(l);
    }
    // A single line with a product returns here, leaving creditedCustomerId 0 and creditedCustomer
    // empty.
    if (note.hasProductLines())
        return note;

    auto receipt = Read(c, QStringLiteral("Reading the credit note's customer"),
        QStringLiteral("SELECT FIRST 1 R.CUSTOMER_ID, CU.COMPANY_NAME FROM RECEIVABLE_RECEIVED R "
                       "LEFT JOIN CUSTOMER CU ON CU.ID = R.CUSTOMER_ID "
                       "WHERE R.CREDIT_NOTE_ID = ? ORDER BY R.ID"),
        { creditNoteId }, error);
    // A failed query discards everything; an empty result keeps the note with the credited
    // customer left at 0 and empty.
    if (!receipt)
        return CreditNote {};
    if (!receipt->isEmpty()) {
        note.creditedCustomerId = receipt->field("CUSTOMER_ID").asInteger();
        note.creditedCustomer = receipt->field("COMPANY_NAME").asString();
    }
    return note;
}

} // namespace zo::fin
