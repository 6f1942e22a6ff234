/*
 * Checks a priority worker pool, and a component that wraps one, through ordering, results,
 * pausing and destruction. Latches, promises and futures fix the order of events, so no test
 * relies on sleeping. Several tests first hold the single worker inside a task, queue work or
 * pause the pool meanwhile, then release it and look at what ran. Tasks capture test locals by
 * reference, so a test waits on their futures or destroys the pool before those locals go.
 */
#include "kit/utils/WorkerPool.h"
#include "kit/utils/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Occupies a worker until released, so that what is submitted meanwhile stays queued.
class Blocker {
  public:
    // Returns only after the worker has entered the task, so a one-worker pool is certainly busy.
    // Without that wait, a task submitted next with a higher priority could start ahead of the
    // blocker.
    explicit Blocker(Kit::WorkerPool& pool)
        : mDone(pool.Submit([this] {
              // The future is taken before the start is announced: once it is, the blocker may be
              // released and destroyed at any moment.
              std::future<void> release = mRelease.get_future();
              mStarted.count_down();
              release.wait();
          })) {
        mStarted.wait();
    }
    ~Blocker() { Release(); }
    // May be called again: the destructor calls it after an explicit release, and a second
    // set_value would throw out of that destructor and end the program.
    void Release() {
        if (!mReleased) {
            mReleased = true;
            mRelease.set_value();
        }
    }
    std::future<void>& Done() { return mDone; }

  private:
    // Members are built in this order, and submitting the task in mDone's initialiser may start it
    // at once, so the latch and the promise must stay declared before mDone.
    std::latch mStarted{1};
    std::promise<void> mRelease;
    bool mReleased = false;
    std::future<void> mDone;
};

} // namespace

TEST(WorkerPool, OneWorkerRunsQueuedTasksHighestPriorityFirst) {
    Kit::WorkerPool pool(1);
    ASSERT_EQ(pool.GetThreadCount(), 1u);
    const std::vector<Kit::TaskPriority> priorities = {
        0, 5, -3, Kit::kHighestTaskPriority, Kit::kLowestTaskPriority, 100, -1, 5, 16383};
    std::mutex mutex;
    std::vector<std::size_t> ran; // submission indices in the order they ran
    std::vector<std::future<void>> futures;
    {
        Blocker blocker(pool);
        for (std::size_t i = 0; i < priorities.size(); ++i) {
            futures.push_back(pool.Submit(
                [&, i] {
                    std::lock_guard lock(mutex);
                    ran.push_back(i);
                },
                priorities[i]));
        }
        EXPECT_EQ(pool.GetTasksQueued(), priorities.size());
    }
    for (auto& future : futures) {
        future.get();
    }
    // 32767, 16383, 100, 5 (first), 5 (second), 0, -1, -3, -32768.
    EXPECT_EQ(ran, (std::vector<std::size_t>{3, 8, 5, 1, 7, 0, 6, 2, 4}));
}

TEST(WorkerPool, FuturesCarryResultsAndExceptions) {
    Kit::WorkerPool pool(2);
    auto value = pool.Submit([] { return 6 * 7; });
    auto failure = pool.Submit([]() -> int { throw std::runtime_error("load failed"); });
    // The lambda owns a unique_ptr and cannot be copied, so Submit has to move its callable all
    // the way to the worker.
    auto moveOnly = pool.Submit([p = std::make_unique<int>(9)] { return *p; }, Kit::kHighestTaskPriority);
    EXPECT_EQ(value.get(), 42);
    EXPECT_THROW(failure.get(), std::runtime_error);
    EXPECT_EQ(moveOnly.get(), 9);
}

TEST(WorkerPool, PausedPoolStartsNothingNewUntilUnpaused) {
    Kit::WorkerPool pool(1);
    std::atomic<bool> ran{false};
    std::future<void> queued;
    {
        Blocker blocker(pool);
        pool.Pause();
        EXPECT_TRUE(pool.IsPaused());
        queued = pool.Submit([&] { ran = true; });
        blocker.Release();
        blocker.Done().get(); // the running task completes while paused
    }
    pool.Wait(); // paused: returns once nothing runs, queue or not
    EXPECT_FALSE(ran);
    EXPECT_EQ(pool.GetTasksQueued(), 1u);
    EXPECT_EQ(pool.GetTasksRunning(), 0u);

    pool.Unpause();
    queued.get();
    EXPECT_TRUE(ran);
}

TEST(WorkerPool, UnpauseWakesEveryWorker) {
    Kit::WorkerPool pool(3);
    // Pausing first lets the three tasks gather in the queue, so a single Unpause has to start
    // them all. Were fewer workers woken, they would block on the latch and the test would hang.
    pool.Pause();
    // Each task waits for the other two, so all three must run at once.
    std::latch together(3);
    std::vector<std::future<void>> futures;
    for (int i = 0; i < 3; ++i) {
        futures.push_back(pool.Submit([&] { together.arrive_and_wait(); }));
    }
    pool.Unpause();
    for (auto& future : futures) {
        future.get();
    }
}

