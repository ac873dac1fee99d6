// The sales reports window: its frame, its tab access and the three period tabs. The other tabs
// are built in SalesProfitTabs.cpp and ProductSalesTabs.cpp.

#include "sale/forms/TfrmSalesReports.h"

#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/BarChart.h"
#include "foundation/ui/FormCommon.h"
#include "foundation/ui/WaitWindow.h"
#include "report/GridTools.h"
#include "sale/forms/PeriodSalesModel.h"
#include "sale/forms/ReportGrid.h"
#include "sale/forms/SalesReportParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace zo::sale;
using zo::BarChartPages;
using zo::ui::BarChart;

namespace {

// The series of a period chart: cash and credit stacked, the (negative) returns as plain bars.
void StylePeriodChart(BarChart* chart, const QString& title)
{
    chart->setTitle(title);
    chart->setValueAxisTitle(QStringLiteral("Sales Value (RM)"));
    chart->setLegendAlignment(Qt::AlignBottom);
    // Series 0 and 1 are stacked and series 2 is drawn on its own, so the series names given to
    // each chart must keep the order cash, credit, returns.
    chart->setSeriesStyle(0, zo::ui::ColorFromBgr(12615680), true);
    chart->setSeriesStyle(1, zo::ui::ColorFromBgr(3508509), true);
    chart->setSeriesStyle(2, zo::ui::ColorFromBgr(196), false);
    chart->setLabelAngle(-90);
    // A range of decades holds tens of thousands of days: drawn as many bars as a plot is wide.
    chart->setMostDrawnBars(kMostDrawnBars);
}

// Day 1 of today's month. On the 17th, for example, it gives the 1st of the same month and year.
QDate FirstOfThisMonth()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

// The three lists keep the same order as the series styles set in StylePeriodChart: cash, credit,
// returns.
QStringList dailySeries()
{
    return { QStringLiteral("Daily Cash Sales"), QStringLiteral("Daily Credit Sales"),
        QStringLiteral("Daily Sale Returned") };
}
QStringList monthlySeries()
{
    return { QStringLiteral("Monthly Cash Sales"), QStringLiteral("Monthly Credit Sales"),
        QStringLiteral("Monthly Sales Returned") };
}
QStringList yearlySeries()
{
    return { QStringLiteral("Yearly Cash Sales"), QStringLiteral("Yearly Credit Sales"),
        QStringLiteral("Yearly Sales Returned") };
}

} // namespace

