/*
 * Builds and sizes the sales-report tables. MakeReportGrid and MakeReportView share one table
 * setup. A grid keeps its money columns in a dynamic property, which AppendReportRow reads to
 * align each cell it adds. FitReportGrid collects each column's cell texts and passes them to
 * FitColumnsToTexts. That function measures only the widest text of each column through the view's
 * style and never goes below the caption's width.
 */
#include "sale/forms/ReportGrid.h"

#include "foundation/ui/FormCommon.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>

namespace zo::sale {

namespace {
const char* const kMoneyColumns = "moneyColumns";

void SetUpReportTable(QTableView* table, const char* objectName)
{
    table->setObjectName(QString::fromLatin1(objectName));
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(18);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
}
} // namespace

QTableWidget* MakeReportGrid(
    QWidget* parent, const char* objectName, const QStringList& headers, const QList<int>& moneyColumns)
{
    // The grid starts with no rows; its column count is the number of headers.
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setHorizontalHeaderLabels(headers);
    SetUpReportTable(grid, objectName);
    // The money columns are stored as a QVariantList because a property holds a QVariant.
    QVariantList money;
    for (int c : moneyColumns)
        money << c;
    grid->setProperty(kMoneyColumns, money);
    zo::ui::WidenToCaptions(grid->horizontalHeader());
    return grid;
}

QTableView* MakeReportView(QWidget* parent, const char* objectName, QAbstractItemModel* model)
{
    auto* view = new QTableView(parent);
    view->setModel(model);
    SetUpReportTable(view, objectName);
    zo::ui::WidenToCaptions(view->horizontalHeader());
    return view;
}

void ClearReportGrid(QTableWidget* grid)
{
    grid->clearContents();
    // clearContents removes the items and setRowCount(0) removes the rows, leaving only the
    // header.
    grid->setRowCount(0);
}

void AppendReportRow(QTableWidget* grid, const QStringList& cells)
{
    const QVariantList money = grid->property(kMoneyColumns).toList();
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < grid->columnCount(); ++c) {
        // cells.value(c) gives an empty string past the end of the list. A short list therefore
        // leaves the trailing cells blank, and extra cells are ignored.
        auto* item = new QTableWidgetItem(cells.value(c));
        item->setTextAlignment((money.contains(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}

void FitReportGrid(QTableWidget* grid)
{
    QList<QStringList> texts(grid->columnCount());
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (const QTableWidgetItem* item = grid->item(r, c))
                texts[c] << item->text();
    FitColumnsToTexts(grid, texts);
}

void FitColumnsToTexts(QTableView* view, const QList<QStringList>& textsPerColumn)
{
    // The widest text's cell as the style sizes an item of the view (its margins included), and
    // the grid line, which takes a pixel of the column.
    const QFontMetrics fm(view->font());
    QStyleOptionViewItem cell;
    cell.initFrom(view);
    cell.font = view->font();
    cell.fontMetrics = fm;
    cell.features = QStyleOptionViewItem::HasDisplay;
    cell.textElideMode = Qt::ElideNone;
    QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        int widest = 0;
        // Only the text with the largest advance goes to the style, so each column costs one
        // sizeFromContents call. A column with no texts gets a cell width of 0, and its caption
        // decides the width.
        for (const QString& text : textsPerColumn.value(c))
            if (const int w = fm.horizontalAdvance(text); w > widest) {
                widest = w;
                cell.text = text;
            }
        const int cellWidth = widest > 0
            ? view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), view).width()
                + (view->showGrid() ? 1 : 0)
            : 0;
        const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
        const int width = std::max(cellWidth, zo::ui::ColumnWidthFor(header, caption));
        // The section minimum is lowered when needed, so resizeSection is not raised above the
        // computed width.
        if (header->minimumSectionSize() > width)
            header->setMinimumSectionSize(width);
        header->resizeSection(c, width);
    }
}

} // namespace zo::sale
