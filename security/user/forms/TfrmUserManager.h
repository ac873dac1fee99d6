#pragma once
// Employee: the user manager. A user is an employee record and a login at once.

#include "security/user/core/UserData.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ZoConnection;

class TfrmUserManager : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserManager(ZoConnection& db, QWidget* parent = nullptr);

    void reject() override;

    // An empty date shows as this one.
    static inline const QDate kNoDate { 1900, 1, 1 };

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fillUserList();
    void fillCombos();
    void clearDetails();
    void setDetailsEnabled(bool on);
    void showUser(const QString& userId);
    void userChosen(QListWidgetItem* current, QListWidgetItem* previous);
    bool askToSaveChanges(bool* proceed);
    void bbNewUserClick();
    void bbSetPwdClick();
    bool bbUpdateClick();
    void bbDeleteClick();
    // Runs a guarded change of the accounts; while another workstation holds them the window
    // repaints and says that it waits.
    zo::us::AccountChange guarded(
        const std::function<zo::us::AccountChange(const zo::us::AccountRetryHook&)>& change);
    void loadPhoto();
    void setPhoto(const QByteArray& jpeg);
    void markModified();
    void showRefusedField(QWidget* page, QWidget* field);
    zo::us::UserRecord recordFromControls() const;

    // Controls, named as the form names them.
    QListWidget* lbExploreList;
    QLabel* lblTotalUser;
    QLineEdit* edtUserID;
    QPushButton* bbSetPwd;
    QCheckBox* cxDisabled;
    QTabWidget* pcUserDetails;
    QWidget* tsGeneral;
    QWidget* tsContact;
    QWidget* tsEmployment;
    QLineEdit* edtFullName;
    QLineEdit* edtICNo;
    QComboBox* cbUserLevel;
    QDateEdit* dtpBirthDate;
    QLineEdit* edtMarritalStatus;
    QComboBox* cbBloodType;
    QLineEdit* edtRace;
    QLineEdit* edtReligion;
    QRadioButton* rbSexMale;
    QRadioButton* rbSexFemale;
    QLabel* iPhoto;
    QPushButton* bbLoadPhoto;
    QPushButton* bbClearPhoto;
    QLineEdit* edtAddress1;
    QLineEdit* edtAddress2;
    QLineEdit* edtAddress3;
    QLineEdit* edtCity;
    QLineEdit* edtPostalZipCode;
    QLineEdit* edtStateProvince;
    QComboBox* cbCountry;
    QLineEdit* edtEmail;
    QLineEdit* edtHomePhone;
    QLineEdit* edtMobilePhone;
    QLineEdit* edtEmpID;
    QComboBox* cbSuperior;
    QLineEdit* edtSalary;
    QLineEdit* edtLeaveTaken;
    QComboBox* cbShift;
    QDateEdit* dtpJoinedDate;
    QComboBox* cbJobPosition;
    QLineEdit* edtEPFNo;
    QLineEdit* edtIncomeTaxNo;
    QLineEdit* edtSocsoNo;
    QPushButton* bbNewUser;
    QPushButton* bbDelete;
    QPushButton* bbUpdate;
    QPushButton* bbClose;

    ZoConnection& m_db;

    // Window state.
    QString PendingPassword; // a password typed with Set Password and not saved yet
    bool DetailsModified = false;
    bool NewUserMode = false;
    int m_shownId = -1; // USERS.ID of the user shown
    int m_cardNo = -1;
    QByteArray m_photo; // JPEG data of the photo shown
    bool m_loading = false; // controls are being filled, not edited
    bool m_started = false;
};
