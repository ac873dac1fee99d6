// The "Sales By Category" and "Gross Profit" tabs of the sales reports window.

#include "foundation/General.h"
#include "foundation/ui/BarChart.h"
#include "foundation/ui/FormCommon.h"
#include "foundation/ui/WaitWindow.h"
#include "report/GridTools.h"
#include "sale/core/SalesProfit.h"
#include "sale/forms/ProfitModel.h"
#include "sale/forms/ReportGrid.h"
#include "sale/forms/SalesReportParts.h"
#include "sale/forms/TfrmSalesReports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zo::sale;
using zo::ui::BarChart;

// Builds the category tab: a year and month filter row, a paged bar chart and a two-column grid,
// all stored in members of the window so refreshCategory can read them. cbxCatYear gets no items
// here. refreshCategory returns early while it has no current item.
QWidget* TfrmSalesReports::buildCategoryTab()
{
    auto* page = zo::ui::Named(new QWidget(pgcReports), "tbsCategory");
    auto* box = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    cbxCatYear = zo::ui::Named(new QComboBox(page), "cbxCatYear");
    cbxCatMonth = zo::ui::Named(new QComboBox(page), "cbxCatMonth");
    // Each month item carries its number, 1 to 12, as data, and refreshCategory reads that data
    // rather than the text. MonthNames is indexed from 0, hence m - 1.
    for (int m = 1; m <= 12; ++m)
        cbxCatMonth->addItem(zo::MonthNames.value(m - 1), m);
    // Preselects the current month. month() is 1 to 12, so March (3) selects index 2.
    cbxCatMonth->setCurrentIndex(QDate::currentDate().month() - 1);
    row->addWidget(zo::ui::CaptionLabel(QStringLiteral("&Year:"), page, cbxCatYear));
    row->addWidget(cbxCatYear);
    row->addWidget(zo::ui::CaptionLabel(QStringLiteral("&Month:"), page, cbxCatMonth));
    row->addWidget(cbxCatMonth);
    btnCatRefresh = zo::ui::AddButton(row, page, QStringLiteral("&Refresh"), "btnCatRefresh");
    row->addStretch(1);
    box->addLayout(row);

    chtByCategory = zo::ui::Named(new BarChart, "chtByCategory");
    chtByCategory->setTitle(QStringLiteral("By Category"));
    chtByCategory->setValueAxisTitle(QStringLiteral("Sales Value (RM)"));
    chtByCategory->setLegendAlignment({});
    chtByCategory->setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), true);
    chtByCategory->setLabelAngle(-90);
    chtByCategory->setMarksVisible(true);
    sgdCategoryTable = MakeReportGrid(
        page, "sgdCategoryTable", { QStringLiteral("Category"), QStringLiteral("Total (RM)") }, { 1 });
    // MakeChartAndTable reparents the chart and the grid into its Chart and Table pages, so both
    // must exist before this call. Its Print and Export buttons come back in views.
    const ChartAndTable views
        = MakeChartAndTable(page, chtByCategory, sgdCategoryTable, "btnPrintSalesByCat", "btnExportCategory");
    btnPrintSalesByCat = views.print;
    btnExportCategory = views.exportCsv;
    ckbCat3D = zo::ui::ThreeDBox(page, "ckbCat3D", { chtByCategory });
    cbxPage = zo::ui::Named(new QComboBox(page), "cbxPage");
    lblTotalPage = zo::ui::Named(new QLabel(QStringLiteral("1"), page), "lblTotalPage");
    // The page box starts with a single page until a refresh refills it with the chart's page
    // count. A minimum contents length of 3 keeps room for three characters.
    zo::ui::FillPageBox(cbxPage, 1);
    cbxPage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxPage->setMinimumContentsLength(3);
    views.optionsRow->addWidget(ckbCat3D);
    views.optionsRow->addStretch(1);
    views.optionsRow->addWidget(zo::ui::CaptionLabel(QStringLiteral("Pa&ge:"), page, cbxPage));
    views.optionsRow->addWidget(cbxPage);
    views.optionsRow->addWidget(new QLabel(QStringLiteral("of"), page));
    views.optionsRow->addWidget(lblTotalPage);
    box->addWidget(views.views, 1);
    zo::ui::SetTabOrder(
        { views.views, ckbCat3D, cbxPage, sgdCategoryTable, btnPrintSalesByCat, btnExportCategory });

    connect(btnCatRefresh, &QPushButton::clicked, this, &TfrmSalesReports::refreshCategory);
    // The combo index goes straight to showPage, so index 0 shows the chart's first page.
    connect(cbxPage, &QComboBox::currentIndexChanged, chtByCategory, &BarChart::showPage);
    // The print title is read from the year and month boxes at the moment Print is clicked.
    connect(btnPrintSalesByCat, &QPushButton::clicked, this, [this] {
        zo::PrintGrid(*sgdCategoryTable,
            QStringLiteral("Sales by Category for Year ") + cbxCatYear->currentText()
                + QStringLiteral(" Month ") + cbxCatMonth->currentText());
    });
    connect(
        btnExportCategory, &QPushButton::clicked, this, [this] { zo::ExportGridToCSV(*sgdCategoryTable); });
    return page;
}

