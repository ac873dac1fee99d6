#include "dataaccess/FbSignals.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace zo::fb {

namespace {

// The engine answers SIGINT and SIGTERM by shutting every connection down, and leaves the
// process running with dead connections: end the program the ordinary way as well.
int onEngineShutdown(const int reason, const int /*mask*/, void* /*arg*/)
{
    if (reason == fb_shutrsn_signal)
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    return 0;
}

} // namespace

void watchEngineShutdown()
{
    static const bool registered = [] {
        ISC_STATUS_ARRAY status {};
        return fb_shutdown_callback(status, onEngineShutdown, fb_shut_finish, nullptr) == 0;
    }();
    (void)registered;
}

void shutDownEngineAtExit()
{
    static const bool registered = std::atexit([] { fb_shutdown(0, fb_shutrsn_app_stopped); }) == 0;
    (void)registered;
}

namespace {

// SIGTERM and SIGINT end the program the ordinary way: the handler only writes a byte to a pipe,
// and the application's thread, woken by it in its event loop, tells every event loop to end
// (again every 100 ms, so that a loop started on the way out, such as a dialog, ends too). The
// program then runs its normal exit path, which logs the session out. The handlers replace the
// ones the embedded engine sets up at the first attach (they shut the connections down and did
// not always end the program). A program that is in no event loop cannot answer: should none
// answer within the grace time (3 s before the first loop ran, as in a tool that never runs
// one; 10 s after, when the program is past its loop), the alarm's default action ends it.
int terminatePipe[2] = { -1, -1 };
volatile sig_atomic_t eventLoopSeen = 0;

extern "C" void onTerminateSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(terminatePipe[1], &byte, 1);
    ::alarm(eventLoopSeen ? 10 : 3);
    errno = saved;
}

} // namespace

void endOnTerminateSignals()
{
    static bool installed = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (installed || !app || QThread::currentThread() != app->thread())
        return;
    if (::pipe2(terminatePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    installed = true;
    QTimer::singleShot(0, app, [] { eventLoopSeen = 1; });
    auto* notifier = new QSocketNotifier(terminatePipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier] {
        char buf[16];
        while (::read(terminatePipe[0], buf, sizeof buf) > 0) { }
        ::alarm(0);
        notifier->setEnabled(false);
        auto* again = new QTimer(QCoreApplication::instance());
        QObject::connect(again, &QTimer::timeout, again, [] { QCoreApplication::exit(0); });
        again->start(100);
        QCoreApplication::exit(0);
    });
    struct sigaction sa { };
    sa.sa_handler = onTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace zo::fb
