/*
 * A confirmation dialog. It shows a message and a random six-character word, and enables Yes only
 * while the text box matches that word exactly. ShowDoubleConfirm runs the dialog modally, checks
 * the typed text against the word again, and turns the outcome into the string "yes" or "no".
 */
#include "inventory/forms/TfrmDoubleConfirm.h"

#include "foundation/ui/FormCommon.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <memory>

using namespace zo::ui;

TfrmDoubleConfirm::TfrmDoubleConfirm(const QString& msg, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDoubleConfirm"));
    setWindowTitle(QStringLiteral("Double Confirm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* root = new QVBoxLayout(this);
    lblMsg = Named(new QLabel(msg, this), "lblMsg");
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setWordWrap(true);
    root->addWidget(lblMsg);
    auto* line = new QLabel(
        QStringLiteral("Please enter the word below in the following text box to press Yes."), this);
    line->setWordWrap(true);
    root->addWidget(line);
    lblWord = Named(new QLabel(RandomWord(), this), "lblWord");
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    mono.setPointSize(14);
    lblWord->setFont(mono);
    lblWord->setAlignment(Qt::AlignCenter);
    // The word cannot be selected or copied, so the user has to type it.
    lblWord->setTextInteractionFlags(Qt::NoTextInteraction);
    root->addWidget(lblWord);
    edtText = Named(new QLineEdit(this), "edtText");
    root->addWidget(edtText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnDone = AddButton(buttons, this, QStringLiteral("&Yes"), "bbnDone");
    bbnCancel = AddButton(buttons, this, QStringLiteral("&Cancel"), "bbnCancel");
    bbnDone->setDefault(true);
    // Yes starts disabled. The textChanged handler below enables it only while the typed text
    // equals the word, with matching case.
    bbnDone->setEnabled(false);
    root->addLayout(buttons);
    setFixedSize(361, 170);

    connect(edtText, &QLineEdit::textChanged, this,
        [this](const QString& t) { bbnDone->setEnabled(t == lblWord->text()); });
    connect(bbnDone, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtText->setFocus();
}

QString TfrmDoubleConfirm::RandomWord()
{
    QString word;
    for (int i = 0; i < 6; ++i) {
        // Each r lies in 0..61. For example, r = 5 gives '5', r = 12 gives 'C' (12 − 10 = 2
        // letters past 'A'), and r = 40 gives 'e' (40 − 36 = 4 past 'a').
        const int r = int(QRandomGenerator::global()->bounded(62));
        word += r < 10 ? QChar('0' + r) : r < 36 ? QChar('A' + r - 10) : QChar('a' + r - 36);
    }
    return word;
}

QString ShowDoubleConfirm(QWidget* owner, const QString& msg)
{
    // The unique_ptr deletes the dialog when this function returns, even though it also has a
    // parent.
    std::unique_ptr<TfrmDoubleConfirm> dialog(new TfrmDoubleConfirm(msg, owner));
    // Acceptance alone is not enough: the typed text is compared with the word once more before
    // "yes" is returned.
    const bool yes
        = dialog->exec() == QDialog::Accepted && dialog->edtText->text() == dialog->lblWord->text();
    return yes ? QStringLiteral("yes") : QStringLiteral("no");
}
