// The one read of a stored credit note, against a real embedded database, and what each of its
// readers makes of a returned line whose product has been deleted since.
//
// Catalogue: category FL, brand BO; Brake pad, Bulb and Wiper. Kelly's Garage bought 3 brake
// pads at 15.50 (discount 0.50) and a bulb at 4.00; note A took back the bulb, then two pads
// (returned in the other order than they were sold). A cash sale of a wiper at 9.99 and a bulb at
// 4.00, the wiper deleted since, was taken back whole on note B. Note D is a discount of 25.00 to
// O'Hara Motor: a marker row and the receipt that credits the account.

#include "customer/core/CustomerHistory.h"
#include "finance/core/CreditNotes.h"
#include "inventory/core/CreditNoteView.h"
#include "sale/core/ProductSales.h"
#include "tests/support/Catalogue.h"

#include <QTest>

using namespace zo;
using namespace zo::test;

namespace {

QString stockId(int productId)
{
    return QStringLiteral("FLBO") + QString::asprintf("%.5d", productId);
}

int addSaleLine(int saleId, int productId, int qty, const QString& price, const QString& discount)
{
    return InsertId(
        QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                       "VALUES (?, ?, ?, ?, ?)"),
        { saleId, productId, qty, price, discount });
}

int addSale(int customerId)
{
    return InsertId(
        QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE) "
                       "VALUES (?, 'ann', 0, 0, 0)"),
        { customerId });
}

int addCreditNote(const QString& total, const QString& remark)
{
    return InsertId(
        QStringLiteral("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID, REMARK, DATE_TIME_CREATED) "
                       "VALUES (?, 0, 'bob', ?, '2024-03-05 17:45:09')"),
        { total, remark });
}

int addReturned(int saleItemId, int creditNoteId, int qty)
{
    return InsertId(
        QStringLiteral("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY) VALUES (?, ?, ?)"),
        { saleItemId, creditNoteId, qty });
}

// A line as "saleItem|product found|description|qty|discount|price|amount|customer".
QString text(const fin::ReturnedLine& l)
{
    return QStringList { QString::number(l.saleItemId), l.productFound ? "found" : "gone", l.description,
        QString::number(l.quantity), l.discount.toText(), l.unitPrice.toText(), l.amount().toText(),
        QString::number(l.customerId) + ":" + l.customerName }
        .join('|');
}

} // namespace

class TestCreditNotes : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseFixture> fx;
    int pad = 0, bulb = 0, wiper = 0, kelly = 0, ohara = 0;
    int padLine = 0, bulbLine = 0, wiperLine = 0, cashBulbLine = 0;
    int noteA = 0, noteB = 0, noteD = 0, wiperReturned = 0;

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<DatabaseFixture>();
        QVERIFY(fx->ok);
        const int category = AddCategory("Filters", "FL");
        const int brand = AddBrand("Bosch", "BO");
        pad = AddProduct(category, brand, "Brake pad");
        bulb = AddProduct(category, brand, "Bulb");
        wiper = AddProduct(category, brand, "Wiper");
        kelly = AddCustomer("Kelly's Garage");
        ohara = AddCustomer("O'Hara Motor");

        const int sale = addSale(kelly);
        padLine = addSaleLine(sale, pad, 3, "15.50", "0.50");
        bulbLine = addSaleLine(sale, bulb, 1, "4.00", "0.00");
        noteA = addCreditNote("35.00", QString());
        addReturned(bulbLine, noteA, 1);
        addReturned(padLine, noteA, 2);

        const int cash = addSale(-1);
        wiperLine = addSaleLine(cash, wiper, 1, "9.99", "0.00");
        cashBulbLine = addSaleLine(cash, bulb, 1, "4.00", "0.00");
        noteB = addCreditNote("13.99", QString());
        wiperReturned = addReturned(wiperLine, noteB, 1);
        addReturned(cashBulbLine, noteB, 1);
        QCOMPARE(Shared()->execute("DELETE FROM PRODUCT WHERE ID = ?", { wiper }), 1);

        noteD = addCreditNote("25.00", "Loyal customer");
        addReturned(-1, noteD, 0);
        QCOMPARE(Shared()->execute("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, CREDIT_NOTE_ID, "
                                   "DATE_RECEIVED) VALUES (?, 25, ?, CURRENT_TIMESTAMP)",
                     { ohara, noteD }),
            1);
    }

    void readsAStoredCreditNote_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("credited");
        const QString k = QString::number(kelly) + ":Kelly's Garage";
        QTest::newRow("return, in the order returned")
            << noteA
            << QStringList { QString::number(bulbLine) + "|found|Bulb|1|0.00|4.00|4.00|" + k,
                   QString::number(padLine) + "|found|Brake pad|2|0.50|15.50|31.00|" + k }
            << "0:";
        QTest::newRow("cash sale, product deleted")
            << noteB
            << QStringList { QString::number(wiperLine) + "|gone||1|0.00|9.99|9.99|-1:",
                   QString::number(cashBulbLine) + "|found|Bulb|1|0.00|4.00|4.00|-1:" }
            << "0:";
        QTest::newRow("discount") << noteD << QStringList() << QString::number(ohara) + ":O'Hara Motor";
    }

    void readsAStoredCreditNote()
    {
        QFETCH(int, note);
        QFETCH(QStringList, lines);
        QFETCH(QString, credited);
        QString error;
        const fin::CreditNote n = fin::ReadCreditNote(db(), note, &error);
        QCOMPARE(error, QString());
        QCOMPARE(n.id, note);
        QCOMPARE(n.userId, QString("bob"));
        QCOMPARE(n.created, QDateTime(QDate(2024, 3, 5), QTime(17, 45, 9)));
        QStringList got;
        for (const fin::ReturnedLine& l : n.lines)
            got << text(l);
        QCOMPARE(got, lines);
        QCOMPARE(QString::number(n.creditedCustomerId) + ":" + n.creditedCustomer, credited);
    }

    void aMissingCreditNoteIsNotFound()
    {
        QString error;
        const fin::CreditNote n = fin::ReadCreditNote(db(), 424242, &error);
        QCOMPARE(n.id, 0);
        QVERIFY(n.lines.isEmpty());
        QCOMPARE(error, QString());
    }

    // The sales reports and the customer history leave a line of a deleted product out; the
    // credit note viewer shows it with the stock id a missing product reads.
    void aDeletedProductPerReader()
    {
        const sale::CreditNoteDetails report = sale::ReadCreditNote(db(), noteB);
        QCOMPARE(report.lines.size(), 1);
        QCOMPARE(report.lines[0].item, stockId(bulb) + " - Bulb");
        QCOMPARE(report.customer, QString("Cash"));

        const cust::Details history = cust::CreditNoteDetails(db(), noteB);
        QCOMPARE(history.lines.size(), 1);
        QCOMPARE(history.lines[0].description, QString("Bulb"));
        QCOMPARE(history.lines[0].amount, Money::fromCents(400));

        const inv::CreditNoteViewData view = inv::ReadCreditNoteView(db(), wiperReturned);
        QCOMPARE(view.lines.size(), 2);
        QCOMPARE(view.lines[0].item, QStringLiteral("??????") + QString::asprintf("%.5d", wiper) + " - ");
        QCOMPARE(view.lines[0].amount, QString("9.99"));
        QCOMPARE(view.lines[1].item, stockId(bulb) + " - Bulb");
        QCOMPARE(view.customer, QString()); // a cash sale names no customer
        QCOMPARE(view.total, QString("RM 13.99"));
    }
};

QTEST_GUILESS_MAIN(TestCreditNotes)
#include "tst_creditnotes.moc"
