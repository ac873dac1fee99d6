// Two workstations on one customer's account at once, through a real Firebird server
// (scripts/test.sh starts it; its address and login come in ZENTORO_TEST_SERVER*): payments beside
// payments, payments beside sales on account, and cancels beside payments. Each workstation is a
// ledger_worker process. Afterwards every receipt holds the outstanding balance before it less its
// amount, and the account is the credit sales less the payments and credits, with every credit
// sale counted. Also on one workstation: a payment and a sale on account in one second are each
// counted once, and every write that reads the balance waits for the customer's lock.

#include "customer/core/ReceivePayment.h"
#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/Money.h"
#include "foundation/binding/zoDaHeader.h"
#include "sale/core/PaymentLogic.h"
#include "sale/core/SaleReturns.h"
#include "tests/support/LedgerAudit.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using zo::Money;

class TestLedgerServer : public QObject {
    Q_OBJECT
    QString user, password, dbPath;

    ZoConnection* db() { return ZO_DA(GetConnection); }

    int newCustomer(const QString& name)
    {
        return int(
            db()->insertReturningId("INSERT INTO CUSTOMER (COMPANY_NAME) VALUES (?) RETURNING ID", { name }));
    }

    Money outstanding(int customer)
    {
        return zo::CustomerLedger(db()).currentOutstanding(customer).value_or(Money::fromCents(-99999999));
    }

    // A sale on account of one unit of the product at the price, on the connection.
    zo::sale::WriteResult sellOnAccount(ZoConnection& c, int customer, int product, Money price)
    {
        zo::sale::SaleLine l;
        l.productId = product;
        l.qty = 1;
        l.stockId = QString("P%1").arg(product);
        l.description = "Account sale";
        l.unitPrice = price;
        zo::sale::SaleRecord sale;
        sale.customerId = customer;
        sale.userId = "admin";
        sale.totalAmount = price;
        sale.credit = true;
        return zo::sale::WriteSale(&c, sale, { l });
    }

    int newProduct(int units)
    {
        const int product = int(db()->insertReturningId(
            "INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, UNIT_PRICE, MIN_PRICE, TAG_PRICE, "
            "COST_PRICE, UNIT_MEASURE) VALUES ('Account sale', 1, 1, 1, 1, 1, 1, 'PC') RETURNING ID"));
        for (int i = 0; i < units; ++i)
            if (db()->execute("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (?, 1)", { product })
                != 1)
                return -1;
        return product;
    }

    // What one worker printed: one line per operation.
    struct Work {
        QStringList lines;
        QString failure;
        Money total; // the amounts of its "OK" lines
        int ok = 0;
    };

    // Starts one ledger_worker per work at the same moment and collects what each printed.
    QVector<Work> runAtOnce(int customer, const QStringList& works, int count)
    {
        const QString worker = QCoreApplication::applicationDirPath() + "/ledger_worker";
        const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
        std::vector<std::unique_ptr<QProcess>> procs;
        for (const QString& w : works) {
            procs.push_back(std::make_unique<QProcess>());
            procs.back()->start(worker,
                { dbPath, user, password, QString::number(customer), w, QString::number(count), start });
        }
        QVector<Work> out;
        for (auto& p : procs) {
            Work w;
            if (!p->waitForFinished(180000) || p->exitCode() != 0) {
                w.failure = "did not finish: " + QString::fromUtf8(p->readAllStandardError());
                out << w;
                continue;
            }
            w.lines = QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            for (const QString& l : w.lines) {
                if (l.startsWith("FAILED") && w.failure.isEmpty())
                    w.failure = l;
                if (l.startsWith("OK ")) {
                    ++w.ok;
                    w.total += Money::parse(l.mid(3)).value_or(Money());
                }
            }
            if (w.lines.size() != count && w.failure.isEmpty())
                w.failure = QString("%1 lines for %2 operations").arg(w.lines.size()).arg(count);
            out << w;
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        zoDa::binding().load();
        QString error;
        dbPath = zo::test::CreateServerTestDatabase("ledger", user, password, error);
        QVERIFY2(!dbPath.isEmpty(), qPrintable(error));
        QVERIFY(ZO_DA(ConnectDB, dbPath, user, password, nullptr));
    }

    void twoWorkstationsOneAccount_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("payments against payments") << "pay"
                                                   << "pay";
        QTest::newRow("payments against sales on account") << "pay"
                                                           << "credit";
        QTest::newRow("a cancel against a payment") << "pay"
                                                    << "cancel";
    }
    void twoWorkstationsOneAccount()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const int count = 40;
        const int customer
            = int(db()->insertReturningId("INSERT INTO CUSTOMER (COMPANY_NAME) VALUES (?) RETURNING ID",
                { QString("Dua Stesen %1").arg(QTest::currentDataTag()) }));
        QVERIFY(customer > 0);
        QStringList works { first, second };
        for (QString& w : works)
            if (w == "credit") {
                const int product = newProduct(count);
                QVERIFY(product > 0);
                w = QString("credit:%1").arg(product);
            }

