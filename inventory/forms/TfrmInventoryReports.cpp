/*
 * Builds the Inventory Reports window: seven pages on one tab control, each added only when its
 * feature is granted. The three stock lists (status, low stock, balance) share buildStockTab,
 * categoryChanged, refreshStock and printStock through a StockTab record each. The category table
 * is read once in the constructor and feeds every category and sub-category box. Nothing is read
 * until the window is first shown. fillOnFirstShow then fills the current page, and each later
 * page the first time it becomes current; m_refreshing keeps to one stock read at a time.
 */
#include "inventory/forms/TfrmInventoryReports.h"

#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/BarChart.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/core/ListCsv.h"
#include "inventory/core/ListReaders.h"
#include "inventory/core/StockIds.h"
#include "inventory/forms/ReportLists.h"
#include "inventory/forms/StockListModel.h"
#include "report/ReportLaunch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::inv;

namespace {

// The Stock Status list's columns used here.
enum StatusColumn { colDescription = 4, colTotal = 9 };

// Named through ui::Named and given a minimum width of 150 pixels.
QComboBox* namedCombo(QWidget* parent, const char* name)
{
    auto* box = ui::Named(new QComboBox(parent), name);
    box->setMinimumWidth(150);
    return box;
}

// "Category:" [box] ">" [sub-category box] on one row.
void addCategoryRow(QHBoxLayout* row, QWidget* parent, QComboBox* category, QComboBox* sub)
{
    row->addWidget(ui::CaptionLabel(QStringLiteral("Category:"), parent, category));
    row->addWidget(category);
    row->addWidget(ui::CaptionLabel(QStringLiteral(">"), parent, sub));
    row->addWidget(sub);
}

// Count caption under a list, e.g. 12 gives "12 records"; 0 is the text shown until a list is
// first refreshed.
QString recordsText(int n)
{
    return QString::number(n) + QStringLiteral(" records");
}

} // namespace

// Each StockTab starts with only its kind; buildStockTab sets its widgets. The lambdas it connects
// hold references to these members, which live as long as the window.
TfrmInventoryReports::TfrmInventoryReports(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_status { StockListKind::Status, nullptr, nullptr, nullptr, nullptr, nullptr, {} }
    , m_low { StockListKind::LowStock, nullptr, nullptr, nullptr, nullptr, nullptr, {} }
    , m_balance { StockListKind::Balance, nullptr, nullptr, nullptr, nullptr, nullptr, {} }
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmInventoryReports"), QStringLiteral("Inventory Reports"));
    // The busy cursor lasts for the whole constructor, including the category read at its end.
    ui::BusyCursor busy;

    pgcReports = ui::Named(new QTabWidget(this), "pgcReports");
    btnClose = ui::Named(new QPushButton(QStringLiteral("&Close"), this), "btnClose");
    pgcReports->setCornerWidget(btnClose, Qt::TopRightCorner);

    struct Tab {
        const char* feature;
        QWidget* page;
        const char* caption;
    };
    // Every page is built before any tab is added, so each member widget pointer exists even when
    // its tab is left out.
    QWidget* statusPage = buildStockTab(m_status, "btnRefreshStockStatus", "btnPrintStockStatus");
    QWidget* lowPage = buildStockTab(m_low, "btnLowRefresh", "btnPrint");
    QWidget* valuePage = buildStockValueTab();
    QWidget* debitPage = buildDebitNoteTab();
    QWidget* requestPage = buildRequestTab();
    QWidget* purchasePage = buildPurchaseTab();
    QWidget* balancePage = buildStockTab(m_balance, "btnBalanceRefresh", "btnBalancePrint");
    statusPage->setObjectName(QStringLiteral("tbsStockStatus"));
    lowPage->setObjectName(QStringLiteral("tbsLowStock"));
    valuePage->setObjectName(QStringLiteral("tbsStockValue"));
    debitPage->setObjectName(QStringLiteral("tbsDebitNote"));
    requestPage->setObjectName(QStringLiteral("tstRequestList"));
    purchasePage->setObjectName(QStringLiteral("tstStockPurchase"));
    balancePage->setObjectName(QStringLiteral("tstStockBalance"));
    const Tab tabs[] = { { "STOCK_STATUS", statusPage, "Stock Status" },
        { "LOW_STOCK", lowPage, "Low Stock" }, { "STOCK_VALUE", valuePage, "Stock Value" },
        { "DEBIT_NOTE", debitPage, "Debit Note" }, { "REQUEST_LIST", requestPage, "Request List" },
        { "STOCK_PURCHASE", purchasePage, "Stock Purchase" },
        { "STOCK_BALANCE", balancePage, "Stock Balance" } };
    // A page without access stays a hidden child of the window: its widgets still exist, but it
    // never becomes the current page, so fillOnFirstShow never reads for it.
    for (const Tab& t : tabs) {
        if (ZO_SC(CheckFeatureAccess, QString::fromLatin1(t.feature)))
            pgcReports->addTab(t.page, QString::fromLatin1(t.caption));
        else
            t.page->hide(); // never shown: the tab is not there for this user
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcReports, 1);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Changes before the first show are ignored, such as addTab making the first page current
    // during construction; after it, each newly current page is filled once.
    connect(pgcReports, &QTabWidget::currentChanged, this, [this] {
        if (m_shownOnce)
            fillOnFirstShow(pgcReports->currentWidget());
    });

    QString error;
    // On a failed read the error is shown and m_categories stays empty, so the category boxes
    // offer no category.
    if (auto table = ReadCategoryTable(m_db, &error))
        m_categories = std::move(*table);
    else
        SoundMessageDlg(error, MsgKind::Error, mbOK);
    fillCategoryBoxes();
}

