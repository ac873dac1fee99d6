#pragma once
// The UBS window: exports the credit sales (invoices) of a range of close dates to UBS's ARTRAN9
// and ICTRAN9 files, the cash sales, credit notes and customer payments of a month to files in
// the layout of UBS's glpost9.csv, and imports UBS's customer file ARCUST9.CSV.
//
// An export writes the period the window shows: after the dates or the month were changed, it
// asks for Refresh or Show first.

#include "finance/core/LedgerMonth.h"
#include "finance/core/UbsExport.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class ZoConnection;

namespace zo::fin {
class PackageCustomers;
template <class Codes> struct CodeEdit; // finance/forms/PackageWindow.h
}

class TfrmUBS : public QWidget {
    Q_OBJECT
public:
    explicit TfrmUBS(ZoConnection& db, QWidget* parent = nullptr);

    QPushButton* bbnClose = nullptr;
    QTabWidget* pgcUBS = nullptr;
    zo::fin::PackageCustomers* tbsCustomer = nullptr;
    // "Credit Sales"
    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QPushButton* bbnRefresh = nullptr;
    QLineEdit* edtInvDir = nullptr;
    QPushButton* bbnBrowse = nullptr;
    QLineEdit* edtLastID = nullptr;
    QLineEdit* edtInvPeriod = nullptr;
    QLineEdit* edtCreditSaleCode = nullptr;
    QTableWidget* sgdTransaction = nullptr;
    QPushButton* bbnExport = nullptr;
    // "Other Transactions"
    QComboBox* cbxYear = nullptr;
    QComboBox* cbxMonth = nullptr;
    QPushButton* btnShow = nullptr;
    QLineEdit* edtPeriod = nullptr;
    QTabWidget* pgcTransactions = nullptr;
    QLineEdit* edtReturnedCode = nullptr;
    QLineEdit* edtCNBatchNo = nullptr;
    QLineEdit* edtCNCashSaleCode = nullptr;
    QLineEdit* edtCashCNBatchNo = nullptr;
    QTreeWidget* lvwCNHistory = nullptr;
    QPushButton* btnExportCN = nullptr;
    QLineEdit* edtChqControlCode = nullptr;
    QLineEdit* edtPBatchNo = nullptr;
    QTreeWidget* lvwPHistory = nullptr;
    QPushButton* btnExportP = nullptr;
    QLineEdit* edtCashSaleCode = nullptr;
    QLineEdit* edtCashInHandCode = nullptr;
    QLineEdit* edtCSBatchNo = nullptr;
    QTreeWidget* lvwCSHistory = nullptr;
    QPushButton* btnExportCS = nullptr;

private:
    QWidget* creditSalesTab();
    QWidget* otherTransactionsTab();
    // The edits of the codes the exports store (the periods are typed each time).
    QList<zo::fin::CodeEdit<zo::fin::UbsCodes>> storedCodeEdits() const;
    void readSettings();

    void bbnRefreshClick();
    void bbnBrowseClick();
    void bbnExportClick();
    void btnShowClick();
    void exportPostings(zo::fin::UbsPostingKind kind);
    // Shows how an export ended (ReportExport).
    void report(const zo::fin::UbsExportResult& r);
    zo::fin::UbsCodes codes() const;

    ZoConnection& m_db;
    std::optional<QPair<QDate, QDate>> m_refreshed; // the dates the invoice grid shows
    std::optional<zo::fin::LedgerMonth> m_shown; // the month the lists show
};
