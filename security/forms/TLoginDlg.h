#pragma once
// The login dialog: user id and password; Login checks them against USERS.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class ZoConnection;

class TLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLoginDlg(ZoConnection& db, QWidget* parent = nullptr);
    QString userId() const;
    int userLevelId() const { return m_userLevelId; }

private:
    void bbLoginClick();

    ZoConnection& m_db;
    QLabel* lblInstruction;
    QLabel* lblUserID;
    QLabel* lblPassword;
    QLineEdit* edtUserID;
    QLineEdit* edtPassword;
    QPushButton* bbLogin;
    QPushButton* bbCancel;
    int m_userLevelId = 0;
};
