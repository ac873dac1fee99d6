#pragma once
// The Pick List window: finds a parked sale, verifies its items unit by unit against their
// stock ids, and hands the verified items back to the POS screen (Proceed), prints the pick
// list or deletes it. Its messages are the plain message boxes, without sound.

#include "sale/core/PickList.h"

#include <QDialog>
#include <QVector>

class QListWidget;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ZoConnection;

class TfPickList : public QDialog {
    Q_OBJECT
public:
    enum Column {
        colNo = 0,
        colStockId,
        colDescription,
        colQty,
        colDiscount,
        colUnitPrice,
        colAmount,
        colQtyVerified,
        colVerified,
        kColumns
    };

    // Reads and writes the pick lists through db; owner is the POS screen.
    TfPickList(ZoConnection& db, QWidget* owner);

    QListWidget* lstPickList = nullptr;
    QLineEdit* edtSearch = nullptr;
    QPushButton* bnSearch = nullptr;
    QLineEdit* edtPickItem = nullptr;
    QPushButton* bnVerify = nullptr;
    QTableWidget* sgdPickData = nullptr;
    QPushButton* bnProceed = nullptr;
    QPushButton* bnPrintReport = nullptr;
    QPushButton* bnDelete = nullptr;
    QPushButton* bnQuit = nullptr;

    // After Proceed (the window ended Accepted): the items that were fully verified, in order.
    QVector<zo::sale::PickItem> verifiedItems() const;

    void refreshLists();
    void lstPickListClick();
    void bnSearchClick();
    void bnVerifyClick();
    void bnProceedClick();
    void bnDeleteClick();
    void bnPrintReportClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int currentPickList() const;
    void showItems();

    ZoConnection& m_db;
    QVector<zo::sale::PickItem> m_items;
};
