/*
 * Runs the EMAS window. Its Transactions tab has year and month lists which, after Show, fill the
 * invoice grid and the cash sales, credit note and payment lists, with an export page for each of
 * the four kinds; its Customers tab handles EMAS's customer file. The code edits take the stored
 * settings when the window is built, and each export passes the codes as they are typed. An export
 * asks first, requires that the chosen month is the one shown, reads with progress and Stop, asks
 * for a file, writes it, and reports through ReportExport, which stores the settings of a
 * successful export.
 */
#include "finance/forms/TfrmEMAS.h"

#include "finance/core/PackageLists.h"
#include "finance/forms/PackageWindow.h"
#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::fin;

namespace {

// Caption of every wait window this window opens.
const QString kWaitCaption = QStringLiteral("Export to EMAS");

// A page of the transactions: its captioned edits in one row, the list or grid, the note on
// EMAS's data folder and Export.
QWidget* exportPage(QTabWidget* pages, const char* objectName, const QString& caption,
    const QList<std::tuple<QString, QLineEdit**, const char*>>& edits,
    const std::function<QWidget*(QWidget*)>& makeList, QPushButton** button, const char* buttonName)
{
    auto* page = ui::Named(new QWidget(pages), objectName);
    auto* row = new QHBoxLayout;
    // Each edit is made on the page and its pointer written into the window member that the tuple
    // names, before its label and the edit go into the row.
    for (const auto& [text, edit, name] : edits) {
        *edit = ui::Named(new QLineEdit(page), name);
        row->addWidget(new QLabel(text, page));
        row->addWidget(*edit, 1);
    }
    // makeList parents the list to the page and also stores it in its window member.
    QWidget* list = makeList(page);
    auto* note
        = new QLabel(QStringLiteral("Note: Some versions of EMAS import data files only from the folder "
                                    "emas\\acc\\data\\ of a drive; export there if yours does."),
            page);
    note->setWordWrap(true);
    *button = ui::Named(new QPushButton(QStringLiteral("E&xport"), page), buttonName);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(*button);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(list, 1);
    layout->addLayout(bottom);
    pages->addTab(page, caption);
    return page;
}

} // namespace

TfrmEMAS::TfrmEMAS(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmEMAS"), QStringLiteral("EMAS"));

    pgcEMAS = ui::Named(new QTabWidget(this), "pgcEMAS");
    bbnClose = ui::Named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    // transactionsTab creates the year and month lists, the lists and grid and the export buttons,
    // so it must run before FillPeriodLists and the connections below use them.
    pgcEMAS->addTab(transactionsTab(), QStringLiteral("&Transactions"));
    tbsCustomer = new PackageCustomers(
        m_db, CustomerPackage::Emas, QStringLiteral("( Browse for customer file 'arcust.txt' )"), pgcEMAS);
    tbsCustomer->setObjectName(QStringLiteral("tbsCustomer"));
    pgcEMAS->addTab(tbsCustomer, QStringLiteral("C&ustomers"));

    // Never shown: the credit sales export reads the month from them.
    dtpFrom = ui::Named(new QDateEdit(this), "dtpFrom");
    dtpTo = ui::Named(new QDateEdit(this), "dtpTo");
    // Hidden, yet listed in codeEdits, so its stored code is shown in it and passed back with the
    // typed codes.
    edtCashCNBatchNo = ui::Named(new QLineEdit(this), "edtCashCNBatchNo");
    for (QWidget* hidden : std::initializer_list<QWidget*> { dtpFrom, dtpTo, edtCashCNBatchNo })
        hidden->hide();

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(bbnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pgcEMAS, 1);

    const QDate today = QDate::currentDate();
    // Until Show is pressed, the hidden dates span this month, from its first day to its last.
    dtpFrom->setDate(QDate(today.year(), today.month(), 1));
    dtpTo->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    FillPeriodLists(cbxYear, cbxMonth);
    // Fills the existing customers grid of the Customers tab when the window opens.
    tbsCustomer->LoadExistingCustomers();
    pgcEMAS->setCurrentIndex(0);
    // Runs after every code edit exists, the hidden one included.
    readSettings();

    connect(bbnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnShow, &QPushButton::clicked, this, &TfrmEMAS::btnShowClick);
    // Each export button passes its own kind to the same exportKind.
    connect(bbnExport, &QPushButton::clicked, this, [this] { exportKind(EmasExportKind::CreditSales); });
    connect(btnExportCS, &QPushButton::clicked, this, [this] { exportKind(EmasExportKind::CashSales); });
    connect(btnExportCN, &QPushButton::clicked, this, [this] { exportKind(EmasExportKind::CreditNotes); });
    connect(btnExportP, &QPushButton::clicked, this, [this] { exportKind(EmasExportKind::Payments); });
    ui::SetTabOrder({ bbnClose, pgcEMAS });
}

