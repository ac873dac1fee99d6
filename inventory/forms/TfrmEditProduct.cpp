/*
 * The Edit Product window, built on the TFrmInv form. Choosing a product in the tree on the left
 * opens its row in the data module's sdsList, and refreshProduct copies that row into the fields
 * while m_filling is set. Update writes the fields over the loaded product through UpdateProduct.
 * Duplicate runs the same handler with m_duplicate set, so the base form adds a new product
 * instead. Delete requires the typed double confirmation before calling DeleteProduct. Edits to
 * the description, category, brand or vehicles set m_treeChanged, so the tree is rebuilt after an
 * update only when those edits might change it.
 */
#include "inventory/forms/TfrmEditProduct.h"

#include "foundation/General.h"
#include "foundation/Money.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/InventoryModule.h"
#include "inventory/core/ProductEdit.h"
#include "inventory/core/StockIds.h"
#include "inventory/forms/ProductTree.h"
#include "inventory/forms/TdmInventory.h"
#include "inventory/forms/TfrmDoubleConfirm.h"
#include "inventory/forms/TfrmStock.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

using namespace zo;
using namespace zo::inv;
using namespace zo::ui;

namespace {

ProductRow& productRow()
{
    // This is the row this window loads products into; the Stock window uses sdsListStock in the
    // same module.
    return EnsureDataModule()->sdsList;
}

// "%.2f" of a stored amount (NULL shows 0.00).
QString twoDecimals(const QString& stored)
{
    // Any text that does not parse, including a NULL, falls back to a default Money.
    return Money::parse(stored).value_or(Money()).toText();
}

QSet<QString> elementsOf(const QString& separatorLed)
{
    QVector<QString> parts;
    SplitToStrArray(separatorLed.trimmed(), parts);
    // The parts are put into a set for membership tests, so repeated ids collapse into one entry.
    return QSet<QString>(parts.begin(), parts.end());
}

} // namespace

