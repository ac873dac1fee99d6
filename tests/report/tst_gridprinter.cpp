// Grid printing and CSV export: the page and band computation, text fitting, the pages a real
// grid prints to (read back from the PDF), and the CSV file with its dialogs.

#include "foundation/ui/WaitWindow.h"
#include "report/GridTools.h"
#include "report/StringGridPrinter.h"

#include "tests/support/PdfFolder.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zo;

namespace {

// Renders each page as "rowBand/colBand:cFirst-EndrFirst-End" and joins them with blanks, so one
// string compares a whole pagination. A page in the second row band of the first column band,
// holding columns 0 to 5 and rows 10 to 20, gives "2/1:c0-5r10-20". An empty vector gives the
// empty string that the "no rows" case expects.
QString describe(const QVector<GridPage>& pages)
{
    QStringList out;
    for (const GridPage& g : pages)
        out << QString("%1/%2:c%3-%4r%5-%6")
                   .arg(g.rowBand)
                   .arg(g.colBand)
                   .arg(g.firstCol)
                   .arg(g.endCol)
                   .arg(g.firstRow)
                   .arg(g.endRow);
    return out.join(' ');
}

// Gives n equal sizes, so repeat(100, 5) stands for five columns 100 wide.
QVector<qreal> repeat(qreal v, int n)
{
    return QVector<qreal>(n, v);
}

// RFC 4180 reader for the round trip.
QVector<QStringList> readCsv(const QString& text)
{
    // A quoted field may hold commas, quotes and line feeds. A record ends only at a CR LF outside
    // quotes, and whatever follows the last CR LF is not returned, so the text read must end with
    // one.
    QVector<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // Inside quotes a doubled quote is one literal quote and the second is skipped. A cell
            // that is a single quote, written as four quote characters, therefore reads back as
            // one.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote outside a quoted field only opens one; it is never added to the text.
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

// A table of daily sales as the Sales Reports window fills it: the amounts right-aligned, the last
// column stretched as on a wide window.
QTableWidget* salesTable(int rows)
{
    // Each row gets generated values. With r = 12 the cash column is "444.50" (12 × 37), and the
    // total is "4,084.90" (12 % 9 + 1 = 4, and 12 × 7 % 1000 = 84 padded to three digits). Every
    // third row, from row 0, carries the long customer name, and every fifth row a returned
    // amount.
    auto* t = new QTableWidget(rows, 6);
    t->verticalHeader()->hide();
    t->setHorizontalHeaderLabels(
        { "Day", "Customer", "Cash (RM)", "Credit (RM)", "Returned (RM)", "Total (RM)" });
    for (int r = 0; r < rows; ++r) {
        const QStringList cells { QDate(2026, 9, 1).addDays(r).toString("yyyy-MM-dd"),
            r % 3 ? "Cash" : "Kelly's Supply and Trading", QString("%1.50").arg(r * 37), "1,234.00",
            r % 5 ? "0.00" : "-68.00",
            QString("%1,%2.90").arg(r % 9 + 1).arg(r * 7 % 1000, 3, 10, QChar('0')) };
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 2 to 5 are amounts and right-aligned; the printer tests check that their
            // text ends at the cell's right edge.
            item->setTextAlignment((c >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            t->setItem(r, c, item);
        }
    }
    for (int c = 0; c < 5; ++c)
        t->setColumnWidth(c, 85);
    // With five columns of 85 the table is 1125 px wide, most of it the 700 px last column, which
    // the print must shrink to keep all six columns on one page width.
    t->setColumnWidth(5, 700);
    return t;
}

// An A4 page at 150 dots per inch.
QImage a4Image()
{
    // 1240 × 1754 px at 150 dpi is 8.27 × 11.69 in, an A4 sheet. The dots per metre (150 / 0.0254,
    // truncated to 5905) give QPainter and font metrics on the image that resolution.
    QImage image(1240, 1754, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(150 / 0.0254));
    image.setDotsPerMeterY(int(150 / 0.0254));
    image.fill(Qt::white);
    return image;
}

// The rightmost column of dark pixels in the rows of the box, from its left up to limit.
int inkRight(const QImage& image, const QRect& box, qreal limit)
{
    // Stays -1 when no pixel in the box is darker than mid grey (qGray below 128). Otherwise the
    // result is one past the rightmost dark column, comparable with a cell's right coordinate. The
    // box is clipped to the image, and limit itself is excluded.
    int right = -1;
    for (int y = std::max(0, box.top()); y <= box.bottom() && y < image.height(); ++y)
        for (int x = std::max(0, box.left()); x < int(limit) && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = std::max(right, x + 1);
    return right;
}

// Cell texts are "R", the 1-based row padded to three digits, "C" and the column. Row index 0 in
// column 4 gives "R001C4", so each body text occurs once and no caption ("Col4") contains it.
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

// The pdf folder under dir receives the prints and is removed with it. The tests read the messages
// raised during a test from recorder and queue answers into it.
class TestGridPrinter : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    test::MessageRecorder* recorder = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        recorder = new test::MessageRecorder;
        // Set before any test, so that the files PrintGrid writes land in a folder that
        // wideGridsShrinkOrGoOverPages and longPrintShowsProgressAndStops can list.
        qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(dir.filePath("pdf")));
    }
    void cleanupTestCase() { delete recorder; }
    // Clearing before each test lets every test count only the messages it raised itself.
    void init() { recorder->clear(); }
    // The choosers that some tests install capture that test's locals by reference. Replacing them
    // after each test keeps a later export from calling into a finished test's stack.
    void cleanup() { SetSaveFileChooser({}); }

    // ComputeGridPages is called with 600 and 100, the width and height that the "exact fit" case
    // fills exactly (four columns of 150, four rows of 25). Every row band of the first column
    // band is listed before the second column band. Five columns of 200 give bands of three and
    // two columns, and ten rows of 10 fill a page.
    void pagesAndBands_data()
    {
        QTest::addColumn<QVector<qreal>>("cols");
        QTest::addColumn<QVector<qreal>>("rows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five columns fit, last row alone")
            << repeat(100, 5) << repeat(10, 21) << "1/1:c0-5r0-10 2/1:c0-5r10-20 3/1:c0-5r20-21";
        QTest::newRow("exact fit") << repeat(150, 4) << repeat(25, 4) << "1/1:c0-4r0-4";
        QTest::newRow("too wide: column bands") << repeat(
            200, 5) << repeat(10, 15) << "1/1:c0-3r0-10 2/1:c0-3r10-15 1/2:c3-5r0-10 2/2:c3-5r10-15";
        QTest::newRow("a column wider than the page gets its own band")
            << QVector<qreal> { 100, 700, 100 } << repeat(10, 3) << "1/1:c0-1r0-3 1/2:c1-2r0-3 1/3:c2-3r0-3";
        QTest::newRow("a row higher than the body gets its own page")
            << repeat(100, 2) << QVector<qreal> { 10, 150, 10 } << "1/1:c0-2r0-1 2/1:c0-2r1-2 3/1:c0-2r2-3";
        // No rows gives no pages at all, not one empty page.
        QTest::newRow("no rows") << repeat(100, 2) << QVector<qreal> {} << "";
    }
    void pagesAndBands()
    {
        QFETCH(QVector<qreal>, cols);
        QFETCH(QVector<qreal>, rows);
        QFETCH(QString, expected);
        QCOMPARE(describe(ComputeGridPages(cols, rows, 600, 100)), expected);
    }

    // Columns on a page 600 wide: { screen, one line, caption wrapped, least } each.
    void columnWidths_data()
    {
        // Each case lists its columns' four needs in a row; the expected widths are for a page 600
        // wide.
        QTest::addColumn<QVector<qreal>>("needs"); // four values per column
        QTest::addColumn<QVector<qreal>>("expected");
        // The screen widths total 300 and are scaled by 600 / 300, giving 200 and 400.
        QTest::newRow("screen widths stretched to the page")
            << QVector<qreal> { 100, 50, 50, 40, 200, 80, 80, 60 } << QVector<qreal> { 200, 400 };
        // The screens total 1080, over 600, so the first two columns drop to their one-line widths
        // 100 and 80, and the last takes the remaining 600 − 180 = 420.
        QTest::newRow("a stretched last column shrinks, the texts stay on one line") << QVector<qreal> { 100,
            100, 100, 50, 80, 80, 80, 80, 900, 100, 60, 60 } << QVector<qreal> { 100, 80, 420 };
        QTest::newRow("captions wrap before the texts do") << QVector<qreal> { 350, 350, 150, 150, 350, 350,
            250, 250 } << QVector<qreal> { 250, 350 }; // the second caption on one line, the first wrapped
        QTest::newRow("text wraps down to its longest word")
            << QVector<qreal> { 500, 500, 500, 100, 500, 500, 500, 300 } << QVector<qreal> { 200, 400 };
        QTest::newRow("a column that needs little keeps one line") << QVector<qreal> { 500, 120, 120, 80, 900,
            900, 900, 100, 100, 100, 100, 60 } << QVector<qreal> { 120, 380, 100 };
        // The least widths alone total 700, more than 600, so each column keeps its least width
        // and the grid goes over more than one page width.
        QTest::newRow("impossible: least widths, over several pages")
            << QVector<qreal> { 500, 500, 500, 400, 500, 500, 500, 300 } << QVector<qreal> { 400, 300 };
    }
    void columnWidths()
    {
        QFETCH(QVector<qreal>, needs);
        QFETCH(QVector<qreal>, expected);
        QVector<ColumnNeed> columns;
        // Groups the flat list four at a time into a ColumnNeed; a trailing group of fewer than
        // four values would be dropped.
        for (int i = 0; i + 3 < needs.size(); i += 4)
            columns.append({ needs[i], needs[i + 1], needs[i + 2], needs[i + 3] });
        const QVector<qreal> widths = FitColumnWidths(columns, 600);
        QCOMPARE(widths.size(), expected.size());
        // Widths are qreal, so they are compared within 0.01 rather than exactly.
        for (int c = 0; c < widths.size(); ++c)
            QVERIFY2(std::abs(widths[c] - expected[c]) < 0.01,
                qPrintable(QString("column %1: %2, expected %3").arg(c).arg(widths[c]).arg(expected[c])));
    }

    void fitAndWrapText()
    {
        // Every width below is measured with the same metrics that FitText and WrapText get, so
        // the checks hold whatever font the system substitutes for this family.
        QFont font("DejaVu Sans");
        font.setPointSize(10);
        const QFontMetricsF fm(font);
        const QString text = "Front brake pad-set/left side";
        // The width ends inside the word "pad", so FitText must cut within a word.
        const qreal width = fm.horizontalAdvance("Front brake pa");
        const QString fit = FitText(text, width, fm);
        QVERIFY(fm.horizontalAdvance(fit) <= width);
        // Together with the check above, this pins FitText to the longest fitting prefix: one
        // character more no longer fits.
        QVERIFY(fm.horizontalAdvance(text.left(fit.size() + 1)) > width);
        QCOMPARE(FitText(text, 1, fm), QString("F")); // nothing fits: the first character
        QCOMPARE(FitText("short", 1000, fm), QString("short"));

        const QStringList lines = WrapText(text, width, kGridBreakChars, fm);
        // Lines break after a blank and keep it at their end. The second line breaks at its blank
        // rather than at the hyphen or slash before it.
        QCOMPARE(lines, QStringList({ "Front brake ", "pad-set/left ", "side" }));
        // Text with no break character is cut at the width, four letters per line here.
        QCOMPARE(WrapText("ABCDEFGHIJ", fm.horizontalAdvance("ABCD"), kGridBreakChars, fm),
            QStringList({ "ABCD", "EFGH", "IJ" }));
        // A blank is preferred to the other break characters.
        QCOMPARE(
            WrapText("2026-09-15 14:22:10", fm.horizontalAdvance("2026-09-15 14:2"), kGridBreakChars, fm),
            QStringList({ "2026-09-15 ", "14:22:10" }));
        // When the width holds the date but not the blank after it, the blank appears on neither
        // line.
        QCOMPARE(WrapText("2026-09-15 14:22:10", fm.horizontalAdvance("2026-09-15"), kGridBreakChars, fm),
            QStringList({ "2026-09-15", "14:22:10" }));
    }

    void cellFormatFollowsFixedCells()
    {
        // Row 0 is the one fixed row, so it is the caption row.
        StringGrid g;
        g.cells = { { "h1", "h2" }, { "a", "b" } };
        g.colWidths = { 50, 50 };
        g.rowHeights = { 20, 20 };
        g.fixedRows = 1;
        TColumnFormat f;
        f.bodyAlignment = Qt::AlignRight;
        // With 0 as the last argument the cell lies in the fixed row. It is centred whatever
        // bodyAlignment says, and it may wrap at kGridBreakChars.
        f.SelectCellFormat(g, 1, 0);
        QVERIFY(f.curFixed);
        QCOMPARE(f.curAlignment, Qt::AlignHCenter);
        QCOMPARE(f.curBreakChars, kGridBreakChars);
        // The body cell takes bodyAlignment.
        f.SelectCellFormat(g, 1, 1);
        QVERIFY(!f.curFixed);
        QCOMPARE(f.curAlignment, Qt::AlignRight);
        // With kCutText as the body mode a body cell gets no break characters, so its text is cut
        // rather than wrapped.
        f.bodyMode = kCutText;
        f.SelectCellFormat(g, 1, 1);
        QCOMPARE(f.curBreakChars, QString());
    }

    // A daily sales table as a wide window shows it (its last column stretched to 700 px), laid
    // out and painted on an A4 image at 150 dpi: all six columns on every page, amounts ending at
    // their cell's right edge (on the image too), every text inside its cell, captions on every
    // page, "Page: n / N" over the document.
    void salesTableOnOnePageWidth()
    {
        // Seventy rows do not fit one A4 page, hence count >= 2 below.
        std::unique_ptr<QTableWidget> t(salesTable(70));
        // The font is set before SetGrid, which takes the body font from the table, as the check
        // below shows.
        t->setFont(QFont("Liberation Sans", 9));
        TStringGridPrinter p;
        p.SetGrid(*t);
        p.title = "Daily Sales from 2026-09-01 to 2026-11-09";
        QCOMPARE(p.bodyFont.family(), QString("Liberation Sans")); // the window's font
        QImage page = a4Image();
        const int count = p.LayOut(&page, page.rect(), page.rect());
        QVERIFY(count >= 2);
        // No band splits the columns: the 700 px column was shrunk rather than given its own page
        // width.
        for (const GridPage& band : p.pagination())
            QCOMPARE(band.endCol - band.firstCol, 6);
        for (int i = 0; i < count; ++i) {
            const PrintedPage& pg = p.pages()[i];
            // The first text on every page is its page line, numbered over all count pages.
            QCOMPARE(pg.texts.first().text, TStringGridPrinter::PageLine(i + 1, count));
            // Seven edges bound six columns.
            QCOMPARE(pg.colEdges.size(), 7);
            QSet<int> captions;
            for (const PrintedText& text : pg.texts) {
                // Texts with a negative row, such as the page line, belong to no cell; row 0 is
                // the caption row and body rows start at 1.
                if (text.row < 0)
                    continue;
                if (text.row == 0)
                    captions.insert(text.col);
                QVERIFY2(text.box.left() >= text.cell.left() - 0.01
                        && text.box.right() <= text.cell.right() + 0.01,
                    qPrintable(text.text + " leaves its cell"));
                // Amounts end exactly on their cell's right edge, not merely inside it.
                if (text.row > 0 && text.col >= 2)
                    QCOMPARE(text.box.right(), text.cell.right());
            }
            // Each page carries all six captions again.
            QCOMPARE(captions.size(), 6);
        }

        // On the image: each amount's ink ends at its cell's right edge.
        p.gridLines = false;
        // Grid lines, switched off just above, would leave dark pixels on every cell edge and
        // spoil the ink check.
        page.fill(Qt::white);
        QPainter painter(&page);
        p.PaintPage(painter, 0);
        painter.end();
        int checked = 0;
        for (const PrintedText& text : p.pages()[0].texts) {
            if (text.row <= 0 || text.col < 2)
                continue;
            const qreal edge = p.pages()[0].colEdges[text.col + 1]; // the next column's text starts beyond
            // The box is widened 40 px to the left and trimmed 2 px at top and bottom, so the
            // glyphs are caught but the row borders are not. The search stops at the column's
            // right edge, so ink from the next column is never counted.
            const int right = inkRight(page, text.box.toRect().adjusted(-40, 2, 0, -2), edge);
            // Two pixels of tolerance allow for antialiasing and the rounding of glyph edges.
            QVERIFY2(std::abs(right - text.cell.right()) <= 2,
                qPrintable(QString("%1 ends at %2, its cell at %3")
                               .arg(text.text)
                               .arg(right)
                               .arg(text.cell.right())));
            ++checked;
        }
        // Four amount columns over a page of rows give well over 40 texts; the floor makes sure
        // the loop did not pass with nothing checked.
        QVERIFY(checked >= 40);
    }

    // Long texts in narrow columns (a stock history): wrapped, never cut, every line inside its
    // cell; the row grows to hold them.
    void longTextsWrapInsideTheirCells()
    {
        // Eight columns 60 px wide cannot hold these texts on one line, so every body cell must
        // wrap.
        QTableWidget t(3, 8);
        t.verticalHeader()->hide();
        t.setHorizontalHeaderLabels({ "Date/Time", "Type", "Qty", "Balance", "Reference No.",
            "Person In-Charge", "Customer (Supplier)", "Remark" });
        for (int r = 0; r < 3; ++r) {
            const QStringList row { "2026-09-15 14:22:10", "Opening stock", "-12", "1,037",
                "Invoice No.: INV-2026-0915", "Administrator of the shop",
                "(Kelly's Supply and Trading Company)",
                "Counted again after the stock take of the second warehouse" };
            for (int c = 0; c < 8; ++c) {
                auto* item = new QTableWidgetItem(row[c]);
                if (c == 2 || c == 3)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                t.setItem(r, c, item);
            }
        }
        for (int c = 0; c < 8; ++c)
            t.setColumnWidth(c, 60);
        TStringGridPrinter p;
        p.SetGrid(t);
        QImage page = a4Image();
        // Three rows fit one page even with the rows grown.
        QCOMPARE(p.LayOut(&page, page.rect(), page.rect()), 1);
        const PrintedPage& pg = p.pages().first();
        // A cell's lines are joined with their blanks removed, since blanks at a break may be
        // dropped. Equal text then shows no character was cut or repeated.
        QMap<int, QString> rowOne; // each cell's printed lines of the first row, blanks dropped
        QStringList captions;
        for (const PrintedText& text : pg.texts) {
            if (text.row < 0)
                continue;
            QVERIFY2(
                text.box.left() >= text.cell.left() - 0.01 && text.box.right() <= text.cell.right() + 0.01,
                qPrintable(text.text + " leaves its cell"));
            if (text.row == 0)
                captions << text.text;
            if (text.row == 1)
                rowOne[text.col] += QString(text.text).remove(' ');
        }
        for (int c = 0; c < 8; ++c)
            QCOMPARE(rowOne.value(c), t.item(0, c)->text().remove(' '));
        // Captions are joined with blanks because a wrapped caption comes as several texts.
        QVERIFY2(captions.join(' ').contains("Person In-Charge"), qPrintable(captions.join('|')));
        // rowEdges[1] and rowEdges[2] bound the first body row; more than one and a half line
        // heights shows it grew to hold its wrapped lines.
        QVERIFY(pg.rowEdges[2] - pg.rowEdges[1] > QFontMetricsF(p.bodyFont, &page).height() * 1.5); // grown
    }

    // The printed file: the page line and the captions on every page, every row once.
    void pdfPagesCarryThePageLine()
    {
        // 150 rows need several pages.
        std::unique_ptr<QTableWidget> t(makeTable(150, 5, 80));
        // A 36-character text with no break character in a narrow column; the PDF must still hold
        // it as one run of characters.
        t->setItem(3, 1, new QTableWidgetItem("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
        t->setHorizontalHeaderItem(2, new QTableWidgetItem("Quantity sold per working day"));
        TStringGridPrinter p;
        p.SetGrid(*t);
        p.title = "Sales by day";
        // Print writes a PDF, named by lastOutputFile, into the folder set in initTestCase.
        QVERIFY(p.Print());
        const QStringList pages = test::PdfPages(p.lastOutputFile());
        // The PDF has exactly as many pages as the layout.
        QCOMPARE(pages.size(), p.pages().size());
        QVERIFY(pages.size() >= 2);
        const QString all = pages.join('\n');
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY(pages[i].contains("Sales by day"));
            QVERIFY2(pages[i].contains(TStringGridPrinter::PageLine(i + 1, int(pages.size()))),
                qPrintable(pages[i].left(300)));
            QVERIFY(pages[i].contains("Col4"));
        }
        for (int r = 1; r <= 150; ++r)
            QCOMPARE(all.count(QString("R%1C4").arg(r, 3, 10, QChar('0'))), 1);
        QVERIFY(all.contains("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")); // whole
        QVERIFY(all.contains("Quantity sold per working day"));
    }

    // Nine columns 120 pixels wide that fit when shrunk print on one page width; columns whose words cannot
    // fit go over several pages, numbered over the whole document.
    void wideGridsShrinkOrGoOverPages()
    {
        // Nine columns of 120 are 1080 px, wider than the page; their short texts let them shrink
        // to one page width.
        std::unique_ptr<QTableWidget> t(makeTable(8, 9, 120));
        PrintGrid(*t, "Wide");
        const QDir out(dir.filePath("pdf"));
        // PrintGrid names its file after the title, so the pattern finds only this print's file.
        const QStringList files = out.entryList({ "grid-Wide-*.pdf" });
        QCOMPARE(files.size(), 1);
        QStringList pages = test::PdfPages(out.filePath(files.first()));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains(TStringGridPrinter::PageLine(1, 1)));
        // Row 8, the last, shows every column on the one page.
        for (int c = 0; c < 9; ++c)
            QVERIFY(pages.first().contains(QString("R008C%1").arg(c)));

        std::unique_ptr<QTableWidget> w(makeTable(3, 4, 100));
        for (int c = 0; c < 4; ++c)
            w->setItem(0, c, new QTableWidgetItem(QString("Unbreakable%1").arg(c).repeated(4)));
        TStringGridPrinter p;
        p.SetGrid(*w);
        QVERIFY(p.Print());
        pages = test::PdfPages(p.lastOutputFile());
        QVERIFY(pages.size() >= 2);
        for (int i = 0; i < pages.size(); ++i)
            QVERIFY(pages[i].contains(TStringGridPrinter::PageLine(i + 1, int(pages.size()))));
        for (int c = 0; c < 4; ++c)
            QVERIFY(pages.join('\n').contains(QString("Unbreakable%1").arg(c).repeated(4)));
    }

    // A total row prints last, in bold, under the rows.
    void totalRowPrintsLast()
    {
        std::unique_ptr<QTableWidget> t(salesTable(3));
        // fromTable puts the three body rows under the caption row, so once added the total is row
        // 4.
        StringGrid g = StringGrid::fromTable(*t);
        g.addTotalRow({ "Total", "", "1.00", "2.00", "3.00", "3,722.50" });
        TStringGridPrinter p;
        p.SetGrid(g);
        QImage page = a4Image();
        QCOMPARE(p.LayOut(&page, page.rect(), page.rect()), 1);
        // The last text laid out is the total row's last cell.
        const PrintedText& last = p.pages().first().texts.last();
        QCOMPARE(last.text, QString("3,722.50"));
        QVERIFY(last.bold);
        QCOMPARE(last.row, 4);
        // The total amount is right-aligned like the other amounts.
        QCOMPARE(last.box.right(), last.cell.right());
        QVERIFY(p.pages().first().totalTop > 0);
    }

    // A long print shows the please-wait window once it has run a while: it stays live (events run
    // during the print), is modal, counts the pages on one bar that only moves forward from laying
    // out to painting, and Stop ends the print with no file and no message; a second print asked
    // for meanwhile does nothing. A short print shows no window.
    void longPrintShowsProgressAndStops()
    {
        const QDir out(dir.filePath("pdf"));
        // Hidden files are listed too, so a temporary file left by a stopped print would show up.
        auto files = [&] { return out.entryList(QDir::Files | QDir::Hidden, QDir::Name); };
        // Long enough that the window shows while the rows are still laid out.
        std::unique_ptr<QTableWidget> t(makeTable(40000, 5, 80));
        std::unique_ptr<QTableWidget> small(makeTable(3, 2, 80));
        int ticks = 0, paintingSeen = 0;
        bool stopOffered = false, modal = false, clicked = false, preparingSeen = false;
        QString message;
        int value = -1, maximum = -1;
        QStringList bar; // "message: value of maximum", as each turn saw it
        double shown = 0; // the largest part of the bar seen
        bool wentBack = false;
        // The slot runs only when the print lets the event loop turn, so ticks counts those turns.
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            ++ticks;
            TfrmWait* w = OpenWaitWindow();
            // Nothing is read until the window is visible, and once Stop has been clicked later
            // turns are ignored.
            if (!w || !w->isVisible() || clicked)
                return;
            stopOffered = w->btnStop && w->btnStop->isVisible();
            modal = w->windowModality() == Qt::ApplicationModal;
            const QProgressBar* b = w->pgbProgress;
            // Only a bar with a maximum is recorded. part is its filled fraction, and wentBack
            // flags any turn whose fraction falls below the largest seen, across both the
            // preparing and the painting phase.
            if (b->maximum() > 0) {
                const double part = double(b->value()) / b->maximum();
                bar << QString("%1: %2 of %3").arg(w->lblMessage->text()).arg(b->value()).arg(b->maximum());
                wentBack = wentBack || part < shown;
                shown = std::max(shown, part);
                preparingSeen = preparingSeen || w->lblMessage->text() == "Preparing the pages...";
            }
            // Waits for the third turn that shows painting, so painting is well under way before
            // Stop is pressed.
            if (!w->lblMessage->text().startsWith("Printing page") || ++paintingSeen < 3)
                return;
            message = w->lblMessage->text();
            value = b->value();
            maximum = b->maximum();
            // A second print asked for while this one runs; the file listing after the print shows
            // it wrote nothing.
            PrintGrid(*small, "Again"); // the print under way keeps the printer
            // The click comes from within the print's own event turns, since PrintGrid has not
            // returned yet.
            QTest::mouseClick(w->btnStop, Qt::LeftButton);
            clicked = true;
        });
        const QStringList before = files();
        poll.start();
        PrintGrid(*t, "Long");
        poll.stop();
        QVERIFY2(clicked, qPrintable(QString("%1 event turns, no page count seen").arg(ticks)));
        QVERIFY(ticks > 3);
        QVERIFY(stopOffered);
        QVERIFY(modal);
        QVERIFY2(QRegularExpression("^Printing page \\d+ of \\d+\\.\\.\\.$").match(message).hasMatch(),
            qPrintable(message));
        QVERIFY2(preparingSeen && !wentBack, qPrintable(bar.join('\n')));
        QVERIFY2(maximum > 100 && value > 0 && value < maximum,
            qPrintable(QString("%1 of %2").arg(value).arg(maximum)));
        // Word 4 of "Printing page n of N..." is "N..."; chopping the three dots leaves the total
        // page count, so "812..." gives 812.
        QVERIFY(message.section(' ', 4, 4).chopped(3).toInt() > 100); // of every page
        // Equal listings show that neither the stopped print nor the second one left a file.
        QCOMPARE(files(), before); // nothing written, nothing left half-made
        QVERIFY(recorder->messages.isEmpty());
        // The window is closed again once the print has ended.
        QVERIFY(!OpenWaitWindow());

