/*
 * Declares the password-change dialog, which keeps the connection reference and the user id it was
 * built with; its one slot validates the three fields before storing the new password.
 */
#pragma once
// Change Password: the logged-in user replaces his own password.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class ZoConnection;

class TChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    TChangePasswordDlg(ZoConnection& db, const QString& userId, QWidget* parent = nullptr);

private:
    void bbChangeClick();

    ZoConnection& m_db;
    QString m_userId;
    QLabel* lblInstruction1;
    QLabel* lblCurPwd;
    QLabel* lblInstruction2;
    QLabel* lblNewPwd;
    QLabel* lblConfirmPwd;
    QLineEdit* edtCurPwd;
    QLineEdit* edtNewPwd;
    QLineEdit* edtConfirmPwd;
    QPushButton* bbChange;
    QPushButton* bbCancel;
};
