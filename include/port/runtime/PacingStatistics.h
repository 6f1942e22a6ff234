#pragma once

// The monotonic clock of the frame loop and the pacing statistics of retraces and drawn pictures.
// With PORT_TRACE_PACING the intervals between retraces (kind 0) and between drawn pictures
// (kind 1) are classified against the 60 Hz grid and summed up every 600 retraces on standard
// error; without it a report costs one cached test.

#include <cstdint>

struct SDL_Window;

extern "C" {
// Monotonic nanoseconds.
std::int64_t Port_NowNs(void);
// PORT_TRACE_PACING set (read once).
bool Port_PacingTraceEnabled(void);
// An event of a kind (0 retrace, 1 drawn picture) at a time from Port_NowNs. Thread-safe.
void Port_PacingReport(std::uint32_t kind, std::int64_t time);
// Main thread: the first of the process's windows; reports its display when it changes, at most
// one look every half second. The display is remembered with the trace off too.
void Port_PacingWatchDisplay(SDL_Window* window);
}

namespace Port {

// Tests only: Port_NowNs answers from this source; null restores the steady clock.
using NowSource = std::int64_t (*)();
void SetNowSourceForTests(NowSource source);
// Empties the statistics, the display watch and the retrace count of the reports, and reads the
// switch again.
void ResetPacingStatisticsForTests();

} // namespace Port
