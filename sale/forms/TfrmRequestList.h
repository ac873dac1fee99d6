#pragma once
// The Request List window beside the POS screen: the out-of-stock products the cashier was asked
// for. Print saves the list and previews the request document; Close offers to save. Closing
// only hides the window: it keeps its items until the POS screen goes.

#include "sale/core/RequestList.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmRequestList : public QDialog {
    Q_OBJECT
public:
    TfrmRequestList(ZoConnection& db, QWidget* owner);

    QLabel* lblCustomer = nullptr;
    QTreeWidget* lvwRequestList = nullptr;
    QPushButton* bbnPrint = nullptr;
    QPushButton* bbnClose = nullptr;

    // Adds the product unless the list holds it; the customer is the one the POS shows
    // (customerId -1 none, 0 the blank item; caption the combo's text).
    void addProduct(const zo::sale::RequestItem& item, int customerId, const QString& caption);
    const zo::sale::RequestList& list() const { return m_list; }

    // Writes the list; on a fault the event is logged, the cashier told and the items kept.
    bool saveRequest();
    void bbnPrintClick();
    void bbnCloseClick();

private:
    void showItems();

    ZoConnection& m_db;
    zo::sale::RequestList m_list;
};
