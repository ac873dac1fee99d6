#pragma once
// The EMAS window: exports the credit sales (invoices), cash sales, credit notes and customer
// payments of a month, one page at a time, to EMAS's posting file glpost9.txt, and imports EMAS's
// customer file arcust.txt.
//
// An export writes the month the window shows: after the year or month was changed, it asks for
// Show first.

#include "finance/core/EmasExport.h"
#include "finance/core/LedgerMonth.h"

#include <QList>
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

class TfrmEMAS : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEMAS(ZoConnection& db, QWidget* parent = nullptr);

    QPushButton* bbnClose = nullptr;
    QTabWidget* pgcEMAS = nullptr;
    zo::fin::PackageCustomers* tbsCustomer = nullptr;
    QComboBox* cbxYear = nullptr;
    QComboBox* cbxMonth = nullptr;
    QPushButton* btnShow = nullptr;
    QTabWidget* pclTransactions = nullptr;
    // "Credit Sales"
    QLineEdit* edtCreditSaleCode = nullptr;
    QLineEdit* edtCreditSaleBatchNo = nullptr;
    QTableWidget* sgdTransaction = nullptr;
    QPushButton* bbnExport = nullptr;
    // "Cash Sales"
    QLineEdit* edtCashSaleCode = nullptr;
    QLineEdit* edtCashInHandCode = nullptr;
    QLineEdit* edtCSBatchNo = nullptr;
    QTreeWidget* lvwCSHistory = nullptr;
    QPushButton* btnExportCS = nullptr;
    // "Credit Note"
    QLineEdit* edtReturnedCode = nullptr;
    QLineEdit* edtCNBatchNo = nullptr;
    QLineEdit* edtCNCashSaleCode = nullptr;
    QLineEdit* edtCashCNBatchNo = nullptr; // not shown: the value read at creation
    QTreeWidget* lvwCNHistory = nullptr;
    QPushButton* btnExportCN = nullptr;
    // "Customer Payment"
    QLineEdit* edtChqControlCode = nullptr;
    QLineEdit* edtPBatchNo = nullptr;
    QTreeWidget* lvwPHistory = nullptr;
    QPushButton* btnExportP = nullptr;
    // Not shown: the first and last day of the month shown.
    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;

private:
    QWidget* transactionsTab();
    // Every code edit with the code it holds.
    QList<zo::fin::CodeEdit<zo::fin::EmasCodes>> codeEdits() const;
    void readSettings();
    void btnShowClick();
    void exportKind(zo::fin::EmasExportKind kind);
    zo::fin::EmasCodes codes() const;

    ZoConnection& m_db;
    std::optional<zo::fin::LedgerMonth> m_shown; // the month the lists show
};
