#pragma once
// What the benches of windows share: the start (the shop connected, the limit's attachment
// opened, the administrator logged in) and the command line.

#include "bench/ClientLimit.h"
#include "foundation/LocalTimeZone.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>

namespace zo::bench {

// Connects to the shop at path, opens the limit's attachment on it and logs in as the
// administrator; false when one of them fails.
inline bool startWindowBench(const QString& path, ClientLimit& limit)
{
    if (!connectShop(path) || !limit.open(path))
        return false;
    if (!zo::test::LogIn(QStringLiteral("admin"), QStringLiteral("AdminBench1"))) {
        std::fprintf(stderr, "cannot log in as admin\n");
        return false;
    }
    return true;
}

// The visible top-level window named name, or nullptr.
inline QWidget* topLevel(const char* name)
{
    return zo::test::VisibleWindows(QLatin1String(name)).value(0);
}

// Names on stderr the messages the windows showed during the bench, if any: a bench that met a
// message box timed something else than it meant to.
inline void reportMessages(const zo::test::MessageRecorder& messages)
{
    if (!messages.messages.isEmpty())
        std::fprintf(
            stderr, "messages shown: %s\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
}

// The main of a window bench, offscreen with a settings folder of its own: --db PATH [--runs N]
// runs bench (defaultRuns without --runs); --generate PATH makes the shop when generateShop is
// given.
inline int windowBenchMain(int argc, char** argv, const char* usage, int defaultRuns,
    const std::function<int(const QString& path, int runs)>& bench,
    const std::function<bool(const QString& path)>& generateShop = {})
{
    zo::NameLocalTimeZoneOnce(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("ZENTORO_CONFIG_DIR", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    zoDa::binding().load();
    const QStringList args = app.arguments();
    const int gen = int(args.indexOf(QStringLiteral("--generate")));
    if (generateShop && gen > 0 && gen + 1 < args.size())
        return generateShop(args[gen + 1]) ? 0 : 1;
    const int dbArg = int(args.indexOf(QStringLiteral("--db")));
    const int runsArg = int(args.indexOf(QStringLiteral("--runs")));
    const int runs
        = runsArg > 0 && runsArg + 1 < args.size() ? std::max(1, args[runsArg + 1].toInt()) : defaultRuns;
    if (dbArg <= 0 || dbArg + 1 >= args.size()) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    return bench(args[dbArg + 1], runs);
}

// Presses Stop of the open please-wait window; false when none is open.
inline bool pressStop()
{
    return zo::test::PressWaitStop();
}

} // namespace zo::bench
