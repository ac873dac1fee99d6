/*
 * Prints a grid of strings, such as one copied from a QTableView, over as many pages as it needs.
 * StringGrid::fromTable copies the visible cells, widths and alignments. SetGrid gives the grid to
 * TStringGridPrinter and derives its fonts and column formats; it must come before Print or
 * PrintTo. LayOut measures every cell, fits the column widths to the page, wraps or cuts the texts
 * and splits the table into pages of column and row bands, storing each page as placed texts and
 * line edges. PaintPage only draws what LayOut stored. Print wraps PrintTo with a dialog or a PDF
 * folder and a progress window that offers Stop.
 */
#include "report/StringGridPrinter.h"

#include "foundation/General.h"
#include "foundation/ui/WaitWindow.h"
#include "report/PdfFile.h"
#include "report/core/ReportOutput.h"

#include <QDate>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zo {

namespace {

qreal screenDpiX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 dpi when there is no screen or it reports no density.
    return screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : 96.0;
}

// The font in points, so that it prints at the size it shows (a pixel size would be taken as
// printer pixels).
QFont inPoints(QFont font)
{
    // Converts only a pixel-sized font: 16 pixels at 96 dpi become 12 points.
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / screenDpiX());
    return font;
}

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

// The widest blank-separated word of a text.
qreal longestWord(const QString& text, const QFontMetricsF& fm)
{
    // Splits on blanks only, so a text without blanks returns its whole width.
    qreal widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

qreal sum(const QVector<qreal>& v)
{
    return std::accumulate(v.begin(), v.end(), qreal(0));
}

} // namespace

// ---------------------------------------------------------------- grid

void StringGrid::addTotalRow(const QStringList& texts)
{
    // Cut or padded to the column count, so extra texts are dropped. The row repeats the last
    // row's height, or 18 in an empty grid. totalRows counts these rows at the end of the grid.
    QStringList row = texts.mid(0, colCount());
    while (row.size() < colCount())
        row << QString();
    cells << row;
    rowHeights << (rowHeights.isEmpty() ? 18 : rowHeights.last());
    ++totalRows;
}

StringGrid StringGrid::fromTable(const QTableView& table)
{
    StringGrid g;
    g.font = table.font();
    const bool topHeader = table.horizontalHeader() && !table.horizontalHeader()->isHidden();
    const bool leftHeader = table.verticalHeader() && !table.verticalHeader()->isHidden();
    const auto* model = table.model();
    QVector<int> cols, rows;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!table.isColumnHidden(c))
            cols << c;
    for (int r = 0; r < model->rowCount(); ++r)
        if (!table.isRowHidden(r))
            rows << r;
    // The table's "fixedRows" property adds caption rows below the header, counted among the
    // visible rows; a negative or missing value counts as zero.
    const int extraFixedRows = std::max(0, table.property("fixedRows").toInt());

    auto rowOf = [&](int r) {
        QStringList line;
        if (leftHeader)
            line << (r < 0 ? QString() : model->headerData(r, Qt::Vertical).toString());
        for (int c : cols) {
            if (r < 0)
                line << model->headerData(c, Qt::Horizontal).toString();
            else
                line << model->data(model->index(r, c)).toString();
        }
        return line;
    };
    if (leftHeader) {
        g.colWidths << table.verticalHeader()->width();
        g.colAlignments << Qt::AlignLeft;
    }
    for (int c : cols) {
        g.colWidths << table.columnWidth(c);
        Qt::Alignment align = Qt::AlignLeft;
        // The alignment comes from the first non-blank cell below the fixed rows, keeping only its
        // horizontal part. A column with only blanks, or with no horizontal flag, is left-aligned.
        for (int i = extraFixedRows; i < rows.size(); ++i) {
            const QModelIndex cell = model->index(rows[i], c);
            if (!model->data(cell).toString().trimmed().isEmpty()) {
                align = Qt::Alignment(model->data(cell, Qt::TextAlignmentRole).toInt())
                    & Qt::AlignHorizontal_Mask;
                break;
            }
        }
        g.colAlignments << (align ? align : Qt::AlignLeft);
    }
    if (topHeader) {
        g.cells << rowOf(-1);
        g.rowHeights << table.horizontalHeader()->height();
    }
    for (int r : rows) {
        g.cells << rowOf(r);
        g.rowHeights << table.rowHeight(r);
    }
    // The shown column header is always the first fixed row, ahead of the table's own fixed rows.
    g.fixedRows = (topHeader ? 1 : 0) + extraFixedRows;
    g.fixedCols = (leftHeader ? 1 : 0) + std::max(0, table.property("fixedCols").toInt());
    return g;
}

