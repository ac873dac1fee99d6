/*
 * Builds and fills the controls that the UBS and EMAS windows share, and runs the dialogs around
 * their exports. The period lists feed ChosenMonth, and ChosenMonthShown compares that month with
 * the one a window last listed. An export runs inside an ExportWait, whose progress callback and
 * stop request are handed to the reading and writing code, while the file dialogs are kept as
 * children of the window and reused. PackageCustomers previews a customer file on Browse, marking
 * the lines an import would refuse, and on Update imports it, recomputes index statistics and
 * reloads the existing customers.
 */
#include "finance/forms/PackageWindow.h"

#include "foundation/General.h"
#include "foundation/IndexStatistics.h"
#include "foundation/SharedSettings.h"
#include "foundation/ui/FormCommon.h"
#include "foundation/ui/WaitWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace zo::fin {

namespace {

// Default height in pixels of every grid row that NewTextGrid makes.
constexpr int kRowHeight = 20;
// The background of a preview line the import would refuse.
const QColor kRefusedLine(255, 205, 205);

} // namespace

void FillPeriodLists(QComboBox* cbxYear, QComboBox* cbxMonth)
{
    // Only a month number is passed: the month before today's, so in January addMonths(-1) gives
    // December and 12 is chosen, and in March 2 is chosen.
    ui::FillYearMonthLists(cbxYear, cbxMonth, QDate::currentDate().addMonths(-1).month());
}

LedgerMonth ChosenMonth(const QComboBox* cbxYear, const QComboBox* cbxMonth)
{
    // Reads the data held by each list's chosen item, not its text, so it gives a real month only
    // after FillPeriodLists has filled both lists.
    return { cbxYear->currentData().toInt(), cbxMonth->currentData().toInt() };
}

bool ChosenMonthShown(const std::optional<LedgerMonth>& shown, const LedgerMonth& chosen)
{
    // An empty optional never equals a month, so before any successful Show this always warns.
    if (shown == chosen)
        return true;
    Warn(QStringLiteral("The year or month was changed: press Show to list %1 first.").arg(chosen.caption()));
    return false;
}

