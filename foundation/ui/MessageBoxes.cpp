/*
 * Shows a message as a QMessageBox with a sound, or, in a process without a QApplication, writes
 * it to the error stream and returns a default answer. One table turns the asked zo button flags
 * into Qt's standard buttons and turns the pressed Qt button back into a modal result.
 * InstallMessageBoxes waits until a widget application exists before it makes ShowMessageBox the
 * presenter.
 */
#include "foundation/ui/MessageBoxes.h"

#include "foundation/ui/SoundPlayer.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace zo::ui {

namespace {

struct ButtonMap {
    MsgButton button;
    QMessageBox::StandardButton standard;
    ModalResult result;
};

// Rows are searched in this order, so when two asked flags share a Qt button the earlier row's
// result is returned; Help has no result of its own.
const ButtonMap kButtons[] = {
    { mbYes, QMessageBox::Yes, mrYes },
    { mbNo, QMessageBox::No, mrNo },
    { mbOK, QMessageBox::Ok, mrOk },
    { mbCancel, QMessageBox::Cancel, mrCancel },
    { mbAbort, QMessageBox::Abort, mrAbort },
    { mbRetry, QMessageBox::Retry, mrRetry },
    { mbIgnore, QMessageBox::Ignore, mrIgnore },
    { mbAll, QMessageBox::YesToAll, mrAll },
    { mbNoToAll, QMessageBox::NoToAll, mrNoToAll },
    { mbYesToAll, QMessageBox::YesToAll, mrYesToAll },
    { mbHelp, QMessageBox::Help, mrNone },
};

void installWhenWindowsExist()
{
    // A QCoreApplication alone has no windows, and an already installed presenter is kept.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && !InstalledMessagePresenter())
        InstallMessagePresenter(&ShowMessageBox);
}

} // namespace

int ShowMessageBox(
    const QString& msg, MsgKind kind, MsgButtons buttons, MsgButtons defaultButton, const QString& soundFile)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        // Without windows the answer is DefaultAnswer of the default button, or of all the asked
        // buttons when no default is given.
        return DefaultAnswer(defaultButton ? defaultButton : buttons);
    }
    PlaySoundAsync(soundFile);
    QMessageBox box;
    switch (kind) {
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QObject::tr("Warning"));
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QObject::tr("Error"));
        break;
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QObject::tr("Information"));
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QObject::tr("Confirm"));
        break;
    case MsgKind::Custom:
        box.setWindowTitle(QApplication::applicationDisplayName());
        break;
    }
    box.setText(msg);
    QMessageBox::StandardButtons standard;
    for (const ButtonMap& b : kButtons)
        if (buttons & b.button)
            standard |= b.standard;
    // When no asked flag matches a row (for example buttons 0), the box still gets an OK button.
    if (!standard)
        standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    for (const ButtonMap& b : kButtons)
        if (b.button == defaultButton && (buttons & b.button)) {
            box.setDefaultButton(b.standard);
            box.setEscapeButton(b.standard);
        }
    const int pressed = box.exec();
    for (const ButtonMap& b : kButtons)
        if (b.standard == pressed && (buttons & b.button))
            return b.result;
    // A press that matches no asked flag, such as the OK added above, gives mrOk; any other gives
    // mrCancel.
    return pressed == QMessageBox::Ok ? mrOk : mrCancel;
}

void InstallMessageBoxes()
{
    // Runs now when the application object exists, otherwise from its constructor.
    qAddPreRoutine(&installWhenWindowsExist);
}

} // namespace zo::ui
