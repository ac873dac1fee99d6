// Two administrators removing each other at the same moment from two workstations, through a real
// Firebird server (scripts/test.sh starts it; its address and login come in
// ZENTORO_TEST_SERVER*): each round leaves exactly two enabled administrators, and two
// connections, each on its own thread and released together, delete or disable the other one.
// Afterwards one enabled administrator remains, in every round: one change went through and the
// other was refused as the last one.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "security/user/core/UserData.h"
#include "tests/support/TestSupport.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace zo::us;

namespace {

// One workstation's change of the other administrator: "delete" or "disable".
AccountChange removeOther(ZoConnection& c, const QString& how, const QString& self, const QString& other)
{
    if (how == QLatin1String("delete"))
        return DeleteUserGuarded(c, other, self);
    std::optional<UserRecord> u = ReadUser(c, other);
    if (!u)
        return {};
    u->accountDisabled = true;
    return UpdateUserGuarded(c, *u, QString(), self);
}

} // namespace

class TestAdminsServer : public QObject {
    Q_OBJECT
    QString user, password, dbPath;
    zo::test::MessageRecorder recorder;
    std::unique_ptr<ZoConnection> first, second;

    ZoConnection* db() { return ZO_DA(GetConnection); }
    int enabledAdministrators()
    {
        return db()
            ->queryValue("SELECT COUNT(*) FROM USERS WHERE USER_LEVEL_ID = ? AND "
                         "COALESCE(ACCOUNT_DISABLED, 0) = 0",
                { kTopUserLevel })
            .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        zoDa::binding().load();
        QString error;
        dbPath = zo::test::CreateServerTestDatabase("admins", user, password, error);
        QVERIFY2(!dbPath.isEmpty(), qPrintable(error));
        QVERIFY(ZO_DA(ConnectDB, dbPath, user, password, nullptr));
        first.reset(ZO_DA(OpenConnection, dbPath, user, password, &error));
        QVERIFY2(first, qPrintable(error));
        second.reset(ZO_DA(OpenConnection, dbPath, user, password, &error));
        QVERIFY2(second, qPrintable(error));
    }

    void twoAdministratorsNeverLeaveNone_data()
    {
        QTest::addColumn<QString>("firstDoes");
        QTest::addColumn<QString>("secondDoes");
        QTest::newRow("delete against delete") << "delete"
                                               << "delete";
        QTest::newRow("disable against disable") << "disable"
                                                 << "disable";
        QTest::newRow("delete against disable") << "delete"
                                                << "disable";
    }
    void twoAdministratorsNeverLeaveNone()
    {
        QFETCH(QString, firstDoes);
        QFETCH(QString, secondDoes);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(3) + secondDoes.left(3);
        QStringList faults;
        for (int round = 0; round < 8; ++round) {
            // Exactly two enabled administrators: a and b.
            QVERIFY(db()->execute(
                        "UPDATE USERS SET ACCOUNT_DISABLED = 1 WHERE USER_LEVEL_ID = ?", { kTopUserLevel })
                >= 0);
            const QString a = QStringLiteral("%1%2a").arg(tag).arg(round),
                          b = QStringLiteral("%1%2b").arg(tag).arg(round);
            for (const QString& id : { a, b })
                QCOMPARE(
                    db()->execute("INSERT INTO USERS (USER_ID, USER_LEVEL_ID, ACCOUNT_DISABLED, FULLNAME) "
                                  "VALUES (?, ?, 0, ?)",
                        { id, kTopUserLevel, id }),
                    1);
            QCOMPARE(enabledAdministrators(), 2);

            std::atomic<int> ready { 0 };
            AccountChange byA, byB;
            const auto run = [&](ZoConnection& c, const QString& how, const QString& self,
                                 const QString& other, AccountChange& out) {
                ++ready;
                while (ready.load() < 2) { }
                out = removeOther(c, how, self, other);
            };
            std::thread ta([&] { run(*first, firstDoes, a, b, byA); });
            std::thread tb([&] { run(*second, secondDoes, b, a, byB); });
            ta.join();
            tb.join();

            // The audit: one administrator left; one change made, the other refused as the last.
            const int left = enabledAdministrators();
            const bool oneEach = byA.done() != byB.done()
                && (byA.done() ? byB.guard : byA.guard) == AccountGuard::LastTopLevelUser;
            if (left != 1 || !oneEach)
                faults << QStringLiteral("round %1: %2 enabled administrators left; a: guard %3 save %4, "
                                         "b: guard %5 save %6")
                              .arg(round)
                              .arg(left)
                              .arg(int(byA.guard))
                              .arg(int(byA.save))
                              .arg(int(byB.guard))
                              .arg(int(byB.save));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void cleanupTestCase()
    {
        first.reset();
        second.reset();
        ZO_DA(DisconnectDB);
    }
};

QTEST_GUILESS_MAIN(TestAdminsServer)
#include "tst_admins_server.moc"
