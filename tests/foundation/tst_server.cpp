// The server:path form against a real Firebird server on 127.0.0.1, which scripts/test.sh
// starts (its address, login and a folder the server may write come in ZENTORO_TEST_SERVER*).

#include "foundation/binding/zoDaHeader.h"
#include "report/ReportLaunch.h"
#include "tests/support/StoppableCheck.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;

// Qt Test runs these slots in declaration order, and later ones rely on earlier ones:
// documentsReadWithTheLoginInUse expects the shared connection still open from the two tests
// before it. user and password are set only by CreateServerTestDatabase and are used for every
// login after it.
class TestServer : public QObject {
    Q_OBJECT
    QString user, password, dbPath;

private Q_SLOTS:
    void initTestCase()
    {
        // The binding must be loaded before any ZO_DA call below.
        zoDa::binding().load();
        QString error;
        dbPath = test::CreateServerTestDatabase("server", user, password, error);
        QVERIFY2(!dbPath.isEmpty(), qPrintable(error));
    }

    void wrongPasswordIsRefused()
    {
        // A refused login must leave no shared connection behind.
        QVERIFY(!ZO_DA(ConnectDB, dbPath, user, password + "-wrong", nullptr));
        QVERIFY(!ZO_DA(IsConnected));
        QString error;
        // Unlike ConnectDB, OpenConnection reports why it failed through the error string.
        QVERIFY(!ZO_DA(OpenConnection, dbPath, user, "nope", &error));
        QVERIFY(!error.isEmpty());
    }

    void sharedConnectionThroughTheServer()
    {
        QVERIFY(ZO_DA(ConnectDB, dbPath, user, password, nullptr));
        ZoConnection* c = ZO_DA(GetConnection);
        QCOMPARE(c->databasePath(), dbPath);
        // The fresh database holds exactly one 'admin' user.
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'admin'").toInt(), 1);
        // The apostrophe checks that the value reaches the server intact; 1 is the count of rows
        // inserted.
        QCOMPARE(
            ZO_DA(InsertRecord, "CUSTOMER", QStringList { "COMPANY_NAME" }, QStringList { "Lim O'Neil" }), 1);
        // A second workstation sees what the first committed.
        QString error;
        // OpenConnection makes a separate attachment that the caller owns, so unique_ptr closes
        // it.
        std::unique_ptr<ZoConnection> other(ZO_DA(OpenConnection, dbPath, user, password, &error));
        QVERIFY2(other, qPrintable(error));
        QCOMPARE(
            other->queryValue("SELECT COMPANY_NAME FROM CUSTOMER WHERE COMPANY_NAME = ?", { "Lim O'Neil" })
                .toString(),
            QString("Lim O'Neil"));
    }

    // A stop cancels a long statement through the server as well.
    void stoppableReadThroughTheServer()
    {
        QVERIFY(ZO_DA(ConnectDB, dbPath, user, password, nullptr));
        // An empty result means the check found no problem.
        const QString problem = test::CheckStoppableRead(*ZO_DA(GetConnection));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The shared connection opened by the tests above is still attached here.
    void documentsReadWithTheLoginInUse()
    {
        // The deliverable's default password is wrong for this server; the document must still
        // read its data, with the login the shared connection actually used.
        QVERIFY(ZO_DA(IsConnected));
        // DatabasePassword, ReportDBPath and AppFolder are the globals ReportLaunch reads; the
        // template is written into AppFolder.
        DatabasePassword = QStringLiteral("not-the-password");
        ReportDBPath = dbPath;
        QTemporaryDir dir;
        AppFolder = dir.path();
        QFile t(dir.filePath("who.fr3"));
        QVERIFY(t.open(QIODevice::WriteOnly));
        // The dataset selects the level-1 user, which the page should show as "User admin".
        t.write("{{#dataset U()}}SELECT USER_ID FROM USERS WHERE USER_LEVEL_ID = 1{{/dataset}}<p>User "
                "{{U.USER_ID}}</p>");
        t.close();
        test::MessageRecorder recorder;
        ReportLaunch launch(test::Shared(), "who.fr3");
        const QString pdf = dir.filePath("who.pdf");
        QVERIFY2(launch.exportPdf(pdf), qPrintable(launch.lastError()));
        QProcess p;
        // With "-" as its output, pdftotext writes the text to standard output.
        p.start("pdftotext", { pdf, "-" });
        QVERIFY(p.waitForFinished());
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains("User admin"));
        // Any message box raised during the export would have been recorded here.
        QVERIFY(recorder.messages.isEmpty());
        ZO_DA(DisconnectDB);
        QVERIFY(!ZO_DA(IsConnected));
    }

