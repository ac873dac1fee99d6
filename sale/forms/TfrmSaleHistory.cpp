/*
 * Shows one day's sales in a module window. The date picker drives loadDay, which reads the day's
 * sales into m_sales, fills the left list and rereads the day summary. The current sale's lines
 * are read into m_items and shown in the details list. Each row of both lists carries its index
 * into m_sales or m_items as data, which currentSale and selectedItems map back to the vectors;
 * those indexes hold only until the next reload. Receipt, Return, Delete, Edit and Search act on
 * the current sale and its chosen lines; after a successful change the affected lists are read
 * again.
 */
#include "sale/forms/TfrmSaleHistory.h"

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "sale/SaleModule.h"
#include "sale/core/SaleReturns.h"
#include "sale/forms/TfrmSaleHistoryEdit.h"
#include "sale/forms/TfrmSaleReturned.h"
#include "sale/forms/TfrmSearchSale.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::sale;

namespace {

// Lines already (partly) returned are painted on this background.
const QColor kReturnedRed(0xFF, 0x80, 0x80);
// Text colour of the refunded amount in the day summary.
const QColor kRefundRed(Qt::red);

// Column order of lvwSaleItems; the alignment and background loops run from ColQty or 0 up to
// ColReturned and rely on this order.
enum ItemColumn { ColNo, ColItem, ColQty, ColAdjustment, ColUnitPrice, ColAmount, ColReturned };

// A read-only figure whose text can be selected with the mouse, so it can be copied but not
// edited.
QLabel* value(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Widths are applied to the first widths.size() columns only; any further column keeps its default
// width.
QTreeWidget* list(QWidget* parent, const char* name, const QStringList& headers, const QVector<int>& widths)
{
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setRootIsDecorated(false);
    t->setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i)
        t->setColumnWidth(i, widths[i]);
    return t;
}

// A low-margin line is marked with a leading "* ", so a line reads as "* <stock id> -
// <description>" or, when not low-margin, "<stock id> - <description>".
QString itemText(const SaleItemRow& r)
{
    const QString stockId = ZO_IN(GetStockID, r.productId, QString(), QString());
    return (r.lowMargin ? QStringLiteral("* ") : QString()) + stockId + QStringLiteral(" - ") + r.description;
}

} // namespace

