#pragma once
// The program's own message box, shown as in the program (no recorder answers it), answered by a
// key a user presses in it: for the questions whose default button is what is tested.

#include "foundation/General.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <functional>

namespace zo::test {

// Runs fn with no message responder installed, so every message shows as the program shows it,
// and presses key (Enter, Escape, an access key, ...) in the first box that shows, Enter in any
// box after it (what the answer leads to, a closing message). Returns the texts of the boxes in
// the order they showed. The responder installed before (the suite's recorder) answers again
// afterwards.
inline QStringList PressInMessageBox(Qt::Key key, const std::function<void()>& fn)
{
    // The responder is kept on the application object (see InstallMessageResponder).
    const char* const responder = "zentoro.messageResponder";
    const QVariant saved = qApp->property(responder);
    const auto restore = qScopeGuard([&] { qApp->setProperty(responder, saved); });
    InstallMessageResponder(nullptr);
    QStringList asked;
    QPointer<QMessageBox> answered;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        answered = box;
        asked << box->text();
        QTest::keyClick(box, asked.size() == 1 ? key : Qt::Key_Return);
    });
    driver.start();
    fn();
    driver.stop();
    return asked;
}

} // namespace zo::test