QWidget* TfrmEMAS::transactionsTab()
{
    auto* tab = ui::Named(new QWidget(pgcEMAS), "tbsTransaction");
    cbxYear = ui::Named(new QComboBox(tab), "cbxYear");
    cbxMonth = ui::Named(new QComboBox(tab), "cbxMonth");
    btnShow = ui::Named(new QPushButton(QStringLiteral("&Show"), tab), "btnShow");
    auto* row = new QHBoxLayout;
    row->addWidget(ui::CaptionLabel(QStringLiteral("&Year-Month:"), tab, cbxYear));
    row->addWidget(cbxYear);
    row->addWidget(new QLabel(QStringLiteral(" - "), tab));
    row->addWidget(cbxMonth);
    row->addWidget(btnShow);
    row->addStretch();
    auto* note = new QLabel(
        QStringLiteral(
            "Note: You must perform the Export for each tab below one by one to EMAS. For example, for "
            "Credit Sales, you must export from here and import into EMAS. Then only repeat the same "
            "for Cash Sales, Credit Note and then Customer Payment. "),
        tab);
    note->setWordWrap(true);

    pclTransactions = ui::Named(new QTabWidget(tab), "pclTransactions");
    // Credit sales are listed by invoice in sgdTransaction; the other three pages use transaction
    // lists.
    exportPage(
        pclTransactions, "tstCreditSales", QStringLiteral("Cr&edit Sales"),
        { { QStringLiteral("CREDIT SALES CODE"), &edtCreditSaleCode, "edtCreditSaleCode" },
            { QStringLiteral("Batch No."), &edtCreditSaleBatchNo, "edtCreditSaleBatchNo" } },
        [this](QWidget* page) { return sgdTransaction = NewInvoiceGrid(page); }, &bbnExport, "bbnExport");
    exportPage(
        pclTransactions, "tstCashSales", QStringLiteral("Cash Sa&les"),
        { { QStringLiteral("CASH SALES CODE"), &edtCashSaleCode, "edtCashSaleCode" },
            { QStringLiteral("CASH IN HAND CODE"), &edtCashInHandCode, "edtCashInHandCode" },
            { QStringLiteral("Batch No."), &edtCSBatchNo, "edtCSBatchNo" } },
        [this](QWidget* page) { return lvwCSHistory = NewTransactionList(page, "lvwCSHistory"); },
        &btnExportCS, "btnExportCS");
    exportPage(
        pclTransactions, "tstCreditNote", QStringLiteral("Credit &Note"),
        { { QStringLiteral("SALES RETURNED/DISCOUNT CODE"), &edtReturnedCode, "edtReturnedCode" },
            { QStringLiteral("Batch No."), &edtCNBatchNo, "edtCNBatchNo" },
            { QStringLiteral("CASH IN HAND CODE"), &edtCNCashSaleCode, "edtCNCashSaleCode" } },
        [this](QWidget* page) { return lvwCNHistory = NewTransactionList(page, "lvwCNHistory"); },
        &btnExportCN, "btnExportCN");
    exportPage(
        pclTransactions, "tstPayment", QStringLiteral("Customer Pay&ment"),
        { { QStringLiteral("CHEQUE/CASH CONTROL CODE"), &edtChqControlCode, "edtChqControlCode" },
            { QStringLiteral("Batch No."), &edtPBatchNo, "edtPBatchNo" } },
        [this](QWidget* page) { return lvwPHistory = NewTransactionList(page, "lvwPHistory"); }, &btnExportP,
        "btnExportP");

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(note);
    layout->addWidget(pclTransactions, 1);
    return tab;
}

