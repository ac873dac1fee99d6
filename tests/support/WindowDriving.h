#pragma once
// Driving windows from a suite (zo_testsupport_ui, which window suites link): logging in through
// the real login dialog, finding controls and windows, acting on a window once it shows (a modal
// dialog holds the suite in its event loop), pressing a named button, closing windows and
// scanning a stock id into the POS screen.

#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

namespace zo::test {

// Loads zoSecurity through this program's binding and logs in through its real login dialog,
// typing the user id and password into it; true when the session user is then set. A dialog
// that stays open after Login (a refused login) is cancelled.
bool LogIn(const QString& user, const QString& password);
// Ends the session through zoSecurity's Logout.
void LogOut();
// Gives the administrator of the shared test database the password kAdminPassword (again)
// and logs in as him.
bool LogInAsAdmin();

// The control named name under w; a warning names a control that is not there.
template <typename T = QWidget> T* Child(QWidget* w, const QString& name)
{
    T* c = w ? w->findChild<T*>(name) : nullptr;
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

// The visible top-level windows whose object name or class name is name.
QList<QWidget*> VisibleWindows(const QString& name);
// Every visible top-level window.
QSet<QWidget*> VisibleTopLevels();
// Closes the window, when there is one, and lets the deletes it leaves behind run.
void CloseWindow(QWidget* w);
// Asks for the window's close the way the window system does (Alt+F4, the title bar's close),
// then lets the deletes it may leave behind run.
void WindowSystemClose(QWidget* w);

// Runs fn once a visible top-level window whose object name or class name is name shows
// (looked for every 10 ms). When none shows within 10 s, fn gets nullptr after a warning, so
// the suite fails where it expected the window.
void WhenShown(const QString& name, std::function<void(QWidget*)> fn);
// Chooses path in a file dialog (a QFileDialog of Qt's own widgets) as a user types it, and
// accepts: selectFile() sets no name while the dialog's name field has the focus (as it has once
// the dialog is activated), nor in a folder whose listing is older than the file.
void ChooseFile(QWidget* fileDialog, const QString& path);
// Presses Stop of the open please-wait window; false when none is open.
bool PressWaitStop();

// Clicks the button named name under w; a warning names a button that is not there.
void Click(QWidget* w, const QString& name);

// Posts a mouse click on the row of the list: it arrives with the next turn of the event loop, as
// a click the user makes while the window is busy does.
void PostRowClick(QAbstractItemView* view, int row);

// Replaces the text of the line edit named name under w by typing, as a user does (so that the
// edit reports a user change and its key filter applies).
void TypeInto(QWidget* w, const QString& name, const QString& text);

// Types text into the POS screen's edit (the stock id by default) and presses Enter, as a
// scanner does.
void Scan(QWidget* pos, const QString& text, const QString& edit = QStringLiteral("edtStockID"));
// Scans the stock id of one unit of the product, times times.
void Scan(QWidget* pos, int productId, int times = 1);

// Presses Esc in the please-wait window as it shows, as a user asking to stop the work
// (install it with qApp->installEventFilter).
class EscOnWait : public QObject {
public:
    int pressed = 0;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace zo::test
