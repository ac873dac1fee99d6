#pragma once
// Helpers of the program's suites: users made straight in the database, a login through the
// real dialog, and modal windows driven from a timer once they show.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/PasswordHash.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace apptest {

inline bool addUser(const QString& id, const QString& password, int level)
{
    return zo::test::Shared()->execute(QStringLiteral("INSERT INTO USERS (USER_ID, USER_PASSWORD, "
                                                      "USER_LEVEL_ID, ACCOUNT_DISABLED) VALUES (?, ?, ?, 0)"),
               { id, zo::HashPassword(password), level })
        == 1;
}

// An administrator whose password the login dialog accepts (letters and digits only).
inline const QString kBoss = QStringLiteral("boss");
inline const QString kBossPassword = QStringLiteral("boss2024");

inline QWidget* shownWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

// Runs fn once a visible top-level widget of that object name shows (polled every 10 ms, at
// most 10 s; fn gets nullptr when it never shows).
inline void whenShown(const QString& objectName, std::function<void(QWidget*)> fn)
{
    auto* timer = new QTimer;
    auto* waited = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, objectName, fn] {
        QWidget* found = shownWindow(objectName);
        if (!found && ++*waited < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        fn(found);
    });
    timer->start();
}

inline void click(QWidget* w, const char* name)
{
    if (auto* b = w ? w->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr)
        b->click();
}

// Answers the next login dialog with these credentials.
inline void answerLogin(const QString& user, const QString& password)
{
    whenShown(QStringLiteral("LoginDlg"), [user, password](QWidget* dlg) {
        if (!dlg)
            return;
        dlg->findChild<QLineEdit*>(QStringLiteral("edtUserID"))->setText(user);
        dlg->findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(password);
        click(dlg, "bbLogin");
        // A refused login leaves the dialog open: cancel it.
        QTimer::singleShot(50, dlg, [dlg] {
            if (dlg->isVisible())
                click(dlg, "bbCancel");
        });
    });
}

inline bool logIn(const QString& user, const QString& password)
{
    answerLogin(user, password);
    return ZO_SC(ShowLogin, qApp) && ZO_SC(GetSessionUserID) == user;
}

} // namespace apptest