void TColumnFormat::SelectCellFormat(const StringGrid& grid, int col, int row)
{
    // Sets the cur fields LayOut reads for one cell: fixed cells take the fixed settings, other
    // cells the body ones. Break characters apply only in wrap mode and are empty otherwise.
    curFixed = grid.isFixed(col, row);
    curAlignment = curFixed ? fixedAlignment : bodyAlignment;
    curMode = curFixed ? fixedMode : bodyMode;
    curBreakChars = curMode == kWrapText ? (curFixed ? fixedBreakChars : bodyBreakChars) : QString();
}

// ---------------------------------------------------------------- text fitting

QString FitText(const QString& text, qreal width, const QFontMetricsF& fm)
{
    if (text.isEmpty())
        return text;
    // Starts from a guess made with the average character width, then steps up while one more
    // character fits and down while the piece overflows. With width 50 and an average of 10 the
    // guess is 5 characters.
    const qreal average = fm.horizontalAdvance(text) / text.size();
    int n = average > 0 ? std::clamp(int(width / average), 0, int(text.size())) : int(text.size());
    while (n < text.size() && fm.horizontalAdvance(text.left(n + 1)) <= width)
        ++n;
    while (n > 0 && fm.horizontalAdvance(text.left(n)) > width)
        --n;
    // Returns at least one character, even when the first one is wider than the width, so WrapText
    // always makes progress.
    return n == 0 ? text.left(1) : text.left(n);
}

QStringList WrapText(const QString& text, qreal width, const QString& breakChars, const QFontMetricsF& fm)
{
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        QString piece = FitText(rest, width, fm);
        // The whole rest fits, so it is the last line.
        if (piece.size() == rest.size()) {
            lines << piece;
            break;
        }
        // An earlier break is sought only when the cut falls inside a word, that is, when the next
        // character is not a blank.
        if (!breakChars.isEmpty() && rest.at(piece.size()) != QLatin1Char(' ')) {
            // A blank is the better place to break; another break character the next best.
            int cut = breakChars.contains(QLatin1Char(' ')) ? int(piece.lastIndexOf(QLatin1Char(' '))) : -1;
            if (cut <= 0)
                for (QChar b : breakChars)
                    cut = std::max(cut, int(piece.lastIndexOf(b)));
            // With no break character in the piece, the line is cut hard at the fitted width.
            if (cut >= 0)
                piece = piece.left(cut + 1);
        }
        lines << piece;
        // The rest is trimmed, so no line starts with blanks. For example, "total amount due"
        // fitted to "total amo" breaks after "total ", leaving "amount due".
        rest = rest.mid(piece.size()).trimmed();
    }
    return lines;
}

// ---------------------------------------------------------------- column widths

