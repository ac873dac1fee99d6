#pragma once
// A long read or export asks this between its rows or steps: true once the user has asked it to
// stop (the Stop button or Esc of the please-wait window). An empty function never stops.
// The work then ends promptly, returns what says it was stopped, and leaves nothing half-made:
// no half-filled result shown, no file written.

#include <functional>

namespace zo {

using StopRequested = std::function<bool()>;

inline bool IsStopRequested(const StopRequested& stop)
{
    return stop && stop();
}

} // namespace zo
