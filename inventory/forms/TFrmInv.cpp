/*
 * Builds the Add Product window and saves a new product from it. The constructor lays out a field
 * grid, a side column with the supplier and vehicle lists and a photo box, and a button row, then
 * fills the lists from the database. Picking a category reloads the sub-categories. Add checks the
 * compulsory fields, collects the entries into a ProductInput through readInput, inserts it, sets
 * the re-selection targets and resets the form through ClearAll. The photo's bytes wait in m_photo
 * from loading until the insert, and the layout pointers stay available to a window built on this
 * one.
 */
#include "inventory/forms/TFrmInv.h"

#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/core/ListReaders.h"
#include "inventory/core/ProductLogic.h"
#include "inventory/core/StockIds.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::inv;
using namespace zo::ui;

namespace {

// A red asterisk for a compulsory field; the constructor puts one after each required field and
// one before the "Compulsory field" note.
QLabel* redStar(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("*"), parent);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

// Appends one entry per row: the name, with the id as the entry's value.
void addItems(QComboBox* combo, const IdNameList& rows)
{
    // Entries are added in the order of rows; an empty list adds nothing and leaves the combo as
    // it was.
    for (const IdName& row : rows)
        combo->addItem(row.name, row.id);
}

// Joins the ids of the selected entries, in list order, each led by ";": suppliers 3 and 7 give
// ";3;7". For vehicles each entry gives its maker and model ids joined by "-" (maker 2, model 15
// gives ";2-15"), read from the two data roles that fillLists sets. No selection gives an empty
// string.
QString separatorLedIds(const QListWidget* list, bool vehicles)
{
    QString out;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        if (!item->isSelected())
            continue;
        if (vehicles)
            out += ";" + item->data(Qt::UserRole).toString() + "-" + item->data(Qt::UserRole + 1).toString();
        else
            out += ";" + item->data(Qt::UserRole).toString();
    }
    return out;
}

} // namespace