void TfrmInventoryReports::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_shownOnce)
        return;
    // Set first, so a later show after hiding neither moves the focus nor reads again.
    m_shownOnce = true;
    // The first input of the tab shown.
    QWidget* page = pgcReports->currentWidget();
    // Walks the focus chain from the page until it wraps back to it, taking the first visible
    // descendant that accepts Tab focus.
    for (QWidget* w = page ? page->nextInFocusChain() : nullptr; w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page)) {
            w->setFocus();
            break;
        }
    // Once the window is on the screen, so that it shows while its first figures are read.
    QTimer::singleShot(0, this, [this] { fillOnFirstShow(pgcReports->currentWidget()); });
}

void TfrmInventoryReports::fillOnFirstShow(QWidget* page)
{
    // While a read runs the page is not marked, so a later call can still fill it. Otherwise it is
    // marked before reading, so it is never read automatically a second time.
    if (!page || m_filledPages.contains(page) || m_refreshing)
        return;
    m_filledPages << page;
    // A stock list is read only if it sits on this page, has not been refreshed by hand, and has a
    // category chosen, so the warning in refreshStock never comes from an automatic fill.
    for (StockTab* tab : { &m_status, &m_low, &m_balance })
        if (tab->list && tab->list->parentWidget() == page && !tab->refreshed
            && ui::ComboValue(tab->category) != ui::kNoId)
            refreshStock(*tab);
    // Stock value is read only while no overall total is held; the other pages are matched by the
    // parent of their main list.
    if (chtStockValue && page->isAncestorOf(chtStockValue) && !m_stockValueTotal)
        refreshStockValue();
    else if (lbxDebit && lbxDebit->parentWidget() == page)
        showDebitNotes();
    else if (lvwRequestList && lvwRequestList->parentWidget() == page)
        showRequests();
    else if (lvwStockPurchase && lvwStockPurchase->parentWidget() == page)
        refreshPurchases();
}

