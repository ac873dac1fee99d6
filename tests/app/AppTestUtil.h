#pragma once
// Helpers of the program's suites: the administrator they make and a login through the real
// dialog as the program shows it.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace apptest {

// An administrator whose password the login dialog accepts (letters and digits only).
inline const QString kBoss = QStringLiteral("boss");
inline const QString kBossPassword = QStringLiteral("boss2024");

// Answers the next login dialog with these credentials.
inline void answerLogin(const QString& user, const QString& password)
{
    zo::test::WhenShown(QStringLiteral("LoginDlg"), [user, password](QWidget* dlg) {
        if (!dlg)
            return;
        dlg->findChild<QLineEdit*>(QStringLiteral("edtUserID"))->setText(user);
        dlg->findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(password);
        zo::test::Click(dlg, "bbLogin");
        // A refused login leaves the dialog open: cancel it.
        QTimer::singleShot(50, dlg, [dlg] {
            if (dlg->isVisible())
                zo::test::Click(dlg, "bbCancel");
        });
    });
}

inline bool logIn(const QString& user, const QString& password)
{
    answerLogin(user, password);
    return ZO_SC(ShowLogin, qApp) && ZO_SC(GetSessionUserID) == user;
}

} // namespace apptest