QVector<qreal> FitColumnWidths(const QVector<ColumnNeed>& needs, qreal pageWidth)
{
    // From the least widths up to the screen widths, each level at least the one below it.
    QVector<QVector<qreal>> levels(4);
    // Each column gets four levels. Level 0 is the longest word, or the whole amount, capped at
    // the page. Level 1 adds wrapped captions, level 2 every text on one line, and level 3 the
    // screen width. Each level is taken as at least the one below it.
    for (const ColumnNeed& n : needs) {
        const qreal least = std::min(n.least, pageWidth);
        const qreal wrapped = std::max(least, n.captionWrapped);
        const qreal oneLine = std::max(wrapped, n.oneLine);
        levels[0] << least;
        levels[1] << wrapped;
        levels[2] << oneLine;
        levels[3] << std::max(oneLine, n.screen);
    }
    QVector<qreal> widths = levels[3];
    const qreal full = sum(widths);
    if (full <= pageWidth) {
        if (full > 0)
            for (qreal& w : widths)
                w *= pageWidth / full; // stretched to the page
        return widths;
    }
    // Screen widths down to one line of text: all shrunk in proportion.
    const qreal oneLine = sum(levels[2]);
    if (oneLine <= pageWidth) {
        // Each column is placed the same fraction t between its one-line and screen widths. With a
        // one-line total of 800, a screen total of 1200 and a page of 1000, t = 0.5. full is
        // larger than oneLine here, so the division is never by zero.
        const qreal t = (pageWidth - oneLine) / (full - oneLine);
        for (int c = 0; c < widths.size(); ++c)
            widths[c] = levels[2][c] + (levels[3][c] - levels[2][c]) * t;
        return widths;
    }
    // Below one line, the columns that need little more keep their texts on one line and the
    // others share the rest evenly (the fewest lines wrapped).
    for (int k = 1; k >= 0; --k) {
        if (sum(levels[k]) > pageWidth)
            continue;
        widths = levels[k];
        QVector<int> open;
        for (int c = 0; c < widths.size(); ++c)
            open << c;
        std::sort(open.begin(), open.end(),
            [&](int a, int b) { return levels[k + 1][a] - levels[k][a] < levels[k + 1][b] - levels[k][b]; });
        qreal rest = pageWidth - sum(levels[k]);
        for (int i = 0; i < open.size(); ++i) {
            const int c = open[i];
            const qreal share = rest / (open.size() - i);
            const qreal grant = std::min(share, levels[k + 1][c] - levels[k][c]);
            widths[c] += grant;
            rest -= grant;
        }
        return widths;
    }
    // Even the least widths overflow. Since each is capped at the page, pagination still fits
    // every column into some band.
    return levels[0];
}

// ---------------------------------------------------------------- pagination

QVector<GridPage> ComputeGridPages(
    const QVector<qreal>& colWidths, const QVector<qreal>& rowHeights, qreal printableWidth, qreal bodyHeight)
{
    QVector<GridPage> pages;
    const int cols = int(colWidths.size());
    const int rows = int(rowHeights.size());
    int col = 0;
    int colBand = 0;
    // Columns are grouped into bands that fit the width, and each band into runs of rows that fit
    // the height. All rows of one column band are paged before the next band starts. A row taller
    // than the body still gets a page of its own, and no rows gives no pages.
    while (col < cols && rows > 0) {
        int endCol = col + 1; // a column wider than the page takes a band of its own
        qreal used = colWidths[col];
        while (endCol < cols && used + colWidths[endCol] <= printableWidth)
            used += colWidths[endCol++];
        ++colBand;
        int row = 0;
        int rowBand = 0;
        while (row < rows) {
            int endRow = row + 1;
            qreal height = rowHeights[row];
            while (endRow < rows && height + rowHeights[endRow] <= bodyHeight)
                height += rowHeights[endRow++];
            pages.append({ colBand, ++rowBand, col, endCol, row, endRow });
            row = endRow;
        }
        col = endCol;
    }
    return pages;
}

// ---------------------------------------------------------------- printer

void TStringGridPrinter::SetGrid(const StringGrid& grid)
{
    m_source = grid;
    m_hasGrid = true;
    // Fonts derive from the grid's font in points: fixed cells are bold, and the title is bold and
    // 2 points larger. Every column format is reset, keeping only the grid's body alignment.
    bodyFont = pageNumberFont = inPoints(grid.font);
    fixedFont = bold(bodyFont);
    titleFont = fixedFont;
    titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    columnFormats.assign(size_t(grid.colCount()), TColumnFormat {});
    for (int c = 0; c < grid.colCount(); ++c)
        columnFormats[size_t(c)].bodyAlignment = grid.colAlignments.value(c, Qt::AlignLeft);
}

