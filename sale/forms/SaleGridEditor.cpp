/*
 * Edits a sale's lines in a table. The grid shows m_sale, and two hidden editors sit over the
 * current cell when it is chosen: a spin box for quantity and a line edit for adjustment. Each
 * change goes into m_sale first, then refreshGrid rewrites the grid from it; refreshAmount also
 * emits totalsChanged. m_updatingGrid silences cell and value signals while the code itself
 * changes the grid or an editor. m_leavingEditor stops a leave from re-entering through the focus
 * changes it causes.
 */
#include "sale/forms/SaleGridEditor.h"

#include "sale/core/PickList.h"

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "sale/forms/SaleColours.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace zo;
using namespace zo::sale;

namespace {

// The room the description column leaves to the amount column and the grid's frame.
constexpr int kAmountAndFrameWidth = 155;

} // namespace

SaleGridEditor::SaleGridEditor(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    sgdSale = new QTableWidget(1, kColumns, this);
    sgdSale->setObjectName(QStringLiteral("sgdSale"));
    sgdSale->setHorizontalHeaderLabels({ QStringLiteral("No."), QStringLiteral("Stock ID"),
        QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Adjustment"),
        QStringLiteral("Unit Price"), QStringLiteral("Amount") });
    sgdSale->verticalHeader()->hide();
    sgdSale->verticalHeader()->setDefaultSectionSize(20);
    sgdSale->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgdSale->setSelectionMode(QAbstractItemView::SingleSelection);
    sgdSale->setTabKeyNavigation(true);
    sgdSale->horizontalHeader()->setSectionsMovable(true);
    QPalette pal = sgdSale->palette();
    pal.setColor(QPalette::Base, kSkyBlue);
    sgdSale->setPalette(pal);
    // WidenToCaptions runs after these widths and may widen a column to fit its caption.
    const int widths[kColumns] = { 26, 100, 300, 50, 70, 70, 141 };
    for (int i = 0; i < kColumns; ++i)
        sgdSale->setColumnWidth(i, widths[i]);
    zo::ui::WidenToCaptions(sgdSale->horizontalHeader());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sgdSale);

    // The editors are children of the grid's viewport. Geometry from visualRect, which is in
    // viewport coordinates, then places them exactly over the cell.
    speQty = new QSpinBox(sgdSale->viewport());
    speQty->setObjectName(QStringLiteral("speQty"));
    speQty->setMinimum(0);
    speQty->setButtonSymbols(QAbstractSpinBox::NoButtons);
    speQty->hide();
    edtDiscount = new QLineEdit(sgdSale->viewport());
    edtDiscount->setObjectName(QStringLiteral("edtDiscount"));
    edtDiscount->hide();

    // currentCellChanged opens an editor on keyboard moves. cellClicked covers a click on the cell
    // that is already current, which does not change the current cell. Clicks are ignored while an
    // editor is open.
    connect(sgdSale, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (!m_updatingGrid && row >= 0 && col >= 0)
            selectCell(row, col);
    });
    connect(sgdSale, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (!m_updatingGrid && !speQty->isVisible() && !edtDiscount->isVisible())
            selectCell(row, col);
    });
    // Quantity changes go into the sale as the user types. The visibility check ignores changes
    // while the spin box is hidden.
    connect(speQty, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_updatingGrid || !speQty->isVisible())
            return;
        m_sale.setQuantity(m_curRow, v);
        refreshAmount();
    });
    connect(edtDiscount, &QLineEdit::textEdited, this, &SaleGridEditor::discountEdited);
    sgdSale->installEventFilter(this);
    speQty->installEventFilter(this);
    edtDiscount->installEventFilter(this);

    // The grid starts with one empty row.
    refreshGrid();
}

int SaleGridEditor::currentLine() const
{
    // When the grid has no current cell, the last chosen row is used.
    return sgdSale->currentRow() >= 0 ? sgdSale->currentRow() : m_curRow;
}

void SaleGridEditor::refreshGrid()
{
    m_updatingGrid = true;
    // At least one row is kept so the cursor has a cell even in an empty sale. Rows past the last
    // line are blank, with 0 in both Qt::UserRole slots. Items are reused rather than recreated.
    // The stock-id cell carries the product id and the quantity cell carries the stock quantity.
    const int rows = std::max(1, m_sale.lineCount());
    sgdSale->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const bool has = r < m_sale.lineCount();
        QStringList texts;
        if (has) {
            const SaleLine& l = m_sale.line(r);
            texts = { QString::number(r + 1), l.stockId, l.description, QString::number(l.qty),
                l.adjustment.toText(), l.unitPrice.toText(), l.amount().toText() };
        }
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem* item = sgdSale->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                sgdSale->setItem(r, c, item);
            }
            item->setText(has ? texts[c] : QString());
            if (c >= colQty)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        sgdSale->item(r, colStockId)->setData(Qt::UserRole, has ? m_sale.line(r).productId : 0);
        sgdSale->item(r, colQty)->setData(Qt::UserRole, has ? m_sale.line(r).stockQty : 0);
    }
    m_updatingGrid = false;
}

