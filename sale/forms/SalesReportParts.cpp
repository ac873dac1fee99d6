/*
 * Builds the inner two-page tab control that a report tab places under its filter row. The "Chart"
 * page holds the given chart above an empty options row. The "Table" page holds the given table
 * above right-aligned Print and Export buttons. The chart and table are reparented into these
 * pages, so callers create them first and afterwards add only option widgets to the returned
 * optionsRow.
 */
#include "sale/forms/SalesReportParts.h"

#include "foundation/ui/BarChart.h"
#include "foundation/ui/FormCommon.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zo::sale {

// Every returned pointer hangs off the Qt parent chain rooted at out.views, which is itself a
// child of parent. Nothing here needs deleting by the caller.
ChartAndTable MakeChartAndTable(QWidget* parent, zo::ui::BarChart* chart, QTableView* table,
    const char* printName, const char* exportName)
{
    ChartAndTable out;
    out.views = new QTabWidget(parent);
    out.views->setDocumentMode(true);

    auto* chartPage = new QWidget(out.views);
    auto* chartBox = new QVBoxLayout(chartPage);
    chartBox->setContentsMargins(2, 2, 2, 2);
    chart->setParent(chartPage);
    chartBox->addWidget(chart, 1);
    out.optionsRow = new QHBoxLayout;
    chartBox->addLayout(out.optionsRow);
    out.views->addTab(chartPage, QStringLiteral("Chart"));

    auto* tablePage = new QWidget(out.views);
    auto* tableBox = new QVBoxLayout(tablePage);
    tableBox->setContentsMargins(2, 2, 2, 2);
    table->setParent(tablePage);
    tableBox->addWidget(table, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    out.print = zo::ui::AddButton(buttons, tablePage, QStringLiteral("&Print"), printName);
    out.exportCsv = zo::ui::AddButton(buttons, tablePage, QStringLiteral("&Export"), exportName);
    tableBox->addLayout(buttons);
    out.views->addTab(tablePage, QStringLiteral("Table"));
    return out;
}

} // namespace zo::sale
