#pragma once
// The widget kit every module's windows share: the frame of a module window, captioned
// controls, number edits, memo texts, combos that hold ids, the shared colours and messages.

#include "foundation/IdName.h"
#include "foundation/ui/WindowPlacement.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <initializer_list>
#include <type_traits>
#include <utility>

class QBoxLayout;
class QComboBox;
class QDate;
class QDateEdit;
class QHeaderView;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QPlainTextEdit;
class QWidget;
class ZoConnection;

namespace zo::ui {

// The sky blue of the sale screens' panels and of a covered balance.
inline constexpr QColor kSkyBlue(0xA6, 0xCA, 0xF0);

// The shared database connection of zoDataAccess, or nullptr without zoDataAccess. Only the
// exports, the module units and start-up ask for it; a window receives its connection from
// whoever opens it and hands it to the logic it calls.
ZoConnection* Connection();

// Tells the user that there is no connection to the database (an error box).
void ShowNoConnection();

// A module window closes only through its own Close button: no close command in its title bar,
// and a close asked by the window system (Alt+F4) is refused.
void RemoveCloseCommand(QWidget* w);

// The frame of a module window: its name and caption, deleted when closed, no close command,
// 800 wide (at least 800 x 470) and the given height.
void SetUpModuleWindow(QWidget* w, const QString& objectName, const QString& title, int height = 470);

// Captions follow one rule: an "&" in a caption marks the key that moves the focus to the control
// the caption names (Alt + that key), so a caption beside a control gets that control as its buddy;
// a caption with nothing to focus shows its text without the "&" ("&&" shows one "&").

// The caption's text as shown without a buddy: single "&" marks dropped, "&&" kept as one "&".
QString PlainCaption(const QString& caption);

// A caption for buddy (its "&" marks the key that focuses buddy), or, without a buddy, a caption
// shown as PlainCaption.
QLabel* CaptionLabel(const QString& caption, QWidget* parent, QWidget* buddy = nullptr);

// Gives every label under root that has no buddy and shows an "&" its PlainCaption text. For
// windows whose captions are set from texts (language texts, designer tables) after they are made.
void PlainCaptions(QWidget* root);

// A caption at (row, col) of the grid and, beside it, a new W named objectName (the caption's
// buddy). A label beside a caption shows a value: its text is plain, an "&" in it shown as it is.
template <typename W>
W* AddCaptioned(
    QGridLayout* grid, QWidget* parent, const QString& caption, const char* objectName, int row, int col)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(objectName));
    if constexpr (std::is_base_of_v<QLabel, W>)
        w->setTextFormat(Qt::PlainText);
    grid->addWidget(CaptionLabel(caption, parent, w), row, col);
    grid->addWidget(w, row, col + 1);
    return w;
}

// The widget, given its control name (the name tests and the code speak of).
template <typename W> W* Named(W* w, const char* objectName)
{
    w->setObjectName(QString::fromLatin1(objectName));
    return w;
}

// The small busy indicator a search window shows while it searches (a bar that keeps moving),
// named objectName, hidden until then.
QProgressBar* BusyIndicator(QWidget* parent, const char* objectName);

// Between two attempts of a save that another workstation holds up: says so in w's title (title
// and " - waiting for another workstation...") and lets the window repaint and its timers run,
// the user's input held back until the save is over. True: go on trying. The caller puts the
// title back when the save is done.
bool WaitForOtherWorkstation(QWidget* w, const QString& title);

// A new push button named objectName, added to the end of row.
QPushButton* AddButton(QBoxLayout* row, QWidget* parent, const QString& text, const char* objectName);

// The row of the list's item that carries id as its Qt::UserRole data; -1 when none does.
int ListRowOf(const QListWidget* list, int id);

// Entering or clicking the edit selects all of its text, so a figure typed replaces it.
void SelectAllOnEntry(QLineEdit* edit);

// A date picker ("yyyy-MM-dd", calendar pop-up) named objectName.
QDateEdit* DatePicker(QWidget* parent, const char* objectName);
// The first year the period lists offer.
inline constexpr int kFirstListedYear = 2003;
// Fills the period lists: the years from kFirstListedYear to this one (this one chosen) and the
// months January to December (chosenMonth, 1 to 12, chosen), each item's data its number.
void FillYearMonthLists(QComboBox* year, QComboBox* month, int chosenMonth);
// Monday and Sunday of the week of today, the range report windows open with.
QDate WeekMonday();
QDate WeekSunday();

// Tab moves through the controls in the order given (the window's reading order, where the
// order the controls were made in differs from it).
void SetTabOrder(std::initializer_list<QWidget*> controls);

// The width a header section needs to show text (a caption or the widest value of the column)
// with the header's margins.
int ColumnWidthFor(const QHeaderView* header, const QString& text);
// Widens every section of the header that is narrower than its caption.
void WidenToCaptions(QHeaderView* header);