void SaleGridEditor::refreshAmount()
{
    refreshGrid();
    Q_EMIT totalsChanged(m_sale.total());
}

// The description column takes the width the other columns leave.
void SaleGridEditor::fitDescriptionColumn()
{
    // The amount column and the frame are covered by kAmountAndFrameWidth rather than measured.
    // For example, a 900 px grid with 26+100+50+70+70 = 316 px in the other listed columns leaves
    // 900 − 155 − 316 = 429 px. The width never goes below 60 px.
    int w = sgdSale->width() - kAmountAndFrameWidth;
    for (int c : { colNo, colStockId, colQty, colAdjustment, colUnitPrice })
        w -= sgdSale->columnWidth(c);
    sgdSale->setColumnWidth(colDescription, std::max(60, w));
}

void SaleGridEditor::selectCell(int row, int col)
{
    m_curRow = row;
    m_curCol = col;
    // Editors open only on rows that hold a line; the blank row still emits cellChosen.
    if (row >= 0 && row < m_sale.lineCount()) {
        // The rect is shrunk by a pixel on each side so the editor sits inside the grid lines.
        const QRect cell = sgdSale->visualRect(sgdSale->model()->index(row, col)).adjusted(1, 1, -1, -1);
        if (col == colQty)
            showQtyEditor(row, cell);
        else if (col == colAdjustment)
            showDiscountEditor(row, cell);
    }
    Q_EMIT cellChosen(row, col);
}

void SaleGridEditor::showQtyEditor(int row, const QRect& cell)
{
    m_updatingGrid = true;
    speQty->setGeometry(cell);
    // The maximum is set before the value because QSpinBox clamps setValue to its range. A
    // negative stock count becomes 0. m_updatingGrid keeps valueChanged from writing these values
    // back into the sale.
    speQty->setMaximum(std::max(0, ZO_IN(GetStockQty, m_sale.line(row).productId)));
    speQty->setValue(m_sale.line(row).qty);
    m_updatingGrid = false;
    speQty->show();
    speQty->setFocus();
    speQty->selectAll();
}

void SaleGridEditor::showDiscountEditor(int row, const QRect& cell)
{
    const SaleLine& l = m_sale.line(row);
    // The bounds are kept for leaveDiscountEditor, which pulls the final value into them.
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
void SaleGridEditor::leaveQtyEditor()
{
    // The guard makes a second focus-out during a leave do nothing. BoundQuantity reads the typed
    // text against the maximum.
    if (m_leavingEditor || !speQty->isVisible())
        return;
    m_leavingEditor = true;
    const int qty = BoundQuantity(speQty->text(), speQty->maximum());
    if (qty != 0)
        m_sale.setQuantity(m_curRow, qty);
    else
        m_sale.removeLine(m_curRow);
    speQty->hide();
    sgdSale->setFocus();
    refreshAmount();
    m_leavingEditor = false;
}

void SaleGridEditor::discountEdited(const QString& text)
{
    // Partial text that does not parse, such as "-", is ignored until it does. Here the value is
    // applied unbounded; leaveDiscountEditor bounds it.
    if (text.isEmpty() || m_curRow >= m_sale.lineCount())
        return;
    if (const std::optional<Money> v = Money::parse(text)) {
        m_sale.setAdjustment(m_curRow, *v);
        refreshAmount();
    }
}

// Leaving the adjustment editor: the value is pulled into the line's bounds; a text that is not
// a number keeps the editor open. Returns false in that case.
bool SaleGridEditor::leaveDiscountEditor()
{
    if (m_leavingEditor || !edtDiscount->isVisible())
        return true;
    const std::optional<Money> v = BoundAdjustment(edtDiscount->text(), m_lower, m_upper);
    if (!v) {
        // The refocus is posted rather than done directly, because this runs after a focus-out,
        // when another widget has just taken focus.
        QTimer::singleShot(0, edtDiscount, [this] { edtDiscount->setFocus(); });
        return false;
    }
    m_leavingEditor = true;
    m_sale.setAdjustment(m_curRow, *v);
    edtDiscount->setText(v->toText());
    refreshAmount();
    edtDiscount->hide();
    sgdSale->setFocus();
    // Leaving the adjustment moves on to the unit-price cell.
    moveRight();
    m_leavingEditor = false;
    return true;
}

// The cell right of the current one, or the first of the next row.
void SaleGridEditor::moveRight()
{
    // Falls back to the remembered cell when the grid has none. At the last column of the last row
    // nothing moves. For example, column 6 of row 1 in a three-row grid moves to row 2, column 0.
    int row = sgdSale->currentRow() < 0 ? m_curRow : sgdSale->currentRow();
    int col = (sgdSale->currentColumn() < 0 ? m_curCol : sgdSale->currentColumn()) + 1;
    if (col >= kColumns) {
        if (row + 1 >= sgdSale->rowCount())
            return;
        col = colNo;
        ++row;
    }
    sgdSale->setCurrentCell(row, col);
}

bool SaleGridEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress && (watched == speQty || watched == edtDiscount)) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Tab and Enter leave the editor for the grid; Tab (and Enter on the quantity) also
        // moves to the next cell, which leaving the adjustment editor does by itself.
        if (k->key() == Qt::Key_Tab) {
            // Focusing the grid makes the editor lose focus, which triggers the deferred leave.
            // Leaving the adjustment editor moves right by itself, so here moveRight is skipped
            // for it to avoid moving twice.
            sgdSale->setFocus();
            if (!(watched == edtDiscount && edtDiscount->isVisible()))
                moveRight();
            return true;
        }
        if (enter) {
            sgdSale->setFocus();
            if (watched == speQty)
                moveRight();
            return true;
        }
        // The quantity takes digits; the adjustment digits, one '.' and '-'.
        const QString text = k->text();
        // Returning true swallows the key. Backspace and non-printing keys such as arrows pass
        // through. '-' is accepted anywhere and more than once, while '.' is refused once the text
        // holds one.
        if (!text.isEmpty() && k->key() != Qt::Key_Backspace && text.at(0).isPrint()) {
            const QChar ch = text.at(0);
            if (watched == speQty && !ch.isDigit())
                return true;
            if (watched == edtDiscount) {
                if (!(ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('-')))
                    return true;
                if (ch == QLatin1Char('.') && edtDiscount->text().contains(QLatin1Char('.')))
                    return true;
            }
        }
    } else if (t == QEvent::KeyRelease && (watched == speQty || watched == edtDiscount)) {
        // The Tab release is swallowed along with its press.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
            return true;
    } else if (t == QEvent::FocusOut) {
        // The editor is left once the focus has settled elsewhere.
        if (watched == speQty)
            QTimer::singleShot(0, this, [this] {
                if (!speQty->hasFocus())
                    leaveQtyEditor();
            });
        else if (watched == edtDiscount)
            QTimer::singleShot(0, this, [this] {
                if (!edtDiscount->hasFocus())
                    leaveDiscountEditor();
            });
    } else if (t == QEvent::Resize && watched == sgdSale) {
        // Every resize of the grid refits the description column.
        fitDescriptionColumn();
    }
    return QWidget::eventFilter(watched, event);
}

