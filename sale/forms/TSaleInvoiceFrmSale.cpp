// The POS screen's sale half: the sale grid, its editors, totals, and the buttons of the
// bottom band.

#include "sale/forms/TSaleInvoiceFrm.h"

#include "dataaccess/Connection.h"
#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace zo;
using namespace zo::sale;

namespace {

// Order of the sale grid's columns. kGridColumns counts them and also sizes the header labels, the
// widths array and refreshGrid's texts, so a new column needs all of them changed together.
enum GridColumn { gcNo = 0, gcStockId, gcDescription, gcQty, gcAdjustment, gcUnitPrice, gcAmount, kGridColumns };
// Role under which a result list row keeps its index into m_results. bbnAddClick reads the index
// back and checks it against the size of m_results before using it.
constexpr int kResultIndexRole = Qt::UserRole + 1;

// The calls in this file that look up or change stored data pass this connection from the ZO_DA
// binding.
ZoConnection* db() { return ZO_DA(GetConnection); }

QString sbText(const char* s) { return QString::fromLatin1(s); }

}  // namespace

void TSaleInvoiceFrm::buildSaleGrid()
{
    // The grid starts with one row. refreshGrid also keeps at least one, so an empty sale shows a
    // single blank line.
    sgdSale = new QTableWidget(1, kGridColumns, this);
    sgdSale->setObjectName(QStringLiteral("sgdSale"));
    sgdSale->setHorizontalHeaderLabels({ sbText("No."), sbText("Stock ID"), sbText("Description"), sbText("Qty"),
                                         sbText("Adjustment"), sbText("Unit Price"), sbText("Amount") });
    sgdSale->verticalHeader()->hide();
    sgdSale->verticalHeader()->setDefaultSectionSize(20);
    // Cells are never edited in place. The Qty and Adjustment columns get the floating spin box
    // and line edit built below, which sgdSaleSelectCell places over the cell.
    sgdSale->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgdSale->setSelectionMode(QAbstractItemView::SingleSelection);
    sgdSale->setTabKeyNavigation(true);
    sgdSale->horizontalHeader()->setSectionsMovable(true);
    QPalette pal = sgdSale->palette();
    pal.setColor(QPalette::Base, zo::ui::kSkyBlue);
    sgdSale->setPalette(pal);
    // Pixel widths in GridColumn order, from No. (26) to Amount (141).
    const int widths[kGridColumns] = { 26, 100, 300, 50, 70, 70, 141 };
    for (int i = 0; i < kGridColumns; ++i)
        sgdSale->setColumnWidth(i, widths[i]);

    // Parented to the viewport because the geometry it gets from visualRect is given in the
    // viewport's coordinates.
    speQty = new QSpinBox(sgdSale->viewport());
    speQty->setObjectName(QStringLiteral("speQty"));
    // The minimum of 0 lets the user enter 0, which speQtyExit treats as removing the line. The
    // maximum is set for each line from its stock in showQtyEditor.
    speQty->setMinimum(0);
    speQty->setButtonSymbols(QAbstractSpinBox::NoButtons);
    speQty->hide();
    edtDiscount = new QLineEdit(sgdSale->viewport());
    edtDiscount->setObjectName(QStringLiteral("edtDiscount"));
    edtDiscount->hide();

    // m_updatingGrid is true while the code itself resizes the grid or loads the spin box. These
    // handlers ignore the signals that raises, so an editor opens only on a real move.
    connect(sgdSale, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (!m_updatingGrid && row >= 0 && col >= 0)
            sgdSaleSelectCell(row, col);
    });
    // A click on the cell that is already current raises no currentCellChanged, so this handler
    // reopens the editor. It does nothing while an editor is open, so the first click lets that
    // editor close through its focus-out.
    connect(sgdSale, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (!m_updatingGrid && !speQty->isVisible() && !edtDiscount->isVisible())
            sgdSaleSelectCell(row, col);
    });
    // Each change of the spin box writes the quantity into the sale at once and redraws, so the
    // total follows the user's steps. Values loaded by showQtyEditor fall under m_updatingGrid and
    // are not written.
    connect(speQty, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_updatingGrid || !speQty->isVisible())
            return;
        m_sale.setQuantity(m_curRow, v);
        RefreshAmount();
    });
    // textEdited, unlike textChanged, is not raised by setText. So edtDiscountExit writing the
    // bounded value back does not run edtDiscountChange again.
    connect(edtDiscount, &QLineEdit::textEdited, this, [this](const QString& t) { edtDiscountChange(t); });
    // All three route their key and focus events through eventFilter, which handles Enter, Tab,
    // character filtering and closing the editors.
    sgdSale->installEventFilter(this);
    speQty->installEventFilter(this);
    edtDiscount->installEventFilter(this);
}

