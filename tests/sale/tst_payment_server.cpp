// Workstations writing at the same moment through a real Firebird server (scripts/test.sh starts
// it; its address, login and a folder it may write come in ZENTORO_TEST_SERVER*): the last unit
// is sold once; two sales of the same products scanned in opposite order are both written at
// once, or exactly one when the stock covers one; a sale waiting on a product another
// workstation holds is tried again, or refused as busy, never as short of stock; two additions
// at once write each its own balance.

#include "foundation/binding/zoDaHeader.h"
#include "sale/core/PaymentLogic.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

using zo::test::db;

class TestPaymentServer : public QObject {
    Q_OBJECT
    QString user, password, dbPath;
    bool connected = false;
    zo::test::MessageRecorder recorder;

    int value(const QString& sql, const QVariantList& params = {})
    {
        return db().queryValue(sql, params).toInt();
    }

    int newProduct(const QString& description, int units)
    {
        const int product
            = int(db().insertReturningId("INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, "
                                         "UNIT_PRICE, MIN_PRICE, TAG_PRICE, COST_PRICE, "
                                         "UNIT_MEASURE) VALUES (?, 1, 1, 10, 10, 10, 5, 'PC') RETURNING ID",
                { description }));
        for (int i = 0; i < units; ++i)
            if (db().execute("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (?, 1)", { product })
                != 1)
                return -1;
        return product;
    }

    struct Outcome {
        int status = -1;
        int value = 0;
        qint64 ms = 0;
        QString text;
    };

    // Starts one payment_seller per work at the same moment and collects what each printed.
    QVector<Outcome> runAtOnce(const QStringList& works, const QStringList& extra = {}, qint64 delayMs = 1500)
    {
        const QString seller = QCoreApplication::applicationDirPath() + "/payment_seller";
        const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + delayMs);
        std::vector<std::unique_ptr<QProcess>> procs;
        for (const QString& w : works) {
            procs.push_back(std::make_unique<QProcess>());
            procs.back()->start(seller, QStringList { dbPath, user, password, w, start } + extra);
        }
        QVector<Outcome> out;
        for (auto& p : procs) {
            Outcome o;
            if (!p->waitForFinished(90000) || p->exitCode() != 0) {
                o.text = "did not finish: " + QString::fromUtf8(p->readAllStandardError());
                out << o;
                continue;
            }
            o.text = QString::fromUtf8(p->readAllStandardOutput());
            const QStringList lines = o.text.split('\n', Qt::SkipEmptyParts);
            if (lines.size() >= 2 && lines[0].startsWith("RESULT ")) {
                o.status = lines[0].section(' ', 1, 1).toInt();
                o.value = lines[0].section(' ', 2, 2).toInt();
                o.ms = lines[1].section(' ', 1, 1).toLongLong();
            }
            out << o;
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        zoDa::binding().load();
        QString error;
        dbPath = zo::test::CreateServerTestDatabase("sale", user, password, error);
        QVERIFY2(!dbPath.isEmpty(), qPrintable(error));
        QVERIFY(ZO_DA(ConnectDB, dbPath, user, password, nullptr));
        connected = true;
    }

