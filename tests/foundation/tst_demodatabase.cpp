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
        // Every product's units match the balance of its receipt.
        QCOMPARE(
            c->queryValue("SELECT COUNT(*) FROM PRODUCT P WHERE (SELECT COUNT(*) FROM PRODUCT_ITEM I "
                          "WHERE I.PRODUCT_ID = P.ID) <> (SELECT SUM(M.QUANTITY) FROM PRODUCT_ITEM_INOUT M "
                          "WHERE M.PRODUCT_ID = P.ID)")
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