QWidget* TSaleInvoiceFrm::buildBottomBand()
{
    auto* band = new QWidget(this);
    band->setMinimumHeight(107);
    auto* g = new QGridLayout(band);
    auto button = [band](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), band);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    bbnReceipt = button("bbnReceipt", "&Last Receipt");
    bbnLastPrice = button("bbnLastPrice", "&Last Price");
    // Add History stays off until the sale has a line. sgdSaleSelectCell and bbnAddClick turn it
    // on.
    bbnHistory = button("bbnHistory", "&Add History");
    bbnHistory->setEnabled(false);
    btnReviewHistory = button("btnReviewHistory", "&Recall History");
    bbnVoid = button("bbnVoid", "&Void Sale");
    bbnClose = button("bbnClose", "&Quit");
    bbnCloseSale = button("bbnCloseSale", "&Close Sale");
    // RefreshAmount enables Close Sale whenever the sale's total is not zero.
    bbnCloseSale->setEnabled(false);
    // As the default button, Close Sale takes Enter. eventFilter turns that off while edtStockID
    // has the focus and back on when it leaves.
    bbnCloseSale->setDefault(true);

    auto* totalLabel = new QLabel(QStringLiteral("Total:"), band);
    QFont big = totalLabel->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    totalLabel->setFont(big);
    pnlTotal = new QLabel(QStringLiteral("0.00"), band);
    pnlTotal->setObjectName(QStringLiteral("pnlTotal"));
    pnlTotal->setFont(big);
    pnlTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlTotal->setAutoFillBackground(true);
    QPalette pal = pnlTotal->palette();
    pal.setColor(QPalette::Window, zo::ui::kSkyBlue);
    pnlTotal->setPalette(pal);
    pnlTotal->setMinimumWidth(200);
    // The grand total and overall discount are never shown, yet RefreshTotal and NewSale keep them
    // up to date.
    pnlGrandTotal = new QLabel(QStringLiteral("0.00"), band);
    pnlGrandTotal->setObjectName(QStringLiteral("pnlGrandTotal"));
    pnlGrandTotal->hide();
    edtOverallDiscount = new QLineEdit(QStringLiteral("0.00"), band);
    edtOverallDiscount->setObjectName(QStringLiteral("edtOverallDiscount"));
    edtOverallDiscount->hide();

    g->addWidget(bbnReceipt, 0, 0);
    g->addWidget(bbnLastPrice, 0, 1);
    g->addWidget(bbnHistory, 0, 2);
    g->addWidget(btnReviewHistory, 0, 3);
    g->addWidget(bbnVoid, 1, 0);
    g->addWidget(bbnClose, 1, 1);
    g->addWidget(bbnCloseSale, 1, 2, 1, 2);
    g->addWidget(totalLabel, 0, 5);
    // The total spans both button rows. The stretch in the empty column 4 keeps the buttons on the
    // left and the total on the right.
    g->addWidget(pnlTotal, 0, 6, 2, 1);
    g->setColumnStretch(4, 1);

    connect(bbnReceipt, &QPushButton::clicked, this, [this] { bbnReceiptClick(); });
    connect(bbnLastPrice, &QPushButton::clicked, this, [this] { bbnLastPriceClick(); });
    // Both history buttons only show the not-available notice, and Add History does so only for a
    // non-empty sale.
    connect(bbnHistory, &QPushButton::clicked, this, [this] {
        if (!m_sale.isEmpty())
            zo::ui::ShowNotAvailable();
    });
    connect(btnReviewHistory, &QPushButton::clicked, this, [] { zo::ui::ShowNotAvailable(); });
    connect(bbnVoid, &QPushButton::clicked, this, [this] { bbnVoidClick(); });
    connect(bbnClose, &QPushButton::clicked, this, [this] { bbnCloseClick(); });
    connect(bbnCloseSale, &QPushButton::clicked, this, [this] { bbnCloseSaleClick(); });
    return band;
}

