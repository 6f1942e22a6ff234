#pragma once

// Host threads the runtime starts (game threads, real-time timers) and joins once they have ended,
// so that a wait for them returns only when each one is gone, its thread-local objects too. A
// thread parked for good never ends and is never joined.

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

namespace Port {

class HostThreads {
  public:
    HostThreads() = default;
    HostThreads(const HostThreads&) = delete;
    HostThreads& operator=(const HostThreads&) = delete;
    // The owners live for the whole process; a thread still running at its end is left to it.
    ~HostThreads();

    // Runs body on a new host thread (false when none can be made). Takes back first the ones that
    // have gone, so a long run does not keep their stacks.
    bool Start(std::function<void()> body);
    // Waits until every thread started here has ended and is gone; false at the deadline.
    bool WaitAndJoin(std::chrono::steady_clock::time_point deadline);
    // Threads started and not yet joined.
    int Live();

  private:
    struct Entry {
        HostThreads* owner = nullptr;
        std::function<void()> body;
        pthread_t thread{};
        bool ended = false;
    };
    static void* Run(void* argument);
    // Joins the ended threads, each by the deadline (none: only those already gone); false when
    // one was still going at it.
    bool JoinEnded(const timespec* deadline);

    std::mutex mMutex;
    std::condition_variable mEnded;
    std::list<Entry> mThreads;
    int mRunning = 0;
};

} // namespace Port
