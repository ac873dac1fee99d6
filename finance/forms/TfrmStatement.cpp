/*
 * Shows one customer's account statement for a chosen month and lets the user print it or revert
 * that month's closing. Show builds the statement with BuildStatement; when MonthNeedsClosing says
 * so, it closes the customer's accounts after asking and builds it again. It then fills the
 * history with a running balance and sets the total. The built statement lives in m_statement.
 * Show sets it, any change of customer, year or month resets it, and Print and View Post Dated
 * Cheques read it, so they always work on what the list shows. Selecting a row that carries an
 * invoice id lists that invoice's sales below.
 */
#include "finance/forms/TfrmStatement.h"

#include "finance/FinanceModule.h"
#include "finance/core/CustomerList.h"
#include "finance/forms/FinanceDocuments.h"
#include "finance/forms/ListFill.h"
#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::fin;

namespace {

// The invoice id of a row is stored on colDate under kInvoiceIdRole.
enum HistoryColumn { colDate, colRefNo, colDescription, colDebit, colCredit, colBalance };
constexpr int kInvoiceIdRole = Qt::UserRole;

} // namespace

TfrmStatement::TfrmStatement(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmStatement"), QStringLiteral("Account Statement"), 520);

    cbxCustomer = ui::Named(new QComboBox(this), "cbxCustomer");
    cbxCustomer->setMinimumWidth(300);
    auto* customerLabel = new QLabel(QStringLiteral("Customer:"), this);
    customerLabel->setBuddy(cbxCustomer);
    cbxYear = ui::Named(new QComboBox(this), "cbxYear");
    cbxMonth = ui::Named(new QComboBox(this), "cbxMonth");
    // The month before this one; in January that is December, with this year still chosen.
    ui::FillYearMonthLists(cbxYear, cbxMonth, QDate::currentDate().addMonths(-1).month());
    auto* periodLabel = new QLabel(QStringLiteral("Year-Month:"), this);
    periodLabel->setBuddy(cbxYear);

    btnShow = ui::Named(new QPushButton(QStringLiteral("&Show"), this), "btnShow");
    btnStatement = ui::Named(new QPushButton(QStringLiteral("&Print"), this), "btnStatement");
    btnRevert = ui::Named(new QPushButton(QStringLiteral("&Revert"), this), "btnRevert");
    btnClose = ui::Named(new QPushButton(QStringLiteral("&Close"), this), "btnClose");
    btnPostDatedCheques
        = ui::Named(new QPushButton(QStringLiteral("View Post &Dated Cheques"), this), "btnPostDatedCheques");

    lvwHistory = ui::Named(new QTreeWidget(this), "lvwHistory");
    lvwHistory->setRootIsDecorated(false);
    lvwHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwHistory->setHeaderLabels(
        { QStringLiteral("Date"), QStringLiteral("Ref. No."), QStringLiteral("Description"),
            QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance") });
    // Amount headers are right-aligned to match the cells that btnShowClick aligns the same way.
    for (int col : { colDebit, colCredit, colBalance })
        lvwHistory->headerItem()->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    // The last column (Balance) keeps its set width; Description alone takes the spare room.
    lvwHistory->header()->setStretchLastSection(false);
    lvwHistory->header()->setSectionResizeMode(colDescription, QHeaderView::Stretch);
    const QFontMetrics fm(lvwHistory->font());
    // Widths come from the font's measure of the widest expected text plus padding, so they follow
    // the user's font instead of a fixed pixel count.
    const int amountWidth = fm.horizontalAdvance(QStringLiteral("-99,999,999.99")) + 16;
    lvwHistory->setColumnWidth(colDate, fm.horizontalAdvance(QStringLiteral("9999-99-99")) + 16);
    lvwHistory->setColumnWidth(colRefNo, fm.horizontalAdvance(QStringLiteral("WWW999999")) + 16);
    for (int col : { colDebit, colCredit, colBalance })
        lvwHistory->setColumnWidth(col, amountWidth);

    lblTotal = ui::BoldLabel(QStringLiteral("0.00"), this, "lblTotal");
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setMinimumWidth(
        QFontMetrics(lblTotal->font()).horizontalAdvance(QStringLiteral("-99,999,999.99")) + 4);
    auto* totalLabel = new QLabel(QStringLiteral("Total Outstanding for selected Month (RM):"), this);

    auto* details = ui::Named(new QGroupBox(QStringLiteral("Details:"), this), "gbxDetails");
    lvwDetails = ui::Named(new QTreeWidget(details), "lvwDetails");
    lvwDetails->setRootIsDecorated(false);
    lvwDetails->setHeaderLabels(
        { QStringLiteral("No."), QStringLiteral("Sale ID"), QStringLiteral("Amount") });
    lvwDetails->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvwDetails->header()->setSectionResizeMode(QHeaderView::Stretch);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->addWidget(lvwDetails);

    auto* choose = new QHBoxLayout;
    choose->addWidget(customerLabel);
    choose->addWidget(cbxCustomer, 1);
    choose->addSpacing(12);
    choose->addWidget(periodLabel);
    choose->addWidget(cbxYear);
    choose->addWidget(new QLabel(QStringLiteral("-"), this));
    choose->addWidget(cbxMonth);
    choose->addWidget(btnShow);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(totalLabel);
    total->addWidget(lblTotal);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPostDatedCheques);
    buttons->addStretch();
    buttons->addWidget(btnStatement);
    buttons->addWidget(btnRevert);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choose);
    layout->addWidget(lvwHistory, 3);
    layout->addLayout(total);
    layout->addWidget(details, 1);
    layout->addLayout(buttons);

    // Hidden without the REVERT_STATEMENT feature; even when visible, it is enabled only after
    // Show finds the newest closed month.
    btnRevert->setVisible(ZO_SC(CheckFeatureAccess, QStringLiteral("REVERT_STATEMENT")));
    ui::FillCombo(cbxCustomer, fin::ReadCustomers(m_db));
    QString error;
    // Prefixes are read once here and passed to every BuildStatement.
    if (const auto prefixes = ReadDocumentPrefixes(m_db, &error))
        m_prefixes = *prefixes;
    cbxCustomer->setCurrentIndex(-1);
    btnPostDatedCheques->setEnabled(false);
    // Called directly because the connections come after it; with no customer chosen this leaves
    // Show, Print and Revert disabled.
    cbxCustomerChange();

    // All three boxes lead to the same reset, so a shown statement never stays up for a customer
    // or month the boxes no longer show.
    for (QComboBox* box : { cbxCustomer, cbxYear, cbxMonth })
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmStatement::cbxCustomerChange);
    connect(btnShow, &QPushButton::clicked, this, &TfrmStatement::btnShowClick);
    connect(lvwHistory, &QTreeWidget::itemSelectionChanged, this, &TfrmStatement::lvwHistorySelectItem);
    connect(btnPostDatedCheques, &QPushButton::clicked, this, &TfrmStatement::btnPostDatedChequesClick);
    connect(btnStatement, &QPushButton::clicked, this, &TfrmStatement::btnStatementClick);
    connect(btnRevert, &QPushButton::clicked, this, &TfrmStatement::btnRevertClick);
    ui::SetTabOrder({ cbxCustomer, cbxYear, cbxMonth, btnShow, lvwHistory, lvwDetails, btnPostDatedCheques,
        btnStatement, btnRevert, btnClose });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmStatement::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    cbxCustomer->setFocus();
}

