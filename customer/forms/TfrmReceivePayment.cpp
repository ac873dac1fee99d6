/*
 * Implements the Payment dialog for one customer, whose cash and cheques are kept in step with the
 * figures it shows. The constructor builds the figure rows and the cheques group and connects
 * their signals. The first show reads the outstanding balance through CustomerLedger. From then on
 * every change of cash or of the cheque list goes through RefreshTotal, which asks ComputeFigures
 * for all shown amounts and for which controls are enabled. Done passes the whole entry to
 * RecordPayment and then either reports a refusal, closes on a failure, or prints the receipt and
 * accepts.
 */
#include "customer/forms/TfrmReceivePayment.h"

#include "customer/CustomerModule.h"
#include "customer/forms/FigureRows.h"
#include "dataaccess/Connection.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::cust;

namespace {

// Column indexes of lvwCheques; they follow the order of the header labels and of the texts each
// added item is given.
enum ChequeColumn { ColBank, ColChequeNo, ColDate, ColAmount };

// Decides both the message kind that bbnDoneClick shows and whether it ends the dialog with
// Rejected; any status not listed keeps the dialog open.
bool closesTheDialog(PaymentStatus s)
{
    // A failed write closes the dialog with Cancel; a refusal before anything was attempted
    // leaves it open with the user's work.
    switch (s) {
    case PaymentStatus::ChequeInsertFailed:
    case PaymentStatus::ReceiptInsertFailed:
    case PaymentStatus::OutstandingUnreadable:
    case PaymentStatus::SaveFailed:
        return true;
    default:
        return false;
    }
}

} // namespace