        const QVector<Work> done = runAtOnce(customer, works, count);
        for (const Work& w : done)
            QVERIFY2(w.failure.isEmpty(), qPrintable(w.failure));

        // Every receipt, in the order written, holds the outstanding before it less its amount, and
        // the account is every credit sale written less every receipt kept.
        const zo::test::LedgerAudit audit = zo::test::AuditLedger(*db(), customer);
        QVERIFY2(audit.error.isEmpty(), qPrintable(audit.error));
        QVERIFY2(audit.wrong.isEmpty(),
            qPrintable(QString("%1 of %2 receipts wrong: ").arg(audit.wrong.size()).arg(audit.receipts)
                + audit.wrong.join("; ")));
        QCOMPARE(audit.outstanding.toText(), (audit.sales - audit.received).toText());

        // And the rows are those the workstations reported.
        Money paid, sold;
        int payments = 0, cancels = 0;
        for (int k = 0; k < works.size(); ++k) {
            if (works[k] == "pay") {
                paid += done[k].total;
                payments += done[k].ok;
            } else if (works[k] == "cancel") {
                cancels += done[k].ok;
            } else {
                sold += done[k].total;
                QCOMPARE(done[k].ok, count);
            }
        }
        QCOMPARE(payments, 2 * count - (second == "pay" ? 0 : count));
        QCOMPARE(audit.receipts, payments - cancels);
        QCOMPARE(audit.sales.toText(), sold.toText());
        if (second != "cancel")
            QCOMPARE(audit.received.toText(), paid.toText());
        qInfo("%d receipts, %d cancelled, credit sales %s, outstanding %s", audit.receipts, cancels,
            qPrintable(audit.sales.toText()), qPrintable(audit.outstanding.toText()));
    }

    // Payments and sales on account one after the other, each within the second of the one before:
    // the balance after each is the arithmetic of all of them.
    void paymentAndSaleOnAccountInOneSecond()
    {
        const int customer = newCustomer("Satu Saat");
        const int product = newProduct(6);
        QVERIFY(customer > 0 && product > 0);
        Money expected;
        for (int i = 0; i < 6; ++i) {
            const Money amount = Money::fromCents(1000 + 111 * i);
            if (i % 2 == 0) {
                const zo::cust::PaymentResult p = zo::cust::RecordPayment(
                    *db(), { customer, amount.toText(), {}, {} }, QDate::currentDate());
                QVERIFY2(p.ok(), qPrintable(zo::cust::PaymentNotRecordedMessage(p)));
                expected -= amount;
            } else {
                const zo::sale::WriteResult w = sellOnAccount(*db(), customer, product, amount);
                QVERIFY2(w.ok(), qPrintable(zo::sale::SaleNotWrittenMessage(w)));
                expected += amount;
            }
            QCOMPARE(outstanding(customer).toText(), expected.toText());
        }
        const zo::test::LedgerAudit audit = zo::test::AuditLedger(*db(), customer);
        QVERIFY2(audit.exact(), qPrintable(audit.error + audit.wrong.join("; ")));
        // The sale and its receivable carry the one moment.
        QCOMPARE(db()->queryValue("SELECT COUNT(*) FROM SALE S JOIN ACCOUNT_RECEIVABLE A ON A.SALE_ID = S.ID "
                                  "WHERE A.CUSTOMER_ID = ? AND S.DATE_TIME_UPDATED <> A.DATE_TIME_CREATED",
                         { customer })
                     .toInt(),
            0);
    }

    // Another workstation is writing a receipt for the customer and holds the customer's lock: a
    // payment, and a return credited to the account, wait for it and then count its receipt.
    void balanceWritesWaitForTheCustomersLock_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("payment") << "payment";
        QTest::newRow("return credited to the account") << "return";
    }
    void balanceWritesWaitForTheCustomersLock()
    {
        QFETCH(QString, write);
        const int customer = newCustomer(QString("Tunggu %1").arg(write));
        const int product = newProduct(1);
        QVERIFY(customer > 0 && product > 0);
        const zo::sale::WriteResult sold = sellOnAccount(*db(), customer, product, Money::fromCents(5000));
        QVERIFY2(sold.ok(), qPrintable(zo::sale::SaleNotWrittenMessage(sold)));
        const int saleItem
            = db()->queryValue("SELECT ID FROM SALE_ITEM WHERE SALE_ID = ?", { sold.saleId }).toInt();
        QString why;
        std::unique_ptr<ZoConnection> other(ZO_DA(OpenConnection, dbPath, user, password, &why));
        QVERIFY2(other, qPrintable(why));

        // The other workstation's payment of 20.00, in the middle of its save.
        QVERIFY(db()->startTransaction());
        QVERIFY(db()->query("SELECT ID FROM CUSTOMER WHERE ID = ? WITH LOCK", { customer })
                    ->lastError()
                    .isEmpty());
        QCOMPARE(db()->execute("INSERT INTO RECEIVABLE_RECEIVED (AMOUNT, CUSTOMER_ID, BALANCE_RECEIVABLE, "
                               "DATE_RECEIVED) VALUES (20, ?, 30, CURRENT_TIMESTAMP(0))",
                     { customer }),
            1);

        std::atomic<bool> finished { false };
        QString failure;
        std::thread t([&] {
            if (write == "payment") {
                const zo::cust::PaymentResult p
                    = zo::cust::RecordPayment(*other, { customer, "5.00", {}, {} }, QDate::currentDate());
                if (!p.ok())
                    failure = zo::cust::PaymentNotRecordedMessage(p);
            } else {
                zo::sale::ReturnRequest q;
                q.saleId = sold.saleId;
                q.customerId = customer;
                q.userId = "admin";
                q.lines = { { saleItem, product, "P - Account sale", 1, 1, {}, Money::fromCents(500) } };
                const zo::sale::ReturnResult r = zo::sale::RecordReturn(*other, q);
                if (!r.ok())
                    failure = zo::sale::ReturnNotRecordedMessage(r);
            }
            finished = true;
        });
        QTest::qWait(1000);
        const bool waited = !finished;
        QVERIFY(db()->commit());
        t.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(waited);
        // 50.00 sold, 20.00 received by the other workstation, then 5.00 paid or credited.
        QCOMPARE(outstanding(customer).toText(), QString("25.00"));
        const zo::test::LedgerAudit audit = zo::test::AuditLedger(*db(), customer);
        QVERIFY2(audit.exact(), qPrintable(audit.error + audit.wrong.join("; ")));
    }

    void cleanupTestCase() { ZO_DA(DisconnectDB); }
};

QTEST_GUILESS_MAIN(TestLedgerServer)
#include "tst_ledger_server.moc"
