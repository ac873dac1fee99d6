#pragma once
// The Discount dialog: lowers a customer's outstanding balance by a discount, written as a credit
// note through the discount logic, and previews the credit note.

#include "foundation/Money.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class ZoConnection;

class TfrmDiscount : public QDialog {
    Q_OBJECT
public:
    // The discount of customerId (its name shown as given) with the outstanding text its opener
    // shows, written through db, which outlives the dialog; owned by owner.
    TfrmDiscount(ZoConnection& db, int customerId, const QString& customerName,
        const QString& outstandingText, QWidget* owner);

    // The credit note written by Done, 0 when none.
    int creditNoteId() const { return m_creditNoteId; }

    QLabel* pnlCustomer = nullptr;
    QLabel* pnlGrandTotal = nullptr;
    QLineEdit* edtDiscount = nullptr;
    QLabel* pnlBalance = nullptr;
    QLineEdit* edtRemark = nullptr;
    QPushButton* bbnDone = nullptr;
    QPushButton* bbnCancel = nullptr;

    void RefreshTotal();
    void bbnDoneClick();

private:
    ZoConnection& m_db;
    int m_customerId;
    int m_creditNoteId = 0;
    std::optional<zo::Money> m_outstanding;
};