TfrmEditProduct::TfrmEditProduct(ZoConnection& db, QWidget* parent)
    : TFrmInv(db, parent, true)
{
    setObjectName(QStringLiteral("frmEditProduct"));
    setWindowTitle(QStringLiteral("Edit Product"));
    // The base form's add button is relabelled; its click handler is replaced further down.
    btnAdd->setText(QStringLiteral("&Update"));
    resize(1010, 501);

    tvwList = Named(new QTreeWidget(this), "tvwList");
    tvwList->setMinimumWidth(200);
    tvwList->setMaximumWidth(240);
    // The tree goes first in the row of columns, between 200 and 240 pixels wide.
    m_columns->insertWidget(0, tvwList, 1);

    lblStockID = new QLabel(this);
    lblStockID->setObjectName(QStringLiteral("lblStockID"));
    lblStockID->setTextFormat(Qt::PlainText);
    // Stock ID and Current Quantity share the base form's next free field row, at columns 0–1 and
    // 3–4.
    m_fields->addWidget(CaptionLabel(QStringLiteral("Stock ID:"), this), m_nextFieldRow, 0);
    m_fields->addWidget(lblStockID, m_nextFieldRow, 1);
    lblCurQty = BoldLabel(QString(), this, "lblCurQty");
    m_fields->addWidget(BoldLabel(QStringLiteral("Current Quantity:"), this), m_nextFieldRow, 3);
    m_fields->addWidget(lblCurQty, m_nextFieldRow, 4);

    // "&Delete" has the D: the duplicate button takes the P.
    btnDuplicate = new QPushButton(QStringLiteral("Du&plicate"), this);
    btnDuplicate->setObjectName(QStringLiteral("btnDuplicate"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // The two buttons are inserted at positions 1 and 2 of the base form's button row.
    m_buttons->insertWidget(1, btnDuplicate);
    m_buttons->insertWidget(2, btnDelete);

    edtPerMinPrice->setText(QStringLiteral("0"));
    // The data module is created, if needed, before the tree is built; the destructor releases it
    // again.
    EnsureDataModule();
    m_tree = new ProductTree(tvwList, m_db, this);
    m_tree->groupVehiclesByMaker = true;
    m_tree->targets = { 0, 0, 0, 0 };

    // "&Update" writes over the loaded product instead of adding one.
    disconnect(btnAdd, &QPushButton::clicked, this, nullptr);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmEditProduct::btnUpdateClick);
    connect(btnDuplicate, &QPushButton::clicked, this, &TfrmEditProduct::btnDuplicateClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmEditProduct::btnDeleteClick);
    // Clear also empties lblStockID, which this window adds on top of the base fields.
    connect(btnClear, &QPushButton::clicked, lblStockID, &QLabel::clear);
    connect(tvwList, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* cur) { tvwListChange(cur); });
    // Changes made while refreshProduct is filling the fields are ignored, so loading a product
    // never counts as a user edit.
    const auto userChange = [this] {
        if (!m_filling)
            m_treeChanged = true;
    };
    connect(edtDescription, &QLineEdit::textChanged, this, userChange);
    connect(cbxCategory, &QComboBox::currentIndexChanged, this, userChange);
    connect(cbxBrand, &QComboBox::currentIndexChanged, this, userChange);
    connect(lbxVehicle, &QListWidget::itemSelectionChanged, this, userChange);

    // Tab reads the tree on the left first, then the fields and lists in the order the form made
    // them (its reading order), then the buttons in their row; Close is the last stop. The buttons
    // go after the tree first and then the fields between them, so that the window's own place in
    // the chain (where Tab starts) comes before the tree.
    const QList<QWidget*> buttons { btnDuplicate, btnDelete, btnAdd, btnClear, btnClose };
    QList<QWidget*> fields;
    // Only widgets that take Tab focus themselves are collected. This skips the tree and its
    // children, the buttons, widgets with a focus proxy, and the inner editors of combo boxes and
    // spin boxes.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w != tvwList && !buttons.contains(w)
            && !tvwList->isAncestorOf(w) && !qobject_cast<QComboBox*>(w->parentWidget())
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            fields << w;
    // Both groups are chained from the tree. For example, with fields A and B, the first pass
    // gives tree, Duplicate, Delete, Update, Clear, Close, and the second puts A after the tree
    // and B after A: tree, A, B, Duplicate, and so on up to Close.
    for (const QList<QWidget*>& group : { buttons, fields }) {
        QWidget* previous = tvwList;
        for (QWidget* w : group) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    RefreshList();
    // Update and Delete stay disabled until refreshProduct loads a product and calls
    // enableControls(true).
    btnAdd->setEnabled(false);
    btnDelete->setEnabled(false);
    btnDuplicate->setVisible(ZO_SC(CheckFeatureAccess, QStringLiteral("EDIT_PRODUCT_DUPLICATE")));
    btnDelete->setVisible(ZO_SC(CheckFeatureAccess, QStringLiteral("EDIT_PRODUCT_DELETE")));
    tvwList->setFocus();
}

TfrmEditProduct::~TfrmEditProduct()
{
    // ReleaseDataModule is told whether the Stock window still exists, since that window reads
    // sdsListStock from the same module.
    ReleaseDataModule(!Windows().frmStock.isNull());
}

void TfrmEditProduct::RefreshList()
{
    m_tree->refreshList();
    // A freshly rebuilt tree matches the data, so the stale flag is cleared.
    m_treeChanged = false;
}

void TfrmEditProduct::reselect(int categoryId, int subCategoryId, int brandId, int productId)
{
    // The refreshed tree uses these four ids to reselect a category, sub-category, brand and
    // product.
    m_tree->targets = { categoryId, subCategoryId, brandId, productId };
    RefreshList();
}

int TfrmEditProduct::loadedProductId() const
{
    const ProductRow& row = EnsureDataModule()->sdsList;
    // Returns 0 when no product is loaded; the handlers treat any id of 0 or less as nothing to
    // act on.
    return row.hasRow() ? row.productId() : 0;
}

void TfrmEditProduct::tvwListChange(QTreeWidgetItem* node)
{
    const int id = ProductTree::productIdOf(node);
    // Nodes that give a negative id, such as grouping nodes, leave the loaded product and the
    // fields as they are.
    if (id < 0)
        return;
    // The controls stay disabled while the row loads. refreshProduct enables them again only when
    // the row exists and has a CATEGORY_ID.
    enableControls(false);
    productRow().open(m_db, id);
    refreshProduct();
    m_treeChanged = false;
}

void TfrmEditProduct::refreshProduct()
{
    const ProductRow& row = productRow();
    // Returning here leaves the controls disabled, so a product with no category cannot be updated
    // or deleted.
    if (!row.hasRow() || row.field("CATEGORY_ID").isNull())
        return;
    m_filling = true;
    const int categoryId = row.field("CATEGORY_ID").asInteger();
    cbxSubcategory->clear();
    const ProductSubCategory sub = SubCategoryOfProduct(m_db, categoryId);
    // An id of 0 means there is no sub-category, so the product's own CATEGORY_ID is selected
    // directly.
    if (sub.id == 0) {
        SelectComboValue(cbxCategory, categoryId);
    } else {
        // The sub-category's own parent, matched by id: the category it belongs to exactly.
        SelectComboValue(cbxCategory, sub.parentId);
        // The sub-category combo then holds only this one entry.
        cbxSubcategory->addItem(sub.name, sub.id);
        cbxSubcategory->setCurrentIndex(0);
    }
    edtPartID->setText(row.text("VENDOR_PART_ID"));
    edtDescription->setText(row.text("DESCRIPTION"));
    SelectComboValue(cbxBrand, row.field("BRAND_ID").asInteger());
    const QSet<QString> suppliers = elementsOf(row.text("SUPPLIER_IDS"));
    // Each supplier is selected only if its UserRole id appears in SUPPLIER_IDS; every other
    // supplier is deselected.
    for (int i = 0; i < lbxSupplier->count(); ++i)
        lbxSupplier->item(i)->setSelected(
            suppliers.contains(lbxSupplier->item(i)->data(Qt::UserRole).toString()));
    edtUnitMeasure->setText(row.text("UNIT_MEASURE"));
    edtWeight->setText(row.text("WEIGHT"));
    const ZoField country = row.field("MADE_COUNTRY_ID");
    // A NULL country selects kNoId.
    SelectComboValue(cbxMadeCountry, country.isNull() ? kNoId : country.asInteger());
    edtDisplayLocation->setText(row.text("DISPLAY_LOCATION"));
    edtCostPrice->setText(twoDecimals(row.text("COST_PRICE")));
    edtUnitPrice->setText(twoDecimals(row.text("UNIT_PRICE")));
    edtTagPrice->setText(twoDecimals(row.text("TAG_PRICE")));
    edtMinPrice->setText(twoDecimals(row.text("MIN_PRICE")));
    // The percentage is shown as stored, without two-decimal formatting.
    edtPerMinPrice->setText(row.text("MIN_PRICE_PERCENT"));
    edtQtyMaintain->setText(row.text("QTY_MAINTAIN"));
    edtTagPriceRemark->setText(row.text("REMARK"));
    edtSupplierCode->setText(row.text("SUPPLIER_CODE"));
    memRemark->setPlainText(row.text("USER_REMARK"));
    edtVC->setText(row.text("VC_REMARK"));
    setPhoto(row.field("PRODUCT_PHOTO").asBytes());
    const QSet<QString> fits = elementsOf(row.text("FOR_VEHICLE_IDS"));
    for (int i = 0; i < lbxVehicle->count(); ++i) {
        const QListWidgetItem* item = lbxVehicle->item(i);
        // A vehicle matches on its two UserRole values joined by a dash. For example, 3 and 12 are
        // looked up as "3-12".
        lbxVehicle->item(i)->setSelected(fits.contains(
            item->data(Qt::UserRole).toString() + "-" + item->data(Qt::UserRole + 1).toString()));
    }
    lblStockID->setText(row.stockId());
    lblCurQty->setText(row.curQty());
    m_filling = false;
    enableControls(true);
}

void TfrmEditProduct::enableControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*> { edtPartID, cbxCategory, cbxBrand, edtDescription,
             lbxSupplier, edtUnitMeasure, edtWeight, cbxMadeCountry, edtCostPrice, edtDisplayLocation,
             edtUnitPrice, edtTagPrice, edtMinPrice, edtPerMinPrice, edtQtyMaintain, lbxVehicle,
             edtTagPriceRemark, edtSupplierCode, memRemark, edtVC, btnAdd })
        w->setEnabled(on);
    // Delete is enabled or disabled together with Update.
    btnDelete->setEnabled(btnAdd->isEnabled());
}

