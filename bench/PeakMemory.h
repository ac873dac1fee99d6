#pragma once
// The process's peak memory, as a bench reads it around one step of its work.

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace zo::bench {

// The process's peak resident memory in MB (VmHWM).
inline double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Makes the present memory the peak again, so that the next VmHWM is a step's own peak: the heap
// freed by the steps before is given back first (else it would count in every later peak).
inline void resetPeak()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace zo::bench
