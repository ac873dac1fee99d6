/*
 * Shows the stored pick lists and lets the user verify the items of one and hand them on. Making a
 * list row current loads that list's items into m_items and the grid. Each entry in the verify
 * field goes through VerifyPickItem against m_items, and the grid is redrawn. Proceed writes the
 * result back with RemoveVerifiedItems and accepts the dialog, so the owner can then take
 * verifiedItems(). Delete removes a whole pick list, and Print previews a report for the current
 * one. Each of these works on the list's current row, read through currentPickList().
 */
#include "sale/forms/TfPickList.h"

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/ui/FormCommon.h"
#include "report/ReportLaunch.h"
#include "sale/forms/SaleColours.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zo;
using namespace zo::sale;

TfPickList::TfPickList(ZoConnection& db, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("fPickList"));
    setWindowTitle(QStringLiteral("Pick List"));
    // No close command, only Quit. The POS screen frees the window once it has read the
    // verified items.
    resize(930, 472);
    setMinimumSize(800, 400);

    lstPickList = ui::Named(new QListWidget(this), "lstPickList");
    lstPickList->setMaximumWidth(200);

    auto* find = new QGridLayout;
    auto* lblSearch = new QLabel(QStringLiteral("Pick List &ID"), this);
    edtSearch = ui::Named(new QLineEdit(this), "edtSearch");
    lblSearch->setBuddy(edtSearch);
    bnSearch = ui::Named(new QPushButton(QStringLiteral("&Search"), this), "bnSearch");
    auto* lblVerify = new QLabel(QStringLiteral("&Verify Pick Item"), this);
    edtPickItem = ui::Named(new QLineEdit(this), "edtPickItem");
    lblVerify->setBuddy(edtPickItem);
    bnVerify = ui::Named(new QPushButton(QStringLiteral("&Enter"), this), "bnVerify");
    find->addWidget(lblSearch, 0, 0);
    find->addWidget(edtSearch, 0, 1);
    find->addWidget(bnSearch, 0, 2);
    find->addWidget(lblVerify, 1, 0);
    find->addWidget(edtPickItem, 1, 1);
    find->addWidget(bnVerify, 1, 2);
    find->setColumnStretch(3, 1);

    sgdPickData = ui::Named(new QTableWidget(1, kColumns, this), "sgdPickData");
    sgdPickData->setHorizontalHeaderLabels({ "No.", "Stock ID", "Description", "Qty", "Discount",
        "Unit Price", "Amount", "Qty Verified", "Verified" });
    // Pixel widths in column order, from No. to Verified; kColumns sizes this array, the header
    // labels and the cell list in showItems, so a new column has to be added to all three.
    const int widths[kColumns] = { 30, 90, 180, 30, 70, 70, 70, 50, 50 };
    // A column is never narrower than its caption.
    for (int i = 0; i < kColumns; ++i)
        sgdPickData->setColumnWidth(
            i, std::max(widths[i], sgdPickData->horizontalHeader()->sectionSizeHint(i)));
    // The last column, Verified, takes whatever width is left over.
    sgdPickData->horizontalHeader()->setStretchLastSection(true);
    sgdPickData->verticalHeader()->hide();
    sgdPickData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgdPickData->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette pal = sgdPickData->palette();
    pal.setColor(QPalette::Base, kMoneyGreen);
    sgdPickData->setPalette(pal);

    bnProceed = ui::Named(new QPushButton(QStringLiteral("&Proceed"), this), "bnProceed");
    bnPrintReport = ui::Named(new QPushButton(QStringLiteral("P&rint"), this), "bnPrintReport");
    bnDelete = ui::Named(new QPushButton(QStringLiteral("&Delete"), this), "bnDelete");
    bnQuit = ui::Named(new QPushButton(QStringLiteral("&Quit"), this), "bnQuit");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : { bnProceed, bnPrintReport, bnDelete, bnQuit }) {
        // With auto-default off, Enter in a line edit does not click one of these buttons. Enter
        // is handled only by eventFilter and keyPressEvent.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    bnSearch->setAutoDefault(false);
    bnVerify->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addLayout(find);
    right->addWidget(sgdPickData, 1);
    right->addLayout(buttons);
    auto* root = new QHBoxLayout(this);
    root->addWidget(lstPickList);
    root->addLayout(right, 1);

    // The items shown are those of the list's current pick list, however it was reached (mouse or
    // arrow keys).
    connect(lstPickList, &QListWidget::currentItemChanged, this, &TfPickList::lstPickListClick);
    connect(bnSearch, &QPushButton::clicked, this, &TfPickList::bnSearchClick);
    connect(bnVerify, &QPushButton::clicked, this, &TfPickList::bnVerifyClick);
    connect(bnProceed, &QPushButton::clicked, this, &TfPickList::bnProceedClick);
    connect(bnPrintReport, &QPushButton::clicked, this, &TfPickList::bnPrintReportClick);
    connect(bnDelete, &QPushButton::clicked, this, &TfPickList::bnDeleteClick);
    // Quit rejects the dialog, so an owner that checks for acceptance ignores the items.
    connect(bnQuit, &QPushButton::clicked, this, &QDialog::reject);
    edtSearch->installEventFilter(this);
    edtPickItem->installEventFilter(this);

    // The lists are loaded once here. After that only a failed search and Delete load them again.
    refreshLists();
    edtSearch->setFocus();
}

