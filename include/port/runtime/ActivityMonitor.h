#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Port {

// The counter of idle notices the retrace driver waits on. Lock order: the OS lock first, then this
// mutex; nothing takes them the other way round, so never call a thread or queue call while holding
// Mutex().
class ActivityMonitor {
  public:
    std::mutex& Mutex() { return mMutex; }
    std::condition_variable& Condition() { return mCondition; }
    // Mutex() must be held.
    std::uint64_t Counter() const { return mCounter; }

    void Note();
    void ResetForTests();

  private:
    std::mutex mMutex;
    std::condition_variable mCondition;
    std::uint64_t mCounter = 0;
};

ActivityMonitor& GetActivityMonitor();

// The retrace count is one atomic word that only the retrace driver writes.
void StoreRetraceCount(std::uint64_t count);

} // namespace Port