TfrmSaleHistory::TfrmSaleHistory(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmSaleHistory"), QStringLiteral("Sale History"), 600);
    auto* root = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* dateRow = new QHBoxLayout;
    dtpDate = new QDateEdit(QDate::currentDate(), this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setCalendarPopup(true);
    auto* dateCaption = new QLabel(QStringLiteral("D&ate:"), this);
    dateCaption->setBuddy(dtpDate);
    dateRow->addWidget(dateCaption);
    dateRow->addWidget(dtpDate, 1);
    left->addLayout(dateRow);
    auto* countRow = new QHBoxLayout;
    lblTotalSale = ui::AddTotalCount(
        countRow, this, QStringLiteral("Total No. of Sales:"), QStringLiteral("lblTotalSale"));
    left->addLayout(countRow);
    lvwList = list(this, "lvwList",
        { QStringLiteral("Time"), QStringLiteral("Sale ID"), QStringLiteral("Sales Person ID"),
            QStringLiteral("Customer") },
        { 64, 48, 100, 76 });
    left->addWidget(lvwList, 1);

    auto* summary = new QGroupBox(QStringLiteral("Day Summary"), this);
    auto* sg = new QGridLayout(summary);
    lblCashSales = value(summary, "lblCashSales");
    lblRefunded = value(summary, "lblRefunded");
    lblCollected = value(summary, "lblCollected");
    lblCash = ui::BoldLabel(QString(), summary, "lblCash");
    QPalette red = lblRefunded->palette();
    red.setColor(QPalette::WindowText, kRefundRed);
    lblRefunded->setPalette(red);
    sg->addWidget(new QLabel(QStringLiteral("Amount of Cash Sales:"), summary), 0, 0);
    sg->addWidget(new QLabel(QStringLiteral("RM"), summary), 0, 1);
    sg->addWidget(lblCashSales, 0, 2, Qt::AlignRight);
    sg->addWidget(new QLabel(QStringLiteral("Amount Refunded:"), summary), 1, 0);
    sg->addWidget(new QLabel(QStringLiteral("- RM"), summary), 1, 1);
    sg->addWidget(lblRefunded, 1, 2, Qt::AlignRight);
    sg->addWidget(new QLabel(QStringLiteral("Amount of Collected Receivable:"), summary), 2, 0);
    sg->addWidget(new QLabel(QStringLiteral("RM"), summary), 2, 1);
    sg->addWidget(lblCollected, 2, 2, Qt::AlignRight);
    sg->addWidget(ui::BoldLabel(QStringLiteral("Total Amount Received:"), summary), 3, 0);
    sg->addWidget(ui::BoldLabel(QStringLiteral("RM"), summary), 3, 1);
    sg->addWidget(lblCash, 3, 2, Qt::AlignRight);
    left->addWidget(summary);
    auto* leftButtons = new QHBoxLayout;
    btnSearch = new QPushButton(QStringLiteral("&Search"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    leftButtons->addWidget(btnSearch);
    leftButtons->addStretch();
    leftButtons->addWidget(btnClose);
    left->addLayout(leftButtons);
    root->addLayout(left, 5);

    auto* details = new QGroupBox(QStringLiteral("Details"), this);
    auto* dv = new QVBoxLayout(details);
    auto* dg = new QGridLayout;
    const QStringList captions = { QStringLiteral("Sale ID:"), QStringLiteral("Sales Person ID:"),
        QStringLiteral("Date / Time:"), QStringLiteral("Customer:"), QStringLiteral("Total:"),
        QStringLiteral("Discount:"), QStringLiteral("Grand Total:"), QStringLiteral("Payment Received:"),
        QStringLiteral("Balance Returned:") };
    // fields, names and captions are parallel arrays: entry i of each belongs to the same figure.
    QLabel** fields[] = { &lblSaleId, &lblUserId, &lblDateTime, &lblCustomer, &lblTotal, &lblDiscount,
        &lblGrandTotal, &lblPayment, &lblBalance };
    const char* names[] = { "lblSaleId", "lblUserId", "lblDateTime", "lblCustomer", "lblTotal", "lblDiscount",
        "lblGrandTotal", "lblPayment", "lblBalance" };
    // The first four figures fill rows 0 to 3 of columns 0 and 1, and the other five fill rows 0
    // to 4 of columns 2 and 3; for example i = 6 (Grand Total) lands in row 2, with its caption in
    // column 2 and its value in column 3.
    for (int i = 0; i < 9; ++i) {
        *fields[i] = value(details, names[i]);
        const int row = i < 4 ? i : i - 4, col = i < 4 ? 0 : 2;
        dg->addWidget(new QLabel(captions[i], details), row, col);
        dg->addWidget(*fields[i], row, col + 1);
    }
    dg->setColumnStretch(1, 1);
    dg->setColumnStretch(3, 1);
    dv->addLayout(dg);
    lvwSaleItems = list(details, "lvwSaleItems",
        { QStringLiteral("No."), QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Adjustment"),
            QStringLiteral("Unit Price"), QStringLiteral("Amount"), QStringLiteral("Qty Returned") },
        { 28, 96, 32, 74, 64, 56, 86 });
    // Several lines can be chosen at once, so Return and Delete can act on all of them together.
    lvwSaleItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dv->addWidget(lvwSaleItems, 1);
    auto* itemButtons = new QHBoxLayout;
    btnEdit = new QPushButton(QStringLiteral("&Edit"), details);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), details);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnReturn = new QPushButton(QStringLiteral("Re&turn"), details);
    btnReturn->setObjectName(QStringLiteral("btnReturn"));
    btnReceipt = new QPushButton(QStringLiteral("&Receipt"), details);
    btnReceipt->setObjectName(QStringLiteral("btnReceipt"));
    // All four buttons start disabled; Receipt follows saleSelected and the other three follow
    // judgeItemButtons.
    for (QPushButton* b : { btnEdit, btnDelete, btnReturn, btnReceipt }) {
        b->setEnabled(false);
        itemButtons->addWidget(b);
    }
    dv->addLayout(itemButtons);
    root->addWidget(details, 8);

    // Without feature access Delete and Edit are hidden; judgeItemButtons may still enable them,
    // but hidden buttons cannot be pressed.
    btnDelete->setVisible(ZO_SC(CheckFeatureAccess, QStringLiteral("SALE_HISTORY_DELETE")));
    btnEdit->setVisible(ZO_SC(CheckFeatureAccess, QStringLiteral("SALE_HISTORY_EDIT")));

    // A date picked by hand reloads that day with no sale to jump to, so its first sale becomes
    // current.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { loadDay(d); });
    connect(lvwList, &QTreeWidget::itemSelectionChanged, this, &TfrmSaleHistory::saleSelected);
    connect(lvwSaleItems->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TfrmSaleHistory::itemSelectionChanged);
    connect(btnReceipt, &QPushButton::clicked, this, &TfrmSaleHistory::printReceipt);
    connect(btnReturn, &QPushButton::clicked, this, &TfrmSaleHistory::returnItems);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSaleHistory::deleteItems);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmSaleHistory::editItem);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmSaleHistory::searchItems);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    loadDay(dtpDate->date());
    lvwList->setFocus();
}

