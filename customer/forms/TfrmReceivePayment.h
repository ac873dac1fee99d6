#pragma once
// The Payment dialog: takes a customer's payment against the account in cash, cheques, or both
// (post-dated cheques on a receipt of their own), records it through the payment logic and
// prints the official receipt. Without being shown it also prints a customer's receipts again.

#include "customer/core/ReceivePayment.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmReceivePayment : public QDialog {
    Q_OBJECT
public:
    // The payment of customerId (its name shown as given), recorded through db, which outlives
    // the dialog; owned by owner.
    TfrmReceivePayment(ZoConnection& db, int customerId, const QString& customerName, QWidget* owner);
    ~TfrmReceivePayment() override;

    // The receipt written by the last Done, 0 when none.
    int savedReceiptId() const { return m_savedReceiptId; }

    QLabel* pnlCustomer = nullptr;
    QLabel* pnlGrandTotal = nullptr;
    QLineEdit* edtReceived = nullptr;
    QLabel* pnlChequeReceived = nullptr;
    QLabel* pnlTotal = nullptr;
    QLabel* pnlBalance = nullptr;
    QLineEdit* edtRemark = nullptr;
    QLineEdit* edtBank = nullptr;
    QLineEdit* edtChequeNo = nullptr;
    QDateEdit* dtpDate = nullptr;
    QLineEdit* edtAmount = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QTreeWidget* lvwCheques = nullptr;
    QPushButton* bbnDone = nullptr;
    QPushButton* bbnCancel = nullptr;

    void RefreshTotal();
    void btnAddClick();
    void btnDeleteClick();
    void bbnDoneClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void readOutstanding();
    void edtReceivedChange();

    ZoConnection& m_db;
    int m_customerId;
    zo::Money m_outstanding;
    zo::cust::ChequeList m_cheques;
    int m_savedReceiptId = 0;
    bool m_shown = false;
};