QString TStringGridPrinter::PageLine(int page, int count)
{
    // Shows the date of printing, not the date of the data.
    return QStringLiteral("Date: %1 Page: %2 / %3")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
        .arg(page)
        .arg(count);
}

int PrintProgressStep(PrintPhase phase, int done, int total)
{
    // The share of the bar laying out takes: about its share of a long print's time.
    constexpr int kLayingOutSteps = kPrintProgressSteps * 50 / 100;
    // Laying out fills the first half of the bar and painting the second. done is clamped to 0 to
    // total, and a zero total gives the start of its phase. With 100 steps, painting with done 2
    // of 10 gives 60.
    const qint64 part = total > 0 ? qint64(std::clamp(done, 0, total)) : 0;
    if (phase == PrintPhase::LayingOut)
        return total > 0 ? int(part * kLayingOutSteps / total) : 0;
    return kLayingOutSteps + (total > 0 ? int(part * (kPrintProgressSteps - kLayingOutSteps) / total) : 0);
}

bool TStringGridPrinter::Print(QWidget* parent)
{
    m_stopped = false;
    m_error.clear();
    if (!m_hasGrid)
        return false;
    // The please-wait window lets events through while the pages are made: one print at a time.
    static bool printing = false;
    // Re-entry through the events the wait window lets through is refused; the rollback clears the
    // flag on every return.
    if (printing)
        return false;
    const QScopedValueRollback<bool> once(printing, true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(!docName.isEmpty() ? docName : title.isEmpty() ? QStringLiteral("grid") : title);
    printer.setCopyCount(1);
    printer.setPageOrientation(QPageLayout::Portrait);
    // With a PDF output folder set, the print goes to a file chosen there, without a dialog.
    if (!report::PdfOutputFolder().isEmpty()) {
        m_lastOutput = report::NextPdfOutputFile(pdfKind, title);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_lastOutput);
    } else {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    bool printed = false;
    {
        // A short print shows no window; a long one its progress and Stop.
        constexpr int kShowWaitAfterMs = 500;
        RefreshWait wait(QStringLiteral("Print"), 0, QStringLiteral("Preparing the pages..."),
            RefreshWait::Stoppable::Yes, kShowWaitAfterMs);
        printed = PrintTo(
            &printer,
            [&wait](PrintPhase phase, int done, int total) {
                if (phase == PrintPhase::Painting)
                    wait.setMessage(QStringLiteral("Printing page %1 of %2...").arg(done + 1).arg(total));
                wait.stepTo(PrintProgressStep(phase, done, total), kPrintProgressSteps);
            },
            wait.stopRequest());
    }
    // A cancel or a stop leaves m_error empty and shows no message.
    if (!printed && !m_error.isEmpty())
        SoundMessageDlg(m_error, MsgKind::Error, mbOK);
    return printed;
}

bool TStringGridPrinter::PrintTo(QPrinter* printer, const PrintProgress& progress, const StopRequested& stop)
{
    m_stopped = false;
    m_error.clear();
    if (!m_hasGrid)
        return false;
    // Laid out before the printer is opened: a stop meanwhile leaves no print job and no file.
    const int count = LayOut(printer, printer->paperRect(QPrinter::DevicePixel),
        printer->pageRect(QPrinter::DevicePixel), progress, stop);
    if (m_stopped)
        return false;
    report::WholePdfFile file;
    // A PDF target is written through WholePdfFile, which keeps an existing file until commit; a
    // paper printer has no target.
    const QString target
        = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    if (!target.isEmpty() && !file.begin(printer, target)) {
        m_error = file.error();
        return false;
    }
    bool painted = false;
    {
        QPainter painter(printer);
        if (painter.isActive()) {
            painted = true;
            for (int i = 0; i < count; ++i) {
                if (progress)
                    progress(PrintPhase::Painting, i, count);
                // Stop is checked before each page, after the progress report, so at most the
                // current page is left unpainted.
                if (IsStopRequested(stop)) {
                    m_stopped = true;
                    // A printer that can take its job back does; the file is left unfinished.
                    printer->abort();
                    break;
                }
                if (i > 0)
                    printer->newPage();
                PaintPage(painter, i);
            }
        }
    }
    if (!target.isEmpty())
        printer->setOutputFileName(target);
    if (!painted || m_stopped)
        return false;
    if (!target.isEmpty() && !file.commit()) {
        m_error = file.error();
        return false;
    }
    return true;
}

int TStringGridPrinter::LayOut(const QPaintDevice* device, const QRectF& paper, const QRectF& printable,
    const PrintProgress& progress, const StopRequested& stop)
{
    m_pages.clear();
    m_widths.clear();
    m_pagination.clear();
    m_stopped = false;
    const StringGrid& g = m_source;
    // Three passes over the rows: the column widths, the cells' lines, the pages.
    const int steps = 3 * g.rowCount();
    auto going = [&](int done) {
        if (progress)
            progress(PrintPhase::LayingOut, done, steps);
        if (IsStopRequested(stop)) {
            m_stopped = true;
            m_pages.clear();
            m_pagination.clear();
        }
        return !m_stopped;
    };
    const qreal dpiX = device->logicalDpiX();
    const qreal dpiY = device->logicalDpiY();
    const QFont totalFont = bold(bodyFont);
    const QFontMetricsF bodyFm(bodyFont, device), fixedFm(fixedFont, device), totalFm(totalFont, device);
    const QFontMetricsF titleFm(titleFont, device), numberFm(pageNumberFont, device);
    auto metricsOf = [&](int c, int r) -> const QFontMetricsF& {
        // A fixed cell uses the bold caption metrics, a total row the bold body metrics, and any
        // other cell the body metrics.
        return g.isFixed(c, r) ? fixedFm : g.isTotal(r) ? totalFm : bodyFm;
    };
    // At least one device pixel, otherwise 1/150 inch.
    m_lineWidth = std::max<qreal>(1, dpiX / 150);

    // The area inside the margins, in the painter's coordinates.
    const qreal left = std::max<qreal>(0, leftMargin * dpiX - printable.left());
    const qreal right = std::max(
        left + 1, std::min(printable.width(), paper.width() - rightMargin * dpiX - printable.left()));
    const qreal top = std::max<qreal>(0, topMargin * dpiY - printable.top());
    const qreal bottom = std::max(
        top + 1, std::min(printable.height(), paper.height() - bottomMargin * dpiY - printable.top()));
    const qreal width = right - left;
    // The cell padding is half an "x", but at least one screen pixel's worth on the device.
    const qreal inset = std::max(bodyFm.horizontalAdvance(QLatin1Char('x')) / 2, dpiX / 96);
    const qreal insetY = std::max(inset / 2, dpiY / 96);

    // Column widths: what each column's texts need, scaled to the page.
    QVector<ColumnNeed> needs(g.colCount());
    // Screen widths are converted to device pixels: 100 px at 96 dpi on a 600 dpi device becomes
    // 625.
    const qreal screenScale = dpiX / screenDpiX();
    for (int c = 0; c < g.colCount(); ++c) {
        ColumnNeed& n = needs[c];
        n.screen = g.colWidths[c] * screenScale;
        // Right-aligned body columns are treated as amounts, whose least width is the whole text,
        // so they are never split by words.
        const bool amounts = columnFormats[size_t(c)].bodyAlignment & Qt::AlignRight;
        for (int r = 0; r < g.rowCount(); ++r) {
            // Maps column c and row r onto 0 to rowCount, so the first pass fills its third of the
            // progress evenly over all columns.
            if (!going(int(qint64(c) * g.rowCount() / g.colCount()) + r / g.colCount()))
                return 0;
            const QString text = g.cell(c, r).trimmed();
            const QFontMetricsF& fm = metricsOf(c, r);
            const qreal whole = fm.horizontalAdvance(text);
            const qreal word = longestWord(text, fm);
            n.oneLine = std::max(n.oneLine, whole);
            // Captions may wrap at words on level 1, while body texts want their whole line there.
            n.captionWrapped = std::max(n.captionWrapped, g.isFixed(c, r) ? word : whole);
            n.least = std::max(n.least, amounts && !g.isFixed(c, r) ? whole : word);
        }
        n.oneLine += 2 * inset;
        n.captionWrapped += 2 * inset;
        n.least += 2 * inset;
    }
    m_widths = FitColumnWidths(needs, width);

    // Each cell's lines, and each row's height.
    QVector<QVector<QStringList>> lines(g.rowCount(), QVector<QStringList>(g.colCount()));
    QVector<qreal> heights(g.rowCount(), 0);
    for (int r = 0; r < g.rowCount(); ++r) {
        if (!going(g.rowCount() + r))
            return 0;
        int most = 1;
        for (int c = 0; c < g.colCount(); ++c) {
            TColumnFormat& f = columnFormats[size_t(c)];
            f.SelectCellFormat(g, c, r);
            const QString text = g.cell(c, r).trimmed();
            const QFontMetricsF& fm = metricsOf(c, r);
            const qreal inner = m_widths[c] - 2 * inset;
            // A text that fits stays on one line; otherwise wrap mode wraps it and any other mode
            // cuts it to one line with FitText.
            if (fm.horizontalAdvance(text) <= inner)
                lines[r][c] = QStringList { text };
            else if (f.curMode == kWrapText)
                lines[r][c] = WrapText(text, inner, f.curBreakChars, fm);
            else
                lines[r][c] = QStringList { FitText(text, inner, fm).trimmed() };
            most = std::max(most, int(lines[r][c].size()));
        }
        heights[r] = most * metricsOf(g.fixedCols, r).height() + 2 * insetY;
    }

    // The title (wrapped to the page) under the page line, then the table.
    const QStringList titleLines
        = title.isEmpty() ? QStringList() : WrapText(title, width, QStringLiteral(" "), titleFm);
    // The page line comes first, then a quarter-line gap, the title, half a body line and the
    // table.
    const qreal titleTop = top + numberFm.height() + 0.25 * numberFm.height();
    const qreal tableTop = titleTop + titleLines.size() * titleFm.height() + 0.5 * bodyFm.height();
    qreal captionHeight = 0;
    for (int r = 0; r < g.fixedRows && r < g.rowCount(); ++r)
        captionHeight += heights[r];
    // Caption rows repeat on every page, so pagination gets only the body rows and a body height
    // reduced by the captions.
    const QVector<qreal> bodyHeights = heights.mid(g.fixedRows);
    m_pagination = ComputeGridPages(m_widths, bodyHeights, width, bottom - tableTop - captionHeight);
    // With no body rows and printEmpty set, one page with a zero-height row still prints the title
    // and captions.
    if (m_pagination.isEmpty() && printEmpty && g.colCount() > 0)
        m_pagination = ComputeGridPages(m_widths, { 0 }, width, 1);

    for (int i = 0; i < m_pagination.size(); ++i) {
        if (!going(2 * g.rowCount() + int(qint64(i) * g.rowCount() / m_pagination.size())))
            return 0;
        const GridPage& band = m_pagination[i];
        PrintedPage page;
        const QString pageLine = PageLine(i + 1, int(m_pagination.size()));
        const qreal lineWidth = numberFm.horizontalAdvance(pageLine);
        // The page line is right-aligned inside the margins.
        page.texts << PrintedText { pageLine, QRectF(right - lineWidth, top, lineWidth, numberFm.height()),
            QRectF(left, top, width, numberFm.height()) };
        for (int l = 0; l < titleLines.size(); ++l) {
            const QString line = titleLines[l].trimmed();
            const qreal w = titleFm.horizontalAdvance(line);
            const qreal y = titleTop + l * titleFm.height();
            // Each title line is centered across the width inside the margins.
            PrintedText t { line, QRectF(left + (width - w) / 2, y, w, titleFm.height()),
                QRectF(left, y, width, titleFm.height()) };
            t.bold = t.title = true;
            page.texts << t;
        }

        QVector<int> rows;
        for (int r = 0; r < g.fixedRows && r < g.rowCount(); ++r)
            rows << r;
        // Band rows are indices of body rows, so fixedRows is added to reach grid rows.
        for (int r = band.firstRow; r < band.endRow && g.fixedRows + r < g.rowCount(); ++r)
            rows << g.fixedRows + r;
        qreal x = left;
        page.colEdges << x;
        for (int c = band.firstCol; c < band.endCol; ++c)
            page.colEdges << (x += m_widths[c]);
        qreal y = tableTop;
        page.rowEdges << y;
        for (int r : rows) {
            // Records the top of the first total row, for the double line PaintPage draws.
            if (g.totalRows > 0 && r == g.rowCount() - g.totalRows)
                page.totalTop = y;
            for (int c = band.firstCol; c < band.endCol; ++c) {
                TColumnFormat& f = columnFormats[size_t(c)];
                f.SelectCellFormat(g, c, r);
                const QFontMetricsF& fm = metricsOf(c, r);
                const qreal cellLeft = page.colEdges[c - band.firstCol];
                const QRectF inner(
                    cellLeft + inset, y + insetY, m_widths[c] - 2 * inset, heights[r] - 2 * insetY);
                qreal ty = inner.top();
                for (const QString& raw : lines[r][c]) {
                    const QString line = raw.trimmed();
                    const qreal w = fm.horizontalAdvance(line);
                    qreal tx = inner.left();
                    if (f.curAlignment & Qt::AlignRight)
                        tx = inner.right() - w;
                    else if (f.curAlignment & Qt::AlignHCenter)
                        tx = inner.left() + (inner.width() - w) / 2;
                    // Blank lines still advance ty, so the lines after them keep their places.
                    if (!line.isEmpty()) {
                        PrintedText t { line, QRectF(tx, ty, w, fm.height()), inner, c, r };
                        t.bold = g.isFixed(c, r) || g.isTotal(r);
                        page.texts << t;
                    }
                    ty += fm.height();
                }
            }
            page.rowEdges << (y += heights[r]);
        }
        m_pages << page;
    }
    return int(m_pages.size());
}

void TStringGridPrinter::PaintPage(QPainter& p, int index) const
{
    if (index < 0 || index >= m_pages.size())
        return;
    const PrintedPage& page = m_pages[index];
    p.save();
    p.setPen(Qt::black);
    const QFont totalFont = bold(bodyFont);
    for (const PrintedText& t : page.texts) {
        // The font follows what LayOut recorded: the title font, the page-number font for a text
        // with no row, then fixed cell, bold total and body.
        const QFont& font = t.title          ? titleFont
            : t.row < 0                      ? pageNumberFont
            : m_source.isFixed(t.col, t.row) ? fixedFont
            : t.bold                         ? totalFont
                                             : bodyFont;
        p.setFont(font);
        // The box top plus the ascent gives the baseline.
        p.drawText(QPointF(t.box.left(), t.box.top() + QFontMetricsF(font, p.device()).ascent()), t.text);
    }
    if (gridLines && page.rowEdges.size() > 1 && page.colEdges.size() > 1) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, m_lineWidth));
        const qreal x0 = page.colEdges.first(), x1 = page.colEdges.last();
        const qreal y0 = page.rowEdges.first(), y1 = page.rowEdges.last();
        for (qreal x : page.colEdges)
            p.drawLine(QPointF(x, y0), QPointF(x, y1));
        for (qreal y : page.rowEdges)
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
        // The second line lies two line widths above the first total row's top.
        if (page.totalTop >= 0) // a double line over the totals
            p.drawLine(
                QPointF(x0, page.totalTop - 2 * m_lineWidth), QPointF(x1, page.totalTop - 2 * m_lineWidth));
    }
    p.restore();
}

} // namespace zo
