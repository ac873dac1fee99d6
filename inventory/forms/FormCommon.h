#pragma once
// Small pieces the inventory windows share.

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zo::inv {

// A module window closes only through its own Close button: no close command in its title bar.
void RemoveCloseCommand(QWidget* w);

// Keys a number edit accepts (others are swallowed); backspace and editing keys always pass.
enum class KeyFilterMode {
    DigitsAndPoints,  // "0".."9" and "."
    Digits,           // "0".."9"
    DigitsOnePoint,   // "0".."9" and one "." while the text holds none
};
void InstallKeyFilter(QLineEdit* edit, KeyFilterMode mode);

// A memo's text as stored: every line followed by CR LF; empty for an empty memo.
QString MemoText(const QPlainTextEdit* memo);
void SetMemoText(QPlainTextEdit* memo, const QString& stored);

// The item value (int) of the chosen entry; -1 when none is chosen.
int ComboValue(const QComboBox* combo);
// Chooses the entry holding that value; none when no entry does.
void SelectComboValue(QComboBox* combo, int value);

// A decimal text shown with the display format "#.00" (no leading zero: 0.5 shows ".50").
QString HashDot00(const QString& decimal);

// Writes an event through zoSecurity.
void LogEvent(const QString& text, const QString& module, int type);

// For commands whose window belongs to a later part of the library.
void ShowNotAvailable();

}  // namespace zo::inv