    void lastUnitIsSoldOnce()
    {
        const QString seller = QCoreApplication::applicationDirPath() + "/payment_seller";
        // A few rounds, each over a product with one unit left.
        for (int round = 0; round < 3; ++round) {
            const int product = newProduct(QString("Last unit %1").arg(round), 1);
            QVERIFY(product > 0);
            const int sales = value("SELECT COUNT(*) FROM SALE");

            const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
            QProcess a, b;
            for (QProcess* p : { &a, &b })
                p->start(seller, { dbPath, user, password, QString::number(product), start });
            QStringList written, refused;
            for (QProcess* p : { &a, &b }) {
                QVERIFY(p->waitForFinished(60000));
                QCOMPARE(p->exitCode(), 0);
                const QString out = QString::fromUtf8(p->readAllStandardOutput());
                const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
                QVERIFY2(!lines.isEmpty() && lines[0].startsWith("RESULT "),
                    qPrintable(out + p->readAllStandardError()));
                (lines[0].section(' ', 1, 1) == "0" ? written : refused) << out;
            }
            QVERIFY2(written.size() == 1 && refused.size() == 1,
                qPrintable(written.join("") + "|" + refused.join("")));
            QVERIFY2(refused[0].contains("MESSAGE Stock quantity for 'P" + QString::number(product)
                         + " - Last unit' is not enough now!"),
                qPrintable(refused[0]));
            QVERIFY(!written[0].contains("MESSAGE"));
            qInfo("written: %s refused: %s", qPrintable(written[0].simplified()),
                qPrintable(refused[0].simplified()));

            const int saleId = written[0].section('\n', 0, 0).section(' ', 2, 2).toInt();
            QCOMPARE(value("SELECT COUNT(*) FROM SALE"), sales + 1);
            QCOMPARE(value("SELECT COUNT(*) FROM SALE_ITEM WHERE PRODUCT_ID = ?", { product }), 1);
            QCOMPARE(value("SELECT SALE_ID FROM SALE_ITEM WHERE PRODUCT_ID = ?", { product }), saleId);
            QCOMPARE(value("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?", { product }), 0);
            QCOMPARE(value("SELECT COUNT(*) FROM SALE_ITEM I WHERE NOT EXISTS (SELECT 1 FROM SALE S WHERE "
                           "S.ID = I.SALE_ID)"),
                0);
        }
    }

    // Two sales of 2 A + 2 B, one scanned A then B and the other B then A. With stock for both,
    // both are written without waiting on each other; with stock for exactly one, one is written
    // and the other refused as short, and the units are all sold.
    void oppositeOrderSales_data()
    {
        QTest::addColumn<int>("unitsEach");
        QTest::addColumn<int>("written");
        QTest::newRow("stock for both") << 4 << 2;
        QTest::newRow("stock for one") << 2 << 1;
    }
    void oppositeOrderSales()
    {
        QFETCH(int, unitsEach);
        QFETCH(int, written);
        for (int round = 0; round < 3; ++round) {
            const int a = newProduct("Pair A", unitsEach);
            const int b = newProduct("Pair B", unitsEach);
            QVERIFY(a > 0 && b > 0);
            const QVector<Outcome> o
                = runAtOnce({ QString("%1:2,%2:2").arg(a).arg(b), QString("%1:2,%2:2").arg(b).arg(a) });
            int ok = 0;
            for (const Outcome& x : o) {
                QVERIFY2(
                    x.status == 0 || x.status == int(zo::sale::WriteStatus::StockShort), qPrintable(x.text));
                // Each is done in well under the lock wait of the old scan-order locking (10 s a unit).
                QVERIFY2(x.ms < 3000, qPrintable(x.text));
                if (x.status == 0) {
                    ++ok;
                    QVERIFY2(!x.text.contains("MESSAGE"), qPrintable(x.text));
                } else {
                    QVERIFY2(x.text.contains("is not enough now!"), qPrintable(x.text));
                }
            }
            QCOMPARE(ok, written);
            QCOMPARE(value("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID IN (?, ?)", { a, b }),
                2 * unitsEach - 4 * written);
            QCOMPARE(value("SELECT COALESCE(SUM(QUANTITY), 0) FROM SALE_ITEM WHERE PRODUCT_ID IN (?, ?)",
                         { a, b }),
                4 * written);
        }
    }