QList<CodeEdit<EmasCodes>> TfrmEMAS::codeEdits() const
{
    // Eleven pairs; an edit missing here would neither show its stored code nor pass its code to
    // the export.
    return { { edtCreditSaleCode, &EmasCodes::creditSaleCode },
        { edtCreditSaleBatchNo, &EmasCodes::creditSaleBatchNo },
        { edtReturnedCode, &EmasCodes::returnedCode }, { edtCNBatchNo, &EmasCodes::cnBatchNo },
        { edtCNCashSaleCode, &EmasCodes::cnCashSaleCode }, { edtCashCNBatchNo, &EmasCodes::cashCNBatchNo },
        { edtChqControlCode, &EmasCodes::chqControlCode }, { edtPBatchNo, &EmasCodes::pBatchNo },
        { edtCashSaleCode, &EmasCodes::cashSaleCode }, { edtCashInHandCode, &EmasCodes::cashInHandCode },
        { edtCSBatchNo, &EmasCodes::csBatchNo } };
}

void TfrmEMAS::readSettings()
{
    ShowCodes(codeEdits(), StoredEmasCodes(m_db));
}

EmasCodes TfrmEMAS::codes() const
{
    return TypedCodes(codeEdits());
}

void TfrmEMAS::btnShowClick()
{
    const LedgerMonth m = ChosenMonth(cbxYear, cbxMonth);
    // The wait window stays up until this function returns.
    WaitWhile wait(kWaitCaption, QStringLiteral("Collecting data..."));
    dtpFrom->setDate(m.firstDay());
    dtpTo->setDate(m.lastDay());
    // Everything shown and m_shown are cleared first, so after a failed read no month counts as
    // shown and every export is refused until Show succeeds.
    for (QTreeWidget* list : { lvwCNHistory, lvwPHistory, lvwCSHistory })
        list->clear();
    sgdTransaction->setRowCount(0);
    m_shown.reset();
    QString error;
    const auto invoices = ReadInvoiceGrid(m_db, m.firstDay(), m.lastDay(), &error);
    // The lists are read only when the invoices were read; either failure leaves its reason in
    // error.
    const auto lists = invoices ? ReadMonthLists(m_db, m, &error) : std::nullopt;
    if (!lists) {
        ShowError(error);
        return;
    }
    FillInvoiceGrid(sgdTransaction, *invoices);
    FillTransactionList(lvwCNHistory, lists->creditNotes);
    FillTransactionList(lvwPHistory, lists->payments);
    FillTransactionList(lvwCSHistory, lists->cashSales);
    // Set only once the grid and all three lists are filled.
    m_shown = m;
}

void TfrmEMAS::exportKind(EmasExportKind kind)
{
    // The question comes before the month check, so a month not yet shown is reported only after
    // Yes.
    if (!AskYes(EmasQuestion(kind)))
        return;
    const LedgerMonth m = ChosenMonth(cbxYear, cbxMonth);
    if (!ChosenMonthShown(m_shown, m))
        return;
    EmasExportLines lines;
    {
        // Scoped so the reading wait window is gone before the file dialog opens.
        ExportWait wait(kWaitCaption, QStringLiteral("Reading data..."));
        lines = ReadEmasExport(m_db, kind, m, codes(), wait.progress(), wait.stop());
    }
    // A read result that is not ok goes straight to the report, without asking for a file.
    EmasExportResult r = lines.checked;
    if (r.ok()) {
        const QString file = ChooseFileToWrite(this, EmasProposedFile());
        // Cancelling the file dialog ends the export silently, with no report and no settings
        // stored.
        if (file.isEmpty())
            return;
        ExportWait wait(kWaitCaption, QStringLiteral("Exporting data..."));
        r = WriteEmasExport(lines, file, wait.progress(), wait.stop());
    }
    // Reached with either the reading result or the writing result; only an ok result stores its
    // settings.
    ReportExport(this, m_db, r, EmasExportStatus::NoRecord, EmasExportStatus::MissingCode);
}
