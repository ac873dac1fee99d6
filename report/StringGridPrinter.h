#pragma once
// The one printer of the program's lists: a grid of texts (from a table or a list view)
// printed in the window's font, its columns sized to their texts and scaled to the page so that
// every column fits one page width whenever the texts allow it, amounts right-aligned, column
// captions on every page, an optional total row at the end, and on every page the title and
// "Date: <today> Page: n / N" counted over the whole document. The layout is computed first
// (LayOut) and then painted page by page (PaintPage), so that it can be checked or drawn on any
// paint device. A long print shows the please-wait window with its progress and Stop.

#include "foundation/StopRequest.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;
class QTableView;
class QWidget;

namespace zo {

// The cells of a list as printed: row-major texts, fixed (caption) rows and columns first, total
// rows last, column widths and row heights in screen pixels, each column's alignment and the
// font the list is drawn with.
//
// From a table (a QTableWidget or a view over a model, its cells' display texts): a visible horizontal header
// becomes the first fixed row (its labels), a visible vertical header the first fixed column; the table's
// dynamic properties "fixedRows" and "fixedCols" (integers) make that many leading table rows or columns
// fixed as well. Hidden rows and columns are left out. A column's alignment is that of its first non-empty
// body cell.
struct StringGrid {
    QVector<QStringList> cells; // cells[row][col]
    int fixedRows = 0;
    int fixedCols = 0;
    int totalRows = 0; // the last rows: totals, printed in bold
    QVector<int> colWidths;
    QVector<int> rowHeights;
    QVector<Qt::Alignment> colAlignments; // horizontal alignment of each column's body cells
    QFont font;

    int rowCount() const { return int(cells.size()); }
    int colCount() const { return int(colWidths.size()); }
    QString cell(int col, int row) const { return cells.value(row).value(col); }
    bool isFixed(int col, int row) const { return col < fixedCols || row < fixedRows; }
    bool isTotal(int row) const { return row >= rowCount() - totalRows; }
    // Appends a total row (its cells in column order).
    void addTotalRow(const QStringList& texts);

    static StringGrid fromTable(const QTableView& table);
};

// How a cell too wide for its column is printed.
enum GridTextMode { kCutText = 0, kWrapText = 3 };
inline const QString kGridBreakChars = QStringLiteral(" -/\\,;:");

class TColumnFormat {
public:
    Qt::Alignment bodyAlignment = Qt::AlignLeft;
    int bodyMode = kWrapText;
    QString bodyBreakChars = kGridBreakChars;
    Qt::Alignment fixedAlignment = Qt::AlignHCenter;
    int fixedMode = kWrapText;
    QString fixedBreakChars = kGridBreakChars;

    bool curFixed = false;
    Qt::Alignment curAlignment = Qt::AlignLeft;
    int curMode = kWrapText;
    QString curBreakChars;

    // Chooses the fixed set for a fixed cell of the grid, the body set otherwise; the break
    // characters only in wrap mode.
    void SelectCellFormat(const StringGrid& grid, int col, int row);
};

// The longest beginning of text not wider than width (at least its first character).
QString FitText(const QString& text, qreal width, const QFontMetricsF& fm);
// The lines of text wrapped to width: each line ends before a blank when the text fits up to it,
// else after the last break character that fits, else where the width ends.
QStringList WrapText(const QString& text, qreal width, const QString& breakChars, const QFontMetricsF& fm);

// What a column asks of the page, in printer units: its width on screen (scaled), the width of
// its widest text on one line, the same with the caption allowed to wrap, and the least width
// that keeps every text whole (the longest word of a text column; the whole of every amount).
struct ColumnNeed {
    qreal screen = 0;
    qreal oneLine = 0;
    qreal captionWrapped = 0;
    qreal least = 0;
};

// The printed width of each column for a page of the given width: the screen widths stretched to
// the page when every text fits them; otherwise the widths shrunk proportionally toward the
// widths of their texts on one line. When even those do not fit, captions wrap first, then texts,
// never below the least width (nor above the page): the columns that need little more keep one
// line and the others share the rest evenly. The widths add up to more than the page only when
// even the least widths do not fit; the columns then go over several pages.
QVector<qreal> FitColumnWidths(const QVector<ColumnNeed>& needs, qreal pageWidth);

// One printed page: which column band and row band, and the columns and body rows it holds
// ([first, last), indexes in the vectors given to ComputeGridPages).
struct GridPage {
    int colBand = 0; // counters from 1
    int rowBand = 0;
    int firstCol = 0, endCol = 0;
    int firstRow = 0, endRow = 0;
    bool operator==(const GridPage&) const = default;
};

// Pages for column widths and row heights already in printer units: each column band holds the
// whole columns that fit the printable width, each row band the whole rows that fit the body
// height; a column or row larger than the page gets a band of its own.
QVector<GridPage> ComputeGridPages(const QVector<qreal>& colWidths, const QVector<qreal>& rowHeights,
    qreal printableWidth, qreal bodyHeight);

// A text as placed on a page (printer units): the box is where it is drawn, as wide as the text.
struct PrintedText {
    QString text;
    QRectF box;
    QRectF cell; // the room it had: its cell less the inset (the page width for the page texts)
    int col = -1; // grid column and row; -1 for the title and the page line
    int row = -1;
    bool bold = false;
    bool title = false;
};

struct PrintedPage {
    QVector<PrintedText> texts;
    QVector<qreal> colEdges; // left to right
    QVector<qreal> rowEdges; // top to bottom
    qreal totalTop = -1; // the top of the total rows when the page holds them
};

// What a print is doing when it tells its progress: laying out the rows (done of total rows), or
// painting the pages (done of total pages).
enum class PrintPhase { LayingOut, Painting };
using PrintProgress = std::function<void(PrintPhase phase, int done, int total)>;

// A print's progress on one bar of kPrintProgressSteps steps across both phases: laying out fills
// its first part, painting the rest, so the bar only moves forward.
constexpr int kPrintProgressSteps = 1000;
int PrintProgressStep(PrintPhase phase, int done, int total);

class TStringGridPrinter {
public:
    TStringGridPrinter() = default;

