/*
 * Runs the stock return window. A supplier is picked, then products are either listed for that
 * supplier, row by row and with a Stop option, or found by stock id or vendor part id. Chosen
 * products are copied into the sgdReturn grid at cost price with a quantity of 1. Quantities are
 * edited through one spin box laid over the Qty cell: leaving it writes the value back, and a
 * value of 0 removes the row. Each change ends in RefreshAmount, which recomputes the current
 * row's amount, renumbers the rows, shows the total and updates the buttons. Confirm builds a
 * debit note request from the grid's product rows, records it, previews the note and starts a new
 * return.
 */
#include "inventory/forms/TfrmReturnStock.h"

#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/core/DebitNotes.h"
#include "inventory/core/ListReaders.h"
#include "inventory/core/StockIds.h"
#include "report/ReportLaunch.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::inv;
using namespace zo::ui;

// Kept as a static so that PrintNote can read the id btnDoneClick has just stored; it is set only
// after a note has been recorded.
int TfrmReturnStock::lastDebitNoteId = 0;

namespace {

// Column order of lvwResult. The ResQty column also carries the product id in its UserRole data,
// which addItem reads back.
enum ResultColumn { ResStockId, ResQty, ResCategory, ResBrand, ResDescription, ResRemark, ResVehicles };
// Column order of sgdReturn. GridColumns is the column count (6) and must stay last. A row's
// product id lives in the UserRole data of its ColStockId cell, and a row without one is the empty
// entry row.
enum GridColumn { ColNo, ColStockId, ColDescription, ColQty, ColUnitPrice, ColAmount, GridColumns };

// The grid holds at most this many rows, the empty one included (99 items).
constexpr int kMaxGridRows = 99;

// The List button switches between these two captions while a listing runs, and a click on it
// while it reads Stop cancels the listing.
const QString kListCaption = QStringLiteral("&List Products");
const QString kStopCaption = QStringLiteral("&Stop");

void warn(const QString& text)
{
    SoundMessageDlg(text, MsgKind::Warning, mbOK);
}

// Builds one lvwResult row from a candidate, hiding the product id in the Qty column so that it
// travels with the visible row.
QTreeWidgetItem* resultItem(const ReturnCandidate& p)
{
    auto* item = new QTreeWidgetItem(QStringList {
        p.stockId, QString::number(p.qty), p.category, p.brand, p.description, p.remark, p.vehicles });
    item->setData(ResQty, Qt::UserRole, p.productId);
    item->setTextAlignment(ResQty, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Grid cells can be selected but never edited in place; quantities change only through speQty.
QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* c = new QTableWidgetItem(text);
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    c->setTextAlignment(int(align));
    return c;
}

} // namespace

TfrmReturnStock::TfrmReturnStock(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    SetUpModuleWindow(this, QStringLiteral("frmReturnStock"), QStringLiteral("Stock Return"), 493);
    resize(800, 493);

    auto* find = new QGridLayout;
    cbxSupplier = AddCaptioned<QComboBox>(find, this, QStringLiteral("Supplier &Name:"), "cbxSupplier", 0, 0);
    cbxSupplier->setEditable(false);
    cbxSupplier->setMinimumWidth(220);
    btnList = Named(new QPushButton(kListCaption, this), "btnList");
    btnList->setEnabled(false);
    find->addWidget(btnList, 0, 2);
    edtStockID = AddCaptioned<QLineEdit>(find, this, QStringLiteral("S&tock ID:"), "edtStockID", 0, 3);
    edtVendorPartID
        = AddCaptioned<QLineEdit>(find, this, QStringLiteral("&Vendor Part ID:"), "edtVendorPartID", 0, 5);
    find->setColumnStretch(1, 1);

    lvwResult = Named(new QTreeWidget(this), "lvwResult");
    lvwResult->setRootIsDecorated(false);
    lvwResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwResult->setHeaderLabels(
        { "Stock ID", "Qty", "Category", "Brand", "Description", "Remark", "Vehicles" });
    lvwResult->headerItem()->setTextAlignment(ResQty, Qt::AlignRight | Qt::AlignVCenter);
    const int resultWidths[] = { 90, 40, 100, 90, 200, 120, 150 };
    for (int c = 0; c < 7; ++c)
        lvwResult->setColumnWidth(c, resultWidths[c]);
    WidenToCaptions(lvwResult->header());
    lvwResult->header()->setSectionsClickable(false);
    lvwResult->setSortingEnabled(false);

    auto* addRow = new QHBoxLayout;
    addRow->addStretch(1);
    bbnAdd = AddButton(addRow, this, QStringLiteral("&Add"), "bbnAdd");
    bbnAdd->setEnabled(false);

    // The grid starts with one empty row. addItem fills that row first and inserts another only
    // once the last row holds a product.
    sgdReturn = Named(new QTableWidget(1, GridColumns, this), "sgdReturn");
    sgdReturn->setHorizontalHeaderLabels({ "No.", "Stock ID", "Description", "Qty", "Unit Price", "Amount" });
    sgdReturn->verticalHeader()->hide();
    sgdReturn->verticalHeader()->setDefaultSectionSize(20);
    sgdReturn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgdReturn->setSelectionMode(QAbstractItemView::SingleSelection);
    sgdReturn->setTabKeyNavigation(true);
    const int gridWidths[] = { 26, 87, 425, 54, 77, 105 };
    for (int c = 0; c < GridColumns; ++c)
        sgdReturn->setColumnWidth(c, gridWidths[c]);
    WidenToCaptions(sgdReturn->horizontalHeader());
    // speQty is a child of the grid's viewport so that cellSelected can place it exactly over a
    // Qty cell; it stays hidden until such a cell of a product row is chosen.
    speQty = Named(new QSpinBox(sgdReturn->viewport()), "speQty");
    // A value of 0 is allowed because leaveQty treats it as removing the row; cellSelected later
    // lowers the maximum to the product's stock.
    speQty->setRange(0, 9999);
    speQty->setValue(1);
    speQty->setButtonSymbols(QAbstractSpinBox::NoButtons);
    speQty->hide();

    auto* bottom = new QGridLayout;
    mmoRemark = AddCaptioned<QPlainTextEdit>(bottom, this, QStringLiteral("&Remark:"), "mmoRemark", 0, 0);
    SetMemoLines(mmoRemark, 3);
    pnlTotal = SunkenPanel(this, "pnlTotal", Qt::AlignRight, QStringLiteral("0.00"));
    pnlTotal->setMinimumWidth(120);
    bottom->addWidget(CaptionLabel(QStringLiteral("Total:"), this), 0, 2, Qt::AlignTop);
    bottom->addWidget(pnlTotal, 0, 3, Qt::AlignTop);
    bottom->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = AddButton(buttons, this, QStringLiteral("&Close"), "btnClose");
    btnClear = AddButton(buttons, this, QStringLiteral("Cl&ear"), "btnClear");
    btnDone = AddButton(buttons, this, QStringLiteral("C&onfirm"), "btnDone");
    btnDone->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(find);
    layout->addWidget(lvwResult, 3);
    layout->addLayout(addRow);
    layout->addWidget(sgdReturn, 4);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    FillCombo(cbxSupplier, ReadSuppliers(m_db));
    // No supplier is preselected, so List and Confirm stay disabled until the user chooses one.
    cbxSupplier->setCurrentIndex(-1);

    connect(cbxSupplier, &QComboBox::currentIndexChanged, this, [this] { updateButtons(); });
    connect(btnList, &QPushButton::clicked, this, &TfrmReturnStock::btnListClick);
    connect(edtStockID, &QLineEdit::returnPressed, this, [this] { findProduct(Source::StockIdEdit); });
    connect(
        edtVendorPartID, &QLineEdit::returnPressed, this, [this] { findProduct(Source::VendorPartIdEdit); });
    connect(bbnAdd, &QPushButton::clicked, this, [this] { addItem(Source::List); });
    connect(lvwResult, &QTreeWidget::itemDoubleClicked, this, [this] { addItem(Source::List); });
    // Add is offered only while a result is current and the grid has fewer than kMaxGridRows rows.
    connect(lvwResult, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item) { bbnAdd->setEnabled(item && sgdReturn->rowCount() < kMaxGridRows); });
    connect(sgdReturn, &QTableWidget::currentCellChanged, this,
        [this](int row, int column) { cellSelected(row, column); });
    connect(speQty, &QSpinBox::valueChanged, this, &TfrmReturnStock::qtyEdited);
    connect(btnDone, &QPushButton::clicked, this, &TfrmReturnStock::btnDoneClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmReturnStock::btnClearClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmReturnStock::btnCloseClick);
    // Both filters feed eventFilter. Enter in the list adds the item, and Enter, Tab or focus loss
    // in speQty commits the quantity.
    lvwResult->installEventFilter(this);
    speQty->installEventFilter(this);

