#include "sale/forms/SalesReportParts.h"

#include "foundation/ui/BarChart.h"
#include "foundation/ui/FormCommon.h"
#include "foundation/ui/WaitWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zo::sale {

RefreshWait::RefreshWait(const QString& caption, int steps)
{
    zo::ShowWait(qApp, caption, QStringLiteral("Analyzing data, please wait..."), true);
    zo::SetWaitProgressMax(std::max(1, steps));
}

RefreshWait::~RefreshWait()
{
    zo::CloseWait();
}

void RefreshWait::step()
{
    zo::StepWaitProgress();
    QApplication::processEvents();
}

ChartAndTable MakeChartAndTable(QWidget* parent, zo::ui::BarChart* chart, QTableWidget* table,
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

QCheckBox* ThreeDBox(QWidget* parent, const char* objectName, zo::ui::BarChart* chart)
{
    auto* box = zo::ui::Named(new QCheckBox(QStringLiteral("&3D"), parent), objectName);
    box->setEnabled(zo::ui::BarChart::depthSupported());
    box->setChecked(zo::ui::BarChart::depthSupported());
    chart->set3D(box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, chart, &zo::ui::BarChart::set3D);
    return box;
}

} // namespace zo::sale
