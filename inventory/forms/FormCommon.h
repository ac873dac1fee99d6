#pragma once
// Small pieces the inventory windows share.

#include <QGridLayout>
#include <QLabel>
#include <QObject>
#include <QString>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zo::inv {

// A module window closes only through its own Close button: no close command in its title bar.
void RemoveCloseCommand(QWidget* w);

// The frame of a module window: its name and caption, deleted when closed, no close command,
// 800 wide (at least 800 x 470) and the given height.
void SetUpModuleWindow(QWidget* w, const QString& objectName, const QString& title, int height = 470);

// A caption at (row, col) of the grid and, beside it, a new W named objectName.
template <typename W>
W* AddCaptioned(QGridLayout* grid, QWidget* parent, const QString& caption, const char* objectName, int row,
                int col)
{
    grid->addWidget(new QLabel(caption, parent), row, col);
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(objectName));
    grid->addWidget(w, row, col + 1);
    return w;
}

// A count shown as "caption 0" at the start of the row (the rest left empty); returns the
// count's label, named objectName.
QLabel* AddTotalCount(QBoxLayout* row, QWidget* parent, const QString& caption, const QString& objectName);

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

// For commands whose window is not built yet.
void ShowNotAvailable();

}  // namespace zo::inv
