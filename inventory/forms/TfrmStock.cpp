/*
 * Runs the stock window: a product tree on the left, and on the right the chosen product's prices,
 * photo, stock batches and serial units, with tabs to add or remove stock. Choosing a tree node
 * opens that product in the data module's shared sdsListStock row. The product figures come from
 * that row, and the batches, serial units and supplier choices are loaded for the row's product
 * id. Add and Remove pass the tab's inputs to the inventory functions. On success they refresh the
 * shared row and reload the product, batch, supplier and serial views. The data module is obtained
 * through EnsureDataModule and released in the destructor.
 */
#include "inventory/forms/TfrmStock.h"

#include "foundation/General.h"
#include "foundation/IniFile.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/InventoryModule.h"
#include "inventory/core/PriceTag.h"
#include "inventory/core/StockIds.h"
#include "inventory/forms/ProductTree.h"
#include "inventory/forms/TdmInventory.h"
#include "inventory/forms/TfrmEditProduct.h"
#include "inventory/forms/TfrmStockHistory.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::inv;
using namespace zo::ui;

namespace {

// What a product's photo place shows while the product has no photo.
const QString kNoPhoto = QStringLiteral("No photo");

// Every read goes through the data module's shared product row, so the product last opened there
// is the one all views show.
ProductRow& stockRow()
{
    return EnsureDataModule()->sdsListStock;
}

// Photo places have a fixed 160 by 120 size, which showPhoto uses to scale each photo.
QLabel* photoLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(160, 120);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setText(kNoPhoto);
    return l;
}

} // namespace

