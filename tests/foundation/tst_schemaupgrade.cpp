// Upgrading a database in place: a database made by the scripts up to an earlier number, with
// rows in it, upgraded by the scripts it lacks, has the structure and versions of a new one;
// a second upgrade changes nothing; a failing script leaves nothing of itself; the index
// statistics are recomputed by every upgrade; one upgrade runs at a time; a version is recorded
// once; zo-createdb --upgrade says what it applied. (tst_upgrade_server races two upgrades.)

#include "dataaccess/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/UpgradeLock.h"
#include "foundation/binding/zoDaHeader.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace zo;

namespace {

QString SchemaDir()
{
    return qEnvironmentVariable("ZENTORO_SCHEMA_DIR");
}

std::unique_ptr<ZoConnection> Open(const QString& path)
{
    QString error;
    std::unique_ptr<ZoConnection> c(ZO_DA(OpenConnection, path, "SYSDBA", "masterkey", &error));
    if (!c)
        qWarning("Cannot open %s: %s", qPrintable(path), qPrintable(error));
    return c;
}

QString Text(const ZoField& f)
{
    const QVariant& v = f.value();
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()).trimmed()
                                               : v.toString().trimmed();
}

// The database's own tables with their columns, indexes, procedures with their parameters,
// triggers, generators and recorded versions, one line each, as texts to compare.
QStringList Structure(ZoConnection& c)
{
    const QStringList reads = {
        "SELECT 'COLUMN', R.RDB$RELATION_NAME, R.RDB$FIELD_NAME, R.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE, "
        "F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, "
        "R.RDB$NULL_FLAG, "
        "R.RDB$DEFAULT_SOURCE, F.RDB$COMPUTED_SOURCE FROM RDB$RELATION_FIELDS R "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS T ON T.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
        "WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'INDEX', I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, I.RDB$UNIQUE_FLAG, I.RDB$INDEX_INACTIVE, "
        "I.RDB$INDEX_TYPE, I.RDB$EXPRESSION_SOURCE, "
        "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S2.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S2 "
        "WHERE S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY S2.RDB$FIELD_POSITION) S) "
        "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'CONSTRAINT', RDB$CONSTRAINT_NAME, RDB$CONSTRAINT_TYPE, RDB$RELATION_NAME, RDB$INDEX_NAME "
        "FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE <> 'NOT NULL'",
        "SELECT 'PROCEDURE', RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'PARAMETER', P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_NAME, P.RDB$PARAMETER_TYPE, "
        "P.RDB$PARAMETER_NUMBER, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH FROM RDB$PROCEDURE_PARAMETERS P "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'TRIGGER', RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
        "RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'GENERATOR', RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'VERSION', VERSION, COUNT(*) FROM SCHEMA_VERSION GROUP BY VERSION",
    };
    QStringList lines;
    for (const QString& sql : reads) {
        const bool read = c.forEachRow(sql, {}, [&](const ZoRecord& row) {
            QStringList fields;
            for (int i = 0; i < row.fieldCount(); ++i)
                fields << Text(row.field(i));
            lines << fields.join(QLatin1Char('|'));
            return true;
        });
        if (!read)
            qWarning("%s: %s", qPrintable(sql.left(40)), qPrintable(c.lastError()));
    }
    lines.sort();
    return lines;
}

// Rows an earlier release holds: products of five brands (one fitted to vehicles) in a catalogue.
bool AddProducts(ZoConnection& c)
{
    for (int i = 1; i <= 50; ++i)
        if (c.execute("INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, FOR_VEHICLE_IDS) VALUES (?, "
                      "1, ?, ?)",
                { QStringLiteral("Part %1").arg(i), i % 5 + 1, i == 1 ? QVariant(";3-7;4-") : QVariant() })
            != 1)
            return false;
    return true;
}

// An upgrade as zo-createdb runs it: with a second connection for the upgrade lock.
UpgradeResult Upgrade(ZoConnection& c, const QString& schemaDir, const UpgradeProgress& progress = {},
    int lockWaitSeconds = kUpgradeLockWaitSeconds)
{
    auto lock = Open(c.databasePath());
    if (!lock)
        return {};
    return UpgradeSchema(c, *lock, schemaDir, progress, lockWaitSeconds);
}

