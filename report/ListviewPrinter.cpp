/*
 * Turns a QTreeWidget's shown columns and top-level rows into a StringGrid and prints it with
 * TStringGridPrinter. Both print functions share setUp, so a dialog print and a print onto a given
 * printer carry the same grid, title, document name and PDF kind; they differ only in calling
 * Print or PrintTo.
 */
#include "report/ListviewPrinter.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace zo {

namespace {

void setUp(TStringGridPrinter& printer, const QTreeWidget& list, const QString& title)
{
    printer.SetGrid(ListToGrid(list));
    printer.title = title;
    printer.docName = QStringLiteral("Listview Print");
    printer.pdfKind = QStringLiteral("list");
    // With printEmpty off, a list with no items yields a job that draws nothing.
    printer.printEmpty = false;
}

} // namespace

StringGrid ListToGrid(const QTreeWidget& list)
{
    StringGrid g;
    g.font = list.font();
    QVector<int> cols;
    for (int c = 0; c < list.columnCount(); ++c)
        if (!list.isColumnHidden(c))
            cols << c;
    QStringList captions;
    for (int c : cols) {
        captions << list.headerItem()->text(c);
        g.colWidths << list.columnWidth(c);
        Qt::Alignment align = Qt::AlignLeft;
        // The column takes the alignment of its first row whose cell is not blank, so a leading
        // empty cell does not decide it. Only the horizontal flags are kept, and a column with no
        // such cell, or one without a horizontal flag, falls back to left.
        for (int r = 0; r < list.topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = list.topLevelItem(r);
            if (!item->text(c).trimmed().isEmpty()) {
                align = Qt::Alignment(item->textAlignment(c)) & Qt::AlignHorizontal_Mask;
                break;
            }
        }
        g.colAlignments << (align ? align : Qt::AlignLeft);
    }
    g.cells << captions;
    // The caption row takes the header's height, or 18 when the list has no header; every data row
    // is fixed at 18 whatever the items' own heights.
    g.rowHeights << (list.header() ? list.header()->height() : 18);
    g.fixedRows = 1;
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = list.topLevelItem(r);
        QStringList row;
        for (int c : cols)
            row << item->text(c);
        g.cells << row;
        g.rowHeights << 18;
    }
    return g;
}

bool PrintListviewTo(const QTreeWidget& list, const QString& title, QPrinter* printer)
{
    TStringGridPrinter p;
    setUp(p, list, title);
    return p.PrintTo(printer);
}

bool PrintListview(const QTreeWidget& list, const QString& title, QWidget* parent)
{
    TStringGridPrinter p;
    setUp(p, list, title);
    return p.Print(parent);
}

} // namespace zo