TFrmInv::TFrmInv(ZoConnection& db, QWidget* parent, bool vehicleVc)
    : QWidget(parent)
    , m_db(db)
{
    SetUpModuleWindow(this, QStringLiteral("FrmInv"), QStringLiteral("Inventory"));

    auto* root = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    m_columns = columns;
    root->addLayout(columns);
    auto* g = new QGridLayout;
    m_fields = g;
    columns->addLayout(g, 2);
    // The grid row that the lambdas below place into; they capture it by reference, so each ++row
    // moves the next pair of fields one row down.
    int row = 0;
    // Columns: caption, field, a gap, caption, field, unit. A required field's red mark stands
    // right after the field, in the field's own cell, so that it cannot be read as marking the
    // next caption.
    g->setColumnStretch(1, 1);
    // The two field columns share the spare width, while column 2 keeps at least 12 pixels as the
    // gap between the left and right halves.
    g->setColumnStretch(4, 1);
    g->setColumnMinimumWidth(2, 12);
    g->setColumnMinimumWidth(4, 100);
    // Puts the caption at col and the field at col + 1, where col is 0 for the left half and 3 for
    // the right. A required field goes into a small row layout, stretched, with the star after it.
    auto place = [&](const QString& label, QWidget* field, bool required, int col) {
        g->addWidget(CaptionLabel(label, this, field), row, col);
        if (!required) {
            g->addWidget(field, row, col + 1);
            return;
        }
        auto* cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(field, 1);
        cell->addWidget(redStar(this));
        g->addLayout(cell, row, col + 1);
    };
    auto edit = [&](const QString& label, const char* name, bool required, int col = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        place(label, e, required, col);
        return e;
    };
    auto combo = [&](const QString& label, const char* name, bool required, int col = 0) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        place(label, c, required, col);
        return c;
    };
    // The required fields here (category, brand, unit, cost price and minimum price) are the same
    // five that btnAddClick checks before saving.
    cbxCategory = combo(QStringLiteral("Category:"), "cbxCategory", true);
    cbxSubcategory = combo(QStringLiteral("Sub-Category"), "cbxSubcategory", false, 3);
    ++row;
    cbxBrand = combo(QStringLiteral("Brand:"), "cbxBrand", true);
    edtPartID = edit(QStringLiteral("Vendor Part ID:"), "edtPartID", false, 3);
    ++row;
    // Description has a plain caption and spans columns 1 to 4, across both halves of the grid.
    g->addWidget(new QLabel(QStringLiteral("Description:"), this), row, 0);
    edtDescription = new QLineEdit(this);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    g->addWidget(edtDescription, row, 1, 1, 4);
    ++row;
    edtUnitMeasure = edit(QStringLiteral("Unit of Measurement:"), "edtUnitMeasure", true);
    edtWeight = edit(QStringLiteral("Volume:"), "edtWeight", false, 3);
    // Column 5 holds the unit shown beside the Volume field.
    g->addWidget(new QLabel(QStringLiteral("liters"), this), row, 5);
    ++row;
    edtCostPrice = edit(QStringLiteral("Cost Price (RM):"), "edtCostPrice", true);
    edtUnitPrice = edit(QStringLiteral("Unit Price (RM):"), "edtUnitPrice", false, 3);
    ++row;
    edtMinPrice = edit(QStringLiteral("Min. Price (RM)"), "edtMinPrice", true);
    edtPerMinPrice = edit(QStringLiteral("% of Min Price"), "edtPerMinPrice", false, 3);
    ++row;
    edtTagPrice = edit(QStringLiteral("Tag Price (RM):"), "edtTagPrice", false);
    edtQtyMaintain = edit(QStringLiteral("Qty to Maintain:"), "edtQtyMaintain", false, 3);
    ++row;
    cbxMadeCountry = combo(QStringLiteral("Made in:"), "cbxMadeCountry", false);
    edtDisplayLocation = edit(QStringLiteral("Location:"), "edtDisplayLocation", false, 3);
    ++row;
    edtVC = edit(QStringLiteral("Tag Remark 1:"), "edtVC", false);
    edtTagPriceRemark = edit(QStringLiteral("Tag Remark 2:"), "edtTagPriceRemark", false, 3);
    ++row;
    edtSupplierCode = edit(QStringLiteral("Price Code"), "edtSupplierCode", false);
    ++row;
    g->addWidget(new QLabel(QStringLiteral("User Remark"), this), row, 0);
    // Each edit takes no more than its column holds.
    for (const auto& [e, column] : { std::pair { edtPartID, "VENDOR_PART_ID" },
             std::pair { edtDescription, "DESCRIPTION" }, std::pair { edtUnitMeasure, "UNIT_MEASURE" },
             std::pair { edtDisplayLocation, "DISPLAY_LOCATION" }, std::pair { edtVC, "VC_REMARK" },
             std::pair { edtTagPriceRemark, "REMARK" }, std::pair { edtSupplierCode, "SUPPLIER_CODE" } })
        e->setMaxLength(ProductTextSize(column));
    // All the amount fields share one length limit, and the quantity field has its own.
    for (QLineEdit* e : { edtWeight, edtCostPrice, edtUnitPrice, edtMinPrice, edtPerMinPrice, edtTagPrice })
        e->setMaxLength(kAmountTextSize);
    edtQtyMaintain->setMaxLength(kQuantityTextSize);
    memRemark = new QPlainTextEdit(this);
    memRemark->setObjectName(QStringLiteral("memRemark"));
    // The remark memo is held to 60 pixels high, and like Description it spans both halves.
    memRemark->setMaximumHeight(60);
    g->addWidget(memRemark, row, 1, 1, 4);
    ++row;
    auto* note = new QHBoxLayout;
    note->addWidget(redStar(this));
    note->addWidget(new QLabel(QStringLiteral("Compulsory field"), this));
    note->addStretch();
    g->addLayout(note, row, 0, 1, 3);
    // The first free grid row after the note, where a window built on this one can add fields.
    m_nextFieldRow = row + 1;

    auto* side = new QVBoxLayout;
    columns->addLayout(side, 1);
    side->addWidget(new QLabel(QStringLiteral("Suppliers:"), this));
    lbxSupplier = new QListWidget(this);
    lbxSupplier->setObjectName(QStringLiteral("lbxSupplier"));
    // Extended selection lets Ctrl and Shift pick several entries; readInput turns each selected
    // entry into one id in the saved list.
    lbxSupplier->setSelectionMode(QAbstractItemView::ExtendedSelection);
    side->addWidget(lbxSupplier);
    side->addWidget(new QLabel(QStringLiteral("For use with vehicles:"), this));
    lbxVehicle = new QListWidget(this);
    lbxVehicle->setObjectName(QStringLiteral("lbxVehicle"));
    lbxVehicle->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Long entries wrap onto a second line instead of hiding behind a scroll bar.
    for (QListWidget* list : { lbxSupplier, lbxVehicle }) {
        list->setWordWrap(true);
        list->setResizeMode(QListView::Adjust);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    side->addWidget(lbxVehicle);
    auto* hint = new QLabel(QStringLiteral("(Hold down Ctrl key to select multiple items)"), this);
    hint->setWordWrap(true);
    side->addWidget(hint);
    auto* photoBox = new QGroupBox(QStringLiteral("Product Photo"), this);
    auto* pl = new QVBoxLayout(photoBox);
    imgPhoto = new QLabel(photoBox);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    // The photo is shown scaled into this fixed 160×120 box.
    imgPhoto->setFixedSize(160, 120);
    imgPhoto->setAlignment(Qt::AlignCenter);
    pl->addWidget(imgPhoto);
    auto* pb = new QHBoxLayout;
    btnLoadPhoto = new QPushButton(QStringLiteral("L&oad"), photoBox);
    btnLoadPhoto->setObjectName(QStringLiteral("btnLoadPhoto"));
    btnClearPhoto = new QPushButton(QStringLiteral("Clea&r"), photoBox);
    btnClearPhoto->setObjectName(QStringLiteral("btnClearPhoto"));
    pb->addWidget(btnLoadPhoto);
    pb->addWidget(btnClearPhoto);
    pl->addLayout(pb);
    side->addWidget(photoBox);

    auto* buttons = new QHBoxLayout;
    m_buttons = buttons;
    buttons->addStretch();
    btnAdd = new QPushButton(QStringLiteral("&Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnClear = new QPushButton(QStringLiteral("C&lear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnClear);
    buttons->addWidget(btnClose);
    root->addLayout(buttons);

    // Weight and the prices accept digits and points and the quantity only digits. The percentage
    // gets the DigitsOnePoint mode and is checked further when it loses focus.
    for (QLineEdit* e : { edtWeight, edtUnitPrice, edtCostPrice, edtMinPrice, edtTagPrice })
        InstallKeyFilter(e, KeyFilterMode::DigitsAndPoints);
    InstallKeyFilter(edtQtyMaintain, KeyFilterMode::Digits);
    InstallKeyFilter(edtPerMinPrice, KeyFilterMode::DigitsOnePoint);
    // The form watches the percentage edit itself, so eventFilter sees the edit's focus-out.
    edtPerMinPrice->installEventFilter(this);
    // An emptied Tag Price becomes "0", selected, so the next digit typed replaces it. The setText
    // emits textChanged again with a non-empty text, so it stops there, and ClearAll's clear()
    // also returns the field to "0" this way.
    connect(edtTagPrice, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) {
            edtTagPrice->setText(QStringLiteral("0"));
            edtTagPrice->selectAll();
        }
    });
    // activated fires only for a user's choice and not for setCurrentIndex, so the resets in
    // fillLists and ClearAll do not reload the sub-categories.
    connect(cbxCategory, &QComboBox::activated, this, &TFrmInv::categorySelected);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmInv::btnAddClick);
    connect(btnClear, &QPushButton::clicked, this, &TFrmInv::ClearAll);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnClearPhoto, &QPushButton::clicked, this, &TFrmInv::clearPhoto);
    // An empty name from a cancelled dialog loads nothing and keeps the current photo.
    connect(btnLoadPhoto, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), QString(), QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
        if (!file.isEmpty())
            loadPhotoFile(file);
    });

    // The lists are filled once the widgets and connections exist; the defaults then set "PC" as
    // the unit and "0" as the tag price.
    fillLists(vehicleVc);
    edtUnitMeasure->setText(QStringLiteral("PC"));
    edtTagPrice->setText(QStringLiteral("0"));
}

