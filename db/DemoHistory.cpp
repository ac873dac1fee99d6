#include "db/DemoHistory.h"

#include "customer/core/ReceivePayment.h"
#include "dataaccess/Connection.h"
#include "finance/core/InvoiceLogic.h"
#include "finance/core/MonthClosing.h"
#include "inventory/core/DebitNotes.h"
#include "inventory/core/StockIds.h"
#include "inventory/core/StockUnits.h"
#include "sale/core/PaymentLogic.h"
#include "sale/core/PickList.h"
#include "sale/core/RequestList.h"
#include "sale/core/SaleReturns.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace zo {

namespace {

struct DemoProduct {
    int id = 0;
    Money price;
    int supplierId = 1; // the first supplier the product lists
    int restock = 0; // the units of a delivery
    QString stockId;
};

class History {
public:
    History(ZoConnection& c, const QDate& today, const QString& userId)
        : m_c(c)
        , m_today(today)
        , m_user(userId)
        , m_random(20260314)
    { }

    DemoHistoryResult run();

private:
    bool fail(const QString& what, const QString& why)
    {
        if (r.error.isEmpty())
            r.error = what + QStringLiteral(": ") + why;
        return false;
    }
    // Moves the rows a save just wrote to the event's moment, in one transaction.
    bool move(std::initializer_list<std::pair<const char*, QVariantList>> statements)
    {
        if (!m_c.startTransaction())
            return fail(QStringLiteral("Moving rows to their day"), m_c.lastError());
        for (const auto& [sql, params] : statements)
            if (m_c.execute(QString::fromLatin1(sql), params) < 0) {
                const QString error = m_c.lastError();
                m_c.rollback();
                return fail(QStringLiteral("Moving rows to their day"), error);
            }
        if (!m_c.commit())
            return fail(QStringLiteral("Moving rows to their day"), m_c.lastError());
        return true;
    }
    bool readCatalogue();
    bool stockArrival(const QDateTime& at, bool opening);
    bool debitNote(const QDateTime& at);
    bool closeMonths(const QDateTime& at, const fin::LedgerMonth& month);
    bool sale(const QDateTime& at, int customerId);
    bool writeSale(const QDateTime& at, int customerId, const QVector<sale::SaleLine>& lines);
    bool sellBelowReorderLevel(const QDateTime& at);
    bool requestAndPickList();
    bool payment(const QDateTime& at, int customerId, bool cheque);
    bool saleReturn(const QDateTime& at);
    bool invoice(const QDateTime& at, int customerId, const QDate& closeDate);
    bool closeMonth(int customerId, const fin::LedgerMonth& month);

