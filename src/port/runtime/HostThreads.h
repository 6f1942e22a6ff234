#pragma once

// Host threads the runtime starts (game threads, real-time timers), each watched by a small
// detached thread that joins it: a thread counts as running until it is gone, its thread-local
// objects too, so a wait for the threads returns only when nothing of them is left, and none is
// left unjoined when a process ends (a thread parked for good simply never ends).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace Port {

class HostThreads {
  public:
    HostThreads() = default;
    HostThreads(const HostThreads&) = delete;
    HostThreads& operator=(const HostThreads&) = delete;

    // Runs body on a new host thread; false when none could be made.
    bool Start(std::function<void()> body);
    // Waits until every thread started here is gone; false at the deadline.
    bool WaitUntilGone(std::chrono::steady_clock::time_point deadline);
    // Threads started and not yet gone.
    int Live();

  private:
    static void* Watch(void* argument);
    void NoteGone();

    std::mutex mMutex;
    std::condition_variable mGone;
    int mLive = 0;
};

} // namespace Port
