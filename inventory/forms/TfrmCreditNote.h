#pragma once
// Credit Note: a read-only view of the credit note that took a batch of units back from a
// customer (or of a discount): its number, time, sales person, previous sale, customer, amounts
// and the lines returned on it.

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmCreditNote : public QDialog {
    Q_OBJECT
public:
    // saleReturnedId: the SALE_RETURNED row the batch's units keep.
    TfrmCreditNote(ZoConnection& db, int saleReturnedId, QWidget* parent = nullptr);

    QLabel *lblCreditNoteNo = nullptr, *lblDateTime = nullptr, *lblSalesPersonID = nullptr,
           *lblPreviousSaleID = nullptr, *lblCustomer = nullptr, *lblTotal = nullptr, *lblRefunded = nullptr;
    QTreeWidget* lvwSaleItems = nullptr;
    QPushButton* bbnClose = nullptr;

private:
    void load(int saleReturnedId);
    ZoConnection& m_db;
};