TEST(WorkerPool, DestroyingAPausedPoolFinishesRunningTasksAndDropsQueuedOnes) {
    auto pool = std::make_unique<Kit::WorkerPool>(1);
    std::atomic<bool> queuedRan{false};
    std::atomic<bool> runningFinished{false};
    std::promise<void> release;
    std::latch started(1);
    auto running = pool->Submit([&] {
        started.count_down();
        release.get_future().wait();
        runningFinished = true;
    });
    // The task must be running before the pause, or it would be dropped with the queue instead of
    // finished.
    started.wait();
    pool->Pause();
    auto queued = pool->Submit([&] { queuedRan = true; });

    // Destruction waits for the running task, and this thread has to release that task, so the
    // pool is destroyed on another one.
    std::thread destroyer([&] { pool.reset(); });
    release.set_value();
    destroyer.join();
    EXPECT_TRUE(runningFinished);
    EXPECT_FALSE(queuedRan);
    running.get();
    // Dropping a queued task destroys its promise side unset, which the future reports as
    // broken_promise.
    try {
        queued.get();
        ADD_FAILURE() << "a dropped task must not report success";
    } catch (const std::future_error& e) {
        EXPECT_EQ(e.code(), std::future_errc::broken_promise);
    }
}

TEST(WorkerPool, DestroyingARunningPoolFinishesTheQueue) {
    std::atomic<int> count{0};
    {
        Kit::WorkerPool pool(1);
        // Declared after the pool and so destroyed before it: the worker is freed first, then the
        // pool's destructor has the queued tasks to run.
        Blocker blocker(pool);
        for (int i = 0; i < 50; ++i) {
            (void)pool.Submit([&] { ++count; });
        }
    }
    EXPECT_EQ(count, 50);
}

// What a task holding the last reference to its owner does: the pool goes when the task's captures do.
struct LastOwner {
    std::shared_ptr<Kit::WorkerPool> pool;
    std::promise<void>* released;
    LastOwner(std::shared_ptr<Kit::WorkerPool> p, std::promise<void>* r) : pool(std::move(p)), released(r) {}
    // The moved-from object loses its pointer, so of the objects made while the lambda travels
    // through Submit just the final holder signals.
    LastOwner(LastOwner&& other) noexcept
        : pool(std::move(other.pool)), released(std::exchange(other.released, nullptr)) {}
    // The pool reference goes before the signal, so a ready future means the pool's destructor has
    // returned.
    ~LastOwner() {
        if (released != nullptr) {
            pool.reset();
            released->set_value();
        }
    }
};

TEST(WorkerPool, DestroyedByItsOwnTaskFinishesWithoutWaitingForItself) {
    for (const std::size_t workers : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(workers);
        auto pool = std::make_shared<Kit::WorkerPool>(workers);
        std::promise<void> released;
        std::future<void> destroyed = released.get_future();
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        (void)pool->Submit([owner = LastOwner(pool, &released), opened] { opened.wait(); });
        // Still queued when the pool goes: it runs before the pool is gone.
        std::future<int> queued = pool->Submit([] { return 7; }, Kit::kLowestTaskPriority);
        // With this reference gone the waiting task holds the last one. The gate opens only
        // afterwards; otherwise the pool could end on this thread instead of its own.
        pool.reset();
        gate.set_value();
        // A pool that waited for itself would never get here; the bound only keeps the run from hanging.
        ASSERT_EQ(destroyed.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(queued.get(), 7);
    }
}

TEST(WorkerPool, ZeroThreadsMeansOnePerProcessor) {
    Kit::WorkerPool pool(0);
    // hardware_concurrency may return 0 when the count is unknown, hence at least one worker.
    EXPECT_EQ(pool.GetThreadCount(), std::max(1u, std::thread::hardware_concurrency()));
}

TEST(ThreadPool, ComponentIsInitialisedAndSharesItsPool) {
    Kit::ThreadPool component(2);
    EXPECT_EQ(component.GetName(), "ThreadPool");
    EXPECT_TRUE(component.IsInitialized());
    const std::shared_ptr<Kit::WorkerPool> pool = component.GetThreadPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool, component.GetThreadPool());
    EXPECT_EQ(pool->GetThreadCount(), 2u);

    component.Pause();
    EXPECT_TRUE(pool->IsPaused());
    component.Unpause();
    EXPECT_FALSE(pool->IsPaused());
    EXPECT_EQ(pool->Submit([] { return 1; }).get(), 1);
}