// zo-createdb --upgrade on the database with the scripts of the folder: its exit code (-1 when it
// did not end by itself) and what it printed in out.
int RunUpgradeTool(const QString& path, const QString& schemaDir, QString& out)
{
    QProcess p;
    p.start(qEnvironmentVariable("ZENTORO_BIN_DIR") + "/zo-createdb",
        { "--upgrade", path, "--schema", schemaDir, "--db-user", "SYSDBA" });
    if (!p.waitForFinished(120000))
        return -1;
    out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

double Selectivity(ZoConnection& c, const char* index)
{
    return c.queryValue("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", { index })
        .toDouble();
}

} // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT
    test::TestWorkspace ws;
    QStringList fresh; // the structure of a database made by every script
    QList<SchemaScript> scripts;

private Q_SLOTS:
    void initTestCase()
    {
        zoDa::binding().load();
        QString error;
        QVERIFY2(ListSchemaScripts(SchemaDir(), scripts, &error), qPrintable(error));
        const QString path = test::CreateTestDatabase(ws, "fresh.fdb");
        QVERIFY(!path.isEmpty());
        auto c = Open(path);
        QVERIFY(c);
        fresh = Structure(*c);
        QVERIFY(fresh.filter(QRegularExpression("^VERSION\\|")).size() == scripts.size());
        // A fresh database matches the scripts the program was built with.
        QCOMPARE(MatchSchema(*c, ProgramSchemaScripts()).state, SchemaMatch::State::Current);
    }

    void upgradeFromAnEarlierLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("tables only") << 1;
        QTest::newRow("before the sale lookups") << 4;
        QTest::newRow("before the day indexes") << 7;
        QTest::newRow("one script behind") << scripts.last().version - 1;
    }
    void upgradeFromAnEarlierLevel()
    {
        QFETCH(int, level);
        const QString name = QStringLiteral("level%1.fdb").arg(level);
        const QString path = test::CreateTestDatabaseUpTo(ws, name, level);
        QVERIFY(!path.isEmpty());
        auto c = Open(path);
        QVERIFY(c);
        QVERIFY(AddProducts(*c));
        QStringList lacking;
        for (const SchemaScript& s : scripts)
            if (s.version > level)
                lacking << s.fileName;
        const SchemaMatch before = MatchSchema(*c, scripts);
        QCOMPARE(before.state, SchemaMatch::State::Older);
        QCOMPARE(before.missing, lacking);

        const UpgradeResult r = Upgrade(*c, SchemaDir());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.applied, lacking);
        QCOMPARE(Structure(*c), fresh);
        QCOMPARE(MatchSchema(*c, scripts).state, SchemaMatch::State::Current);
        // The fitments of products that were there before the fitment table came are filled in.
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM PRODUCT_VEHICLE_FIT").toInt(), 2);
        // The selectivity of an index made while the table was empty follows the rows now there.
        QVERIFY(Selectivity(*c, "IX_PRODUCT_BRAND") > 0.1);

        const UpgradeResult again = Upgrade(*c, SchemaDir());
        QVERIFY2(again.ok, qPrintable(again.error));
        QVERIFY(again.applied.isEmpty());
        QCOMPARE(Structure(*c), fresh);
    }

    void aFailingScriptLeavesNothingOfItself()
    {
        const QString path = test::CreateTestDatabaseUpTo(ws, "failing.fdb", 8);
        QVERIFY(!path.isEmpty());
        const QString folder = ws.filePath("failing-scripts");
        QVERIFY(QDir().mkpath(folder));
        for (const SchemaScript& s : scripts)
            if (s.version <= 9)
                QVERIFY(
                    QFile::copy(QDir(SchemaDir()).filePath(s.fileName), QDir(folder).filePath(s.fileName)));
        QFile bad(QDir(folder).filePath("010_broken.sql"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("CREATE INDEX IX_HALF_DONE ON PRODUCT (DESCRIPTION);\nCREATE INDEX IX_BROKEN ON "
                  "NO_SUCH_TABLE (X);\n");
        bad.close();

        auto c = Open(path);
        QVERIFY(c);
        const UpgradeResult r = Upgrade(*c, folder);
        QVERIFY(!r.ok);
        QCOMPARE(r.applied, QStringList { scripts.at(8).fileName });
        QVERIFY2(r.error.startsWith("010_broken.sql: "), qPrintable(r.error));
        // What the database lacks is read again after the failure.
        QCOMPARE(r.missing, QStringList { "010_broken.sql" });
        QVERIFY(!r.statisticsRecomputed);
        QCOMPARE(
            c->queryValue("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_HALF_DONE'").toInt(),
            0);
        QCOMPARE(c->queryValue("SELECT MAX(VERSION) FROM SCHEMA_VERSION").toInt(), 9);

        // The tool names what the database lacks, as it stands.
        c.reset();
        QString out;
        QCOMPARE(RunUpgradeTool(path, folder, out), 1);
        QVERIFY2(out.contains("010_broken.sql: ") && out.contains("The database lacks 010_broken.sql."),
            qPrintable(out));
    }

    void aDatabaseNewerThanTheScriptsIsNoticed()
    {
        const QString path = test::CreateTestDatabaseUpTo(ws, "newer.fdb", scripts.last().version);
        QVERIFY(!path.isEmpty());
        auto c = Open(path);
        QVERIFY(c);
        QCOMPARE(c->execute("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (999)"), 1);
        const SchemaMatch m = MatchSchema(*c, scripts);
        QCOMPARE(m.state, SchemaMatch::State::Newer);
        QCOMPARE(m.unknown, QList<int> { 999 });
        QVERIFY(SchemaMismatchMessage(m, "cmd").contains("newer than this program"));
        // An upgrade by older scripts refuses it and changes nothing.
        const QStringList before = Structure(*c);
        const UpgradeResult r = Upgrade(*c, SchemaDir());
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("newer than the scripts"), qPrintable(r.error));
        QCOMPARE(Structure(*c), before);
    }

    void theToolSaysWhatItApplied()
    {
        const QString path = test::CreateTestDatabaseUpTo(ws, "tool.fdb", 7);
        QVERIFY(!path.isEmpty());
        const auto run = [&](QString& out) { return RunUpgradeTool(path, SchemaDir(), out); };
        QString out;
        QCOMPARE(run(out), 0);
        for (const SchemaScript& s : scripts)
            QCOMPARE(out.contains("Applied " + s.fileName), s.version > 7);
        QCOMPARE(run(out), 0);
        QVERIFY2(
            out.contains("is current: no script to apply; index statistics recomputed"), qPrintable(out));
        QVERIFY(!out.contains("Applied"));
    }

    // A shop grown in place at the current version: its indexes keep the selectivity of the
    // empty tables they were made on until an upgrade, one that applies nothing too, recomputes it.
    void anUpgradeOfACurrentDatabaseRecomputesTheStatistics()
    {
        const QString path = test::CreateTestDatabaseUpTo(ws, "grown.fdb", scripts.last().version);
        QVERIFY(!path.isEmpty());
        auto c = Open(path);
        QVERIFY(c);
        QVERIFY(AddProducts(*c));
        QCOMPARE(Selectivity(*c, "IX_PRODUCT_BRAND"), 0.0);
        const UpgradeResult r = Upgrade(*c, SchemaDir());
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.applied.isEmpty());
        QVERIFY(Selectivity(*c, "IX_PRODUCT_BRAND") > 0.1);
        QVERIFY(r.statisticsRecomputed);
    }

    // Two upgrades that ran at once left a version recorded twice and the fitment rows of script
    // 12 doubled: the upgrade keeps one row of each version and writes the doubled products'
    // fitment rows again from their FOR_VEHICLE_IDS; then the database refuses a version twice.
    void aDatabaseUpgradedTwiceAtOnceIsRepaired()
    {
        const QString path = test::CreateTestDatabaseUpTo(ws, "doubled.fdb", 12);
        QVERIFY(!path.isEmpty());
        auto c = Open(path);
        QVERIFY(c);
        QVERIFY(AddProducts(*c)); // Part 1 fits ;3-7;4-: two rows
        // A product whose text names one fitment twice has that row twice of its own.
        QCOMPARE(c->execute("INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, FOR_VEHICLE_IDS) "
                            "VALUES ('Twice', 1, 1, ';5-2;5-2;6-1')"),
            1);
        QCOMPARE(c->execute("INSERT INTO PRODUCT (DESCRIPTION, CATEGORY_ID, BRAND_ID, FOR_VEHICLE_IDS) "
                            "VALUES ('Once', 1, 1, ';7-3')"),
            1);
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM PRODUCT_VEHICLE_FIT").toInt(), 6);
        const int untouched = c->queryValue("SELECT MAX(F.ID) FROM PRODUCT_VEHICLE_FIT F JOIN PRODUCT P ON "
                                            "P.ID = F.PRODUCT_ID WHERE P.DESCRIPTION = 'Once'")
                                  .toInt();
        // The fault: script 12 applied twice over, each time with its version.
        QCOMPARE(c->execute("INSERT INTO PRODUCT_VEHICLE_FIT (PRODUCT_ID, FIT_MAKER_ID, FIT_MODEL_ID) SELECT "
                            "F.PRODUCT_ID, F.FIT_MAKER_ID, F.FIT_MODEL_ID FROM PRODUCT_VEHICLE_FIT F JOIN "
                            "PRODUCT P ON P.ID = F.PRODUCT_ID WHERE P.DESCRIPTION = 'Part 1'"),
            2);
        QCOMPARE(c->execute("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (12)"), 1);

        const UpgradeResult r = Upgrade(*c, SchemaDir());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(Structure(*c), fresh);
        const auto fits = [&](const char* description) {
            QStringList rows;
            c->forEachRow(
                "SELECT F.FIT_MAKER_ID || '-' || COALESCE(F.FIT_MODEL_ID, '') FROM PRODUCT_VEHICLE_FIT "
                "F JOIN PRODUCT P ON P.ID = F.PRODUCT_ID WHERE P.DESCRIPTION = ? ORDER BY 1",
                { description }, [&](const ZoRecord& row) {
                    rows << Text(row.field(0));
                    return true;
                });
            return rows;
        };
        QCOMPARE(fits("Part 1"), QStringList({ "3-7", "4-" }));
        QCOMPARE(fits("Twice"), QStringList({ "5-2", "5-2", "6-1" }));
        // The rows of a product without a row twice over stay as they were.
        QCOMPARE(fits("Once"), QStringList({ "7-3" }));
        QCOMPARE(c->queryValue("SELECT MAX(F.ID) FROM PRODUCT_VEHICLE_FIT F JOIN PRODUCT P ON P.ID = "
                               "F.PRODUCT_ID WHERE P.DESCRIPTION = 'Once'")
                     .toInt(),
            untouched);

        QCOMPARE(c->execute("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (12)"), -1);
        QVERIFY2(c->lastError().contains("UQ_SCHEMA_VERSION"), qPrintable(c->lastError()));
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM SCHEMA_VERSION WHERE VERSION = 12").toInt(), 1);
    }

    // While another upgrade holds the lock, an upgrade waits for it, and once it has waited long
    // enough gives up having changed nothing; once the other has ended it goes ahead.
    void anUpgradeWaitsForAnotherOne()
    {
        const QString path = test::CreateTestDatabaseUpTo(ws, "locked.fdb", scripts.last().version - 1);
        QVERIFY(!path.isEmpty());
        auto c = Open(path);
        auto other = Open(path);
        QVERIFY(c && other);
        UpgradeLock running(*other);
        QString error;
        QCOMPARE(running.take(1, {}, &error), UpgradeLock::Outcome::Held);

        int waits = 0;
        UpgradeProgress progress;
        progress.waiting = [&] { ++waits; };
        const UpgradeResult refused = Upgrade(*c, SchemaDir(), progress, 3);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.startsWith("Another upgrade of this database is running"),
            qPrintable(refused.error));
        QCOMPARE(waits, 1);
        QVERIFY(refused.applied.isEmpty());
        QCOMPARE(MatchSchema(*c, scripts).state, SchemaMatch::State::Older);

        running.release();
        const UpgradeResult r = Upgrade(*c, SchemaDir(), progress, 3);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.applied, QStringList { scripts.last().fileName });
        QCOMPARE(waits, 1);
        // The lock leaves nothing behind.
        QVERIFY(c->queryValue("SELECT RDB$DESCRIPTION FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = "
                              "'GEN_SCHEMA_VERSION_ID'")
                    .isNull());
    }

    // An embedded file is open in one program at a time: an upgrade while another program (here
    // this one) has it open says so in plain words, ends at once with a failure and changes
    // nothing; once the file is closed, the upgrade goes ahead.
    void anEmbeddedFileOpenInAnotherProgramIsRefused()
    {
        const QString path = test::CreateTestDatabaseUpTo(ws, "open.fdb", scripts.last().version - 1);
        QVERIFY(!path.isEmpty());
        auto held = Open(path);
        QVERIFY(held);
        QString out;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(RunUpgradeTool(path, SchemaDir(), out), 1);
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(),
            "The database file " + path
                + " is open in another program (Zentoro itself or another upgrade): it can be open in "
                  "one program at a time. Close that program first, then run the upgrade again. Nothing "
                  "was changed.");
        QVERIFY2(lines.last().startsWith("(") && lines.last().contains("lock"), qPrintable(lines.last()));
        QCOMPARE(MatchSchema(*held, scripts).state, SchemaMatch::State::Older);

        held.reset();
        QCOMPARE(RunUpgradeTool(path, SchemaDir(), out), 0);
        QVERIFY2(out.contains("Applied " + scripts.last().fileName), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
