#include "customer/forms/TfrmCustomerReports.h"

#include "customer/core/CustomerReports.h"
#include "dataaccess/Connection.h"
#include "foundation/BarChartPages.h"
#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/BarChart.h"
#include "foundation/ui/FormCommon.h"
#include "foundation/ui/WaitWindow.h"
#include "report/GridTools.h"

#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::cust;

namespace {

// A bar is labelled with the whole name: the chart shortens a label only when it lacks the room.
constexpr int kBarsPerPage = 10;
constexpr int kAllOnOnePage = 0;
constexpr int kMostDrawnBars = 1000;
// The bars' colours (blue in the high byte): steel blue, red, dark red.
constexpr int kSalesColor = 12615680;
constexpr int kItemColor = 255;
constexpr int kCreditColor = 210;

// A two-column report table: a name column and a money column, drawn right-aligned, with the
// header centred. Its columns fit their texts (fitColumns).
QTableWidget* reportTable(
    QWidget* parent, const char* name, const QString& first, const QString& second, int rowHeight)
{
    auto* t = ui::Named(new QTableWidget(0, 2, parent), name);
    t->setHorizontalHeaderLabels({ first, second });
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    t->horizontalHeader()->setResizeContentsPrecision(-1); // every row measured
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(rowHeight);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    return t;
}

// Replaces the table's rows with (text, money) pairs, in one step.
void setRows(QTableWidget* t, const QVector<QPair<QString, Money>>& rows)
{
    t->setUpdatesEnabled(false);
    t->clearContents();
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        t->setItem(r, 0, new QTableWidgetItem(rows[r].first));
        auto* money = new QTableWidgetItem(rows[r].second.toText());
        money->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(r, 1, money);
    }
    t->setUpdatesEnabled(true);
}

// The width the column needs for its caption and its widest cell as drawn (font and margins), as
// resizeColumnToContents gives it: the cells' texts measured in the table's font, and only the
// widest drawn by the delegate (thousands of rows take a millisecond, not tens).
int neededWidth(const QTableWidget* t, int column)
{
    const QFontMetrics metrics(t->font());
    int widestRow = -1, widest = -1;
    for (int r = 0; r < t->rowCount(); ++r)
        if (const QTableWidgetItem* item = t->item(r, column))
            if (const int w = metrics.horizontalAdvance(item->text()); w > widest) {
                widest = w;
                widestRow = r;
            }
    int need = t->horizontalHeader()->sectionSizeHint(column);
    if (widestRow >= 0)
        need = std::max(need,
            t->sizeHintForIndex(t->model()->index(widestRow, column)).width() + (t->showGrid() ? 1 : 0));
    return need;
}

// The money column as wide as its widest text or its caption, each measured as drawn; the name
// column likewise, and wider when the table has room to spare.
void fitColumns(QTableWidget* t)
{
    t->setColumnWidth(1, neededWidth(t, 1));
    t->setColumnWidth(0, std::max(neededWidth(t, 0), t->viewport()->width() - t->columnWidth(1)));
}

QString rmText(const Money& m)
{
    return QStringLiteral("RM ") + m.toGroupedText();
}

// The chosen page of a paged chart: "1" to pages in the selector and "of N Pages".
void setPages(QComboBox* selector, QLabel* caption, int pages)
{
    ui::FillPageBox(selector, pages);
    caption->setText(QStringLiteral("of %1 Pages").arg(pages));
}

// A one-series report chart: gradient bars of one colour with their values written on them,
// labels turned upright, no legend.
ui::BarChart* reportChart(QWidget* parent, const char* name, const QString& title, const QString& valueAxis,
    const QString& series, int bgr, int barsPerPage)
{
    auto* chart = ui::Named(new ui::BarChart(parent), name);
    chart->setTitle(title);
    chart->setValueAxisTitle(valueAxis);
    chart->setLegendAlignment({});
    chart->setSeriesStyle(0, ui::ColorFromBgr(bgr), false);
    chart->setGradient(true);
    chart->setMarksVisible(true);
    chart->setLabelAngle(90);
    chart->setModel(BarChartPages({ series }, barsPerPage));
    chart->setUnread();
    // Tab passes the chart by: it takes no keys.
    for (QWidget* view : chart->findChildren<QChartView*>())
        view->setFocusPolicy(Qt::NoFocus);
    return chart;
}

