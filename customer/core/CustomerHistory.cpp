#include "customer/core/CustomerHistory.h"

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "finance/core/FinanceSql.h"

#include <algorithm>

namespace zo::cust {

namespace {

QString stamp(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Order of rows sharing one second: a credit sale of that second counts before a receipt of it,
// as the outstanding balance before a receipt includes it.
int kindOrder(HistoryKind k)
{
    switch (k) {
    case HistoryKind::BroughtForward:
        return 0;
    case HistoryKind::Sale:
        return 1;
    default:
        return 2;
    }
}

} // namespace

History BuildHistory(ZoConnection& c, int customerId, const fin::LedgerMonth& month)
{
    History h;
    CustomerLedger ledger(&c);
    const std::optional<Money> forward = ledger.broughtForward(customerId, month.start());
    if (!forward) {
        h.error = ledger.lastError();
        return h;
    }
    HistoryRow bf;
    bf.moment = month.start();
    bf.dateText
        = QStringLiteral("%1-%2-01 00:00:00").arg(month.year).arg(month.month, 2, 10, QLatin1Char(' '));
    bf.description = QStringLiteral("Balance B/F");
    bf.balance = *forward;

    QVector<HistoryRow> rows;
    auto sales = fin::Read(c, QStringLiteral("Reading the credit sales"),
        QStringLiteral(
            "SELECT A.ID, A.SALE_ID, A.AMOUNT, A.DATE_TIME_CREATED, "
            "(SELECT COUNT(*) FROM INVOICE I WHERE I.CUSTOMER_ID = A.CUSTOMER_ID "
            "AND I.ACCOUNT_RECEIVABLE_ID_START <= A.ID AND I.ACCOUNT_RECEIVABLE_ID_END >= A.ID) AS COVERING "
            "FROM ACCOUNT_RECEIVABLE A WHERE A.SALE_ID <> 0 AND A.CUSTOMER_ID = ? "
            "AND A.DATE_TIME_CREATED >= ? AND A.DATE_TIME_CREATED < ?"),
        { customerId, month.start(), month.end() }, &h.error);
    if (!sales)
        return h;
    for (; !sales->eof(); sales->next()) {
        HistoryRow r;
        r.kind = HistoryKind::Sale;
        r.moment = sales->field("DATE_TIME_CREATED").asDateTime();
        r.key = sales->field("SALE_ID").asInteger();
        r.description = QStringLiteral("Sale ID: %1").arg(r.key);
        r.debit = sales->field("AMOUNT").asMoney();
        r.pending = sales->field("COVERING").asInteger() != 1;
        rows.append(r);
    }

    auto receipts = fin::Read(c, QStringLiteral("Reading the receipts"),
        QStringLiteral(
            "SELECT ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED, CREDIT_NOTE_ID FROM RECEIVABLE_RECEIVED "
            "WHERE CUSTOMER_ID = ? AND DATE_RECEIVED >= ? AND DATE_RECEIVED < ?"),
        { customerId, month.start(), month.end() }, &h.error);
    if (!receipts)
        return h;
    for (; !receipts->eof(); receipts->next()) {
        HistoryRow r;
        r.moment = receipts->field("DATE_RECEIVED").asDateTime();
        const int creditNote = receipts->field("CREDIT_NOTE_ID").asInteger();
        if (creditNote != 0) {
            r.kind = HistoryKind::CreditNote;
            r.key = creditNote;
            r.description = QStringLiteral("Credit Note #%1").arg(creditNote);
        } else {
            r.kind = HistoryKind::Payment;
            r.key = receipts->field("ID").asInteger();
            r.description = QStringLiteral("Payment: Receipt #%1").arg(r.key);
        }
        r.credit = receipts->field("AMOUNT").asMoney();
        r.balance = receipts->field("BALANCE_RECEIVABLE").asMoney(); // NULL reads 0.00
        rows.append(r);
    }

    std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
        const QDateTime ta = CustomerLedger::toLedgerSecond(a.moment);
        const QDateTime tb = CustomerLedger::toLedgerSecond(b.moment);
        if (ta != tb)
            return ta < tb;
        if (kindOrder(a.kind) != kindOrder(b.kind))
            return kindOrder(a.kind) < kindOrder(b.kind);
        return a.key < b.key;
    });

    // Sales carry the running balance on from the row before; receipts show the balance stored
    // with them.
    h.rows.append(bf);
    Money running = bf.balance;
    for (HistoryRow& r : rows) {
        r.dateText = stamp(r.moment);
        if (r.kind == HistoryKind::Sale)
            r.balance = running + *r.debit;
        running = r.balance;
        h.rows.append(r);
    }
    return h;
}

// The lines of a sale or credit note as read: product, description, quantity, discount and the
// price sold; the amount is the price times the quantity.
template <typename DataSet> void appendDetailLines(DataSet& ds, Details& d)
{
    for (; !ds.eof(); ds.next()) {
        DetailLine l;
        l.productId = ds.field("PRODUCT_ID").asInteger();
        l.description = ds.field("DESCRIPTION").asString();
        l.quantity = ds.field("QUANTITY").asInteger();
        l.discount = ds.field("DISCOUNT").asMoney();
        l.unitPrice = ds.field("PRICE_SOLD").asMoney();
        l.amount = l.unitPrice * l.quantity;
        d.lines.append(l);
    }
}

