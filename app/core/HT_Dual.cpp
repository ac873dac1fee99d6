/*
 * Reads and sets the process's CPU affinity with sched_getaffinity and sched_setaffinity, folded
 * to a 16-bit mask of processors 0..15. PinToFirstProcessor reads first, and only on a non-zero
 * mask sets mask 1, processor 0.
 */
#include "app/core/HT_Dual.h"

#include <sched.h>

quint16 THTCPUID::LowBits(const cpu_set_t& set)
{
    quint16 mask = 0;
    for (int cpu = 0; cpu < 16; ++cpu)
        if (CPU_ISSET(cpu, &set))
            mask |= quint16(1u << cpu);
    return mask;
}

bool THTCPUID::ReadAffinity()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // An affinity naming only processors 16 and up also reads as 0.
    m_mask = sched_getaffinity(0, sizeof(set), &set) == 0 ? LowBits(set) : 0;
    return m_mask != 0;
}

bool THTCPUID::SetAffinity(quint16 mask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 16; ++cpu)
        if (mask & (1u << cpu))
            CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0)
        return false;
    sched_yield();
    return true;
}

namespace zo::app {

bool PinToFirstProcessor(THTCPUID& cpu)
{
    return cpu.ReadAffinity() && cpu.SetAffinity(1);
}

} // namespace zo::app