// A sale item's bar: the product's name, and under it the day of the sale, which tells apart the
// bars of a product bought more than once.
QString itemBarLabel(const ItemSale& s)
{
    return s.description + QLatin1Char('\n') + s.soldAt.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Shows the model on the chart, its first page.
void showModel(
    ui::BarChart* chart, const QString& series, int barsPerPage, const QVector<QPair<QString, Money>>& bars)
{
    BarChartPages model({ series }, barsPerPage);
    for (const auto& [label, value] : bars)
        model.addBar(label, value);
    chart->setModel(model);
}

} // namespace

TfrmCustomerReports::TfrmCustomerReports(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmCustomerReports"), QStringLiteral("Customer Reports"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    btnClose = ui::AddButton(top, this, QStringLiteral("&Close"), "btnClose");
    root->addLayout(top);

    pgcReports = ui::Named(new QTabWidget(this), "pgcReports");
    tbsDaily = buildSalesTab();
    tbsMonthly = buildCreditTab();
    pgcReports->addTab(tbsDaily, QStringLiteral("Sales by Customer"));
    pgcReports->addTab(tbsMonthly, QStringLiteral("Credit Status"));
    root->addWidget(pgcReports, 1);
    // Each tab only for the levels that may use it.
    pgcReports->setTabVisible(0, ZO_SC(CheckFeatureAccess, QStringLiteral("CUS_SALES")));
    pgcReports->setTabVisible(1, ZO_SC(CheckFeatureAccess, QStringLiteral("CUS_CREDIT_STATUS")));

    // This month up to today.
    const QDate today = QDate::currentDate();
    dtpFrom->setDate(QDate(today.year(), today.month(), 1));
    dtpTo->setDate(today);

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmCustomerReports::refreshSales);
    connect(bbnShow, &QPushButton::clicked, this, &TfrmCustomerReports::showCustomerSales);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmCustomerReports::refreshCredit);
    connect(pgcReports, &QTabWidget::currentChanged, this, [this] {
        if (pgcReports->currentWidget() == tbsMonthly)
            showCreditOnce();
    });
    connect(btnPrint, &QPushButton::clicked, this,
        [this] { PrintGrid(*sgdSales, QStringLiteral("Sales by Customers")); });
    connect(btnPrintCustSales, &QPushButton::clicked, this, [this] {
        PrintGrid(*sgdCustomerSale, QStringLiteral("Sales to Customer '%1'").arg(cbxCustomer->currentText()));
    });
    connect(cbxPage, &QComboBox::currentIndexChanged, this,
        [this](int page) { chtPersonalSale->showPage(page); });
    connect(cbxCreditPage, &QComboBox::currentIndexChanged, this,
        [this](int page) { chtCredit->showPage(page); });
    ui::LinkDepthBox(ckbCustomerSales3D, chtCustomerSales);
    ui::LinkDepthBox(ckbCustomerSales3D, chtPersonalSale);
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportGridToCSV(*sgdSales); });
    connect(btnExportCustSales, &QPushButton::clicked, this, [this] { ExportGridToCSV(*sgdCustomerSale); });
    connect(btnExportCredit, &QPushButton::clicked, this, [this] { ExportGridToCSV(*sgdCredit); });
    for (QTableWidget* t : { sgdSales, sgdCustomerSale, sgdCredit })
        t->viewport()->installEventFilter(this);
    dtpFrom->setFocus();
}

