#pragma once

// The monotonic clock of the frame loop and the pacing statistics of retraces and drawn pictures.

#include <cstdint>

extern "C" {
// Monotonic nanoseconds.
std::int64_t Port_NowNs(void);
// An event of a kind (0 retrace, 1 drawn picture) at a time from Port_NowNs. Thread-safe.
void Port_PacingReport(std::uint32_t kind, std::int64_t time);
}
