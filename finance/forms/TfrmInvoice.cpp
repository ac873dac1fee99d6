/*
 * Lets the user pick a customer, see their newest invoice, generate and print a new one up to a
 * chosen close date, and browse, reprint or cancel invoices from a chosen year. Choosing a
 * customer enables the controls and calls RefreshDisplay, which reads the invoice state, sets the
 * close date's allowed range and then rebuilds the history through cbxYearChange. Selecting a
 * history row reads that invoice to decide whether Cancel is allowed. Generating and cancelling
 * both end by reading everything again, so the labels, the date limits and the list always follow
 * the database.
 */
#include "finance/forms/TfrmInvoice.h"

#include "finance/FinanceModule.h"
#include "finance/core/CustomerList.h"
#include "finance/core/InvoiceLogic.h"
#include "finance/forms/ListFill.h"
#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zo;
using namespace zo::fin;

namespace {

// Only colNo carries data: the invoice id is stored on that column under kInvoiceIdRole.
enum HistoryColumn { colNo, colDate };
constexpr int kInvoiceIdRole = Qt::UserRole;

} // namespace

TfrmInvoice::TfrmInvoice(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmInvoice"), QStringLiteral("Invoice"), 470);

    cbxCustomer = ui::Named(new QComboBox(this), "cbxCustomer");
    cbxCustomer->setMinimumWidth(320);
    auto* customerLabel = new QLabel(QStringLiteral("Customer:"), this);
    customerLabel->setBuddy(cbxCustomer);

    auto* last = ui::Named(new QGroupBox(QStringLiteral("Last Invoice: "), this), "gbxLastInvoice");
    lblLastDate = ui::BoldLabel(QStringLiteral("-"), last, "lblLastDate");
    lblLastNo = ui::BoldLabel(QStringLiteral("-"), last, "lblLastNo");
    auto* lastGrid = new QGridLayout(last);
    lastGrid->addWidget(new QLabel(QStringLiteral("Date:"), last), 0, 0);
    lastGrid->addWidget(lblLastDate, 0, 1);
    lastGrid->addWidget(new QLabel(QStringLiteral("Invoice No.:"), last), 1, 0);
    lastGrid->addWidget(lblLastNo, 1, 1);
    lastGrid->setColumnStretch(1, 1);
    lastGrid->setRowStretch(2, 1);

    auto* create = ui::Named(new QGroupBox(QStringLiteral("New Invoice: "), this), "gbxNewInvoice");
    dtpCloseDate = ui::DatePicker(create, "dtpCloseDate");
    dtpCloseDate->setDate(QDate::currentDate());
    auto* closeLabel = new QLabel(QStringLiteral("Close Date:"), create);
    closeLabel->setBuddy(dtpCloseDate);
    auto* note
        = new QLabel(QStringLiteral("Note: Close Date cannot be earlier than the last close date!"), create);
    note->setWordWrap(true);
    btnGenerate = ui::Named(new QPushButton(QStringLiteral("&Generate"), create), "btnGenerate");
    auto* createGrid = new QGridLayout(create);
    createGrid->addWidget(closeLabel, 0, 0);
    createGrid->addWidget(dtpCloseDate, 0, 1);
    createGrid->addWidget(note, 1, 0, 1, 3);
    createGrid->addWidget(btnGenerate, 2, 2);
    createGrid->setColumnStretch(2, 1);
    createGrid->setRowStretch(3, 1);

    auto* history = ui::Named(new QGroupBox(QStringLiteral("History: "), this), "gbxHistory");
    cbxYear = ui::Named(new QComboBox(history), "cbxYear");
    // Each item holds its year as an int, which cbxYearChange reads back through currentData().
    for (int y = ui::kFirstListedYear; y <= QDate::currentDate().year(); ++y)
        cbxYear->addItem(QString::number(y), y);
    // No year is chosen at first, so the history stays empty until the user picks one.
    cbxYear->setCurrentIndex(-1);
    auto* yearLabel = new QLabel(QStringLiteral("For Year:"), history);
    yearLabel->setBuddy(cbxYear);
    btnDetails = ui::Named(new QPushButton(QStringLiteral("&Details"), history), "btnDetails");
    btnCancelInvoice
        = ui::Named(new QPushButton(QStringLiteral("C&ancel Invoice"), history), "btnCancelInvoice");
    btnCancelInvoice->setToolTip(QStringLiteral("Only last invoice can be cancelled"));
    lvwHistory = ui::Named(new QTreeWidget(history), "lvwHistory");
    lvwHistory->setRootIsDecorated(false);
    lvwHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwHistory->setHeaderLabels({ QStringLiteral("Invoice No."), QStringLiteral("Date") });
    lvwHistory->header()->setSectionResizeMode(QHeaderView::Stretch);
    auto* historyTop = new QHBoxLayout;
    historyTop->addWidget(yearLabel);
    historyTop->addWidget(cbxYear);
    historyTop->addStretch();
    historyTop->addWidget(btnDetails);
    historyTop->addWidget(btnCancelInvoice);
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addLayout(historyTop);
    historyLayout->addWidget(lvwHistory);

    Button1 = ui::Named(new QPushButton(QStringLiteral("&Close"), this), "Button1");

    auto* top = new QHBoxLayout;
    top->addWidget(customerLabel);
    top->addWidget(cbxCustomer, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(last);
    left->addWidget(create);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 2);
    middle->addWidget(history, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // Everything below the customer box stays disabled until cbxCustomerChange sees a chosen
    // customer; Details and Cancel depend on the list selection instead.
    ui::FillCombo(cbxCustomer, fin::ReadCustomers(m_db));
    cbxCustomer->setCurrentIndex(-1);
    dtpCloseDate->setEnabled(false);
    btnGenerate->setEnabled(false);
    cbxYear->setEnabled(false);
    btnDetails->setEnabled(false);
    btnCancelInvoice->setEnabled(false);

    // These connections come after the box is cleared to index -1, so that clearing calls no
    // handler; the first RefreshDisplay runs from showEvent.
    connect(cbxCustomer, &QComboBox::currentIndexChanged, this, &TfrmInvoice::cbxCustomerChange);
    connect(cbxYear, &QComboBox::currentIndexChanged, this, &TfrmInvoice::cbxYearChange);
    connect(lvwHistory, &QTreeWidget::itemSelectionChanged, this, &TfrmInvoice::lvwHistorySelectItem);
    connect(btnGenerate, &QPushButton::clicked, this, &TfrmInvoice::btnGenerateClick);
    connect(btnDetails, &QPushButton::clicked, this, &TfrmInvoice::btnDetailsClick);
    connect(btnCancelInvoice, &QPushButton::clicked, this, &TfrmInvoice::btnCancelInvoiceClick);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmInvoice::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show reads the data, so showing the window again keeps the chosen customer,
    // date and history as they are.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    RefreshDisplay();
    cbxCustomer->setFocus();
}

int TfrmInvoice::customerId() const
{
    return ui::ComboValue(cbxCustomer);
}

int TfrmInvoice::selectedInvoiceId() const
{
    const auto selected = lvwHistory->selectedItems();
    // Returns 0 when nothing is selected; a row without role data would also give 0, since toInt()
    // of an empty QVariant is 0.
    return selected.isEmpty() ? 0 : selected.first()->data(colNo, kInvoiceIdRole).toInt();
}

void TfrmInvoice::cbxCustomerChange()
{
    // ui::kNoId marks "no customer", the state after the constructor clears the box.
    const bool chosen = customerId() != ui::kNoId;
    dtpCloseDate->setEnabled(chosen);
    btnGenerate->setEnabled(chosen);
    cbxYear->setEnabled(chosen);
    RefreshDisplay();
}

void TfrmInvoice::RefreshDisplay()
{
    // Set back to 0 so a customer without any invoice doesn't keep the previous customer's value.
    m_lastInvoicedId = 0;
    lblLastDate->setText(QStringLiteral("-"));
    lblLastNo->setText(QStringLiteral("-"));
    // Clears the lower limit left by the previous customer before the new one's earliest date is
    // applied.
    dtpCloseDate->setMinimumDate(QDate(1899, 12, 31));
    dtpCloseDate->setMaximumDate(QDate::currentDate()); // an invoice bills what has been sold
    dtpCloseDate->setDate(QDate::currentDate());
    const int customer = customerId();
    // With no customer, cbxYearChange still runs, and only to empty the history and disable its
    // buttons.
    if (customer == ui::kNoId) {
        cbxYearChange();
        return;
    }
    QString error;
    const auto state = ReadInvoiceState(m_db, customer, &error);
    // On a failed read the method returns before the history is read again.
    if (!state) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    if (state->last) {
        m_lastInvoicedId = state->last->receivableEnd;
        lblLastDate->setText(state->last->closeDate.toString(QStringLiteral("yyyy-MM-dd")));
        lblLastNo->setText(QString::number(state->last->invoiceNo));
    }
    // The close date lies from the day after the last one up to today. When the last invoice is
    // dated today no day is left: the box stays at today (never a day to come, which the box would
    // otherwise take from a minimum past its maximum), and Generate says why it is refused.
    if (state->earliestCloseDate.isValid())
        dtpCloseDate->setMinimumDate(std::min(state->earliestCloseDate, QDate::currentDate()));
    // Rebuilds the year's history for the new customer, which also clears the list selection and
    // so disables Details and Cancel.
    cbxYearChange();
}

void TfrmInvoice::cbxYearChange()
{
    // Clearing first means a failed read below leaves an empty list, never rows of another
    // customer or year.
    lvwHistory->clear();
    btnDetails->setEnabled(false);
    btnCancelInvoice->setEnabled(false);
    const int customer = customerId();
    if (customer == ui::kNoId || cbxYear->currentIndex() < 0)
        return;
    QString error;
    const auto invoices = ReadInvoicesOfYear(m_db, customer, cbxYear->currentData().toInt(), &error);
    if (!invoices) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    QList<QTreeWidgetItem*> items;
    for (const InvoiceRecord& r : *invoices) {
        auto* item = new QTreeWidgetItem(
            { QString::number(r.invoiceNo), r.closeDate.toString(QStringLiteral("yyyy-MM-dd")) });
        item->setData(colNo, kInvoiceIdRole, r.id);
        items << item;
    }
    FillInBatches(lvwHistory, items);
}

void TfrmInvoice::lvwHistorySelectItem()
{
    const int id = selectedInvoiceId();
    btnDetails->setEnabled(id != 0);
    // Disabled before the reads, so any failure below leaves Cancel off.
    btnCancelInvoice->setEnabled(false);
    if (id == 0)
        return;
    QString error;
    const auto invoice = ReadInvoice(m_db, id, &error);
    // CanCancelInvoice runs only when the invoice could be read; either failure gives nullopt,
    // which value_or turns into false.
    const auto allowed = invoice ? CanCancelInvoice(m_db, *invoice, &error) : std::nullopt;
    btnCancelInvoice->setEnabled(allowed.value_or(false));
}

void TfrmInvoice::btnGenerateClick()
{
    const int customer = customerId();
    if (customer == ui::kNoId)
        return;
    // Disabled while generating so a second click can't start another invoice; re-enabled below
    // only if a customer is still chosen.
    btnGenerate->setEnabled(false);
    const InvoiceResult r = GenerateInvoice(m_db, customer, dtpCloseDate->date());
    if (r.ok()) {
        // After printing, RefreshDisplay shows the new invoice as the last one and moves the
        // earliest close date past it.
        PrintInvoice(this, m_db, r.invoice.id);
        RefreshDisplay();
    } else {
        // Having no new sale to bill is reported as information; every other failure is an error.
        const bool informative = r.status == InvoiceStatus::NoNewSale;
        SoundMessageDlg(InvoiceMessage(r, false), informative ? MsgKind::Information : MsgKind::Error, mbOK);
    }
    btnGenerate->setEnabled(customerId() != ui::kNoId);
}

void TfrmInvoice::btnDetailsClick()
{
    if (const int id = selectedInvoiceId())
        PrintInvoice(this, m_db, id);
}

void TfrmInvoice::btnCancelInvoiceClick()
{
    const auto selected = lvwHistory->selectedItems();
    if (selected.isEmpty())
        return;
    // The shown number is only used in the question; the invoice itself is found by the id in the
    // row's role data.
    const QString number = selected.first()->text(colNo);
    if (SoundDestructiveDlg(QStringLiteral("Are you sure to cancel this Invoice %1?").arg(number),
            MsgKind::Confirmation, mbYes | mbCancel)
        != mrYes)
        return;
    const InvoiceResult r = CancelInvoice(m_db, selectedInvoiceId());
    const QString message = InvoiceMessage(r, true);
    // InvoiceMessage may return an empty text, and then no dialog is shown.
    if (!message.isEmpty())
        SoundMessageDlg(message, r.ok() ? MsgKind::Information : MsgKind::Error, mbOK);
    // Re-runs the customer change: it keeps the controls enabled for the same customer and,
    // through RefreshDisplay, reads the last invoice and the history again.
    cbxCustomerChange();
}
