// kv7.ini: round trips, the true/false rule, absent files and the owner-only file mode.

#include "foundation/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace zo;

class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void absentFileReadsEmpty()
    {
        test::TestWorkspace ws;
        // A missing file is not an error: strings read empty and flags read false.
        QCOMPARE(ReadIniString("GENERAL", "DBPATH"), QString());
        QCOMPARE(ReadIniBool("SALE", "PAYMENT_DONE_SHOW_PREVIEW"), false);
    }

    void roundTripKeepsOtherValues()
    {
        test::TestWorkspace ws;
        QVERIFY(WriteIniString("GENERAL", "SERVERNAME", "shopserver"));
        QVERIFY(WriteIniString("GENERAL", "DBPATH", "/srv/data/shop.fdb"));
        // A backslash, semicolon, equals sign and blank inside the value must all come back
        // unchanged.
        QVERIFY(WriteIniString("GENERAL", "DBPASSWORD", "p\\a;s=s word"));
        QVERIFY(WriteIniBool("STOCK", "PRINT_TAG_SHOW_PREVIEW", true));
        // Rewriting DBPATH replaces only that key; SERVERNAME, DBPASSWORD and the STOCK flag are
        // kept.
        QVERIFY(WriteIniString("GENERAL", "DBPATH", "C:\\data\\shop.fdb"));
        QCOMPARE(ReadIniString("GENERAL", "SERVERNAME"), QString("shopserver"));
        QCOMPARE(ReadIniString("GENERAL", "DBPATH"), QString("C:\\data\\shop.fdb"));
        QCOMPARE(ReadIniString("GENERAL", "DBPASSWORD"), QString("p\\a;s=s word"));
        QCOMPARE(ReadIniBool("STOCK", "PRINT_TAG_SHOW_PREVIEW"), true);
        // SERVERNAME and DBPATH are joined with a colon. With an empty SERVERNAME the result is
        // DBPATH alone, as readsTheFileWrittenByHand checks.
        QCOMPARE(ReadReportDBPath(), QString("shopserver:C:\\data\\shop.fdb"));
        // The file holds a password: only its owner may read it.
        const QFile::Permissions p = QFileInfo(IniFilePath()).permissions();
        QVERIFY(p & QFile::ReadOwner);
        QVERIFY(!(p & (QFile::ReadGroup | QFile::ReadOther)));
    }

    // A line break or NUL in a value would start keys of its own: the write is refused and the
    // file stays as it was.
    void lineBreaksAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("LF") << QString("srv\n[SALE]\nPOLE_DISPLAY_DEVICE=/dev/x");
        QTest::newRow("CR") << QString("srv\rPOLE=1");
        QTest::newRow("CR LF") << QString("srv\r\n");
        QTest::newRow("NUL") << QString("srv") + QChar(0) + QString("x");
    }
    void lineBreaksAreRefused()
    {
        QFETCH(QString, value);
        test::TestWorkspace ws;
        QVERIFY(WriteIniString("GENERAL", "SERVERNAME", "shopserver"));
        QFile f(IniFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // The text is refused both as a value and as a key name, and neither write may touch the
        // bytes read before.
        QVERIFY(!IniTextAccepted(value));
        QVERIFY(!WriteIniString("GENERAL", "SERVERNAME", value));
        QVERIFY(!WriteIniString("GENERAL", value, "x"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // The key that the LF row tries to add must not exist.
        QCOMPARE(ReadIniString("SALE", "POLE_DISPLAY_DEVICE"), QString());
    }

    // Any nonzero integer reads as true, negatives included; zero, non-numeric text and an empty
    // value read as false.
    void boolRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("one") << "1" << true;
        QTest::newRow("two") << "2" << true;
        QTest::newRow("negative") << "-1" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("text") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void boolRule()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        test::TestWorkspace ws;
        QVERIFY(WriteIniString("SALE", "PAYMENT_DONE_SHOW_PREVIEW", stored));
        QCOMPARE(ReadIniBool("SALE", "PAYMENT_DONE_SHOW_PREVIEW"), expected);
    }

    void readsTheFileWrittenByHand()
    {
        test::TestWorkspace ws;
        QFile f(IniFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // CRLF line ends and an empty SERVERNAME, as a file edited by hand may have.
        f.write(
            "[GENERAL]\r\nSERVERNAME=\r\nDBPATH=/data/shop.fdb\r\n[SALE]\r\nPAYMENT_DONE_SHOW_PREVIEW=1\r\n");
        f.close();
        QCOMPARE(ReadReportDBPath(), QString("/data/shop.fdb"));
        QVERIFY(ReadIniBool("SALE", "PAYMENT_DONE_SHOW_PREVIEW"));
    }

    // A program linked without an $ORIGIN run path starts, finds its own folder and reads the
    // defaults file beside it.
    void programWithoutRunPathStarts()
    {
        const QString folder = QCoreApplication::applicationDirPath();
        QProcess p;
        // The helper program is expected in the same folder as this test binary.
        p.start(folder + "/zo-without-runpath", {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n');
        // The first output line is the folder the helper found, compared after resolving links.
        // The second is the default database user it read, which must match this process's because
        // both read the same folder.
        QCOMPARE(lines.value(0), QFileInfo(folder).canonicalFilePath());
        QVERIFY(!lines.value(1).isEmpty());
        QCOMPARE(lines.value(1), DefaultDatabaseUser()); // this program's folder is the same
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