// ---- Grid ------------------------------------------------------------------------------------

void TSaleInvoiceFrm::refreshGrid()
{
    // The guard stops setRowCount and setCurrentCell side effects from opening an editor through
    // currentCellChanged while the grid is rewritten.
    m_updatingGrid = true;
    // Shows one row per sale line, with a minimum of one. For an empty sale, row 0 is blank with
    // product id and stock quantity 0.
    const int rows = std::max(1, m_sale.lineCount());
    sgdSale->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const bool has = r < m_sale.lineCount();
        QStringList texts;
        if (has) {
            const SaleLine& l = m_sale.line(r);
            texts = { QString::number(r + 1), l.stockId, l.description, QString::number(l.qty), l.adjustment.toText(),
                      l.unitPrice.toText(), l.amount().toText() };
        }
        for (int c = 0; c < kGridColumns; ++c) {
            QTableWidgetItem* item = sgdSale->item(r, c);
            // Each cell's item is created once and then reused, so later redraws only change texts
            // and data.
            if (!item) {
                item = new QTableWidgetItem;
                sgdSale->setItem(r, c, item);
            }
            item->setText(has ? texts[c] : QString());
            // Qty and every column to its right hold numbers, so they are right aligned.
            if (c >= gcQty)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // Each row keeps hidden data: the product id on the Stock ID cell and the line's stockQty
        // on the Qty cell, both 0 on a blank row.
        sgdSale->item(r, gcStockId)->setData(Qt::UserRole, has ? m_sale.line(r).productId : 0);
        sgdSale->item(r, gcQty)->setData(Qt::UserRole, has ? m_sale.line(r).stockQty : 0);
    }
    m_updatingGrid = false;
}

void TSaleInvoiceFrm::RefreshAmount()
{
    // The grid is redrawn from m_sale first, then the total. Close Sale is enabled only for a
    // total other than 0.00, so a sale whose lines add up to nothing cannot be closed.
    refreshGrid();
    const Money total = m_sale.total();
    pnlTotal->setText(total.toText());
    bbnCloseSale->setEnabled(total.cents() != 0);
    RefreshTotal();
}

void TSaleInvoiceFrm::RefreshTotal()
{
    // A discount text that does not parse leaves the grand total unchanged. Otherwise, for
    // example, a total of 120.00 with 20.00 gives 100.00.
    const std::optional<Money> discount = Money::parse(edtOverallDiscount->text());
    if (discount)
        pnlGrandTotal->setText((m_sale.total() - *discount).toText());
}

void TSaleInvoiceFrm::sgdSaleSelectCell(int row, int col)
{
    // The remembered cell is the line that the editors, Last Price and the add paths later work
    // on.
    m_curRow = row;
    m_curCol = col;
    const bool hasProduct = row >= 0 && row < m_sale.lineCount();
    if (hasProduct) {
        // The editor is one pixel smaller on each side so the grid lines stay visible around it.
        QRect cell = sgdSale->visualRect(sgdSale->model()->index(row, col)).adjusted(1, 1, -1, -1);
        if (col == gcQty)
            showQtyEditor(row, cell);
        else if (col == gcAdjustment)
            showDiscountEditor(row, cell);
    }
    // Any cell selection with lines in the sale enables Add History, even on the blank row.
    if (!m_sale.isEmpty())
        bbnHistory->setEnabled(true);
}

