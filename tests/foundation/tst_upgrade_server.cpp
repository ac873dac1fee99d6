// Upgrades through a real Firebird server (scripts/test.sh starts it; its address and login come
// in ZENTORO_TEST_SERVER*), each a zo-createdb --upgrade process: two at once on one shop, and
// one killed while it applies a script or while it recomputes the statistics, then run again.
// Afterwards each version is recorded once, the fitment rows that script 12 writes stand once,
// and every index of a table with rows has its statistics computed.

#include "dataaccess/Connection.h"
#include "db/SchemaScripts.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace zo;

namespace {

// Products from before the fitment table, two fitments each: script 12 writes their rows.
constexpr int kProducts = 8000;

QString SchemaDir()
{
    return qEnvironmentVariable("ZENTORO_SCHEMA_DIR");
}

} // namespace

class TestUpgradeServer : public QObject {
    Q_OBJECT
    QString user, password;
    QList<SchemaScript> scripts;

    std::unique_ptr<ZoConnection> open(const QString& path)
    {
        QString error;
        std::unique_ptr<ZoConnection> c(ZO_DA(OpenConnection, path, user, password, &error));
        if (!c)
            qWarning("Cannot open %s: %s", qPrintable(path), qPrintable(error));
        return c;
    }

    // A shop of the release whose last script was `level`, with kProducts products whose
    // fitment rows are not written yet. Empty when it cannot be made.
    QString shop(int level)
    {
        QString error;
        const QString path = test::CreateServerTestDatabase("upgrade", user, password, error, level);
        if (path.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        const QString fill
            = QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                             "INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, FOR_VEHICLE_IDS) "
                             "VALUES ('Part ' || :I, 1, MOD(:I, 5) + 1, "
                             "';' || MOD(:I, 40) || '-' || MOD(:I, 7) || ';' || MOD(:I, 13) || '-'); "
                             "I = I + 1; END END");
        auto c = open(path);
        if (!c || c->execute(fill.arg(kProducts)) < 0
            || c->execute("DELETE FROM PRODUCT_VEHICLE_FIT") != 2 * kProducts) {
            qWarning("Cannot fill the shop: %s", c ? qPrintable(c->lastError()) : "");
            return {};
        }
        return path;
    }

    void startUpgrade(QProcess& p, const QString& path)
    {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qEnvironmentVariable("ZENTORO_BIN_DIR") + "/zo-createdb",
            { "--upgrade", path, "--schema", SchemaDir(), "--db-user", user, "--db-password", password });
    }

    // The exit code of a finished upgrade (-1 when it did not end by itself), its output in out.
    static int finish(QProcess& p, QString& out)
    {
        const bool ended = p.waitForFinished(300000);
        out += QString::fromUtf8(p.readAll());
        return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The indexes of tables with rows whose selectivity was never computed.
    static QStringList staleIndexes(ZoConnection& c)
    {
        QList<QPair<QString, QString>> zero; // index, table
        c.forEachRow("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 "
                     "AND COALESCE(RDB$STATISTICS, 0) = 0",
            {}, [&](const ZoRecord& row) {
                zero.append({ row.field(0).asString(), row.field(1).asString() });
                return true;
            });
        QStringList stale;
        for (const auto& [index, table] : std::as_const(zero))
            if (c.queryValue(
                     QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM \"%1\")").arg(table))
                    .toInt()
                > 0)
                stale << index;
        return stale;
    }

    // The shop holds every script once, the fitment rows once and fresh statistics.
    void verifyUpgraded(const QString& path)
    {
        auto c = open(path);
        QVERIFY(c);
        QCOMPARE(MatchSchema(*c, scripts).state, SchemaMatch::State::Current);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SCHEMA_VERSION").toInt(), int(scripts.size()));
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM PRODUCT_VEHICLE_FIT").toInt(), 2 * kProducts);
        QCOMPARE(staleIndexes(*c), QStringList());
    }

private Q_SLOTS:
    void initTestCase()
    {
        zoDa::binding().load();
        QString error;
        QVERIFY2(ListSchemaScripts(SchemaDir(), scripts, &error), qPrintable(error));
    }

    // Both start together: one applies the scripts; the other waits for it and then finds
    // nothing to apply. Neither records a version, or writes a fitment row, a second time.
    void twoUpgradesAtOnce_data()
    {
        QTest::addColumn<int>("round");
        for (int round = 1; round <= 2; ++round)
            QTest::addRow("round %d", round) << round;
    }
    void twoUpgradesAtOnce()
    {
        const QString path = shop(11);
        QVERIFY(!path.isEmpty());
        QProcess first, second;
        startUpgrade(first, path);
        startUpgrade(second, path);
        QString out1, out2;
        const int exit1 = finish(first, out1);
        const int exit2 = finish(second, out2);
        const QString both = out1 + "\n----\n" + out2;
        QVERIFY2(exit1 == 0 && exit2 == 0, qPrintable(both));
        QCOMPARE(both.count("Applied 012_vehicle_fit_rows.sql"), 1);
        QCOMPARE(both.count("is current: no script to apply; index statistics recomputed"), 1);
        verifyUpgraded(path);
    }

    // Killed as the line shows (during the next script; during the statistics), the upgrade is
    // run again at once and completes the shop.
    void aKilledUpgradeIsCompletedWhenRunAgain_data()
    {
        QTest::addColumn<QString>("killAt");
        QTest::newRow("during a script") << "Applied 011_category_id_text.sql";
        QTest::newRow("during the statistics") << "Recomputing the index statistics";
    }
    void aKilledUpgradeIsCompletedWhenRunAgain()
    {
        QFETCH(QString, killAt);
        const QString path = shop(10);
        QVERIFY(!path.isEmpty());
        QProcess killed;
        startUpgrade(killed, path);
        QString out;
        QElapsedTimer t;
        t.start();
        while (!out.contains(killAt) && killed.state() != QProcess::NotRunning && t.elapsed() < 120000) {
            killed.waitForReadyRead(50);
            out += QString::fromUtf8(killed.readAll());
        }
        QVERIFY2(out.contains(killAt), qPrintable(out));
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));

        QProcess again;
        startUpgrade(again, path);
        QString outAgain;
        QVERIFY2(finish(again, outAgain) == 0, qPrintable(outAgain));
        QVERIFY2(outAgain.contains("index statistics recomputed"), qPrintable(outAgain));
        verifyUpgraded(path);
    }
};

QTEST_GUILESS_MAIN(TestUpgradeServer)
#include "tst_upgrade_server.moc"
