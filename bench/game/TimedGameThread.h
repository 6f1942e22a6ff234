#pragma once

// A game thread (the main thread's id 6 and priority 20) for benchmarks of game code that reads the
// pads: it starts the four controllers once, served from the benchmark's thread as the main loop
// serves them, and then times one run of the work each time the benchmark asks.

#include "game/core/Pads.h"

#include "port/runtime/ControllerRequests.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace KorvaneBench {

class TimedGameThread {
  public:
    explicit TimedGameThread(std::function<void()> work) : mWork(std::move(work)) {}

    // Resets the runtime, starts the thread and serves its pad start-up.
    void Start() {
        Port::ResetRuntimeForTests();
        port_osCreateThread(&mThread, 6, Body, this, nullptr, 20);
        port_osStartThread(&mThread);
        while (!Port::WaitForControllerRequestForTests(std::chrono::milliseconds(100))) {
        }
        Port_ServiceControllerRequests();
    }

    // One run of the work on the game thread; its time.
    std::chrono::steady_clock::duration Run() {
        const int run = mAsked.fetch_add(1) + 1;
        while (mDone.load() < run) {
            std::this_thread::yield();
        }
        return mElapsed;
    }

    // False when the game threads did not end.
    bool Stop() {
        mStop.store(true);
        return Port::WaitForHostThreadsToEnd(std::chrono::minutes(1));
    }

  private:
    static void Body(void* argument) {
        auto* self = static_cast<TimedGameThread*>(argument);
        Pad_Init();
        for (int run = 1;; ++run) {
            while (self->mAsked.load() < run) {
                if (self->mStop.load()) {
                    return;
                }
                std::this_thread::yield();
            }
            const auto start = std::chrono::steady_clock::now();
            self->mWork();
            self->mElapsed = std::chrono::steady_clock::now() - start;
            self->mDone.store(run);
        }
    }

    std::function<void()> mWork;
    ThreadRecord mThread{};
    std::atomic<int> mAsked{0};
    std::atomic<int> mDone{0};
    std::atomic<bool> mStop{false};
    std::chrono::steady_clock::duration mElapsed{};
};

} // namespace KorvaneBench