void TfrmSaleHistory::loadDay(const QDate& day, int jumpSaleId)
{
    // The cursor stays busy until this method returns.
    zo::ui::BusyCursor busy(zo::ui::BusyCursor::PendingEvents::Wait);
    // While set, saleSelected returns at once, so clearing and refilling the list does not read
    // lines for a half-built list.
    m_loading = true;
    if (dtpDate->date() != day) {
        // Signals are blocked so that setting the date does not emit dateChanged and run loadDay a
        // second time.
        const QSignalBlocker block(dtpDate);
        dtpDate->setDate(day);
    }
    lvwList->clear();
    lvwSaleItems->clear();
    // m_items is cleared together with the lines list because the rows' indexes point into it.
    m_items.clear();
    m_sales = ReadDaySales(m_db, day);
    lblTotalSale->setText(QString::number(m_sales.size()));
    // The summary reads dtpDate's date, which equals day by this point.
    refreshSummary();
    // The day's sales join the list in one step.
    QTreeWidgetItem* jump = nullptr;
    QList<QTreeWidgetItem*> items;
    items.reserve(m_sales.size());
    for (int i = 0; i < m_sales.size(); ++i) {
        const DaySale& s = m_sales[i];
        auto* it = new QTreeWidgetItem(QStringList { s.time.toString(QStringLiteral("hh:mm:ss")),
            QString::number(s.id) + (s.lowMargin ? QStringLiteral(" *") : QString()), s.userId,
            s.customerName.isEmpty() ? QStringLiteral("Cash") : s.customerName });
        // The row keeps its index into m_sales, which currentSale reads back.
        it->setData(1, Qt::UserRole, i);
        // The first row is the default target, and the row whose id matches jumpSaleId replaces
        // it; if no id matches, the first row stays, and on a day without sales jump stays null.
        if (i == 0 || (jumpSaleId > 0 && s.id == jumpSaleId))
            jump = it;
        items.append(it);
    }
    lvwList->addTopLevelItems(items);
    // The flag is cleared before setCurrentItem so that the selection change it causes reaches
    // saleSelected.
    m_loading = false;
    if (jump) {
        lvwList->setCurrentItem(jump);
        lvwList->scrollToItem(jump);
    }
    // Called explicitly so the details and lines are refreshed even when no selection change
    // fires, as on a day without sales.
    saleSelected();
}

const DaySale* TfrmSaleHistory::currentSale() const
{
    const QTreeWidgetItem* it = lvwList->currentItem();
    if (!it)
        return nullptr;
    // An index outside m_sales gives no current sale instead of a bad element.
    const int i = it->data(1, Qt::UserRole).toInt();
    return i >= 0 && i < m_sales.size() ? &m_sales[i] : nullptr;
}