    SetTabOrder({ cbxSupplier, btnList, edtStockID, edtVendorPartID, lvwResult, bbnAdd, sgdReturn, mmoRemark,
        btnClose, btnClear, btnDone });
    cbxSupplier->setFocus();
}

// Returning true swallows Enter or Tab so the list or spin box does not also act on them. A
// focus-out is passed on after leaveQty so that the spin box still receives it.
bool TfrmReturnStock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwResult && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lvwResult->currentItem()) {
            addItem(Source::List);
            return true;
        }
    }
    if (watched == speQty) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
                leaveQty();
                return true;
            }
        }
        // Only a visible spin box commits. leaveQty hides it before anything else, so the focus
        // change caused by hiding it does not commit a second time.
        if (event->type() == QEvent::FocusOut && speQty->isVisible())
            leaveQty();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmReturnStock::updateButtons()
{
    // List needs a supplier. Confirm needs a supplier and a non-zero total, so a grid holding only
    // the empty row cannot be confirmed.
    btnList->setEnabled(ComboValue(cbxSupplier) != kNoId);
    btnDone->setEnabled(ComboValue(cbxSupplier) != kNoId && total() != zo::Money());
}

// btnList and the grid are left out, so the List button stays usable as Stop while a listing runs.
void TfrmReturnStock::EnableControls(bool on)
{
    for (QWidget* w :
        std::initializer_list<QWidget*> { edtStockID, edtVendorPartID, lvwResult, btnClose, btnClear })
        w->setEnabled(on);
}

