#include "db/DemoHistory.h"

#include "customer/core/ReceivePayment.h"
#include "dataaccess/Connection.h"
#include "finance/core/InvoiceLogic.h"
#include "finance/core/MonthClosing.h"
#include "inventory/core/StockUnits.h"
#include "sale/core/PaymentLogic.h"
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
    bool stockArrival(const QDateTime& at);
    bool sale(const QDateTime& at, int customerId, bool backdate);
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
    int m_chequeNo = 304100;

public:
    DemoHistoryResult r;
};

bool History::readCatalogue()
{
    auto d = m_c.query(QStringLiteral("SELECT ID, UNIT_PRICE FROM PRODUCT WHERE UNIT_PRICE > 0 ORDER BY ID"));
    for (d->first(); !d->eof(); d->next())
        m_products.append({ d->field("ID").asInteger(), d->field("UNIT_PRICE").asMoney() });
    auto cust = m_c.query(QStringLiteral("SELECT ID FROM CUSTOMER ORDER BY ID"));
    for (cust->first(); !cust->eof(); cust->next())
        m_customers.append(cust->field("ID").asInteger());
    if (m_products.isEmpty() || m_customers.isEmpty())
        return fail(QStringLiteral("Reading the demo catalogue"), QStringLiteral("no products or customers"));
    return true;
}

// Forty units of every product from supplier 1, received at the start of the history.
bool History::stockArrival(const QDateTime& at)
{
    for (const DemoProduct& p : m_products) {
        const QString batch
            = QStringLiteral("%1-%2").arg(p.id).arg(at.toString(QStringLiteral("yyyyMMddhhmmss")));
        const inv::MovementNote note { m_user, QStringLiteral("Opening stock"),
            QStringLiteral("INV-2%1").arg(p.id) };
        if (!m_c.startTransaction())
            return fail(QStringLiteral("Stock arrival"), m_c.lastError());
        const inv::UnitsResult u = inv::InsertUnits(m_c, p.id, batch, 1, QStringList(40, QString()), &note);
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

bool History::sale(const QDateTime& at, int customerId, bool backdate)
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
    if (!backdate)
        return true;
    return move({ { "UPDATE SALE SET DATE_TIME_UPDATED = ? WHERE ID = ?", { at, w.saleId } },
        { "UPDATE SALE_ITEM SET DATE_TIME_UPDATED = ? WHERE SALE_ID = ?", { at, w.saleId } },
        { "UPDATE ACCOUNT_RECEIVABLE SET DATE_TIME_CREATED = ?, DATE_TIME_UPDATED = ? WHERE SALE_ID = ?",
            { at, at, w.saleId } } });
}

// Pays most of what the customer owes: in cash, or by two cheques.
bool History::payment(const QDateTime& at, int customerId, bool cheque)
{
    const QVariant owed = m_c.queryValue(
        QStringLiteral(
            "SELECT COALESCE((SELECT SUM(AMOUNT) FROM ACCOUNT_RECEIVABLE WHERE CUSTOMER_ID = ?), 0) "
            "- COALESCE((SELECT SUM(AMOUNT) FROM RECEIVABLE_RECEIVED WHERE CUSTOMER_ID = ?), 0) "
            "FROM RDB$DATABASE"),
        { customerId, customerId });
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
            { at, at, res.creditNoteId } } });
}

bool History::invoice(const QDateTime& at, int customerId, const QDate& closeDate)
{
    const fin::InvoiceResult res = fin::GenerateInvoice(m_c, customerId, closeDate);
    if (res.status == fin::InvoiceStatus::NoNewSale)
        return true;
    if (!res.ok())
        return fail(QStringLiteral("A demo invoice"), res.error);
    ++r.invoices;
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

DemoHistoryResult History::run()
{
    if (!readCatalogue())
        return r;
    const QDate first = m_today.addDays(-90);
    if (!stockArrival(QDateTime(first.addDays(-1), QTime(9, 30))))
        return r;
    const fin::LedgerMonth firstMonth = fin::LedgerMonth::of(first);
    bool invoiced = false, closed = false, returned = false;
    for (QDate d = first; d < m_today; d = d.addDays(1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            continue;
        // Early in the second month: the first month's invoices, then its closing.
        if (!invoiced && fin::LedgerMonth::of(d) > firstMonth && d.day() >= 3) {
            for (int customer : m_customers)
                if (!invoice(QDateTime(d, QTime(8, 30)), customer, firstMonth.lastDay()))
                    return r;
            invoiced = true;
        }
        if (!closed && invoiced && d.day() >= 5) {
            for (int customer : m_customers)
                if (!closeMonth(customer, firstMonth))
                    return r;
            closed = true;
        }
        const int sales = d.dayOfWeek() == Qt::Saturday ? 2 : 1;
        for (int i = 0; i < sales; ++i) {
            const QDateTime at(d, QTime(9 + 3 * i, int(m_random.bounded(50))));
            const bool account = m_random.bounded(5) < 2;
            const int customer
                = account ? m_customers.at(int(m_random.bounded(int(m_customers.size())))) : -1;
            if (!sale(at, customer, true))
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
    // Today: two cash sales and one on account, stamped as they are written.
    for (int customer : { -1, m_customers.first(), -1 })
        if (!sale(QDateTime(), customer, false))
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