    void lostConnectionIsMadeAgain()
    {
        QVERIFY(ZO_DA(ConnectDB, dbPath, user, password, nullptr));
        ZoConnection* c = ZO_DA(GetConnection);
        QStringList told;
        // The handler writes to the local told list, so the scope guard clears it before told goes
        // out of scope.
        c->setConnectionLostHandler([&](const QString& message) { told << message; });
        const auto forgetHandler = qScopeGuard([c] { c->setConnectionLostHandler(nullptr); });
        QString error;
        // A second attachment is needed to end c's attachment from outside.
        std::unique_ptr<ZoConnection> admin(ZO_DA(OpenConnection, dbPath, user, password, &error));
        QVERIFY2(admin, qPrintable(error));
        const QString count = "SELECT COUNT(*) FROM CUSTOMER WHERE COMPANY_NAME STARTING WITH ?";
        const QString insert = "INSERT INTO CUSTOMER (COMPANY_NAME) VALUES (?)";

        // Outside a transaction a read and a write each find the connection gone and make it again.
        QCOMPARE(c->queryValue(count, { "Lost" }).toInt(), 0);
        endAttachment(admin.get(), c);
        // The read reconnects on its own and leaves no error.
        QCOMPARE(c->queryValue(count, { "Lost" }).toInt(), 0);
        QVERIFY(c->lastError().isEmpty());
        endAttachment(admin.get(), c);
        QCOMPARE(c->execute(insert, { "Lost outside" }), 1);
        // The admin attachment sees the row, so the write after reconnecting was committed.
        QCOMPARE(admin->queryValue(count, { "Lost outside" }).toInt(), 1);

        // Inside one the transaction is lost: it fails to the end, and nothing of it is saved.
        {
            DbTransaction tx(c);
            QVERIFY(tx.begin());
            QCOMPARE(c->execute(insert, { "Lost inside 1" }), 1);
            endAttachment(admin.get(), c);
            // Once the attachment is lost, every statement in the transaction fails with -1 while
            // the transaction stays open.
            QCOMPARE(c->execute(insert, { "Lost inside 2" }), -1);
            QVERIFY2(c->lastError().contains("lost during this transaction"), qPrintable(c->lastError()));
            QVERIFY(c->inTransaction());
            QVERIFY(!c->queryValue(count, { "Lost" }).isValid());
            QVERIFY(!c->startTransaction());
            // The commit fails and ends the transaction, so it is no longer in progress.
            QVERIFY(!tx.commit());
            QVERIFY(c->lastError().contains("none of its changes were saved"));
            QVERIFY(!c->inTransaction());
        }
        QCOMPARE(c->queryValue(count, { "Lost inside" }).toInt(), 0);
        // STARTING WITH "Lost" matches both prefixes, so only the single "Lost outside" row
        // remains.
        QCOMPARE(c->queryValue(count, { "Lost" }).toInt(), 1);
        // Each loss was repaired silently, so the handler was never called.
        QVERIFY(told.isEmpty());
        ZO_DA(DisconnectDB);
    }

    void toldOnceWhileTheDatabaseIsAway()
    {
        // A database of its own, shut down and brought back as a server restart would.
        QString error;
        // A separate database, so that shutting it down leaves dbPath untouched.
        const QString path = test::CreateServerTestDatabase("outage", user, password, error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        QVERIFY(ZO_DA(ConnectDB, path, user, password, nullptr));
        ZoConnection* c = ZO_DA(GetConnection);
        QStringList told;
        c->setConnectionLostHandler([&](const QString& message) { told << message; });
        const auto forgetHandler = qScopeGuard([c] { c->setConnectionLostHandler(nullptr); });
        const QString sql = "SELECT COUNT(*) FROM USERS WHERE USER_ID = ?";
        QCOMPARE(c->queryValue(sql, { "admin" }).toInt(), 1);

        // A forced full shutdown with 0 seconds of wait ends every attachment at once.
        QVERIFY(gfix(path, { "-shut", "full", "-force", "0" }));
        QVERIFY(!c->queryValue(sql, { "admin" }).isValid());
        QVERIFY(!c->lastError().isEmpty());
        QCOMPARE(c->execute("UPDATE USERS SET CITY = 'x' WHERE 1 = 0"), -1);
        QVERIFY(!c->startTransaction());
        // Three failed calls give a single notice.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains("lost"), qPrintable(told.first()));

        QVERIFY(gfix(path, { "-online" }));
        // This retries for up to 10000 ms until the connection is made again.
        QTRY_COMPARE_WITH_TIMEOUT(c->queryValue(sql, { "admin" }).toInt(), 1, 10000);
        QVERIFY(c->lastError().isEmpty());
        // Recovery sends no second notice.
        QCOMPARE(told.size(), 1);
        ZO_DA(DisconnectDB);
    }

private:
    // Ends the connection's attachment from another one, the way a server going away ends it.
    static void endAttachment(ZoConnection* admin, ZoConnection* c)
    {
        // The query runs through c, so c is attached, or attached again, before its id is read.
        const qint64 id = c->queryValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toLongLong();
        QVERIFY(id > 0);
        // Deleting the row ends that attachment, and exactly one row must go. A failed QVERIFY or
        // QCOMPARE returns only from this helper, but the failure is still recorded against the
        // test.
        QCOMPARE(admin->execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", { id }), 1);
    }

    bool gfix(const QString& path, const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // gfix takes its login from ISC_USER and ISC_PASSWORD in its environment.
        env.insert("ISC_USER", user);
        env.insert("ISC_PASSWORD", password);
        p.setProcessEnvironment(env);
        p.start("gfix", QStringList(args) << path);
        // A timeout after 60000 ms and a nonzero exit both count as failure, and gfix's stderr is
        // logged.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning("gfix %s: %s", qPrintable(args.join(' ')), p.readAllStandardError().constData());
            return false;
        }
        return true;
    }
};

QTEST_MAIN(TestServer)
#include "tst_server.moc"