TfrmSalesReports::TfrmSalesReports(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    zo::ui::SetUpModuleWindow(this, QStringLiteral("frmSalesReports"), QStringLiteral("Sales Reports"), 470);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    btnClose = zo::ui::AddButton(top, this, QStringLiteral("&Close"), "btnClose");
    outer->addLayout(top);
    pgcReports = zo::ui::Named(new QTabWidget(this), "pgcReports");
    outer->addWidget(pgcReports, 1);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // Daily
    auto* dailySel = new QWidget;
    {
        auto* g = new QHBoxLayout(dailySel);
        g->setContentsMargins(0, 0, 0, 0);
        dtpFrom = zo::ui::DatePicker(dailySel, "dtpFrom");
        dtpTo = zo::ui::DatePicker(dailySel, "dtpTo");
        // The daily tab opens on the current month up to today.
        dtpFrom->setDate(FirstOfThisMonth());
        dtpTo->setDate(QDate::currentDate());
        g->addWidget(zo::ui::CaptionLabel(QStringLiteral("&From:"), dailySel, dtpFrom));
        g->addWidget(dtpFrom);
        g->addWidget(zo::ui::CaptionLabel(QStringLiteral("&To:"), dailySel, dtpTo));
        g->addWidget(dtpTo);
    }
    // buildPeriodTab reparents the selection widget into the new page, so the widget is created
    // here without a parent.
    buildPeriodTab(daily, "tbsDaily", QStringLiteral("Daily Sales"), dailySel, "btnRefresh", "lblDailyTotal",
        "chtDaily", "sgdDailyTable", "btnPrintDailySales", "btnExportDaily", "ckbDaily3D", "ckbMarks",
        QStringLiteral("Day"));

    // Monthly
    auto* monthlySel = new QWidget;
    {
        auto* g = new QHBoxLayout(monthlySel);
        g->setContentsMargins(0, 0, 0, 0);
        cbxYear = zo::ui::Named(new QComboBox(monthlySel), "cbxYear");
        cbxMonth = zo::ui::Named(new QComboBox(monthlySel), "cbxMonth");
        // The index, not the text, reaches MonthlySalesPeriods. Index 0 is [All], and each later
        // index is the position in zo::MonthNames plus one.
        cbxMonth->addItem(QStringLiteral("[All]"));
        cbxMonth->addItems(zo::MonthNames);
        cbxMonth->setCurrentIndex(0);
        g->addWidget(zo::ui::CaptionLabel(QStringLiteral("For &Year:"), monthlySel, cbxYear));
        g->addWidget(cbxYear);
        g->addWidget(zo::ui::CaptionLabel(QStringLiteral("&Month:"), monthlySel, cbxMonth));
        g->addWidget(cbxMonth);
    }
    // The mnemonic of "&Month:" here is the reason buildPeriodTab gives this tab's marks box a
    // different accelerator.
    buildPeriodTab(monthly, "tbsMonthly", QStringLiteral("Monthly Sales"), monthlySel, "btnRefreshMonthly",
        "lblMonthlyTotal", "chtMonthly", "sgdMonthlyTable", "btnPrintMonthlySales", "btnExportMonthly",
        "ckbMonthly3D", "ckbMonthlyMarks", QStringLiteral("Month"));

    // Yearly
    auto* yearlySel = new QWidget;
    {
        auto* g = new QHBoxLayout(yearlySel);
        g->setContentsMargins(0, 0, 0, 0);
        cbxYearFrom = zo::ui::Named(new QComboBox(yearlySel), "cbxYearFrom");
        cbxYearTo = zo::ui::Named(new QComboBox(yearlySel), "cbxYearTo");
        g->addWidget(zo::ui::CaptionLabel(QStringLiteral("&From Year:"), yearlySel, cbxYearFrom));
        g->addWidget(cbxYearFrom);
        g->addWidget(zo::ui::CaptionLabel(QStringLiteral("&To Year:"), yearlySel, cbxYearTo));
        g->addWidget(cbxYearTo);
    }
    buildPeriodTab(yearly, "tbsYearly", QStringLiteral("Yearly Sales"), yearlySel, "btnYearlyRefresh",
        "lblYearlyTotal", "chtYearly", "sgdYearlyTable", "btnPrintYearlySales", "btnExportYearly",
        "ckbYearly3D", "ckbYearlyMarks", QStringLiteral("Year"));

    // Each chart starts with an empty set of pages holding its three series, so it has a model
    // before any read.
    StylePeriodChart(daily.chart, QStringLiteral("Daily Sales"));
    StylePeriodChart(monthly.chart, QStringLiteral("Monthly Sales"));
    StylePeriodChart(yearly.chart, QStringLiteral("Yearly Sales"));
    daily.chart->setModel(BarChartPages(dailySeries(), 0));
    monthly.chart->setModel(BarChartPages(monthlySeries(), 0));
    yearly.chart->setModel(BarChartPages(yearlySeries(), 0));

    // The four other tabs are added after the three period tabs, so the period tabs keep the first
    // positions and tab 0 is Daily.
    tbsCategory = buildCategoryTab();
    pgcReports->addTab(tbsCategory, QStringLiteral("Sales By Category"));
    tbsCreditNote = buildCreditNoteTab();
    pgcReports->addTab(tbsCreditNote, QStringLiteral("Credit Note"));
    tbsGrossProfit = buildGrossProfitTab();
    pgcReports->addTab(tbsGrossProfit, QStringLiteral("Gross Profit"));
    tbsSalesByProduct = buildProductTab();
    pgcReports->addTab(tbsSalesByProduct, QStringLiteral("Product Sales"));

    // fillYears also fills cbxCatYear and cbxCNYear, which start null. It therefore runs only
    // after the tabs holding them are built.
    fillYears();
    connect(daily.refresh, &QPushButton::clicked, this, &TfrmSalesReports::refreshDaily);
    connect(monthly.refresh, &QPushButton::clicked, this, &TfrmSalesReports::refreshMonthly);
    connect(yearly.refresh, &QPushButton::clicked, this, &TfrmSalesReports::refreshYearly);
    // A new "From Year" lists the years from it on in "To Year", none chosen: the yearly report
    // waits for a to-year again.
    connect(cbxYearFrom, &QComboBox::currentIndexChanged, this, &TfrmSalesReports::fillYearTo);
    // Each print title is built when the button is pressed, so it names the dates or years
    // currently chosen, not the ones that were read.
    connect(daily.print, &QPushButton::clicked, this, [this] { zo::PrintGrid(*daily.table, dailyTitle()); });
    connect(monthly.print, &QPushButton::clicked, this, [this] {
        zo::PrintGrid(*monthly.table, QStringLiteral("Monthly Sales for Year ") + cbxYear->currentText());
    });
    connect(yearly.print, &QPushButton::clicked, this, [this] {
        zo::PrintGrid(*yearly.table,
            QStringLiteral("Yearly Sales from ") + cbxYearFrom->currentText() + QStringLiteral(" to ")
                + cbxYearTo->currentText());
    });
    // Hidden tabs are set before tab 0 is chosen. refreshOnFirstShow skips a tab that is not
    // visible.
    applyFeatureAccess();
    pgcReports->setCurrentIndex(0);
    dtpFrom->setFocus();
    // The connection is made after setCurrentIndex(0), so choosing tab 0 triggers no read while
    // the window is still being built.
    connect(pgcReports, &QTabWidget::currentChanged, this, &TfrmSalesReports::refreshOnFirstShow);
    // Once the window is on the screen.
    QTimer::singleShot(0, this, [this] { refreshOnFirstShow(pgcReports->currentIndex()); });
}

