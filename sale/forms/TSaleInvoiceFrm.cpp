// The POS screen: the window, its lookup half and its life from creation to Quit.

#include "sale/forms/TSaleInvoiceFrm.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zo;
using namespace zo::sale;

namespace zo::sale {
PosFlags& posFlags()
{
    static PosFlags f;
    return f;
}
}  // namespace zo::sale

namespace {

enum ResultColumn { colStockId = 0, colQty, colUom, colVendor, colBrand, colDescription, colLocation, colPrice,
                    colUserRemark, colSupplier, colVehicles, kResultColumns };
constexpr int kResultIndexRole = Qt::UserRole + 1;

ZoConnection* db() { return ZO_DA(GetConnection); }

using zo::ui::BoldLabel;
using zo::ui::ComboValue;

// An entry other than the leading "-" is chosen.
bool chosen(const QComboBox* c) { return c->currentIndex() > 0; }

// Fills a drop-down list: the "-" item first when asked, then one item per row (text, id),
// sorted by text when asked. Nothing is shown afterwards.
void fillCombo(QComboBox* c, const QString& sql, const QVariantList& params, const char* textField, const char* idField,
               bool dash, bool sorted)
{
    zo::IdNameList items;
    if (ZoConnection* conn = db()) {
        auto ds = conn->query(sql, params);
        for (ds->first(); !ds->eof(); ds->next())
            items.append({ ds->field(QLatin1String(idField)).asInteger(), ds->field(QLatin1String(textField)).asString() });
    }
    if (sorted)
        std::stable_sort(items.begin(), items.end(), [](const zo::IdName& a, const zo::IdName& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
    zo::ui::FillCombo(c, items, dash ? zo::ui::LeadEntry::Dash : zo::ui::LeadEntry::None);
}

}  // namespace

TSaleInvoiceFrm::TSaleInvoiceFrm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("SaleInvoiceFrm"));
    setWindowTitle(QStringLiteral("Sale Transaction"));
    resize(969, 617);
    setMinimumSize(800, 600);

    // 1. Flags, animation; the window has no close command (it closes through Quit).
    posFlags().formQuitting = false;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto* lookup = new QWidget(this);
    lookup->setFixedHeight(113);
    buildLookupArea(lookup);
    root->addWidget(lookup);

    buildResultList();
    buildSaleGrid();
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(lvwResult);
    splitter->addWidget(sgdSale);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 128, 300 });
    root->addWidget(splitter, 1);
    root->addWidget(buildBottomBand());

    tmrExit = new QTimer(this);
    tmrExit->setObjectName(QStringLiteral("tmrExit"));
    tmrExit->setInterval(500);
    connect(tmrExit, &QTimer::timeout, this, &TSaleInvoiceFrm::tmrExitTimer);

    // 2. Combos.
    fillInitialCombos();
    // 3. The sale grid starts with one empty row.
    refreshGrid();
    RefreshAmount();
    // 4. Pole display: open the port, start the banner.
    m_pole.open(PoleDevicePath());
    m_pole.startScroll(db());
    // 6. Whether a customer's last price is offered.
    m_autoPrompt = ReadAutoPromptLastPrice();
    edtStockID->setFocus();
}

TSaleInvoiceFrm::~TSaleInvoiceFrm()
{
    m_pole.clear();
    m_pole.close();
}

