#pragma once
// The payment window "Payment": takes cash or books the sale to the customer's account, and on
// Done writes the sale (PaymentLogic), shows the outcome on the pole display and prints or
// previews the cash bill or delivery order.

#include "sale/core/SaleLogic.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ZoConnection;

namespace zo::sale {
class PoleDisplay;
}

class TfrmPayment : public QDialog {
    Q_OBJECT
public:
    // Set up from the sale being closed on the POS (owner); the sale is written through db.
    // pole: the POS screen's display (may be null).
    TfrmPayment(
        ZoConnection& db, const zo::sale::SaleState& sale, zo::sale::PoleDisplay* pole, QWidget* owner);
    ~TfrmPayment() override;

    QLabel* pnlCustomer = nullptr;
    QLineEdit* edtCustomer = nullptr;
    QLabel* pnlGrandTotal = nullptr;
    QRadioButton* rbnCash = nullptr;
    QRadioButton* rbnCredit = nullptr;
    QLineEdit* edtReceived = nullptr;
    QLabel* pnlBalance = nullptr;
    QPushButton* bbnDone = nullptr;
    QPushButton* bbnCancel = nullptr;
    QCheckBox* cbxShowPreview = nullptr;

    // The sale written by the last Done, 0 when none.
    int savedSaleId() const { return m_savedSaleId; }

    void rbnCashClick();
    void rbnCreditClick();
    void edtReceivedChange();
    void bbnDoneClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    ZoConnection& m_db;
    zo::sale::SaleState m_sale;
    zo::sale::PoleDisplay* m_pole;
    int m_saleCustomerId = -1;
    bool m_shown = false;
    int m_savedSaleId = 0;
};