void TfrmSaleHistory::saleSelected()
{
    // Skipped while loadDay refills the list; loadDay calls this itself once it has finished.
    if (m_loading)
        return;
    const DaySale* s = currentSale();
    // A receipt can be printed for any current sale, whatever its lines.
    btnReceipt->setEnabled(s != nullptr);
    lblSaleId->setText(s ? QString::number(s->id) : QString());
    lblUserId->setText(s ? s->userId : QString());
    lblDateTime->setText(s ? s->time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString());
    lblCustomer->setText(s ? s->customerName : QString());
    lblTotal->setText(s ? s->total().toText() : QString());
    lblDiscount->setText(s ? s->discount.toText() : QString());
    lblGrandTotal->setText(s ? s->totalAmount.toText() : QString());
    lblPayment->setText(s ? s->totalPayment.toText() : QString());
    lblBalance->setText(s ? s->balanceReturned().toText() : QString());
    refreshSaleItems();
}

void TfrmSaleHistory::refreshSaleItems()
{
    zo::ui::BusyCursor busy(zo::ui::BusyCursor::PendingEvents::Wait);
    // The lines are read from the database again on each call, so a return or change made
    // elsewhere shows after the next refresh.
    lvwSaleItems->clear();
    const DaySale* s = currentSale();
    // With no current sale the lines list stays empty.
    m_items = s ? ReadSaleItems(m_db, s->id) : QVector<SaleItemRow>();
    for (int i = 0; i < m_items.size(); ++i) {
        const SaleItemRow& r = m_items[i];
        auto* it = new QTreeWidgetItem(lvwSaleItems);
        it->setText(ColNo, QString::number(i + 1));
        // The line keeps its index into m_items on column ColNo, which selectedItems and
        // judgeItemButtons read back.
        it->setData(ColNo, Qt::UserRole, i);
        it->setText(ColItem, itemText(r));
        // The tooltip shows the whole item text when the column is too narrow for it.
        it->setToolTip(ColItem, it->text(ColItem));
        it->setText(ColQty, QString::number(r.qty));
        it->setText(ColAdjustment, r.adjustment.toText());
        it->setText(ColUnitPrice, r.priceSold.toText());
        it->setText(ColAmount, r.amount().toText());
        it->setText(ColReturned, QString::number(r.qtyReturned));
        for (int c = ColQty; c <= ColReturned; ++c)
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Any returned quantity, even a single piece, paints the whole row.
        if (r.qtyReturned != 0)
            for (int c = 0; c <= ColReturned; ++c)
                it->setBackground(c, kReturnedRed);
    }
    // An invalid index counts as nothing selected, which disables Return, Delete and Edit until a
    // line is chosen.
    judgeItemButtons({}, false);
}

void TfrmSaleHistory::refreshSummary()
{
    const DaySummary s = ReadDaySummary(m_db, dtpDate->date());
    lblCashSales->setText(s.cashSales.toText());
    lblRefunded->setText(s.refunded.toText());
    lblCollected->setText(s.collected.toText());
    lblCash->setText(s.cash().toText());
}

QVector<SaleItemRow> TfrmSaleHistory::selectedItems() const
{
    // Lines come out in list order as copies; an index that m_items does not hold yields a default
    // SaleItemRow.
    QVector<SaleItemRow> out;
    for (int i = 0; i < lvwSaleItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lvwSaleItems->topLevelItem(i);
        if (it->isSelected())
            out.append(m_items.value(it->data(ColNo, Qt::UserRole).toInt()));
    }
    return out;
}

// The item buttons follow the line whose selection changed last (the last one of a range chosen
// at once): Return when it became selected with pieces still returnable, Delete and Edit when
// besides it has not been returned and the sale is of today. Delete and Edit then look at every
// chosen line and say why they refuse one.
void TfrmSaleHistory::itemSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    const QModelIndexList in = selected.indexes();
    if (!in.isEmpty())
        judgeItemButtons(in.last(), true);
    else if (!deselected.isEmpty())
        judgeItemButtons(deselected.indexes().last(), false);
}

