#pragma once

// The retrace driver's idle test, for a thread that plays the driver: returns once no game thread
// holds the run token or is ready. Reads the counter, tests idleness without the activity mutex
// (the OS lock comes first), and waits for the next notice while the game is still busy.

#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/Threads.h"

#include <cstdint>
#include <mutex>

namespace KorvaneTest {

inline void WaitUntilGameIdle() {
    Port::ActivityMonitor& activity = Port::GetActivityMonitor();
    std::unique_lock lock(activity.Mutex());
    for (;;) {
        const std::uint64_t seen = activity.Counter();
        lock.unlock();
        if (Port_IsGameIdle()) {
            return;
        }
        lock.lock();
        activity.Condition().wait(lock, [&] { return activity.Counter() != seen; });
    }
}

} // namespace KorvaneTest
