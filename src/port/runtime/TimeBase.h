#pragma once

// The deterministic clock and the armed timers, under the timer mutex; plus the real-time timers'
// host threads, so tests can wait for them.

#include "HostThreads.h"

#include "port/runtime/TimerDriver.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Port {

class TimeBase {
  public:
    static TimeBase& Get();

    // Each read moves the clock on by 1,000 ticks.
    std::uint64_t Read();
    // Returns the timer's due tick.
    std::uint64_t Arm(std::uint64_t countdown, MessageQueue* queue, std::uint64_t message);
    std::optional<TimerEntry> TakeDue(std::uint64_t tick);
    void SetAtRetrace(std::uint64_t tick);

    // The real-time timers' host threads.
    HostThreads& TimerThreads() { return mTimerThreads; }

    void ResetForTests();

  private:
    std::mutex mMutex;
    std::uint64_t mBase = 0;
    std::uint64_t mAdvance = 0;
    std::vector<TimerEntry> mTimers;
    std::uint64_t mCounter = 0;

    HostThreads mTimerThreads;
};

} // namespace Port
