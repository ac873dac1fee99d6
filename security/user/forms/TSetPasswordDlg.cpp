/*
 * A modal dialog that asks for a new password twice. Cancel rejects; OK runs okClick's checks in
 * order and accepts only when both fields are filled, alphanumeric and equal. The caller reads
 * password() once exec() returns Accepted.
 */
#include "security/user/forms/TSetPasswordDlg.h"

#include "foundation/General.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zo;

TSetPasswordDlg::TSetPasswordDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SetPasswordDlg"));
    setWindowTitle(QStringLiteral("Password Dialog"));
    edtNewPwd = new QLineEdit(this);
    edtNewPwd->setObjectName(QStringLiteral("edtNewPwd"));
    edtConfirmPwd = new QLineEdit(this);
    edtConfirmPwd->setObjectName(QStringLiteral("edtConfirmPwd"));
    // Both fields are masked and capped at 255 characters.
    for (QLineEdit* e : { edtNewPwd, edtConfirmPwd }) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(255);
    }
    bbOK = new QPushButton(QStringLiteral("&OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("New password:"), edtNewPwd);
    form->addRow(QStringLiteral("Confirm password:"), edtConfirmPwd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    // OK does not close the dialog itself: okClick decides, so exec() returns Accepted only after
    // every check passes.
    connect(bbOK, &QPushButton::clicked, this, &TSetPasswordDlg::okClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TSetPasswordDlg::password() const
{
    // Only the first field is read; after acceptance the two are known to be equal.
    return edtNewPwd->text();
}

void TSetPasswordDlg::okClick()
{
    auto warn = [](const char* text) { SoundMessageDlg(QLatin1String(text), MsgKind::Warning, mbOK, 0); };
    auto clearBoth = [this] {
        edtNewPwd->clear();
        edtConfirmPwd->clear();
        edtNewPwd->setFocus();
    };
    // A blank field keeps what was typed in the other field and puts the focus on the blank one.
    if (edtNewPwd->text().isEmpty()) {
        warn("New Password cannot be blank!");
        edtNewPwd->setFocus();
        return;
    }
    if (edtConfirmPwd->text().isEmpty()) {
        warn("Confirm Password cannot be blank!");
        edtConfirmPwd->setFocus();
        return;
    }
    // A bad character or a mismatch clears both fields, so both are typed again from scratch, e.g.
    // "abc1" and "abc2" pass this check but fail the next.
    if (!IsAlphaNumeric(edtNewPwd->text()) || !IsAlphaNumeric(edtConfirmPwd->text())) {
        warn("Password should only contain alpha-numerical characters!");
        clearBoth();
        return;
    }
    if (edtNewPwd->text() != edtConfirmPwd->text()) {
        warn("New Password and Confirm Password do not match!");
        clearBoth();
        return;
    }
    accept();
}