// With CustomizeWindowHint, only the hints listed are shown, so the title bar carries the title
// and no system buttons; leaving is through bbnCancel or Done.
TfrmReceivePayment::TfrmReceivePayment(
    ZoConnection& db, int customerId, const QString& customerName, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_customerId(customerId)
{
    setObjectName(QStringLiteral("frmReceivePayment"));
    setWindowTitle(QStringLiteral("Payment"));
    setModal(true);
    resize(671, 344);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top, 1);

    auto* figures = new QGridLayout;
    FigureRows rows(figures, this);
    pnlCustomer = FigurePanel(this, "pnlCustomer", Qt::AlignLeft);
    pnlCustomer->setText(customerName);
    ui::MakeBold(pnlCustomer);
    rows.add(QStringLiteral("Customer:"), pnlCustomer);
    pnlGrandTotal = FigurePanel(this, "pnlGrandTotal", Qt::AlignRight);
    rows.add(QStringLiteral("Total Outstanding:"), pnlGrandTotal);
    edtReceived = AmountEdit(this, "edtReceived");
    rows.add(QStringLiteral("Cash &Received:"), edtReceived);
    pnlChequeReceived = FigurePanel(this, "pnlChequeReceived", Qt::AlignRight);
    rows.add(QStringLiteral("Cheque Received:"), pnlChequeReceived);
    pnlTotal = FigurePanel(this, "pnlTotal", Qt::AlignRight);
    ui::MakeBold(pnlTotal);
    rows.add(QStringLiteral("Total Received:"), pnlTotal);
    pnlBalance = FigurePanel(this, "pnlBalance", Qt::AlignRight);
    rows.add(QStringLiteral("Balance:"), pnlBalance);
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    edtRemark->setMaxLength(255);
    rows.add(QStringLiteral("Re&mark:"), edtRemark);
    // Gives the spare height to grid row rows.rows(), so the figure rows stay packed at the top;
    // column 1, the values, takes the spare width.
    figures->setRowStretch(rows.rows(), 1);
    figures->setColumnStretch(1, 1);
    top->addLayout(figures, 4);

    auto* group = new QGroupBox(QStringLiteral("Cheques Received: "), this);
    group->setObjectName(QStringLiteral("gbCheques"));
    auto* chequeGrid = new QGridLayout(group);
    // Puts the caption in column col and the widget in col + 1, and makes the widget the buddy so
    // the caption's & key focuses it. The grid therefore has four columns, which the spans of 4
    // and the stretch of columns 1 and 3 below assume.
    auto chequeEdit = [&](const QString& caption, QWidget* w, int r, int col) {
        auto* l = new QLabel(caption, group);
        l->setBuddy(w);
        chequeGrid->addWidget(l, r, col);
        chequeGrid->addWidget(w, r, col + 1);
    };
    edtBank = new QLineEdit(group);
    edtBank->setObjectName(QStringLiteral("edtBank"));
    edtBank->setMaxLength(100);
    chequeEdit(QStringLiteral("&Bank:"), edtBank, 0, 0);
    edtChequeNo = new QLineEdit(group);
    edtChequeNo->setObjectName(QStringLiteral("edtChequeNo"));
    edtChequeNo->setMaxLength(50);
    chequeEdit(QStringLiteral("Cheque &No.:"), edtChequeNo, 0, 2);
    dtpDate = new QDateEdit(QDate::currentDate(), group);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    chequeEdit(QStringLiteral("Da&te:"), dtpDate, 1, 0);
    edtAmount = new QLineEdit(group);
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    edtAmount->setAlignment(Qt::AlignRight);
    edtAmount->setMaxLength(16);
    // Typing is limited to digits and points; whether the text is a valid amount is left to
    // CheckChequeEntry.
    ui::InstallKeyFilter(edtAmount, ui::KeyFilterMode::DigitsAndPoints);
    chequeEdit(QStringLiteral("Amo&unt:"), edtAmount, 1, 2);
    auto* chequeButtons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("&Add"), group);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    // Not auto-default, so pressing Enter while Add or Delete has focus does not click it in place
    // of the dialog's default button.
    btnAdd->setAutoDefault(false);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), group);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setAutoDefault(false);
    // Starts disabled; the itemSelectionChanged handler enables it only while a row is selected.
    btnDelete->setEnabled(false);
    chequeButtons->addStretch();
    chequeButtons->addWidget(btnAdd);
    chequeButtons->addWidget(btnDelete);
    chequeGrid->addLayout(chequeButtons, 2, 0, 1, 4);
    lvwCheques = new QTreeWidget(group);
    lvwCheques->setObjectName(QStringLiteral("lvwCheques"));
    lvwCheques->setHeaderLabels({ QStringLiteral("Bank"), QStringLiteral("Cheque No."),
        QStringLiteral("Date"), QStringLiteral("Amount") });
    lvwCheques->setRootIsDecorated(false);
    lvwCheques->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwCheques->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwCheques->headerItem()->setTextAlignment(ColAmount, Qt::AlignRight | Qt::AlignVCenter);
    lvwCheques->header()->setStretchLastSection(false);
    lvwCheques->header()->setSectionResizeMode(ColBank, QHeaderView::Stretch);
    lvwCheques->header()->setSectionResizeMode(ColChequeNo, QHeaderView::ResizeToContents);
    lvwCheques->header()->setSectionResizeMode(ColDate, QHeaderView::ResizeToContents);
    lvwCheques->header()->setSectionResizeMode(ColAmount, QHeaderView::ResizeToContents);
    chequeGrid->addWidget(lvwCheques, 3, 0, 1, 4);
    chequeGrid->setColumnStretch(1, 1);
    chequeGrid->setColumnStretch(3, 1);
    top->addWidget(group, 5);

    const DoneCancel doneCancel = AddDoneCancel(root, this);
    bbnDone = doneCancel.done;
    bbnCancel = doneCancel.cancel;

    connect(edtReceived, &QLineEdit::textChanged, this, &TfrmReceivePayment::edtReceivedChange);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmReceivePayment::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmReceivePayment::btnDeleteClick);
    connect(lvwCheques, &QTreeWidget::itemSelectionChanged, this,
        [this] { btnDelete->setEnabled(!lvwCheques->selectedItems().isEmpty()); });
    connect(bbnDone, &QPushButton::clicked, this, &TfrmReceivePayment::bbnDoneClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Centred on the desktop.
    ui::CentreOnScreen(this);
    Windows().frmReceivePayment = this;
}

TfrmReceivePayment::~TfrmReceivePayment() = default;

void TfrmReceivePayment::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The balance is read on the first show only, not in the constructor; a later show after a
    // hide keeps the figures and the cheque list as they were.
    if (!m_shown) {
        m_shown = true;
        readOutstanding();
        RefreshTotal();
        edtReceived->setFocus();
    }
}

void TfrmReceivePayment::readOutstanding()
{
    CustomerLedger ledger(&m_db);
    const std::optional<Money> outstanding = ledger.currentOutstanding(m_customerId);
    // When the ledger cannot be read, the user is told and the dialog carries on with a default
    // Money as the outstanding balance.
    if (!outstanding)
        SoundMessageDlg(
            QStringLiteral("The customer's outstanding balance could not be read:\n\n") + ledger.lastError(),
            MsgKind::Error, mbOK);
    m_outstanding = outstanding.value_or(Money());
}

