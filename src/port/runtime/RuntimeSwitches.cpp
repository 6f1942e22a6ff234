/*
 * Answers questions about tracing, clock and speed from values cached at first use. The flags
 * share a three-state cache class, while the speed pairs a number with a marker that it is known.
 * Neither takes a lock, since threads that race merely repeat the read. ResetForTests forgets the
 * answers, so the next call looks again.
 */
#include "RuntimeSwitches.h"

#include "port/runtime/Activity.h"

#include <atomic>
#include <cstdlib>

namespace Port::RuntimeSwitches {

namespace {

// -1 until the first read; every thread reads the same environment, so a race only repeats it.
class CachedFlag {
  public:
    template <typename Read>
    bool Get(Read read) {
        int value = mValue.load(std::memory_order_acquire);
        if (value < 0) {
            value = read() ? 1 : 0;
            mValue.store(value, std::memory_order_release);
        }
        return value != 0;
    }
    void Reset() { mValue.store(-1, std::memory_order_release); }

  private:
    std::atomic<int> mValue{-1};
};

bool IsSet(const char* name) {
    return std::getenv(name) != nullptr;
}

CachedFlag sTrace;
CachedFlag sTraceStacks;
CachedFlag sTraceOps;
CachedFlag sTraceTimers;
CachedFlag sRealtime;
std::atomic<bool> sSpeedKnown{false};
std::atomic<double> sSpeed{1.0};

} // namespace

bool Trace() {
    return sTrace.Get([] { return IsSet("PORT_TRACE"); });
}

bool TraceStacks() {
    return sTraceStacks.Get([] {
        const char* value = std::getenv("PORT_TRACE");
        // Only the first character matters, so "2" and "25" both count; either also turns Trace
        // on.
        return value != nullptr && value[0] == '2';
    });
}

bool TraceOps() {
    return sTraceOps.Get([] { return IsSet("PORT_TRACE_OPS"); });
}

bool TraceTimers() {
    return sTraceTimers.Get([] { return IsSet("PORT_TRACE_TIMERS"); });
}

bool Realtime() {
    return sRealtime.Get([] { return IsSet("PORT_REALTIME"); });
}

double Speed() {
    if (!sSpeedKnown.load(std::memory_order_acquire)) {
        // The speed must be stored before its marker: a thread that sees the marker through the
        // acquire load then also sees the speed, not the initial 1.0.
        sSpeed.store(Port_ParseSpeed(), std::memory_order_relaxed);
        sSpeedKnown.store(true, std::memory_order_release);
    }
    return sSpeed.load(std::memory_order_relaxed);
}

void ResetForTests() {
    sTrace.Reset();
    sTraceStacks.Reset();
    sTraceOps.Reset();
    sTraceTimers.Reset();
    sRealtime.Reset();
    sSpeedKnown.store(false, std::memory_order_release);
}

} // namespace Port::RuntimeSwitches