TfrmStock::TfrmStock(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    SetUpModuleWindow(this, QStringLiteral("frmStock"), QStringLiteral("Stock"), 538);

    auto* root = new QHBoxLayout(this);
    auto* splitter = new QSplitter(this);
    root->addWidget(splitter);
    tvwList = new QTreeWidget(splitter);
    tvwList->setObjectName(QStringLiteral("tvwList"));
    tvwList->setMaximumWidth(450);
    tvwList->setMinimumWidth(180);
    auto* panel = new QWidget(splitter);
    splitter->addWidget(tvwList);
    splitter->addWidget(panel);
    // Neither side of the splitter can be collapsed, and extra width goes to the right panel.
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 240, 560 });
    auto* right = new QVBoxLayout(panel);

    // The product's path and name wrap within the panel instead of widening it (which would
    // squeeze the tree).
    lblProductTree = BoldLabel(QString(), panel, "lblProductTree");
    lblProductDesc = BoldLabel(QString(), panel, "lblProductDesc");
    for (QLabel* l : { lblProductTree, lblProductDesc }) {
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    right->addWidget(lblProductTree);
    right->addWidget(lblProductDesc);

    auto* figures = new QGridLayout;
    figures->setVerticalSpacing(2);
    auto figure = [&](const QString& caption, const char* name, int r, int c) {
        return AddCaptioned<QLabel>(figures, panel, caption, name, r, c);
    };
    dbtStockID = figure(QStringLiteral("Stock ID:"), "dbtStockID", 0, 0);
    dbtVendorPartID = figure(QStringLiteral("Vendor Part ID:"), "dbtVendorPartID", 0, 2);
    dbtCurQty = figure(QStringLiteral("Current Quantity:"), "dbtCurQty", 1, 0);
    dbtCostPrice = figure(QStringLiteral("Cost Price (RM):"), "dbtCostPrice", 1, 2);
    dbtUnitPrice = figure(QStringLiteral("Unit Price (RM):"), "dbtUnitPrice", 2, 0);
    dbtTagPrice = figure(QStringLiteral("Tag Price (RM):"), "dbtTagPrice", 2, 2);
    dbtMinPrice = figure(QStringLiteral("Min Price (RM) :"), "dbtMinPrice", 3, 0);
    lblSupplier = new QLabel(QStringLiteral("-"), panel);
    lblSupplier->setObjectName(QStringLiteral("lblSupplier"));
    lblSupplier->setTextFormat(Qt::PlainText);
    figures->addWidget(CaptionLabel(QStringLiteral("Supplier:"), panel, lblSupplier), 4, 0);
    lblSupplier->setWordWrap(true);
    lblSupplier->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    figures->addWidget(lblSupplier, 4, 1, 1, 3);
    right->addLayout(figures);

    lvwDetails = new QTreeWidget(panel);
    lvwDetails->setObjectName(QStringLiteral("lvwDetails"));
    lvwDetails->setRootIsDecorated(false);
    lvwDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwDetails->setHeaderLabels({ "Date", "Invoice No", "Qty", "Supplier Code", "Remark" });
    lvwDetails->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // The date column is sized to fit a sample date text.
    lvwDetails->setColumnWidth(0, ColumnWidthFor(lvwDetails->header(), QStringLiteral("00.00.0000")));
    lvwDetails->setColumnWidth(1, 100);
    lvwDetails->setColumnWidth(2, 50);
    WidenToCaptions(lvwDetails->header());
    lvwDetails->header()->setStretchLastSection(true);
    // Actions added to lvwDetails form its right-click menu.
    lvwDetails->setContextMenuPolicy(Qt::ActionsContextMenu);
    mnuShowCreditNote = new QAction(QStringLiteral("&Show Credit Note"), lvwDetails);
    mnuShowCreditNote->setObjectName(QStringLiteral("mnuShowCreditNote"));
    // Stays disabled until a batch with a sale-return id of 0 or more is selected.
    mnuShowCreditNote->setEnabled(false);
    lvwDetails->addAction(mnuShowCreditNote);
    lvwDetails->setMinimumHeight(44);
    right->addWidget(lvwDetails, 1);

    pgcStock = new QTabWidget(panel);
    pgcStock->setObjectName(QStringLiteral("pgcStock"));
    right->addWidget(pgcStock);

    // "Add Stock"
    tshAdd = new QWidget(pgcStock);
    tshAdd->setObjectName(QStringLiteral("tshAdd"));
    // The tabs are kept compact so that they fit under the details at the window's height.
    auto* addRow = new QHBoxLayout(tshAdd);
    addRow->setContentsMargins(6, 6, 6, 6);
    auto* ag = new QGridLayout;
    ag->setVerticalSpacing(4);
    addRow->addLayout(ag, 1);
    ag->addWidget(new QLabel(QStringLiteral("Supplier:"), tshAdd), 0, 0);
    cbxSupplier = new QComboBox(tshAdd);
    cbxSupplier->setObjectName(QStringLiteral("cbxSupplier"));
    ag->addWidget(cbxSupplier, 0, 1, 1, 3);
    ag->addWidget(new QLabel(QStringLiteral("Invoice No:"), tshAdd), 1, 0);
    edtInvoiceNo = new QLineEdit(tshAdd);
    edtInvoiceNo->setObjectName(QStringLiteral("edtInvoiceNo"));
    ag->addWidget(edtInvoiceNo, 1, 1, 1, 3);
    ag->addWidget(new QLabel(QStringLiteral("Remark:"), tshAdd), 2, 0, Qt::AlignTop);
    mmoAddRemark = new QPlainTextEdit(tshAdd);
    mmoAddRemark->setObjectName(QStringLiteral("mmoAddRemark"));
    SetMemoLines(mmoAddRemark, 2);
    ag->addWidget(mmoAddRemark, 2, 1, 1, 3);
    rbnAddQty = new QRadioButton(QStringLiteral("By Quantity:"), tshAdd);
    rbnAddQty->setObjectName(QStringLiteral("rbnAddQty"));
    rbnAddQty->setChecked(true);
    ag->addWidget(rbnAddQty, 3, 0);
    edtQtyAdd = new QLineEdit(tshAdd);
    edtQtyAdd->setObjectName(QStringLiteral("edtQtyAdd"));
    ag->addWidget(edtQtyAdd, 3, 1);
    rbnAddSerial = new QRadioButton(QStringLiteral("Add By Serial Number:"), tshAdd);
    rbnAddSerial->setObjectName(QStringLiteral("rbnAddSerial"));
    ag->addWidget(rbnAddSerial, 4, 0, 1, 2);
    ag->addWidget(new QLabel(QStringLiteral("Count:"), tshAdd), 4, 2);
    lblCount = new QLabel(tshAdd);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    ag->addWidget(lblCount, 4, 3);
    ag->addWidget(new QLabel(QStringLiteral("From:"), tshAdd), 5, 0);
    edtSerialFrom = new QLineEdit(tshAdd);
    edtSerialFrom->setObjectName(QStringLiteral("edtSerialFrom"));
    edtSerialFrom->setEnabled(false);
    ag->addWidget(edtSerialFrom, 5, 1);
    ag->addWidget(new QLabel(QStringLiteral("To:"), tshAdd), 5, 2);
    edtSerialTo = new QLineEdit(tshAdd);
    edtSerialTo->setObjectName(QStringLiteral("edtSerialTo"));
    edtSerialTo->setEnabled(false);
    ag->addWidget(edtSerialTo, 5, 3);
    ag->addWidget(
        new QLabel(QStringLiteral("(Leave To: blank for single serial number entry)"), tshAdd), 6, 0, 1, 3);
    btnAdd = new QPushButton(QStringLiteral("&Add"), tshAdd);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    // Add needs a product and a chosen supplier; the supplier combo's handler turns it on.
    btnAdd->setEnabled(false);
    ag->addWidget(btnAdd, 6, 3);
    imgAddPhoto = photoLabel(tshAdd, "imgAddPhoto");
    addRow->addWidget(imgAddPhoto);
    pgcStock->addTab(tshAdd, QStringLiteral("Add Stock"));

    // "Remove Stock"
    tshRemove = new QWidget(pgcStock);
    tshRemove->setObjectName(QStringLiteral("tshRemove"));
    auto* rmRow = new QHBoxLayout(tshRemove);
    rmRow->setContentsMargins(6, 6, 6, 6);
    auto* rg = new QGridLayout;
    rg->setVerticalSpacing(4);
    rmRow->addLayout(rg, 1);
    rg->addWidget(new QLabel(QStringLiteral("Remark:"), tshRemove), 0, 0, Qt::AlignTop);
    mmoRemoveRemark = new QPlainTextEdit(tshRemove);
    mmoRemoveRemark->setObjectName(QStringLiteral("mmoRemoveRemark"));
    SetMemoLines(mmoRemoveRemark, 2);
    rg->addWidget(mmoRemoveRemark, 0, 1);
    rbnRmvQty = new QRadioButton(QStringLiteral("By Quantity:"), tshRemove);
    rbnRmvQty->setObjectName(QStringLiteral("rbnRmvQty"));
    rbnRmvQty->setChecked(true);
    rg->addWidget(rbnRmvQty, 1, 0);
    edtQtyRmv = new QLineEdit(tshRemove);
    edtQtyRmv->setObjectName(QStringLiteral("edtQtyRmv"));
    rg->addWidget(edtQtyRmv, 1, 1);
    rbnRmvSerial = new QRadioButton(QStringLiteral("Remove By Serial Number:"), tshRemove);
    rbnRmvSerial->setObjectName(QStringLiteral("rbnRmvSerial"));
    rg->addWidget(rbnRmvSerial, 2, 0);
    lbxSerial = new QListWidget(tshRemove);
    lbxSerial->setObjectName(QStringLiteral("lbxSerial"));
    lbxSerial->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxSerial->setEnabled(false);
    rg->addWidget(lbxSerial, 2, 1, 2, 1);
    btnDelete = new QPushButton(QStringLiteral("&Remove"), tshRemove);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setEnabled(false);
    rg->addWidget(btnDelete, 3, 0);
    imgRemovePhoto = photoLabel(tshRemove, "imgRemovePhoto");
    rmRow->addWidget(imgRemovePhoto);
    pgcStock->addTab(tshRemove, QStringLiteral("Remove Stock"));

    auto* buttons = new QHBoxLayout;
    btnStockHistory = AddButton(buttons, panel, QStringLiteral("&Stock History"), "btnStockHistory");
    btnStockHistory->setEnabled(false);
    btnPrintTag = AddButton(buttons, panel, QStringLiteral("&Print Tag"), "btnPrintTag");
    btnPrintTag->setEnabled(false);
    btnUpdateBalance = AddButton(buttons, panel, QStringLiteral("Update Balance"), "btnUpdateBalance");
    // Hidden until F11 runs revealUpdateBalance, which shows it only while no stock movements
    // exist.
    btnUpdateBalance->setVisible(false);
    buttons->addStretch();
    btnClose = AddButton(buttons, panel, QStringLiteral("&Close"), "btnClose");
    right->addLayout(buttons);

    // The quantity and serial boxes accept only the keys the DigitsAndPoints filter lets through.
    InstallKeyFilter(edtQtyAdd, KeyFilterMode::DigitsAndPoints);
    InstallKeyFilter(edtSerialFrom, KeyFilterMode::DigitsAndPoints);
    InstallKeyFilter(edtSerialTo, KeyFilterMode::DigitsAndPoints);
    InstallKeyFilter(edtQtyRmv, KeyFilterMode::DigitsAndPoints);

    m_tree = new ProductTree(tvwList, m_db, this);
    connect(tvwList, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* cur) { tvwListChange(cur); });
    connect(cbxSupplier, &QComboBox::currentIndexChanged, this,
        [this](int index) { btnAdd->setEnabled(index >= 0 && productId() > 0); });
    for (QRadioButton* r : { rbnAddQty, rbnAddSerial, rbnRmvQty, rbnRmvSerial })
        connect(r, &QRadioButton::toggled, this, &TfrmStock::radioChanged);
    connect(edtSerialFrom, &QLineEdit::textEdited, this, &TfrmStock::updateSerialCount);
    connect(edtSerialTo, &QLineEdit::textEdited, this, &TfrmStock::updateSerialCount);
    // Print Tag needs a selected batch. The credit note menu also needs that batch to carry a
    // sale-return id of 0 or more.
    connect(lvwDetails, &QTreeWidget::itemSelectionChanged, this, [this] {
        const StockBatch* b = selectedBatch();
        btnPrintTag->setEnabled(b != nullptr);
        mnuShowCreditNote->setEnabled(b && b->saleReturnedId >= 0);
    });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmStock::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmStock::btnDeleteClick);
    connect(btnUpdateBalance, &QPushButton::clicked, this, &TfrmStock::btnUpdateBalanceClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // The stock history, the price tag and the credit note viewer are windows of their own.
    connect(btnStockHistory, &QPushButton::clicked, this, &TfrmStock::btnStockHistoryClick);
    connect(btnPrintTag, &QPushButton::clicked, this, &TfrmStock::btnPrintTagClick);
    connect(mnuShowCreditNote, &QAction::triggered, this, &TfrmStock::mnuShowCreditNoteClick);
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(f11, &QShortcut::activated, this, &TfrmStock::revealUpdateBalance);

    // The data module exists before the tree is filled. The wait cursor is shown, with events
    // pumped so it appears, while RefreshList runs.
    EnsureDataModule();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    RefreshList();
    QApplication::restoreOverrideCursor();
    // The Remove Stock tab and the history button appear only with their feature access.
    pgcStock->setTabVisible(1, ZO_SC(CheckFeatureAccess, QStringLiteral("STOCK_REMOVE")));
    btnStockHistory->setVisible(ZO_SC(CheckFeatureAccess, QStringLiteral("STOCK_HISTORY")));
    // Read once here; btnPrintTagClick uses it to decide whether the tag is previewed.
    m_printTagPreview = ReadIniBool(QStringLiteral("STOCK"), QStringLiteral("PRINT_TAG_SHOW_PREVIEW"));
}

