#include "report/StringGridPrinter.h"

#include "report/core/ReportOutput.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTableView>

#include <cmath>

namespace zo {

// ---------------------------------------------------------------- grid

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
    if (leftHeader)
        g.colWidths << table.verticalHeader()->width();
    for (int c : cols)
        g.colWidths << table.columnWidth(c);
    if (topHeader) {
        g.cells << rowOf(-1);
        g.rowHeights << table.horizontalHeader()->height();
    }
    for (int r : rows) {
        g.cells << rowOf(r);
        g.rowHeights << table.rowHeight(r);
    }
    g.fixedRows = (topHeader ? 1 : 0) + std::max(0, table.property("fixedRows").toInt());
    g.fixedCols = (leftHeader ? 1 : 0) + std::max(0, table.property("fixedCols").toInt());
    return g;
}

void TColumnFormat::SelectCellFormat(const StringGrid& grid, int col, int row)
{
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
    const qreal average = fm.horizontalAdvance(text) / text.size();
    int n = average > 0 ? std::clamp(int(width / average), 0, int(text.size())) : int(text.size());
    while (n < text.size() && fm.horizontalAdvance(text.left(n + 1)) <= width)
        ++n;
    while (n > 0 && fm.horizontalAdvance(text.left(n)) > width)
        --n;
    return n == 0 ? text.left(1) : text.left(n);
}

QStringList WrapText(const QString& text, qreal width, const QString& breakChars, const QFontMetricsF& fm)
{
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        QString piece = FitText(rest, width, fm);
        if (piece.size() == rest.size()) {
            lines << piece;
            break;
        }
        if (!breakChars.isEmpty()) {
            int cut = -1;
            for (QChar b : breakChars)
                cut = std::max(cut, int(piece.lastIndexOf(b)));
            if (cut >= 0)
                piece = piece.left(cut + 1);
        }
        lines << piece;
        rest = rest.mid(piece.size()).trimmed();
    }
    return lines;
}

// ---------------------------------------------------------------- pagination

GridPagination ComputeGridPages(
    const QVector<qreal>& colWidths, const QVector<qreal>& rowHeights, qreal printableWidth, qreal bodyHeight)
{
    GridPagination out;
    const int cols = int(colWidths.size());
    const int rows = int(rowHeights.size());
    int col = 0;
    int colBand = 0;
    while (col < cols && rows > 0) {
        int endCol = col;
        qreal used = 0;
        while (endCol < cols && used + colWidths[endCol] <= printableWidth)
            used += colWidths[endCol++];
        if (endCol == col) {
            out.complete = false;
            break;
        }
        ++colBand;
        if (colBand == 1 && endCol < cols)
            out.bothCounters = true;
        int row = 0;
        int rowBand = 0;
        while (row < rows) {
            int endRow = row;
            qreal height = 0;
            while (endRow < rows && height + rowHeights[endRow] <= bodyHeight)
                height += rowHeights[endRow++];
            if (endRow == row) {
                out.complete = false;
                break;
            }
            out.pages.append({ colBand, ++rowBand, col, endCol, row, endRow });
            row = endRow;
        }
        col = endCol;
    }
    return out;
}

// ---------------------------------------------------------------- printer

void TStringGridPrinter::SetGrid(const StringGrid& grid)
{
    m_source = grid;
    m_hasGrid = true;
    m_inset = std::max(1, int(QFontMetrics(grid.font).horizontalAdvance(QLatin1Char('x')) / 2));
    bodyFont = fixedFont = pageNumberFont = grid.font;
    titleFont = grid.font;
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    else
        titleFont.setPixelSize(titleFont.pixelSize() + 3);
    columnFormats.assign(size_t(grid.colCount()), TColumnFormat {});
    for (TColumnFormat& f : columnFormats) {
        f.bodyMode = bodyMode;
        f.fixedMode = fixedMode;
        f.bodyBreakChars = f.fixedBreakChars = breakChars;
    }
}

QString TStringGridPrinter::PageNumberText(const GridPage& page) const
{
    QString text = pageLabel + QLatin1Char(' ') + QString::number(page.rowBand);
    if (m_pagination.bothCounters)
        text += QLatin1Char('/') + QString::number(page.colBand);
    return text;
}

bool TStringGridPrinter::Print(QWidget* parent)
{
    if (!m_hasGrid)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title.isEmpty() ? QStringLiteral("grid") : title);
    if (!report::PdfOutputFolder().isEmpty()) {
        m_lastOutput = report::NextPdfOutputFile(QStringLiteral("grid"), title);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_lastOutput);
    } else {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return PrintTo(&printer);
}