// Balance adds a date picker, Low Stock adds a caption line and no totals row, and only Status
// gets Export. refreshName and printName name the two buttons; the other object names are chosen
// here by kind.
QWidget* TfrmInventoryReports::buildStockTab(StockTab& tab, const char* refreshName, const char* printName)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    const bool balance = tab.kind == StockListKind::Balance;
    const bool low = tab.kind == StockListKind::LowStock;
    if (balance) {
        dtpBalance = ui::DatePicker(page, "dtpBalance");
        const QDate today = QDate::currentDate();
        // The balance date starts at the first of the current month, e.g. any day in March gives 1
        // March.
        dtpBalance->setDate(QDate(today.year(), today.month(), 1));
        top->addWidget(ui::CaptionLabel(QStringLiteral("Date:"), page, dtpBalance));
        top->addWidget(dtpBalance);
    }
    const char* catName = balance ? "cbxBalanceCat" : low ? "cbxCatLow" : "cbxCategory";
    const char* subName = balance ? "cbxBalanceSubCat" : low ? "cbxSubCatLow" : "cbxSubCategory";
    tab.category = namedCombo(page, catName);
    tab.subCategory = namedCombo(page, subName);
    addCategoryRow(top, page, tab.category, tab.subCategory);
    auto* refresh = ui::Named(new QPushButton(QStringLiteral("&Refresh"), page), refreshName);
    auto* print = ui::Named(new QPushButton(QStringLiteral("&Print"), page), printName);
    top->addWidget(refresh);
    top->addStretch();
    top->addWidget(print);
    layout->addLayout(top);

    if (low)
        layout->addWidget(
            new QLabel(QStringLiteral("Below is the list of all stocks of the selected category that "
                                      "are below the quantity level to maintain:"),
                page));
    tab.list = MakeStockList(page, balance ? "lvwBalance" : low ? "lvwLowStock" : "lvwStock", tab.kind);
    tab.list->setColumnWidth(colDescription, 200);
    ui::WidenToCaptions(tab.list->header());
    layout->addWidget(tab.list, 1);

    // Tab order runs category, sub-category, Refresh, Print, list. Export is appended and the
    // balance date put first, and the loop below chains each widget to the next.
    QList<QWidget*> order { tab.category, tab.subCategory, refresh, print, tab.list };
    if (!low) {
        auto* totals = new QHBoxLayout;
        tab.total = ui::Named(new QLabel(recordsText(0), page), balance ? "lblBalanceTotal" : "lblTotal");
        tab.grandTotal
            = ui::BoldLabel(QStringLiteral("0.00"), page, balance ? "lblBalanceGrandTotal" : "lblGrandTotal");
        totals->addWidget(new QLabel(QStringLiteral("Total:"), page));
        totals->addWidget(tab.total);
        totals->addStretch();
        totals->addWidget(new QLabel(QStringLiteral("Grant Total (RM):"), page));
        totals->addWidget(tab.grandTotal);
        if (!balance) {
            btnExport = ui::Named(new QPushButton(QStringLiteral("&Export"), page), "btnExport");
            totals->addWidget(btnExport);
            order << btnExport;
            connect(btnExport, &QPushButton::clicked, this, &TfrmInventoryReports::exportStock);
        }
        layout->addLayout(totals);
    }
    if (balance)
        order.prepend(dtpBalance);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Hands the built widgets to the public members named for this list.
    if (balance) {
        cbxBalanceCat = tab.category;
        cbxBalanceSubCat = tab.subCategory;
        btnBalanceRefresh = refresh;
        btnBalancePrint = print;
        lblBalanceTotal = tab.total;
        lblBalanceGrandTotal = tab.grandTotal;
        lvwBalance = tab.list;
    } else if (low) {
        cbxCatLow = tab.category;
        cbxSubCatLow = tab.subCategory;
        btnLowRefresh = refresh;
        btnPrint = print;
        lvwLowStock = tab.list;
    } else {
        cbxCategory = tab.category;
        cbxSubCategory = tab.subCategory;
        btnRefreshStockStatus = refresh;
        btnPrintStockStatus = print;
        lblTotal = tab.total;
        lblGrandTotal = tab.grandTotal;
        lvwStock = tab.list;
    }
    // tab is one of m_status, m_low or m_balance, so the references captured here stay valid as
    // long as the connections.
    connect(tab.category, &QComboBox::currentIndexChanged, this, [this, &tab] { categoryChanged(tab); });
    connect(refresh, &QPushButton::clicked, this, [this, &tab] { refreshStock(tab); });
    connect(print, &QPushButton::clicked, this, [this, &tab] { printStock(tab); });
    return page;
}

