#pragma once

#include "port/runtime/OsRecords.h"

#include <cstdint>
#include <optional>

namespace Port {

// An armed deterministic timer.
struct TimerEntry {
    std::uint64_t due = 0;
    std::uint64_t sequence = 0;
    MessageQueue* queue = nullptr;
    std::uint64_t message = 0;
};

// The retrace driver's two steps on the time base, each under the timer mutex.
//
// Removes the earliest timer due at or before the tick (on equal due ticks the first armed) and
// moves the clock to it: base := max(due, base + advance), advance := 0. The caller posts the
// timer's message with Port_SendMesgNoBlock after this returns, never under the timer mutex.
std::optional<TimerEntry> TakeDueTimer(std::uint64_t tick);
// TakeDueTimer, then the post. True when a timer fired.
bool FireDueTimer(std::uint64_t tick);
// At a retrace: base := max(tick, base + advance), advance := 0, so the clock never runs behind the
// retrace count. The driver calls it before raising the count.
void SetClockAtRetrace(std::uint64_t tick);

// How long a real-time timer's thread sleeps: countdown × 64 / 3000 microseconds over the game speed,
// each step rounded down.
std::uint64_t RealTimeTimerDelayMicroseconds(std::uint64_t countdown);

} // namespace Port