QTreeWidget* NewTransactionList(QWidget* parent, const char* objectName)
{
    auto* list = ui::Named(new QTreeWidget(parent), objectName);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels({ QStringLiteral("Date"), QStringLiteral("Ref. No."), QStringLiteral("Description"),
        QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance") });
    // One width per column, in the order of the header labels above.
    const int widths[] = { 75, 60, 230, 70, 70, 80 };
    for (int i = 0; i < 6; ++i)
        list->setColumnWidth(i, widths[i]);
    // Debit, Credit and Balance are columns 3 to 5, and they are right aligned in the header as
    // their cells are in FillTransactionList.
    for (int i = 3; i < 6; ++i)
        list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    ui::WidenToCaptions(list->header());
    // Starts sorted by date, oldest first; the user may sort by any column afterwards.
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

void FillTransactionList(QTreeWidget* list, const QVector<PackageListRow>& rows)
{
    list->clear();
    // Sorting is off while the items go in, so they are inserted in the given order and not sorted
    // one by one; turning it on again sorts the whole list once by the current sort column.
    list->setSortingEnabled(false);
    QList<QTreeWidgetItem*> items;
    for (const PackageListRow& r : rows) {
        // The Balance cell is left empty.
        auto* item = new QTreeWidgetItem({ r.date, r.ref, r.description, r.debit, r.credit, QString() });
        for (int i = 3; i < 6; ++i)
            item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    list->addTopLevelItems(items);
    list->setSortingEnabled(true); // by the date, which sorts as its yyyy-MM-dd text
}

QTableWidget* NewTextGrid(
    QWidget* parent, const char* objectName, const QStringList& titles, const QList<int>& widths)
{
    // No rows yet, and one column per title.
    auto* grid = ui::Named(new QTableWidget(0, int(titles.size()), parent), objectName);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Widths past the titles are ignored, and a width of 0 or less keeps the default, so a short
    // width list is fine.
    for (int i = 0; i < widths.size() && i < titles.size(); ++i)
        if (widths[i] > 0)
            grid->setColumnWidth(i, widths[i]);
    ui::WidenToCaptions(grid->horizontalHeader());
    return grid;
}

void FillNumberedRows(QTableWidget* grid, const QVector<QStringList>& rows)
{
    // Setting the count to 0 first removes every old row and its items, so no cell from the
    // previous fill survives into the new rows.
    grid->setRowCount(0);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        // Cells beyond the grid's columns are dropped: in a five-column grid, a row of six strings
        // fills columns 1 to 4 and loses its last two strings.
        for (int col = 0; col < rows[r].size() && col + 1 < grid->columnCount(); ++col)
            grid->setItem(r, col + 1, new QTableWidgetItem(rows[r][col]));
    }
}

QTableWidget* NewInvoiceGrid(QWidget* parent)
{
    return NewTextGrid(parent, "sgdTransaction",
        { QStringLiteral("No."), QStringLiteral("Close Date"), QStringLiteral("Customer Code"),
            QStringLiteral("Company Name"), QStringLiteral("Amount") },
        { 30, 100, 100, 250, 100 });
}

void FillInvoiceGrid(QTableWidget* grid, const QVector<InvoiceGridRow>& rows)
{
    QVector<QStringList> cells;
    for (const InvoiceGridRow& r : rows)
        cells << QStringList { r.closeDate, r.customerCode, r.companyName, r.amount };
    FillNumberedRows(grid, cells);
    // Column 4 is Amount, and every row has an item there because each row puts four cells into
    // the five-column invoice grid.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->item(r, 4)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool AskYes(const QString& question)
{
    return PlainMessageDlg(question, MsgKind::Confirmation, mbYes | mbNo) == mrYes;
}

void Inform(const QString& text)
{
    PlainMessageDlg(text, MsgKind::Information, mbOK);
}

void Warn(const QString& text)
{
    PlainMessageDlg(text, MsgKind::Warning, mbOK);
}

void ShowError(const QString& text)
{
    PlainMessageDlg(text, MsgKind::Error, mbOK);
}

namespace {

// The window's file dialog of that name, made on its first use and kept for the next ones: a file
// dialog writes its own settings to disk, synced, each time one is destroyed, which an export
// would wait for. Without a window the dialog lives for one use.
QFileDialog* fileDialog(QWidget* parent, const char* name, std::unique_ptr<QFileDialog>* owned)
{
    const QString objectName = QString::fromLatin1(name);
    // A dialog kept from an earlier use is found among the window's direct children by its object
    // name.
    if (parent)
        if (auto* kept = parent->findChild<QFileDialog*>(objectName, Qt::FindDirectChildrenOnly)) {
            // Opened again with nothing chosen, as a new dialog opens.
            if (auto* typed = kept->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                typed->clear();
            for (auto* view : kept->findChildren<QAbstractItemView*>())
                if (view->selectionModel())
                    view->selectionModel()->clearSelection();
            return kept;
        }
    // With a parent, the window owns the dialog through Qt's parent-child ownership, so the lookup
    // above finds it again next time.
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(objectName);
    // Without a parent, the caller's unique_ptr owns the dialog and deletes it when the caller
    // returns.
    if (!parent)
        owned->reset(dialog);
    return dialog;
}

QString chosenFile(QFileDialog* dialog)
{
    // Cancelling, or accepting with nothing selected, gives an empty string, which the callers
    // take as no choice.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}

} // namespace

QString ChooseFileToRead(QWidget* parent)
{
    // Declared before the dialog is fetched, so a dialog without a parent stays alive through
    // chosenFile and is deleted only when this function returns.
    std::unique_ptr<QFileDialog> owned;
    QFileDialog* dialog = fileDialog(parent, "JvOpenDialog", &owned);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString ChooseFileToWrite(QWidget* parent, const QString& proposedName)
{
    std::unique_ptr<QFileDialog> owned;
    QFileDialog* dialog = fileDialog(parent, "SaveDialog", &owned);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true); // the package's file is replaced
    // Set on every use, after fileDialog has cleared a kept dialog, so the proposed name is the
    // first thing the user sees.
    dialog->selectFile(proposedName);
    return chosenFile(dialog);
}

void FocusNamed(QWidget* window, const QString& objectName)
{
    // Searches all descendants, so the first control found with that name is the one focused.
    auto* w = window->findChild<QWidget*>(objectName);
    if (!w)
        return;
    // Each page on the way up comes to the front of its page control.
    for (QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(w))
                    tabs->setCurrentIndex(i);
    // Focus comes last, once every page that holds the control is at the front.
    w->setFocus();
}

void StoreSettings(ZoConnection& db, const QList<QPair<QString, QString>>& items)
{
    // Each item is written on its own: a refused write is shown and the loop goes on with the
    // remaining items.
    for (const auto& [item, value] : items)
        if (const SettingWrite w = SetSetting(db, item, value); !w)
            SoundMessageDlg(w.problem, MsgKind::Warning, mbOK, 0);
}

WaitWhile::WaitWhile(const QString& caption, const QString& message)
{
    // Events other than user input are processed once, so the wait window paints before the caller
    // starts its blocking work.
    ShowWait(qApp, caption, message, false);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WaitWhile::~WaitWhile()
{
    // Runs on any way out of the scope, early returns included.
    CloseWait();
}

// The RefreshWait is made stoppable, and stop() hands on its stop request.
ExportWait::ExportWait(const QString& caption, const QString& message)
    : m_wait(std::make_unique<RefreshWait>(caption, 100, message, RefreshWait::Stoppable::Yes))
{ }

ExportWait::~ExportWait() = default;

ExportProgress ExportWait::progress()
{
    // The callback captures this, so it must not be called after the ExportWait is destroyed.
    return [this](int done, int total) {
        constexpr int kStepEveryMs = 50;
        // A step less than 50 ms after the last one is skipped; the first call, with the timer not
        // yet started, and the call where done reaches total always draw.
        if (done < total && m_sinceStep.isValid() && m_sinceStep.elapsed() < kStepEveryMs)
            return;
        m_sinceStep.start();
        // The product is taken in 64 bits so a large done cannot overflow, and a total of 0 counts
        // as 1: done 250 of total 1000 moves the bar to 25 of 100.
        m_wait->stepTo(int(qint64(done) * 100 / qMax(total, 1)), 100);
    };
}

StopRequested ExportWait::stop()
{
    return m_wait->stopRequest();
}

// ---- The "Customers" tab ----

PackageCustomers::PackageCustomers(
    ZoConnection& db, CustomerPackage package, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_package(package)
{
    // The path field is read-only, so its text can only be a file chosen through Browse.
    edtCusFile = ui::Named(new QLineEdit(this), "edtCusFile");
    edtCusFile->setReadOnly(true);
    bbnTransBrowse = ui::Named(new QPushButton(QStringLiteral("&Browse"), this), "bbnTransBrowse");
    bbnUpdate = ui::Named(new QPushButton(QStringLiteral("U&pdate"), this), "bbnUpdate");
    auto* fileLabel = new QLabel(QStringLiteral("File:"), this);

    // Seventeen widths, one for each column the titles may have; NewTextGrid ignores any past the
    // titles.
    const QList<int> widths { 30, 100, 200, 250, 250, 100, 100, 100, 200, 100, 100, 100, 100, 100, 100, 100,
        300 };
    pgcCustomer = ui::Named(new QTabWidget(this), "pgcCustomer");
    pgcCustomer->setDocumentMode(true);
    // Both grids take their titles from CustomerGridTitles with a different flag, and only the
    // existing grid lets its columns be moved.
    sgdCustomer = NewTextGrid(pgcCustomer, "sgdCustomer", CustomerGridTitles(package, true), widths);
    sgdCustomer->horizontalHeader()->setSectionsMovable(true);
    sgdUpdated = NewTextGrid(pgcCustomer, "sgdUpdated", CustomerGridTitles(package, false), widths);
    pgcCustomer->addTab(sgdCustomer, QStringLiteral("E&xisting Customer Records"));
    pgcCustomer->addTab(sgdUpdated, QStringLiteral("Updated Customer &Records"));

    auto* top = new QHBoxLayout;
    top->addWidget(fileLabel);
    top->addWidget(edtCusFile, 1);
    top->addWidget(bbnTransBrowse);
    top->addWidget(new QLabel(hint, this));
    top->addWidget(bbnUpdate);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pgcCustomer, 1);

    connect(bbnTransBrowse, &QPushButton::clicked, this, &PackageCustomers::bbnTransBrowseClick);
    connect(bbnUpdate, &QPushButton::clicked, this, &PackageCustomers::bbnUpdateClick);
    ui::SetTabOrder({ bbnTransBrowse, bbnUpdate, pgcCustomer, sgdCustomer, sgdUpdated });
}

// On a failed read the error is shown and the grid keeps whatever it showed before.
void PackageCustomers::LoadExistingCustomers()
{
    QString error;
    const auto rows = ReadExistingCustomers(m_db, m_package, &error);
    if (!rows) {
        ShowError(error);
        return;
    }
    FillNumberedRows(sgdCustomer, *rows);
}

void PackageCustomers::bbnTransBrowseClick()
{
    const QString file = ChooseFileToRead(this);
    if (file.isEmpty())
        return;
    // The path is shown before the file is read, so it stays in the edit even when reading fails,
    // and Update will then try it.
    edtCusFile->setText(file);
    QString error;
    const auto read = ReadCustomerFile(file, m_package, &error);
    if (!read) {
        ShowError(error);
        return;
    }
    // Every line Update would refuse stands out, with its reason in the last column.
    QVector<QStringList> rows;
    for (const ImportLine& line : read->lines)
        rows << PreviewCells(m_package, line.customer) + QStringList { line.refusal };
    FillNumberedRows(sgdUpdated, rows);
    // The preview rows follow the order of read->lines, so r indexes both.
    for (int r = 0; r < read->lines.size(); ++r) {
        const QString& refusal = read->lines[r].refusal;
        if (refusal.isEmpty())
            continue;
        for (int col = 0; col < sgdUpdated->columnCount(); ++col) {
            QTableWidgetItem* item = sgdUpdated->item(r, col);
            // A row shorter than the grid has no items in its last cells; empty ones are made so
            // that the whole row takes the colour.
            if (!item)
                sgdUpdated->setItem(r, col, item = new QTableWidgetItem);
            item->setBackground(kRefusedLine);
            item->setToolTip(refusal);
        }
    }
    pgcCustomer->setCurrentWidget(sgdUpdated);
}

void PackageCustomers::bbnUpdateClick()
{
    // Update imports the file again from its path; the preview grid is not used.
    const QString file = edtCusFile->text();
    if (file.isEmpty()) {
        Inform(QStringLiteral("No file selected"));
        return;
    }
    // The file may have been moved or deleted since Browse.
    if (!QFileInfo::exists(file)) {
        Inform(QStringLiteral("File does not exist"));
        return;
    }
    // Yes overwrites every customer the file names: Enter and Esc keep them.
    if (PlainDestructiveDlg(
            QStringLiteral("Are you sure to update customer database"), MsgKind::Confirmation, mbYes | mbNo)
        != mrYes)
        return;
    CustomerImportResult r;
    {
        // The busy cursor lasts only for the import, so it is gone before any message box opens.
        ui::BusyCursor busy;
        r = ImportCustomerFile(m_db, file, m_package);
    }
    if (!r.ok) {
        // The one message of these windows that comes with its sound.
        SoundMessageDlg(QStringLiteral("Error occurred while updating customer details!\n") + r.error,
            MsgKind::Error, mbOK);
        return;
    }
    // Reached only after a successful import; a failed one leaves the existing list as it was.
    RecomputeIndexStatistics(m_db, { QStringLiteral("CUSTOMER") }); // the plans follow the grown table
    // The existing customers are reread and brought to the front before the summary is shown.
    LoadExistingCustomers();
    pgcCustomer->setCurrentWidget(sgdCustomer);
    Inform(r.summary());
}

} // namespace zo::fin
