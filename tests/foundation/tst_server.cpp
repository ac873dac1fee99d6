// The server:path form against a real Firebird server on 127.0.0.1, which scripts/test.sh
// starts (its address, login and a folder the server may write come in ZENTORO_TEST_SERVER*).

#include "foundation/binding/zoDaHeader.h"
#include "report/ReportLaunch.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;

class TestServer : public QObject {
    Q_OBJECT
    QString user, password, dbPath;

private Q_SLOTS:
    void initTestCase()
    {
        zoDa::binding().load();
        QString error;
        dbPath = test::CreateServerTestDatabase("server", user, password, error);
        QVERIFY2(!dbPath.isEmpty(), qPrintable(error));
    }

    void wrongPasswordIsRefused()
    {
        QVERIFY(!ZO_DA(ConnectDB, dbPath, user, password + "-wrong", nullptr));
        QVERIFY(!ZO_DA(IsConnected));
        QString error;
        QVERIFY(!ZO_DA(OpenConnection, dbPath, user, "nope", &error));
        QVERIFY(!error.isEmpty());
    }

    void sharedConnectionThroughTheServer()
    {
        QVERIFY(ZO_DA(ConnectDB, dbPath, user, password, nullptr));
        ZoConnection* c = ZO_DA(GetConnection);
        QCOMPARE(c->databasePath(), dbPath);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM USERS WHERE USER_ID = 'admin'").toInt(), 1);
        QCOMPARE(ZO_DA(InsertRecord, "CUSTOMER", QStringList { "COMPANY_NAME" }, QStringList { "Lim O'Neil" }), 1);
        // A second workstation sees what the first committed.
        QString error;
        std::unique_ptr<ZoConnection> other(ZO_DA(OpenConnection, dbPath, user, password, &error));
        QVERIFY2(other, qPrintable(error));
        QCOMPARE(other->queryValue("SELECT COMPANY_NAME FROM CUSTOMER WHERE COMPANY_NAME = ?", { "Lim O'Neil" }).toString(),
                 QString("Lim O'Neil"));
    }

    void documentsReadWithTheLoginInUse()
    {
        // The deliverable's default password is wrong for this server; the document must still
        // read its data, with the login the shared connection actually used.
        QVERIFY(ZO_DA(IsConnected));
        DatabasePassword = QStringLiteral("not-the-password");
        ReportDBPath = dbPath;
        QTemporaryDir dir;
        AppFolder = dir.path();
        QFile t(dir.filePath("who.fr3"));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("{{#dataset U()}}SELECT USER_ID FROM USERS WHERE USER_LEVEL_ID = 1{{/dataset}}<p>User {{U.USER_ID}}</p>");
        t.close();
        test::MessageRecorder recorder;
        ReportLaunch launch("who.fr3");
        const QString pdf = dir.filePath("who.pdf");
        QVERIFY2(launch.exportPdf(pdf), qPrintable(launch.lastError()));
        QProcess p;
        p.start("pdftotext", { pdf, "-" });
        QVERIFY(p.waitForFinished());
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains("User admin"));
        QVERIFY(recorder.messages.isEmpty());
        ZO_DA(DisconnectDB);
        QVERIFY(!ZO_DA(IsConnected));
    }
};

QTEST_MAIN(TestServer)
#include "tst_server.moc"