void TfrmSaleHistory::judgeItemButtons(const QModelIndex& changed, bool becameSelected)
{
    // The list is flat, so the index's row is the top-level item's position.
    const QTreeWidgetItem* it = changed.isValid() ? lvwSaleItems->topLevelItem(changed.row()) : nullptr;
    const int i = it ? it->data(ColNo, Qt::UserRole).toInt() : -1;
    const bool known = i >= 0 && i < m_items.size();
    const DaySale* s = currentSale();
    // A sale counts as today's when its date equals the current date, so lines of earlier days can
    // be returned but not deleted or edited.
    const bool today = s && s->time.date() == QDate::currentDate();
    const bool returnable = becameSelected && known && m_items[i].returnable() > 0;
    btnReturn->setEnabled(returnable);
    btnDelete->setEnabled(returnable && m_items[i].qtyReturned == 0 && today);
    // Edit is enabled exactly when Delete is.
    btnEdit->setEnabled(btnDelete->isEnabled());
}

void TfrmSaleHistory::printReceipt()
{
    if (const DaySale* s = currentSale())
        PrintSaleReceipt(this, m_db, s->id, false);
}

void TfrmSaleHistory::returnItems()
{
    const DaySale* s = currentSale();
    if (!s)
        return;
    QVector<ReturnLine> lines;
    // Only lines with pieces still returnable are offered, each starting with its returnable count
    // in both quantity fields.
    for (const SaleItemRow& r : selectedItems())
        if (r.returnable() > 0)
            lines.append({ r.saleItemId, r.productId, itemText(r), r.returnable(), r.returnable(),
                r.adjustment, r.priceSold });
    // With no returnable line chosen the returns dialog is not opened.
    if (lines.isEmpty())
        return;
    TfrmSaleReturned dialog(m_db, *s, lines, this);
    // Any result other than Rejected rereads the summary and the lines, since a return changes the
    // refund and the returned counts; the day's list of sales is not reloaded.
    if (dialog.exec() != QDialog::Rejected) {
        refreshSummary();
        refreshSaleItems();
    }
}

void TfrmSaleHistory::deleteItems()
{
    const DaySale* s = currentSale();
    const QVector<SaleItemRow> chosen = selectedItems();
    if (!s || chosen.isEmpty())
        return;
    // Later payments or returns by the same customer block the delete before any line is looked
    // at.
    if (HasLaterActivity(m_db, s->customerId, s->time)) {
        SoundMessageDlg(
            QStringLiteral("The customer has made a payment or returned a stock after this sale!\n\n"
                           "Delete is not allowed."),
            MsgKind::Warning, mbOK);
        return;
    }
    // One returned line among those chosen refuses the whole delete; the message is built from a
    // LineReturned result so it reads like the refusals DeleteSaleItems gives.
    for (const SaleItemRow& r : chosen)
        if (r.qtyReturned > 0) {
            CorrectionResult refused;
            refused.status = CorrectionStatus::LineReturned;
            SoundMessageDlg(
                CorrectionNotMadeMessage(refused, QStringLiteral("Delete")), MsgKind::Warning, mbOK);
            return;
        }
    // Only OK goes on; Cancel or closing the box leaves the sale untouched.
    if (SoundDestructiveDlg(
            QStringLiteral("Are you sure you want to delete these items permanently?\n\nIf you click "
                           "'OK', the items will be deleted from the system permanently and will not be "
                           "traceable and recoverable. You are recommended to use 'Return' instead."),
            MsgKind::Warning, mbOK | mbCancel)
        != mrOk)
        return;
    QVector<int> ids;
    for (const SaleItemRow& r : chosen)
        ids.append(r.saleItemId);
    // The id is copied because s points into m_sales, which loadDay replaces.
    const int saleId = s->id;
    const CorrectionResult r = DeleteSaleItems(m_db, saleId, ids, QDate::currentDate());
    if (!r.ok()) {
        // Database failures are shown as errors; any other status is a refusal and shown as a
        // warning.
        const bool fault = r.status == CorrectionStatus::UpdateFailed
            || r.status == CorrectionStatus::StockFailed || r.status == CorrectionStatus::SaveFailed;
        SoundMessageDlg(CorrectionNotMadeMessage(r, QStringLiteral("Delete")),
            fault ? MsgKind::Error : MsgKind::Warning, mbOK);
        return;
    }
    // Each deleted line is logged; when the delete removed the sale itself, the sale and its
    // receivable are logged as well.
    for (int id : r.deletedItems)
        ui::LogEvent(
            QStringLiteral("SALE_ITEM record with ID '%1' deleted!").arg(id), QStringLiteral("Sale"), 1);
    if (r.saleDeleted) {
        ui::LogEvent(
            QStringLiteral("SALE record with ID '%1' deleted!").arg(saleId), QStringLiteral("Sale"), 1);
        ui::LogEvent(QStringLiteral("ACCOUNT_RECEIVABLE record with SALE_ID '%1' deleted!").arg(saleId),
            QStringLiteral("Sale"), 1);
    }
    // The day is read again with the sale as the jump target; when the sale no longer exists, its
    // first sale becomes current.
    loadDay(dtpDate->date(), saleId);
}