void TfrmSalesReports::refreshOnFirstShow(int tabIndex)
{
    // Returns at once for a null page, a page already in m_shownTabs or a hidden tab. Each page is
    // therefore refreshed at most once by this path.
    QWidget* page = pgcReports->widget(tabIndex);
    if (!page || m_shownTabs.contains(page) || !pgcReports->isTabVisible(tabIndex))
        return;
    // The page is recorded before its refresh runs. A tab change during the refresh's event
    // processing cannot then start the same read a second time.
    m_shownTabs.append(page);
    // Pages with no branch here, such as Product Sales, are recorded but not read. Their figures
    // wait for their own button.
    if (page == daily.page)
        refreshDaily();
    else if (page == monthly.page)
        refreshMonthly();
    else if (page == yearly.page)
        refreshYearly();
    else if (page == tbsCategory)
        refreshCategory();
    else if (page == tbsGrossProfit)
        refreshGrossProfit();
    else if (page == tbsCreditNote)
        showCreditNotes();
}

void TfrmSalesReports::buildPeriodTab(PeriodTab& tab, const char* pageName, const QString& title,
    QWidget* selection, const char* refreshName, const char* totalName, const char* chartName,
    const char* tableName, const char* printName, const char* exportName, const char* threeDName,
    const char* marksName, const QString& periodHeader)
{
    // The page, refresh button, total label, chart, table, print and export buttons, 3D and marks
    // boxes are all stored in tab. Later refreshes and the print lambdas reach them only through
    // that struct.
    tab.page = zo::ui::Named(new QWidget(pgcReports), pageName);
    auto* box = new QVBoxLayout(tab.page);
    auto* row = new QHBoxLayout;
    selection->setParent(tab.page);
    row->addWidget(selection);
    tab.refresh = zo::ui::AddButton(row, tab.page, QStringLiteral("&Refresh"), refreshName);
    row->addStretch(1);
    row->addWidget(zo::ui::BoldLabel(QStringLiteral("Overall Total:"), tab.page));
    tab.total = zo::ui::BoldLabel(QStringLiteral("RM 0.00"), tab.page, totalName);
    tab.total->setMinimumWidth(110);
    tab.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(tab.total);
    box->addLayout(row);

    tab.chart = zo::ui::Named(new BarChart, chartName);
    // The model is owned by the window, not the page. The chart and table views are placed side by
    // side in tab.views by MakeChartAndTable.
    tab.model = new PeriodSalesModel(periodHeader, this);
    tab.table = MakeReportView(tab.page, tableName, tab.model);
    const ChartAndTable views = MakeChartAndTable(tab.page, tab.chart, tab.table, printName, exportName);
    tab.views = views.views;
    tab.print = views.print;
    tab.exportCsv = views.exportCsv;
    tab.threeD = zo::ui::ThreeDBox(tab.page, threeDName, { tab.chart });
    // Monthly's "&Month:" holds M.
    const QString marks = QString::fromLatin1(marksName) == QLatin1String("ckbMonthlyMarks")
        ? QStringLiteral("Show Mar&ks")
        : QStringLiteral("Show &Marks");
    tab.marks = zo::ui::Named(new QCheckBox(marks, tab.page), marksName);
    connect(tab.marks, &QCheckBox::toggled, tab.chart, &BarChart::setMarksVisible);
    views.optionsRow->addWidget(tab.threeD);
    views.optionsRow->addWidget(tab.marks);
    views.optionsRow->addStretch(1);
    box->addWidget(tab.views, 1);
    zo::ui::SetTabOrder({ tab.views, tab.threeD, tab.marks, tab.table, tab.print, tab.exportCsv });
    // The table pointer is captured by value, so the lambda does not depend on the PeriodTab
    // reference passed in.
    connect(tab.exportCsv, &QPushButton::clicked, this, [table = tab.table] { zo::ExportGridToCSV(*table); });
    pgcReports->addTab(tab.page, title);
}

