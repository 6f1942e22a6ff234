#pragma once

#include <cstdint>

namespace Orro {

struct TimingAccumulator {
    double milliseconds = 0.0;
    std::uint32_t count = 0;
};

// Per-run render timing, reset and printed by the run loop.
struct RenderTimingTotals {
    TimingAccumulator upload;
    TimingAccumulator draw;
    TimingAccumulator shader;
    std::uint64_t triangles = 0;
};
RenderTimingTotals& GetRenderTimingTotals();

// PORT_TRACE_RENDER_TIMING or PORT_TRACE_RENDER_SPIKES, each read once.
bool RenderTimingEnabled();

// The monotonic clock in nanoseconds every timing and the warm-up budget read. Tests install their
// own; null puts the steady clock back.
using MonotonicClock = std::int64_t (*)();
void SetMonotonicClock(MonotonicClock clock);
std::int64_t MonotonicNanoseconds();

} // namespace Orro