void TfrmReturnStock::btnListClick()
{
    // A second click during a listing only raises m_stop. The listing callback checks it after
    // adding its next row and ends the listing.
    if (m_listing) {
        m_stop = true;
        return;
    }
    edtStockID->clear();
    edtVendorPartID->clear();
    m_stop = false;
    m_listing = true;
    btnList->setText(kStopCaption);
    // The listing runs from the event loop after this handler returns. A later click on the button
    // then reaches btnListClick through the callback's processEvents, as a Stop request.
    QTimer::singleShot(1, this, [this] {
        RefreshStock();
        m_listing = false;
        btnList->setText(kListCaption);
    });
}

// Fills lvwResult with the supplier's products one at a time. The callback adds and re-sorts each
// row and pumps events so the window stays responsive. It returns false to end the listing once
// Stop or Close has been pressed.
void TfrmReturnStock::RefreshStock()
{
    const int supplierId = ComboValue(cbxSupplier);
    if (supplierId == kNoId) {
        warn(QStringLiteral("Please select a supplier first!"));
        return;
    }
    QString error;
    bool ok = true;
    {
        BusyCursor busy;
        lvwResult->clear();
        EnableControls(false);
        ok = ListSupplierProducts(
            m_db, supplierId,
            [this](const ReturnCandidate& p) {
                lvwResult->addTopLevelItem(resultItem(p));
                lvwResult->sortItems(ResStockId, Qt::AscendingOrder);
                QApplication::processEvents();
                return !m_stop && !m_closing;
            },
            &error);
        // After a close during the listing the widgets are left alone, and no message or focus
        // change follows.
        if (!m_closing)
            EnableControls(true);
    }
    // Focus moves to the list only when the listing ran to its end without a stop or an error.
    if (!ok && !m_closing)
        SoundMessageDlg(
            QStringLiteral("The products could not be listed!\n\n") + error, MsgKind::Error, mbOK);
    else if (!m_stop && !m_closing)
        lvwResult->setFocus();
}