LedgerMonth TfrmStatement::chosenMonth() const
{
    // A default LedgerMonth stands for "no choice"; every caller tests isValid() before using it.
    if (cbxYear->currentIndex() < 0 || cbxMonth->currentIndex() < 0)
        return {};
    return { cbxYear->currentData().toInt(), cbxMonth->currentData().toInt() };
}

void TfrmStatement::cbxCustomerChange()
{
    btnShow->setEnabled(ui::ComboValue(cbxCustomer) != ui::kNoId && chosenMonth().isValid());
    btnStatement->setEnabled(false);
    btnRevert->setEnabled(false);
    lblTotal->setText(QStringLiteral("0.00"));
    lvwHistory->clear();
    lvwDetails->clear();
    m_statement.reset();
}

void TfrmStatement::btnShowClick()
{
    const int customer = ui::ComboValue(cbxCustomer);
    const LedgerMonth month = chosenMonth();
    if (customer == ui::kNoId || !month.isValid())
        return;
    // Read once, so the closing test and the print permission below use the same day.
    const QDate today = QDate::currentDate();
    // The statement's read also tells whether the month must be closed first; the rare month
    // that must is read again once closed.
    QString error;
    auto statement = BuildStatement(m_db, customer, month, m_prefixes, &error);
    if (statement && MonthNeedsClosing(*statement, today)) {
        if (SoundMessageDlg(
                QStringLiteral("The Account for the selected customer and month is not closed yet!\n"
                               "Do you want to close it now?\n\n"
                               "You cannot view the Account Statement without closing the account."),
                MsgKind::Confirmation, mbYes | mbCancel)
            != mrYes)
            return;
        // The statement is read again after the closing, and that second read decides between
        // showing it and the error below.
        CloseAccounts(m_db, customer);
        statement = BuildStatement(m_db, customer, month, m_prefixes, &error);
    }

    // Cleared only here, after the question, so cancelling the closing leaves what was shown
    // before.
    lvwHistory->clear();
    lvwDetails->clear();
    // Stored even when the read failed, so an empty m_statement leaves Print and the cheques
    // button nothing to use.
    m_statement = std::move(statement);
    if (!m_statement) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    QList<QTreeWidgetItem*> items;
    for (const StatementRow& r : m_statement->rows) {
        // An absent debit or credit shows an empty cell; the balance is always filled.
        auto* item = new QTreeWidgetItem(
            { r.dateText(), r.refNo, r.description, r.debit ? r.debit->toGroupedText() : QString(),
                r.credit ? r.credit->toGroupedText() : QString(), r.balance.toGroupedText() });
        for (int col : { colDebit, colCredit, colBalance })
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        // Only rows of an invoice get the id; other rows read back 0 in lvwHistorySelectItem and
        // show no details.
        if (r.invoiceId)
            item->setData(colDate, kInvoiceIdRole, r.invoiceId);
        items << item;
    }
    FillInBatches(lvwHistory, items);
    lblTotal->setText(m_statement->total.toGroupedText());
    btnPostDatedCheques->setEnabled(!m_statement->postDatedCheques.isEmpty());
    // Print depends on CanPrintStatement for the month and today. Revert is only for the newest
    // closed month, so closings are undone from the latest back.
    btnStatement->setEnabled(CanPrintStatement(month, today));
    btnRevert->setEnabled(IsNewestClosedMonth(*m_statement));
}

