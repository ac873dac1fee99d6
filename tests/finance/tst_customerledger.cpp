// Outstanding balances of customers against a real embedded database, through zoFinance's
// exports as the other deliverables call them, over a ledger of credit sales, receipts
// (payments, discounts, credited returns), invoices and month-closing rows.

#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoFnHeader.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace zo;

namespace {

// Whole-second local times in the one form the ledger rows and data rows use; text in any other
// form gives an invalid QDateTime rather than an error.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm:ss");
}

// Each value is written as CUSTOMER_ID and names the case its rows set up; Nobody and CashSale get
// no rows here, so they check the empty result.
enum Customer {
    NoReceipts = 101,
    Full = 102,
    HigherIdEarlier = 103,
    InCredit = 104,
    PaidSameSecond = 105,
    Nobody = 999,
    CashSale = -1
};

} // namespace

class TestCustomerLedger : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    // Created in initTestCase and deleted in cleanupTestCase; c comes from test::Shared() and is
    // not deleted here.
    test::DatabaseFixture* fx = nullptr;
    ZoConnection* c = nullptr;
    // Gives every credit sale its own non-zero SALE_ID, counting up from 1 in insertion order;
    // SALE_ID 0 marks the rows that must not count.
    int nextSaleId = 1;

    // The amount goes in as text, so the decimal value reaches the column without passing through
    // a double. A failing QVERIFY2 here only returns from this helper: the failure is recorded and
    // initTestCase goes on with the next row.
    void sale(int customer, const char* amount, const char* when, bool creditSale = true)
    {
        // A non-credit row takes 0 without advancing the counter, so the credit sale ids stay
        // consecutive.
        const int saleId = creditSale ? nextSaleId++ : 0;
        QVERIFY2(c->insertReturningId(
                     "INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) "
                     "VALUES (?, ?, ?, ?) RETURNING ID",
                     { saleId, customer, QString::fromLatin1(amount), at(when) })
                > 0,
            qPrintable(c->lastError()));
    }
    // BALANCE_RECEIVABLE is written as given, not computed, so each call below carries a balance
    // worked out by hand; a creditNoteId of 0 writes NULL.
    void receipt(int customer, double amount, double balance, const char* when, int creditNoteId = 0)
    {
        QVERIFY2(
            c->insertReturningId("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, "
                                 "DATE_RECEIVED, CREDIT_NOTE_ID) VALUES (?, ?, ?, ?, ?) RETURNING ID",
                { customer, amount, balance, at(when), creditNoteId ? QVariant(creditNoteId) : QVariant() })
                > 0,
            qPrintable(c->lastError()));
    }
    // Rows with both receivable ids 0 are the month-closing rows; the others name a range of
    // ACCOUNT_RECEIVABLE ids exactly as passed.
    void invoice(
        int customer, int firstReceivable, int lastReceivable, const char* amount, const char* closeDate)
    {
        QVERIFY2(
            c->insertReturningId("INSERT INTO INVOICE (CUSTOMER_ID, CLOSE_DATE, ACCOUNT_RECEIVABLE_ID_START, "
                                 "ACCOUNT_RECEIVABLE_ID_END, AMOUNT) VALUES (?, ?, ?, ?, ?) RETURNING ID",
                { customer, QDate::fromString(closeDate, "yyyy-MM-dd"), firstReceivable, lastReceivable,
                    QString::fromLatin1(amount) })
                > 0,
            qPrintable(c->lastError()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = new test::DatabaseFixture;
        QVERIFY2(fx->ok, "the test database could not be created");
        c = test::Shared();
        // Loading the binding here lets the ZO_FN calls in the data-driven slots reach the
        // exports; checking both addresses makes a missing export fail once, at start.
        zoFn::binding().load();
        QVERIFY(zoFn::binding().isLoaded());
        QVERIFY(zoFn::binding().address("GetCustCurOutstanding"));
        QVERIFY(zoFn::binding().address("GetCustOutstandingBeforeDateTime"));

        // Only credit sales, one of them with SALE_ID 0, which is not a credit sale.
        sale(NoReceipts, "100.10", "2024-03-10 09:00:00");
        sale(NoReceipts, "50.05", "2024-03-10 10:00:00");
        // Left out of every NoReceipts balance: 100.10 + 50.05 = 150.15 is expected now.
        sale(NoReceipts, "999.99", "2024-03-10 10:30:00", false);

        // Sales invoiced and closed in January; February has a sale and a payment in the same
        // second (the sale written first, so the payment's balance includes it), a discount, a
        // credited return and a sale one second after it.
        sale(Full, "200.00", "2024-01-05 10:00:00");
        sale(Full, "300.00", "2024-01-20 11:00:00");
        // The row for 2024-02-01 still expects 200.00 + 300.00 = 500.00, so these invoice and
        // closing rows add nothing to any balance.
        invoice(Full, 4, 5, "500.00", "2024-01-31");
        invoice(Full, 0, 0, "500.00", "2024-01-31");
        sale(Full, "80.25", "2024-02-03 09:00:00");
        // Same second as the sale written just before it: 200.00 + 300.00 + 80.25 - 150.00 =
        // 430.25.
        receipt(Full, 150.00, 430.25, "2024-02-03 09:00:00");
        // 430.25 - 20.10 = 410.15.
        receipt(Full, 20.10, 410.15, "2024-02-10 12:00:00", 7);
        sale(Full, "99.99", "2024-02-15 08:30:00");
        // A cash sale in the same table that no balance may include.
        sale(Full, "1000.00", "2024-02-16 10:00:00", false);
        // 410.15 + 99.99 - 45.50 = 464.64.
        receipt(Full, 45.50, 464.64, "2024-02-20 16:45:30", 8);
        // One second after the receipt, so it lies past the receipt's cut-off and is added to its
        // balance: 464.64 + 12.34 = 476.98.
        sale(Full, "12.34", "2024-02-20 16:45:31");
        invoice(Full, 0, 0, "476.98", "2024-02-29");

        // The receipt with the higher id was received earlier than the one before it.
        sale(HigherIdEarlier, "100.00", "2024-03-01 10:00:00");
        receipt(HigherIdEarlier, 60.00, 40.00, "2024-03-05 10:00:00");
        sale(HigherIdEarlier, "25.00", "2024-03-04 12:00:00");
        // Ids run 60.00 (5 March) then 10.00 (3 March); the second's 90.00 = 100.00 - 10.00
        // ignores the first, and 90.00 + 25.00 = 115.00 is what both the current and the 6 March
        // balance expect.
        receipt(HigherIdEarlier, 10.00, 90.00, "2024-03-03 10:00:00");

        // Paid more than owed: a credit in the customer's favour.
        sale(InCredit, "50.00", "2024-03-01 10:00:00");
        // 50.00 - 80.00 = -30.00.
        receipt(InCredit, 80.00, -30.00, "2024-03-02 10:00:00");

        // Paid in full in the second of the sale: the newest receipt already holds the sale.
        sale(PaidSameSecond, "40.00", "2024-03-01 10:00:00");
        receipt(PaidSameSecond, 40.00, 0.00, "2024-03-01 10:00:00");
    }
    void cleanupTestCase()
    {
        // The shared connection is dropped before the fixture that created the database is
        // deleted.
        ZO_DA(DisconnectDB);
        delete fx;
    }

    void outstandingNow_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<qint64>("cents");
        // 15015 cents = 100.10 + 50.05.
        QTest::newRow("no receipts: every credit sale, not the SALE_ID 0 row")
            << int(NoReceipts) << qint64(15015);
        QTest::newRow("newest receipt's balance plus the sale a second later") << int(Full) << qint64(47698);
        QTest::newRow("highest id gives balance and cut-off") << int(HigherIdEarlier) << qint64(11500);
        QTest::newRow("credit in the customer's favour") << int(InCredit) << qint64(-3000);
        // The receipt's balance is 0.00; adding the 40.00 sale of the same second would give
        // 40.00.
        QTest::newRow("sale in the newest receipt's second not counted again")
            << int(PaidSameSecond) << qint64(0);
        QTest::newRow("customer without rows") << int(Nobody) << qint64(0);
        QTest::newRow("cash sale customer") << int(CashSale) << qint64(0);
    }
    void outstandingNow()
    {
        QFETCH(int, customer);
        QFETCH(qint64, cents);
        CustomerLedger ledger(c);
        const auto balance = ledger.currentOutstanding(customer);
        QVERIFY2(balance.has_value(), qPrintable(ledger.lastError()));
        // The class and the export are held to the same cents; the export returns a double, so the
        // expected value is divided by 100 and QCOMPARE compares the doubles with a fuzzy check.
        QCOMPARE(balance->cents(), cents);
        QCOMPARE(ZO_FN(GetCustCurOutstanding, customer), double(cents) / 100.0);
    }

    void outstandingBefore_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("before any row") << int(Full) << at("2024-01-01 00:00:00") << qint64(0);
        QTest::newRow("a sale at exactly the moment counts")
            << int(Full) << at("2024-01-05 10:00:00") << qint64(20000);
        QTest::newRow("invoices and closing rows change nothing")
            << int(Full) << at("2024-02-01 00:00:00") << qint64(50000);
        // 200.00 + 300.00 + 80.25 = 580.25: a receipt counts only strictly before the moment, a
        // sale also at the moment itself.
        QTest::newRow("at a receipt's second: receipt out, sale of that second in")
            << int(Full) << at("2024-02-03 09:00:00") << qint64(58025);
        // The receipt's 430.25 already holds the 80.25 sale of its second, so that sale is not
        // added again.
        QTest::newRow("a second later: the receipt's balance, the sale not twice")
            << int(Full) << at("2024-02-03 09:00:01") << qint64(43025);
        // 410.15 + 99.99 = 510.14; the 1000.00 cash sale is not added, and the 45.50 receipt of
        // this very second is not yet taken.
        QTest::newRow("discount's balance plus a later sale, SALE_ID 0 left out")
            << int(Full) << at("2024-02-20 16:45:30") << qint64(51014);
        QTest::newRow("milliseconds are cut to the second")
            << int(Full) << at("2024-02-20 16:45:30").addMSecs(999) << qint64(51014);
        // 464.64 + 12.34 = 476.98, the sale lying at exactly the moment.
        QTest::newRow("credited return's balance plus the sale of the next second")
            << int(Full) << at("2024-02-20 16:45:31") << qint64(47698);
        QTest::newRow("far future equals now") << int(Full) << at("2030-01-01 00:00:00") << qint64(47698);
        QTest::newRow("no receipts: sales up to the moment")
            << int(NoReceipts) << at("2024-03-10 09:59:59") << qint64(10010);
        QTest::newRow("higher id received before the moment wins")
            << int(HigherIdEarlier) << at("2024-03-06 00:00:00") << qint64(11500);
        // 3 March 10:00:01 lies after the 10.00 receipt but before the 60.00 one, so 90.00 stands
        // alone with no sale after it.
        QTest::newRow("only the earlier-received receipt lies before")
            << int(HigherIdEarlier) << at("2024-03-03 10:00:01") << qint64(9000);
        QTest::newRow("customer without rows") << int(Nobody) << at("2024-03-06 00:00:00") << qint64(0);
        QTest::newRow("invalid moment lies before every row") << int(Full) << QDateTime() << qint64(0);
    }
    void outstandingBefore()
    {
        QFETCH(int, customer);
        QFETCH(QDateTime, moment);
        QFETCH(qint64, cents);
        CustomerLedger ledger(c);
        const auto balance = ledger.outstandingBefore(customer, moment);
        QVERIFY2(balance.has_value(), qPrintable(ledger.lastError()));
        QCOMPARE(balance->cents(), cents);
        QCOMPARE(ZO_FN(GetCustOutstandingBeforeDateTime, customer, moment), double(cents) / 100.0);
    }

    // Every receipt's written balance agrees with the balance just before it minus its amount.
    void receiptsKeepTheLedgerInvariant()
    {
        // Receipts are walked in insertion order; each is checked on its own, so the order only
        // decides which one fails first.
        auto ds = c->query("SELECT CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, DATE_RECEIVED FROM "
                           "RECEIVABLE_RECEIVED ORDER BY ID");
        QVERIFY(ds->recordCount() > 0);
        CustomerLedger ledger(c);
        for (ds->first(); !ds->eof(); ds->next()) {
            const int customer = ds->field("CUSTOMER_ID").asInteger();
            // For its 60.00 receipt of 5 March the balance before is 90.00 + 25.00 = 115.00, and
            // 115.00 - 60.00 = 55.00 differs from the written 40.00.
            if (customer == HigherIdEarlier)
                continue; // written out of order on purpose
            // Taken at the receipt's own second, so the receipt itself is left out and a sale of
            // that second is in: for Full's first receipt 580.25 - 150.00 = 430.25.
            const auto before = ledger.outstandingBefore(customer, ds->field("DATE_RECEIVED").asDateTime());
            QVERIFY(before.has_value());
            QCOMPARE((*before - ds->field("AMOUNT").asMoney()).cents(),
                ds->field("BALANCE_RECEIVABLE").asMoney().cents());
        }
    }

    void failedReadIsNoBalance()
    {
        // Without a connection neither read gives a value, and lastError must hold some text.
        CustomerLedger ledger(nullptr);
        QVERIFY(!ledger.currentOutstanding(Full).has_value());
        QVERIFY(!ledger.lastError().isEmpty());
        QVERIFY(!ledger.outstandingBefore(Full, at("2024-02-01 00:00:00")).has_value());
    }

    void everyExportIsThere()
    {
        // Passing the name as the message names the missing export in the failure.
        for (const char* name :
            { "ShowStatement", "ShowInvoice", "ShowUBS", "ShowEMAS", "CloseAccountStatement" })
            QVERIFY2(zoFn::binding().address(name), name);
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication; nothing in these slots needs widgets.
QTEST_GUILESS_MAIN(TestCustomerLedger)
#include "tst_customerledger.moc"