// Returns at once when either box has no current item (index -1), for example while the year box
// is still empty.
void TfrmSalesReports::refreshCategory()
{
    if (cbxCatYear->currentIndex() < 0 || cbxCatMonth->currentIndex() < 0)
        return;
    runOnce(sgdCategoryTable, [this] {
        CategorySalesReport report;
        {
            zo::RefreshWait wait(QStringLiteral("Category Report"), 1);
            // The grid is cleared first so that repeated refreshes do not stack rows from earlier
            // reads.
            ClearReportGrid(sgdCategoryTable);
            // The year comes from the box text, and toInt gives 0 for non-numeric text. The month
            // comes from the item data, 1 to 12.
            report = ReadCategorySales(
                m_db, cbxCatYear->currentText().toInt(), cbxCatMonth->currentData().toInt());
            for (const CategorySalesRow& r : report.rows)
                AppendReportRow(sgdCategoryTable, { r.category, r.total.toGroupedText() });
            AppendReportRow(
                sgdCategoryTable, { QStringLiteral("Grand Total"), report.total().toGroupedText() });
            chtByCategory->setModel(report.chart());
            // setModel must come before these two lines: both the "of N" label and the page box
            // take pageCount from the model just set.
            lblTotalPage->setText(QString::number(chtByCategory->pageCount()));
            zo::ui::FillPageBox(cbxPage, chtByCategory->pageCount());
            wait.step();
            FitReportGrid(sgdCategoryTable);
        }
        // The grid and chart are filled with whatever the read returned, and only then is any
        // error reported.
        if (!report.ok())
            zo::SoundMessageDlg(report.error, zo::MsgKind::Error, zo::mbOK);
    });
}

// Builds the gross profit tab: a date range, four radio buttons choosing the grouping, a paged bar
// chart and a table view backed by ProfitModel instead of an item grid.
QWidget* TfrmSalesReports::buildGrossProfitTab()
{
    auto* page = zo::ui::Named(new QWidget(pgcReports), "tbsGrossProfit");
    auto* box = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    dtpGPFrom = zo::ui::DatePicker(page, "dtpGPFrom");
    dtpGPTo = zo::ui::DatePicker(page, "dtpGPTo");
    const QDate today = QDate::currentDate();
    // The range defaults to the first day of the current month through today. A day of the 17th
    // gives a From of the 1st of that same month.
    dtpGPFrom->setDate(QDate(today.year(), today.month(), 1));
    dtpGPTo->setDate(today);
    row->addWidget(zo::ui::CaptionLabel(QStringLiteral("&From:"), page, dtpGPFrom));
    row->addWidget(dtpGPFrom);
    row->addWidget(zo::ui::CaptionLabel(QStringLiteral("&To:"), page, dtpGPTo));
    row->addWidget(dtpGPTo);
    btnGPRefresh = zo::ui::AddButton(row, page, QStringLiteral("&Refresh"), "btnGPRefresh");
    rbtGPDaily = zo::ui::Named(new QRadioButton(QStringLiteral("&Daily"), page), "rbtGPDaily");
    rbtGPMonthly = zo::ui::Named(new QRadioButton(QStringLiteral("&Monthly"), page), "rbtGPMonthly");
    rbtGPYearly = zo::ui::Named(new QRadioButton(QStringLiteral("&Yearly"), page), "rbtGPYearly");
    rbtGPCategory = zo::ui::Named(new QRadioButton(QStringLiteral("By C&ategory"), page), "rbtGPCategory");
    rbtGPCategory->setChecked(true);
    // The buttons share the parent page, so as QRadioButtons they are mutually exclusive. By
    // Category is the one checked at the start.
    for (QRadioButton* r : { rbtGPDaily, rbtGPMonthly, rbtGPYearly, rbtGPCategory }) {
        row->addWidget(r);
        // A click on a mode refreshes in that mode at once.
        connect(r, &QRadioButton::clicked, this, &TfrmSalesReports::refreshGrossProfit);
    }
    row->addStretch(1);
    box->addLayout(row);

    chtGrossProfit = zo::ui::Named(new BarChart, "chtGrossProfit");
    chtGrossProfit->setTitle(QStringLiteral("Gross Profit"));
    chtGrossProfit->setValueAxisTitle(QStringLiteral("Sales Value (RM)"));
    chtGrossProfit->setLegendAlignment(Qt::AlignBottom);
    chtGrossProfit->setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), true);
    chtGrossProfit->setSeriesStyle(1, zo::ui::ColorFromBgr(196), true);
    chtGrossProfit->setLabelAngle(-90);
    // A range of decades holds tens of thousands of days: drawn as many bars as a plot is wide.
    chtGrossProfit->setMostDrawnBars(kMostDrawnBars);
    // The chart gets the model of a default-constructed ProfitReport, so it has something to draw
    // before the first refresh.
    chtGrossProfit->setModel(ProfitReport().chart());
    gpModel = new ProfitModel(page);
    sgdGrossProfit = MakeReportView(page, "sgdGrossProfit", gpModel);
    const ChartAndTable views
        = MakeChartAndTable(page, chtGrossProfit, sgdGrossProfit, "btnPrintGrossProfit", "btnExportProfit");
    btnPrintGrossProfit = views.print;
    btnExportProfit = views.exportCsv;
    ckbGP3D = zo::ui::ThreeDBox(page, "ckbGP3D", { chtGrossProfit });
    views.optionsRow->addWidget(ckbGP3D);
    views.optionsRow->addStretch(1);
    box->addWidget(views.views, 1);
    zo::ui::SetTabOrder({ views.views, ckbGP3D, sgdGrossProfit, btnPrintGrossProfit, btnExportProfit });

    connect(btnGPRefresh, &QPushButton::clicked, this, &TfrmSalesReports::refreshGrossProfit);
    connect(btnPrintGrossProfit, &QPushButton::clicked, this,
        [this] { zo::PrintGrid(*sgdGrossProfit, grossProfitTitle()); });
    connect(btnExportProfit, &QPushButton::clicked, this, [this] { zo::ExportGridToCSV(*sgdGrossProfit); });
    return page;
}

