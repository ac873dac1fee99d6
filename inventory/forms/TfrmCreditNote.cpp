/*
 * A modal, read-only dialog that shows one returned sale. The constructor builds a grid of
 * captioned labels and a list of sale items, then calls load, which reads everything through
 * ReadCreditNoteView and fills the labels and rows. Only after the rows are filled is the window
 * sized to the width its columns need. Close accepts the dialog; nothing is written back.
 */
#include "inventory/forms/TfrmCreditNote.h"

#include "foundation/ui/FormCommon.h"
#include "inventory/core/CreditNoteView.h"
#include "inventory/forms/ReportLists.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zo::inv;
using namespace zo::ui;

TfrmCreditNote::TfrmCreditNote(ZoConnection& db, int saleReturnedId, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    // The object name and the widget names below are set so that other code can find these widgets
    // by name.
    setObjectName(QStringLiteral("frmCreditNote"));
    setWindowTitle(QStringLiteral("Credit Note"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // The numbers on the left are short; the time and the amounts on the right take the room.
    g->setColumnStretch(4, 1);
    // Column 2 holds no widget, because the pairs sit at columns 0–1 and 3–4; this 12-pixel column
    // keeps the left and right pairs apart.
    g->setColumnMinimumWidth(2, 12);
    // Each call places a caption and a label at row r, starting at column c, and returns the label
    // so that load can fill it.
    auto field = [&](const QString& caption, const char* name, int r, int c) {
        return AddCaptioned<QLabel>(g, this, caption, name, r, c);
    };
    // Short numbers on the left, the time and the amounts on the right, the customer across.
    lblCreditNoteNo = field(QStringLiteral("Credit Note No:"), "lblCreditNoteNo", 0, 0);
    lblDateTime = field(QStringLiteral("Date / Time:"), "lblDateTime", 0, 3);
    lblSalesPersonID = field(QStringLiteral("Sales Person ID:"), "lblSalesPersonID", 1, 0);
    lblTotal = field(QStringLiteral("Total:"), "lblTotal", 1, 3);
    lblPreviousSaleID = field(QStringLiteral("Previous Sale ID:"), "lblPreviousSaleID", 2, 0);
    lblRefunded = field(QStringLiteral("Amount Refunded:"), "lblRefunded", 2, 3);
    lblCustomer = field(QStringLiteral("Customer:"), "lblCustomer", 3, 0);
    // The customer label is taken out and added again at column 1, spanning four columns, so that
    // a long name can use the width up to the stretching column 4.
    g->removeWidget(lblCustomer);
    g->addWidget(lblCustomer, 3, 1, 1, 4);
    root->addLayout(g);

    root->addWidget(CaptionLabel(QStringLiteral("Sale Items:"), this));
    lvwSaleItems = Named(new QTreeWidget(this), "lvwSaleItems");
    lvwSaleItems->setRootIsDecorated(false);
    lvwSaleItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwSaleItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwSaleItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwSaleItems->setHeaderLabels({ "No.", "Item", "Qty", "Discount", "Unit Price", "Amount" });
    // The header alignments match the ones load gives each row: Qty is centred, and Discount, Unit
    // Price and Amount are right-aligned.
    lvwSaleItems->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    for (int col : { 3, 4, 5 })
        lvwSaleItems->headerItem()->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    root->addWidget(lvwSaleItems, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnClose = AddButton(buttons, this, QStringLiteral("&Close"), "bbnClose");
    connect(bbnClose, &QPushButton::clicked, this, &QDialog::accept);
    root->addLayout(buttons);
    // The rows must be loaded and fitted before the resize, because the width is measured from the
    // columns' contents.
    load(saleReturnedId);
    // Every item's text and amount whole: the window as wide as its columns, within the screen.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // (within the smallest screen the program is used on, 1024 pixels wide, with the frame)
    resize(
        std::clamp(WidthShowingColumns(lvwSaleItems, this), 464, std::min(screen.width() - 40, 1000)), 320);
    lvwSaleItems->setFocus();
}

void TfrmCreditNote::load(int saleReturnedId)
{
    // All the values arrive as ready-made text from ReadCreditNoteView, so no formatting is done
    // here.
    const CreditNoteViewData v = ReadCreditNoteView(m_db, saleReturnedId);
    lblCreditNoteNo->setText(v.creditNoteNo);
    lblDateTime->setText(v.dateTime);
    lblSalesPersonID->setText(v.salesPersonId);
    lblPreviousSaleID->setText(v.previousSaleId);
    lblCustomer->setText(v.customer);
    lblTotal->setText(v.total);
    lblRefunded->setText(v.refunded);
    // The list is cleared first, so the rows reflect only this credit note.
    lvwSaleItems->clear();
    for (const CreditNoteLine& l : v.lines) {
        auto* item = new QTreeWidgetItem(
            lvwSaleItems, { QString::number(l.no), l.item, l.qty, l.discount, l.unitPrice, l.amount });
        // The sale item id and the product id are stored in the row's user data for columns 1 and
        // 2; they are kept with the row but never displayed.
        item->setData(1, Qt::UserRole, l.saleItemId);
        item->setData(2, Qt::UserRole, l.productId);
        item->setTextAlignment(2, Qt::AlignCenter);
        for (int col : { 3, 4, 5 })
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The columns are fitted once all the rows exist, so the widest text in each column is taken
    // into account.
    FitColumnsToContents(lvwSaleItems);
}
