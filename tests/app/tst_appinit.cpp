// One copy per program file, and the processor the program is pinned to.

#include "app/core/AppInit.h"
#include "app/core/HT_Dual.h"

#include <QFile>
#include <QLockFile>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace zo::app;

// Checks the lock name derived from a program's path, the one-copy lock SingleInstance takes, and
// the affinity helpers of THTCPUID.
class TestAppInit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mutexName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // By these rows, the name is the path in capitals with "/" turned into "_" and prefixed
        // with "APPLICATION-"; non-ASCII letters are capitalised too.
        QTest::newRow("plain") << "/opt/shop/ZOApp"
                               << "APPLICATION-_OPT_SHOP_ZOAPP";
        QTest::newRow("national letters") << "/home/zoë/ZOApp"
                                          << "APPLICATION-_HOME_ZOË_ZOAPP";
    }
    void mutexName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(MutexName(path), name);
    }

    void secondCopyOfSameProgramIsRefused()
    {
        // The process ID in the path keeps concurrent runs of the suite from sharing a lock.
        const QString path
            = QStringLiteral("/tmp/zentoro-test-%1/ZOApp").arg(QCoreApplication::applicationPid());
        SingleInstance first(path);
        QVERIFY(first.isFirstInstance());
        {
            SingleInstance second(path);
            QVERIFY(!second.isFirstInstance());
            // The same path in other letter case names the same lock.
            SingleInstance upper(path.toUpper());
            QVERIFY(!upper.isFirstInstance());
            // A copy in another folder runs.
            SingleInstance other(path + QStringLiteral("-copy/ZOApp"));
            QVERIFY(other.isFirstInstance());
        }
        // Destroying the refused instances and the other copy leaves the first one's lock held.
        QVERIFY(first.isFirstInstance());
    }

    void lockIsFreedWhenTheHolderEnds()
    {
        const QString path
            = QStringLiteral("/tmp/zentoro-test-%1/ends/ZOApp").arg(QCoreApplication::applicationPid());
        {
            SingleInstance first(path);
            QVERIFY(first.isFirstInstance());
        }
        // The first instance was destroyed when its scope ended, so the same path is free again.
        SingleInstance again(path);
        QVERIFY(again.isFirstInstance());
    }

    void crashedHolderDoesNotBlock()
    {
        const QString path
            = QStringLiteral("/tmp/zentoro-test-%1/crash/ZOApp").arg(QCoreApplication::applicationPid());
        const QString lockFile = LockFilePathFor(MutexName(path));
        QFile::remove(lockFile);
        // The child takes the lock file directly and exits without unlocking, leaving a lock whose
        // holder no longer exists.
        const pid_t child = fork();
        if (child == 0) {
            // Takes the lock and dies without releasing it.
            QLockFile lock(lockFile);
            lock.setStaleLockTime(0);
            // _exit skips destructors, so QLockFile never removes its file.
            _exit(lock.tryLock(0) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The file must still be there, so the next step really meets a leftover lock.
        QVERIFY(QFile::exists(lockFile));
        SingleInstance next(path);
        QVERIFY(next.isFirstInstance());
    }

    void affinityLowBits_data()
    {
        QTest::addColumn<QList<int>>("cpus");
        QTest::addColumn<int>("mask");
        QTest::newRow("first two") << QList<int> { 0, 1 } << 0x3;
        QTest::newRow("only above sixteen") << QList<int> { 16, 17, 40 } << 0;
        // LowBits keeps only processors 0 to 15: bit 3 (0x8) plus bit 15 (0x8000) gives 0x8008,
        // and 20 is dropped.
        QTest::newRow("mixed") << QList<int> { 3, 15, 20 } << 0x8008;
    }
    void affinityLowBits()
    {
        QFETCH(QList<int>, cpus);
        QFETCH(int, mask);
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int c : cpus)
            CPU_SET(c, &set);
        QCOMPARE(int(THTCPUID::LowBits(set)), mask);
    }

    void pinsAChildToTheFirstProcessor()
    {
        // Pinning is done in a child, so the test process keeps its own affinity.
        const pid_t child = fork();
        if (child == 0) {
            THTCPUID cpu;
            const bool pinned = PinToFirstProcessor(cpu);
            cpu_set_t set;
            CPU_ZERO(&set);
            sched_getaffinity(0, sizeof(set), &set);
            _exit(pinned && CPU_COUNT(&set) == 1 && CPU_ISSET(0, &set) ? 0 : 1);
        }
        cpu_set_t mine;
        CPU_ZERO(&mine);
        sched_getaffinity(0, sizeof(mine), &mine);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // The child inherits this process's affinity, so if processor 0 is not in it, a failed pin
        // is expected and the test stops there.
        if (!CPU_ISSET(0, &mine))
            QEXPECT_FAIL("", "processor 0 is not available to this process", Abort);
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TestAppInit)
#include "tst_appinit.moc"
