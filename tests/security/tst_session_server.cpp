// Workstations that end without logging out, through a real Firebird server (scripts/test.sh
// starts it; its address, login and a folder it may write come in ZENTORO_TEST_SERVER*): ten
// users logged in on other workstations refuse the next login; once those workstations are
// killed (SIGKILL) or terminated (SIGTERM), the next user gets in. A terminated workstation
// leaves the ordinary way and clears its user's mark; a killed one cannot, and its mark no
// longer counts.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "security/core/PasswordHash.h"
#include "security/core/SessionLogic.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <memory>
#include <signal.h>
#include <vector>

using zo::sc::LoginVerdict;
using zo::test::db;

class TestSessionServer : public QObject {
    Q_OBJECT
    QString user, password, dbPath;
    bool connected = false;
    zo::test::MessageRecorder recorder;

    int value(const QString& sql, const QVariantList& params = {})
    {
        return db().queryValue(sql, params).toInt();
    }
    LoginVerdict clerkLogin()
    {
        return zo::sc::CheckLogin(db(), QStringLiteral("clerk"), QStringLiteral("pass1")).verdict;
    }

private Q_SLOTS:
    void initTestCase()
    {
        zoDa::binding().load();
        QString error;
        dbPath = zo::test::CreateServerTestDatabase("session", user, password, error);
        QVERIFY2(!dbPath.isEmpty(), qPrintable(error));
        QVERIFY(ZO_DA(ConnectDB, dbPath, user, password, nullptr));
        connected = true;
        for (int i = 0; i < 11; ++i)
            QCOMPARE(db().execute(QStringLiteral("INSERT INTO USERS (USER_ID, USER_PASSWORD, USER_LEVEL_ID, "
                                                 "ACCOUNT_DISABLED) VALUES (?, ?, 3, 0)"),
                         { i < 10 ? QStringLiteral("till%1").arg(i) : QStringLiteral("clerk"),
                             zo::HashPassword(QStringLiteral("pass1")) }),
                1);
    }

    void endedWorkstationsLetTheNextUserIn()
    {
        const QString holder = QCoreApplication::applicationDirPath() + "/session_holder";
        std::vector<std::unique_ptr<QProcess>> tills;
        for (int i = 0; i < 10; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(holder, { dbPath, user, password, QStringLiteral("till%1").arg(i) });
            tills.push_back(std::move(p));
        }
        for (auto& p : tills) {
            QVERIFY(p->waitForReadyRead(30000));
            QVERIFY2(p->readAllStandardOutput().contains("SESSION"), qPrintable(p->readAllStandardError()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM USERS WHERE LAST_ACTIVE IS NOT NULL"), 10);
        QCOMPARE(clerkLogin(), LoginVerdict::TooManyActive);

        // The first five are terminated, the others killed.
        for (int i = 0; i < 10; ++i)
            ::kill(pid_t(tills[i]->processId()), i < 5 ? SIGTERM : SIGKILL);
        for (int i = 0; i < 10; ++i) {
            QProcess& p = *tills[i];
            QVERIFY2(p.waitForFinished(10000), "a workstation kept running after its signal");
            if (i < 5) {
                QCOMPARE(p.exitStatus(), QProcess::NormalExit);
                QCOMPARE(p.exitCode(), 0);
                QVERIFY(p.readAllStandardOutput().contains("ENDED"));
            }
        }
        QCOMPARE(value("SELECT COUNT(*) FROM USERS WHERE LAST_ACTIVE IS NOT NULL AND USER_ID IN "
                       "('till0', 'till1', 'till2', 'till3', 'till4')"),
            0);
        QCOMPARE(value("SELECT COUNT(*) FROM USERS WHERE LAST_ACTIVE IS NOT NULL"), 5);

        // The server notices a killed workstation's closed socket at once or soon after.
        QElapsedTimer t;
        t.start();
        LoginVerdict v = clerkLogin();
        while (v != LoginVerdict::Accepted && t.elapsed() < 15000) {
            QThread::msleep(200);
            v = clerkLogin();
        }
        QCOMPARE(v, LoginVerdict::Accepted);
        qInfo("the next login was accepted %lld ms after the kills", qint64(t.elapsed()));
    }

    void cleanupTestCase()
    {
        if (connected)
            ZO_DA(DisconnectDB);
    }
};

QTEST_MAIN(TestSessionServer)
#include "tst_session_server.moc"