// Each year box lists kFirstListedYear up to the current year and selects the last one, the
// current year. Signals are blocked while filling, so cbxYearFrom's change does not run fillYearTo
// once per added year.
void TfrmSalesReports::fillYears()
{
    const int thisYear = QDate::currentDate().year();
    for (QComboBox* box : { cbxYear, cbxYearFrom, cbxCatYear, cbxCNYear }) {
        const QSignalBlocker block(box);
        for (int y = zo::ui::kFirstListedYear; y <= thisYear; ++y)
            box->addItem(QString::number(y));
        box->setCurrentIndex(box->count() - 1);
    }
    // The window opens on the current year in both.
    fillYearTo();
    cbxYearTo->setCurrentIndex(cbxYearTo->count() - 1);
}

void TfrmSalesReports::fillYearTo()
{
    // cbxYearTo is cleared and refilled with its own signals blocked, and a from-box with no
    // choice leaves it empty.
    const QSignalBlocker block(cbxYearTo);
    cbxYearTo->clear();
    if (cbxYearFrom->currentIndex() < 0)
        return;
    // From a year two before the current one, the list holds three years, starting with the chosen
    // one and ending with the current one.
    for (int y = cbxYearFrom->currentText().toInt(); y <= QDate::currentDate().year(); ++y)
        cbxYearTo->addItem(QString::number(y));
    // No to-year is chosen, so refreshYearly warns until one is picked.
    cbxYearTo->setCurrentIndex(-1);
}

void TfrmSalesReports::applyFeatureAccess()
{
    // Product Sales has no entry in this list, so its tab is always visible.
    const QList<QPair<QWidget*, QString>> tabs { { daily.page, QStringLiteral("DAILY_SALES") },
        { monthly.page, QStringLiteral("MONTHLY_SALES") }, { yearly.page, QStringLiteral("YEARLY_SALES") },
        { tbsCategory, QStringLiteral("SALES_CATEGORIES") }, { tbsCreditNote, QStringLiteral("CREDIT_NOTE") },
        { tbsGrossProfit, QStringLiteral("GROSS_PROFIT") } };
    // A tab is visible only when CheckFeatureAccess grants the tab's code to the session.
    for (const auto& [page, code] : tabs)
        pgcReports->setTabVisible(pgcReports->indexOf(page), ZO_SC(CheckFeatureAccess, code));
}

