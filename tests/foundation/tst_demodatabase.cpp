// The demo database the run command creates: the schema plus the demo shop's rows, consistent
// with each other (units match their movement rows, sub-categories hang under real parents).

#include "db/DatabaseCreator.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace zo;

class TestDemoDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoShopLoadsConsistently()
    {
        test::TestWorkspace ws;
        zoDa::binding().load();
        CreateOptions o;
        o.path = ws.filePath("demo.fdb");
        o.dbUser = "SYSDBA";
        o.schemaDir = qEnvironmentVariable("ZENTORO_SCHEMA_DIR");
        o.demoDir = qEnvironmentVariable("ZENTORO_SOURCE_DIR") + "/db/demo";
        const CreateResult r = CreateZentoroDatabase(o);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(IsAlphaNumeric(r.generatedPassword));
        QVERIFY(test::ConnectShared(o.path));
        ZoConnection* c = test::Shared();
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM PRODUCT").toInt() > 10);
        // Every product's units match its arrivals less what was sold and plus what came back.
        QCOMPARE(
            c->queryValue(
                 "SELECT COUNT(*) FROM PRODUCT P WHERE (SELECT COUNT(*) FROM PRODUCT_ITEM I "
                 "WHERE I.PRODUCT_ID = P.ID) <> (SELECT SUM(M.QUANTITY) FROM PRODUCT_ITEM_INOUT M "
                 "WHERE M.PRODUCT_ID = P.ID) - COALESCE((SELECT SUM(S.QUANTITY) FROM SALE_ITEM S "
                 "WHERE S.PRODUCT_ID = P.ID), 0) + COALESCE((SELECT SUM(R.QUANTITY) FROM SALE_RETURNED R "
                 "JOIN SALE_ITEM S ON S.ID = R.SALE_ITEM_ID WHERE S.PRODUCT_ID = P.ID), 0)")
                .toInt(),
            0);
        // Three months of history up to today: sales (some today), account payments by cash and
        // cheque, a return, an invoice and a closed month; every sale's lines add up to its total.
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM SALE").toInt() > 80);
        QVERIFY(
            c->queryValue("SELECT COUNT(*) FROM SALE WHERE DATE_TIME_UPDATED >= CURRENT_DATE").toInt() >= 3);
        QCOMPARE(
            c->queryValue("SELECT COUNT(*) FROM SALE WHERE DATE_TIME_UPDATED < CURRENT_DATE - 91").toInt(),
            0);
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM CHEQUE").toInt() > 0);
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM RECEIVABLE_RECEIVED WHERE CREDIT_NOTE_ID IS NULL").toInt()
            > 3);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM CREDIT_NOTE").toInt(), 1);
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM INVOICE WHERE INVOICE_NO IS NOT NULL").toInt() > 0);
        QVERIFY(
            c->queryValue("SELECT COUNT(*) FROM INVOICE WHERE ACCOUNT_RECEIVABLE_ID_START = 0").toInt() > 0);
        QCOMPARE(
            c->queryValue("SELECT COUNT(*) FROM SALE S WHERE S.TOTAL_AMOUNT <> (SELECT SUM(I.PRICE_SOLD * "
                          "I.QUANTITY) FROM SALE_ITEM I WHERE I.SALE_ID = S.ID)")
                .toInt(),
            0);
        QCOMPARE(
            c->queryValue("SELECT COUNT(*) FROM CATEGORY S WHERE S.PARENT_HIERARCHY <> '' AND NOT EXISTS "
                          "(SELECT 1 FROM CATEGORY P WHERE CAST(P.ID AS VARCHAR(20)) = S.PARENT_HIERARCHY)")
                .toInt(),
            0);
        // New rows continue after the demo's own ids.
        QVERIFY(c->insertReturningId("INSERT INTO PRODUCT (DESCRIPTION) VALUES ('new') RETURNING ID") > 13);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SCHEMA_VERSION").toInt(),
            c->queryValue("SELECT COUNT(DISTINCT VERSION) FROM SCHEMA_VERSION").toInt());
        ZO_DA(DisconnectDB);
    }
};

QTEST_GUILESS_MAIN(TestDemoDatabase)
#include "tst_demodatabase.moc"
