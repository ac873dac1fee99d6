#include "sale/forms/ReportGrid.h"

#include "foundation/ui/FormCommon.h"
#include "report/GridTools.h"

#include <QHeaderView>
#include <QTableWidget>

namespace zo::sale {

namespace {
const char* const kMoneyColumns = "moneyColumns";
}

QTableWidget* MakeReportGrid(
    QWidget* parent, const char* objectName, const QStringList& headers, const QList<int>& moneyColumns)
{
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(QString::fromLatin1(objectName));
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QVariantList money;
    for (int c : moneyColumns)
        money << c;
    grid->setProperty(kMoneyColumns, money);
    zo::ui::WidenToCaptions(grid->horizontalHeader());
    return grid;
}

void ClearReportGrid(QTableWidget* grid)
{
    grid->clearContents();
    grid->setRowCount(0);
}

void AppendReportRow(QTableWidget* grid, const QStringList& cells)
{
    const QVariantList money = grid->property(kMoneyColumns).toList();
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < grid->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(cells.value(c));
        item->setTextAlignment((money.contains(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}

void FitReportGrid(QTableWidget* grid)
{
    zo::AutoSizeGridCols(*grid);
    zo::ui::WidenToCaptions(grid->horizontalHeader());
}

} // namespace zo::sale