QWidget* TfrmCustomerReports::buildSalesTab()
{
    auto* tab = ui::Named(new QWidget(this), "tbsDaily");
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    dtpFrom = ui::DatePicker(tab, "dtpFrom");
    dtpTo = ui::DatePicker(tab, "dtpTo");
    row->addWidget(ui::CaptionLabel(QStringLiteral("&From:"), tab, dtpFrom));
    row->addWidget(dtpFrom);
    row->addWidget(ui::CaptionLabel(QStringLiteral("&To:"), tab, dtpTo));
    row->addWidget(dtpTo);
    btnRefresh = ui::AddButton(row, tab, QStringLiteral("&Refresh"), "btnRefresh");
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Overall Total:"), tab));
    lblTotal = ui::BoldLabel(QStringLiteral("RM 0.00"), tab, "lblTotal");
    lblTotal->setMinimumWidth(110);
    row->addWidget(lblTotal);
    row->addStretch();
    ckbCustomerSales3D = ui::ThreeDBox(tab, "ckbCustomerSales3D");
    chkOrderSales = ui::Named(new QCheckBox(QStringLiteral("Order b&y Sales"), tab), "chkOrderSales");
    row->addWidget(ckbCustomerSales3D);
    row->addWidget(chkOrderSales);
    layout->addLayout(row);

    pgcPlot = ui::Named(new QTabWidget(tab), "pgcPlot");
    auto* chartPage = new QWidget(pgcPlot);
    auto* chartLayout = new QVBoxLayout(chartPage);
    chtCustomerSales = reportChart(chartPage, "chtCustomerSales", QStringLiteral("Sales By Customer"),
        QStringLiteral("Sales Value (RM)"), QStringLiteral("Sales By Customer"), kSalesColor, kAllOnOnePage);
    // Thousands of customers: runs of neighbouring bars drawn as one, as the screen has not the
    // pixels to tell them apart (the table lists every customer).
    chtCustomerSales->setMostDrawnBars(kMostDrawnBars);
    chartLayout->addWidget(chtCustomerSales);
    pgcPlot->addTab(chartPage, QStringLiteral("Chart"));

    auto* tablePage = new QWidget(pgcPlot);
    auto* tableLayout = new QVBoxLayout(tablePage);
    sgdSales = reportTable(tablePage, "sgdSales", QStringLiteral("Customer"), QStringLiteral("Sum (RM)"), 18);
    tableLayout->addWidget(sgdSales, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrint = ui::AddButton(buttons, tablePage, QStringLiteral("&Print"), "btnPrint");
    btnExport = ui::AddButton(buttons, tablePage, QStringLiteral("&Export"), "btnExport");
    tableLayout->addLayout(buttons);
    pgcPlot->addTab(tablePage, QStringLiteral("Table"));
    pgcPlot->addTab(buildCustomerSalesPage(), QStringLiteral("Customer Sales"));
    layout->addWidget(pgcPlot, 1);
    return tab;
}

QWidget* TfrmCustomerReports::buildCustomerSalesPage()
{
    auto* page = new QWidget(pgcPlot);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    cbxCustomer = ui::Named(new QComboBox(page), "cbxCustomer");
    cbxCustomer->setMinimumWidth(260);
    row->addWidget(ui::CaptionLabel(QStringLiteral("C&ustomer "), page, cbxCustomer));
    row->addWidget(cbxCustomer);
    bbnShow = ui::AddButton(row, page, QStringLiteral("&Show"), "bbnShow");
    bbnShow->setDefault(true);
    bbnShow->setAutoDefault(true);
    row->addStretch();
    layout->addLayout(row);

    auto* plot = new QTabWidget(page);
    plot->setDocumentMode(true);
    auto* chartPage = new QWidget(plot);
    auto* chartLayout = new QVBoxLayout(chartPage);
    chtPersonalSale = reportChart(chartPage, "chtPersonalSale", QString(), QStringLiteral("Sales Value (RM)"),
        QStringLiteral("Product"), kItemColor, kBarsPerPage);
    chartLayout->addWidget(chtPersonalSale, 1);
    auto* pages = new QHBoxLayout;
    pages->addStretch();
    cbxPage = ui::Named(new QComboBox(chartPage), "cbxPage");
    pages->addWidget(ui::CaptionLabel(QStringLiteral("Pa&ge"), chartPage, cbxPage));
    pages->addWidget(cbxPage);
    lblTotalPage = ui::Named(new QLabel(QStringLiteral("of Total"), chartPage), "lblTotalPage");
    pages->addWidget(lblTotalPage);
    chartLayout->addLayout(pages);
    plot->addTab(chartPage, QStringLiteral("Chart"));

    auto* tablePage = new QWidget(plot);
    auto* tableLayout = new QVBoxLayout(tablePage);
    sgdCustomerSale = reportTable(
        tablePage, "sgdCustomerSale", QStringLiteral("Item"), QStringLiteral("Total Amount (RM)"), 20);
    tableLayout->addWidget(sgdCustomerSale, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrintCustSales = ui::AddButton(buttons, tablePage, QStringLiteral("&Print"), "btnPrintCustSales");
    btnExportCustSales = ui::AddButton(buttons, tablePage, QStringLiteral("&Export"), "btnExportCustSales");
    tableLayout->addLayout(buttons);
    plot->addTab(tablePage, QStringLiteral("Table"));
    layout->addWidget(plot, 1);
    return page;
}

QWidget* TfrmCustomerReports::buildCreditTab()
{
    auto* tab = ui::Named(new QWidget(this), "tbsMonthly");
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Total Credit:"), tab));
    lblTotalCredit = ui::BoldLabel(QStringLiteral("RM 0.00"), tab, "lblTotalCredit");
    lblTotalCredit->setMinimumWidth(110);
    row->addWidget(lblTotalCredit);
    row->addStretch();
    BitBtn1 = ui::AddButton(row, tab, QStringLiteral("&Refresh"), "BitBtn1");
    layout->addLayout(row);

    auto* plot = new QTabWidget(tab);
    plot->setDocumentMode(true);
    auto* chartPage = new QWidget(plot);
    auto* chartLayout = new QVBoxLayout(chartPage);
    chtCredit = reportChart(chartPage, "chtCredit", QStringLiteral("Credit Status"),
        QStringLiteral("Credit Value (RM)"), QStringLiteral("Credit Status"), kCreditColor, kBarsPerPage);
    chartLayout->addWidget(chtCredit, 1);
    auto* pages = new QHBoxLayout;
    ckbCredit3D = ui::ThreeDBox(chartPage, "ckbCredit3D", { chtCredit });
    pages->addWidget(ckbCredit3D);
    pages->addStretch();
    cbxCreditPage = ui::Named(new QComboBox(chartPage), "cbxCreditPage");
    pages->addWidget(ui::CaptionLabel(QStringLiteral("Pa&ge"), chartPage, cbxCreditPage));
    pages->addWidget(cbxCreditPage);
    lblCreditPage = ui::Named(new QLabel(QStringLiteral("of Total"), chartPage), "lblCreditPage");
    pages->addWidget(lblCreditPage);
    chartLayout->addLayout(pages);
    plot->addTab(chartPage, QStringLiteral("Chart"));

    auto* tablePage = new QWidget(plot);
    auto* tableLayout = new QVBoxLayout(tablePage);
    sgdCredit
        = reportTable(tablePage, "sgdCredit", QStringLiteral("Customer"), QStringLiteral("Sum (RM)"), 18);
    tableLayout->addWidget(sgdCredit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnExportCredit = ui::AddButton(buttons, tablePage, QStringLiteral("&Export"), "btnExportCredit");
    tableLayout->addLayout(buttons);
    plot->addTab(tablePage, QStringLiteral("Table"));
    layout->addWidget(plot, 1);
    return tab;
}

// A table's columns fit again whenever its width changes (the window resized) and when its page
// is shown.
bool TfrmCustomerReports::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
        for (QTableWidget* t : { sgdSales, sgdCustomerSale, sgdCredit })
            if (watched == t->viewport())
                fitColumns(t);
    return QWidget::eventFilter(watched, e);
}

// The sales of this month are a quick read: the window shows them when it first opens. The
// credit status (half a second for 5,000 customers) is read when its tab is first shown.
void TfrmCustomerReports::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_opened) {
        m_opened = true;
        QTimer::singleShot(0, this, [this] {
            if (pgcReports->currentWidget() == tbsDaily)
                refreshSales();
            else
                showCreditOnce();
        });
    }
}

