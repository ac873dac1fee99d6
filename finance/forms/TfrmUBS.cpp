/*
 * Builds the UBS window from three tabs: the customer import page, the credit sales tab and the
 * other transactions tab with its three posting pages. The tab builders create the member widgets
 * that the rest of the constructor fills and connects. Credit sales go Refresh, Browse, Export:
 * Refresh fills the invoice grid and records its dates in m_refreshed, Browse reads the last
 * document number, and Export writes only for the recorded dates. Postings go Show, then one
 * Export per page: Show records the listed month in m_shown, and each export reads the last record
 * ID from a glpost file before writing. The export codes come from the stored values
 * (readSettings) together with the two periods typed in the window.
 */
#include "finance/forms/TfrmUBS.h"

#include "finance/core/PackageLists.h"
#include "finance/forms/PackageWindow.h"
#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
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

// Caption and messages of the wait shown while an export first reads from the database and then
// writes its files.
const QString kWaitCaption = QStringLiteral("Export to UBS");
const QString kReading = QStringLiteral("Reading data...");
const QString kExporting = QStringLiteral("Exporting data...");

// The Export button of each posting page.
QPushButton* exportButton(QWidget* parent, const char* objectName)
{
    return ui::Named(new QPushButton(QStringLiteral("E&xport"), parent), objectName);
}

