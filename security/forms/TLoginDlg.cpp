/*
 * Shows a user-id and password form and turns each Login click into a CheckLogin call, acting on
 * the verdict it returns. Accepted stores the level id for userLevelId() and closes with accept,
 * and the caller can then read userId() from the edit. The failed-attempt count lives in the
 * shared session rather than in the dialog, so the limit spans every login dialog of that session.
 */
#include "security/forms/TLoginDlg.h"

#include "foundation/General.h"
#include "security/core/ScGeneral.h"
#include "security/core/SessionLogic.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::sc;

TLoginDlg::TLoginDlg(ZoConnection& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("LoginDlg"));
    lblInstruction = new QLabel(this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    lblUserID = new QLabel(this);
    lblUserID->setObjectName(QStringLiteral("lblUserID"));
    lblPassword = new QLabel(this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    edtUserID = new QLineEdit(this);
    edtUserID->setObjectName(QStringLiteral("edtUserID"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    bbLogin = new QPushButton(this);
    bbLogin->setObjectName(QStringLiteral("bbLogin"));
    bbLogin->setDefault(true);
    bbCancel = new QPushButton(this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));

    auto* form = new QFormLayout;
    form->addRow(lblUserID, edtUserID);
    form->addRow(lblPassword, edtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbLogin);
    buttons->addWidget(bbCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblInstruction);
    top->addLayout(form);
    top->addLayout(buttons);

    // An event is logged each time a login dialog is built, before any of its text is set.
    WriteEvent(m_db, 3208);
    setWindowTitle(LangText(3006));
    lblInstruction->setText(LangText(3001));
    lblUserID->setText(LangText(3002));
    lblPassword->setText(LangText(3003));
    bbLogin->setText(LangText(3004));
    bbCancel->setText(LangText(3005));

    connect(bbLogin, &QPushButton::clicked, this, &TLoginDlg::bbLoginClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtUserID->setFocus();
}

QString TLoginDlg::userId() const
{
    return edtUserID->text();
}

void TLoginDlg::bbLoginClick()
{
    Session& s = session();
    // Counted before the check, so every click adds one whatever its verdict.
    ++s.loginAttempts;
    const LoginCheck check = CheckLogin(m_db, edtUserID->text(), edtPassword->text());
    switch (check.verdict) {
    case LoginVerdict::Accepted:
        m_userLevelId = check.userLevelId;
        accept();
        return;
    // Invalid characters clear both fields and return before the attempt limit below is looked at,
    // although this click was already counted.
    case LoginVerdict::NotAlphaNumeric:
        SoundMessageDlg(LangText(3403), MsgKind::Warning, mbOK, 0);
        edtUserID->clear();
        edtPassword->clear();
        edtUserID->setFocus();
        return;
    // Too many active sessions ends the dialog at once, whatever the attempt count.
    case LoginVerdict::TooManyActive:
        WriteEvent(m_db, 3205);
        SoundMessageDlg(LangText(3404), MsgKind::Warning, mbOK, 0);
        reject();
        return;
    case LoginVerdict::AccountDisabled:
        WriteEvent(m_db, 3213);
        SoundMessageDlg(LangText(3415), MsgKind::Warning, mbOK, 0);
        break;
    case LoginVerdict::WrongCredentials:
        SoundMessageDlg(LangText(3405), MsgKind::Warning, mbOK, 0);
        break;
    }
    // Disabled-account and wrong-credential verdicts fall through to here: only the password is
    // cleared, and the user id is kept for another try.
    edtPassword->clear();
    edtPassword->setFocus();
    // The dialog is rejected once the session count passes two; for a count that started at zero,
    // the third failing click closes it.
    if (s.loginAttempts > 2) {
        WriteEvent(m_db, 3207);
        reject();
    }
}