void TfrmEditProduct::clearFields()
{
    m_filling = true;
    // m_filling is set so that clearing the description, combos and vehicle list does not mark the
    // tree as changed.
    ClearAll();
    lblStockID->clear();
    lblCurQty->clear();
    m_filling = false;
}

void TfrmEditProduct::reloadSelected()
{
    tvwList->setFocus();
    // Only a node that carries a product id is reloaded.
    if (QTreeWidgetItem* node = tvwList->currentItem(); ProductTree::productIdOf(node) >= 0)
        tvwListChange(node);
}

void TfrmEditProduct::btnUpdateClick()
{
    // When duplicating, the base form adds the fields as a new product. If a non-negative
    // targetProduct is then set, the tree is rebuilt and moved to that product.
    if (m_duplicate) {
        TFrmInv::btnAddClick();
        if (targetProduct >= 0) {
            m_tree->targets = { targetCategory, targetSubCategory, targetBrand, targetProduct };
            RefreshList();
        }
        return;
    }
    const int id = loadedProductId();
    if (id <= 0)
        return;
    if (SoundMessageDlg(
            QStringLiteral("Are you sure to update this item?"), MsgKind::Confirmation, mbYes | mbCancel)
        != mrYes)
        return;
    // These four fields are optional; when left blank they are saved as 0.
    for (QLineEdit* e : { edtWeight, edtUnitPrice, edtQtyMaintain, edtPerMinPrice })
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    // The compulsory fields are a chosen brand and category (ComboValue of at least 0), a unit of
    // measure, a cost price and a minimum price.
    if (ComboValue(cbxBrand) < 0 || ComboValue(cbxCategory) < 0 || edtUnitMeasure->text().isEmpty()
        || edtCostPrice->text().isEmpty() || edtMinPrice->text().isEmpty()) {
        SoundMessageDlg(QStringLiteral("Please fill in the compulsory fields before proceeding!"),
            MsgKind::Warning, mbOK);
        return;
    }
    ProductUpdateResult r;
    {
        BusyCursor busy;
        const ProductInput p = readInput();
        // The product target stays -1 until the update succeeds; it is then set to this id, so a
        // failed update reselects no product.
        m_tree->targets = { ComboValue(cbxCategory), ComboValue(cbxSubcategory), p.brandId, -1 };
        r = UpdateProduct(m_db, id, p);
    }
    if (!r.ok) {
        // Nothing was written: the user's edits stay on screen to be put right or tried again.
        LogEvent(QStringLiteral("Error while updating product details."), QStringLiteral("Security"), 3);
        // The error text, if any, is appended after a blank line.
        SoundMessageDlg(QStringLiteral("Error occurred while updating product details!")
                + (r.error.isEmpty() ? QString() : QStringLiteral("\n\n") + r.error),
            MsgKind::Error, mbOK);
        return;
    }
    m_tree->targets.product = id;
    // The stock ID is read back after the update for the log entry and the message.
    const QString stockId = StockIdOf(m_db, id);
    LogEvent("Product details of '" + stockId + "' updated.", QStringLiteral("Security"), 1);
    SoundMessageDlg("Product details of '" + stockId + "' updated!", MsgKind::Information, mbOK);
    QApplication::processEvents();
    enableControls(false);
    productRow().refresh();
    lblStockID->clear();
    // The tree is rebuilt only when the description, category, brand or vehicles were edited;
    // RefreshList clears the flag.
    if (m_treeChanged)
        RefreshList();
    // The fields are cleared and then reloaded from the tree's current node, so they show what was
    // stored.
    clearFields();
    reloadSelected();
}

