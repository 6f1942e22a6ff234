// The pacing statistics are not built yet: reports are dropped. The clock is the real one; the
// statistics code replaces this file and keeps it.

#include "port/runtime/PacingStatistics.h"

#include <chrono>

extern "C" {

std::int64_t Port_NowNs(void) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Port_PacingReport(std::uint32_t /*kind*/, std::int64_t /*time*/) {}

} // extern "C"
