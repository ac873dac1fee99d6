#pragma once
// A check of RunStoppable on a connection, embedded or through a server: a stop ends a long
// statement at once, the connection serves the next statement as before, and a cancel with
// nothing running leaves no trace. Returns what went wrong, empty when all held.

#include "dataaccess/StoppableRead.h"

#include <QElapsedTimer>
#include <QString>

namespace zo::test {

inline QString CheckStoppableRead(ZoConnection& c)
{
    // Hundreds of millions of joined rows: tens of seconds if nothing stops it.
    const QString longSql = "SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C";
    QElapsedTimer clock;
    clock.start();
    qint64 askedAt = -1;
    bool readOk = true;
    const bool ended = RunStoppable(
        c,
        [&] {
            if (askedAt < 0 && clock.elapsed() >= 300)
                askedAt = clock.elapsed();
            return askedAt >= 0;
        },
        [&](const StopRequested&) {
            c.queryValue(longSql);
            readOk = c.lastError().isEmpty();
        });
    const qint64 stoppedAfter = clock.elapsed() - askedAt;
    if (ended || readOk)
        return QStringLiteral("the long statement was not stopped");
    if (stoppedAfter >= 300)
        return QStringLiteral("the stop took %1 ms").arg(stoppedAfter);

    c.cancelRunning(); // nothing runs now
    if (c.queryValue("SELECT 7 FROM RDB$DATABASE").toInt() != 7 || !c.lastError().isEmpty())
        return QStringLiteral("the connection failed after a stop: %1").arg(c.lastError());

    // Not stopped: the read's own result, read on its thread.
    QVariant seven;
    bool stoppedInside = true;
    if (!RunStoppable(
            c, [] { return false; },
            [&](const StopRequested& stopped) {
                stoppedInside = stopped();
                seven = c.queryValue("SELECT 7 FROM RDB$DATABASE");
            })
        || stoppedInside || seven.toInt() != 7)
        return QStringLiteral("a read that was not stopped did not run its course");
    // A stop asked before the read begins: it never runs.
    bool ran = false;
    if (RunStoppable(
            c, [] { return true; }, [&](const StopRequested&) { ran = true; })
        || ran)
        return QStringLiteral("a read stopped before it began ran");
    return {};
}

} // namespace zo::test
