#pragma once

// A wall-clock limit for a test's watchdog that a loaded machine does not run into: the base time
// stretched by the system's load per processor (never below the base), the load read again at
// each check, so that a test waiting on threads that a busy machine runs slowly is not failed for
// being slow, and a hang is still reported with its threads.

#include <chrono>

namespace KorvaneTest {

class LoadScaledDeadline {
  public:
    explicit LoadScaledDeadline(std::chrono::milliseconds base);

    // True once more time has passed since the start than the base times the load factor.
    bool Passed();
    // The time allowed by the last check.
    std::chrono::milliseconds Allowed() const { return mAllowed; }

  private:
    std::chrono::milliseconds mBase;
    std::chrono::milliseconds mAllowed;
    std::chrono::steady_clock::time_point mStart;
    std::chrono::steady_clock::time_point mLoadRead;
};

// The base times max(1, one-minute load average / processors).
std::chrono::milliseconds ScaledByLoad(std::chrono::milliseconds base);

} // namespace KorvaneTest