void TfrmSaleHistory::editItem()
{
    const DaySale* s = currentSale();
    const QVector<SaleItemRow> chosen = selectedItems();
    if (!s || chosen.isEmpty())
        return;
    // Edit works on exactly one line; choosing none already returned above.
    if (chosen.size() != 1) {
        SoundMessageDlg(QStringLiteral("Please select 1 only item!"), MsgKind::Warning, mbOK);
        return;
    }
    if (HasLaterActivity(m_db, s->customerId, s->time)) {
        SoundMessageDlg(
            QStringLiteral("The customer has made a payment or returned a stock after this sale!\n\n"
                           "Edit is not allowed."),
            MsgKind::Warning, mbOK);
        return;
    }
    const SaleItemRow& line = chosen.first();
    if (line.qtyReturned > 0) {
        SoundMessageDlg(QStringLiteral("The selected item has been returned before!\n\nEdit is not allowed."),
            MsgKind::Warning, mbOK);
        return;
    }
    const PriceBounds bounds = ReadPriceBounds(m_db, line.productId);
    // The dialog gets the quantity still held, the adjustment and the price before adjustment; for
    // example a line sold at 12.00 with an adjustment of 2.00 opens with 10.00, bounded by the
    // product's minimum and tag prices.
    TfrmSaleHistoryEdit dialog(this, itemText(line), line.qty - line.qtyReturned, line.adjustment,
        line.priceSold - line.adjustment, bounds.minPrice, bounds.tagPrice);
    // Anything but Accepted leaves the line as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int saleId = s->id;
    const CorrectionResult r = EditSaleItem(
        m_db, saleId, line.saleItemId, dialog.qty(), dialog.adjustment(), QDate::currentDate());
    if (!r.ok()) {
        const bool fault = r.status == CorrectionStatus::UpdateFailed
            || r.status == CorrectionStatus::StockFailed || r.status == CorrectionStatus::SaveFailed;
        SoundMessageDlg(CorrectionNotMadeMessage(r, QStringLiteral("Edit")),
            fault ? MsgKind::Error : MsgKind::Warning, mbOK);
        return;
    }
    ui::LogEvent(QStringLiteral("SALE_ITEM record with ID '%1' edited!").arg(line.saleItemId),
        QStringLiteral("Sale"), 1);
    // The day is read again and the edited sale made current, so its changed figures show.
    loadDay(dtpDate->date(), saleId);
}

void TfrmSaleHistory::searchItems()
{
    TfrmSearchSale dialog(m_db, this);
    dialog.exec();
    // A positive id means a sale was chosen in the search; its day is loaded and the sale made
    // current.
    if (dialog.selectedSaleId() > 0)
        loadDay(dialog.selectedSaleDate(), dialog.selectedSaleId());
}
