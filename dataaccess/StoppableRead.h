#pragma once
// A long read that a Stop ends at once, even in the middle of one long statement.
//
// RunStoppable runs the read on a thread of its own while the calling thread asks stop about
// every 20 ms (the please-wait window's question, which lets the window's events through, so
// the window repaints and its Stop is seen). A stop cancels the statement the connection is
// running (ZoConnection::cancelRunning) and waits for the read to end, which takes the database
// a moment. Meanwhile the connection belongs to the read: a call from the calling thread waits
// for the read's statement to end.
//
// The read gets a stop question of its own, safe on its thread (it reads a flag): it asks it
// between its statements and rows, so that a stop seen between two statements ends it too. The
// read must touch no widget and nothing else the calling thread uses while it runs; it tells
// progress after it returns, on the calling thread.

#include "dataaccess/Connection.h"
#include "foundation/StopRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zo {

// True when the read ran to its end, false when it was stopped (whatever the read did then).
// Without a stop question the read runs on the calling thread.
inline bool RunStoppable(
    ZoConnection& c, const StopRequested& stop, const std::function<void(const StopRequested& stopped)>& read)
{
    if (!stop) {
        read({});
        return true;
    }
    if (stop())
        return false;
    struct Shared {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::atomic<bool> stopped { false };
    } shared;
    std::thread worker([&] {
        read([&shared] { return shared.stopped.load(); });
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.done = true;
        shared.ended.notify_all();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            if (shared.ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return shared.done; }))
                break;
        }
        if (stop()) {
            shared.stopped = true;
            // Once more while the read ends: a stop that fell between two statements would
            // otherwise let the next one run its course.
            while (true) {
                c.cancelRunning();
                std::unique_lock<std::mutex> lock(shared.mutex);
                if (shared.ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return shared.done; }))
                    break;
            }
            break;
        }
    }
    worker.join();
    if (shared.stopped) {
        // A cancel that reached the database as the read's statement was ending stays pending
        // on the attachment, and the next call would fail with it: one harmless statement takes
        // it.
        c.queryValue(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    }
    return !shared.stopped;
}

} // namespace zo