    // A product held by another transaction (the Stock window, a slow workstation): the sale waits
    // and is written once the holder ends; given up, it is refused as busy with nothing saved.
    void heldProductIsRetriedNotShort()
    {
        const int a = newProduct("Held A", 2);
        QVERIFY(db().startTransaction());
        QVERIFY(db().query("SELECT ID FROM PRODUCT WHERE ID = ? WITH LOCK", { a })->lastError().isEmpty());
        const int sales = value("SELECT COUNT(*) FROM SALE");
        // Given up at the first conflict: busy, never "not enough".
        QVector<Outcome> o = runAtOnce({ QString("%1:1").arg(a) }, { "once" }, 0);
        QCOMPARE(o[0].status, int(zo::sale::WriteStatus::Busy));
        QVERIFY2(o[0].text.contains("MESSAGE The sale could not be saved: other workstations are busy")
                && !o[0].text.contains("not enough"),
            qPrintable(o[0].text));
        QVERIFY(db().rollback());
        QCOMPARE(value("SELECT COUNT(*) FROM SALE"), sales);
        QCOMPARE(value("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?", { a }), 2);

        // Tried again while the holder keeps the row for about three seconds: written after it.
        QVERIFY(db().startTransaction());
        QVERIFY(db().query("SELECT ID FROM PRODUCT WHERE ID = ? WITH LOCK", { a })->lastError().isEmpty());
        const QString seller = QCoreApplication::applicationDirPath() + "/payment_seller";
        QProcess p;
        p.start(seller, { dbPath, user, password, QString("%1:2").arg(a), "0" });
        QTest::qWait(3000);
        QVERIFY(db().commit());
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith("RESULT 0 ") && !out.contains("MESSAGE"), qPrintable(out));
        QCOMPARE(value("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?", { a }), 0);
    }

    // A sale to an account locks the customer row after its products, as an invoice run locks it:
    // while the run holds the row the sale waits, and its receivable is committed after the run.
    void creditSaleWaitsForTheCustomerRow()
    {
        const int a = newProduct("On account", 1);
        const int customer = int(
            db().insertReturningId("INSERT INTO CUSTOMER (COMPANY_NAME) VALUES ('Held Sdn') RETURNING ID"));
        QVERIFY(customer > 0);
        QVERIFY(db().startTransaction());
        QVERIFY(db().query("SELECT ID FROM CUSTOMER WHERE ID = ? WITH LOCK", { customer })
                    ->lastError()
                    .isEmpty());
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + "/payment_seller",
            { dbPath, user, password, QString("credit:%1;%2:1").arg(customer).arg(a), "0" });
        QTest::qWait(2500);
        QCOMPARE(value("SELECT COUNT(*) FROM ACCOUNT_RECEIVABLE WHERE CUSTOMER_ID = ?", { customer }), 0);
        QCOMPARE(p.state(), QProcess::Running);
        QVERIFY(db().commit());
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith("RESULT 0 ") && !out.contains("MESSAGE"), qPrintable(out));
        QCOMPARE(value("SELECT COUNT(*) FROM ACCOUNT_RECEIVABLE WHERE CUSTOMER_ID = ?", { customer }), 1);
    }

    // Two additions of 500 units at once: the movements' balances are 500 and 1000, not 500 twice.
    void simultaneousAdditionsCountEachOther()
    {
        for (int round = 0; round < 3; ++round) {
            const int a = newProduct("Added", 0);
            const QVector<Outcome> o
                = runAtOnce({ QString("add:%1:500").arg(a), QString("add:%1:500").arg(a) });
            for (const Outcome& x : o)
                QVERIFY2(x.status == 0 && x.value == 500, qPrintable(x.text));
            auto ds = db().query(
                "SELECT BALANCE_QTY FROM PRODUCT_ITEM_INOUT WHERE PRODUCT_ID = ? ORDER BY BALANCE_QTY",
                { a });
            QStringList balances;
            for (ds->first(); !ds->eof(); ds->next())
                balances << ds->field(0).asString();
            QCOMPARE(balances, (QStringList { "500", "1000" }));
        }
    }

    void cleanupTestCase()
    {
        if (connected)
            ZO_DA(DisconnectDB);
    }
};

QTEST_MAIN(TestPaymentServer)
#include "tst_payment_server.moc"