    ZoConnection& m_c;
    QDate m_today;
    QString m_user;
    QRandomGenerator m_random;
    QVector<DemoProduct> m_products;
    QVector<int> m_customers;
    int m_lastAccountSale = 0;
    int m_debitNotes = 0;
    int m_chequeNo = 304100;
    int m_lowStockProduct = 0; // the product sold below its reorder level today

public:
    DemoHistoryResult r;
};

bool History::readCatalogue()
{
    auto d
        = m_c.query(QStringLiteral("SELECT ID, UNIT_PRICE, SUPPLIER_IDS, COALESCE(QTY_MAINTAIN, 2) AS KEEP, "
                                   "VENDOR_PART_ID FROM PRODUCT WHERE UNIT_PRICE > 0 ORDER BY ID"));
    for (d->first(); !d->eof(); d->next()) {
        DemoProduct p;
        p.id = d->field("ID").asInteger();
        p.price = d->field("UNIT_PRICE").asMoney();
        p.supplierId
            = std::max(1, d->field("SUPPLIER_IDS").asString().section(QLatin1Char(';'), 1, 1).toInt());
        p.restock = d->field("KEEP").asInteger() * 2 + p.id % 5;
        p.stockId = d->field("VENDOR_PART_ID").asString();
        m_products.append(p);
    }
    auto cust = m_c.query(QStringLiteral("SELECT ID FROM CUSTOMER ORDER BY ID"));
    for (cust->first(); !cust->eof(); cust->next())
        m_customers.append(cust->field("ID").asInteger());
    if (m_products.isEmpty() || m_customers.isEmpty())
        return fail(QStringLiteral("Reading the demo catalogue"), QStringLiteral("no products or customers"));
    return true;
}

// A delivery of every product from its supplier: the opening stock (thirty units each) at the
// start of the history, later a delivery of each product's usual quantity with the supplier's
// invoice number.
bool History::stockArrival(const QDateTime& at, bool opening)
{
    for (const DemoProduct& p : m_products) {
        const QString batch
            = QStringLiteral("%1-%2").arg(p.id).arg(at.toString(QStringLiteral("yyyyMMddhhmmss")));
        const inv::MovementNote note { m_user,
            opening ? QStringLiteral("Opening stock") : QStringLiteral("Delivery"),
            QStringLiteral("INV-%1").arg((opening ? 2000 : 1000) + p.id) };
        if (!m_c.startTransaction())
            return fail(QStringLiteral("Stock arrival"), m_c.lastError());
        const inv::UnitsResult u = inv::InsertUnits(
            m_c, p.id, batch, p.supplierId, QStringList(opening ? 30 : p.restock, QString()), &note);
        if (!u.ok || !m_c.commit()) {
            m_c.rollback();
            return fail(QStringLiteral("Stock arrival"), u.error);
        }
        if (!move({ { "UPDATE PRODUCT_ITEM SET PURCHASED_DATE = ? WHERE BATCH_ID = ?", { at.date(), batch } },
                { "UPDATE PRODUCT_ITEM_INOUT SET DATE_TIME_CREATED = ?, PURCHASED_DATE = ? WHERE BATCH_ID = "
                  "?",
                    { at, at.date(), batch } } }))
            return false;
    }
    return true;
}

// Two units of a product go back to its supplier on a debit note, priced at cost; an invalid
// moment: stamped as it is written.
bool History::debitNote(const QDateTime& at)
{
    const DemoProduct& p = m_products.at((m_debitNotes * 5 + 2) % int(m_products.size()));
    const std::optional<Money> cost = inv::ReturnUnitPrice(m_c, p.id);
    if (!cost)
        return fail(QStringLiteral("A demo debit note"), m_c.lastError());
    inv::DebitNoteRequest req;
    req.supplierId = p.supplierId;
    req.userId = m_user;
    req.remark = m_debitNotes == 0 ? QStringLiteral("Damaged in delivery\r\n")
                                   : QStringLiteral("Wrong part sent\r\n");
    req.lines = { { p.id, p.stockId, 2, *cost } };
    const inv::DebitNoteResult res = inv::RecordDebitNote(m_c, req);
    if (!res.ok())
        return fail(QStringLiteral("A demo debit note"), inv::DebitNoteNotRecordedMessage(res) + res.dbError);
    ++m_debitNotes;
    ++r.debitNotes;
    if (!at.isValid())
        return true;
    return move({ { "UPDATE DEBIT_NOTE SET DATE_TIME_CREATED = ?, DATE_TIME_UPDATED = ? WHERE ID = ?",
                      { at, at, res.debitNoteId } },
        { "UPDATE DEBIT_NOTE_ITEM SET DATE_TIME_UPDATED = ? WHERE DEBIT_NOTE_ID = ?",
            { at, res.debitNoteId } } });
}

bool History::sale(const QDateTime& at, int customerId)
{
    QVector<sale::SaleLine> lines;
    const int count = 1 + int(m_random.bounded(3));
    QVector<int> used;
    for (int i = 0; i < count; ++i) {
        const DemoProduct& p = m_products.at(int(m_random.bounded(int(m_products.size()))));
        if (used.contains(p.id))
            continue;
        const int inStock
            = m_c.queryValue(
                     QStringLiteral("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?"), { p.id })
                  .toInt();
        used.append(p.id);
        sale::SaleLine l;
        l.productId = p.id;
        l.qty = 1 + int(m_random.bounded(2));
        if (inStock < l.qty)
            continue;
        l.unitPrice = p.price;
        l.listPrice = p.price;
        lines.append(l);
    }
    return writeSale(at, customerId, lines);
}

// A sale of the lines (none: nothing) through WriteSale: in cash, or on account for a customer.
bool History::writeSale(const QDateTime& at, int customerId, const QVector<sale::SaleLine>& lines)
{
    if (lines.isEmpty())
        return true;
    sale::SaleRecord s;
    s.customerId = customerId;
    s.userId = m_user;
    s.credit = customerId > 0;
    for (const sale::SaleLine& l : lines)
        s.totalAmount += l.amount();
    s.totalPayment = s.credit ? Money() : s.totalAmount;
    const sale::WriteResult w = sale::WriteSale(&m_c, s, lines);
    if (!w.ok())
        return fail(QStringLiteral("A demo sale"), w.dbError.isEmpty() ? w.shortLine : w.dbError);
    ++r.sales;
    if (s.credit)
        m_lastAccountSale = w.saleId;
    return move({ { "UPDATE SALE SET DATE_TIME_UPDATED = ? WHERE ID = ?", { at, w.saleId } },
        { "UPDATE SALE_ITEM SET DATE_TIME_UPDATED = ? WHERE SALE_ID = ?", { at, w.saleId } },
        { "UPDATE ACCOUNT_RECEIVABLE SET DATE_TIME_CREATED = ?, DATE_TIME_UPDATED = ? WHERE SALE_ID = ?",
            { at, at, w.saleId } } });
}

// Pays most of what the customer's last statement says they owe (the closing balance of last
// month, less what they paid since): in cash, or by two cheques.
bool History::payment(const QDateTime& at, int customerId, bool cheque)
{
    const fin::LedgerMonth lastMonth = fin::LedgerMonth::of(at.date()).previous();
    const QVariant owed = m_c.queryValue(
        QStringLiteral(
            "SELECT (SELECT AMOUNT FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND CUSTOMER_ID = ? "
            "AND CLOSE_DATE = ?) - COALESCE((SELECT SUM(AMOUNT) FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = "
            "? "
            "AND DATE_RECEIVED >= ?), 0) FROM RDB$DATABASE"),
        { customerId, lastMonth.lastDay(), customerId, lastMonth.end() });
    const Money outstanding = Money::fromDouble(owed.toDouble());
    if (outstanding.cents() < 2000)
        return true;
    // Whole ringgit, about three quarters of the balance.
    const Money pay = Money::fromCents(outstanding.cents() * 3 / 4 / 100 * 100);
    cust::PaymentRequest p;
    p.customerId = customerId;
    p.remark = cheque ? QStringLiteral("Cheques for last month") : QStringLiteral("Cash at the counter");
    if (cheque) {
        const Money first = Money::fromCents(pay.cents() / 2 / 100 * 100);
        p.cashText = QStringLiteral("0");
        p.cheques = { { QStringLiteral("Maybank"), QString::number(++m_chequeNo), at.date(), first },
            { QStringLiteral("Public Bank"), QString::number(++m_chequeNo), at.date(), pay - first } };
    } else {
        p.cashText = pay.toText();
    }
    const cust::PaymentResult res = cust::RecordPayment(m_c, p, at.date());
    if (!res.ok())
        return fail(QStringLiteral("A demo payment"), res.dbError);
    ++r.payments;
    const QStringList cheques = res.chequeIds.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return move({ { "UPDATE RECEIVABLE_RECEIVED SET DATE_RECEIVED = ?, DATE_TIME_UPDATED = ? WHERE ID = ?",
                      { at, at, res.receiptId } },
        { "UPDATE CHEQUE SET DATE_TIME_CREATED = ? WHERE ID = ? OR ID = ?",
            { at, cheques.value(0).toInt(), cheques.value(1).toInt() } } });
}

// One piece of the first line of the last account sale comes back, credited to the account.
bool History::saleReturn(const QDateTime& at)
{
    if (m_lastAccountSale == 0)
        return true;
    auto d = m_c.query(
        QStringLiteral("SELECT I.ID, I.PRODUCT_ID, I.QUANTITY, I.PRICE_SOLD, I.DISCOUNT, S.CUSTOMER_ID "
                       "FROM SALE_ITEM I JOIN SALE S ON S.ID = I.SALE_ID WHERE I.SALE_ID = ? "
                       "ORDER BY I.ID"),
        { m_lastAccountSale });
    if (d->isEmpty())
        return fail(QStringLiteral("A demo return"), d->lastError());
    sale::ReturnLine l;
    l.saleItemId = d->field("ID").asInteger();
    l.productId = d->field("PRODUCT_ID").asInteger();
    l.returnable = d->field("QUANTITY").asInteger();
    l.qty = 1;
    l.unitPrice = d->field("PRICE_SOLD").asMoney();
    l.adjustment = d->field("DISCOUNT").asMoney();
    sale::ReturnRequest req;
    req.saleId = m_lastAccountSale;
    req.customerId = d->field("CUSTOMER_ID").asInteger();
    req.userId = m_user;
    req.remark = QStringLiteral("Wrong part for the vehicle");
    req.lines = { l };
    const sale::ReturnResult res = sale::RecordReturn(m_c, req);
    if (!res.ok())
        return fail(QStringLiteral("A demo return"), res.dbError);
    ++r.creditNotes;
    return move({ { "UPDATE CREDIT_NOTE SET DATE_TIME_CREATED = ?, DATE_TIME_UPDATED = ? WHERE ID = ?",
                      { at, at, res.creditNoteId } },
        { "UPDATE SALE_RETURNED SET DATE_TIME_RETURNED = ?, DATE_TIME_UPDATED = ? WHERE CREDIT_NOTE_ID = ?",
            { at, at, res.creditNoteId } },
        { "UPDATE RECEIVABLE_RECEIVED SET DATE_RECEIVED = ?, DATE_TIME_UPDATED = ? WHERE CREDIT_NOTE_ID = ?",
            { at, at, res.creditNoteId } },
        { "UPDATE PRODUCT_ITEM SET PURCHASED_DATE = ?, BATCH_ID = ? WHERE SALE_RETURNED_ID IN "
          "(SELECT ID FROM SALE_RETURNED WHERE CREDIT_NOTE_ID = ?)",
            { at.date(), inv::ReturnedBatchId(l.productId, at), res.creditNoteId } } });
}

// A workshop takes most of the stock of one product in cash: of the products with a reorder level,
// the one that needs the fewest units sold to fall below it (the lowest id among equals), sold
// down to one unit below its level, so the low stock list has a row.
bool History::sellBelowReorderLevel(const QDateTime& at)
{
    auto d = m_c.query(QStringLiteral(
        "SELECT FIRST 1 P.ID, P.UNIT_PRICE, (SELECT COUNT(*) FROM PRODUCT_ITEM I WHERE I.PRODUCT_ID = P.ID) "
        "- P.QTY_MAINTAIN + 1 AS TO_SELL FROM PRODUCT P WHERE P.QTY_MAINTAIN > 0 AND P.UNIT_PRICE > 0 "
        "ORDER BY 3, P.ID"));
    if (d->isEmpty())
        return fail(QStringLiteral("A demo sale below the reorder level"),
            d->lastError().isEmpty() ? QStringLiteral("no product has a reorder level") : d->lastError());
    m_lowStockProduct = d->field("ID").asInteger();
    sale::SaleLine l;
    l.productId = m_lowStockProduct;
    l.qty = d->field("TO_SELL").asInteger();
    l.unitPrice = d->field("UNIT_PRICE").asMoney();
    l.listPrice = l.unitPrice;
    if (l.qty <= 0)
        return true; // already below its level
    return writeSale(at, -1, { l });
}

// Written as they happen today: the product just sold below its level asked for again at the
// counter (the request list), and an account customer's order parked on a pick list to be
// collected (one and two units of the first two products).
bool History::requestAndPickList()
{
    sale::RequestList request;
    sale::RequestItem asked;
    asked.productId = m_lowStockProduct ? m_lowStockProduct : m_products.first().id;
    asked.stockId = inv::StockIdOf(m_c, asked.productId);
    request.add(asked);
    QString error;
    if (!request.save(m_c, m_user, QDateTime::currentDateTime(), &error))
        return fail(QStringLiteral("A demo request list"), error);
    QVector<sale::ParkedLine> lines;
    for (int i = 0; i < 2 && i < m_products.size(); ++i) {
        const int product = m_products.at(i).id;
        lines.append({ product, inv::StockIdOf(m_c, product), i + 1, Money() });
    }
    const int customer = m_customers.at(std::min(1, int(m_customers.size()) - 1));
    if (sale::ParkSale(m_c, customer, lines, &error) <= 0)
        return fail(QStringLiteral("A demo pick list"), error);
    return true;
}

// The customer's invoice of the credit sales up to the close date, dated at the moment.
bool History::invoice(const QDateTime& at, int customerId, const QDate& closeDate)
{
    const fin::InvoiceResult res = fin::GenerateInvoice(m_c, customerId, closeDate);
    if (res.status == fin::InvoiceStatus::NoNewSale)
        return true;
    if (!res.ok())
        return fail(QStringLiteral("A demo invoice"), fin::InvoiceMessage(res, false) + res.error);
    ++r.invoices;
    if (!at.isValid())
        return true;
    return move({ { "UPDATE INVOICE SET DATE_TIME_UPDATED = ? WHERE ID = ?", { at, res.invoice.id } } });
}

bool History::closeMonth(int customerId, const fin::LedgerMonth& month)
{
    const fin::ClosingResult res = fin::CloseMonth(m_c, customerId, month);
    if (!res.ok)
        return fail(QStringLiteral("Closing a demo month"), res.error);
    r.closedMonths += res.monthsWritten;
    return true;
}

// A month's end as the shop does it early in the next month: every customer invoiced up to the
// month's last day, then the month closed for every customer; the rows stamped at the moment (an
// invalid moment: as they are written).
bool History::closeMonths(const QDateTime& at, const fin::LedgerMonth& month)
{
    for (int customer : std::as_const(m_customers))
        if (!invoice(at, customer, month.lastDay()))
            return false;
    const QDateTime closedAt = at.isValid() ? at.addSecs(30 * 60) : at;
    for (int customer : std::as_const(m_customers))
        if (!closeMonth(customer, month))
            return false;
    if (!closedAt.isValid())
        return true;
    return move({ { "UPDATE INVOICE SET DATE_TIME_UPDATED = ? WHERE ACCOUNT_RECEIVABLE_ID_START = 0 AND "
                    "CLOSE_DATE = ?",
        { closedAt, month.lastDay() } } });
}

DemoHistoryResult History::run()
{
    if (!readCatalogue())
        return r;
    const QDate first = m_today.addDays(-90);
    const fin::LedgerMonth thisMonth = fin::LedgerMonth::of(m_today);
    if (!stockArrival(QDateTime(first.addDays(-1), QTime(9, 30)), true))
        return r;
    // The month whose end is done next.
    fin::LedgerMonth toClose = fin::LedgerMonth::of(first);
    bool delivered = false, returned = false;
    for (QDate d = first; d < m_today; d = d.addDays(1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            continue;
        // A month's end is done on the first working day from the 3rd of the next month.
        if (toClose < fin::LedgerMonth::of(d) && d.day() >= 3) {
            if (!closeMonths(QDateTime(d, QTime(8, 30)), toClose))
                return r;
            toClose = toClose.next();
        }
        if (!delivered && d >= first.addDays(40)) {
            if (!stockArrival(QDateTime(d, QTime(8, 45)), false))
                return r;
            delivered = true;
        }
        // Damaged and wrong parts go back to their suppliers on the first working days of this month.
        if (fin::LedgerMonth::of(d) == thisMonth && m_debitNotes < 2
            && !debitNote(QDateTime(d, QTime(16, int(m_random.bounded(50))))))
            return r;
        const int sales = d.dayOfWeek() == Qt::Saturday ? 2 : 1;
        for (int i = 0; i < sales; ++i) {
            const QDateTime at(d, QTime(9 + 3 * i, int(m_random.bounded(50))));
            const bool account = m_random.bounded(5) < 2;
            const int customer
                = account ? m_customers.at(int(m_random.bounded(int(m_customers.size())))) : -1;
            if (!sale(at, customer))
                return r;
        }
        // Customers pay in the second week of a month: the first by cheques, the others in cash.
        if (d.day() == 10 || (d.day() == 11 && d.addDays(-1).dayOfWeek() == Qt::Sunday)) {
            for (int k = 0; k < m_customers.size(); ++k)
                if (!payment(QDateTime(d, QTime(17, 15 + k)), m_customers.at(k), k == 0))
                    return r;
        }
        if (!returned && d >= first.addDays(45) && m_lastAccountSale) {
            if (!saleReturn(QDateTime(d, QTime(18, 30))))
                return r;
            returned = true;
        }
    }
    // Today, as it is written: the last month's end if it is not done yet and the debit notes of
    // this month still missing; then two cash sales and one on account.
    for (; toClose < thisMonth; toClose = toClose.next())
        if (!closeMonths(QDateTime(), toClose))
            return r;
    while (m_debitNotes < 2)
        if (!debitNote(QDateTime()))
            return r;
    // Today's events a minute apart, the last a minute ago (never before today), so that no two
    // events of one product share a second: two cash sales and one on account, one piece of that
    // account sale returned on a credit note, and a sale that takes a product below its reorder
    // level.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    const int todaysEvents = 5;
    int event = 0;
    const auto nextMomentToday = [&] {
        const QDateTime at
            = std::max(now.addSecs(-60 * (todaysEvents - event)), QDateTime(m_today, QTime(0, 0, event)));
        ++event;
        return at;
    };
    for (int customer : { -1, m_customers.first(), -1 })
        if (!sale(nextMomentToday(), customer))
            return r;
    if (!saleReturn(nextMomentToday()) || !sellBelowReorderLevel(nextMomentToday()) || !requestAndPickList())
        return r;
    r.ok = true;
    return r;
}

} // namespace

DemoHistoryResult AddDemoHistory(ZoConnection& c, const QDate& today, const QString& userId)
{
    History h(c, today, userId);
    return h.run();
}

} // namespace zo
