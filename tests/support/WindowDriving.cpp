/*
 * Drives the program's real windows from a suite: short timers poll the top-level widgets while
 * the code under test runs its own event loop, for instance a modal dialog, and act on the window
 * they find by class or object name. Closing helpers flush deferred deletes so a closed window is
 * gone on return. Controls are looked up by object name, and the helpers that take one go through
 * Child, which warns when it is missing.
 */
#include "tests/support/WindowDriving.h"

#include "dataaccess/Connection.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/PasswordHash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace zo::test {

bool LogIn(const QString& user, const QString& password)
{
    zoSc::binding().load();
    bool typed = false;
    QTimer driver;
    driver.setInterval(10);
    // Runs inside ShowLogin's modal loop: the first tick that sees the dialog types and logs in,
    // and any later tick that still sees it visible cancels, so a refused login ends ShowLogin.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QDialog* dlg = nullptr;
        // When several login dialogs are visible the last one listed is used.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qstrcmp(w->metaObject()->className(), "TLoginDlg") == 0)
                dlg = qobject_cast<QDialog*>(w);
        if (!dlg)
            return;
        auto button = [&](const char* name) { return dlg->findChild<QAbstractButton*>(QLatin1String(name)); };
        if (!typed) {
            typed = true;
            dlg->findChild<QLineEdit*>(QStringLiteral("edtUserID"))->setText(user);
            dlg->findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(password);
            button("bbLogin")->click();
        } else {
            button("bbCancel")->click();
        }
    });
    driver.start();
    const bool ok = ZO_SC(ShowLogin, qApp);
    driver.stop();
    // ShowLogin's result alone is not enough: the session user must also be the one typed.
    return ok && ZO_SC(GetSessionUserID) == user;
}

void LogOut()
{
    zoSc::binding().load();
    ZO_SC(Logout);
}

bool LogInAsAdmin()
{
    ZoConnection* c = Shared();
    // No admin row updated means there is no admin to log in as, so false without opening the
    // dialog.
    if (!c
        || c->execute(QStringLiteral("UPDATE USERS SET USER_PASSWORD = ? WHERE USER_ID = ?"),
               { HashPassword(kAdminPassword), kAdminUser })
            < 1)
        return false;
    return LogIn(kAdminUser, kAdminPassword);
}

QList<QWidget*> VisibleWindows(const QString& name)
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()
            && (w->objectName() == name || QLatin1String(w->metaObject()->className()) == name))
            out << w;
    return out;
}

QSet<QWidget*> VisibleTopLevels()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

void PostRowClick(QAbstractItemView* view, int row)
{
    // The centre of column 0 of the row under the view's root, in viewport coordinates.
    const QPoint at = view->visualRect(view->model()->index(row, 0, view->rootIndex())).center();
    // The press carries LeftButton as held, the release NoButton, as a real click does; postEvent
    // takes ownership of each event.
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
        QCoreApplication::postEvent(view->viewport(),
            new QMouseEvent(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

void CloseWindow(QWidget* w)
{
    if (w)
        w->close();
    // Runs pending deleteLater calls now, so a window that deletes itself on close is gone when
    // this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowSystemClose(QWidget* w)
{
    // The window system's close reaches the widget's native window as a close event, which hands
    // the widget a spontaneous one (QWindow::close() would close it directly).
    if (w && w->windowHandle()) {
        QCloseEvent close;
        QCoreApplication::sendEvent(w->windowHandle(), &close);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WhenShown(const QString& name, std::function<void(QWidget*)> fn)
{
    constexpr int kPollMs = 10;
    // 1000 polls of 10 ms give the 10 s limit.
    constexpr int kPolls = 1000;
    // Owned by the application, so that a window that never shows leaves no timer behind.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(kPollMs);
    // polls lives in the lambda, so each WhenShown call counts on its own.
    QObject::connect(timer, &QTimer::timeout, [timer, name, fn, polls = 0]() mutable {
        QWidget* found = VisibleWindows(name).value(0);
        if (!found && ++polls < kPolls)
            return;
        // Stopped before fn runs, so a fn that opens a modal loop cannot fire this timer again.
        timer->stop();
        timer->deleteLater();
        if (!found)
            qWarning("no window %s showed", qPrintable(name));
        fn(found);
    });
    timer->start();
}

void ChooseFile(QWidget* fileDialog, const QString& path)
{
    auto* dialog = qobject_cast<QDialog*>(fileDialog);
    // fileNameEdit is the name field inside QFileDialog's own widgets.
    auto* fileName = fileDialog ? fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!dialog || !fileName) {
        qWarning("no file dialog to choose %s in", qPrintable(path));
        return;
    }
    fileName->setText(path);
    dialog->accept(); // QFileDialog::accept takes the chosen file
}

bool PressWaitStop()
{
    // Only the first visible frmWait with a btnStop is pressed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmWait"))
            if (auto* stop = w->findChild<QAbstractButton*>(QStringLiteral("btnStop"))) {
                stop->click();
                return true;
            }
    return false;
}

void TypeInto(QWidget* w, const QString& name, const QString& text)
{
    auto* e = Child<QLineEdit>(w, name);
    if (!e)
        return;
    // Select all then Delete clears the old text with a key; keyClicks then types each character.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

void Click(QWidget* w, const QString& name)
{
    if (auto* b = Child<QAbstractButton>(w, name))
        b->click();
}

void Scan(QWidget* pos, const QString& text, const QString& edit)
{
    if (auto* e = Child<QLineEdit>(pos, edit)) {
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
}

void Scan(QWidget* pos, int productId, int times)
{
    zoIn::binding().load();
    // GetStockID is asked once per scan, so each scan gets its own stock id.
    for (int i = 0; i < times; ++i)
        Scan(pos, ZO_IN(GetStockID, productId, QString(), QString()));
}

bool EscOnWait::eventFilter(QObject* o, QEvent* e)
{
    // Only Show events of a TfrmWait get the key; returning false lets every event go on to its
    // target.
    if (e->type() == QEvent::Show && o->inherits("TfrmWait")) {
        QTest::keyClick(static_cast<QWidget*>(o), Qt::Key_Escape);
        ++pressed;
    }
    return false;
}

} // namespace zo::test
