// The Stock Value tab of the Inventory Reports window: the stock value of each category as a
// paged bar chart and as a table that prints.

#include "inventory/forms/TfrmInventoryReports.h"

#include "foundation/BarChartPages.h"
#include "foundation/General.h"
#include "foundation/ui/BarChart.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/forms/ReportLists.h"
#include "report/GridTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zo;
using namespace zo::inv;

namespace {

// Bars per chart page; the empty model at build time and each refreshed model both use it, so the
// page counts agree.
constexpr int kBarsPerPage = 10;

} // namespace

QWidget* TfrmInventoryReports::buildStockValueTab()
{
    auto* page = new QWidget(this);
    // Kept in members because refreshStockValue, showChartPage and the print handler use these
    // widgets after the tab is built.
    BitBtn1 = ui::Named(new QPushButton(QStringLiteral("&Refresh"), page), "BitBtn1");
    pgcStockValue = ui::Named(new QTabWidget(page), "pgcStockValue");
    pgcStockValue->setDocumentMode(true);

    auto* chartPage = new QWidget(pgcStockValue);
    // Shows "RM 0.00" until a refresh succeeds.
    lblOverallTotal = ui::BoldLabel(QStringLiteral("RM 0.00"), chartPage, "lblOverallTotal");
    cbxPage = ui::Named(new QComboBox(chartPage), "cbxPage");
    lblTotalPages = ui::Named(new QLabel(QStringLiteral("1"), chartPage), "lblTotalPages");
    chtStockValue = ui::Named(new ui::BarChart(chartPage), "chtStockValue");
    chtStockValue->setTitle(QStringLiteral("Stock Value"));
    chtStockValue->setLegendAlignment({});
    chtStockValue->setHorizontal(true);
    chtStockValue->setColorPerBar(true);
    chtStockValue->setMarksVisible(true);
    chtStockValue->setMarkPrefix(QStringLiteral("RM "));
    // An empty model from the start, so the page box and page count below have a value before the
    // first refresh.
    chtStockValue->setModel(BarChartPages({ QStringLiteral("Stock Value") }, kBarsPerPage));
    ckbStockValue3D = ui::ThreeDBox(chartPage, "ckbStockValue3D", { chtStockValue });
    // The chart only shows: no Tab stop (the page box and the check box drive it).
    for (QWidget* part : chtStockValue->findChildren<QWidget*>())
        part->setFocusPolicy(Qt::NoFocus);
    auto* chartTop = new QHBoxLayout;
    chartTop->addWidget(new QLabel(QStringLiteral("Overall Total Stock: "), chartPage));
    chartTop->addWidget(lblOverallTotal);
    chartTop->addStretch();
    chartTop->addWidget(ui::CaptionLabel(QStringLiteral("Page:"), chartPage, cbxPage));
    chartTop->addWidget(cbxPage);
    chartTop->addWidget(new QLabel(QStringLiteral("of"), chartPage));
    chartTop->addWidget(lblTotalPages);
    chartTop->addWidget(ckbStockValue3D);
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addLayout(chartTop);
    chartLayout->addWidget(chtStockValue, 1);

    auto* tablePage = new QWidget(pgcStockValue);
    // One row, two columns; a refresh keeps at least one row even when no category comes back.
    sgdReports = ui::Named(new QTableWidget(1, 2, tablePage), "sgdReports");
    sgdReports->setHorizontalHeaderLabels({ QStringLiteral("Category"), QStringLiteral("Sum (RM)") });
    sgdReports->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    sgdReports->verticalHeader()->hide();
    sgdReports->verticalHeader()->setDefaultSectionSize(18);
    // These widths are the floor: a refresh widens a column to its contents but never narrows it
    // below its current width.
    sgdReports->setColumnWidth(0, 373);
    sgdReports->setColumnWidth(1, 90);
    sgdReports->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgdReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btnPrintStockValue
        = ui::Named(new QPushButton(QStringLiteral("&Print"), tablePage), "btnPrintStockValue");
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->addWidget(sgdReports, 1);
    auto* printRow = new QHBoxLayout;
    printRow->addStretch();
    printRow->addWidget(btnPrintStockValue);
    tableLayout->addLayout(printRow);

    pgcStockValue->addTab(chartPage, QStringLiteral("Chart"));
    pgcStockValue->addTab(tablePage, QStringLiteral("Table"));
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(pgcStockValue, 1);
    ui::SetTabOrder({ BitBtn1, pgcStockValue, cbxPage, ckbStockValue3D, sgdReports, btnPrintStockValue });

    // Filled from the empty model, so the page box and the "of N" label match the chart before any
    // refresh.
    ui::FillPageBox(cbxPage, chtStockValue->pageCount());
    lblTotalPages->setText(QString::number(chtStockValue->pageCount()));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmInventoryReports::refreshStockValue);
    connect(cbxPage, &QComboBox::currentIndexChanged, this, &TfrmInventoryReports::showChartPage);
    connect(btnPrintStockValue, &QPushButton::clicked, this, [this] {
        // The "Overall Total" line is printed only once a successful refresh has set
        // m_stockValueTotal; before that, the printout has no total line.
        const QStringList total { QStringLiteral("Overall Total"),
            m_stockValueTotal.value_or(Money {}).toGroupedText() };
        PrintGrid(*sgdReports, QStringLiteral("Stock Value"), m_stockValueTotal ? total : QStringList());
    });
    return page;
}