TfrmStock::~TfrmStock()
{
    // The release is told whether the product edit window is still open.
    ReleaseDataModule(!Windows().frmEditProduct.isNull());
}

void TfrmStock::RefreshList()
{
    m_tree->refreshList();
}

// Gives the tree the four ids as its targets and then rebuilds it.
void TfrmStock::reselect(int categoryId, int subCategoryId, int brandId, int productId)
{
    m_tree->targets = { categoryId, subCategoryId, brandId, productId };
    RefreshList();
}

// Returns 0 when the shared row holds no product, which every action treats as nothing chosen.
int TfrmStock::productId() const
{
    const ProductRow& row = EnsureDataModule()->sdsListStock;
    return row.hasRow() ? row.productId() : 0;
}

// Maps the first selected row to m_batches by its top-level index. This holds because
// refreshDetails creates one row per batch, in m_batches order. Returns null when nothing is
// selected or the index is out of range.
const StockBatch* TfrmStock::selectedBatch() const
{
    const QList<QTreeWidgetItem*> selected = lvwDetails->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int i = lvwDetails->indexOfTopLevelItem(selected.first());
    return i >= 0 && i < m_batches.size() ? &m_batches[i] : nullptr;
}

// Reacts to a tree node. A node whose productIdOf is negative only clears the two labels.
// Otherwise the product is opened in the shared row and the views are filled. The path label
// depends on depth: one ancestor gives "P > N", two give "G > P > N", and with three the label
// shows "T > G > P" while the node's own text goes to lblProductDesc.
void TfrmStock::tvwListChange(QTreeWidgetItem* node)
{
    lblProductTree->clear();
    lblProductDesc->clear();
    const int id = ProductTree::productIdOf(node);
    if (id < 0)
        return;
    stockRow().open(m_db, id);
    btnDelete->setEnabled(stockRow().hasRow());
    lblSupplier->setText(SupplierNames(m_db, stockRow().text("SUPPLIER_IDS")));
    showPhoto();
    btnPrintTag->setEnabled(selectedBatch() != nullptr);
    if (QTreeWidgetItem* p = node->parent()) {
        lblProductTree->setText(p->text(0) + " > " + node->text(0));
        if (QTreeWidgetItem* g = p->parent()) {
            lblProductTree->setText(g->text(0) + " > " + p->text(0) + " > " + node->text(0));
            if (QTreeWidgetItem* t = g->parent()) {
                lblProductTree->setText(t->text(0) + " > " + g->text(0) + " > " + p->text(0));
                lblProductDesc->setText(node->text(0));
            }
        }
    }
    refreshProduct();
    // Batches and serials are reloaded only when the product row actually opened.
    if (stockRow().hasRow()) {
        refreshDetails();
        refreshSerial();
    }
}