bool TStringGridPrinter::PrintTo(QPrinter* printer)
{
    if (!m_hasGrid)
        return false;
    QPainter painter(printer);
    if (!painter.isActive())
        return false;

    // Scale: printer pixels per screen pixel.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal screenX = screen ? screen->logicalDotsPerInchX() : 0;
    const qreal screenY = screen ? screen->logicalDotsPerInchY() : 0;
    m_hScale = screenX > 0 && printer->logicalDpiX() > 0 ? printer->logicalDpiX() / screenX : 1.0;
    m_vScale = screenY > 0 && printer->logicalDpiY() > 0 ? printer->logicalDpiY() / screenY : 1.0;

    // Margins in printer pixels, less half the unprintable border.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const qreal borderX = (paper.width() - page.width()) / 2;
    const qreal borderY = (paper.height() - page.height()) / 2;
    qreal left = std::round(leftMargin * printer->logicalDpiX()) - borderX;
    qreal right = std::round(rightMargin * printer->logicalDpiX()) - borderX;
    qreal top = std::round(topMargin * printer->logicalDpiY()) - borderY;
    qreal bottom = std::round(bottomMargin * printer->logicalDpiY()) - borderY;
    m_printableWidth = page.width() - left - right;
    m_printableHeight = page.height() - top - bottom;
    m_left = std::max<qreal>(0, left);
    m_top = std::max<qreal>(0, top);
    Q_UNUSED(right);
    Q_UNUSED(bottom);

    // Title and page-number bands.
    const QFontMetricsF titleFm(titleFont, printer);
    const QFontMetricsF numberFm(pageNumberFont, printer);
    const qreal titleBand = !title.isEmpty() && titlePosition != 0 ? 2 * titleFm.height() : 0;
    const qreal numberBand = pageNumberPosition != 0 ? 2 * numberFm.height() : 0;
    qreal topBand = 0, bottomBand = 0;
    if (titlePosition >= 1 && titlePosition <= 3)
        topBand = std::max(topBand, titleBand);
    if (titlePosition >= 4 && titlePosition <= 6)
        bottomBand = std::max(bottomBand, titleBand);
    if (pageNumberPosition >= 1 && pageNumberPosition <= 3)
        topBand = std::max(topBand, numberBand);
    if (pageNumberPosition >= 4 && pageNumberPosition <= 6)
        bottomBand = std::max(bottomBand, numberBand);
    m_bodyTop = m_top + topBand;
    m_bodyHeight = m_printableHeight - topBand - bottomBand;

    // Widen columns whose text overflows by less than the inset; raise rows of wrapped cells.
    m_print = m_source;
    const QFontMetricsF bodyFm(bodyFont, printer);
    const QFontMetricsF fixedFm(fixedFont, printer);
    for (int c = 0; c < m_print.colCount(); ++c) {
        const qreal inner = (m_print.colWidths[c] - 2 * m_inset) * m_hScale;
        qreal overflow = 0;
        for (int r = 0; r < m_print.rowCount(); ++r) {
            const QFontMetricsF& fm = m_print.isFixed(c, r) ? fixedFm : bodyFm;
            overflow = std::max(overflow, fm.horizontalAdvance(m_print.cell(c, r).trimmed()) - inner);
        }
        if (overflow > 0 && overflow < m_inset * m_hScale)
            m_print.colWidths[c] += int(std::lround(overflow / m_hScale)) + 1;
    }
    for (int r = 0; r < m_print.rowCount(); ++r)
        for (int c = 0; c < m_print.colCount(); ++c) {
            const QString text = m_print.cell(c, r).trimmed();
            if (text.isEmpty())
                continue;
            TColumnFormat& f = columnFormats[size_t(c)];
            f.SelectCellFormat(m_print, c, r);
            if (f.curMode != kWrapText)
                continue;
            const QFontMetricsF& fm = f.curFixed ? fixedFm : bodyFm;
            const qreal inner = (m_print.colWidths[c] - 2 * m_inset) * m_hScale;
            if (fm.horizontalAdvance(text) <= inner)
                continue;
            const int lines = int(WrapText(text, inner, f.curBreakChars, fm).size());
            if (lines > 1) {
                const int needed
                    = int(std::lround((lines * bodyFm.height() + 2 * m_inset * m_vScale) / m_vScale)) + 1;
                m_print.rowHeights[r] = std::max(m_print.rowHeights[r], needed);
            }
        }

    QVector<qreal> widths, heights;
    for (int w : m_print.colWidths)
        widths << w * m_hScale;
    for (int h : m_print.rowHeights)
        heights << h * m_vScale;
    m_pagination = ComputeGridPages(widths, heights, m_printableWidth, m_bodyHeight);

    for (int i = 0; i < m_pagination.pages.size(); ++i) {
        if (i > 0)
            printer->newPage();
        drawPage(painter, *printer, m_pagination.pages[i]);
        if (gridLines)
            drawGridLines(painter, m_pagination.pages[i]);
    }
    return true;
}