void TfrmReceivePayment::RefreshTotal()
{
    // Every shown amount and every enabled state comes from this one call, so the panels never
    // disagree with each other.
    const PaymentFigures f
        = ComputeFigures(m_outstanding, edtReceived->text(), m_cheques, QDate::currentDate());
    pnlGrandTotal->setText(f.outstanding.toText());
    // When cash is not allowed, the edit is forced to "0.00" with its signals blocked, so
    // edtReceivedChange does not re-enter here. The comparison skips the reset when the text
    // already reads "0.00".
    if (!f.cashEnabled && edtReceived->text() != QLatin1String("0.00")) {
        QSignalBlocker block(edtReceived);
        edtReceived->setText(QStringLiteral("0.00"));
    }
    edtReceived->setEnabled(f.cashEnabled);
    pnlChequeReceived->setText(f.cheques.toText());
    // When the cash text is not valid, Total and Balance show "-" instead of an amount.
    pnlTotal->setText(f.cashValid ? f.total.toText() : QStringLiteral("-"));
    pnlBalance->setText(f.cashValid ? f.balance.toText() : QStringLiteral("-"));
    bbnDone->setEnabled(f.doneEnabled);
}

void TfrmReceivePayment::edtReceivedChange()
{
    // An emptied cash edit is refilled and selected, so the next key typed replaces it. The nested
    // textChanged already runs RefreshTotal, hence the early return.
    if (edtReceived->text().isEmpty()) {
        edtReceived->setText(QStringLiteral("0.00")); // runs this again
        edtReceived->selectAll();
        return;
    }
    RefreshTotal();
}

void TfrmReceivePayment::btnAddClick()
{
    // Cash that does not parse counts as zero for the cheque check. A refused cheque shows its
    // message and leaves the cheque fields as typed.
    const Money cash = ParseCash(edtReceived->text()).value_or(Money());
    const ChequeEntry e = CheckChequeEntry(edtBank->text(), edtChequeNo->text(), edtAmount->text(),
        dtpDate->date(), cash, m_cheques, QDate::currentDate());
    if (e.problem != ChequeProblem::None) {
        SoundMessageDlg(e.message(), MsgKind::Warning, mbOK);
        return;
    }
    // The list and the tree are appended together, so cheque i of m_cheques is top-level item i of
    // lvwCheques; btnDeleteClick depends on that pairing.
    m_cheques.append(e.cheque);
    auto* item = new QTreeWidgetItem(lvwCheques,
        { e.cheque.bank, e.cheque.chequeNo, e.cheque.date.toString(Qt::ISODate), e.cheque.amount.toText() });
    item->setTextAlignment(ColAmount, Qt::AlignRight | Qt::AlignVCenter);
    edtBank->clear();
    edtChequeNo->clear();
    edtAmount->clear();
    edtBank->setFocus();
    RefreshTotal();
}

void TfrmReceivePayment::btnDeleteClick()
{
    QTreeWidgetItem* item = lvwCheques->currentItem();
    // The current item can outlive the selection, so a current item that is not selected is
    // ignored.
    if (!item || !item->isSelected())
        return;
    const int index = lvwCheques->indexOfTopLevelItem(item);
    // The list entry is removed by the item's index before the item is deleted, which keeps the
    // list and the tree in step.
    m_cheques.removeAt(index);
    delete item;
    // Deleting the item changes the selection, so the enabled state of Delete is checked again
    // here.
    btnDelete->setEnabled(!lvwCheques->selectedItems().isEmpty());
    RefreshTotal();
}

void TfrmReceivePayment::bbnDoneClick()
{
    // The cash goes to RecordPayment as raw text, along with the cheque list and today's date.
    const PaymentResult r = RecordPayment(
        m_db, { m_customerId, edtReceived->text(), m_cheques, edtRemark->text() }, QDate::currentDate());
    if (!r.ok()) {
        const QString event = PaymentFailureEvent(r);
        // An empty event text means nothing is logged for this result.
        if (!event.isEmpty())
            ui::LogEvent(event, QStringLiteral("CUSTOMER"), 3);
        const bool failed = closesTheDialog(r.status);
        SoundMessageDlg(PaymentNotRecordedMessage(r), failed ? MsgKind::Error : MsgKind::Warning, mbOK);
        if (failed)
            done(QDialog::Rejected);
        return;
    }
    m_savedReceiptId = r.receiptId;
    // After a successful save, the balance RecordPayment returns becomes the outstanding amount
    // and the receipt id is kept for savedReceiptId. The receipt is printed, owned by the opener,
    // before the dialog closes.
    m_outstanding = r.balance;
    PrintPaymentReceipt(parentWidget(), m_db, r.receiptId, true);
    done(QDialog::Accepted);
}