void TfrmEditProduct::btnDuplicateClick()
{
    if (SoundMessageDlg(
            QStringLiteral("Are you sure to duplicate this item?"), MsgKind::Confirmation, mbYes | mbCancel)
        != mrYes)
        return;
    // m_duplicate is true only for this one call, so later Update clicks update again. The
    // duplicate path in btnUpdateClick returns before Update's own confirmation, so the user is
    // asked only once.
    m_duplicate = true;
    btnUpdateClick();
    m_duplicate = false;
}

void TfrmEditProduct::btnDeleteClick()
{
    const int id = loadedProductId();
    if (id <= 0)
        return;
    // Nothing is deleted unless the user typed the dialog's word and pressed Yes.
    if (ShowDoubleConfirm(this, QStringLiteral("Are you sure you want to delete this record?"))
        != QLatin1String("yes"))
        return;
    const ProductDeleteResult r = DeleteProduct(m_db, id);
    // A product still in use is not deleted; the message says where it is used.
    if (r.status == ProductDeleteResult::InUse) {
        SoundMessageDlg(ProductInUseMessage(r.use), MsgKind::Warning, mbOK);
        return;
    }
    if (r.status == ProductDeleteResult::Failed) {
        SoundMessageDlg(QStringLiteral("Record delete failed!")
                + (r.error.isEmpty() ? QString() : QStringLiteral("\n\n") + r.error),
            MsgKind::Error, mbOK);
        return;
    }
    // After a delete, the row is dropped, the fields are cleared and disabled, and the tree is
    // rebuilt without the product.
    productRow().close();
    clearFields();
    enableControls(false);
    RefreshList();
}
