// The program's one CSV writer: a table of cells in both forms of field (formula kinds, plain and
// negative numbers, text with quotes, commas and line breaks), and a file written whole or not at
// all.

#include "foundation/Csv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;

// Each data row is checked in both field forms, and whole files are checked byte for byte.
class TestCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("bare");
        // A cell starting with =, +, -, @ or a tab gets a leading apostrophe in both forms; the
        // quoted form also wraps it in double quotes.
        QTest::newRow("command") << "=cmd|' /C calc'!A0"
                                 << "\"'=cmd|' /C calc'!A0\""
                                 << "'=cmd|' /C calc'!A0";
        // Quoted doubles each inner quote and keeps the comma; bare keeps the quotes and turns the
        // comma into a blank.
        QTest::newRow("hyperlink") << "=HYPERLINK(\"http://x\",\"y\")"
                                   << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""
                                   << "'=HYPERLINK(\"http://x\" \"y\")";
        QTest::newRow("plus formula") << "+1+cmd"
                                      << "\"'+1+cmd\""
                                      << "'+1+cmd";
        QTest::newRow("minus formula") << "-2+3"
                                       << "\"'-2+3\""
                                       << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)"
                            << "\"'@SUM(A1)\""
                            << "'@SUM(A1)";
        QTest::newRow("minus alone") << "-"
                                     << "\"'-\""
                                     << "'-";
        QTest::newRow("tab first") << "\t=1"
                                   << "\"'\t=1\""
                                   << "'\t=1";
        // A negative number gets no apostrophe, unlike "-2+3" above, which is not a number.
        QTest::newRow("negative amount") << "-5.00"
                                         << "\"-5.00\""
                                         << "-5.00";
        QTest::newRow("negative whole") << "-7"
                                        << "\"-7\""
                                        << "-7";
        QTest::newRow("signed thousands") << "+1,234.50"
                                          << "\"+1,234.50\""
                                          << "'+1 234.50"; // no longer a number once its comma is a blank
        QTest::newRow("plain number") << "1250.00"
                                      << "\"1250.00\""
                                      << "1250.00";
        QTest::newRow("equals inside") << "a=b"
                                       << "\"a=b\""
                                       << "a=b";
        QTest::newRow("part number with dash") << "AB-10"
                                               << "\"AB-10\""
                                               << "AB-10";
        // In the bare form ", " becomes two blanks, as the comma turns into a blank beside the
        // existing one.
        QTest::newRow("quotes and comma") << "O'Neil \"Big\", Klang"
                                          << "\"O'Neil \"\"Big\"\", Klang\""
                                          << "O'Neil \"Big\"  Klang";
        // Bare turns each CR and each LF into a blank: "\r\n" gives two blanks, "\n" one.
        QTest::newRow("line breaks") << "Lot 5\r\nJalan 2\nIpoh"
                                     << "\"Lot 5\r\nJalan 2\nIpoh\""
                                     << "Lot 5  Jalan 2 Ipoh";
        // An empty cell is two quotes when quoted and nothing when bare.
        QTest::newRow("empty") << ""
                               << "\"\""
                               << "";
    }
    void cells()
    {
        QFETCH(QString, cell);
        QFETCH(QString, quoted);
        QFETCH(QString, bare);
        QCOMPARE(CsvField(cell, CsvFields::Quoted), quoted);
        QCOMPARE(CsvField(cell, CsvFields::Bare), bare);
    }

    void linesEndWithCrLf()
    {
        // Rows of different widths; every line, the last one too, ends in CRLF, and an empty cell
        // leaves "" or nothing between commas.
        const QVector<QStringList> rows { { "A", "", "C" }, { "-1" } };
        QCOMPARE(CsvText(rows, CsvFields::Quoted), QString("\"A\",\"\",\"C\"\r\n\"-1\"\r\n"));
        QCOMPARE(CsvText(rows, CsvFields::Bare), QString("A,,C\r\n-1\r\n"));
    }

    void fileWrittenWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("out.csv");
        QString error;
        QVERIFY(WriteCsvFile(file, { { "=1", QString::fromUtf8("Café") } }, CsvFields::Quoted, &error));
        // A missing parent folder makes the write fail and fills error.
        QVERIFY(!WriteCsvFile(dir.filePath("missing/out.csv"), { { "x" } }, CsvFields::Quoted, &error));
        QVERIFY(!error.isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes show no mark before the first field and é as UTF-8 C3 A9.
        QCOMPARE(f.readAll(), QByteArray("\"'=1\",\"Caf\xc3\xa9\"\r\n"));
        // Only out.csv is left, so the failed write left no file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "out.csv" });
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