void TSaleInvoiceFrm::showQtyEditor(int row, const QRect& cell)
{
    m_updatingGrid = true;
    speQty->setGeometry(cell);
    // The maximum is the product's units in stock as reported by GetStockQty, with a negative
    // stock counted as 0. Typing beyond it is capped by speQtyExit.
    speQty->setMaximum(std::max(0, ZO_IN(GetStockQty, m_sale.line(row).productId)));
    speQty->setValue(m_sale.line(row).qty);
    // The guard is dropped before the editor is shown, so steps the user makes from now on go into
    // the sale.
    m_updatingGrid = false;
    speQty->show();
    speQty->setFocus();
    speQty->selectAll();
}

void TSaleInvoiceFrm::showDiscountEditor(int row, const QRect& cell)
{
    const SaleLine& l = m_sale.line(row);
    // The line's bounds are kept for edtDiscountExit, which clamps the typed value to them when
    // the editor closes.
    m_lower = l.lowerBound();
    m_upper = l.upperBound();
    edtDiscount->setGeometry(cell);
    edtDiscount->setText(l.adjustment.toText());
    edtDiscount->show();
    edtDiscount->setFocus();
    edtDiscount->selectAll();
}

// Leaving the quantity editor: empty is 0, above the units in stock is cut to them; 0 removes
// the line.
void TSaleInvoiceFrm::speQtyExit()
{
    // m_leavingEditor stops a second run while this one hides the editor and moves the focus,
    // which raises another focus-out.
    if (m_leavingEditor || !speQty->isVisible())
        return;
    m_leavingEditor = true;
    const int qty = BoundQuantity(speQty->text(), speQty->maximum());
    // Removing a line moves the lines below it up one place. RefreshAmount then renumbers the
    // grid.
    if (qty != 0)
        m_sale.setQuantity(m_curRow, qty);
    else
        m_sale.removeLine(m_curRow);
    speQty->hide();
    sgdSale->setFocus();
    RefreshAmount();
    m_leavingEditor = false;
}

void TSaleInvoiceFrm::edtDiscountChange(const QString& text)
{
    // Nothing happens while the text is empty or the blank row is current.
    if (text.isEmpty() || m_curRow >= m_sale.lineCount())
        return;
    // Text that does not parse yet, such as a lone "-" or ".", leaves the line unchanged. The
    // value is written unbounded while typing and is clamped only when the editor closes.
    if (const std::optional<Money> v = Money::parse(text)) {
        m_sale.setAdjustment(m_curRow, *v);
        RefreshAmount();
    }
}

// Leaving the adjustment editor: the value is pulled into the line's bounds; a text that is not
// a number keeps the editor open. Returns false in that case.
bool TSaleInvoiceFrm::edtDiscountExit()
{
    if (m_leavingEditor || !edtDiscount->isVisible())
        return true;
    // BoundAdjustment returns nothing for text that is not a number. Otherwise it returns the
    // value pulled into m_lower and m_upper.
    const std::optional<Money> v = BoundAdjustment(edtDiscount->text(), m_lower, m_upper);
    if (!v) {
        // The refocus is deferred by a zero timer so that it runs after the focus change already
        // under way, not before it.
        QTimer::singleShot(0, edtDiscount, [this] { edtDiscount->setFocus(); });
        return false;
    }
    m_leavingEditor = true;
    m_sale.setAdjustment(m_curRow, *v);
    // The clamped value is shown; for example, a value typed above m_upper is shown as m_upper.
    edtDiscount->setText(v->toText());
    RefreshAmount();
    edtDiscount->hide();
    sgdSale->setFocus();
    // Closing the adjustment editor steps the current cell one column right, to Unit Price.
    moveGridRight();
    m_leavingEditor = false;
    return true;
}

void TSaleInvoiceFrm::moveGridRight()
{
    // Falls back to the remembered cell when the grid has no current cell.
    int row = sgdSale->currentRow() < 0 ? m_curRow : sgdSale->currentRow();
    int col = (sgdSale->currentColumn() < 0 ? m_curCol : sgdSale->currentColumn()) + 1;
    // Past the last column it wraps to column 0 of the next row. On the last row it stays put:
    // from Amount (column 6) on row 2 of 3 it goes to row 3, column 0, while on row 3 nothing
    // moves.
    if (col >= kGridColumns) {
        if (row + 1 >= sgdSale->rowCount())
            return;
        col = 0;
        ++row;
    }
    sgdSale->setCurrentCell(row, col);
}