void TSaleInvoiceFrm::buildLookupArea(QWidget* area)
{
    QFont blueBold = font();
    blueBold.setBold(true);
    QPalette blue = palette();
    blue.setColor(QPalette::Text, Qt::blue);
    blue.setColor(QPalette::ButtonText, Qt::blue);
    auto style = [&](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        w->setFont(blueBold);
        w->setPalette(blue);
    };
    edtStockID = new QLineEdit(area);
    style(edtStockID, "edtStockID");
    edtVendorPartID = new QLineEdit(area);
    style(edtVendorPartID, "edtVendorPartID");
    cbxCategory = new QComboBox(area);
    style(cbxCategory, "cbxCategory");
    cbxSubcategory = new QComboBox(area);
    style(cbxSubcategory, "cbxSubcategory");
    cbxBrand = new QComboBox(area);
    style(cbxBrand, "cbxBrand");
    cbxVehicle = new QComboBox(area);
    style(cbxVehicle, "cbxVehicle");
    cbxModel = new QComboBox(area);
    style(cbxModel, "cbxModel");
    cbxSubcategory->setEnabled(false);
    cbxBrand->setEnabled(false);
    cbxVehicle->setEnabled(false);
    cbxModel->setEnabled(false);

    bbnSearch = new QPushButton(QStringLiteral("&Search"), area);
    bbnSearch->setObjectName(QStringLiteral("bbnSearch"));
    bbnSearch->setCursor(Qt::PointingHandCursor);
    btnAdvancedSearch = new QPushButton(QStringLiteral("Advanced Search"), area);
    btnAdvancedSearch->setObjectName(QStringLiteral("btnAdvancedSearch"));
    Animate1 = new QLabel(area);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setFixedSize(48, 40);
    const QString gif = zo::AppFolder + QStringLiteral("/Find In Computer XP.gif");
    if (QFile::exists(gif)) {
        m_movie = new QMovie(gif, QByteArray(), this);
        Animate1->setMovie(m_movie);
    } else {
        m_busy = new QProgressBar(Animate1);
        m_busy->setRange(0, 0);
        m_busy->setTextVisible(false);
        m_busy->setGeometry(0, 14, 48, 12);
        m_busy->hide();
    }

    auto* customerBox = new QWidget(area);
    auto* customerLayout = new QVBoxLayout(customerBox);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    customerLayout->addWidget(BoldLabel(QStringLiteral("Customer"), customerBox));
    cbxCustomer = new QComboBox(customerBox);
    cbxCustomer->setObjectName(QStringLiteral("cbxCustomer"));
    cbxCustomer->setMinimumWidth(220);
    customerLayout->addWidget(cbxCustomer);
    customerLayout->addStretch();

    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(BoldLabel(QStringLiteral("Stock ID:"), area), 0, 0);
    g->addWidget(edtStockID, 0, 1);
    g->addWidget(BoldLabel(QStringLiteral("Vendor Part ID:"), area), 0, 2);
    g->addWidget(edtVendorPartID, 0, 3);
    g->addWidget(BoldLabel(QStringLiteral("Category:"), area), 1, 0);
    g->addWidget(cbxCategory, 1, 1);
    g->addWidget(BoldLabel(QStringLiteral("Sub-Category:"), area), 1, 2);
    g->addWidget(cbxSubcategory, 1, 3);
    g->addWidget(BoldLabel(QStringLiteral("Brand:"), area), 1, 4);
    g->addWidget(cbxBrand, 1, 5);
    g->addWidget(BoldLabel(QStringLiteral("Vehicle:"), area), 2, 0);
    g->addWidget(cbxVehicle, 2, 1);
    g->addWidget(BoldLabel(QStringLiteral("Model:"), area), 2, 2);
    g->addWidget(cbxModel, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbnSearch);
    buttons->addWidget(btnAdvancedSearch);
    buttons->addWidget(Animate1);
    g->addLayout(buttons, 2, 4, 1, 2);
    g->addWidget(customerBox, 0, 6, 3, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    setTabOrder(edtStockID, edtVendorPartID);

    connect(cbxCategory, &QComboBox::activated, this, [this] { cbxCategoryChange(); });
    connect(cbxSubcategory, &QComboBox::activated, this, [this] { cbxSubcategoryChange(); });
    connect(cbxVehicle, &QComboBox::activated, this, [this] { cbxVehicleChange(); });
    connect(cbxCustomer, &QComboBox::currentIndexChanged, this, [this] { syncCustomer(); });
    connect(edtVendorPartID, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            const int pos = edtVendorPartID->cursorPosition();
            edtVendorPartID->setText(upper);
            edtVendorPartID->setCursorPosition(pos);
        }
    });
    connect(bbnSearch, &QPushButton::clicked, this, [this] { bbnSearchClick(); });
    connect(btnAdvancedSearch, &QPushButton::clicked, this, [] {
        if (QWidget* w = windows().search) {
            w->activateWindow();
            w->setFocus();
        } else {
            zo::ui::ShowNotAvailable();
        }
    });
    for (QWidget* w : { static_cast<QWidget*>(edtStockID), static_cast<QWidget*>(edtVendorPartID),
                        static_cast<QWidget*>(cbxCategory), static_cast<QWidget*>(cbxSubcategory),
                        static_cast<QWidget*>(cbxBrand), static_cast<QWidget*>(cbxVehicle),
                        static_cast<QWidget*>(cbxModel) })
        w->installEventFilter(this);
}

