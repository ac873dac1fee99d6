// The data access layer against a real embedded Firebird database: the traps a client library
// sets for a point-of-sale system (counts, NULLs, dates from text, exact money, blobs, editable
// datasets, transactions, stored procedures) and the shared settings table on top of it.

#include "foundation/SharedSettings.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace zo;

class TestDataAccess : public QObject {
    Q_OBJECT
    test::DatabaseFixture* fx = nullptr;
    ZoConnection* c = nullptr;

    std::unique_ptr<ZoDataSet> records(const QString& sql)
    {
        ZoDataSet* ds = nullptr;
        ZO_DA(QueryRecords, sql, ds);
        return std::unique_ptr<ZoDataSet>(ds);
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = new test::DatabaseFixture;
        QVERIFY2(fx->ok, "the test database could not be created");
        c = test::Shared();
        QVERIFY(ZO_DA(IsConnected));
        QCOMPARE(ZO_DA(GetConnection), c);  // the same object on every call
    }
    void cleanupTestCase()
    {
        ZO_DA(DisconnectDB);
        delete fx;
    }

    void recordCountIsKnownAtOnce()
    {
        auto ds = records("SELECT ID, NAME FROM USER_LEVEL ORDER BY ID");
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->field("NAME").asString(), QString("Administrator"));
        ds->last();
        QCOMPARE(ds->field("ID").asInteger(), 3);
        ds->next();
        QVERIFY(ds->eof());
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM USER_LEVEL WHERE ID > 1"), 2);
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM USER_LEVEL WHERE ID > 100"), 0);
    }

    void columnsOfEveryRow()
    {
        auto ds = c->query("SELECT ID, NAME FROM USER_LEVEL WHERE ID <= 2 ORDER BY ID");
        QCOMPARE(ds->texts("NAME"), (QStringList { "Administrator", "Manager" }));
        QCOMPARE(ds->integers("id"), (QList<qint64> { 1, 2 }));
        QCOMPARE(ds->texts("NO_SUCH_FIELD"), (QStringList { "", "" }));
    }

    void nullsAliasesAndAggregates()
    {
        auto ds = records("SELECT CAST(NULL AS INTEGER) AS NOTHING, CAST(NULL AS NUMERIC(15,2)) AS NOMONEY, "
                          "CAST(NULL AS VARCHAR(5)) AS NOTEXT FROM RDB$DATABASE");
        QCOMPARE(ds->field("NOTHING").asInteger(), 0);
        QCOMPARE(ds->field("NOMONEY").asFloat(), 0.0);
        QCOMPARE(ds->field("NOMONEY").asMoney().cents(), qint64(0));
        QCOMPARE(ds->field("NOTEXT").asString(), QString());
        QVERIFY(ds->field("NOTHING").isNull());
        auto agg = records("SELECT SUM(ID), MIN(ID), MAX(ID), COUNT(*) FROM USER_LEVEL");
        QCOMPARE(agg->field("SUM").asInteger(), 6);
        QCOMPARE(agg->field("MIN").asInteger(), 1);
        QCOMPARE(agg->field("MAX").asInteger(), 3);
        QCOMPARE(agg->field("COUNT").asInteger(), 3);
        // The first of two columns with one name wins, as in A.*, B.*.
        auto dup = records("SELECT L.ID, F.ID FROM USER_LEVEL L JOIN FEATURE F ON F.ID = 5 WHERE L.ID = 2");
        QCOMPARE(dup->field("ID").asInteger(), 2);
        QCOMPARE(dup->field("id").asInteger(), 2);
    }

    void rawDateTextsStoreTheRightDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("dd.mm.yyyy") << "13.12.2026";
        QTest::newRow("yyyy-mm-dd") << "2026-12-13";
    }
    void rawDateTextsStoreTheRightDate()
    {
        QFETCH(QString, text);
        const QString id = "date-" + text;
        QCOMPARE(ZO_DA(InsertRecord, "USERS", QStringList { "USER_ID", "BIRTH_DATE", "SALARY", "LEAVE_TAKEN" },
                       QStringList { id, text, "", "2.50" }),
                 1);
        auto ds = c->query("SELECT BIRTH_DATE, SALARY, LEAVE_TAKEN FROM USERS WHERE USER_ID = ?", { id });
        QCOMPARE(ds->field("BIRTH_DATE").asDate(), QDate(2026, 12, 13));
        QVERIFY(ds->field("SALARY").isNull());  // an empty text goes to a number column as NULL
        QCOMPARE(ds->field("LEAVE_TAKEN").asString(), QString("2.50"));
    }

    void insertRefusesBadInput()
    {
        QCOMPARE(ZO_DA(InsertRecord, "USERS", QStringList { "USER_ID" }, QStringList { "a", "b" }), -1);
        QCOMPARE(ZO_DA(InsertRecord, "USERS; DROP TABLE USERS", QStringList { "USER_ID" }, QStringList { "a" }), -1);
        QCOMPARE(ZO_DA(InsertRecord, "USERS", QStringList { "USER_ID" }, QStringList { "O'Neil" }), 1);
        QCOMPARE(c->query("SELECT USER_ID FROM USERS WHERE USER_ID = ?", { "O'Neil" })->recordCount(), 1);
        QCOMPARE(ZO_DA(InsertRecord, "USERS", QStringList { "SALARY" }, QStringList { "abc" }), -1);
        QVERIFY(!c->lastError().isEmpty());
    }

    void moneyComesBackExact()
    {
        QVERIFY(c->execute("INSERT INTO USERS (USER_ID, SALARY) VALUES (?, ?)", { "money", "1234567.89" }) == 1);
        auto ds = c->query("SELECT SALARY, SALARY * 3 AS TRIPLE FROM USERS WHERE USER_ID = 'money'");
        QCOMPARE(ds->field("SALARY").asString(), QString("1234567.89"));
        QCOMPARE(ds->field("SALARY").asMoney().cents(), qint64(123456789));
        QCOMPARE(ds->field("TRIPLE").asMoney().cents(), qint64(370370367));
        auto neg = records("SELECT CAST(-0.05 AS NUMERIC(15,2)) AS N FROM RDB$DATABASE");
        QCOMPARE(neg->field("N").asString(), QString("-0.05"));
    }

    void blobsBothWays()
    {
        QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
        jpeg += QByteArray(200000, '\x01');
        jpeg += QByteArray("\x00\xFF\xD9", 3);
        const QString text = QString::fromUtf8("Pads for \u00c9lan \u2013 front axle\nsecond line");
        const qint64 id = c->insertReturningId("INSERT INTO USERS (USER_ID, PHOTO) VALUES (?, ?) RETURNING ID",
                                               { "photo", jpeg });
        QVERIFY(id > 0);
        auto ds = c->query("SELECT PHOTO FROM USERS WHERE ID = ?", { id });
        QCOMPARE(ds->field("PHOTO").asBytes(), jpeg);
        const qint64 cat = c->insertReturningId("INSERT INTO CATEGORY (NAME, DESCRIPTION) VALUES (?, ?) RETURNING ID",
                                                { "Brakes", text });
        QCOMPARE(c->query("SELECT DESCRIPTION FROM CATEGORY WHERE ID = ?", { cat })->field("DESCRIPTION").asString(), text);
    }

    void editableDataSetSavesAllOrNothing()
    {
        ZoDataSet* raw = nullptr;
        ZO_DA(QueryRecordsEx, "SELECT * FROM USER_LEVEL WHERE ID = 3", raw);
        std::unique_ptr<ZoDataSet> ds(raw);
        QVERIFY(ds->isEditable());
        ds->edit();
        ds->setValue("NAME", "Counter");
        ds->insert();
        ds->setValue("NAME", "Store keeper");
        ds->post();
        QCOMPARE(ds->applyUpdates(0), 0);
        ds->last();
        QVERIFY(ds->field("ID").asInteger() > 3);  // the new row knows its id
        QCOMPARE(c->queryValue("SELECT NAME FROM USER_LEVEL WHERE ID = 3").toString(), QString("Counter"));
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM USER_LEVEL WHERE NAME = 'Store keeper'").toInt(), 1);

        // A failing row (NAME is required) takes the good one back with it.
        ds->first();
        ds->edit();
        ds->setValue("NAME", "Changed");
        ds->insert();
        ds->setValue("NAME", QVariant());
        QCOMPARE(ds->applyUpdates(0), 1);
        QVERIFY(!ds->lastError().isEmpty());
        QCOMPARE(c->queryValue("SELECT NAME FROM USER_LEVEL WHERE ID = 3").toString(), QString("Counter"));
    }

    void transactionsOnTheSharedConnection()
    {
        QVERIFY(!c->inTransaction());
        DbTransaction tx(c);
        QVERIFY(tx.begin());
        QVERIFY(c->inTransaction());
        DbTransaction nested(c);
        QVERIFY(!nested.begin());  // a save finds the transaction already open
        // Every operation joins the open transaction.
        QCOMPARE(ZO_DA(UpdateRecords, "INSERT INTO SETTINGS (ITEM, SETTING_VALUE) VALUES ('TX_ITEM', 'x')"), 1);
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM SETTINGS WHERE ITEM = 'TX_ITEM'"), 1);
        tx.rollback();
        QVERIFY(!c->inTransaction());
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM SETTINGS WHERE ITEM = 'TX_ITEM'"), 0);
        {
            DbTransaction scoped(c);
            QVERIFY(scoped.begin());
            c->execute("INSERT INTO SETTINGS (ITEM) VALUES ('SCOPED')");
        }  // not committed: rolled back
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM SETTINGS WHERE ITEM = 'SCOPED'"), 0);
    }

    void transactionsAreReadCommitted()
    {
        QString error;
        std::unique_ptr<ZoConnection> other(ZO_DA(OpenConnection, fx->dbPath, "SYSDBA", "x", &error));
        QVERIFY2(other, qPrintable(error));
        DbTransaction tx(c);
        QVERIFY(tx.begin());
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'SEEN'").toInt(), 0);
        QCOMPARE(other->execute("INSERT INTO SETTINGS (ITEM) VALUES ('SEEN')"), 1);
        // A snapshot transaction would still count 0 here.
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'SEEN'").toInt(), 1);
        QVERIFY(tx.commit());
    }

    void idsComeFromReturning()
    {
        const qint64 a = c->insertReturningId("INSERT INTO USER_LEVEL (NAME) VALUES (?) RETURNING ID", { "A" });
        const qint64 b = c->insertReturningId("INSERT INTO USER_LEVEL (NAME) VALUES (?) RETURNING ID", { "B" });
        QVERIFY(a > 0 && b > a);
        QCOMPARE(c->insertReturningId("INSERT INTO USER_LEVEL (NAME) VALUES (NULL) RETURNING ID"), qint64(-1));
        QCOMPARE(ZO_DA(DeleteRecords, "USER_LEVEL", QString("ID = %1").arg(b)), 1);
        QCOMPARE(ZO_DA(DeleteRecords, "USER_LEVEL X", "1=1"), -1);
    }

    void readsOutsideATransactionStillReachGenerators()
    {
        const qint64 a = c->queryValue("SELECT GEN_ID(GEN_INVOICE_NO, 1) FROM RDB$DATABASE").toLongLong();
        const qint64 b = c->queryValue("SELECT GEN_ID(GEN_INVOICE_NO, 1) FROM RDB$DATABASE").toLongLong();
        QCOMPARE(b, a + 1);
    }

    void timesFilledByTheDatabaseAreWholeSeconds()
    {
        QVERIFY(c->execute("INSERT INTO EVENTLOG (EVENT, MODULE, EVENT_TYPE) VALUES ('e', 'm', 1)") == 1);
        const QDateTime t = c->queryValue("SELECT FIRST 1 DATE_TIME_CREATED FROM EVENTLOG ORDER BY ID DESC").toDateTime();
        QVERIFY(t.isValid());
        QCOMPARE(t.time().msec(), 0);
    }

    void storedProcedures()
    {
        const qint64 cat = c->insertReturningId("INSERT INTO CATEGORY (NAME, CODE) VALUES ('Filters', 'FL') RETURNING ID");
        const qint64 brand = c->insertReturningId("INSERT INTO BRAND (NAME, CODE) VALUES ('Acme', 'AC') RETURNING ID");
        const qint64 product = c->insertReturningId(
            "INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID) VALUES ('Oil filter', ?, ?) RETURNING ID", { cat, brand });
        QVERIFY(product > 0);
        ZoStoredProc* sp = ZO_DA(GetStoredProc);
        QCOMPARE(sp, ZO_DA(GetStoredProc));
        sp->setProcName("GET_STOCK_ID_INFO");
        sp->setParam("PRODUCT_ID", product);
        QVERIFY2(sp->execProc(), qPrintable(sp->lastError()));
        QCOMPARE(sp->output("CATEGORY_CODE").asString(), QString("FL"));
        QCOMPARE(sp->output("BRAND_CODE").asString(), QString("AC"));
        sp->setProcName("GET_STOCK_ID_INFO");
        sp->setParam("PRODUCT_ID", 999999);
        QVERIFY(sp->execProc());
        QVERIFY(sp->output("CATEGORY_CODE").isNull());
        sp->setProcName("GET_STOCK_ID_INFO; DROP TABLE PRODUCT");
        QVERIFY(!sp->execProc());
        auto rows = records(QString("SELECT * FROM GET_PRODUCT(%1)").arg(product));
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(rows->field("CAT_NAME").asString(), QString("Filters"));
    }

    void failedQueryGivesAnEmptyDataSet()
    {
        auto ds = records("SELECT NO_SUCH_COLUMN FROM USERS");
        QVERIFY(ds);
        QCOMPARE(ds->recordCount(), 0);
        QVERIFY(!ds->lastError().isEmpty());
        QCOMPARE(ZO_DA(UpdateRecords, "UPDATE NO_SUCH_TABLE SET X = 1"), -1);
        QCOMPARE(c->execute("SELECT 1 FROM RDB$DATABASE WHERE 1 = ?", {}), -1);  // missing value
    }

    void sharedSettings()
    {
        test::MessageRecorder recorder;
        QCOMPARE(GetSetting("POLE_BANNER"), QString());
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'POLE_BANNER'").toInt(), 1);
        QCOMPARE(GetSetting("POLE_BANNER"), QString());
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'POLE_BANNER'").toInt(), 1);
        QVERIFY(SetSetting("POLE_BANNER", "Welcome to O'Neil's parts"));
        QCOMPARE(GetSetting("POLE_BANNER"), QString("Welcome to O'Neil's parts"));
        QVERIFY(SetSetting("COMPANY_LOGO", "/srv/logo.bmp"));
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'COMPANY_LOGO'").toInt(), 1);
        QVERIFY(recorder.messages.isEmpty());
        const int before = c->queryValue("SELECT COUNT(*) FROM SETTINGS").toInt();
        QVERIFY(!SetSetting("", "x"));
        QCOMPARE(recorder.texts(), QStringList { "Setting name cannot be blank!" });
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS").toInt(), before);
    }
};

QTEST_GUILESS_MAIN(TestDataAccess)
#include "tst_dataaccess.moc"