// Looks up products by whichever edit box received Enter. The other box is cleared first, so
// FindReturnProducts gets a single criterion. When something is found, the first result is made
// current and added at once, so a repeated scan raises its quantity; the box is then cleared for
// the next scan. Focus returns to the box either way.
void TfrmReturnStock::findProduct(Source source)
{
    QLineEdit* from = source == Source::StockIdEdit ? edtStockID : edtVendorPartID;
    (source == Source::StockIdEdit ? edtVendorPartID : edtStockID)->clear();
    QString error;
    {
        BusyCursor busy;
        lvwResult->clear();
        EnableControls(false);
        for (const ReturnCandidate& p :
            FindReturnProducts(m_db, edtStockID->text(), edtVendorPartID->text(), &error))
            lvwResult->addTopLevelItem(resultItem(p));
        EnableControls(true);
    }
    if (!error.isEmpty())
        SoundMessageDlg(QStringLiteral("The product could not be read!\n\n") + error, MsgKind::Error, mbOK);
    if (lvwResult->topLevelItemCount() > 0) {
        lvwResult->setCurrentItem(lvwResult->topLevelItem(0));
        addItem(source);
        from->clear();
    }
    from->setFocus();
}

// Returns the product id of a grid row, or 0 for the empty row or an empty cell.
int TfrmReturnStock::gridProduct(int row) const
{
    const QTableWidgetItem* c = sgdReturn->item(row, ColStockId);
    return c ? c->data(Qt::UserRole).toInt() : 0;
}

int TfrmReturnStock::itemRows() const
{
    int n = 0;
    for (int r = 0; r < sgdReturn->rowCount(); ++r)
        n += gridProduct(r) > 0 ? 1 : 0;
    return n;
}

// Adds the current result to the grid. A product already in the grid is refused when it comes from
// the list. From a scan its quantity goes up by 1 while the listed stock allows it: with stock 3,
// a grid quantity of 2 becomes 3, and the next scan warns instead.
void TfrmReturnStock::addItem(Source source)
{
    QTreeWidgetItem* chosen = lvwResult->currentItem();
    if (!chosen)
        return;
    // The out-of-stock test compares the Qty text, so only a shown stock of exactly 0 is refused.
    if (chosen->text(ResQty) == QLatin1String("0")) {
        warn(QStringLiteral("The selected item is out of stock!"));
        return;
    }
    const int productId = chosen->data(ResQty, Qt::UserRole).toInt();
    for (int r = 0; r < sgdReturn->rowCount(); ++r) {
        if (gridProduct(r) != productId)
            continue;
        if (source == Source::List) {
            warn(QStringLiteral("The selected item is already added!"));
            return;
        }
        const int qty = sgdReturn->item(r, ColQty)->text().toInt();
        // topLevelItem(0) is the item findProduct has just made current, and findProduct is the
        // only path that reaches here with a scan source.
        if (lvwResult->topLevelItem(0)->text(ResQty).toInt() > qty) {
            sgdReturn->item(r, ColQty)->setText(QString::number(qty + 1));
            m_curRow = r;
            m_curCol = ColQty;
            RefreshAmount();
        } else {
            warn(QStringLiteral("No more stock available!"));
        }
        return;
    }
    // Otherwise the product goes into the last row if that row is empty, or into a newly inserted
    // row after it while the grid is below kMaxGridRows.
    int row = sgdReturn->rowCount() - 1;
    if (gridProduct(row) > 0) {
        if (sgdReturn->rowCount() >= kMaxGridRows)
            return;
        sgdReturn->insertRow(++row);
    }
    const std::optional<zo::Money> cost = ReturnUnitPrice(m_db, productId);
    if (!cost) {
        SoundMessageDlg(
            QStringLiteral("The cost price of the product could not be read!"), MsgKind::Error, mbOK);
        return;
    }
    auto* stockId = cell(chosen->text(ResStockId));
    stockId->setData(Qt::UserRole, productId);
    sgdReturn->setItem(row, ColNo, cell(QString::number(row + 1)));
    sgdReturn->setItem(row, ColStockId, stockId);
    sgdReturn->setItem(
        row, ColDescription, cell(chosen->text(ResDescription) + QLatin1Char(' ') + chosen->text(ResRemark)));
    sgdReturn->setItem(row, ColQty, cell(QStringLiteral("1"), Qt::AlignRight | Qt::AlignVCenter));
    // Unit price and starting amount are both the return price at quantity 1.
    sgdReturn->setItem(row, ColUnitPrice, cell(cost->toText(), Qt::AlignRight | Qt::AlignVCenter));
    sgdReturn->setItem(row, ColAmount, cell(cost->toText(), Qt::AlignRight | Qt::AlignVCenter));
    lvwResult->setCurrentItem(lvwResult->topLevelItem(0));
    // Add stays disabled until the current result changes again, which fires currentItemChanged.
    bbnAdd->setEnabled(false);
    m_curRow = row;
    // m_curRow tells RefreshAmount which row's amount to recompute.
    m_curCol = ColNo;
    sgdReturn->setFocus();
    RefreshAmount();
}

