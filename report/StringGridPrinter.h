#pragma once
// Printing a string grid unchanged over as many pages as it needs: column bands across, row bands
// down, a title and page numbers on every page. The grid is a table read as a string grid
// (see StringGrid::fromTable); the page and band computation is a pure function.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

class QPrinter;
class QTableView;
class QWidget;

namespace zo {

// The cells of a grid as printed: row-major texts, fixed (title) rows and columns first, column
// widths and row heights in screen pixels, and the grid's font.
//
// From a table (a QTableWidget or a view over a model, its cells' display texts): a visible horizontal header
// becomes the first fixed row (its labels), a visible vertical header the first fixed column; the table's
// dynamic properties "fixedRows" and "fixedCols" (integers) make that many leading table rows or columns
// fixed as well. Hidden rows and columns are left out.
struct StringGrid {
    QVector<QStringList> cells; // cells[row][col]
    int fixedRows = 0;
    int fixedCols = 0;
    QVector<int> colWidths;
    QVector<int> rowHeights;
    QFont font;

    int rowCount() const { return int(cells.size()); }
    int colCount() const { return int(colWidths.size()); }
    QString cell(int col, int row) const { return cells.value(row).value(col); }
    bool isFixed(int col, int row) const { return col < fixedCols || row < fixedRows; }

    static StringGrid fromTable(const QTableView& table);
};

// How a cell too wide for its column is printed.
enum GridTextMode { kCutText = 0, kWrapText = 3 };
inline const QString kGridBreakChars = QStringLiteral(" -/\\,;:");

class TColumnFormat {
public:
    Qt::Alignment bodyAlignment = Qt::AlignLeft;
    int bodyMode = kCutText;
    QString bodyBreakChars = kGridBreakChars;
    Qt::Alignment fixedAlignment = Qt::AlignLeft;
    int fixedMode = kWrapText;
    QString fixedBreakChars = kGridBreakChars;

    bool curFixed = false;
    Qt::Alignment curAlignment = Qt::AlignLeft;
    int curMode = kCutText;
    QString curBreakChars;

    // Chooses the fixed set for a fixed cell of the grid, the body set otherwise; the break
    // characters only in wrap mode.
    void SelectCellFormat(const StringGrid& grid, int col, int row);
};

// The longest beginning of text not wider than width (at least its first character).
QString FitText(const QString& text, qreal width, const QFontMetricsF& fm);
// The lines of text wrapped to width, each broken after the last break character that fits.
QStringList WrapText(const QString& text, qreal width, const QString& breakChars, const QFontMetricsF& fm);

// One printed page: which column band and row band, and the columns and rows it holds
// ([first, last), grid indexes).
struct GridPage {
    int colBand = 0; // counters from 1
    int rowBand = 0;
    int firstCol = 0, endCol = 0;
    int firstRow = 0, endRow = 0;
    bool operator==(const GridPage&) const = default;
};

struct GridPagination {
    QVector<GridPage> pages;
    bool bothCounters = false; // the first column band does not hold every column
    bool complete = true; // false: a column or row too large ended printing early
};

// Pages for column widths and row heights already in printer units: each column band holds the
// whole columns that fit the printable width, each row band the whole rows that fit the body
// height. A column wider than the page ends printing; a row higher than the body ends its
// column band.
GridPagination ComputeGridPages(const QVector<qreal>& colWidths, const QVector<qreal>& rowHeights,
    qreal printableWidth, qreal bodyHeight);

class TStringGridPrinter {
public:
    TStringGridPrinter() = default;

    void SetGrid(const StringGrid& grid);
    void SetGrid(const QTableView& grid) { SetGrid(StringGrid::fromTable(grid)); }
    bool hasGrid() const { return m_hasGrid; }
    const StringGrid& sourceGrid() const { return m_source; }

    // Settings, as initialised.
    QString title;
    int titlePosition = 2; // 1..3 top left/centre/right, 4..6 bottom, 0 none
    int pageNumberPosition = 3;
    QString pageLabel = QStringLiteral("page ");
    qreal leftMargin = 1.0, rightMargin = 1.0, topMargin = 1.0, bottomMargin = 1.0; // inches
    bool gridLines = true;
    int bodyMode = kCutText;
    int fixedMode = kWrapText;
    QString breakChars = kGridBreakChars;
    QFont bodyFont, fixedFont, titleFont, pageNumberFont;
    std::vector<TColumnFormat> columnFormats;

    // The print dialog, then the pages. False when cancelled, with no grid, or on a fault. Under
    // ZENTORO_REPORT_PDF_DIR the pages go to a PDF file there without a dialog.
    bool Print(QWidget* parent = nullptr);
    // The pages on a printer already chosen.
    bool PrintTo(QPrinter* printer);

    // After printing: the pagination used and the grid as widened and raised.
    const GridPagination& pagination() const { return m_pagination; }
    const StringGrid& printedGrid() const { return m_print; }
    const QString& lastOutputFile() const { return m_lastOutput; }
    // The page number text of a page.
    QString PageNumberText(const GridPage& page) const;

private:
    void drawPage(QPainter& p, const QPrinter& printer, const GridPage& page);
    void drawGridLines(QPainter& p, const GridPage& page);

    StringGrid m_source;
    StringGrid m_print;
    bool m_hasGrid = false;
    int m_inset = 1; // screen pixels
    qreal m_hScale = 1.0, m_vScale = 1.0;
    qreal m_left = 0, m_top = 0, m_printableWidth = 0, m_printableHeight = 0;
    qreal m_bodyTop = 0, m_bodyHeight = 0;
    GridPagination m_pagination;
    QString m_lastOutput;
};

} // namespace zo