TFrmInv::~TFrmInv() = default;

void TFrmInv::fillLists(bool vehicleVc)
{
    addItems(cbxCategory, ReadCategories(m_db));
    for (const IdName& supplier : ReadSuppliers(m_db)) {
        auto* item = new QListWidgetItem(supplier.name, lbxSupplier);
        item->setData(Qt::UserRole, supplier.id);
    }
    // A blank entry with value 0 stands first, so the user can choose no country after having
    // picked one.
    cbxMadeCountry->addItem(QString(), 0);
    addItems(cbxMadeCountry, ReadCountries(m_db));
    for (const VehicleFitment& v : ReadVehicleFitments(m_db, vehicleVc)) {
        auto* item = new QListWidgetItem(v.text, lbxVehicle);
        item->setData(Qt::UserRole, v.makerId);
        item->setData(Qt::UserRole + 1, v.modelId);
    }
    addItems(cbxBrand, ReadBrands(m_db));
    // All three combos hold their items but start with none chosen.
    cbxCategory->setCurrentIndex(-1);
    cbxBrand->setCurrentIndex(-1);
    cbxMadeCountry->setCurrentIndex(-1);
}

void TFrmInv::categorySelected()
{
    // The list is cleared first, so a category without sub-categories leaves it empty.
    cbxSubcategory->clear();
    const int cat = ComboValue(cbxCategory);
    // A negative value from ComboValue adds no sub-categories.
    if (cat < 0)
        return;
    addItems(cbxSubcategory, ReadSubCategories(m_db, cat));
    // No sub-category is preselected, so readInput uses the category until the user picks one.
    cbxSubcategory->setCurrentIndex(-1);
}