void TfrmInventoryReports::refreshStockValue()
{
    if (m_refreshing)
        return; // the please-wait window lets clicks through while a read runs
    // Restored when the method returns by any path, so a failed or stopped read still lets the
    // next click through.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    QString error;
    std::optional<StockValueReport> report;
    {
        // Scoped to this block so the wait window's lifetime ends before any message box below.
        RefreshWait wait(QStringLiteral("Stock Value Report"), 0,
            QStringLiteral("Analyzing inventory data..."), RefreshWait::Stoppable::Yes);
        report = ReadStockValues(m_db, m_categories, &error, WaitProgress(wait));
    }
    if (!report && error.isEmpty())
        return; // stopped: the values shown before stay
    // A failed read shows its error and leaves the earlier values in place.
    if (!report) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    lblOverallTotal->setText(QStringLiteral("RM ") + report->overallTotal.toGroupedText());
    // Set only here, after a successful read, which is what the print handler tests.
    m_stockValueTotal = report->overallTotal;

    // clearContents drops the old items; the row count then follows the new list, kept at 1 or
    // more so an empty report still shows a blank row.
    sgdReports->clearContents();
    sgdReports->setRowCount(std::max<int>(1, int(report->values.size())));
    for (int r = 0; r < report->values.size(); ++r) {
        const CategoryValue& v = report->values[r];
        sgdReports->setItem(r, 0, new QTableWidgetItem(v.name));
        auto* sum = new QTableWidgetItem(v.value.toGroupedText());
        sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgdReports->setItem(r, 1, sum);
    }
    // Every name and sum whole, in the font the table draws them with.
    for (int col : { 0, 1 }) {
        // Resizes to the contents, then keeps the earlier width if it was wider: a 373-pixel
        // column stays 373 when the names need 200, and grows to 410 when one needs 410.
        const int least = sgdReports->columnWidth(col);
        sgdReports->resizeColumnToContents(col);
        sgdReports->setColumnWidth(col, std::max(least, sgdReports->columnWidth(col)));
    }

    // A fresh model replaces the old one, so no bars linger from an earlier refresh; the page box
    // and the count are then refilled from it.
    BarChartPages model({ QStringLiteral("Stock Value") }, kBarsPerPage);
    for (const CategoryValue& v : report->values)
        model.addBar(v.name, v.value);
    chtStockValue->setModel(model);
    ui::FillPageBox(cbxPage, chtStockValue->pageCount());
    lblTotalPages->setText(QString::number(chtStockValue->pageCount()));
}

void TfrmInventoryReports::showChartPage()
{
    // currentIndex is -1 when the box has nothing chosen, for example when it is empty; that is
    // clamped to page 0.
    chtStockValue->showPage(std::max(0, cbxPage->currentIndex()));
}
