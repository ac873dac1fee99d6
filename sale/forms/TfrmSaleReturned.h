#pragma once
// The return dialog: the chosen lines of one sale with the quantities that may still come back,
// the remark, the value, the refund and, for an account sale, the outstanding balance before and
// after. Done writes the return and shows its credit note.

#include "sale/core/SaleHistory.h"
#include "sale/core/SaleReturns.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class ZoConnection;

class TfrmSaleReturned : public QDialog {
    Q_OBJECT
public:
    TfrmSaleReturned(ZoConnection& db, const zo::sale::DaySale& sale,
        const QVector<zo::sale::ReturnLine>& lines, QWidget* parent);

    QLabel* pnlCustomer = nullptr;
    QTableWidget* sgdReturn = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QLabel* pnlTotal = nullptr;
    QLabel* lblOutstanding = nullptr;
    QLabel* pnlOutstanding = nullptr;
    QLabel* pnlRefund = nullptr;
    QGroupBox* grpBalance = nullptr;
    QLabel* lblBalance = nullptr;
    QPushButton* bbnDone = nullptr;
    QPushButton* bbnCancel = nullptr;

    // The credit note of the last recorded return (0 before one).
    int creditNoteId() const { return m_result.creditNoteId; }
    const zo::sale::ReturnFigures& figures() const { return m_figures; }
    // Sets a line's quantity as the grid's editor does (kept between 1 and what is returnable).
    void setLineQty(int row, int qty);

private:
    void refreshAmounts(bool changed);
    void done_();

    ZoConnection& m_db;
    zo::sale::DaySale m_sale;
    QVector<zo::sale::ReturnLine> m_lines;
    zo::Money m_outstanding;
    zo::sale::ReturnFigures m_figures;
    zo::sale::ReturnResult m_result;
};