// Records the current cell for RefreshAmount and leaveQty. On a product row's Qty cell it places
// speQty over the cell, loaded with the grid value and capped at the product's current stock,
// where negative stock counts as 0.
void TfrmReturnStock::cellSelected(int row, int column)
{
    m_curRow = row;
    m_curCol = column;
    if (column != ColQty || gridProduct(row) < 1)
        return;
    const QRect rect = sgdReturn->visualItemRect(sgdReturn->item(row, column));
    // Signals are blocked so that loading the maximum and value does not run qtyEdited and rewrite
    // the cell.
    speQty->blockSignals(true);
    speQty->setMaximum(std::max(0, StockQtyOf(m_db, gridProduct(row))));
    speQty->setValue(sgdReturn->item(row, column)->text().toInt());
    speQty->blockSignals(false);
    speQty->setGeometry(rect.adjusted(1, 1, 2, 2));
    speQty->show();
    speQty->setFocus();
    speQty->selectAll();
}

// Live update while typing: the Qty cell, its amount and the total follow the spin box before it
// is left.
void TfrmReturnStock::qtyEdited(int value)
{
    if (!speQty->isVisible() || gridProduct(m_curRow) < 1)
        return;
    sgdReturn->item(m_curRow, ColQty)->setText(QString::number(value));
    RefreshAmount();
}

// Commits the spin box. Empty text counts as 0, and the value never exceeds the maximum. A
// non-zero value is written to the cell. A 0 deletes the row, or, when it is the only row, empties
// its cells so it becomes the entry row again. Example: three rows with row 2 set to 0 leave two
// rows, which RefreshAmount renumbers 1 and 2.
void TfrmReturnStock::leaveQty()
{
    if (!speQty->isVisible())
        return;
    speQty->hide();
    const int row = m_curRow;
    if (gridProduct(row) > 0) {
        const int value = std::min(speQty->cleanText().isEmpty() ? 0 : speQty->value(), speQty->maximum());
        if (value != 0) {
            sgdReturn->item(row, ColQty)->setText(QString::number(value));
        } else if (sgdReturn->rowCount() > 1) {
            sgdReturn->removeRow(row);
            // Clamped so that m_curRow still names a row after the last row has been removed.
            m_curRow = std::min(row, sgdReturn->rowCount() - 1);
        } else {
            for (int c = 0; c < GridColumns; ++c)
                delete sgdReturn->takeItem(row, c);
        }
    }
    sgdReturn->setFocus();
    RefreshAmount();
}

// An unreadable unit price text counts as zero money.
DebitNoteLine TfrmReturnStock::gridLine(int row) const
{
    return DebitNoteLine { gridProduct(row), sgdReturn->item(row, ColStockId)->text(),
        sgdReturn->item(row, ColQty)->text().toInt(),
        zo::Money::parse(sgdReturn->item(row, ColUnitPrice)->text()).value_or(zo::Money()) };
}

QVector<DebitNoteLine> TfrmReturnStock::gridLines() const
{
    QVector<DebitNoteLine> lines;
    for (int r = 0; r < sgdReturn->rowCount(); ++r)
        if (gridProduct(r) > 0)
            lines << gridLine(r);
    return lines;
}

zo::Money TfrmReturnStock::total() const
{
    // Computed from the same gridLines that btnDoneClick sends, so the panel shows the total of
    // the lines to be recorded.
    return DebitNoteTotal(gridLines());
}

