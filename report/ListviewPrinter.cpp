#include "report/ListviewPrinter.h"

#include "report/core/ReportOutput.h"

#include <QDate>
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace zo {

namespace {

struct Page {
    qreal h = 0; // horizontal unit
    qreal v = 0; // vertical unit
    qreal width = 0; // printable
    qreal height = 0;
    QVector<int> edges; // column edges, left to right
    qreal top = 0;
    qreal rowHeight = 0;
    int rowsPerPage = 1;
};

Page layout(const QTreeWidget& list, QPrinter& printer, QPainter& painter)
{
    Page p;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    p.width = page.width();
    p.height = page.height();
    p.h = paper.width() / 21.0;
    p.v = paper.height() / 28.215;
    p.top = 2.5 * p.v;
    p.rowHeight = std::max<qreal>(1, painter.fontMetrics().height());
    p.rowsPerPage = std::max(1, int(std::lround((p.height - 5 * p.v) / p.rowHeight)));

    const qreal left = 1.5 * p.h;
    const qreal right = p.width - 1.5 * p.h;
    int total = 0;
    for (int c = 0; c < list.columnCount(); ++c)
        total += list.isColumnHidden(c) ? 0 : list.columnWidth(c);
    qreal x = left;
    p.edges << int(std::lround(left));
    for (int c = 0; c < list.columnCount(); ++c) {
        if (list.isColumnHidden(c))
            continue;
        x += total > 0 ? (right - left) * list.columnWidth(c) / total : 0;
        p.edges << int(std::lround(x));
    }
    return p;
}

QVector<int> shownColumns(const QTreeWidget& list)
{
    QVector<int> cols;
    for (int c = 0; c < list.columnCount(); ++c)
        if (!list.isColumnHidden(c))
            cols << c;
    return cols;
}

} // namespace

bool PrintListviewTo(const QTreeWidget& list, const QString& title, QPrinter* printer)
{
    QPainter painter(printer);
    if (!painter.isActive())
        return false;
    const int rows = list.topLevelItemCount();
    if (rows == 0)
        return true;
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const Page p = layout(list, *printer, painter);
    const QVector<int> cols = shownColumns(list);
    const int pages = std::max(1, (rows + p.rowsPerPage - 1) / p.rowsPerPage);
    const qreal insetH = 0.1 * p.h;
    auto cell = [&](int i, qreal y) {
        return QRectF(p.edges[i] + insetH, y, p.edges[i + 1] - p.edges[i] - 2 * insetH, p.rowHeight);
    };

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer->newPage();
        const int first = page * p.rowsPerPage;
        const int count = std::min(p.rowsPerPage, rows - first);
        const qreal captionBottom = p.top + p.rowHeight;
        const bool last = page == pages - 1;
        const qreal linesBottom = captionBottom + p.rowHeight * (last ? count + 1 : p.rowsPerPage);

        // Column lines, captions and the line under them.
        for (int i = 1; i + 1 < p.edges.size(); ++i)
            painter.drawLine(QPointF(p.edges[i], p.top), QPointF(p.edges[i], linesBottom));
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        for (int i = 0; i < cols.size(); ++i)
            painter.drawText(cell(i, p.top - 0.1 * p.v),
                Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, list.headerItem()->text(cols[i]));
        painter.setFont(font);
        const qreal underline = captionBottom - 0.05 * p.v;
        painter.drawLine(
            QPointF(p.edges.first() - insetH, underline), QPointF(p.edges.last() + insetH, underline));

        // Date and page at the top right, the title beside or left of it.
        const QString stamp = QStringLiteral("Date: %1 Page: %2 / %3")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                                  .arg(page + 1)
                                  .arg(pages);
        const qreal stampRight = p.width - 1.5 * p.h;
        const qreal stampWidth = painter.fontMetrics().horizontalAdvance(stamp);
        painter.drawText(QPointF(stampRight - stampWidth, 0.5 * p.v + painter.fontMetrics().ascent()), stamp);
        QFont titleFont = font;
        titleFont.setPointSize(10);
        painter.setFont(titleFont);
        const qreal titleWidth = painter.fontMetrics().horizontalAdvance(title);
        qreal titleLeft = (p.width - titleWidth) / 2;
        if (titleLeft + titleWidth + 0.75 * p.h >= stampRight - stampWidth)
            titleLeft = 3 * p.h;
        painter.drawText(QPointF(titleLeft, p.v + painter.fontMetrics().ascent()), title);
        painter.setFont(font);

        for (int r = 0; r < count; ++r) {
            const QTreeWidgetItem* item = list.topLevelItem(first + r);
            const qreal y = captionBottom + r * p.rowHeight;
            for (int i = 0; i < cols.size(); ++i) {
                const QRectF box = cell(i, y);
                painter.save();
                painter.setClipRect(box);
                painter.drawText(box,
                    Qt::AlignVCenter | Qt::TextSingleLine | int(item->textAlignment(cols[i])),
                    item->text(cols[i]));
                painter.restore();
            }
        }
    }
    return true;
}

bool PrintListview(const QTreeWidget& list, const QString& title, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Listview Print"));
    printer.setCopyCount(1);
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!report::PdfOutputFolder().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(report::NextPdfOutputFile(QStringLiteral("list"), title));
    } else {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return PrintListviewTo(list, title, &printer);
}

} // namespace zo
