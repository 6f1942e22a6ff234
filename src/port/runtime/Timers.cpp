// The game's clock and one-shot timers in both modes, the time base the retrace driver moves, and
// the real-time timer threads.

#include "port/runtime/Timers.h"

#include "RuntimeSwitches.h"
#include "TimeBase.h"

#include "libtessaro/libkelvo/os.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/TimerDriver.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace Port {

namespace {

constexpr std::uint64_t kClockStep = 1000;
// Shorter countdowns count as this many ticks.
constexpr std::uint64_t kShortestCountdown = 2000;
// Masking with this keeps the low 58 bits, so a counter value of 2^58 reads as 0 again.
constexpr std::uint64_t kCounterMask = (std::uint64_t{1} << 58) - 1;

// countdown × 64 / 3000, rounded down, without overflowing for any countdown.
std::uint64_t CountdownMicroseconds(std::uint64_t countdown) {
    // Multiplying whole and remaining parts apart keeps the products small and the result exact:
    // 4,000 gives 1 × 64 + 1,000 × 64 / 3,000 = 64 + 21 = 85, the same as 256,000 / 3,000 rounded
    // down.
    return countdown / 3000 * 64 + countdown % 3000 * 64 / 3000;
}

void Port_TimerThread(std::uint64_t microseconds, MessageQueue* queue, std::uint64_t message) {
    if (microseconds > 0) {
        timespec remaining{static_cast<time_t>(microseconds / 1000000),
                           static_cast<long>(microseconds % 1000000 * 1000)};
        // When a signal interrupts the sleep, nanosleep stores the unslept time back in remaining,
        // so the next turn waits for the rest and not for the full delay again.
        while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
        }
    }
    Port_SendMesgNoBlock(queue, message);
}

} // namespace

TimeBase& TimeBase::Get() {
    // Never destroyed: timer threads may still post while the process ends.
    static TimeBase* const sTimeBase = new TimeBase;
    return *sTimeBase;
}

std::uint64_t TimeBase::Read() {
    std::lock_guard lock(mMutex);
    // The step comes before the result, so two reads never return the same tick and a loop that
    // polls for time to pass makes progress. After a reset the first read gives 1,000 and the
    // second 2,000.
    mAdvance += kClockStep;
    return mBase + mAdvance;
}

std::uint64_t TimeBase::Arm(std::uint64_t countdown, MessageQueue* queue, std::uint64_t message) {
    std::lock_guard lock(mMutex);
    mCounter += 1;
    // Counted from the current tick without moving the clock: at tick 5,000 a countdown of 500 is
    // raised to 2,000 and falls due at 7,000.
    const std::uint64_t due = mBase + mAdvance + std::max(countdown, kShortestCountdown);
    mTimers.push_back({due, mCounter, queue, message});
    if (RuntimeSwitches::TraceTimers()) {
        std::fprintf(stderr, "[timer] frame %llu countdown %llu\n",
                     static_cast<unsigned long long>(Port_GetRetraceCount()),
                     static_cast<unsigned long long>(countdown));
    }
    return due;
}

// Removes at most one timer, the earliest due at or before tick; among equal due ticks the one
// armed first wins, by its sequence number. Callers repeat the call to drain several.
std::optional<TimerEntry> TimeBase::TakeDue(std::uint64_t tick) {
    std::lock_guard lock(mMutex);
    auto earliest = mTimers.end();
    for (auto it = mTimers.begin(); it != mTimers.end(); ++it) {
        if (it->due > tick) {
            continue;
        }
        if (earliest == mTimers.end() || it->due < earliest->due ||
            (it->due == earliest->due && it->sequence < earliest->sequence)) {
            earliest = it;
        }
    }
    if (earliest == mTimers.end()) {
        return std::nullopt;
    }
    // Copied out first, because erase invalidates the iterator.
    const TimerEntry fired = *earliest;
    mTimers.erase(earliest);
    // The clock moves up to the due tick but never back: if reads have already pushed it to 9,000,
    // a timer due at 8,000 leaves it at 9,000. The reads' advance is now part of the base, hence
    // the zero.
    mBase = std::max(fired.due, mBase + mAdvance);
    mAdvance = 0;
    return fired;
}

void TimeBase::SetAtRetrace(std::uint64_t tick) {
    std::lock_guard lock(mMutex);
    mBase = std::max(tick, mBase + mAdvance);
    mAdvance = 0;
}

void TimeBase::ResetForTests() {
    std::lock_guard lock(mMutex);
    mBase = 0;
    mAdvance = 0;
    mTimers.clear();
    mCounter = 0;
}

std::optional<TimerEntry> TakeDueTimer(std::uint64_t tick) {
    return TimeBase::Get().TakeDue(tick);
}

bool FireDueTimer(std::uint64_t tick) {
    const std::optional<TimerEntry> fired = TakeDueTimer(tick);
    if (!fired) {
        return false;
    }
    // TakeDue has released the timer mutex by now, so the send runs without it.
    Port_SendMesgNoBlock(fired->queue, fired->message);
    return true;
}

void SetClockAtRetrace(std::uint64_t tick) {
    TimeBase::Get().SetAtRetrace(tick);
}

// A speed above 1 shortens the wait: 3,000,000 ticks are 64,000 microseconds, or 32,000 at speed
// 2. The shortest countdown of the deterministic clock does not apply here.
std::uint64_t RealTimeTimerDelayMicroseconds(std::uint64_t countdown) {
    return static_cast<std::uint64_t>(static_cast<double>(CountdownMicroseconds(countdown)) /
                                      Port_GetSpeed());
}

} // namespace Port

extern "C" {

int32_t Port_IsDeterministic(void) {
    return Port::RuntimeSwitches::Realtime() ? 0 : 1;
}

uint64_t port_osGetTime(void) {
    if (Port::RuntimeSwitches::Realtime()) {
        return static_cast<uint64_t>(ConsoleTimeGet());
    }
    return Port::TimeBase::Get().Read();
}

uint64_t port_osGetCount(void) {
    if (Port::RuntimeSwitches::Realtime()) {
        return ConsoleCounterGet() & Port::kCounterMask;
    }
    return Port::TimeBase::Get().Read();
}

int32_t port_osSetTimer(void* /*timer*/, uint64_t countdown, uint64_t /*interval*/, MessageQueue* queue,
                        uint64_t message) {
    if (!Port::RuntimeSwitches::Realtime()) {
        // Nothing is sent yet; the message goes out when FireDueTimer is called with a tick that
        // reaches the due one.
        Port::TimeBase::Get().Arm(countdown, queue, message);
        return 0;
    }
    const uint64_t microseconds = Port::RealTimeTimerDelayMicroseconds(countdown);
    // The lambda copies its values, since this call can return before the thread runs. The queue
    // itself is held by pointer and has to outlive the delay.
    Port::TimeBase::Get().TimerThreads().Start(
        [microseconds, queue, message] { Port::Port_TimerThread(microseconds, queue, message); });
    return 0;
}

double Port_GetSpeed(void) {
    return Port::RuntimeSwitches::Speed();
}

} // extern "C"