void TSaleInvoiceFrm::buildResultList()
{
    lvwResult = new QTreeWidget(this);
    lvwResult->setObjectName(QStringLiteral("lvwResult"));
    lvwResult->setColumnCount(kResultColumns);
    lvwResult->setHeaderLabels({ QStringLiteral("Stock ID"), QStringLiteral("Qty"), QStringLiteral("UOM"),
                                 QStringLiteral("Vendor Part ID"), QStringLiteral("Brand"), QStringLiteral("Description"),
                                 QStringLiteral("Location"), QStringLiteral("U.Price"), QStringLiteral("User Remark"),
                                 QStringLiteral("Supplier"), QStringLiteral("Vehicles") });
    lvwResult->setRootIsDecorated(false);
    lvwResult->setUniformRowHeights(true);
    lvwResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwResult->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwResult->setAlternatingRowColors(true);
    QPalette pal = lvwResult->palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xDE, 0xD7, 0x9E));  // 10409950 in blue-green-red order
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    lvwResult->setPalette(pal);
    lvwResult->setMinimumHeight(85);
    QHeaderView* h = lvwResult->header();
    h->setMinimumSectionSize(20);
    h->setStretchLastSection(false);
    const int widths[kResultColumns] = { 100, 40, 40, 100, 80, 200, 70, 55, 120, 0, 0 };
    for (int i = 0; i < kResultColumns; ++i)
        lvwResult->setColumnWidth(i, widths[i]);
    lvwResult->setColumnHidden(colSupplier, true);
    lvwResult->setColumnHidden(colVehicles, true);
    lvwResult->headerItem()->setTextAlignment(colPrice, Qt::AlignRight | Qt::AlignVCenter);
    h->setSectionsClickable(true);
    connect(h, &QHeaderView::sectionClicked, this, [this](int col) { sortResults(col); });
    connect(lvwResult, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedResult())
            bbnAddClick(lvwResult);
    });
    lvwResult->installEventFilter(this);
}

void TSaleInvoiceFrm::fillInitialCombos()
{
    fillCombo(cbxCategory, QStringLiteral("SELECT ID, NAME FROM CATEGORY WHERE PARENT_HIERARCHY IS NULL ORDER BY NAME "), {},
              "NAME", "ID", true, true);
    fillCombo(cbxVehicle, QStringLiteral("SELECT ID, NAME FROM VEHICLE_MANUFACTURER ORDER BY NAME"), {}, "NAME", "ID", true,
              true);
    QSignalBlocker block(cbxCustomer);
    cbxCustomer->clear();
    cbxCustomer->addItem(QString(), 0);
    if (ZoConnection* c = db()) {
        auto ds = c->query(QStringLiteral("SELECT ID, COMPANY_NAME FROM CUSTOMER ORDER BY COMPANY_NAME"));
        for (ds->first(); !ds->eof(); ds->next())
            cbxCustomer->addItem(ds->field("COMPANY_NAME").asString(), ds->field("ID").asInteger());
    }
    cbxCustomer->setCurrentIndex(-1);
    syncCustomer();
}

void TSaleInvoiceFrm::syncCustomer()
{
    const int i = cbxCustomer->currentIndex();
    m_sale.setCustomer(i >= 0, i >= 0 ? cbxCustomer->itemData(i).toInt() : 0, i >= 0 ? cbxCustomer->itemText(i) : QString());
}

// ---- Cascading combos --------------------------------------------------------------------

void TSaleInvoiceFrm::cbxCategoryChange()
{
    const bool categoryChosen = chosen(cbxCategory);
    cbxSubcategory->setEnabled(categoryChosen);
    cbxVehicle->setEnabled(chosen(cbxSubcategory));
    cbxBrand->setEnabled(categoryChosen);
    edtStockID->clear();
    edtVendorPartID->clear();
    if (categoryChosen) {
        fillCombo(cbxSubcategory,
                  QStringLiteral("SELECT * FROM CATEGORY WHERE PARENT_HIERARCHY IS NOT NULL AND PARENT_HIERARCHY = ?"),
                  { QString::number(ComboValue(cbxCategory)) }, "NAME", "ID", true, true);
        cbxSubcategory->setEnabled(true);
        cbxVehicle->setEnabled(true);
    }
    GetBrands(chosen(cbxVehicle) ? ComboValue(cbxVehicle) : -1, ComboValue(cbxCategory),
              chosen(cbxSubcategory) ? ComboValue(cbxSubcategory) : -1);
}

void TSaleInvoiceFrm::cbxSubcategoryChange()
{
    if (!chosen(cbxSubcategory))
        return;
    GetBrands(chosen(cbxVehicle) ? ComboValue(cbxVehicle) : -1, ComboValue(cbxCategory), ComboValue(cbxSubcategory));
    cbxBrand->setCurrentIndex(-1);
    cbxBrand->setEnabled(true);
    cbxModel->setEnabled(cbxVehicle->currentIndex() != -1);
    cbxVehicle->setEnabled(true);
}