bool TSaleInvoiceFrm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Tab moves the grid's current cell while the grid or an editor has the focus.
        if (k->key() == Qt::Key_Tab && (watched == speQty || watched == edtDiscount)) {
            // Tab is consumed on both press and release but acts only on the press.
            if (t == QEvent::KeyPress) {
                sgdSale->setFocus();
                // While the adjustment editor is still open, moving the focus closes it through
                // the focus-out path, which already moves right. Moving here too would skip a
                // column.
                if (!(watched == edtDiscount && edtDiscount->isVisible()))
                    moveGridRight();
            }
            return true;
        }
        if (watched == speQty && t == QEvent::KeyPress) {
            // Moving the focus to the grid closes the quantity editor through its focus-out, so
            // Enter saves and then steps right.
            if (enter) {
                sgdSale->setFocus();
                moveGridRight();
                return true;
            }
            const QString text = k->text();
            // Printable characters that are not digits are swallowed. Control keys, Backspace and
            // digits pass.
            if (!text.isEmpty() && k->key() != Qt::Key_Backspace && !text.at(0).isDigit() && text.at(0).isPrint())
                return true;
        }
        if (watched == edtDiscount && t == QEvent::KeyPress) {
            if (enter) {
                // Enter only moves the focus. The focus-out then runs edtDiscountExit, which may
                // keep the editor open on bad text.
                sgdSale->setFocus();
                return true;
            }
            const QString text = k->text();
            if (!text.isEmpty() && k->key() != Qt::Key_Backspace && text.at(0).isPrint()) {
                const QChar ch = text.at(0);
                // Only digits, a point and a minus sign get through, and the second check allows
                // at most one point.
                if (!(ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('-')))
                    return true;
                if (ch == QLatin1Char('.') && edtDiscount->text().contains(QLatin1Char('.')))
                    return true;
            }
        }
        // Enter is consumed on the press so that neither the Close Sale default nor keyPressEvent
        // acts on it. These controls act on the release below.
        if (enter && t == QEvent::KeyPress) {
            // Controls with their own Enter action keep it from the Close Sale default.
            if (watched == edtStockID || watched == edtVendorPartID || watched == cbxCategory
                || watched == cbxSubcategory || watched == cbxBrand || watched == cbxVehicle || watched == cbxModel
                || watched == lvwResult)
                return true;
        }
        // Auto-repeated releases are ignored, so holding Enter down runs each action only once.
        if (enter && t == QEvent::KeyRelease && !k->isAutoRepeat()) {
            if (watched == edtStockID) {
                edtStockIDKeyUp();
                return true;
            }
            if (watched == edtVendorPartID) {
                edtVendorPartIDKeyUp();
                return true;
            }
            if (watched == cbxCategory || watched == cbxSubcategory || watched == cbxBrand || watched == cbxVehicle
                || watched == cbxModel) {
                bbnSearchClick();
                return true;
            }
            // Enter in the result list adds the row only if one is selected.
            if (watched == lvwResult && selectedResult()) {
                bbnAddClick(lvwResult);
                return true;
            }
        }
    } else if (t == QEvent::FocusOut) {
        if (watched == edtStockID) {
            m_closeSaleDefault = true;
            bbnCloseSale->setDefault(true);
        } else if (watched == speQty)
            QTimer::singleShot(0, this, [this] {
                if (!speQty->hasFocus())
                    speQtyExit();
            });
        else if (watched == edtDiscount)
            QTimer::singleShot(0, this, [this] {
                if (!edtDiscount->hasFocus())
                    edtDiscountExit();
            });
    } else if (t == QEvent::FocusIn && watched == edtStockID) {
        m_closeSaleDefault = false;
        bbnCloseSale->setDefault(false);
    }
    return QWidget::eventFilter(watched, event);
}