// Makes a memo as high as the given number of text lines (and its frame).
void SetMemoLines(QPlainTextEdit* memo, int lines);

// A sunken panel showing a figure or a name, named objectName, its text aligned as given and
// centred vertically.
QLabel* SunkenPanel(
    QWidget* parent, const char* objectName, Qt::Alignment align, const QString& text = QString());

// A label in a bold font, named objectName when one is given.
QLabel* BoldLabel(const QString& text, QWidget* parent, const char* objectName = nullptr);
// Turns the widget's font bold.
void MakeBold(QWidget* w);

// A count shown as "caption 0" at the start of the row (the rest left empty); returns the
// count's label, named objectName.
QLabel* AddTotalCount(QBoxLayout* row, QWidget* parent, const QString& caption, const QString& objectName);

// Keys a number edit accepts (others are swallowed); backspace and editing keys always pass.
enum class KeyFilterMode {
    DigitsAndPoints, // "0".."9" and "."
    Digits, // "0".."9"
    DigitsOnePoint, // "0".."9" and one "." while the text holds none
};
void InstallKeyFilter(QLineEdit* edit, KeyFilterMode mode);

// A memo's text as stored: every line followed by CR LF; empty for an empty memo.
QString MemoText(const QPlainTextEdit* memo);
void SetMemoText(QPlainTextEdit* memo, const QString& stored);

// The id of "nothing chosen": what ComboValue gives without a choice, and the value of a
// combo's leading blank or "-" entry.
inline constexpr int kNoId = -1;

// The entry a combo's list may start with (its value is kNoId).
enum class LeadEntry { None, Blank, Dash };

// Fills the combo with one entry per item (the name shown, the id as its value) after the lead
// entry, in the order given. The combo's signals stay blocked meanwhile; no entry is chosen
// afterwards.
void FillCombo(QComboBox* combo, const zo::IdNameList& items, LeadEntry lead = LeadEntry::None);

// The item value (int) of the chosen entry; kNoId when none is chosen.
int ComboValue(const QComboBox* combo);
// Chooses the entry holding that value; none when no entry does.
void SelectComboValue(QComboBox* combo, int value);

// A decimal text shown with the display format "#.00" (no leading zero: 0.5 shows ".50").
QString HashDot00(const QString& decimal);

// The hourglass while a load or save runs. By default pending window messages run once it is
// shown (for work that has disabled its controls first); Wait handles none, so that a click on
// another row cannot be handled inside the load of the one before, which would then overwrite it.
class BusyCursor {
public:
    enum class PendingEvents { Run, Wait };
    explicit BusyCursor(PendingEvents pending = PendingEvents::Run);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Whether the session user may use the feature (a window export asks before it opens its
// window). Nobody logged in is told so by zoSecurity's check itself; a user whose level is not
// permitted is told "You are not permitted to use this function.".
bool FeatureGranted(const char* featureCode);

// Writes an event through zoSecurity.
void LogEvent(const QString& text, const QString& module, int type);

// Creates a module window once: a new Form kept in variable (which clears itself when the window
// is destroyed) and placed at left 1 / top 88 (kept on the screen); nullptr while the window is
// open. The caller finishes and shows it.
template <class Form, class... Args> Form* OpenOnce(QPointer<Form>& variable, Args&&... args)
{
    if (variable)
        return nullptr;
    auto* form = new Form(std::forward<Args>(args)...);
    variable = form;
    PlaceWindow(form, QPoint(1, 88));
    return form;
}

// The connection a module window is to be opened on: nullptr while the window is already open,
// when the session user may not use the feature (FeatureGranted; a null featureCode checks
// none) or, after ShowNoConnection(), when there is no connection.
ZoConnection* ConnectionToOpen(bool windowOpen, const char* featureCode);

// The one way a module window opens: nothing while it is open (a second call neither makes another
// nor brings it to the front); otherwise, once ConnectionToOpen gives a connection, a new
// Form(db, nullptr) made by OpenOnce, finished by finish(form) and shown. Returns the window shown,
// or nullptr.
template <class Form, class Finish>
Form* ShowModuleWindow(QPointer<Form>& variable, const char* featureCode, Finish&& finish)
{
    ZoConnection* db = ConnectionToOpen(!variable.isNull(), featureCode);
    if (!db)
        return nullptr;
    Form* form = OpenOnce(variable, *db, nullptr);
    std::forward<Finish>(finish)(form);
    form->show();
    return form;
}

template <class Form> Form* ShowModuleWindow(QPointer<Form>& variable, const char* featureCode)
{
    return ShowModuleWindow(variable, featureCode, [](Form*) {});
}

} // namespace zo::ui