// Top-level categories are those with parentId 0; their children are found later by parentId in
// categoryChanged.
void TfrmInventoryReports::fillCategoryBoxes()
{
    IdNameList top;
    for (const CategoryEntry& e : m_categories)
        if (e.parentId == 0)
            top << IdName { e.id, e.name };
    for (StockTab* tab : { &m_status, &m_low, &m_balance }) {
        if (!tab->category)
            continue;
        // The dash lead entry takes index 0: with three categories count() is 4 and the next line
        // picks index 1, the first category; with none count() is 1 and the dash stays.
        ui::FillCombo(tab->category, top, ui::LeadEntry::Dash);
        // The first category rather than none, so that each list opens on something.
        tab->category->setCurrentIndex(tab->category->count() > 1 ? 1 : 0);
        // Called directly because no signal fires when the index does not change, e.g. with no
        // categories the index stays 0.
        categoryChanged(*tab);
    }
}

// The sub box is emptied first, so clearing the category leaves it empty. Otherwise it lists the
// children of the chosen category behind an "All" entry carrying kNoId, which refreshStock and
// printStock read as no sub-category.
void TfrmInventoryReports::categoryChanged(StockTab& tab)
{
    tab.subCategory->clear();
    const int category = ui::ComboValue(tab.category);
    if (category == ui::kNoId)
        return;
    IdNameList subs;
    for (const CategoryEntry& e : m_categories)
        if (e.parentId == category)
            subs << IdName { e.id, e.name };
    ui::FillCombo(tab.subCategory, subs);
    tab.subCategory->insertItem(0, QStringLiteral("All"), ui::kNoId);
    tab.subCategory->setCurrentIndex(0);
}

void TfrmInventoryReports::refreshStock(StockTab& tab)
{
    const CategoryChoice choice { ui::ComboValue(tab.category), ui::ComboValue(tab.subCategory) };
    if (!choice.chosen()) {
        SoundMessageDlg(tab.kind == StockListKind::LowStock
                ? QStringLiteral("Please select a Category!")
                : QStringLiteral("Please select a Category first!"),
            MsgKind::Warning, mbOK);
        return;
    }
    if (m_refreshing)
        return; // the please-wait window lets clicks through while a read runs
    // Reset on every return below, including the stopped and failed ones.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    const bool balance = tab.kind == StockListKind::Balance;
    // Balance counts up to the end of the chosen day; the other lists count at the present moment.
    const QDateTime at = balance ? EndOfDay(dtpBalance->date()) : QDateTime::currentDateTime();
    std::optional<StockList> list;
    QString error;
    {
        // The wait window lives only in this block, so it closes before any message below; only
        // the balance read can be stopped.
        RefreshWait wait(tab.kind == StockListKind::LowStock ? QStringLiteral("Inventory: Low Stock Report")
                                                             : QStringLiteral("Inventory: Stock Report"),
            0, QStringLiteral("Analyzing inventory data..."),
            balance ? RefreshWait::Stoppable::Yes : RefreshWait::Stoppable::No);
        list = ReadStockList(m_db, tab.kind, choice, at, m_categories, &error, WaitProgress(wait));
    }
    if (!list && error.isEmpty())
        return; // stopped: the rows shown before stay
    if (!list) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    // The row count is taken before the rows are moved into the model.
    const int rows = int(list->rows.size());
    StockModelOf(tab.list)->setRows(std::move(list->rows));
    FitColumnsToContents(tab.list);
    tab.list->header()->setSortIndicator(-1, Qt::AscendingOrder); // shown in the list's own order
    // at and refreshed let printStock print the quantities as of this same moment.
    tab.at = at;
    tab.refreshed = true;
    // Only Low Stock lacks the totals labels.
    if (tab.total) {
        tab.total->setText(recordsText(rows));
        tab.grandTotal->setText(list->grandTotal.toGroupedText());
    }
}

