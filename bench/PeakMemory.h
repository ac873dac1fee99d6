#pragma once
// The process's peak memory, as a bench reads it around one step of its work.

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace zo::bench {

// A figure of the process's /proc status in MB ("VmHWM:", the peak resident memory, or "VmRSS:",
// the resident memory now).
inline double statusMb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The process's peak resident memory in MB (VmHWM).
inline double peakMb()
{
    return statusMb("VmHWM:");
}

// Makes the present memory the peak again, so that the next VmHWM is a step's own peak: the heap
// freed by the steps before is given back first (else it would count in every later peak).
// Returns the resident memory then, in MB: what the window already held (the other tabs' reports,
// the database engine's cache when the file is opened embedded), which the step's peak includes.
inline double resetPeak()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusMb("VmRSS:");
}

} // namespace zo::bench
