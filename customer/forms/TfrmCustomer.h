#pragma once
// Customer: the list of customers and one customer's details; add, update and delete, with the
// checks of the customer logic and "save changes?" questions. A customer whose account has
// history is not deleted: the window says why.

#include "customer/core/CustomerRecords.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ZoConnection;

class TfrmCustomer : public QWidget {
    Q_OBJECT
public:
    // The window reads and writes customers through the shared connection, taken once here:
    // open it only while the database is connected.
    explicit TfrmCustomer(ZoConnection& db, QWidget* parent = nullptr);
    ~TfrmCustomer() override;

    // Saves the shown details as "&Add" / "&Update" does; false when nothing was saved.
    bool bbUpdateClick();

    QListWidget* lbExploreList = nullptr;
    QLabel* lblTotalCustomer = nullptr;
    QLineEdit *edtCompanyName = nullptr, *edtCode = nullptr, *edtAddress1 = nullptr, *edtAddress2 = nullptr,
              *edtAddress3 = nullptr, *edtCity = nullptr, *edtPostalZipCode = nullptr,
              *edtStateProvince = nullptr, *edtEmail = nullptr, *edtWebsite = nullptr, *edtPhone = nullptr,
              *edtPhone2 = nullptr, *edtFax = nullptr, *edtMobilePhone = nullptr, *edtContactPerson = nullptr,
              *edtCreditTerm = nullptr, *edtCreditLimit = nullptr;
    QComboBox* cbCountry = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QPushButton *bbNewUser = nullptr, *bbDelete = nullptr, *bbUpdate = nullptr, *bbClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void RefreshList();
    void ClearControls();
    void EnableControls(bool enabled);
    void lbExploreListClick();
    void bbNewUserClick();
    void bbDeleteClick();
    void bbCloseClick();
    void markModified();
    void showRecord(const zo::cust::CustomerRecord& r);
    zo::cust::CustomerRecord record() const;
    QWidget* fieldOf(const zo::cust::SaveOutcome& o) const;
    // Asks about unsaved changes of the shown customer; false when the user wanted them saved
    // and the save was refused (the edits stay on screen).
    bool askToSavePending();

    ZoConnection& m_db;
    QList<QWidget*> m_inputs;
    int m_currentCustomerId = -1;
    bool m_customerModified = false;
    bool m_newCustomerMode = false;
    bool m_filling = false;
    bool m_shown = false;
};