// Fills the list of pick lists; no pick list selected, no items shown.
void TfPickList::refreshLists()
{
    // The old items and grid rows are dropped before the list is rebuilt, so a list that reads
    // back empty leaves one blank grid row.
    lstPickList->clear();
    m_items.clear();
    showItems();
    for (const PickListEntry& e : ReadPickLists(m_db)) {
        auto* item = new QListWidgetItem(e.caption(), lstPickList);
        item->setData(Qt::UserRole, e.id);
    }
    // No row is current afterwards. Proceed and Print stay off until a pick list is chosen.
    lstPickList->setCurrentRow(-1);
    bnProceed->setEnabled(false);
    bnPrintReport->setEnabled(false);
}

// The pick list of the list's current row, the one on screen: a mouse press makes a row current
// before it selects it, so the selection is not asked.
int TfPickList::currentPickList() const
{
    const QListWidgetItem* item = lstPickList->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TfPickList::showItems()
{
    // At least one row is always kept. clearContents wipes the texts of rows that stay, for
    // example when 5 old items give way to 3 new ones.
    sgdPickData->setRowCount(std::max<int>(1, int(m_items.size())));
    sgdPickData->clearContents();
    for (int r = 0; r < m_items.size(); ++r) {
        const PickItem& i = m_items[r];
        const QStringList cells { QString::number(r + 1), i.stockId, i.description, QString::number(i.qty),
            i.discount.toText(), i.unitPrice.toText(), i.amount().toText(), QString::number(i.qtyVerified),
            i.verified() ? QStringLiteral("Yes") : QStringLiteral("NO") };
        for (int col = 0; col < kColumns; ++col)
            sgdPickData->setItem(r, col, new QTableWidgetItem(cells[col]));
    }
}

void TfPickList::lstPickListClick()
{
    const int id = currentPickList();
    // With no current row, m_items becomes empty instead of being read.
    m_items = id < 0 ? QVector<PickItem> {} : ReadPickItems(m_db, id);
    showItems();
    // Each newly loaded list needs at least one successful verify before Proceed is enabled again.
    bnProceed->setEnabled(false);
    bnPrintReport->setEnabled(id >= 0);
}

void TfPickList::bnSearchClick()
{
    const QString text = edtSearch->text();
    if (text.isEmpty()) {
        PlainMessageDlg(QStringLiteral("Enter pick list ID"), MsgKind::Warning, mbOK);
        edtSearch->setFocus();
        return;
    }
    // An empty list returns without a message and keeps the typed text.
    if (lstPickList->count() == 0)
        return;
    bool found = false;
    // Matches the typed text against each id written in decimal: "42" finds id 42, but "042" finds
    // nothing.
    for (int i = 0; i < lstPickList->count(); ++i)
        if (QString::number(lstPickList->item(i)->data(Qt::UserRole).toInt()) == text) {
            // Moving to the row loads it; the row already current is read again.
            if (lstPickList->currentRow() == i) {
                lstPickList->item(i)->setSelected(true);
                lstPickListClick();
            } else {
                lstPickList->setCurrentRow(i);
            }
            found = true;
            break;
        }
    if (!found) {
        PlainMessageDlg(
            QStringLiteral("PickList '%1' not found in the list").arg(text), MsgKind::Error, mbOK);
        // A failed search reloads the lists. This also clears the current row and the items on
        // screen.
        refreshLists();
    }
    edtSearch->clear();
    edtSearch->setFocus();
}

void TfPickList::bnVerifyClick()
{
    const QString text = edtPickItem->text();
    if (text.isEmpty()) {
        PlainMessageDlg(QStringLiteral("Enter pick item"), MsgKind::Warning, mbOK);
        edtPickItem->setFocus();
        return;
    }
    // Proceed is enabled after the first successful verify and stays on until another list is
    // loaded. The grid is redrawn either way, so the Qty Verified counts show at once.
    if (VerifyPickItem(m_items, text))
        bnProceed->setEnabled(true);
    showItems();
    edtPickItem->clear();
    edtPickItem->setFocus();
}

void TfPickList::bnProceedClick()
{
    const int id = currentPickList();
    if (id < 0)
        return;
    // If even one item is not verified, the user has to confirm before going on.
    const bool someOpen
        = std::any_of(m_items.cbegin(), m_items.cend(), [](const PickItem& i) { return !i.verified(); });
    if (someOpen
        && PlainMessageDlg(
               QStringLiteral("Some items are not verified yet, are you sure you want to proceed?"),
               MsgKind::Information, mbYes | mbNo)
            != mrYes)
        return;
    QString error;
    // On failure the dialog stays open with m_items unchanged, so the user can try again or quit.
    if (!RemoveVerifiedItems(m_db, id, m_items, &error)) {
        PlainMessageDlg(
            QStringLiteral("Failed to update the pick list!\n%1").arg(error), MsgKind::Error, mbOK);
        return;
    }
    accept();
}

// Returns a copy holding only the fully verified items, in grid order.
QVector<PickItem> TfPickList::verifiedItems() const
{
    QVector<PickItem> out;
    for (const PickItem& i : m_items)
        if (i.verified())
            out.append(i);
    return out;
}

void TfPickList::bnDeleteClick()
{
    const int id = currentPickList();
    if (id < 0)
        return;
    // The delete runs only after an explicit Yes.
    if (PlainDestructiveDlg(QStringLiteral("Are you sure to delete the selected pick list?"),
            MsgKind::Confirmation, mbYes | mbNo)
        != mrYes)
        return;
    QString error;
    if (!DeletePickList(m_db, id, &error))
        PlainMessageDlg(
            QStringLiteral("Failed to delete the pick list!\n%1").arg(error), MsgKind::Error, mbOK);
    // The lists are reloaded even after a failed delete, so the screen shows what is actually
    // stored.
    refreshLists();
}

void TfPickList::bnPrintReportClick()
{
    const int id = currentPickList();
    // Printing needs a current list with items loaded. The report is started with its id as
    // PickListID.
    if (id < 0 || m_items.isEmpty())
        return;
    ReportLaunch r(&m_db, QStringLiteral("picklist.fr3"));
    r.setStockIdFunction(zoIn::DocumentStockId);
    r.setVariable(QStringLiteral("PickListID"), id);
    r.preview(this);
}

bool TfPickList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in either field runs that field's button and is consumed, so keyPressEvent never
        // sees it there.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtSearch) {
                bnSearchClick();
                return true;
            }
            if (watched == edtPickItem) {
                bnVerifyClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfPickList::keyPressEvent(QKeyEvent* e)
{
    // Escape would close the window without Quit; Enter elsewhere does nothing.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}
