// Grid printing and CSV export: the page and band computation, text fitting, the pages a real
// grid prints to (read back from the PDF), and the CSV file with its dialogs.

#include "report/GridTools.h"
#include "report/StringGridPrinter.h"

#include "tests/support/PdfFolder.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace zo;

namespace {

QString describe(const GridPagination& p)
{
    QStringList pages;
    for (const GridPage& g : p.pages)
        pages << QString("%1/%2:c%3-%4r%5-%6")
                     .arg(g.rowBand)
                     .arg(g.colBand)
                     .arg(g.firstCol)
                     .arg(g.endCol)
                     .arg(g.firstRow)
                     .arg(g.endRow);
    return pages.join(' ') + (p.bothCounters ? " both" : "") + (p.complete ? "" : " stopped");
}

QVector<qreal> repeat(qreal v, int n)
{
    return QVector<qreal>(n, v);
}

// RFC 4180 reader for the round trip.
QVector<QStringList> readCsv(const QString& text)
{
    QVector<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            inQuotes = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

QTableWidget* makeTable(int rows, int cols, int colWidth)
{
    auto* t = new QTableWidget(rows, cols);
    t->verticalHeader()->hide();
    QStringList labels;
    for (int c = 0; c < cols; ++c)
        labels << QString("Col%1").arg(c);
    t->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t->setItem(r, c, new QTableWidgetItem(QString("R%1C%2").arg(r + 1, 3, 10, QChar('0')).arg(c)));
    for (int c = 0; c < cols; ++c)
        t->setColumnWidth(c, colWidth);
    return t;
}

} // namespace

class TestGridPrinter : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    test::MessageRecorder* recorder = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        recorder = new test::MessageRecorder;
        qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(dir.filePath("pdf")));
    }
    void cleanupTestCase() { delete recorder; }
    void init() { recorder->clear(); }
    void cleanup() { SetSaveFileChooser({}); }

    void pagesAndBands_data()
    {
        QTest::addColumn<QVector<qreal>>("cols");
        QTest::addColumn<QVector<qreal>>("rows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five columns fit, last row alone")
            << repeat(100, 5) << repeat(10, 21) << "1/1:c0-5r0-10 2/1:c0-5r10-20 3/1:c0-5r20-21";
        QTest::newRow("exact fit") << repeat(150, 4) << repeat(25, 4) << "1/1:c0-4r0-4";
        QTest::newRow("too wide: column bands, both counters") << repeat(
            200, 5) << repeat(10, 15) << "1/1:c0-3r0-10 2/1:c0-3r10-15 1/2:c3-5r0-10 2/2:c3-5r10-15 both";
        QTest::newRow("column wider than the page ends printing")
            << QVector<qreal> { 100, 700, 100 } << repeat(10, 3) << "1/1:c0-1r0-3 both stopped";
        QTest::newRow("row higher than the body ends the column band")
            << repeat(100, 2) << QVector<qreal> { 10, 150, 10 } << "1/1:c0-2r0-1 stopped";
        QTest::newRow("no rows") << repeat(100, 2) << QVector<qreal> {} << "";
    }
    void pagesAndBands()
    {
        QFETCH(QVector<qreal>, cols);
        QFETCH(QVector<qreal>, rows);
        QFETCH(QString, expected);
        QCOMPARE(describe(ComputeGridPages(cols, rows, 600, 100)), expected);
    }

    void fitAndWrapText()
    {
        QFont font("DejaVu Sans");
        font.setPointSize(10);
        const QFontMetricsF fm(font);
        const QString text = "Front brake pad-set/left side";
        const qreal width = fm.horizontalAdvance("Front brake pa");
        const QString fit = FitText(text, width, fm);
        QVERIFY(fm.horizontalAdvance(fit) <= width);
        QVERIFY(fm.horizontalAdvance(text.left(fit.size() + 1)) > width);
        QCOMPARE(FitText(text, 1, fm), QString("F")); // nothing fits: the first character
        QCOMPARE(FitText("short", 1000, fm), QString("short"));

        const QStringList lines = WrapText(text, width, kGridBreakChars, fm);
        QCOMPARE(lines, QStringList({ "Front brake ", "pad-set/left ", "side" }));
        QCOMPARE(WrapText("ABCDEFGHIJ", fm.horizontalAdvance("ABCD"), kGridBreakChars, fm),
            QStringList({ "ABCD", "EFGH", "IJ" }));
    }

    void cellFormatFollowsFixedCells()
    {
        StringGrid g;
        g.cells = { { "h1", "h2" }, { "a", "b" } };
        g.colWidths = { 50, 50 };
        g.rowHeights = { 20, 20 };
        g.fixedRows = 1;
        TColumnFormat f;
        f.SelectCellFormat(g, 1, 0);
        QVERIFY(f.curFixed);
        QCOMPARE(f.curMode, int(kWrapText));
        QCOMPARE(f.curBreakChars, kGridBreakChars);
        f.SelectCellFormat(g, 1, 1);
        QVERIFY(!f.curFixed);
        QCOMPARE(f.curMode, int(kCutText));
        QCOMPARE(f.curBreakChars, QString());
    }

    void gridFitsAcross_pagesCarryRowCounterOnly()
    {
        std::unique_ptr<QTableWidget> t(makeTable(150, 5, 80));
        t->setItem(3, 1, new QTableWidgetItem("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
        t->setHorizontalHeaderItem(2, new QTableWidgetItem("Quantity sold per working day"));
        TStringGridPrinter p;
        p.SetGrid(*t);
        p.title = "Sales by day";
        QVERIFY(p.Print());
        QVERIFY(!p.pagination().bothCounters);
        QVERIFY(p.printedGrid().rowHeights[0] > p.sourceGrid().rowHeights[0]); // wrapped header grew
        const QStringList pages = test::PdfPages(p.lastOutputFile());
        QCOMPARE(pages.size(), p.pagination().pages.size());
        QVERIFY(pages.size() >= 2);
        const QString all = pages.join('\n');
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY(pages[i].contains("Sales by day"));
            QVERIFY2(pages[i].contains(QRegularExpression(QString("page\\s+%1\\s*\\n").arg(i + 1))),
                qPrintable(pages[i].left(300)));
        }
        for (int r = 1; r <= 150; ++r)
            QCOMPARE(all.count(QString("R%1C4").arg(r, 3, 10, QChar('0'))), 1);
        QCOMPARE(all.count("Col4"), 1); // the title row is not repeated
        QVERIFY(all.contains("ABCDEF") && !all.contains("0123456789")); // body cell cut
        QVERIFY(all.contains("Quantity") && all.contains("day")); // fixed cell wrapped
    }

    void gridTooWide_pagesCarryBothCounters()
    {
        std::unique_ptr<QTableWidget> t(makeTable(8, 14, 120));
        PrintGrid(*t, "Wide");
        const QDir out(dir.filePath("pdf"));
        const QStringList files = out.entryList({ "grid-Wide-*.pdf" });
        QCOMPARE(files.size(), 1);
        const QStringList pages = test::PdfPages(out.filePath(files.first()));
        QVERIFY(pages.size() >= 2);
        const QString all = pages.join('\n');
        QVERIFY2(
            pages.first().contains(QRegularExpression("page\\s+1/1")), qPrintable(pages.first().left(300)));
        QVERIFY(pages[1].contains(QRegularExpression("page\\s+1/2")));
        for (int c = 0; c < 14; ++c)
            QCOMPARE(all.count(QString("R008C%1 ").arg(c)) + all.count(QString("R008C%1\n").arg(c)), 1);
    }

    void autoSizeColumns()
    {
        QTableWidget t(2, 2);
        t.setHorizontalHeaderLabels({ "", "H" });
        t.setItem(0, 1, new QTableWidgetItem("A rather long cell text"));
        AutoSizeGridCols(t);
        QCOMPARE(t.columnWidth(0), 15);
        QCOMPARE(t.columnWidth(1), t.fontMetrics().horizontalAdvance("A rather long cell text") + 5);
    }

    void csvLine()
    {
        StringGrid g;
        g.cells = { { "A", "", "C" } };
        g.colWidths = { 1, 1, 1 };
        QCOMPARE(GridToCsv(g), QString("\"A\",\"\",\"C\"\r\n"));
    }

    // Cells a spreadsheet would run as formulas stay text; numbers stay numbers.
    void csvFormulaCellsStayText_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("hyperlink") << "=HYPERLINK(\"http://x\",\"y\")"
                                   << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        QTest::newRow("at") << "@SUM(A1)"
                            << "\"'@SUM(A1)\"";
        QTest::newRow("plus formula") << "+1+cmd"
                                      << "\"'+1+cmd\"";
        QTest::newRow("minus formula") << "-2+3"
                                       << "\"'-2+3\"";
        QTest::newRow("minus alone") << "-"
                                     << "\"'-\"";
        QTest::newRow("tab first") << "\t=1"
                                   << "\"'\t=1\"";
        QTest::newRow("negative amount") << "-10.00"
                                         << "\"-10.00\"";
        QTest::newRow("signed thousands") << "+1,234.50"
                                          << "\"+1,234.50\"";
        QTest::newRow("negative whole") << "-7"
                                        << "\"-7\"";
        QTest::newRow("equals inside") << "a=b"
                                       << "\"a=b\"";
        QTest::newRow("part number with dash") << "AB-10"
                                               << "\"AB-10\"";
    }
    void csvFormulaCellsStayText()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        StringGrid g;
        g.cells = { { cell } };
        g.colWidths = { 1 };
        QCOMPARE(GridToCsv(g), written + "\r\n");
    }

    void csvRoundTripWithQuotesAndCommas()
    {
        QTableWidget t(2, 3);
        t.verticalHeader()->hide();
        t.setHorizontalHeaderLabels({ "Name", "Note", "Amount" });
        const QStringList r0 = { "O'Neil \"Big\" Parts", "a, b; c", "1,234.50" };
        const QStringList r1 = { "", "two\nlines", "\"" };
        for (int c = 0; c < 3; ++c) {
            t.setItem(0, c, new QTableWidgetItem(r0[c]));
            t.setItem(1, c, new QTableWidgetItem(r1[c]));
        }
        const QString file = dir.filePath("export.csv");
        QString startFolder, filter;
        SetSaveFileChooser([&](QWidget*, const QString& start, const QString& f) {
            startFolder = start;
            filter = f;
            return file;
        });
        QVERIFY(ExportGridToCSV(t));
        QCOMPARE(startFolder, QCoreApplication::applicationDirPath() + "/data");
        QCOMPARE(filter, QString("CSV(*.csv)"));
        QCOMPARE(recorder->texts(), QStringList { "Data '" + file + "' exported!" });
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QVector<QStringList> back = readCsv(QString::fromUtf8(f.readAll()));
        QCOMPARE(back, (QVector<QStringList> { { "Name", "Note", "Amount" }, r0, r1 }));
    }

    void replaceDeclinedWritesNothing()
    {
        QTableWidget t(1, 1);
        t.verticalHeader()->hide();
        t.setItem(0, 0, new QTableWidgetItem("new"));
        const QString file = dir.filePath("keep.csv");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        SetSaveFileChooser([&](QWidget*, const QString&, const QString&) { return file; });
        recorder->answers << mrCancel;
        QVERIFY(!ExportGridToCSV(t));
        QCOMPARE(
            recorder->texts(), QStringList { "Are you sure to replace the existing file '" + file + "'?" });
        QCOMPARE(recorder->messages.first().buttons, MsgButtons(mbYes | mbCancel));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));

        recorder->clear();
        QVERIFY(ExportGridToCSV(t)); // Yes replaces it
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\"1\"\r\n\"new\"\r\n"));
    }

    void cancelledOrUnwritableExport()
    {
        QTableWidget t(1, 1);
        SetSaveFileChooser([](QWidget*, const QString&, const QString&) { return QString(); });
        QVERIFY(!ExportGridToCSV(t));
        QVERIFY(recorder->messages.isEmpty());
        const QString bad = dir.filePath("no-such-folder/x.csv");
        SetSaveFileChooser([&](QWidget*, const QString&, const QString&) { return bad; });
        QVERIFY(!ExportGridToCSV(t));
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.first().kind, MsgKind::Error);
        QVERIFY(!QFile::exists(bad));
    }
};

QTEST_MAIN(TestGridPrinter)
#include "tst_gridprinter.moc"