Details SaleDetails(ZoConnection& c, int saleId)
{
    Details d;
    auto ds = fin::Read(c, QStringLiteral("Reading the sale's items"),
        QStringLiteral("SELECT SALE_ITEM.PRODUCT_ID, SALE_ITEM.QUANTITY, SALE_ITEM.DISCOUNT, "
                       "SALE_ITEM.PRICE_SOLD, PRODUCT.DESCRIPTION FROM SALE_ITEM, PRODUCT "
                       "WHERE SALE_ITEM.SALE_ID = ? AND SALE_ITEM.PRODUCT_ID = PRODUCT.ID "
                       "ORDER BY SALE_ITEM.ID"),
        { saleId }, &d.error);
    if (!ds)
        return d;
    appendDetailLines(*ds, d);
    return d;
}

Details CreditNoteDetails(ZoConnection& c, int creditNoteId)
{
    Details d;
    auto ds = fin::Read(c, QStringLiteral("Reading the credit note's items"),
        QStringLiteral("SELECT SALE_ITEM.PRODUCT_ID, SALE_ITEM.DISCOUNT, SALE_ITEM.PRICE_SOLD, "
                       "SALE_RETURNED.QUANTITY, PRODUCT.DESCRIPTION FROM SALE_RETURNED, SALE_ITEM, PRODUCT "
                       "WHERE SALE_RETURNED.CREDIT_NOTE_ID = ? AND SALE_ITEM.ID = SALE_RETURNED.SALE_ITEM_ID "
                       "AND SALE_ITEM.PRODUCT_ID = PRODUCT.ID ORDER BY SALE_RETURNED.ID"),
        { creditNoteId }, &d.error);
    if (!ds)
        return d;
    appendDetailLines(*ds, d);
    if (!d.lines.isEmpty())
        return d;
    // A discount: the credit note itself, as one line.
    auto note = fin::Read(c, QStringLiteral("Reading the credit note"),
        QStringLiteral("SELECT TOTAL, REMARK FROM CREDIT_NOTE WHERE ID = ?"), { creditNoteId }, &d.error);
    if (!note)
        return d;
    for (; !note->eof(); note->next()) {
        DetailLine l;
        l.description = note->field("REMARK").asString();
        l.quantity = 1;
        l.unitPrice = note->field("TOTAL").asMoney();
        l.amount = l.unitPrice;
        d.lines.append(l);
    }
    return d;
}

RectifyResult RectifyInTransaction(ZoConnection& c, int customerId, const AskCorrection& ask)
{
    RectifyResult result;
    auto receipts = fin::Read(c, QStringLiteral("Reading the receipts"),
        QStringLiteral("SELECT ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED FROM RECEIVABLE_RECEIVED "
                       "WHERE CUSTOMER_ID = ? ORDER BY DATE_RECEIVED, ID"),
        { customerId }, &result.error);
    if (!receipts)
        return result;
    struct Receipt {
        int id;
        Money amount;
        Money stored;
        QDateTime received;
    };
    QVector<Receipt> list;
    for (; !receipts->eof(); receipts->next())
        list.append({ receipts->field("ID").asInteger(), receipts->field("AMOUNT").asMoney(),
            receipts->field("BALANCE_RECEIVABLE").asMoney(), receipts->field("DATE_RECEIVED").asDateTime() });

    CustomerLedger ledger(&c);
    Money last;
    for (const Receipt& r : list) {
        ++result.examined;
        // Read after the corrections before it: they are part of the balance before this one.
        const std::optional<Money> before = ledger.outstandingBefore(customerId, r.received);
        if (!before) {
            result.error = ledger.lastError();
            return result;
        }
        const Money expected = *before - r.amount;
        const Money diff = r.stored - expected;
        if (diff == Money())
            continue;
        if (ask && diff != last && !ask(diff, r.received))
            continue;
        last = diff;
        const int changed
            = c.execute(QStringLiteral("UPDATE RECEIVABLE_RECEIVED SET BALANCE_RECEIVABLE = ? WHERE ID = ?"),
                { expected.toText(), r.id });
        if (changed != 1) {
            result.error = changed < 0 ? fin::Failure(c, QStringLiteral("Correcting receipt #%1").arg(r.id))
                                       : QStringLiteral("Receipt #%1 no longer exists.").arg(r.id);
            return result;
        }
        ++result.corrected;
    }
    result.ok = true;
    return result;
}

RectifyResult RectifyCustomerBalance(ZoConnection& c, int customerId, const AskCorrection& ask)
{
    RectifyResult result;
    if (!c.isConnected()) {
        result.error = QStringLiteral("There is no connection to the database.");
        return result;
    }
    DbTransaction tx(&c);
    if (!tx.begin()) {
        result.error = c.inTransaction()
            ? QStringLiteral("Another save is still in progress on this workstation. Please try again.")
            : fin::Failure(c, QStringLiteral("Starting the rectification"));
        return result;
    }
    if (!fin::LockCustomer(c, customerId, &result.error))
        return result;
    result = RectifyInTransaction(c, customerId, ask);
    if (!result.ok)
        return result; // rolled back as tx goes
    if (!tx.commit()) {
        result.ok = false;
        result.error = fin::Failure(c, QStringLiteral("Saving the rectified balances"));
        c.rollback();
    }
    return result;
}

} // namespace zo::cust
