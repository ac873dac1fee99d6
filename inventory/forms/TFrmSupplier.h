#pragma once
// Supplier: the list of suppliers and one supplier's details; add, update, delete, unique company
// names, e-mail check, "save changes?" questions and the help.

#include "inventory/core/SupplierLogic.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ZoConnection;

class TFrmSupplier : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSupplier(ZoConnection& db, QWidget* parent = nullptr);
    ~TFrmSupplier() override;

    // Saves the details on show as "&Add"/"&Update" does; false when nothing was saved.
    bool save();

private:
    void refreshList();
    void enableControls(bool on);
    void clearControls();
    void listClicked();
    void newSupplier();
    void deleteSupplier();
    void closeClicked();
    void help();
    void showRecord(const zo::inv::SupplierRecord& s);
    zo::inv::SupplierRecord record() const;
    bool askToSavePending(const QString& what);

    QLabel* lblTotalSupplier = nullptr;
    QListWidget* lbExploreList = nullptr;
    QLineEdit *edtCompanyName = nullptr, *edtCode = nullptr, *edtAddress1 = nullptr, *edtAddress2 = nullptr,
              *edtAddress3 = nullptr, *edtCity = nullptr, *edtPostalZipCode = nullptr,
              *edtStateProvince = nullptr, *edtEmail = nullptr, *edtWebsite = nullptr, *edtPhone = nullptr,
              *edtFax = nullptr, *edtMobilePhone = nullptr, *edtContactPerson = nullptr,
              *edtDeliveryTerm = nullptr, *edtPaymentTerm = nullptr;
    QComboBox* cbCountry = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QPushButton *bbNewUser = nullptr, *bbDelete = nullptr, *bbUpdate = nullptr, *bbClose = nullptr,
                *bbHelp = nullptr;
    QList<QWidget*> m_inputs;

    int m_supplierId = -1;
    bool m_changed = false;
    bool m_new = false;
    bool m_filling = false;
    QChar m_oldDateSeparator;
    QString m_oldShortDateFormat;
    ZoConnection& m_db;
};