bool TFrmInv::eventFilter(QObject* watched, QEvent* event)
{
    // When the percentage edit loses focus, an empty text becomes "0.00" and a text that is no
    // number pulls the focus back. A value above 100 becomes "100" (e.g. "150" gives "100"), and
    // any other value stays as typed.
    if (watched == edtPerMinPrice && event->type() == QEvent::FocusOut) {
        const QString t = edtPerMinPrice->text();
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (t.isEmpty())
            edtPerMinPrice->setText(QStringLiteral("0.00"));
        else if (!ok)
            edtPerMinPrice->setFocus();
        else if (v > 100)
            edtPerMinPrice->setText(QStringLiteral("100"));
    }
    // The event is passed on rather than consumed, so the focus change still goes through unless
    // setFocus took it back.
    return QWidget::eventFilter(watched, event);
}

bool TFrmInv::loadPhotoFile(const QString& path)
{
    // A file that cannot be opened leaves bytes empty and gets the same message as one that does
    // not decode as JPEG.
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, "JPEG")) {
        SoundMessageDlg("'" + path + "' is not a JPEG picture!", MsgKind::Error, mbOK);
        // On failure the previous photo and m_photo stay as they were.
        return false;
    }
    // The bytes are kept as read, not re-encoded; only the shown pixmap is scaled to the label
    // with its aspect kept, e.g. 640×480 gives 160×120.
    m_photo = bytes;
    imgPhoto->setPixmap(
        QPixmap::fromImage(image).scaled(imgPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void TFrmInv::setPhoto(const QByteArray& jpeg)
{
    QImage image;
    // Data that is empty or no JPEG clears both the shown picture and m_photo.
    if (jpeg.isEmpty() || !image.loadFromData(jpeg, "JPEG")) {
        clearPhoto();
        return;
    }
    m_photo = jpeg;
    imgPhoto->setPixmap(
        QPixmap::fromImage(image).scaled(imgPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmInv::clearPhoto()
{
    m_photo.clear();
    imgPhoto->clear();
}

ProductInput TFrmInv::readInput() const
{
    ProductInput p;
    p.vendorPartId = edtPartID->text();
    p.brandId = ComboValue(cbxBrand);
    p.description = edtDescription->text();
    const int subCategory = ComboValue(cbxSubcategory);
    // A chosen sub-category is saved as the product's category; otherwise the main category's id
    // is used.
    p.categoryId = subCategory >= 0 ? subCategory : ComboValue(cbxCategory);
    // Suppliers become ";id" entries and vehicles ";maker-model" entries, one for each selected
    // row.
    p.supplierIds = separatorLedIds(lbxSupplier, false);
    p.unitMeasure = edtUnitMeasure->text();
    p.weight = edtWeight->text();
    p.costPrice = edtCostPrice->text();
    p.unitPrice = edtUnitPrice->text();
    p.qtyMaintain = edtQtyMaintain->text();
    p.remark = edtTagPriceRemark->text();
    p.madeCountryId = ComboValue(cbxMadeCountry);
    p.displayLocation = edtDisplayLocation->text();
    p.forVehicleIds = separatorLedIds(lbxVehicle, true);
    p.tagPrice = edtTagPrice->text();
    p.minPrice = edtMinPrice->text();
    p.minPricePercent = edtPerMinPrice->text();
    p.supplierCode = edtSupplierCode->text();
    p.userRemark = memRemark->toPlainText();
    p.vcRemark = edtVC->text();
    p.photo = m_photo;
    return p;
}

void TFrmInv::btnAddClick()
{
    // The targets are reset first, so a refused or failed insert leaves all four at -1.
    targetCategory = targetSubCategory = targetBrand = targetProduct = -1;
    // These are the five starred fields; any one empty or unchosen stops the save before anything
    // changes.
    if (ComboValue(cbxCategory) < 0 || ComboValue(cbxBrand) < 0 || edtUnitMeasure->text().isEmpty()
        || edtCostPrice->text().isEmpty() || edtMinPrice->text().isEmpty()) {
        SoundMessageDlg(QStringLiteral("Please fill in the compulsory fields before proceeding!"),
            MsgKind::Warning, mbOK);
        return;
    }
    // Optional figures left empty are saved as 0 (and shown so), once the form is complete.
    for (QLineEdit* e : { edtWeight, edtUnitPrice, edtQtyMaintain, edtPerMinPrice })
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    // The wait cursor is set and events are processed so it shows before InsertProduct blocks. It
    // is restored right after the call, before any message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    const ProductInput p = readInput();
    // The sub-category is read now because ClearAll empties its choice at the end.
    const int subCategory = ComboValue(cbxSubcategory);

    const ProductSaveResult r = InsertProduct(m_db, p);
    QApplication::restoreOverrideCursor();
    if (r.id < 0) {
        // The entries stay in the form so that the cashier can put right what the database refused.
        LogEvent(QStringLiteral("Error while adding product details."), QStringLiteral("Inventory"), 3);
        // The database's error text follows after a blank line only when InsertProduct returned
        // one.
        SoundMessageDlg(QStringLiteral("Error occurred while adding product details!")
                + (r.error.isEmpty() ? QString() : QStringLiteral("\n\n") + r.error),
            MsgKind::Error, mbOK);
        return;
    } else {
        // These let the caller re-select the new product; targetSubCategory stays -1 when no
        // sub-category was chosen.
        targetProduct = r.id;
        targetCategory = ComboValue(cbxCategory);
        if (subCategory >= 0)
            targetSubCategory = subCategory;
        targetBrand = p.brandId;
        // A failed photo is reported on its own, and the product stays added.
        if (r.photoFailed)
            SoundMessageDlg(QStringLiteral("Photo insert error!"), MsgKind::Error, mbOK);
        // The new product's stock id is looked up by its id for the log entry and the message.
        const QString stockId = StockIdOf(m_db, r.id);
        LogEvent("New product '" + stockId + "' added.", QStringLiteral("Inventory"), 3);
        SoundMessageDlg("New product '" + stockId + "' added!", MsgKind::Information, mbOK);
    }
    QApplication::processEvents();
    // Only a successful insert gets this far, so only then is the form reset.
    ClearAll();
}

void TFrmInv::ClearAll()
{
    // Tag Price is cleared as well, and its textChanged handler then puts "0" back.
    for (QLineEdit* e :
        { edtPartID, edtDescription, edtWeight, edtDisplayLocation, edtCostPrice, edtUnitPrice, edtTagPrice,
            edtQtyMaintain, edtTagPriceRemark, edtSupplierCode, edtMinPrice, edtVC })
        e->clear();
    memRemark->clear();
    // These are the construction defaults, plus "0" for the percentage.
    edtUnitMeasure->setText(QStringLiteral("PC"));
    edtPerMinPrice->setText(QStringLiteral("0"));
    cbxCategory->setCurrentIndex(-1);
    cbxSubcategory->setCurrentIndex(-1);
    cbxBrand->setCurrentIndex(-1);
    cbxMadeCountry->setCurrentIndex(-1);
    lbxSupplier->clearSelection();
    lbxVehicle->clearSelection();
    clearPhoto();
    // Brings the form back to the front after the message dialog.
    raise();
    activateWindow();
}
