// Two workstations sell the last unit of a product at the same moment, through a real Firebird
// server (scripts/test.sh starts it; its address, login and a folder it may write come in
// ZENTORO_TEST_SERVER*): exactly one sale is written, the other is refused with a message, the
// unit leaves stock once and nothing of the refused sale stays.

#include "foundation/binding/zoDaHeader.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTest>

#include <memory>

class TestPaymentServer : public QObject {
    Q_OBJECT
    QString user, password, dbPath;
    bool connected = false;
    zo::test::MessageRecorder recorder;

    ZoConnection* db() { return ZO_DA(GetConnection); }
    int value(const QString& sql, const QVariantList& params = {}) { return db()->queryValue(sql, params).toInt(); }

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
            const int product = int(db()->insertReturningId(
                "INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, UNIT_PRICE, MIN_PRICE, TAG_PRICE, COST_PRICE, "
                "UNIT_MEASURE) VALUES (?, 1, 1, 10, 10, 10, 5, 'PC') RETURNING ID", { QString("Last unit %1").arg(round) }));
            QVERIFY(product > 0);
            QCOMPARE(db()->execute("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, SUPPLIER_ID) VALUES (?, 1)", { product }), 1);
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
                QVERIFY2(!lines.isEmpty() && lines[0].startsWith("RESULT "), qPrintable(out + p->readAllStandardError()));
                (lines[0].section(' ', 1, 1) == "0" ? written : refused) << out;
            }
            QVERIFY2(written.size() == 1 && refused.size() == 1, qPrintable(written.join("") + "|" + refused.join("")));
            QVERIFY2(refused[0].contains("MESSAGE Stock quantity for 'P" + QString::number(product) + " - Last unit' is not enough now!"),
                     qPrintable(refused[0]));
            QVERIFY(!written[0].contains("MESSAGE"));
            qInfo("written: %s refused: %s", qPrintable(written[0].simplified()), qPrintable(refused[0].simplified()));

            const int saleId = written[0].section('\n', 0, 0).section(' ', 2, 2).toInt();
            QCOMPARE(value("SELECT COUNT(*) FROM SALE"), sales + 1);
            QCOMPARE(value("SELECT COUNT(*) FROM SALE_ITEM WHERE PRODUCT_ID = ?", { product }), 1);
            QCOMPARE(value("SELECT SALE_ID FROM SALE_ITEM WHERE PRODUCT_ID = ?", { product }), saleId);
            QCOMPARE(value("SELECT COUNT(*) FROM PRODUCT_ITEM WHERE PRODUCT_ID = ?", { product }), 0);
            QCOMPARE(value("SELECT COUNT(*) FROM SALE_ITEM I WHERE NOT EXISTS (SELECT 1 FROM SALE S WHERE S.ID = I.SALE_ID)"), 0);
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
