/*
 * Builds a modal form with three masked fields that lets a user replace a password. Change runs
 * its checks in a fixed order and touches the database only after every local check passes. Each
 * failed check shows a warning and returns with the dialog still open and the relevant field
 * focused. The stored password is compared through PasswordMatches and replaced through
 * StorePassword, both keyed by the user id given to the constructor. The connection is held by
 * reference, so it must outlive the dialog.
 */
#include "security/forms/TChangePasswordDlg.h"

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

TChangePasswordDlg::TChangePasswordDlg(ZoConnection& db, const QString& userId, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_userId(userId)
{
    setObjectName(QStringLiteral("ChangePasswordDlg"));
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Every edit made by this lambda masks its input, so none of the three passwords is echoed on
    // screen.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    lblInstruction1 = label("lblInstruction1");
    lblCurPwd = label("lblCurPwd");
    lblInstruction2 = label("lblInstruction2");
    lblNewPwd = label("lblNewPwd");
    lblConfirmPwd = label("lblConfirmPwd");
    edtCurPwd = edit("edtCurPwd");
    edtNewPwd = edit("edtNewPwd");
    edtConfirmPwd = edit("edtConfirmPwd");
    bbChange = new QPushButton(this);
    bbChange->setObjectName(QStringLiteral("bbChange"));
    // As the default button, Change is triggered by Enter in any of the fields.
    bbChange->setDefault(true);
    bbCancel = new QPushButton(this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));

    auto* current = new QFormLayout;
    current->addRow(lblCurPwd, edtCurPwd);
    auto* fresh = new QFormLayout;
    fresh->addRow(lblNewPwd, edtNewPwd);
    fresh->addRow(lblConfirmPwd, edtConfirmPwd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbChange);
    buttons->addWidget(bbCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblInstruction1);
    top->addLayout(current);
    top->addWidget(lblInstruction2);
    top->addLayout(fresh);
    top->addLayout(buttons);

    setWindowTitle(LangText(3011));
    lblInstruction1->setText(LangText(3012));
    lblCurPwd->setText(LangText(3013));
    lblInstruction2->setText(LangText(3014));
    lblNewPwd->setText(LangText(3015));
    lblConfirmPwd->setText(LangText(3016));
    bbChange->setText(LangText(3017));
    bbCancel->setText(LangText(3018));

    connect(bbChange, &QPushButton::clicked, this, &TChangePasswordDlg::bbChangeClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TChangePasswordDlg::bbChangeClick()
{
    // Order of checks: blanks first, then characters, then new against confirm, and only then the
    // database, so a typing slip never costs a stored-password lookup.
    auto warn = [](int textId) { SoundMessageDlg(LangText(textId), MsgKind::Warning, mbOK, 0); };
    auto clearAll = [this] {
        edtCurPwd->clear();
        edtNewPwd->clear();
        edtConfirmPwd->clear();
        edtCurPwd->setFocus();
    };
    const QString current = edtCurPwd->text();
    const QString fresh = edtNewPwd->text();
    const QString confirm = edtConfirmPwd->text();
    if (current.isEmpty()) {
        warn(3406);
        edtCurPwd->setFocus();
        return;
    }
    if (fresh.isEmpty()) {
        warn(3407);
        edtNewPwd->setFocus();
        return;
    }
    if (confirm.isEmpty()) {
        warn(3408);
        edtConfirmPwd->setFocus();
        return;
    }
    // A character failure in any field wipes all three fields and starts again at the current
    // password.
    if (!IsAlphaNumeric(current) || !IsAlphaNumeric(fresh) || !IsAlphaNumeric(confirm)) {
        warn(3409);
        clearAll();
        return;
    }
    // Only the two new fields are cleared here; the current password stays, since it has not been
    // checked yet.
    if (fresh != confirm) {
        warn(3410);
        edtNewPwd->clear();
        edtConfirmPwd->clear();
        edtNewPwd->setFocus();
        return;
    }
    // The current password is verified against storage only after the local checks pass; a wrong
    // one clears everything.
    if (!PasswordMatches(m_db, m_userId, current)) {
        warn(3413);
        clearAll();
        return;
    }
    // On a store failure the dialog stays open with the fields intact, and an error event is
    // logged before the message shows.
    if (!StorePassword(m_db, m_userId, fresh)) {
        WriteEvent(m_db, 3210, kError);
        SoundMessageDlg(LangText(3412), MsgKind::Error, mbOK, 0);
        return;
    }
    // Accepted first, so the form is already hidden while the success message shows and the
    // success event is written.
    accept();
    SoundMessageDlg(LangText(3411), MsgKind::Information, mbOK, 0);
    WriteEvent(m_db, 3209);
}
