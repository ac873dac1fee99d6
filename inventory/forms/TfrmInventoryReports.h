#pragma once
// Inventory Reports: stock status, low stock, stock value, debit notes, request list, stock
// purchase and stock balance on one page control, each tab shown when its feature is granted.
// The lists come from inventory/core (StockReports.h, SupplyReports.h); this window fills,
// sorts, prints and exports them.

#include "inventory/core/StockReports.h"
#include "inventory/core/SupplyReports.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeView;
class QTreeWidget;
class ZoConnection;
namespace zo::ui {
class BarChart;
}

class TfrmInventoryReports : public QWidget {
    Q_OBJECT
public:
    TfrmInventoryReports(ZoConnection& db, QWidget* parent = nullptr);

    QTabWidget* pgcReports = nullptr;
    QPushButton* btnClose = nullptr;

    // Stock Status
    QComboBox* cbxCategory = nullptr;
    QComboBox* cbxSubCategory = nullptr;
    QPushButton* btnRefreshStockStatus = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPrintStockStatus = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblGrandTotal = nullptr;
    QTreeView* lvwStock = nullptr;
    // Low Stock
    QComboBox* cbxCatLow = nullptr;
    QComboBox* cbxSubCatLow = nullptr;
    QPushButton* btnLowRefresh = nullptr;
    QPushButton* btnPrint = nullptr;
    QTreeView* lvwLowStock = nullptr;
    // Stock Balance
    QDateEdit* dtpBalance = nullptr;
    QComboBox* cbxBalanceCat = nullptr;
    QComboBox* cbxBalanceSubCat = nullptr;
    QPushButton* btnBalanceRefresh = nullptr;
    QPushButton* btnBalancePrint = nullptr;
    QLabel* lblBalanceTotal = nullptr;
    QLabel* lblBalanceGrandTotal = nullptr;
    QTreeView* lvwBalance = nullptr;
    // Debit Note
    QComboBox* cbxDNYear = nullptr;
    QComboBox* cbxDNMonth = nullptr;
    QPushButton* btnShow = nullptr;
    QListWidget* lbxDebit = nullptr;
    QLabel* lblDNDate = nullptr;
    QLabel* lblDNPerson = nullptr;
    QLabel* lblDNSupplier = nullptr;
    QLabel* lblDNRemark = nullptr;
    QLabel* lblDNTotal = nullptr;
    QTreeWidget* lvwReturnedItems = nullptr;
    QPushButton* btnPrintNote = nullptr;
    // Request List
    QComboBox* cbxReqYear = nullptr;
    QComboBox* cbxReqMonth = nullptr;
    QPushButton* btnShowRequest = nullptr;
    QTreeWidget* lvwRequestList = nullptr;
    // Stock Purchase
    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QPushButton* btnStockPurchaseRefresh = nullptr;
    QPushButton* btnPrintStockPurchase = nullptr;
    QTreeWidget* lvwStockPurchase = nullptr;
    // Stock Value
    QPushButton* BitBtn1 = nullptr;
    QTabWidget* pgcStockValue = nullptr;
    QLabel* lblOverallTotal = nullptr;
    QComboBox* cbxPage = nullptr;
    QLabel* lblTotalPages = nullptr;
    QCheckBox* ckbStockValue3D = nullptr;
    zo::ui::BarChart* chtStockValue = nullptr;
    QTableWidget* sgdReports = nullptr;
    QPushButton* btnPrintStockValue = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // One of the three stock lists and its controls.
    struct StockTab {
        zo::inv::StockListKind kind;
        QComboBox* category;
        QComboBox* subCategory;
        QTreeView* list;
        QLabel* total; // nullptr on Low Stock
        QLabel* grandTotal;
        QDateTime at; // the moment the quantities were counted at
        bool refreshed = false;
    };

    QWidget* buildStockTab(StockTab& tab, const char* refreshName, const char* printName);
    QWidget* buildDebitNoteTab();
    QWidget* buildRequestTab();
    QWidget* buildPurchaseTab();
    QWidget* buildStockValueTab();
    void fillCategoryBoxes();
    void categoryChanged(StockTab& tab);
    void refreshStock(StockTab& tab);
    void printStock(StockTab& tab);
    void exportStock();

    void showDebitNotes();
    void showDebitNote();
    void printDebitNote();
    void showRequests();
    void refreshPurchases();
    void printPurchases();

    void refreshStockValue();
    void showChartPage();
    // The figures of a tab the first time it is shown, so that no tab shows figures not yet
    // read: a stock list (or the balances) of the chosen category, the stock value, the month's
    // debit notes and requests, the month's purchases.
    void fillOnFirstShow(QWidget* page);

    ZoConnection& m_db;
    zo::inv::CategoryTable m_categories;
    StockTab m_status;
    StockTab m_low;
    StockTab m_balance;
    std::optional<zo::inv::DebitNoteView> m_note;
    bool m_shownOnce = false;
    QList<QWidget*> m_filledPages; // the tabs fillOnFirstShow has filled
    bool m_refreshing = false; // a stock list or the stock value is being read
    std::optional<zo::Money> m_stockValueTotal; // the overall total of the stock value shown
};