void TSaleInvoiceFrm::cbxVehicleChange()
{
    GetBrands(chosen(cbxVehicle) ? ComboValue(cbxVehicle) : -1, ComboValue(cbxCategory),
              chosen(cbxSubcategory) ? ComboValue(cbxSubcategory) : -1);
    {
        QSignalBlocker block(cbxModel);
        cbxModel->clear();
        cbxModel->addItem(QStringLiteral("-"), zo::ui::kNoId);
        QVector<QPair<QString, int>> items;
        if (ZoConnection* c = db()) {
            auto ds = c->query(QStringLiteral("SELECT ID, NAME, CODE, RELEASE_YEAR, ENGINE_CODE FROM VEHICLE_MODEL "
                                              "WHERE VEHICLE_MANUFACTURER_ID = ? ORDER BY NAME"),
                               { ComboValue(cbxVehicle) });
            for (ds->first(); !ds->eof(); ds->next())
                items.append({ ModelCaption(ds->field("NAME").asString(), ds->field("CODE").asString(),
                                            ds->field("RELEASE_YEAR").asString(), ds->field("ENGINE_CODE").asString()),
                               ds->field("ID").asInteger() });
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        for (const auto& it : items)
            cbxModel->addItem(it.first, it.second);
        cbxModel->setCurrentIndex(-1);
    }
    edtStockID->clear();
    edtVendorPartID->clear();
    cbxBrand->setEnabled(true);
    cbxModel->setEnabled(true);
}

void TSaleInvoiceFrm::GetBrands(int makerId, int categoryId, int subCategoryId)
{
    const SqlStatement st = BuildBrandStatement(makerId, categoryId, subCategoryId, ConditionForm::Fast);
    fillCombo(cbxBrand, st.sql, st.params, "BRAND_NAME", "BRAND_ID", true, true);
}

// ---- Search --------------------------------------------------------------------------------

LookupCriteria TSaleInvoiceFrm::criteria() const
{
    LookupCriteria k;
    k.stockId = edtStockID->text();
    k.vendorPartId = edtVendorPartID->text();
    k.categoryChosen = chosen(cbxCategory);
    k.categoryId = ComboValue(cbxCategory);
    k.subCategoryChosen = chosen(cbxSubcategory);
    k.subCategoryId = ComboValue(cbxSubcategory);
    k.makerChosen = chosen(cbxVehicle);
    k.makerId = ComboValue(cbxVehicle);
    k.modelChosen = chosen(cbxModel);
    k.modelId = ComboValue(cbxModel);
    k.brandChosen = chosen(cbxBrand);
    k.brandId = ComboValue(cbxBrand);
    return k;
}

void TSaleInvoiceFrm::bbnSearchClick()
{
    if (m_searching) {
        bbnSearch->setEnabled(false);
        posFlags().searchStopRequested = true;
        return;
    }
    if (!criteria().hasCriterion())
        return;
    posFlags().searchStopRequested = false;
    SearchCall();
}

void TSaleInvoiceFrm::SearchCall()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_searching = true;
    startAnimation(true);
    EnableControls(false);
    bbnSearch->setText(QStringLiteral("Stop"));
    Search();
    bbnSearch->setEnabled(true);
    EnableControls(true);
    QApplication::restoreOverrideCursor();
    startAnimation(false);
    bbnSearch->setText(QStringLiteral("&Search"));
    m_searching = false;
}

void TSaleInvoiceFrm::startAnimation(bool on)
{
    if (m_movie) {
        if (on)
            m_movie->start();
        else
            m_movie->stop();
    } else if (m_busy) {
        m_busy->setVisible(on);
    }
}

void TSaleInvoiceFrm::EnableControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*> { edtStockID, edtVendorPartID, cbxCategory, cbxSubcategory, cbxBrand,
                                                        cbxVehicle, cbxModel, lvwResult, btnAdvancedSearch, bbnClose,
                                                        bbnReceipt, bbnVoid, bbnLastPrice, edtOverallDiscount })
        w->setEnabled(on);
}

