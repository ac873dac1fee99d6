/*
 * Customer Payment window: a list of customers on the left and, for the one selected, the figures
 * read by ReadPaymentOverview. Changing the selection runs LoadDetails, which stores the overview
 * in m_overview, fills the labels and the sales list, and enables each button from those figures.
 * Payment and Discount open their dialogs and, after a save, reload the customer list, which
 * reloads the details. The cancel buttons ask for confirmation, pass the shown receipt's id to
 * CancelLastReceipt and re-read the details.
 */
#include "customer/forms/TfrmCustPayment.h"

#include "customer/CustomerModule.h"
#include "customer/forms/TfrmDiscount.h"
#include "dataaccess/Connection.h"
#include "finance/core/CreditNotes.h"
#include "finance/core/CustomerList.h"
#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace zo;
using namespace zo::cust;

namespace {

// The red of an amount the customer owes.
const QColor kOutstandingRed(0xC0, 0x00, 0x00);

// The buttons are not auto-default, so Enter does not press whichever one has focus.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A right-aligned money label that starts at 0.00 and is at least 90 pixels wide.
QLabel* amount(const char* name, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("0.00"), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

TfrmCustPayment::TfrmCustPayment(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmCustPayment"), QStringLiteral("Customer Payment"), 470);

    auto* root = new QHBoxLayout(this);
    dbgList = new QTreeWidget(this);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    // One column of names. Each item carries the customer id under Qt::UserRole, which
    // customerId() reads back.
    dbgList->setHeaderLabels({ QStringLiteral("Name") });
    dbgList->setRootIsDecorated(false);
    dbgList->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(dbgList, 2);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 3);
    auto* grid = new QGridLayout;
    right->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("Company Name:"), this), 0, 0);
    DBText1 = ui::BoldLabel(QString(), this, "DBText1");
    grid->addWidget(DBText1, 0, 1, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Last Payment:"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("RM"), this), 1, 1);
    lblLastPayment = amount("lblLastPayment", this);
    grid->addWidget(lblLastPayment, 1, 2);
    btnLastReceipt = button(QStringLiteral("&View Receipt"), "btnLastReceipt", this);
    // Off until LoadDetails finds a last payment whose amount is not 0.00.
    btnLastReceipt->setEnabled(false);
    grid->addWidget(btnLastReceipt, 1, 3);
    btnCancelPayment = button(QStringLiteral("&Cancel Payment"), "btnCancelPayment", this);
    grid->addWidget(btnCancelPayment, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Last Discount:"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("RM"), this), 2, 1);
    lblLastDiscount = amount("lblLastDiscount", this);
    grid->addWidget(lblLastDiscount, 2, 2);
    btnLastDiscountCN = button(QStringLiteral("View Credit &Note"), "btnLastDiscountCN", this);
    grid->addWidget(btnLastDiscountCN, 2, 3);
    btnCancelDiscount = button(QStringLiteral("Cancel Discoun&t"), "btnCancelDiscount", this);
    grid->addWidget(btnCancelDiscount, 2, 4);
    // The amount column takes the spare width.
    grid->setColumnStretch(2, 1);

    auto* since = new QLabel(QStringLiteral("&Sales Since Last Payment:"), this);
    right->addWidget(since);
    lvwDetails = new QTreeWidget(this);
    lvwDetails->setObjectName(QStringLiteral("lvwDetails"));
    lvwDetails->setHeaderLabels(
        { QStringLiteral("Date / Time"), QStringLiteral("Sale ID"), QStringLiteral("Amount (RM)") });
    lvwDetails->setRootIsDecorated(false);
    // The header's amount caption is right-aligned to match the amounts that LoadDetails aligns on
    // each row.
    lvwDetails->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvwDetails->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvwDetails->header()->setStretchLastSection(false);
    since->setBuddy(lvwDetails);
    right->addWidget(lvwDetails, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    auto* totalCaption = ui::BoldLabel(QStringLiteral("Total Outstanding:  RM"), this);
    lblTotalOutstanding = amount("lblTotalOutstanding", this);
    ui::MakeBold(lblTotalOutstanding);
    // The caption and the figure share one red palette for the amount owed.
    QPalette red = lblTotalOutstanding->palette();
    red.setColor(QPalette::WindowText, kOutstandingRed);
    lblTotalOutstanding->setPalette(red);
    totalCaption->setPalette(red);
    totalRow->addWidget(totalCaption);
    totalRow->addWidget(lblTotalOutstanding);
    right->addLayout(totalRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPay = button(QStringLiteral("&Payment"), "btnPay", this);
    // Payment and Discount stay off until a customer with a non-zero outstanding is loaded.
    btnPay->setEnabled(false);
    btnDiscount = button(QStringLiteral("&Discount"), "btnDiscount", this);
    btnDiscount->setEnabled(false);
    btnClose = button(QStringLiteral("C&lose"), "btnClose", this);
    buttons->addWidget(btnPay);
    buttons->addWidget(btnDiscount);
    buttons->addWidget(btnClose);
    right->addLayout(buttons);

    // The cancel buttons only for users who may cancel.
    const bool mayCancel = ZO_SC(CheckFeatureAccess, QStringLiteral("CANCEL_PAYMENT"));
    // Hidden rather than disabled: LoadDetails still toggles their enabled state, which has no
    // visible effect for users without the feature.
    btnCancelPayment->setVisible(mayCancel);
    btnCancelDiscount->setVisible(mayCancel);

    // The lambda drops the signal's item arguments, because LoadDetails reads the current item
    // itself.
    connect(dbgList, &QTreeWidget::currentItemChanged, this, [this] { LoadDetails(); });
    connect(btnPay, &QPushButton::clicked, this, &TfrmCustPayment::btnPayClick);
    connect(btnDiscount, &QPushButton::clicked, this, &TfrmCustPayment::btnDiscountClick);
    connect(btnLastReceipt, &QPushButton::clicked, this, &TfrmCustPayment::btnLastReceiptClick);
    connect(btnLastDiscountCN, &QPushButton::clicked, this, &TfrmCustPayment::btnLastDiscountCNClick);
    connect(btnCancelPayment, &QPushButton::clicked, this, &TfrmCustPayment::btnCancelPaymentClick);
    connect(btnCancelDiscount, &QPushButton::clicked, this, &TfrmCustPayment::btnCancelDiscountClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // Loading the list selects a customer, which fills in the details.
    LoadCustomers();
    dbgList->setFocus();
}

int TfrmCustPayment::customerId() const
{
    const QTreeWidgetItem* item = dbgList->currentItem();
    // Gives 0 when nothing is selected, and every caller treats 0 as no customer.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

QString TfrmCustPayment::customerName() const
{
    const QTreeWidgetItem* item = dbgList->currentItem();
    return item ? item->text(0) : QString();
}

void TfrmCustPayment::LoadCustomers()
{
    // The current customer's id is taken before the list is cleared, so the same customer is
    // selected again after a reload.
    const int chosen = customerId();
    const IdNameList customers = fin::ReadCustomers(m_db);
    QList<QTreeWidgetItem*> items;
    items.reserve(customers.size());
    QTreeWidgetItem* current = nullptr;
    for (const IdName& c : customers) {
        auto* item = new QTreeWidgetItem(QStringList { c.name });
        item->setData(0, Qt::UserRole, c.id);
        if (c.id == chosen)
            current = item;
        items << item;
    }
    {
        // Signals are blocked while the list is rebuilt, so clearing it does not run LoadDetails
        // on an empty selection. The selection change below then runs it once.
        QSignalBlocker block(dbgList);
        dbgList->clear();
        dbgList->addTopLevelItems(items);
    }
    // When the chosen customer is gone, or none was chosen, the first customer is taken.
    if (!current && !items.isEmpty())
        current = items.first();
    // With no customers at all, LoadDetails runs directly so the panel shows its empty state.
    if (current)
        dbgList->setCurrentItem(current); // loads its details
    else
        LoadDetails();
}

void TfrmCustPayment::LoadDetails()
{
    // Cleared first, so View Credit Note has nothing to show unless a discount is found below.
    m_lastDiscountCreditNoteId = 0;
    lvwDetails->clear();
    const int id = customerId();
    DBText1->setText(customerName());
    // Without a customer, a default overview is used: no receipts, no sales, 0.00 outstanding and
    // no error. Every button set below then ends up disabled.
    m_overview = id > 0 ? ReadPaymentOverview(m_db, id) : PaymentOverview();
    // A read error is reported, but the labels are still filled from the overview that was
    // returned.
    if (!m_overview.ok())
        SoundMessageDlg(QStringLiteral("The customer's account could not be read:\n\n") + m_overview.error,
            MsgKind::Error, mbOK);
    const auto& payment = m_overview.lastPayment;
    lblLastPayment->setText(payment ? payment->amount.toGroupedText() : QStringLiteral("0.00"));
    // Cancel Payment needs a last payment that no month closing covers.
    btnCancelPayment->setEnabled(payment && !payment->covered);

    for (const SaleSince& s : m_overview.salesSince) {
        auto* item = new QTreeWidgetItem(lvwDetails,
            { s.updated.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QString::number(s.saleId),
                s.amount.toGroupedText() });
        // Each row keeps its receivableId under Qt::UserRole.
        item->setData(0, Qt::UserRole, s.receivableId);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    lblTotalOutstanding->setText(m_overview.outstanding.toGroupedText());

    const auto& discount = m_overview.lastDiscount;
    lblLastDiscount->setText(discount ? discount->amount.toGroupedText() : QStringLiteral("0.00"));
    if (discount)
        m_lastDiscountCreditNoteId = discount->creditNoteId;
    btnCancelDiscount->setEnabled(discount && !discount->covered);

    // The view buttons need a receipt whose amount is not 0.00.
    btnLastReceipt->setEnabled(payment && payment->amount != Money());
    btnLastDiscountCN->setEnabled(discount && discount->amount != Money());
    // Any non-zero outstanding counts, so a customer overpaid to -50.00 can still receive a
    // payment or a discount. A failed read disables both buttons.
    const bool owes = id > 0 && m_overview.ok() && m_overview.outstanding != Money();
    btnPay->setEnabled(owes);
    btnDiscount->setEnabled(owes);
}

void TfrmCustPayment::btnPayClick()
{
    if (customerId() <= 0)
        return;
    // After a save, the two buttons are switched off and the list is reloaded, which re-reads the
    // details and sets the buttons again from the new outstanding.
    if (ReceivePayment(this, m_db, customerId(), customerName())) {
        btnPay->setEnabled(false);
        btnDiscount->setEnabled(false);
        LoadCustomers();
    }
}

void TfrmCustPayment::btnDiscountClick()
{
    if (customerId() <= 0)
        return;
    std::unique_ptr<TfrmDiscount> dialog(new TfrmDiscount(
        m_db, customerId(), customerName(), lblTotalOutstanding->text().remove(QLatin1Char(',')), this));
    // Windows().frmDiscount points at the dialog while it runs; the unique_ptr deletes the dialog
    // when this method returns.
    Windows().frmDiscount = dialog.get();
    // Any result other than Rejected is taken as a saved discount.
    if (dialog->exec() != QDialog::Rejected) {
        btnPay->setEnabled(false);
        btnDiscount->setEnabled(false);
        LoadCustomers();
    }
}

void TfrmCustPayment::btnLastReceiptClick()
{
    if (customerId() <= 0)
        return;
    PrintLastPaymentReceipt(this, m_db, customerId(), customerName(), false);
}

void TfrmCustPayment::btnLastDiscountCNClick()
{
    // This is 0 when the shown customer has no last discount.
    if (m_lastDiscountCreditNoteId <= 0)
        return;
    QString error;
    const fin::CreditNote note = fin::ReadCreditNote(m_db, m_lastDiscountCreditNoteId, &error);
    // A read error is shown, and no preview opens.
    if (!error.isEmpty()) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    PreviewCreditNote(
        this, m_db, { m_lastDiscountCreditNoteId, customerName(), QString(), note.created, note.remark });
}

void TfrmCustPayment::cancel(CancelKind kind)
{
    // Both cancel buttons share this path: kind picks the button, the receipt shown and the
    // wording.
    QPushButton* b = kind == CancelKind::Payment ? btnCancelPayment : btnCancelDiscount;
    // Without a customer, the pressed button is switched off and no question is asked.
    if (customerId() <= 0) {
        b->setEnabled(false);
        return;
    }
    const auto& shown = kind == CancelKind::Payment ? m_overview.lastPayment : m_overview.lastDiscount;
    const QString question = kind == CancelKind::Payment
        ? QStringLiteral("Are you sure to cancel this payment?")
        : QStringLiteral("Are you sure to cancel this discount?");
    if (SoundDestructiveDlg(question, MsgKind::Confirmation, mbYes | mbCancel) != mrYes)
        return;
    // The id of the receipt shown is sent, so if another workstation changed the last receipt, the
    // cancel is refused as Changed. The id is 0 when no receipt was shown, and then no receipt is
    // expected.
    const CancelResult r = CancelLastReceipt(m_db, customerId(), kind, shown ? shown->id : 0);
    if (!r.ok())
        SoundMessageDlg(CancelFailedMessage(kind, r), MsgKind::Error, mbOK);
    else if (r.rectified)
        SoundMessageDlg(CancelRectifiedMessage(kind), MsgKind::Information, mbOK);
    // After a confirmed cancel, the details are re-read whatever the outcome, so the buttons and
    // figures follow the database.
    LoadDetails();
}

void TfrmCustPayment::btnCancelPaymentClick()
{
    cancel(CancelKind::Payment);
}
void TfrmCustPayment::btnCancelDiscountClick()
{
    cancel(CancelKind::Discount);
}