void TSaleInvoiceFrm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget* f = QApplication::focusWidget();
        // A focused button gets Enter as a click, but only while it is enabled.
        if (auto* b = qobject_cast<QPushButton*>(f)) {
            if (b->isEnabled())
                b->click();
            return;
        }
        // Enter closes the sale only when the grid, the window or nothing has the focus,
        // edtStockID has not turned this off, and the total is not zero.
        if (m_closeSaleDefault && (f == sgdSale || f == nullptr || f == this) && bbnCloseSale->isEnabled()) {
            bbnCloseSale->click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

// ---- Adding a result to the sale ---------------------------------------------------------

void TSaleInvoiceFrm::bbnAddClick(QObject* sender)
{
    QTreeWidgetItem* item = selectedResult();
    if (!item)
        return;
    const int index = item->data(0, kResultIndexRole).toInt();
    if (index < 0 || index >= m_results.size())
        return;
    const ResultRow r = m_results[index];
    // Column 1 showing "0" marks a result with no stock. Answering Yes about the Request List
    // leads only to the not-available notice.
    if (item->text(1) == QLatin1String("0")) {
        if (SoundMessageDlg(QStringLiteral("The selected item is out of stock!\n\nDo you want to add to Request List?"),
                            MsgKind::Confirmation, mbYes | mbNo) == mrYes)
            zo::ui::ShowNotAvailable();
        return;
    }
    // The sender decides whether this counts as a scan. Only the stock id and vendor part id
    // fields count.
    const bool scanner = sender == edtStockID || sender == edtVendorPartID;
    int row = -1;
    // A scanned product already in the sale takes one more unit while the first result's units
    // in stock allow it.
    ResultRow bound = r;
    if (scanner && lvwResult->topLevelItemCount() > 0)
        bound.qty = lvwResult->topLevelItem(0)->text(1).toInt();
    // row receives the index of the line added or raised, and the AddResult decides which message,
    // if any, follows.
    const AddResult added = m_sale.add(bound, scanner, db(), &row);
    switch (added) {
    case AddResult::OutOfStock:
        return;
    case AddResult::QtyRaised:
        m_curRow = row;
        // Column 3 is gcQty, so the raised quantity's cell becomes the remembered one.
        m_curCol = 3;
        RefreshAmount();
        return;
    case AddResult::NoMoreStock:
        SoundMessageDlg(QStringLiteral("No more stock available!"), MsgKind::Warning, mbOK);
        return;
    case AddResult::AlreadyAdded:
        SoundMessageDlg(QStringLiteral("The selected item is already added!"), MsgKind::Warning, mbOK);
        return;
    case AddResult::SaleFull:
        SoundMessageDlg(QStringLiteral("A sale takes at most %1 items!").arg(SaleState::kMaxLines), MsgKind::Warning, mbOK);
        return;
    case AddResult::ProductMissing:
        SoundMessageDlg(QStringLiteral("The selected item is no longer in the database!"), MsgKind::Warning, mbOK);
        return;
    case AddResult::Added:
        break;
    }
    refreshGrid();
    const SaleLine& l = m_sale.line(row);
    // The pole display gets the description with the remark and the line's tag price.
    m_pole.displayItem(r.description + QLatin1Char(' ') + r.userRemark, QStringLiteral("Price: RM ") + l.tagPrice.toText());
    if (lvwResult->topLevelItemCount() > 0)
        lvwResult->setCurrentItem(lvwResult->topLevelItem(0));
    sgdSale->setFocus();
    RefreshAmount();
    bbnHistory->setEnabled(true);
    // The last-price offer comes only after the new line is on screen and in the total.
    offerLastPrice(row);
}

void TSaleInvoiceFrm::offerLastPrice(int row)
{
    // The offer is made only with automatic prompting on and a customer chosen.
    if (!m_autoPrompt || cbxCustomer->currentIndex() < 0)
        return;
    const SaleLine& l = m_sale.line(row);
    const LastPrices p = LookupLastPrices(db(), l.productId, m_sale.customerId());
    const Money last = p.vendorPartPrice;
    // There is no offer when the customer has no last price (0) or it equals the list price. For
    // example, a last price of 45.00 against a list price of 50.00 brings the prompt, and Yes
    // writes 45.00 into the line.
    if (last.cents() == 0 || last == l.listPrice)
        return;
    if (SoundMessageDlg(LastPricePrompt(last, l.listPrice), MsgKind::Confirmation, mbYes | mbNo) == mrYes) {
        m_sale.useLastPrice(row, last);
        RefreshAmount();
    }
}

// ---- Buttons of the bottom band ----------------------------------------------------------

void TSaleInvoiceFrm::NewSale()
{
    // The lookup part.
    for (QComboBox* c : { cbxCategory, cbxSubcategory, cbxBrand, cbxVehicle }) {
        // The signals are blocked so that resetting each combo starts no search. cbxVehicleChange
        // is then run once by hand because the blocked combo raised no change.
        QSignalBlocker block(c);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        c->setEnabled(true);
    }
    cbxVehicleChange();
    {
        QSignalBlocker block(cbxModel);
        cbxModel->setCurrentIndex(cbxModel->count() > 0 ? 0 : -1);
    }
    cbxCustomer->setCurrentIndex(-1);
    lvwResult->clear();
    m_results.clear();
    // The sale.
    m_updatingGrid = true;
    speQty->hide();
    edtDiscount->clear();
    edtDiscount->hide();
    m_updatingGrid = false;
    m_sale.clear();
    m_curRow = 0;
    m_curCol = 0;
    edtOverallDiscount->setText(QStringLiteral("0.00"));
    RefreshAmount();
    pnlGrandTotal->setText(QStringLiteral("0.00"));
    bbnCloseSale->setEnabled(false);
    // The pole display goes back to its scrolling text for the next sale.
    m_pole.startScroll(db());
}

void TSaleInvoiceFrm::bbnVoidClick()
{
    if (SoundMessageDlg(QStringLiteral("Are you sure you want to void this sale?"), MsgKind::Confirmation,
                        mbYes | mbCancel) == mrYes)
        NewSale();
}

void TSaleInvoiceFrm::bbnReceiptClick()
{
    const int saleId = LastSaleIdOfUser(db(), ZO_SC(GetSessionUserID));
    // An id of 0 or less means the session user has no earlier sale.
    if (saleId > 0)
        PrintSaleReceipt(this, saleId, false);
    else
        SoundMessageDlg(QStringLiteral("No previous sale found!"), MsgKind::Warning, mbOK);
}

void TSaleInvoiceFrm::bbnLastPriceClick()
{
    // Uses the grid's current row, or the remembered one when the grid has none.
    const int row = sgdSale->currentRow() >= 0 ? sgdSale->currentRow() : m_curRow;
    if (cbxCustomer->currentIndex() < 0 || row < 0 || row >= m_sale.lineCount()) {
        SoundMessageDlg(QStringLiteral("Please select a Customer and a Sale Item first!"), MsgKind::Warning, mbOK);
        return;
    }
    const QString msg = LastPriceMessage(LookupLastPrices(db(), m_sale.line(row).productId, m_sale.customerId()));
    // An empty message means the customer has never bought this product.
    SoundMessageDlg(msg.isEmpty() ? QStringLiteral("This customer never buy the selected item before!") : msg,
                    MsgKind::Information, mbOK);
}

bool TSaleInvoiceFrm::CheckStockAvail()
{
    // One warning for each line short of stock. The check passes only when there are none.
    const QStringList shortLines = ShortLines(m_sale);
    for (const QString& l : shortLines)
        SoundMessageDlg(ShortLineMessage(l), MsgKind::Warning, mbOK);
    return shortLines.isEmpty();
}

void TSaleInvoiceFrm::bbnCloseSaleClick()
{
    if (!CheckStockAvail())
        return;
    // The chosen customer is written into the sale before the payment window reads it.
    syncCustomer();
    // Any result other than mrCancel counts as paid and starts a new sale.
    if (ShowPaymentForSale(this, m_sale) != mrCancel)
        NewSale();
}