void TStringGridPrinter::drawPage(QPainter& p, const QPrinter& printer, const GridPage& page)
{
    auto drawBandText = [&](const QString& text, const QFont& font, int position) {
        if (position < 1 || position > 6 || text.isEmpty())
            return;
        const QFontMetricsF fm(font, &printer);
        const qreal width = fm.horizontalAdvance(text);
        qreal x = m_left;
        if (position % 3 == 2)
            x = m_left + (m_printableWidth - width) / 2;
        else if (position % 3 == 0)
            x = m_left + m_printableWidth - width;
        x = std::max<qreal>(0, x);
        const qreal y = position <= 3 ? m_top : m_bodyTop + m_bodyHeight;
        p.setFont(font);
        p.drawText(QPointF(x, y + fm.ascent()), text);
    };
    drawBandText(title, titleFont, titlePosition);
    drawBandText(PageNumberText(page), pageNumberFont, pageNumberPosition);

    // The page grid: the band's cells, fixed only on the first row and column bands.
    StringGrid pageGrid;
    pageGrid.fixedRows = page.rowBand == 1 ? m_print.fixedRows : 0;
    pageGrid.fixedCols = page.colBand == 1 ? m_print.fixedCols : 0;
    for (int r = page.firstRow; r < page.endRow; ++r) {
        pageGrid.cells << m_print.cells.value(r).mid(page.firstCol, page.endCol - page.firstCol);
        pageGrid.rowHeights << m_print.rowHeights[r];
    }
    pageGrid.colWidths = m_print.colWidths.mid(page.firstCol, page.endCol - page.firstCol);

    const QFontMetricsF bodyFm(bodyFont, &printer);
    const QFontMetricsF fixedFm(fixedFont, &printer);
    qreal x = m_left;
    for (int c = 0; c < pageGrid.colCount(); ++c) {
        const qreal w = pageGrid.colWidths[c] * m_hScale;
        const qreal inner = w - 2 * m_inset * m_hScale;
        TColumnFormat& f = columnFormats[size_t(page.firstCol + c)];
        qreal y = m_bodyTop;
        for (int r = 0; r < pageGrid.rowCount(); ++r) {
            const qreal h = pageGrid.rowHeights[r] * m_vScale;
            f.SelectCellFormat(pageGrid, c, r);
            const QFontMetricsF& fm = f.curFixed ? fixedFm : bodyFm;
            p.setFont(f.curFixed ? fixedFont : bodyFont);
            QString text = pageGrid.cell(c, r).trimmed();
            QStringList lines;
            if (fm.horizontalAdvance(text) > inner) {
                if (f.curMode == kWrapText)
                    lines = WrapText(text, inner, f.curBreakChars, fm);
                else
                    lines << FitText(text, inner, fm).trimmed();
            } else {
                lines << text;
            }
            qreal ty = y + m_inset * m_vScale;
            for (const QString& line : lines) {
                qreal tx = x + m_inset * m_hScale;
                if (f.curAlignment & Qt::AlignRight)
                    tx = x + w - m_inset * m_hScale - fm.horizontalAdvance(line);
                else if (f.curAlignment & Qt::AlignHCenter)
                    tx = x + (w - fm.horizontalAdvance(line)) / 2;
                p.drawText(QPointF(tx, ty + fm.ascent()), line);
                ty += fm.height();
            }
            y += h;
        }
        x += w;
    }
}

void TStringGridPrinter::drawGridLines(QPainter& p, const GridPage& page)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, std::max<qreal>(1, m_hScale * 0.75)));
    qreal width = 0, height = 0;
    for (int c = page.firstCol; c < page.endCol; ++c)
        width += m_print.colWidths[c] * m_hScale;
    for (int r = page.firstRow; r < page.endRow; ++r)
        height += m_print.rowHeights[r] * m_vScale;
    qreal x = m_left;
    for (int c = page.firstCol; c < page.endCol; ++c) {
        x += m_print.colWidths[c] * m_hScale;
        p.drawLine(QPointF(x, m_bodyTop), QPointF(x, m_bodyTop + height));
    }
    qreal y = m_bodyTop;
    for (int r = page.firstRow; r < page.endRow; ++r) {
        y += m_print.rowHeights[r] * m_vScale;
        p.drawLine(QPointF(m_left, y), QPointF(m_left + width, y));
    }
    p.drawRect(QRectF(m_left, m_bodyTop, width, height));
    p.restore();
}

} // namespace zo
