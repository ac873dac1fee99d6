#pragma once
// Double Confirm: a question that goes ahead only once the user has typed a random six-character
// word (letters and digits, case-sensitive) shown in the dialog.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmDoubleConfirm : public QDialog {
    Q_OBJECT
public:
    TfrmDoubleConfirm(const QString& msg, QWidget* parent = nullptr);

    // A new word of six characters, each a digit, a capital or a small letter.
    static QString RandomWord();

    QLabel* lblMsg = nullptr;
    QLabel* lblWord = nullptr;
    QLineEdit* edtText = nullptr;
    QPushButton* bbnDone = nullptr;
    QPushButton* bbnCancel = nullptr;
};

// Shows the dialog modally with msg; "yes" only when the user pressed Yes with the word typed
// exactly, else "no".
QString ShowDoubleConfirm(QWidget* owner, const QString& msg);
