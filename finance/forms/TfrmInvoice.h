#pragma once
// The Invoice window: generates and prints a customer's invoice over the credit sales not yet on
// an invoice up to a close date, lists the customer's invoices of a year, reprints one, and
// cancels the newest invoice while no month on or after it is closed.

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmInvoice : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInvoice(ZoConnection& db, QWidget* parent = nullptr);

    QComboBox* cbxCustomer = nullptr;
    QLabel* lblLastDate = nullptr;
    QLabel* lblLastNo = nullptr;
    QDateEdit* dtpCloseDate = nullptr;
    QPushButton* btnGenerate = nullptr;
    QComboBox* cbxYear = nullptr;
    QPushButton* btnDetails = nullptr;
    QPushButton* btnCancelInvoice = nullptr;
    QTreeWidget* lvwHistory = nullptr;
    QPushButton* Button1 = nullptr;

    // The last invoice, the earliest close date allowed and the history of the chosen year, read
    // again for the chosen customer.
    void RefreshDisplay();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cbxCustomerChange();
    void cbxYearChange();
    void lvwHistorySelectItem();
    void btnGenerateClick();
    void btnDetailsClick();
    void btnCancelInvoiceClick();
    int customerId() const;
    int selectedInvoiceId() const;

    ZoConnection& m_db;
    int m_lastInvoicedId = 0; // ACCOUNT_RECEIVABLE_ID_END of the customer's last invoice
    bool m_shownOnce = false;
};