// The first checked button wins. With none checked, the category title is returned, matching the
// ByCategory fallback in refreshGrossProfit.
QString TfrmSalesReports::grossProfitTitle() const
{
    if (rbtGPDaily->isChecked())
        return QStringLiteral("Daily Gross Profit");
    if (rbtGPMonthly->isChecked())
        return QStringLiteral("Monthly Gross Profit");
    if (rbtGPYearly->isChecked())
        return QStringLiteral("Yearly Gross Profit");
    return QStringLiteral("Gross Profit By Category");
}

void TfrmSalesReports::refreshGrossProfit()
{
    // The mode is read from the buttons before runOnce and captured by value into the lambda.
    const ProfitMode mode = rbtGPDaily->isChecked() ? ProfitMode::Daily
        : rbtGPMonthly->isChecked()                 ? ProfitMode::Monthly
        : rbtGPYearly->isChecked()                  ? ProfitMode::Yearly
                                                    : ProfitMode::ByCategory;
    runOnce(sgdGrossProfit, [this, mode] {
        QString error;
        {
            zo::RefreshWait wait(grossProfitTitle(), 0, QStringLiteral("Analyzing data, please wait..."),
                zo::RefreshWait::Stoppable::Yes);
            // Every step asks for a stop: the read (its statement cancelled), the chart's bars.
            ProfitReport report = ReadGrossProfit(
                m_db, mode, dtpGPFrom->date(), dtpGPTo->date(),
                [&wait](int done, int total) { wait.stepTo(done, total); }, wait.stopRequest());
            if (report.stopped)
                return; // the tab keeps what it showed
            // Building the chart also honours the stop request. An empty optional or a stop
            // returns before anything is replaced, so the previous chart and table stay.
            const std::optional<zo::BarChartPages> chart = report.chart(wait.stopRequest());
            if (!chart || wait.stopped())
                return;
            // The error is copied out before report is moved into gpModel, because it cannot be
            // read from report after the move.
            error = report.error;
            chtGrossProfit->setModel(*chart);
            gpModel->setReport(std::move(report));
            // The columns are sized from the model's widest texts rather than by measuring every
            // cell.
            FitColumnsToTexts(sgdGrossProfit, gpModel->widestTexts());
        }
        if (!error.isEmpty())
            zo::SoundMessageDlg(error, zo::MsgKind::Error, zo::mbOK);
    });
}