        ticks = 0;
        poll.start();
        PrintGrid(*small, "Short");
        poll.stop();
        // A three-row print never turns the event loop, so the timer never fires.
        QCOMPARE(ticks, 0); // no window, no event turn
        QCOMPARE(out.entryList({ "grid-Short-*.pdf" }).size(), 1);
    }

    // A print to a PDF file replaces the file only once it is whole: stopped while laying out or
    // while painting, the earlier file stays as it was and no new file is left beside it.
    void stoppedPrintKeepsTheEarlierFile_data()
    {
        // The phase is kept as an int, so QFETCH needs no registered enum type; the callback
        // compares it with int(at).
        QTest::addColumn<int>("phase");
        QTest::newRow("laying out") << int(PrintPhase::LayingOut);
        QTest::newRow("painting") << int(PrintPhase::Painting);
    }
    void stoppedPrintKeepsTheEarlierFile()
    {
        QFETCH(int, phase);
        QTemporaryDir folder;
        const QString file = folder.filePath("daily.pdf");
        {
            // The earlier file holds just "old", so any change to it is visible.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        std::unique_ptr<QTableWidget> t(makeTable(300, 5, 80));
        TStringGridPrinter p;
        p.SetGrid(*t);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        int calls = 0;
        bool stop = false;
        // Checks that every report's count lies in 0..total. On the third report of the chosen
        // phase it sets stop, which the stop callback then returns to PrintTo.
        const PrintProgress progress = [&](PrintPhase at, int done, int total) {
            QVERIFY(done >= 0 && done <= total);
            if (int(at) == phase && ++calls == 3)
                stop = true;
        };
        // A stopped print returns false and leaves stopped() set.
        QVERIFY(!p.PrintTo(&printer, progress, [&] { return stop; }));
        QVERIFY(p.stopped());
        QCOMPARE(printer.outputFileName(), file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        f.close();
        // Only the earlier file is in the folder: nothing half-written lies beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "daily.pdf" });

        // The same printer prints again without callbacks and this time replaces the file.
        QVERIFY(p.PrintTo(&printer));
        QVERIFY(!p.stopped());
        const QStringList pages = test::PdfPages(file);
        QCOMPARE(pages.size(), p.pages().size());
        // R300C4, the last row's last cell, shows the whole grid reached the file.
        QVERIFY(pages.join('\n').contains("R300C4"));
        // No temporary file is left after a finished print either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "daily.pdf" });
    }

    void autoSizeColumns()
    {
        QTableWidget t(2, 2);
        t.setHorizontalHeaderLabels({ "", "H" });
        t.setItem(0, 1, new QTableWidgetItem("A rather long cell text"));
        AutoSizeGridCols(t);
        // A column with no caption and no text gets 15. Column 1 gets the advance of its longest
        // text plus 5, that text being wider than the caption "H".
        QCOMPARE(t.columnWidth(0), 15);
        QCOMPARE(t.columnWidth(1), t.fontMetrics().horizontalAdvance("A rather long cell text") + 5);
    }

    void csvLine()
    {
        StringGrid g;
        g.cells = { { "A", "", "C" } };
        g.colWidths = { 1, 1, 1 };
        // Every field is quoted, an empty one as two quotes, and the line ends in CR LF.
        QCOMPARE(GridToCsv(g), QString("\"A\",\"\",\"C\"\r\n"));
    }

    // Cells a spreadsheet would run as formulas stay text; numbers stay numbers.
    void csvFormulaCellsStayText_data()
    {
        // A cell starting with =, @, +, - or a tab gets an apostrophe inside its quotes, except a
        // signed number such as "-10.00" or "+1,234.50". An = or - later in the text changes
        // nothing, and quotes inside a cell are doubled in every case.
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
        // One cell gives one quoted line ending in CR LF.
        QCOMPARE(GridToCsv(g), written + "\r\n");
    }

    void csvRoundTripWithQuotesAndCommas()
    {
        QTableWidget t(2, 3);
        t.verticalHeader()->hide();
        t.setHorizontalHeaderLabels({ "Name", "Note", "Amount" });
        const QStringList r0 = { "O'Neil \"Big\" Parts", "a, b; c", "1,234.50" };
        // The second row holds an empty cell, a line feed inside a cell, and a cell that is a
        // single quote.
        const QStringList r1 = { "", "two\nlines", "\"" };
        for (int c = 0; c < 3; ++c) {
            t.setItem(0, c, new QTableWidgetItem(r0[c]));
            t.setItem(1, c, new QTableWidgetItem(r1[c]));
        }
        const QString file = dir.filePath("export.csv");
        QString startFolder, filter;
        // The chooser records the start folder and filter it is given and answers with the file,
        // so no dialog opens.
        SetSaveFileChooser([&](QWidget*, const QString& start, const QString& f) {
            startFolder = start;
            filter = f;
            return file;
        });
        QVERIFY(ExportGridToCSV(t));
        // The save dialog starts in the data folder beside the executable.
        QCOMPARE(startFolder, QCoreApplication::applicationDirPath() + "/data");
        QCOMPARE(filter, QString("CSV(*.csv)"));
        // A single message confirms the export and names the file.
        QCOMPARE(recorder->texts(), QStringList { "Data '" + file + "' exported!" });
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QVector<QStringList> back = readCsv(QString::fromUtf8(f.readAll()));
        // The header row comes first, from the captions, and every cell reads back exactly.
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
        // The queued answer declines the question about replacing the existing file.
        recorder->answers << mrCancel;
        QVERIFY(!ExportGridToCSV(t));
        QCOMPARE(
            recorder->texts(), QStringList { "Are you sure to replace the existing file '" + file + "'?" });
        QCOMPARE(recorder->messages.first().buttons, MsgButtons(mbYes | mbCancel));
        QCOMPARE(recorder->messages.first().defaultButton, MsgButtons(mbCancel)); // Enter keeps the file
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The declined export left the earlier content untouched.
        QCOMPARE(f.readAll(), QByteArray("old"));

        recorder->clear();
        QVERIFY(ExportGridToCSV(t)); // Yes replaces it
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        // With no captions set, the header is the table's default section label "1", followed by
        // the one cell.
        QCOMPARE(f.readAll(), QByteArray("\"1\"\r\n\"new\"\r\n"));
    }

    void cancelledOrUnwritableExport()
    {
        QTableWidget t(1, 1);
        // An empty file name stands for a cancelled dialog: the export returns false and raises no
        // message.
        SetSaveFileChooser([](QWidget*, const QString&, const QString&) { return QString(); });
        QVERIFY(!ExportGridToCSV(t));
        QVERIFY(recorder->messages.isEmpty());
        // A file in a folder that does not exist cannot be written; the export fails with one
        // error message and creates nothing.
        const QString bad = dir.filePath("no-such-folder/x.csv");
        SetSaveFileChooser([&](QWidget*, const QString&, const QString&) { return bad; });
        QVERIFY(!ExportGridToCSV(t));
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.first().kind, MsgKind::Error);
        QVERIFY(!QFile::exists(bad));
    }
};

// QTEST_MAIN supplies main, creating the application object that the widgets need.
QTEST_MAIN(TestGridPrinter)
#include "tst_gridprinter.moc"
