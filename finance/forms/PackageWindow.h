#pragma once
// What the UBS and EMAS windows share: the month chosen in their year and month lists, the
// transaction lists and the invoice grid, the questions, file dialogs and please-wait window of
// an export, and the "Customers" tab that imports the package's customer file.

#include "finance/core/CustomerImport.h"
#include "finance/core/ExportFile.h"
#include "finance/core/LedgerMonth.h"
#include "finance/core/PackageLists.h"
#include "foundation/StopRequest.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class ZoConnection;

namespace zo {
class RefreshWait;
}

namespace zo::fin {

// ---- The period ----

// cbxYear: "2003" up to this year, this year chosen; cbxMonth: the month names, each holding its
// number, the month before this one chosen.
void FillPeriodLists(QComboBox* cbxYear, QComboBox* cbxMonth);
// The month the two lists name.
LedgerMonth ChosenMonth(const QComboBox* cbxYear, const QComboBox* cbxMonth);

// Whether the month chosen is the one the lists show; otherwise asks for Show first.
bool ChosenMonthShown(const std::optional<LedgerMonth>& shown, const LedgerMonth& chosen);

// ---- Lists and grids ----

// A read-only transaction list: "Date", "Ref. No.", "Description", "Debit", "Credit", "Balance".
QTreeWidget* NewTransactionList(QWidget* parent, const char* objectName);
void FillTransactionList(QTreeWidget* list, const QVector<PackageListRow>& rows);

// The invoice grid sgdTransaction: "No.", "Close Date", "Customer Code", "Company Name", "Amount".
QTableWidget* NewInvoiceGrid(QWidget* parent);
void FillInvoiceGrid(QTableWidget* grid, const QVector<InvoiceGridRow>& rows);

// A grid of numbered text rows with the given column titles and widths (0: the default).
QTableWidget* NewTextGrid(
    QWidget* parent, const char* objectName, const QStringList& titles, const QList<int>& widths);
// Empties the grid and fills it with the rows, each numbered from 1 in its first column.
void FillNumberedRows(QTableWidget* grid, const QVector<QStringList>& rows);

// ---- Exports ----

// Asks a Yes/No question; only Yes goes on (No, Esc and the title-bar close stop).
bool AskYes(const QString& question);
void Inform(const QString& text);
void Warn(const QString& text);
void ShowError(const QString& text);

// The file dialogs of the windows, without filters or preset folders: an existing file to read,
// or a file to write proposed under a name. Empty when cancelled.
QString ChooseFileToRead(QWidget* parent);
QString ChooseFileToWrite(QWidget* parent, const QString& proposedName);

// Focuses the control named under window, bringing the pages that hold it to the front.
void FocusNamed(QWidget* window, const QString& objectName);

// Stores the SETTINGS items of an export that succeeded through db; a refused write is shown.
void StoreSettings(ZoConnection& db, const QList<QPair<QString, QString>>& items);

// An edit of a package window and the code it holds.
template <class Codes> struct CodeEdit {
    QLineEdit* edit;
    QString Codes::*code;
};

// Shows each code in its edit.
template <class Codes> void ShowCodes(const QList<CodeEdit<Codes>>& edits, const Codes& k)
{
    for (const CodeEdit<Codes>& e : edits)
        e.edit->setText(k.*e.code);
}

// The codes as typed in their edits.
template <class Codes> Codes TypedCodes(const QList<CodeEdit<Codes>>& edits)
{
    Codes k;
    for (const CodeEdit<Codes>& e : edits)
        k.*e.code = e.edit->text();
    return k;
}

// Tells how an export ended: done as information, its SETTINGS items then stored; stopped by the
// user as information; nothing to export or a blank code as a warning, any other failure as an
// error, each focusing the edit it names (its page brought to the front).
template <class Result, class Status>
void ReportExport(QWidget* window, ZoConnection& db, const Result& r, Status noRecord, Status missingCode)
{
    if (r.ok()) {
        Inform(r.message);
        StoreSettings(db, r.settings);
        return;
    }
    if (r.status == Status::Stopped)
        Inform(r.message);
    else if (r.status == noRecord || r.status == missingCode)
        Warn(r.message);
    else
        ShowError(r.message);
    if (!r.focus.isEmpty())
        FocusNamed(window, r.focus);
}

// The please-wait window for as long as it lives, without progress.
class WaitWhile {
public:
    WaitWhile(const QString& caption, const QString& message);
    ~WaitWhile();
    WaitWhile(const WaitWhile&) = delete;
    WaitWhile& operator=(const WaitWhile&) = delete;
};

// The please-wait window of an export step for as long as it lives: a progress bar, Stop and
// Esc (the other windows take no input meanwhile).
class ExportWait {
public:
    ExportWait(const QString& caption, const QString& message);
    ~ExportWait();
    ExportWait(const ExportWait&) = delete;
    ExportWait& operator=(const ExportWait&) = delete;
    // Moves the bar to done of total, at most every 50 ms (the bar draws itself at once).
    ExportProgress progress();
    // True once the user asked to stop.
    StopRequested stop();

private:
    std::unique_ptr<RefreshWait> m_wait;
    QElapsedTimer m_sinceStep;
};

// ---- The "Customers" tab ----

class PackageCustomers : public QWidget {
    Q_OBJECT
public:
    PackageCustomers(ZoConnection& db, CustomerPackage package, const QString& hint, QWidget* parent);

    QLineEdit* edtCusFile = nullptr;
    QPushButton* bbnTransBrowse = nullptr;
    QPushButton* bbnUpdate = nullptr;
    QTabWidget* pgcCustomer = nullptr;
    QTableWidget* sgdCustomer = nullptr;
    QTableWidget* sgdUpdated = nullptr;

    void LoadExistingCustomers();

private:
    void bbnTransBrowseClick();
    void bbnUpdateClick();

    ZoConnection& m_db;
    CustomerPackage m_package;
};

} // namespace zo::fin