    void SetGrid(const StringGrid& grid);
    void SetGrid(const QTableView& grid) { SetGrid(StringGrid::fromTable(grid)); }
    bool hasGrid() const { return m_hasGrid; }
    const StringGrid& sourceGrid() const { return m_source; }

    // Settings, as initialised.
    QString title;
    QString docName; // the print job's name; the title when empty
    QString pdfKind = QStringLiteral("grid"); // the file name's beginning under ZENTORO_REPORT_PDF_DIR
    qreal leftMargin = 0.6, rightMargin = 0.6, topMargin = 0.6, bottomMargin = 0.6; // inches
    bool gridLines = true;
    bool printEmpty = true; // false: a list without body rows prints no page
    QFont bodyFont, fixedFont, titleFont, pageNumberFont;
    std::vector<TColumnFormat> columnFormats;

    // The print dialog, then the pages. False when cancelled, with no grid, stopped, or on a fault
    // (shown). Under ZENTORO_REPORT_PDF_DIR the pages go to a PDF file there without a dialog. A
    // print that runs longer than half a second shows the please-wait window with its progress
    // and Stop; a second print asked for meanwhile does nothing.
    bool Print(QWidget* parent = nullptr);
    // The pages on a printer already chosen, laid out before the printer is opened. A PDF file is
    // written whole or not at all: a fault or a stop leaves an existing file unchanged. Told
    // progress as it goes; a stop asked for ends it, returning false with stopped() true.
    bool PrintTo(QPrinter* printer, const PrintProgress& progress = {}, const StopRequested& stop = {});
    bool stopped() const { return m_stopped; }
    // Why the last print failed (a file that could not be written); empty otherwise.
    const QString& lastError() const { return m_error; }

    // The pages laid out on a device whose paper and printable area are given in its pixels
    // (the painter's origin at the printable area's corner); returns the number of pages (0 when
    // stopped).
    int LayOut(const QPaintDevice* device, const QRectF& paper, const QRectF& printable,
        const PrintProgress& progress = {}, const StopRequested& stop = {});
    void PaintPage(QPainter& painter, int page) const;

    // After laying out: the pages, the printed column widths and the pagination used.
    const QVector<PrintedPage>& pages() const { return m_pages; }
    const QVector<qreal>& printedWidths() const { return m_widths; }
    const QVector<GridPage>& pagination() const { return m_pagination; }
    const QString& lastOutputFile() const { return m_lastOutput; }
    // The page line of a page (1-based) among count pages.
    static QString PageLine(int page, int count);

private:
    StringGrid m_source;
    bool m_hasGrid = false;
    QVector<qreal> m_widths;
    QVector<GridPage> m_pagination;
    QVector<PrintedPage> m_pages;
    QString m_lastOutput;
    QString m_error;
    bool m_stopped = false;
    qreal m_lineWidth = 1;
};

} // namespace zo
