// The data access layer against a real embedded Firebird database: the traps a client library
// sets for a point-of-sale system (counts, NULLs, dates from text, exact money, blobs, editable
// datasets, transactions, stored procedures) and the shared settings table on top of it.

#include "foundation/SharedSettings.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/support/StoppableCheck.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace zo;

class TestDataAccess : public QObject {
    Q_OBJECT
    test::DatabaseFixture* fx = nullptr;
    // The connection every test shares. initTestCase sets it from test::Shared().
    // preparedStatementsAfterAReconnect checks that it is still the object ZO_DA(GetConnection)
    // returns after a reconnect.
    ZoConnection* c = nullptr;

    // How many statements of this text the database holds prepared for the shared connection.
    int preparedCopies(const QString& sql)
    {
        // Counts this attachment's entries in the server's monitoring table whose text matches,
        // passing the text as a parameter. A result of 1 means repeated runs reused one prepared
        // statement instead of preparing new copies.
        return c
            ->queryValue("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                         "AND MON$SQL_TEXT = ?",
                { sql })
            .toInt();
    }

    // Takes the dataset ZO_DA(QueryRecords) hands back through its out-parameter and gives it to a
    // unique_ptr, so each test frees what it asked for.
    std::unique_ptr<ZoDataSet> records(const QString& sql)
    {
        ZoDataSet* ds = nullptr;
        ZO_DA(QueryRecords, sql, ds);
        return std::unique_ptr<ZoDataSet>(ds);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture must exist before test::Shared() and the ZO_DA calls, which all need the
        // created database to be connected.
        fx = new test::DatabaseFixture;
        QVERIFY2(fx->ok, "the test database could not be created");
        c = test::Shared();
        QVERIFY(ZO_DA(IsConnected));
        QCOMPARE(ZO_DA(GetConnection), c); // the same object on every call
    }
    void cleanupTestCase()
    {
        // The shared connection is closed before the fixture is deleted.
        ZO_DA(DisconnectDB);
        delete fx;
    }

