#pragma once
// Password Dialog of the user manager: a new password, typed twice.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TSetPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSetPasswordDlg(QWidget* parent = nullptr);
    QString password() const;

private:
    void okClick();

    QLineEdit* edtNewPwd;
    QLineEdit* edtConfirmPwd;
    QPushButton* bbOK;
    QPushButton* bbCancel;
};
