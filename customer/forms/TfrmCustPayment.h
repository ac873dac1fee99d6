#pragma once
// The Customer Payment window: for the customer chosen in its list, the last payment, the last
// discount, the credit sales since the newest receipt and the outstanding balance; opens the
// Payment and Discount dialogs, shows the last receipt and credit note again, and lets permitted
// users cancel the last payment or discount while no month closing covers it.

#include "customer/core/PaymentOverview.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmCustPayment : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCustPayment(ZoConnection& db, QWidget* parent = nullptr);

    QTreeWidget* dbgList = nullptr;
    QLabel* DBText1 = nullptr;
    QLabel* lblLastPayment = nullptr;
    QPushButton* btnLastReceipt = nullptr;
    QPushButton* btnCancelPayment = nullptr;
    QLabel* lblLastDiscount = nullptr;
    QPushButton* btnLastDiscountCN = nullptr;
    QPushButton* btnCancelDiscount = nullptr;
    QTreeWidget* lvwDetails = nullptr;
    QLabel* lblTotalOutstanding = nullptr;
    QPushButton* btnPay = nullptr;
    QPushButton* btnDiscount = nullptr;
    QPushButton* btnClose = nullptr;

    int customerId() const;
    QString customerName() const;
    int lastDiscountCreditNoteId() const { return m_lastDiscountCreditNoteId; }

    void LoadCustomers();
    void LoadDetails();
    void btnPayClick();
    void btnDiscountClick();
    void btnLastReceiptClick();
    void btnLastDiscountCNClick();
    void btnCancelPaymentClick();
    void btnCancelDiscountClick();

private:
    void cancel(zo::cust::CancelKind kind);

    ZoConnection& m_db;
    zo::cust::PaymentOverview m_overview;
    int m_lastDiscountCreditNoteId = 0;
};