void TfrmStock::refreshProduct()
{
    const ProductRow& row = stockRow();
    dbtStockID->setText(row.stockId());
    dbtVendorPartID->setText(row.text("VENDOR_PART_ID"));
    dbtCurQty->setText(row.curQty());
    dbtCostPrice->setText(HashDot00(row.text("COST_PRICE")));
    dbtUnitPrice->setText(HashDot00(row.text("UNIT_PRICE")));
    dbtTagPrice->setText(HashDot00(row.text("TAG_PRICE")));
    dbtMinPrice->setText(HashDot00(row.text("MIN_PRICE")));
}

void TfrmStock::showPhoto()
{
    // Only JPEG data is decoded. An empty field, or data that fails to load, shows the No photo
    // text, and QLabel::setText clears any earlier pixmap.
    const QByteArray photo = stockRow().field("PRODUCT_PHOTO").asBytes();
    QImage image;
    if (!photo.isEmpty() && image.loadFromData(photo, "JPEG")) {
        // Both tabs show the same photo, each scaled to its label with the aspect ratio kept.
        for (QLabel* l : { imgAddPhoto, imgRemovePhoto })
            l->setPixmap(
                QPixmap::fromImage(image).scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        imgAddPhoto->setText(kNoPhoto);
        imgRemovePhoto->setText(kNoPhoto);
    }
}

// Reloads the batch list and the product's supplier choices. The combo is left without a choice,
// so Add stays off until a supplier is picked. Print Tag and the credit note menu wait for a new
// batch selection.
void TfrmStock::refreshDetails()
{
    lvwDetails->clear();
    const int id = productId();
    // m_batches must be replaced together with the rows below, because selectedBatch relies on
    // their order matching.
    m_batches = LoadBatches(m_db, id);
    for (const StockBatch& b : m_batches) {
        auto* item = new QTreeWidgetItem(
            lvwDetails, { b.dateText, b.invoiceNo, QString::number(b.qty), b.supplierCode, b.remark });
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    cbxSupplier->clear();
    for (const SupplierChoice& s : ProductSuppliers(m_db, stockRow().text("SUPPLIER_IDS")))
        cbxSupplier->addItem(s.name, s.id);
    cbxSupplier->setCurrentIndex(-1);
    btnAdd->setEnabled(false);
    btnStockHistory->setEnabled(id > 0);
    btnPrintTag->setEnabled(false);
    mnuShowCreditNote->setEnabled(false);
}

// Each serial item keeps its unit id in UserRole; btnDeleteClick collects these ids from the
// selected items.
void TfrmStock::refreshSerial()
{
    lbxSerial->clear();
    for (const StockUnit& u : LoadUnits(m_db, productId())) {
        auto* item = new QListWidgetItem(u.barcode, lbxSerial);
        item->setData(Qt::UserRole, u.id);
    }
}

// Runs whenever any of the four radio buttons toggles. On each tab it enables the input of the
// checked way and disables the other.
void TfrmStock::radioChanged()
{
    edtQtyAdd->setEnabled(rbnAddQty->isChecked());
    edtSerialFrom->setEnabled(rbnAddSerial->isChecked());
    edtSerialTo->setEnabled(rbnAddSerial->isChecked());
    edtQtyRmv->setEnabled(rbnRmvQty->isChecked());
    lbxSerial->setEnabled(rbnRmvSerial->isChecked());
}

// Shows how many serials a From–To range covers: 1000 to 1004 gives 5. Nothing changes while
// either box is empty. Text that is not a whole number clears the count, and a To below From shows
// an error text.
void TfrmStock::updateSerialCount()
{
    if (edtSerialFrom->text().isEmpty() || edtSerialTo->text().isEmpty())
        return;
    bool okFrom = false, okTo = false;
    const qulonglong from = edtSerialFrom->text().toULongLong(&okFrom);
    const qulonglong to = edtSerialTo->text().toULongLong(&okTo);
    if (!okFrom || !okTo)
        lblCount->clear();
    else if (to < from)
        lblCount->setText(QStringLiteral("Invalid Serial Numbers!"));
    else
        lblCount->setText(QString::number(to - from + 1));
}

void TfrmStock::btnAddClick()
{
    const int id = productId();
    if (id <= 0)
        return;
    // One batch id is made from the product and the current time before either way of adding, so
    // every unit of this add shares it.
    const QString batchId = MakeBatchId(id, QDateTime::currentDateTime());
    const int supplierId = ComboValue(cbxSupplier);
    const QString userId = ZO_SC(GetSessionUserID);
    StockResult r;
    if (rbnAddQty->isChecked()) {
        if (edtQtyAdd->text().isEmpty()) {
            SoundMessageDlg(QStringLiteral("Please enter the Quantity to add!"), MsgKind::Warning, mbOK);
            return;
        }
        QString error;
        const auto qty = ParseQuantity(edtQtyAdd->text(), &error);
        if (!qty) {
            SoundMessageDlg(error, MsgKind::Error, mbOK);
            return;
        }
        r = AddByQuantity(
            m_db, id, supplierId, *qty, batchId, edtInvoiceNo->text(), MemoText(mmoAddRemark), userId);
        // Inputs are cleared only on success, so a failed add can be retried as typed.
        if (r.ok)
            edtQtyAdd->clear();
    } else {
        if (edtSerialFrom->text().isEmpty()) {
            SoundMessageDlg(QStringLiteral("Please enter the Serial Number From!"), MsgKind::Warning, mbOK);
            return;
        }
        // A blank To is set equal to From, so a single serial number is added.
        if (edtSerialTo->text().isEmpty())
            edtSerialTo->setText(edtSerialFrom->text());
        const SerialRange range = ExpandSerials(edtSerialFrom->text(), edtSerialTo->text());
        if (!range.ok) {
            SoundMessageDlg(range.error, MsgKind::Error, mbOK);
            return;
        }
        r = AddUnits(m_db, id, supplierId, range.serials, batchId, edtInvoiceNo->text(),
            MemoText(mmoAddRemark), userId);
        if (r.ok) {
            edtSerialFrom->clear();
            edtSerialTo->clear();
        }
    }
    if (!r.ok) {
        SoundMessageDlg(r.error, MsgKind::Error, mbOK);
        return;
    }
    edtInvoiceNo->clear();
    mmoAddRemark->clear();
    SoundMessageDlg(QString::number(r.count) + " stock items added!", MsgKind::Information, mbOK);
    // The shared row is refreshed first, because refreshProduct and the other views read from it.
    stockRow().refresh();
    refreshProduct();
    refreshDetails();
    refreshSerial();
}

void TfrmStock::btnDeleteClick()
{
    const int id = productId();
    if (id <= 0)
        return;
    const QString userId = ZO_SC(GetSessionUserID);
    StockResult r;
    if (rbnRmvQty->isChecked()) {
        const StockBatch* batch = selectedBatch();
        if (!batch) {
            SoundMessageDlg(QStringLiteral("Please choose the batch from which the quantity to be removed!"),
                MsgKind::Warning, mbOK);
            return;
        }
        if (edtQtyRmv->text().isEmpty()) {
            SoundMessageDlg(QStringLiteral("Please enter the Quantity to remove!"), MsgKind::Warning, mbOK);
            return;
        }
        QString error;
        const auto qty = ParseQuantity(edtQtyRmv->text(), &error);
        if (!qty) {
            SoundMessageDlg(error, MsgKind::Error, mbOK);
            return;
        }
        // Removing more than the selected batch holds needs confirmation. With a batch of 5 and a
        // quantity of 8 the user is asked whether to remove the whole batch, and Cancel stops
        // here.
        if (*qty > batch->qty
            && SoundDestructiveDlg(
                   QStringLiteral("The Quantity you have entered is more than the total of stock batch that "
                                  "you have selected.\nDo you want to remove all the stock of the selected "
                                  "batch?"),
                   MsgKind::Confirmation, mbYes | mbCancel)
                != mrYes)
            return;
        r = RemoveByQuantity(m_db, id, *batch, *qty, MemoText(mmoRemoveRemark), userId);
        if (r.ok)
            edtQtyRmv->clear();
    } else {
        // Collects the unit ids of the selected serials and passes the list, even when it is
        // empty, to RemoveBySerial.
        QVector<int> units;
        for (int i = 0; i < lbxSerial->count(); ++i)
            if (lbxSerial->item(i)->isSelected())
                units << lbxSerial->item(i)->data(Qt::UserRole).toInt();
        r = RemoveBySerial(m_db, id, units, MemoText(mmoRemoveRemark), userId);
    }
    if (!r.ok) {
        SoundMessageDlg(r.error, MsgKind::Error, mbOK);
        // Even after a failure the views are reloaded when unitsGone is set, so the window matches
        // stock that has changed.
        if (r.unitsGone) {
            stockRow().refresh();
            refreshProduct();
            refreshDetails();
            refreshSerial();
        }
        return;
    }
    mmoRemoveRemark->clear();
    // A successful removal is logged with its count and the product's stock id.
    LogEvent(QString::number(r.count) + " stock items of " + stockRow().stockId() + " removed.",
        QStringLiteral("Inventory"), 1);
    SoundMessageDlg(QString::number(r.count) + " stock items removed!", MsgKind::Information, mbOK);
    stockRow().refresh();
    refreshProduct();
    refreshDetails();
    refreshSerial();
}

void TfrmStock::btnPrintTagClick()
{
    const StockBatch* batch = selectedBatch();
    if (!batch || productId() <= 0)
        return;
    // Builds the tag for the selected batch and prints it, with or without a preview as read from
    // the settings at construction.
    PrintPriceTag(this, m_db, PriceTagFor(m_db, productId(), *batch), m_printTagPreview);
}

void TfrmStock::mnuShowCreditNoteClick()
{
    const StockBatch* batch = selectedBatch();
    if (batch && batch->saleReturnedId >= 0)
        ShowCreditNote(this, m_db, batch->saleReturnedId);
}

void TfrmStock::revealUpdateBalance()
{
    // F11 reveals Update Balance only while MovementsExist reports no movements.
    if (!MovementsExist(m_db))
        btnUpdateBalance->setVisible(true);
}

void TfrmStock::btnUpdateBalanceClick()
{
    // Runs OpeningCount and hides the button after success; on failure the button stays visible so
    // the user can retry.
    const StockResult r = OpeningCount(m_db, ZO_SC(GetSessionUserID));
    if (!r.ok) {
        SoundMessageDlg(r.error, MsgKind::Error, mbOK);
        return;
    }
    PlainMessageDlg(
        QString::number(r.count) + " products updated!\n\nYou must NOT do this Update Balance anymore!!!",
        MsgKind::Information, mbOK);
    btnUpdateBalance->setVisible(false);
}

void TfrmStock::btnStockHistoryClick()
{
    if (productId() < 1)
        return;
    // Opens the stock history as a modal dialog centred on this window, for the current product
    // and the stock id shown.
    TfrmStockHistory history(m_db, productId(), dbtStockID->text(), this);
    ui::CentreWindow(&history, window());
    history.exec();
}