void TSaleInvoiceFrm::Search()
{
    const LookupCriteria k = criteria();
    if (!k.hasCriterion()) {
        SoundMessageDlg(QStringLiteral("Please select at least one criteria to search!"), MsgKind::Warning, mbOK);
        return;
    }
    ++m_searchSeq;
    lvwResult->clear();
    m_results.clear();
    ZoConnection* c = db();
    if (!c)
        return;
    const SqlStatement st = BuildSearchStatement(k, ConditionForm::Fast, c);
    EnableControls(false);
    bool stopped = false;
    QString error;
    const bool ok = RunSearch(c, st, [&](const ResultRow& r) {
        if (posFlags().searchStopRequested) {
            stopped = true;
            return false;
        }
        addResultItem(r);
        QCoreApplication::processEvents();
        return true;
    }, &error);
    if (!ok) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    if (stopped || posFlags().searchStopRequested)
        return;
    lvwResult->viewport()->update();
    sortResults(colDescription);
    sortResults(colBrand);
    lvwResult->setFocus();
}

void TSaleInvoiceFrm::addResultItem(const ResultRow& r)
{
    auto* item = new QTreeWidgetItem;
    item->setText(colStockId, r.stockId);
    item->setText(colQty, QString::number(r.qty));
    item->setData(colQty, Qt::UserRole, r.productId);
    item->setText(colUom, r.unitMeasure);
    item->setText(colVendor, r.vendorPartId);
    item->setText(colBrand, r.brandName);
    item->setText(colDescription, r.description);
    item->setText(colLocation, r.displayLocation);
    item->setText(colPrice, r.unitPrice.toText());
    item->setTextAlignment(colPrice, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(colUserRemark, r.userRemark);
    item->setData(colStockId, kResultIndexRole, int(m_results.size()));
    m_results.append(r);
    lvwResult->addTopLevelItem(item);
}

void TSaleInvoiceFrm::sortResults(int column)
{
    m_sortColumn = column;
    QList<QTreeWidgetItem*> items;
    while (lvwResult->topLevelItemCount() > 0)
        items.append(lvwResult->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [column](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return a->text(column).compare(b->text(column), Qt::CaseInsensitive) < 0;
    });
    lvwResult->addTopLevelItems(items);
}

QTreeWidgetItem* TSaleInvoiceFrm::selectedResult() const
{
    const auto sel = lvwResult->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// Runs a search for the scanner edits and waits for it: a search still running is stopped and
// waited for first, so the hit that is added is always one of this search.
bool TSaleInvoiceFrm::runOwnSearch()
{
    if (m_searching) {
        posFlags().searchStopRequested = true;
        while (m_searching)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const quint64 before = m_searchSeq;
    bbnSearchClick();
    while (m_searching)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_searchSeq != before;
}

// A code scanned into one edit clears the other edit, searches, and adds the first hit.
void TSaleInvoiceFrm::addFirstHitFor(QLineEdit* scanned, QLineEdit* other)
{
    other->clear();
    if (runOwnSearch() && lvwResult->topLevelItemCount() > 0) {
        lvwResult->setCurrentItem(lvwResult->topLevelItem(0));
        bbnAddClick(scanned);
        scanned->clear();
    }
    scanned->setFocus();
}

void TSaleInvoiceFrm::edtStockIDKeyUp()
{
    addFirstHitFor(edtStockID, edtVendorPartID);
}

void TSaleInvoiceFrm::edtVendorPartIDKeyUp()
{
    addFirstHitFor(edtVendorPartID, edtStockID);
}

// ---- Quit ----------------------------------------------------------------------------------

void TSaleInvoiceFrm::bbnCloseClick()
{
    posFlags().formQuitting = true;
    posFlags().searchStopRequested = true;
    tmrExit->start();
}

void TSaleInvoiceFrm::tmrExitTimer()
{
    if (!posFlags().infoLoadDone)
        return;
    tmrExit->stop();
    if (windows().pos == this)
        windows().pos = nullptr;
    hide();
    deleteLater();
}

void TSaleInvoiceFrm::closeEvent(QCloseEvent* e)
{
    // No close command: the window goes only through Quit.
    if (!posFlags().formQuitting)
        e->ignore();
    else
        e->accept();
}

void TSaleInvoiceFrm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (isMaximized())
        lvwResult->setFixedHeight(85);
    else
        lvwResult->setMinimumHeight(85), lvwResult->setMaximumHeight(QWIDGETSIZE_MAX);
    // The grid takes its new size from the layout after this event: size its description
    // column once it has.
    QTimer::singleShot(0, this, [this] {
        if (!sgdSale)
            return;
        int w = sgdSale->width() - 155;
        for (int c : { 0, 1, 3, 4, 5 })
            w -= sgdSale->columnWidth(c);
        sgdSale->setColumnWidth(2, std::max(60, w));
    });
}