    void recordCountIsKnownAtOnce()
    {
        // USER_LEVEL is seeded with IDs 1 to 3. recordCount is asserted straight after the query,
        // before any move, so the count cannot depend on having walked the rows.
        auto ds = records("SELECT ID, NAME FROM USER_LEVEL ORDER BY ID");
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->field("NAME").asString(), QString("Administrator"));
        ds->last();
        QCOMPARE(ds->field("ID").asInteger(), 3);
        ds->next();
        QVERIFY(ds->eof());
        // QueryIfRecordExists returns how many rows match, not a yes or no: two IDs are above 1
        // and none above 100.
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM USER_LEVEL WHERE ID > 1"), 2);
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM USER_LEVEL WHERE ID > 100"), 0);
    }

    void columnsOfEveryRow()
    {
        // texts and integers collect one column over every row. The lookup ignores case ("id"),
        // and an unknown name gives one empty text per row instead of failing.
        auto ds = c->query("SELECT ID, NAME FROM USER_LEVEL WHERE ID <= 2 ORDER BY ID");
        QCOMPARE(ds->texts("NAME"), (QStringList { "Administrator", "Manager" }));
        QCOMPARE(ds->integers("id"), (QList<qint64> { 1, 2 }));
        QCOMPARE(ds->texts("NO_SUCH_FIELD"), (QStringList { "", "" }));
    }

    void nullsAliasesAndAggregates()
    {
        // NULLs read through the typed getters come back as zero or an empty text. Only isNull
        // tells them apart from a real zero.
        auto ds = records("SELECT CAST(NULL AS INTEGER) AS NOTHING, CAST(NULL AS NUMERIC(15,2)) AS NOMONEY, "
                          "CAST(NULL AS VARCHAR(5)) AS NOTEXT FROM RDB$DATABASE");
        QCOMPARE(ds->field("NOTHING").asInteger(), 0);
        QCOMPARE(ds->field("NOMONEY").asFloat(), 0.0);
        QCOMPARE(ds->field("NOMONEY").asMoney().cents(), qint64(0));
        QCOMPARE(ds->field("NOTEXT").asString(), QString());
        QVERIFY(ds->field("NOTHING").isNull());
        // Unnamed aggregate columns are found under the function's name. With IDs 1, 2 and 3 they
        // give 6, 1, 3 and 3.
        auto agg = records("SELECT SUM(ID), MIN(ID), MAX(ID), COUNT(*) FROM USER_LEVEL");
        QCOMPARE(agg->field("SUM").asInteger(), 6);
        QCOMPARE(agg->field("MIN").asInteger(), 1);
        QCOMPARE(agg->field("MAX").asInteger(), 3);
        QCOMPARE(agg->field("COUNT").asInteger(), 3);
        // The first of two columns with one name wins, as in A.*, B.*.
        auto dup = records("SELECT L.ID, F.ID FROM USER_LEVEL L JOIN FEATURE F ON F.ID = 5 WHERE L.ID = 2");
        // L.ID is 2 and F.ID is 5. Reading 2 under both spellings shows the first column wins and
        // the lookup ignores case.
        QCOMPARE(dup->field("ID").asInteger(), 2);
        QCOMPARE(dup->field("id").asInteger(), 2);
    }

    void rawDateTextsStoreTheRightDate_data()
    {
        // Both texts must store 13 December 2026. In the first, 13 can only be the day, since it
        // is no month.
        QTest::addColumn<QString>("text");
        QTest::newRow("dd.mm.yyyy") << "13.12.2026";
        QTest::newRow("yyyy-mm-dd") << "2026-12-13";
    }
    void rawDateTextsStoreTheRightDate()
    {
        QFETCH(QString, text);
        // The user id carries the row's text, so the two data rows insert distinct users.
        const QString id = "date-" + text;
        // InsertRecord takes parallel lists of column names and texts and returns the number of
        // rows inserted.
        QCOMPARE(
            ZO_DA(InsertRecord, "USERS", QStringList { "USER_ID", "BIRTH_DATE", "SALARY", "LEAVE_TAKEN" },
                QStringList { id, text, "", "2.50" }),
            1);
        auto ds = c->query("SELECT BIRTH_DATE, SALARY, LEAVE_TAKEN FROM USERS WHERE USER_ID = ?", { id });
        QCOMPARE(ds->field("BIRTH_DATE").asDate(), QDate(2026, 12, 13));
        QVERIFY(ds->field("SALARY").isNull()); // an empty text goes to a number column as NULL
        // Read as text, the number keeps both of its decimals.
        QCOMPARE(ds->field("LEAVE_TAKEN").asString(), QString("2.50"));
    }

    void insertRefusesBadInput()
    {
        // Lists of different lengths are refused with -1 and nothing is inserted.
        QCOMPARE(ZO_DA(InsertRecord, "USERS", QStringList { "USER_ID" }, QStringList { "a", "b" }), -1);
        // A table name that is more than a name is refused the same way.
        QCOMPARE(
            ZO_DA(InsertRecord, "USERS; DROP TABLE USERS", QStringList { "USER_ID" }, QStringList { "a" }),
            -1);
        // A single quote inside a value is stored as it is and found again by a lookup with a
        // parameter.
        QCOMPARE(ZO_DA(InsertRecord, "USERS", QStringList { "USER_ID" }, QStringList { "O'Neil" }), 1);
        QCOMPARE(c->query("SELECT USER_ID FROM USERS WHERE USER_ID = ?", { "O'Neil" })->recordCount(), 1);
        // A text that cannot become a number is refused, and the reason is left in the
        // connection's lastError.
        QCOMPARE(ZO_DA(InsertRecord, "USERS", QStringList { "SALARY" }, QStringList { "abc" }), -1);
        QVERIFY(!c->lastError().isEmpty());
    }

    void moneyComesBackExact()
    {
        // execute returns the number of rows affected.
        QVERIFY(
            c->execute("INSERT INTO USERS (USER_ID, SALARY) VALUES (?, ?)", { "money", "1234567.89" }) == 1);
        auto ds = c->query("SELECT SALARY, SALARY * 3 AS TRIPLE FROM USERS WHERE USER_ID = 'money'");
        QCOMPARE(ds->field("SALARY").asString(), QString("1234567.89"));
        // Money is read as whole cents: 1234567.89 is 123456789 cents, and three times it,
        // 3703703.67, is 370370367 cents exactly.
        QCOMPARE(ds->field("SALARY").asMoney().cents(), qint64(123456789));
        QCOMPARE(ds->field("TRIPLE").asMoney().cents(), qint64(370370367));
        auto neg = records("SELECT CAST(-0.05 AS NUMERIC(15,2)) AS N FROM RDB$DATABASE");
        // An amount below one unit keeps its sign and its leading zero.
        QCOMPARE(neg->field("N").asString(), QString("-0.05"));
    }

    void blobsBothWays()
    {
        // The value is over 200000 bytes and holds zero bytes, so it must travel as bytes and not
        // end at the first zero.
        QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
        jpeg += QByteArray(200000, '\x01');
        jpeg += QByteArray("\x00\xFF\xD9", 3);
        // Accented letters, a dash and a newline in a text blob must come back character for
        // character.
        const QString text = QString::fromUtf8("Pads for \u00c9lan \u2013 front axle\nsecond line");
        // insertReturningId runs the statement and returns the ID from its RETURNING clause, or -1
        // when it fails (see idsComeFromReturning).
        const qint64 id = c->insertReturningId(
            "INSERT INTO USERS (USER_ID, PHOTO) VALUES (?, ?) RETURNING ID", { "photo", jpeg });
        QVERIFY(id > 0);
        auto ds = c->query("SELECT PHOTO FROM USERS WHERE ID = ?", { id });
        QCOMPARE(ds->field("PHOTO").asBytes(), jpeg);
        const qint64 cat = c->insertReturningId(
            "INSERT INTO CATEGORY (NAME, DESCRIPTION) VALUES (?, ?) RETURNING ID", { "Brakes", text });
        QCOMPARE(c->query("SELECT DESCRIPTION FROM CATEGORY WHERE ID = ?", { cat })
                     ->field("DESCRIPTION")
                     .asString(),
            text);
    }

    void editableDataSetSavesAllOrNothing()
    {
        ZoDataSet* raw = nullptr;
        // QueryRecordsEx gives a dataset that can be edited, checked by isEditable below.
        ZO_DA(QueryRecordsEx, "SELECT * FROM USER_LEVEL WHERE ID = 3", raw);
        std::unique_ptr<ZoDataSet> ds(raw);
        QVERIFY(ds->isEditable());
        // The edit and the insert stay in the dataset until applyUpdates writes them. applyUpdates
        // returns 0 when every row was saved.
        ds->edit();
        ds->setValue("NAME", "Counter");
        ds->insert();
        ds->setValue("NAME", "Store keeper");
        ds->post();
        QCOMPARE(ds->applyUpdates(0), 0);
        ds->last();
        // After saving, the inserted row carries the ID the database gave it.
        QVERIFY(ds->field("ID").asInteger() > 3); // the new row knows its id
        QCOMPARE(c->queryValue("SELECT NAME FROM USER_LEVEL WHERE ID = 3").toString(), QString("Counter"));
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM USER_LEVEL WHERE NAME = 'Store keeper'").toInt(), 1);

        // A failing row (NAME is required) takes the good one back with it.
        ds->first();
        // The edit of ID 3 is valid but the insert leaves NAME NULL. applyUpdates returns 1, and
        // ID 3 still reads Counter, so neither change landed.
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
        // No transaction is open at the start. Every DbTransaction below ends before the slot
        // returns, so later tests start the same way.
        QVERIFY(!c->inTransaction());
        DbTransaction tx(c);
        QVERIFY(tx.begin());
        QVERIFY(c->inTransaction());
        DbTransaction nested(c);
        // While one is open, a second DbTransaction on the same connection cannot begin.
        QVERIFY(!nested.begin()); // a save finds the transaction already open
        // Every operation joins the open transaction.
        QCOMPARE(
            ZO_DA(UpdateRecords, "INSERT INTO SETTINGS (ITEM, SETTING_VALUE) VALUES ('TX_ITEM', 'x')"), 1);
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM SETTINGS WHERE ITEM = 'TX_ITEM'"), 1);
        // The rollback also removes the row inserted through ZO_DA(UpdateRecords), so that call
        // ran inside tx.
        tx.rollback();
        QVERIFY(!c->inTransaction());
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM SETTINGS WHERE ITEM = 'TX_ITEM'"), 0);
        {
            // A DbTransaction left without a commit rolls back when it goes out of scope.
            DbTransaction scoped(c);
            QVERIFY(scoped.begin());
            c->execute("INSERT INTO SETTINGS (ITEM) VALUES ('SCOPED')");
        } // not committed: rolled back
        QCOMPARE(ZO_DA(QueryIfRecordExists, "SELECT * FROM SETTINGS WHERE ITEM = 'SCOPED'"), 0);
    }

    void transactionsAreReadCommitted()
    {
        QString error;
        // A second connection to the same database file acts as another client.
        std::unique_ptr<ZoConnection> other(ZO_DA(OpenConnection, fx->dbPath, "SYSDBA", "x", &error));
        QVERIFY2(other, qPrintable(error));
        DbTransaction tx(c);
        QVERIFY(tx.begin());
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'SEEN'").toInt(), 0);
        // Its insert is counted inside tx straight after execute returns, so it was committed by
        // then.
        QCOMPARE(other->execute("INSERT INTO SETTINGS (ITEM) VALUES ('SEEN')"), 1);
        // A snapshot transaction would still count 0 here.
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'SEEN'").toInt(), 1);
        QVERIFY(tx.commit());
    }

    void idsComeFromReturning()
    {
        // The ID comes from RETURNING and grows with each insert, so b is above a.
        const qint64 a
            = c->insertReturningId("INSERT INTO USER_LEVEL (NAME) VALUES (?) RETURNING ID", { "A" });
        const qint64 b
            = c->insertReturningId("INSERT INTO USER_LEVEL (NAME) VALUES (?) RETURNING ID", { "B" });
        QVERIFY(a > 0 && b > a);
        // NAME may not be NULL, so this insert fails and returns -1 instead of an ID.
        QCOMPARE(
            c->insertReturningId("INSERT INTO USER_LEVEL (NAME) VALUES (NULL) RETURNING ID"), qint64(-1));
        // DeleteRecords takes a table and a WHERE text and returns the number of rows deleted. A
        // table name followed by an alias is refused with -1.
        QCOMPARE(ZO_DA(DeleteRecords, "USER_LEVEL", QString("ID = %1").arg(b)), 1);
        QCOMPARE(ZO_DA(DeleteRecords, "USER_LEVEL X", "1=1"), -1);
    }

    void readsOutsideATransactionStillReachGenerators()
    {
        // GEN_ID advances the generator even with no explicit transaction, so two reads in a row
        // differ by exactly one.
        const qint64 a = c->queryValue("SELECT GEN_ID(GEN_INVOICE_NO, 1) FROM RDB$DATABASE").toLongLong();
        const qint64 b = c->queryValue("SELECT GEN_ID(GEN_INVOICE_NO, 1) FROM RDB$DATABASE").toLongLong();
        QCOMPARE(b, a + 1);
    }

    void timesFilledByTheDatabaseAreWholeSeconds()
    {
        // DATE_TIME_CREATED is left to the database to fill. The value read back has no
        // milliseconds.
        QVERIFY(c->execute("INSERT INTO EVENTLOG (EVENT, MODULE, EVENT_TYPE) VALUES ('e', 'm', 1)") == 1);
        const QDateTime t
            = c->queryValue("SELECT FIRST 1 DATE_TIME_CREATED FROM EVENTLOG ORDER BY ID DESC").toDateTime();
        QVERIFY(t.isValid());
        QCOMPARE(t.time().msec(), 0);
    }

    // The data layer leaves the zone to the program (its main names it before any thread runs):
    // loading the library changes no TZ. The process's first environment is in /proc/self/environ.
    void dataLayerLeavesTheZoneToTheProgram()
    {
        // The entries are separated by zero bytes. If TZ appears more than once, the last one read
        // is kept.
        QFile f(QStringLiteral("/proc/self/environ"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray atStart;
        bool setAtStart = false;
        for (const QByteArray& entry : f.readAll().split('\0'))
            if (entry.startsWith("TZ=")) {
                atStart = entry.mid(3);
                setAtStart = true;
            }
        // Using the data layer here means the library is loaded before the environment is
        // compared.
        QVERIFY(ZO_DA(IsConnected));
        // Both whether TZ is set and its value must match, so setting, clearing or changing it
        // would each fail the test.
        QCOMPARE(qEnvironmentVariableIsSet("TZ"), setAtStart);
        QCOMPARE(qgetenv("TZ"), atStart);
    }

    void storedProcedures()
    {
        // A category and a brand with the known codes FL and AC, and a product tied to both, for
        // the procedure to look up.
        const qint64 cat
            = c->insertReturningId("INSERT INTO CATEGORY (NAME, CODE) VALUES ('Filters', 'FL') RETURNING ID");
        const qint64 brand
            = c->insertReturningId("INSERT INTO BRAND (NAME, CODE) VALUES ('Acme', 'AC') RETURNING ID");
        const qint64 product = c->insertReturningId("INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, "
                                                    "BRAND_ID) VALUES ('Oil filter', ?, ?) RETURNING ID",
            { cat, brand });
        QVERIFY(product > 0);
        // GetStoredProc returns the same object on every call, so each run below sets the
        // procedure name again before its parameter.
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
        // An unknown product still runs, but its outputs are NULL.
        QVERIFY(sp->output("CATEGORY_CODE").isNull());
        // A procedure name carrying more than a name makes execProc fail.
        sp->setProcName("GET_STOCK_ID_INFO; DROP TABLE PRODUCT");
        QVERIFY(!sp->execProc());
        // A selectable procedure is read like a table in a SELECT through QueryRecords.
        auto rows = records(QString("SELECT * FROM GET_PRODUCT(%1)").arg(product));
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(rows->field("CAT_NAME").asString(), QString("Filters"));
    }

    void failedQueryGivesAnEmptyDataSet()
    {
        // A failed query still gives a dataset: empty, with the server's message in its own
        // lastError.
        auto ds = records("SELECT NO_SUCH_COLUMN FROM USERS");
        QVERIFY(ds);
        QCOMPARE(ds->recordCount(), 0);
        QVERIFY(!ds->lastError().isEmpty());
        QCOMPARE(ZO_DA(UpdateRecords, "UPDATE NO_SUCH_TABLE SET X = 1"), -1);
        // A placeholder with an empty value list is an error (-1), not a run with NULL.
        QCOMPARE(c->execute("SELECT 1 FROM RDB$DATABASE WHERE 1 = ?", {}), -1); // missing value
    }

    void oneStatementManyValues()
    {
        // Prepared once, run with values of other types, with NULL, and with longer texts; values
        // of the kinds it last ran with travel in the layout it keeps.
        const QString sql = "SELECT COUNT(*) FROM USER_LEVEL WHERE ID <= ?";
        // Only IDs 1 to 3 are at or below 3, so each count is how many of them the value reaches.
        // "03" gives 3, 2.0 gives 2, and NULL matches nothing, giving 0.
        const QList<QPair<QVariant, int>> cases { { 1, 1 }, { QString("2"), 2 }, { QString("3"), 3 },
            { qlonglong(0), 0 }, { QVariant(), 0 }, { 2.0, 2 }, { 3, 3 }, { 1, 1 }, { QString("03"), 3 } };
        for (const auto& [value, count] : cases)
            QCOMPARE(c->queryValue(sql, { value }).toInt(), count);
        // All nine runs, with their changing value types, share one prepared copy.
        QCOMPARE(preparedCopies(sql), 1);
        const QString insert = "INSERT INTO SETTINGS (ITEM, SETTING_VALUE) VALUES (?, ?)";
        // A 300-character value follows a one-character one, then NULL, then a quote, all through
        // one statement text.
        const QList<QPair<QString, QVariant>> rows { { "REUSE_A", "x" }, { "REUSE_B", QString(300, 'y') },
            { "REUSE_C", QVariant() }, { "REUSE_D", "O'Neil" } };
        for (const auto& [item, value] : rows)
            QCOMPARE(c->execute(insert, { item, value }), 1);
        // Each value must come back as written, with NULL returned as an empty QVariant.
        for (const auto& [item, value] : rows)
            QCOMPARE(c->queryValue("SELECT SETTING_VALUE FROM SETTINGS WHERE ITEM = ?", { item }), value);
    }

    // A lock held by another transaction, in each wording the client gives it, is told from a
    // real failure (callers then wait or say "busy" instead of "failed").
    void lockConflictsToldFromFailures_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("conflict");
        QTest::newRow("no wait")
            << "lock conflict on no wait transaction\n-concurrent transaction number is 77" << true;
        QTest::newRow("wait timed out")
            << "lock time-out on wait transaction\n-concurrent transaction number is 9" << true;
        QTest::newRow("deadlock") << "deadlock\n-update conflicts with concurrent update" << true;
        // Matching ignores case: this text is the deadlock row's second line in other capitals.
        QTest::newRow("update conflict") << "Update Conflicts With Concurrent Update" << true;
        QTest::newRow("constraint") << "violation of PRIMARY or UNIQUE KEY constraint \"PK_SALE\"" << false;
        // A lost connection is a real failure, not a lock.
        QTest::newRow("lost connection") << "Error writing data to the connection." << false;
        // An empty message is no conflict.
        QTest::newRow("none") << QString() << false;
    }
    void lockConflictsToldFromFailures()
    {
        QFETCH(QString, error);
        QFETCH(bool, conflict);
        // IsLockConflict decides from the message text alone.
        QCOMPARE(IsLockConflict(error), conflict);
    }

    void preparedStatementsAfterAReconnect()
    {
        const QString sql = "SELECT ID, NAME FROM USER_LEVEL WHERE ID <= ? ORDER BY ID";
        const QStringList two { "Administrator", "Manager" };
        QCOMPARE(c->query(sql, { 2 })->texts("NAME"), two);
        // After the disconnect, c stays a valid object. A query on it gives an empty dataset with
        // an error.
        ZO_DA(DisconnectDB);
        QVERIFY(!ZO_DA(IsConnected));
        auto closed = c->query(sql, { 2 });
        QVERIFY(closed->isEmpty());
        QVERIFY(!closed->lastError().isEmpty());
        // ConnectDB opens the same ZoConnection object again, so the pointer kept in c still
        // works.
        QVERIFY(ZO_DA(ConnectDB, fx->dbPath, "SYSDBA", "masterkey", nullptr));
        QCOMPARE(ZO_DA(GetConnection), c);
        QCOMPARE(c->query(sql, { 2 })->texts("NAME"), two);
        QCOMPARE(c->query(sql, { 1 })->texts("NAME"), QStringList { "Administrator" });
        // After the reconnect, the statement is prepared once more and then reused, so the server
        // holds a single copy for this attachment.
        QCOMPARE(preparedCopies(sql), 1);
    }

    void streamedRowsAreTheBufferedRows()
    {
        QByteArray photo("\xFF\xD8\x00", 3);
        photo += QByteArray(70000, '\x02');
        // Five users. Row 2 has a NULL salary and row 3 a NULL photo, so the comparison covers
        // NULLs, blobs, dates and accented text.
        for (int i = 0; i < 5; ++i)
            QVERIFY(
                c->insertReturningId("INSERT INTO USERS (USER_ID, SALARY, BIRTH_DATE, PHOTO, FULLNAME) "
                                     "VALUES (?, ?, ?, ?, ?) RETURNING ID",
                    { QString("stream-%1").arg(i), i == 2 ? QVariant() : QVariant(QString("%1.05").arg(i)),
                        QDate(1990 + i, 2, 28), i == 3 ? QVariant() : QVariant(photo),
                        QString::fromUtf8("Pads \u00c9lan %1").arg(i) })
                > 0);
        const QString sql = "SELECT ID, USER_ID, SALARY, BIRTH_DATE, PHOTO, FULLNAME FROM USERS "
                            "WHERE USER_ID STARTING WITH ? ORDER BY ID";
        auto ds = c->query(sql, { "stream-" });
        QCOMPARE(ds->recordCount(), 5);
        QVector<QVector<QVariant>> streamed;
        QStringList salaries;
        // forEachRow passes each row to the callback without building a dataset. Returning true
        // asks for the next row, and the call returns true when the read ends without error.
        QVERIFY(c->forEachRow(sql, { "stream-" }, [&](const ZoRecord& row) {
            streamed << row.values();
            salaries << row.field("salary").asString();
            return true;
        }));
        QCOMPARE(streamed.size(), ds->recordCount());
        // Each streamed row must hold exactly the values of the matching buffered row.
        for (int i = 0; i < streamed.size(); ++i)
            QCOMPARE(streamed[i], ds->rows()[i].values);
        // The lowercase field name still finds SALARY. Row 2's NULL reads as an empty text, and
        // the others keep two decimals.
        QCOMPARE(salaries, (QStringList { "0.05", "1.05", "", "3.05", "4.05" }));

        // The callback stops the read; the connection and the same statement serve it meanwhile.
        int seen = 0;
        // The callback returns true after the first row and false after the second. seen ends at
        // 2, and forEachRow still reports success.
        QVERIFY(c->forEachRow(sql, { "stream-" }, [&](const ZoRecord&) { return ++seen < 2; }));
        QCOMPARE(seen, 2);
        int inner = 0;
        // During the stream, the same connection runs the same query again and an update. Five
        // outer rows times five inner rows gives 25.
        QVERIFY(c->forEachRow(sql, { "stream-" }, [&](const ZoRecord& row) {
            inner += c->query(sql, { "stream-" })->recordCount();
            return c->execute(
                       "UPDATE USERS SET CITY = ? WHERE ID = ?", { "Ipoh", row.field("ID").asInteger() })
                == 1;
        }));
        QCOMPARE(inner, 25);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM USERS WHERE CITY = 'Ipoh'").toInt(), 5);
        QCOMPARE(c->query(sql, { "stream-" })->recordCount(), 5);

        // A statement that cannot be prepared makes forEachRow return false and leaves the error
        // on the connection.
        QVERIFY(!c->forEachRow("SELECT NO_SUCH_COLUMN FROM USERS", {}, [](const ZoRecord&) { return true; }));
        QVERIFY(!c->lastError().isEmpty());
    }

    // A stop ends a long statement at once, the connection serves the next one as before, and a
    // cancel with nothing running leaves no trace.
    void stoppableReadEndsALongStatement()
    {
        // CheckStoppableRead returns an empty text when everything it checks held, otherwise a
        // description of the problem.
        const QString problem = test::CheckStoppableRead(*c);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void lastErrorBelongsToTheLastOperation()
    {
        auto failed = c->query("SELECT NO_SUCH_COLUMN FROM USER_LEVEL");
        QVERIFY(!failed->lastError().isEmpty());
        // Each operation that succeeds after a failure leaves no error behind, an empty read too.
        const QList<QPair<const char*, std::function<bool()>>> operations {
            { "query", [&] { return c->query("SELECT ID FROM USER_LEVEL WHERE ID < 0")->isEmpty(); } },
            { "queryValue",
                [&] { return c->queryValue("SELECT ID FROM USER_LEVEL WHERE ID < 0").isNull(); } },
            { "forEachRow",
                [&] {
                    // Runs over no rows, so the callback is never called and only the cleared
                    // error is tested.
                    return c->forEachRow(
                        "SELECT ID FROM USER_LEVEL WHERE ID < 0", {}, [](const ZoRecord&) { return true; });
                } },
            { "execute", [&] { return c->execute("UPDATE USER_LEVEL SET NAME = NAME WHERE ID < 0") == 0; } },
            { "QueryIfRecordExists",
                [&] { return ZO_DA(QueryIfRecordExists, "SELECT * FROM USER_LEVEL WHERE ID < 0") == 0; } },
            { "startTransaction", [&] { return c->startTransaction() && c->rollback(); } },
        };
        // Before each operation a failing execute sets lastError, so an operation passes only if
        // its own success clears it.
        for (const auto& [name, operation] : operations) {
            QCOMPARE(c->execute("UPDATE NO_SUCH_TABLE SET X = 1"), -1);
            QVERIFY2(!c->lastError().isEmpty(), name);
            QVERIFY2(operation(), name);
            QVERIFY2(c->lastError().isEmpty(), name);
        }
        // The dataset's error stays with the dataset after later successes clear the connection's
        // error.
        QVERIFY(!failed->lastError().isEmpty()); // a dataset keeps its own
    }

    void tableDroppedAndMadeAgain()
    {
        // CREATE and DROP return a count of zero or more on success, not necessarily 1.
        QVERIFY(c->execute("CREATE TABLE T_SHAPE (A INTEGER)") >= 0);
        QCOMPARE(c->execute("INSERT INTO T_SHAPE VALUES (1)"), 1);
        const QString sql = "SELECT * FROM T_SHAPE";
        QCOMPARE(c->query(sql)->fieldCount(), 1);
        // The statement kept prepared does not keep the table from being dropped.
        QVERIFY2(c->execute("DROP TABLE T_SHAPE") >= 0, qPrintable(c->lastError()));
        // Once the table is dropped, the kept statement gives an error instead of reading rows.
        QVERIFY(!c->query(sql)->lastError().isEmpty());
        QVERIFY(c->execute("CREATE TABLE T_SHAPE (A INTEGER, B VARCHAR(5))") >= 0);
        QCOMPARE(c->execute("INSERT INTO T_SHAPE VALUES (2, 'b')"), 1);
        // The same text must now read the new two-column table, not the shape it was first
        // prepared for.
        auto ds = c->query(sql);
        QVERIFY2(ds->lastError().isEmpty(), qPrintable(ds->lastError()));
        QCOMPARE(ds->fieldCount(), 2);
        QCOMPARE(ds->field("B").asString(), QString("b"));
    }

    void readsOutsideATransactionSeeEveryCommit()
    {
        QString error;
        std::unique_ptr<ZoConnection> other(ZO_DA(OpenConnection, fx->dbPath, "SYSDBA", "x", &error));
        QVERIFY2(other, qPrintable(error));
        const QString sql = "SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'FRESH'";
        QCOMPARE(c->queryValue(sql).toInt(), 0);
        QCOMPARE(other->execute("INSERT INTO SETTINGS (ITEM) VALUES ('FRESH')"), 1);
        // A read outside a transaction sees the other connection's commit at once.
        QCOMPARE(c->queryValue(sql).toInt(), 1);
        QCOMPARE(c->execute("DELETE FROM SETTINGS WHERE ITEM = 'FRESH'"), 1);
        // The delete by c, outside any transaction, is seen by the other connection straight away,
        // so it was committed.
        QCOMPARE(other->queryValue(sql).toInt(), 0);

        // The reads share one transaction, which gives way to a transaction of the caller's and
        // ends by itself after a moment of rest.
        const qint64 id = c->queryValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toLongLong();
        const auto transactions = [&] {
            return other
                ->queryValue("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ?", { id })
                .toInt();
        };
        // The reads above left exactly one transaction open for c.
        QCOMPARE(transactions(), 1);
        {
            DbTransaction tx(c);
            QVERIFY(tx.begin());
            QCOMPARE(c->queryValue(sql).toInt(), 0);
            // Still one: inside tx, the reading transaction does not run beside the caller's.
            QCOMPARE(transactions(), 1);
        }
        QCOMPARE(c->queryValue(sql).toInt(), 0);
        QCOMPARE(transactions(), 1);
        // Waits up to 10 seconds for the idle reading transaction to end on its own.
        QTRY_COMPARE_WITH_TIMEOUT(transactions(), 0, 10000);
        QCOMPARE(c->queryValue(sql).toInt(), 0);
    }

    void sharedSettings()
    {
        // The recorder collects messages meant for the user. Every check here expects none.
        test::MessageRecorder recorder;
        // Reading a missing setting returns an empty text and creates its row, so the second read
        // finds the same single row.
        QCOMPARE(GetSetting(*c, "POLE_BANNER"), QString());
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'POLE_BANNER'").toInt(), 1);
        QCOMPARE(GetSetting(*c, "POLE_BANNER"), QString());
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'POLE_BANNER'").toInt(), 1);
        QVERIFY(SetSetting(*c, "POLE_BANNER", "Welcome to O'Neil's parts"));
        QCOMPARE(GetSetting(*c, "POLE_BANNER"), QString("Welcome to O'Neil's parts"));
        // Setting a new item creates exactly one row.
        QVERIFY(SetSetting(*c, "COMPANY_LOGO", "/srv/logo.bmp"));
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS WHERE ITEM = 'COMPANY_LOGO'").toInt(), 1);
        QVERIFY(recorder.messages.isEmpty());
        const int before = c->queryValue("SELECT COUNT(*) FROM SETTINGS").toInt();
        // A refused write says why and shows nothing itself: the window shows it.
        QCOMPARE(SetSetting(*c, "", "x").problem, QStringLiteral("Setting name cannot be blank!"));
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SETTINGS").toInt(), before);
    }
};

// QTEST_GUILESS_MAIN runs the slots in the order they are declared, so later tests see rows
// earlier ones left, such as the USER_LEVEL rows above ID 3.
QTEST_GUILESS_MAIN(TestDataAccess)
#include "tst_dataaccess.moc"