// A page of "Other Transactions": its captioned edits in rows of two, the list, Export.
QWidget* postingPage(QWidget* parent, const QList<QPair<QString, QLineEdit**>>& edits, const char* listName,
    QTreeWidget** list, QPushButton** button, const char* buttonName)
{
    // The caller's member pointers in edits, list and button are written through, so the new
    // widgets land in the window's fields. The edits' object names are set by the caller.
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout;
    int i = 0;
    for (const auto& [caption, edit] : edits) {
        *edit = new QLineEdit(page);
        // Edits go two to a row, with the label in column (i % 2) * 2 and the edit beside it. For
        // example, with four edits the third (i = 2) takes row 1, columns 0 and 1, and the fourth
        // (i = 3) takes row 1, columns 2 and 3.
        grid->addWidget(new QLabel(caption, page), i / 2, (i % 2) * 2);
        grid->addWidget(*edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Columns 1 and 3 hold the edits, so they take the spare width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    *list = NewTransactionList(page, listName);
    *button = exportButton(page, buttonName);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(*button);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(*list, 1);
    layout->addLayout(bottom);
    return page;
}

} // namespace

TfrmUBS::TfrmUBS(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmUBS"), QStringLiteral("UBS"));
    setMinimumSize(800, 470);

    pgcUBS = ui::Named(new QTabWidget(this), "pgcUBS");
    bbnClose = ui::Named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    tbsCustomer = new PackageCustomers(
        m_db, CustomerPackage::Ubs, QStringLiteral("( Browse for customer file ARCUST9.CSV )"), pgcUBS);
    tbsCustomer->setObjectName(QStringLiteral("tbsCustomer"));
    pgcUBS->addTab(tbsCustomer, QStringLiteral("C&ustomers"));
    // These two builders create dtpFrom, cbxYear, the buttons and the edits used from here on, so
    // they must run before the dates are set and the signals are connected.
    pgcUBS->addTab(creditSalesTab(), QStringLiteral("Cre&dit Sales"));
    pgcUBS->addTab(otherTransactionsTab(), QStringLiteral("&Other Transactions"));

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(bbnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pgcUBS, 1);

    // The current month for the credit sales, the month before it for the other transactions.
    const QDate today = QDate::currentDate();
    // The credit sales range starts as the whole current month. For example, on any day of
    // February 2023 it is 1 to 28 February.
    dtpFrom->setDate(QDate(today.year(), today.month(), 1));
    dtpTo->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    FillPeriodLists(cbxYear, cbxMonth);
    tbsCustomer->LoadExistingCustomers();
    pgcUBS->setCurrentWidget(tbsCustomer);
    // Refresh enables Browse whatever the read gives, and only a successful Browse enables Export,
    // so a credit sales export always has a last invoice ID read from a file.
    bbnBrowse->setEnabled(false);
    bbnExport->setEnabled(false);
    // Fills the stored-code edits, which exist only once both tabs are built.
    readSettings();

    connect(bbnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnRefresh, &QPushButton::clicked, this, &TfrmUBS::bbnRefreshClick);
    connect(bbnBrowse, &QPushButton::clicked, this, &TfrmUBS::bbnBrowseClick);
    connect(bbnExport, &QPushButton::clicked, this, &TfrmUBS::bbnExportClick);
    connect(btnShow, &QPushButton::clicked, this, &TfrmUBS::btnShowClick);
    // The three posting exports share exportPostings and differ only in the kind passed.
    connect(
        btnExportCN, &QPushButton::clicked, this, [this] { exportPostings(UbsPostingKind::CreditNotes); });
    connect(btnExportP, &QPushButton::clicked, this, [this] { exportPostings(UbsPostingKind::Payments); });
    connect(btnExportCS, &QPushButton::clicked, this, [this] { exportPostings(UbsPostingKind::CashSales); });
    ui::SetTabOrder({ bbnClose, pgcUBS });
}

QWidget* TfrmUBS::creditSalesTab()
{
    auto* tab = ui::Named(new QWidget(pgcUBS), "tbsInvoice");
    auto* grid = new QGridLayout;
    dtpFrom = ui::AddCaptioned<QDateEdit>(grid, tab, QStringLiteral("&From:"), "dtpFrom", 0, 0);
    dtpTo = ui::AddCaptioned<QDateEdit>(grid, tab, QStringLiteral("&To:"), "dtpTo", 0, 2);
    for (QDateEdit* d : { dtpFrom, dtpTo }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    bbnRefresh = ui::Named(new QPushButton(QStringLiteral("&Refresh"), tab), "bbnRefresh");
    grid->addWidget(bbnRefresh, 0, 4);
    edtInvDir = ui::AddCaptioned<QLineEdit>(grid, tab, QStringLiteral("UBS F&ile"), "edtInvDir", 1, 0);
    edtInvDir->setReadOnly(true);
    // AddCaptioned puts the edit in a single cell. It is re-added at row 1 spanning columns 1 to
    // 3, the width up to Browse in column 4.
    grid->removeWidget(edtInvDir);
    grid->addWidget(edtInvDir, 1, 1, 1, 3);
    bbnBrowse = ui::Named(new QPushButton(QStringLiteral("&Browse"), tab), "bbnBrowse");
    grid->addWidget(bbnBrowse, 1, 4);
    grid->addWidget(
        new QLabel(QStringLiteral("( Browse for Transaction file ARTRAN9.CSV ) "), tab), 2, 1, 1, 4);
    edtLastID = ui::AddCaptioned<QLineEdit>(grid, tab, QStringLiteral("&Last Invoice ID"), "edtLastID", 3, 0);
    edtLastID->setReadOnly(true);
    edtInvPeriod = ui::AddCaptioned<QLineEdit>(grid, tab, QStringLiteral("&Period"), "edtInvPeriod", 3, 2);
    edtCreditSaleCode = ui::AddCaptioned<QLineEdit>(
        grid, tab, QStringLiteral("CR&EDIT SALES CODE"), "edtCreditSaleCode", 4, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    sgdTransaction = NewInvoiceGrid(tab);
    bbnExport = ui::Named(new QPushButton(QStringLiteral("E&xport"), tab), "bbnExport");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(bbnExport);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addWidget(sgdTransaction, 1);
    layout->addLayout(bottom);
    return tab;
}

QWidget* TfrmUBS::otherTransactionsTab()
{
    auto* tab = ui::Named(new QWidget(pgcUBS), "TabSheet1");
    cbxYear = ui::Named(new QComboBox(tab), "cbxYear");
    cbxMonth = ui::Named(new QComboBox(tab), "cbxMonth");
    auto* yearLabel = ui::CaptionLabel(QStringLiteral("&Year-Month:"), tab, cbxYear);
    btnShow = ui::Named(new QPushButton(QStringLiteral("&Show"), tab), "btnShow");
    edtPeriod = ui::Named(new QLineEdit(tab), "edtPeriod");
    auto* periodLabel = ui::CaptionLabel(QStringLiteral("&Period"), tab, edtPeriod);
    auto* row = new QHBoxLayout;
    row->addWidget(yearLabel);
    row->addWidget(cbxYear);
    row->addWidget(cbxMonth);
    row->addWidget(btnShow);
    row->addSpacing(20);
    row->addWidget(periodLabel);
    row->addWidget(edtPeriod);
    row->addStretch();
    auto* note = new QLabel(
        QStringLiteral(
            "Important: You must perform the Import and Export for each tab below one by one. For "
            "example, for Credit Note, you must export from UBS first, then only export from here. "
            "Then only repeat the same for Customer Payment, and then Cash Sales "),
        tab);
    note->setWordWrap(true);

    pgcTransactions = ui::Named(new QTabWidget(tab), "pgcTransactions");
    QWidget* cn = postingPage(pgcTransactions,
        { { QStringLiteral("SALES RETURNED/DISCOUNT CODE"), &edtReturnedCode },
            { QStringLiteral("Batch No."), &edtCNBatchNo },
            { QStringLiteral("CASH IN HAND CODE"), &edtCNCashSaleCode },
            { QStringLiteral("Batch No."), &edtCashCNBatchNo } },
        "lvwCNHistory", &lvwCNHistory, &btnExportCN, "btnExportCN");
    QWidget* p = postingPage(pgcTransactions,
        { { QStringLiteral("CHEQUE CONTROL CODE"), &edtChqControlCode },
            { QStringLiteral("Batch No."), &edtPBatchNo } },
        "lvwPHistory", &lvwPHistory, &btnExportP, "btnExportP");
    QWidget* cs = postingPage(pgcTransactions,
        { { QStringLiteral("CASH SALES CODE"), &edtCashSaleCode },
            { QStringLiteral("CASH IN HAND CODE"), &edtCashInHandCode },
            { QStringLiteral("Batch No."), &edtCSBatchNo } },
        "lvwCSHistory", &lvwCSHistory, &btnExportCS, "btnExportCS");
    // The edits exist only after postingPage has run, and postingPage names just the list and the
    // button, so the edits are named here.
    const std::pair<QLineEdit*, const char*> names[] = { { edtReturnedCode, "edtReturnedCode" },
        { edtCNBatchNo, "edtCNBatchNo" }, { edtCNCashSaleCode, "edtCNCashSaleCode" },
        { edtCashCNBatchNo, "edtCashCNBatchNo" }, { edtChqControlCode, "edtChqControlCode" },
        { edtPBatchNo, "edtPBatchNo" }, { edtCashSaleCode, "edtCashSaleCode" },
        { edtCashInHandCode, "edtCashInHandCode" }, { edtCSBatchNo, "edtCSBatchNo" } };
    for (const auto& [edit, name] : names)
        edit->setObjectName(QString::fromLatin1(name));
    pgcTransactions->addTab(cn, QStringLiteral("Credit &Note"));
    pgcTransactions->addTab(p, QStringLiteral("Customer Pay&ment"));
    pgcTransactions->addTab(cs, QStringLiteral("Cash Sa&les"));

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(note);
    layout->addWidget(pgcTransactions, 1);
    return tab;
}

// Pairs each edit with the UbsCodes member it holds. readSettings uses it to show the stored codes
// and codes() uses it to read the typed ones. The two period edits are not in the list, so they
// are neither loaded nor taken by TypedCodes.
QList<CodeEdit<UbsCodes>> TfrmUBS::storedCodeEdits() const
{
    return { { edtCreditSaleCode, &UbsCodes::creditSaleCode }, { edtReturnedCode, &UbsCodes::returnedCode },
        { edtCNBatchNo, &UbsCodes::cnBatchNo }, { edtCNCashSaleCode, &UbsCodes::cnCashSaleCode },
        { edtCashCNBatchNo, &UbsCodes::cashCNBatchNo }, { edtChqControlCode, &UbsCodes::chqControlCode },
        { edtPBatchNo, &UbsCodes::pBatchNo }, { edtCashSaleCode, &UbsCodes::cashSaleCode },
        { edtCashInHandCode, &UbsCodes::cashInHandCode }, { edtCSBatchNo, &UbsCodes::csBatchNo } };
}

void TfrmUBS::readSettings()
{
    ShowCodes(storedCodeEdits(), StoredUbsCodes(m_db));
}

UbsCodes TfrmUBS::codes() const
{
    // The two periods are typed for each export, not stored.
    UbsCodes k = TypedCodes(storedCodeEdits());
    k.invoicePeriod = edtInvPeriod->text();
    k.period = edtPeriod->text();
    return k;
}

void TfrmUBS::report(const UbsExportResult& r)
{
    // Passes ReportExport the UBS statuses for "no record" and "missing code", together with the
    // result to show.
    ReportExport(this, m_db, r, UbsExportStatus::NoRecord, UbsExportStatus::MissingCode);
}

void TfrmUBS::bbnRefreshClick()
{
    // With From after To, the grid and m_refreshed are left as they were.
    if (dtpFrom->date() > dtpTo->date()) {
        Warn(QStringLiteral("Invalid Date selected"));
    } else {
        QString error;
        const auto rows = ReadInvoiceGrid(m_db, dtpFrom->date(), dtpTo->date(), &error);
        if (!rows) {
            ShowError(error);
        } else {
            FillInvoiceGrid(sgdTransaction, *rows);
            // m_refreshed changes only after a successful read. A failed Refresh keeps the dates
            // of the previous successful one, and Export compares against those.
            m_refreshed = qMakePair(dtpFrom->date(), dtpTo->date());
        }
    }
    bbnBrowse->setEnabled(true);
}

void TfrmUBS::bbnBrowseClick()
{
    Inform(QStringLiteral("Please browse for UBS ARTRANS9.csv file in order to read last transaction ID"));
    const QString file = ChooseFileToRead(this);
    // A cancelled dialog gives an empty name; a cancel or a missing file returns without a
    // message.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QString error;
    const auto last = ReadLastDocumentNumber(file, &error);
    if (!last) {
        ShowError(error);
        return;
    }
    // The file name and last ID are shown only after a successful read. After a failed read,
    // edtLastID keeps its earlier value and Export keeps its earlier state.
    edtInvDir->setText(file);
    edtLastID->setText(*last);
    bbnExport->setEnabled(true);
}

void TfrmUBS::bbnExportClick()
{
    if (!AskYes(UbsCreditSalesQuestion()))
        return;
    // Exports only the dates the grid was last refreshed for. For example, after refreshing 1 to
    // 31 March and then changing To to 30 March, the pairs differ and the user is sent back to
    // Refresh.
    if (!m_refreshed || *m_refreshed != qMakePair(dtpFrom->date(), dtpTo->date())) {
        Warn(QStringLiteral("The dates were changed: press Refresh to list their invoices first."));
        return;
    }
    UbsCreditSales sales;
    {
        // The wait lives only inside the braces, so it has ended before the result is checked or
        // any file dialog opens.
        ExportWait wait(kWaitCaption, kReading);
        sales
            = ReadUbsCreditSales(m_db, dtpFrom->date(), dtpTo->date(), codes(), wait.progress(), wait.stop());
    }
    // A failed check is reported before any output file is asked for, so nothing is written.
    if (!sales.checked.ok()) {
        report(sales.checked);
        return;
    }
    // The two output files are chosen in turn; cancelling either one stops the export with nothing
    // written.
    const QString artran = ChooseFileToWrite(this, UbsArtranFile());
    if (artran.isEmpty())
        return;
    const QString ictran = ChooseFileToWrite(this, UbsIctranFile());
    if (ictran.isEmpty())
        return;
    UbsExportResult r;
    {
        ExportWait wait(kWaitCaption, kExporting);
        // Writes using the last invoice ID that Browse read from the UBS transaction file.
        r = WriteUbsCreditSales(sales, edtLastID->text(), artran, ictran, wait.progress(), wait.stop());
    }
    report(r);
}

void TfrmUBS::btnShowClick()
{
    const LedgerMonth m = ChosenMonth(cbxYear, cbxMonth);
    QString error;
    const auto lists = ReadMonthLists(m_db, m, &error);
    // The lists are cleared and m_shown reset before the result is checked. A failed read
    // therefore leaves empty lists and no shown month, and the posting exports stay blocked until
    // a Show succeeds.
    for (QTreeWidget* list : { lvwCNHistory, lvwPHistory, lvwCSHistory })
        list->clear();
    m_shown.reset();
    if (!lists) {
        ShowError(error);
        return;
    }
    FillTransactionList(lvwCNHistory, lists->creditNotes);
    FillTransactionList(lvwPHistory, lists->payments);
    FillTransactionList(lvwCSHistory, lists->cashSales);
    m_shown = m;
}

void TfrmUBS::exportPostings(UbsPostingKind kind)
{
    if (!AskYes(UbsPostingQuestion(kind)))
        return;
    const LedgerMonth m = ChosenMonth(cbxYear, cbxMonth);
    // Stops when ChosenMonthShown rejects the month now in the combos, compared with the month the
    // last successful Show listed.
    if (!ChosenMonthShown(m_shown, m))
        return;
    UbsPostings postings;
    {
        ExportWait wait(kWaitCaption, kReading);
        // Reading under the wait and checking the result follow the same pattern as the credit
        // sales export.
        postings = ReadUbsPostings(m_db, kind, m, codes(), wait.progress(), wait.stop());
    }
    if (!postings.checked.ok()) {
        report(postings.checked);
        return;
    }
    Inform(QStringLiteral("Please browse UBS glpost9.csv file in order to read the last record ID"));
    const QString glpost = ChooseFileToRead(this);
    if (glpost.isEmpty())
        return;
    QString error;
    // The posting file continues the record IDs from the last one found in the chosen glpost file.
    const auto lastId = ReadLastRecordId(glpost, &error);
    if (!lastId) {
        ShowError(error);
        return;
    }
    Inform(QStringLiteral("Please browse where the exported glpost9.csv file should saved in your pc"));
    const QString file = ChooseFileToWrite(this, UbsPostingFile(kind));
    if (file.isEmpty())
        return;
    UbsExportResult r;
    {
        ExportWait wait(kWaitCaption, kExporting);
        r = WriteUbsPostings(
            postings, *lastId, WorkstationDateSeparator(), file, wait.progress(), wait.stop());
    }
    report(r);
}
