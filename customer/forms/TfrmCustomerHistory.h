#pragma once
// The History window: one customer's account for one month (balance brought forward, credit
// sales, payments and credit notes with the balance after each), the lines behind a chosen sale
// or credit note, the receipt of a chosen payment; Ctrl+Alt+Z reveals Rectify Balance.

#include "customer/core/CustomerHistory.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmCustomerHistory : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCustomerHistory(ZoConnection& db, QWidget* parent = nullptr);

    QComboBox* cbxCustomer = nullptr;
    QComboBox* cbxYear = nullptr;
    QComboBox* cbxMonth = nullptr;
    QPushButton* btnShow = nullptr;
    QPushButton* btnClose = nullptr;
    QTreeWidget* lvwHistory = nullptr;
    QTreeWidget* lvwDetails = nullptr;
    QPushButton* btnReceipt = nullptr;
    QPushButton* btnRectifyBalance = nullptr;

    void btnShowClick();
    void lvwHistorySelect();
    void btnReceiptClick();
    void btnRectifyBalanceClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateShow();

    ZoConnection& m_db;
    zo::cust::History m_history;
};
