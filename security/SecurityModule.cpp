/*
 * Holds the module's window slots and its one heartbeat timer as statics made on first use; each
 * window slot is set while its dialog runs modally and clears itself once the dialog is destroyed.
 */
#include "security/SecurityModule.h"

#include "security/core/ScGeneral.h"
#include "security/core/SessionLogic.h"
#include "security/forms/TfrmEventLogPurge.h"

#include <QCoreApplication>
#include <QTimer>

namespace zo::sc {

ModuleWindows& Windows()
{
    static ModuleWindows windows;
    return windows;
}

void RunEventLogPurge(ZoConnection& db, QWidget* parent)
{
    TfrmEventLogPurge dlg(db, parent);
    Windows().frmEventLogPurge = &dlg;
    dlg.exec();
}

namespace {

QPointer<QTimer>& heartbeat()
{
    static QPointer<QTimer> timer;
    return timer;
}

} // namespace

void StartHeartbeat(ZoConnection& db)
{
    // Deleting any earlier timer keeps at most one running.
    StopHeartbeat();
    // Owned by the application object, so it goes when the program ends.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(kHeartbeatSeconds * 1000);
    // The session user id is read at each beat, not once at start.
    QObject::connect(timer, &QTimer::timeout, timer, [&db] { KeepSessionAlive(db, session().userId); });
    timer->start();
    heartbeat() = timer;
}

void StopHeartbeat()
{
    delete heartbeat().data();
}

} // namespace zo::sc
