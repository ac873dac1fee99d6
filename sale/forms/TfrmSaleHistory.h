#pragma once
// The Sale History window: the sales of one day with their lines, the quantities returned and
// the day's cash. From here a sale's bill is reprinted, lines are returned against a credit
// note, past sale lines are searched, and (with their features) lines of a sale of today are
// deleted or edited.

#include "sale/core/SaleHistory.h"

#include <QWidget>

class QDateEdit;
class QItemSelection;
class QModelIndex;
class QLabel;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmSaleHistory : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSaleHistory(ZoConnection& db, QWidget* parent = nullptr);

    QDateEdit* dtpDate = nullptr;
    QLabel* lblTotalSale = nullptr;
    QTreeWidget* lvwList = nullptr;
    QLabel* lblCashSales = nullptr;
    QLabel* lblRefunded = nullptr;
    QLabel* lblCollected = nullptr;
    QLabel* lblCash = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnSearch = nullptr;
    QLabel* lblSaleId = nullptr;
    QLabel* lblUserId = nullptr;
    QLabel* lblDateTime = nullptr;
    QLabel* lblCustomer = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblDiscount = nullptr;
    QLabel* lblGrandTotal = nullptr;
    QLabel* lblPayment = nullptr;
    QLabel* lblBalance = nullptr;
    QTreeWidget* lvwSaleItems = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnReturn = nullptr;
    QPushButton* btnReceipt = nullptr;

    // Shows the day, selecting the sale when it is listed (else the first).
    void loadDay(const QDate& day, int jumpSaleId = 0);
    const zo::sale::DaySale* currentSale() const;

    void returnItems();
    void deleteItems();
    void editItem();
    void searchItems();
    void printReceipt();

private:
    void saleSelected();
    void refreshSaleItems();
    void refreshSummary();
    void itemSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void judgeItemButtons(const QModelIndex& changed, bool becameSelected);
    QVector<zo::sale::SaleItemRow> selectedItems() const;

    ZoConnection& m_db;
    QVector<zo::sale::DaySale> m_sales;
    QVector<zo::sale::SaleItemRow> m_items;
    bool m_loading = false;
};