void TfrmStatement::lvwHistorySelectItem()
{
    // Cleared first, so selecting a row without an invoice or a failed read leaves the details
    // empty.
    lvwDetails->clear();
    const auto selected = lvwHistory->selectedItems();
    const int invoiceId = selected.isEmpty() ? 0 : selected.first()->data(colDate, kInvoiceIdRole).toInt();
    if (!invoiceId)
        return;
    QString error;
    const auto sales = ReadInvoiceSales(m_db, invoiceId, &error);
    if (!sales) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    QList<QTreeWidgetItem*> items;
    int no = 0;
    for (const InvoiceSale& s : *sales) {
        auto* item = new QTreeWidgetItem(
            { QString::number(++no), QString::number(s.saleId), s.amount.toGroupedText() });
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    FillInBatches(lvwDetails, items);
}

void TfrmStatement::btnPostDatedChequesClick()
{
    if (m_statement)
        SoundMessageDlg(PostDatedChequesText(m_statement->postDatedCheques), MsgKind::Information, mbOK);
}

void TfrmStatement::btnStatementClick()
{
    if (!m_statement)
        return;
    QString error;
    // Ageing uses the customer, month and closing amount held in the statement. These match the
    // boxes, because any change of the boxes resets m_statement.
    const auto ageing = ComputeAgeing(
        m_db, m_statement->customerId, m_statement->month, m_statement->closingAmount, &error);
    if (!ageing) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    // The document, the stock-id function and the verbose amount are all set on the report before
    // preview shows it.
    ReportLaunch r(&m_db, kStatementTemplate);
    SetUpStatementDocument(r, MakeStatementDocument(*m_statement, *ageing));
    r.setStockIdFunction(zoIn::DocumentStockId);
    r.enableVerboseAmount();
    r.preview(this);
}

void TfrmStatement::btnRevertClick()
{
    // Reads the boxes rather than m_statement. Revert is enabled only after a Show and is disabled
    // by any box change, so both name the same customer and month.
    const int customer = ui::ComboValue(cbxCustomer);
    const LedgerMonth month = chosenMonth();
    if (customer == ui::kNoId || !month.isValid())
        return;
    // This dialog uses OK/Cancel, so the answer is compared with mrOk, not mrYes.
    if (SoundDestructiveDlg(
            QStringLiteral("Are you sure to revert the account statement of %1, %2 for %3?")
                .arg(cbxMonth->currentText(), cbxYear->currentText(), cbxCustomer->currentText()),
            MsgKind::Confirmation, mbOK | mbCancel)
        != mrOk)
        return;
    const RevertResult r = RevertClosing(m_db, customer, month);
    if (r.status == RevertStatus::Done) {
        // After a revert the view is cleared, and the user must press Show to read the reopened
        // month.
        cbxCustomerChange();
        return;
    }
    // A month that isn't the newest closed one is reported as a warning; every other failure is an
    // error.
    SoundMessageDlg(
        RevertMessage(r), r.status == RevertStatus::NotNewest ? MsgKind::Warning : MsgKind::Error, mbOK);
}
