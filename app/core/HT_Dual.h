#pragma once
// The processor the program runs on: the process affinity mask, of which only the first
// sixteen processors count.

#include <QtGlobal>

#include <sched.h>

class THTCPUID {
public:
    THTCPUID() = default;
    virtual ~THTCPUID() = default;

    // Reads the process affinity mask (0 when the request fails) and keeps its low 16 bits;
    // true when any of them is set.
    virtual bool ReadAffinity();
    // Sets the process affinity mask; on success gives up the rest of the time slice.
    bool SetAffinity(quint16 mask);

    quint16 affinityMask() const { return m_mask; }

    // The processors 0..15 of a set as a 16-bit mask.
    static quint16 LowBits(const cpu_set_t& set);

private:
    quint16 m_mask = 0;
};

namespace zo::app {
// Pins the process to the first processor when the mask names any of the first sixteen.
// True when it pinned.
bool PinToFirstProcessor(THTCPUID& cpu);
} // namespace zo::app