void TfrmReturnStock::RefreshAmount()
{
    // Only the current row's amount is recomputed; the other rows keep theirs, since only the
    // current row can have changed.
    if (gridProduct(m_curRow) > 0)
        sgdReturn->item(m_curRow, ColAmount)->setText(gridLine(m_curRow).amount().toText());
    for (int r = 0; r < sgdReturn->rowCount(); ++r)
        if (QTableWidgetItem* no = sgdReturn->item(r, ColNo))
            no->setText(QString::number(r + 1));
    pnlTotal->setText(total().toText());
    updateButtons();
}

void TfrmReturnStock::btnDoneClick()
{
    if (SoundMessageDlg(
            QStringLiteral("Continue to issue this Debit Note?"), MsgKind::Confirmation, mbYes | mbCancel)
        != mrYes)
        return;
    // Commits any pending spin box edit before the grid is read into the request.
    leaveQty();
    DebitNoteRequest request;
    request.supplierId = ComboValue(cbxSupplier);
    request.userId = ZO_SC(GetSessionUserID);
    request.remark = MemoText(mmoRemark);
    request.lines = gridLines();
    DebitNoteResult result;
    {
        BusyCursor busy;
        result = RecordDebitNote(m_db, request);
    }
    // On failure, a failure event is logged when there is one. Stock shortage, a busy state and an
    // open transaction are shown as warnings, and every other status as an error. The grid is kept
    // either way.
    if (!result.ok()) {
        const QString event = DebitNoteFailureEvent(result);
        if (!event.isEmpty())
            LogEvent(event, QStringLiteral("SALE"), 3);
        SoundMessageDlg(DebitNoteNotRecordedMessage(result),
            result.status == DebitNoteStatus::NotEnoughStock || result.status == DebitNoteStatus::Busy
                    || result.status == DebitNoteStatus::TransactionOpen
                ? MsgKind::Warning
                : MsgKind::Error,
            mbOK);
        return;
    }
    // Stored before printing because PrintNote reads the id from lastDebitNoteId.
    lastDebitNoteId = result.debitNoteId;
    // The remark comes from the request so the printed note matches what was recorded. NewReturn
    // then clears the window.
    PrintNote(cbxSupplier->currentText(), request.remark);
    NewReturn();
}

void TfrmReturnStock::PrintNote(const QString& supplierName, const QString& remark)
{
    ReportLaunch launch(&m_db, QStringLiteral("debitnote.fr3"));
    // The report is given a stock-id function, so it can turn a product id, category code and
    // brand code into a stock id through StockIdOf.
    launch.setStockIdFunction([this](int productId, const QString& categoryCode, const QString& brandCode) {
        return StockIdOf(m_db, productId, categoryCode, brandCode);
    });
    for (const auto& [name, value] :
        DebitNoteVariables(lastDebitNoteId, supplierName, ZO_SC(GetSessionUserID), remark))
        launch.setVariable(name, value);
    launch.preview(this);
}

// Clearing the supplier disables List and Confirm through updateButtons. Setting the row count to
// 0 and then 1 discards every cell and leaves the single empty entry row.
void TfrmReturnStock::NewReturn()
{
    cbxSupplier->setCurrentIndex(-1);
    lvwResult->clear();
    speQty->hide();
    speQty->clear();
    sgdReturn->setRowCount(0);
    sgdReturn->setRowCount(1);
    m_curRow = 0;
    m_curCol = 0;
    RefreshAmount();
}

void TfrmReturnStock::btnClearClick()
{
    if (SoundDestructiveDlg(QStringLiteral("Are you sure you want to void this sale?"), MsgKind::Confirmation,
            mbYes | mbCancel)
        == mrYes)
        NewReturn();
}

// Asks only when the grid holds products. m_closing and m_stop make a running listing's callback
// return false, and RefreshStock then touches no widgets.
void TfrmReturnStock::btnCloseClick()
{
    if (itemRows() > 0
        && SoundDestructiveDlg(QStringLiteral("The items of this return have not been issued. Close anyway?"),
               MsgKind::Confirmation, mbYes | mbCancel)
            != mrYes)
        return;
    m_closing = true;
    m_stop = true;
    close();
}