bool TfrmSalesReports::runOnce(QObject* table, const std::function<void()>& fill)
{
    // Guards one fill per table. While fill runs, the please-wait window lets events through, so a
    // second click on the same refresh returns false here instead of nesting.
    if (m_filling.contains(table))
        return false;
    m_filling.append(table);
    fill();
    m_filling.removeAll(table);
    return true;
}

QString TfrmSalesReports::dailyTitle() const
{
    // Both dates are written as yyyy-MM-dd in the printed title.
    return QStringLiteral("Daily Sales from ") + dtpFrom->date().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(" to ") + dtpTo->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void TfrmSalesReports::refreshPeriod(
    PeriodTab& tab, const ReportPeriods& periods, const QString& caption, const QStringList& seriesNames)
{
    runOnce(tab.table, [&] {
        PeriodSalesReport report;
        {
            // The wait window lives only inside this block. It is closed before the error dialog
            // below appears.
            zo::RefreshWait wait(caption, 0, QStringLiteral("Analyzing data, please wait..."),
                zo::RefreshWait::Stoppable::Yes);
            // Every step asks for a stop: the read (its statements cancelled), the chart's bars.
            report = ReadPeriodSales(
                m_db, periods, [&wait](int done, int total) { wait.stepTo(done, total); },
                wait.stopRequest());
            // A stopped read returns before anything is touched: total, chart and table keep their
            // earlier figures, and no error is shown.
            if (report.stopped)
                return; // the tab keeps what it showed
            // A failed read keeps no rows, so the chart and table below are replaced with empty
            // figures instead of partial ones. Its error is then shown after the wait window
            // closes.
            if (!report.ok())
                report.rows.clear(); // no figures of a part of the range
            // Building the chart pages can also be stopped. A null result or a stop leaves the tab
            // as it was, although the read itself has finished.
            const std::optional<BarChartPages> chart = report.chart(seriesNames, wait.stopRequest());
            if (!chart || wait.stopped())
                return;
            // The total and chart are set from report before it is moved into the model, and the
            // columns are fitted once the model holds the new rows.
            tab.total->setText(QStringLiteral("RM ") + report.grandTotal().toGroupedText());
            tab.chart->setModel(*chart);
            tab.model->setReport(std::move(report));
            FitColumnsToTexts(tab.table, tab.model->widestTexts());
        }
        // Reads the error from the model, because report has been moved into it.
        if (!tab.model->report().ok())
            zo::SoundMessageDlg(tab.model->report().error, zo::MsgKind::Error, zo::mbOK);
    });
}

void TfrmSalesReports::refreshDaily()
{
    refreshPeriod(daily, DailySalesPeriods(dtpFrom->date(), dtpTo->date()),
        QStringLiteral("Daily Sales Reports"), dailySeries());
}

void TfrmSalesReports::refreshMonthly()
{
    // With no year chosen, the monthly refresh does nothing and shows no message.
    if (cbxYear->currentIndex() < 0)
        return;
    refreshPeriod(monthly, MonthlySalesPeriods(cbxYear->currentText().toInt(), cbxMonth->currentIndex()),
        QStringLiteral("Monthly Report"), monthlySeries());
}

void TfrmSalesReports::refreshYearly()
{
    // Both years must be chosen. A new "From Year" clears the to-year choice, so this warning also
    // follows every change of the from-year.
    if (cbxYearFrom->currentIndex() < 0 || cbxYearTo->currentIndex() < 0) {
        zo::SoundMessageDlg(QStringLiteral("Please choose the years to report, from and to."),
            zo::MsgKind::Warning, zo::mbOK);
        return;
    }
    refreshPeriod(yearly,
        YearlySalesPeriods(cbxYearFrom->currentText().toInt(), cbxYearTo->currentText().toInt()),
        QStringLiteral("Yearly Report"), yearlySeries());
}
