#pragma once
// The message box with sound: the presenter behind zo::SoundMessageDlg and zo::PlainMessageDlg
// in every program and library that has windows.

#include "foundation/General.h"

namespace zo::ui {

// Plays soundFile (when given) and shows msg in a modal box with the asked buttons; returns the
// modal result of the button pressed. A defaultButton among them is pressed by Enter and by
// Escape (0: the box's usual default, the first button that accepts).
int ShowMessageBox(
    const QString& msg, MsgKind kind, MsgButtons buttons, MsgButtons defaultButton, const QString& soundFile);

// Installs ShowMessageBox as the presenter of the process as soon as a QApplication exists (at
// once when it already does), unless a presenter is installed already. Called by the program
// and by the load unit of every library: a library loaded into a process that has no windows
// (a QCoreApplication) leaves its messages on the error stream.
void InstallMessageBoxes();

} // namespace zo::ui