void SaleGridEditor::addProduct(const ResultRow& r, bool scanned)
{
    int row = -1;
    // m_sale.add decides the outcome and reports the line's row. Only Added reaches lineAdded.
    // QtyRaised moves the cursor to the existing line's quantity cell. OutOfStock returns with no
    // message.
    switch (m_sale.add(r, scanned, &m_db, &row)) {
    case AddResult::OutOfStock:
        return;
    case AddResult::QtyRaised:
        m_curRow = row;
        m_curCol = colQty;
        refreshAmount();
        return;
    case AddResult::NoMoreStock:
        SoundMessageDlg(QStringLiteral("No more stock available!"), MsgKind::Warning, mbOK);
        return;
    case AddResult::AlreadyAdded:
        SoundMessageDlg(QStringLiteral("The selected item is already added!"), MsgKind::Warning, mbOK);
        return;
    case AddResult::SaleFull:
        SoundMessageDlg(QStringLiteral("A sale takes at most %1 items!").arg(SaleState::kMaxLines),
            MsgKind::Warning, mbOK);
        return;
    case AddResult::ProductMissing:
        SoundMessageDlg(
            QStringLiteral("The selected item is no longer in the database!"), MsgKind::Warning, mbOK);
        return;
    case AddResult::Added:
        break;
    }
    refreshGrid();
    sgdSale->setFocus();
    refreshAmount();
    Q_EMIT lineAdded(row, r);
}

void SaleGridEditor::setCustomer(bool shown, int id, const QString& name)
{
    // Only the sale's customer changes; the grid and totals are not refreshed.
    m_sale.setCustomer(shown, id, name);
}

void SaleGridEditor::useLastPrice(int row, Money price)
{
    m_sale.useLastPrice(row, price);
    refreshAmount();
}

bool SaleGridEditor::recallLine(int productId, int qty, Money adjustment)
{
    // On failure the grid is left untouched.
    if (!RecallLine(m_sale, m_db, productId, qty, adjustment))
        return false;
    refreshGrid();
    refreshAmount();
    return true;
}

void SaleGridEditor::clear()
{
    // The editors are hidden under m_updatingGrid. The cursor returns to row 0, column No., and
    // totalsChanged reports the emptied sale.
    m_updatingGrid = true;
    speQty->hide();
    edtDiscount->clear();
    edtDiscount->hide();
    m_updatingGrid = false;
    m_sale.clear();
    m_curRow = 0;
    m_curCol = colNo;
    refreshAmount();
}