void TfrmCustomerReports::showCreditOnce()
{
    if (!m_creditRead)
        refreshCredit();
}

// The window stays while a fill runs (events run between its steps).
void TfrmCustomerReports::closeEvent(QCloseEvent* e)
{
    if (m_filling) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

bool TfrmCustomerReports::beginFill()
{
    if (m_filling)
        return false;
    m_filling = true;
    for (QWidget* w : std::initializer_list<QWidget*> { btnRefresh, bbnShow, BitBtn1, btnClose })
        w->setEnabled(false);
    return true;
}

void TfrmCustomerReports::endFill()
{
    m_filling = false;
    for (QWidget* w : std::initializer_list<QWidget*> { btnRefresh, bbnShow, BitBtn1, btnClose })
        w->setEnabled(true);
}

// A stopped read keeps what the window showed before; a failed one empties it and says why.
void TfrmCustomerReports::refreshSales()
{
    if (!beginFill())
        return;
    QString error;
    std::optional<SalesByCustomer> report;
    {
        RefreshWait wait(QStringLiteral("Customer Report"), 0, QStringLiteral("Analyzing inventory data..."),
            RefreshWait::Stoppable::Yes);
        report = ReadSalesByCustomer(
            m_db, dtpFrom->date(), dtpTo->date(), chkOrderSales->isChecked(),
            [&wait](int done, int steps) { wait.stepTo(done, steps); }, wait.stopRequest(), &error);
    }
    if (!report && error.isEmpty()) {
        endFill();
        return;
    }
    cbxCustomer->clear();
    setRows(sgdCustomerSale, {});
    QVector<QPair<QString, Money>> rows, bars;
    if (report) {
        for (const CustomerSales& r : report->rows) {
            rows.append({ r.name, r.sum });
            bars.append({ r.name, r.sum });
            if (r.customerId == kCashCustomer)
                cbxCustomer->addItem(r.name);
            else
                cbxCustomer->addItem(r.name, r.customerId);
        }
        if (!report->rows.isEmpty())
            rows.append({ QStringLiteral("TOTAL"), report->total });
    }
    setRows(sgdSales, rows);
    showModel(chtCustomerSales, QStringLiteral("Sales By Customer"), kAllOnOnePage, bars);
    // The customer's purchases are read by Show: nothing shown until then.
    chtPersonalSale->setUnread();
    {
        const QSignalBlocker block(cbxPage);
        cbxPage->clear();
    }
    lblTotalPage->setText(QStringLiteral("of Total"));
    lblTotal->setText(rmText(report ? report->total : Money()));
    // A table out of sight fits its columns when its page is shown (thousands of rows).
    if (sgdSales->isVisible())
        fitColumns(sgdSales);
    fitColumns(sgdCustomerSale);
    endFill();
    if (!report)
        SoundMessageDlg(error, MsgKind::Error, mbOK);
}

void TfrmCustomerReports::showCustomerSales()
{
    if (cbxCustomer->currentIndex() < 0 || !beginFill())
        return;
    const QVariant id = cbxCustomer->currentData();
    const int customerId = id.isValid() ? id.toInt() : kCashCustomer;
    QString error;
    const auto items = ReadCustomerItems(m_db, customerId, dtpFrom->date(), dtpTo->date(), &error);
    QVector<QPair<QString, Money>> rows, bars;
    if (items) {
        for (const ItemSale& s : items->rows) {
            rows.append({ s.description, s.amount });
            bars.append({ itemBarLabel(s), s.amount });
        }
        rows.append({ QStringLiteral("TOTAL"), items->total });
    }
    setRows(sgdCustomerSale, rows);
    showModel(chtPersonalSale, QStringLiteral("Product"), kBarsPerPage, bars);
    setPages(cbxPage, lblTotalPage, chtPersonalSale->pageCount());
    fitColumns(sgdCustomerSale);
    endFill();
    if (!items)
        SoundMessageDlg(error, MsgKind::Error, mbOK);
}

void TfrmCustomerReports::refreshCredit()
{
    if (!beginFill())
        return;
    QString error;
    std::optional<CreditStatus> status;
    {
        RefreshWait wait(QStringLiteral("Credit Status"), 0, QStringLiteral("Analyzing data, please wait..."),
            RefreshWait::Stoppable::Yes);
        status = ReadCreditStatus(
            m_db, [&wait](int done, int customers) { wait.stepTo(done, customers); }, wait.stopRequest(),
            &error);
    }
    if (!status && error.isEmpty()) {
        endFill();
        return;
    }
    m_creditRead = true;
    QVector<QPair<QString, Money>> rows, bars;
    if (status)
        for (const CreditStatusRow& r : status->rows) {
            rows.append({ r.name, r.balance });
            bars.append({ r.name, r.balance });
        }
    setRows(sgdCredit, rows);
    showModel(chtCredit, QStringLiteral("Credit Status"), kBarsPerPage, bars);
    setPages(cbxCreditPage, lblCreditPage, chtCredit->pageCount());
    lblTotalCredit->setText(rmText(status ? status->total : Money()));
    fitColumns(sgdCredit);
    endFill();
    if (!status)
        SoundMessageDlg(error, MsgKind::Error, mbOK);
}