// Previews the list as it is shown: Low Stock through lowstock.fr3, the other two through
// stock.fr3.
void TfrmInventoryReports::printStock(StockTab& tab)
{
    const bool balance = tab.kind == StockListKind::Balance;
    ReportLaunch r(&m_db,
        tab.kind == StockListKind::LowStock ? QStringLiteral("lowstock.fr3") : QStringLiteral("stock.fr3"));
    // Lets the report get a stock ID from a product id and its category and brand texts.
    r.setStockIdFunction(
        [this](int id, const QString& cat, const QString& brand) { return StockIdOf(m_db, id, cat, brand); });
    const QString sub = tab.subCategory->currentText();
    r.setVariable(QStringLiteral("Category"), tab.category->currentText() + QStringLiteral(" > ") + sub);
    // CatID and SubCatID go out only when a real sub-category is chosen; with "All" or an empty
    // box both are -1.
    const bool subChosen
        = ui::ComboValue(tab.subCategory) != ui::kNoId && tab.subCategory->currentIndex() >= 0;
    r.setVariable(QStringLiteral("CatID"), subChosen ? ui::ComboValue(tab.category) : -1);
    r.setVariable(QStringLiteral("SubCatID"), subChosen ? ui::ComboValue(tab.subCategory) : -1);
    // The quantities printed are those on screen: this tab's own, counted at its own moment.
    const QDateTime at = tab.refreshed ? tab.at : QDateTime::currentDateTime();
    // The low stock report gets no cut-off moment.
    if (tab.kind != StockListKind::LowStock)
        r.setVariable(QStringLiteral("CutOffDateTime"), at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    r.setVariable(
        QStringLiteral("QtyCaption"), balance ? QStringLiteral("Qty Balance") : QStringLiteral("Cur.Qty"));
    QVector<QVariantList> rows;
    // The grand total is summed from the printed rows, not taken from the last read, so it matches
    // what is printed.
    Money grandTotal;
    for (const StockRow* row : StockModelOf(tab.list)->shownRows()) {
        const StockRow& s = *row;
        grandTotal += s.total();
        // A missing quantity to maintain goes as a null value and a missing cost price as zero
        // money text. The field order must match the column names passed below.
        rows << QVariantList { s.productId, s.stockId, s.vendorPartId, s.category, s.brand, s.description,
            s.qty, s.qtyMaintain ? QVariant(*s.qtyMaintain) : QVariant(), s.suppliers,
            s.costPrice.value_or(Money {}).toText(), s.total().toText() };
    }
    r.setDataSet(QStringLiteral("Stock"),
        { QStringLiteral("ID"), QStringLiteral("STOCK_ID"), QStringLiteral("VENDOR_PART_ID"),
            QStringLiteral("CATEGORY"), QStringLiteral("BRAND"), QStringLiteral("DESCRIPTION"),
            QStringLiteral("QTY"), QStringLiteral("QTY_MAINTAIN"), QStringLiteral("SUPPLIERS"),
            QStringLiteral("COST_PRICE"), QStringLiteral("TOTAL") },
        rows);
    r.setVariable(QStringLiteral("GrandTotal"), grandTotal.toText());
    r.preview(this);
}

// Exports only the Stock Status list, as the texts it shows under its captions, passing the index
// of its Total column to the writer.
void TfrmInventoryReports::exportStock()
{
    if (lvwStock->model()->rowCount() == 0) {
        PlainMessageDlg(QStringLiteral("No record to export!"), MsgKind::Warning, mbOK);
        return;
    }
    QFileDialog dialog(
        this, QStringLiteral("Export"), QString(), QStringLiteral("Comma Separated Values files (*.csv)"));
    dialog.setObjectName(QStringLiteral("dlgExportCsv"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets .csv, e.g. "march" saves as "march.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("untitled.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString error;
    // On failure the error is shown and the success message is skipped.
    if (!WriteListCsv(dialog.selectedFiles().first(), StockListModel::Captions(StockListKind::Status),
            ListTexts(lvwStock->model()), colTotal, &error)) {
        PlainMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    PlainMessageDlg(QStringLiteral("CSV file exported successfully"), MsgKind::Information, mbOK);
}
