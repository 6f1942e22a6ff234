#include "kit/utils/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Kit {
namespace {

// How long a worker that ran out of work keeps looking before it sleeps: long enough to catch the
// next task of a caller submitting a stream of them, short enough not to keep a processor busy.
constexpr int kSpinRounds = 2000;
constexpr int kYieldRounds = 16;

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

// A worker asleep until another thread picks it to work.
struct WorkerPool::Sleeper {
    std::condition_variable wake;
    bool woken = false;
};

struct WorkerPool::State {
    struct QueuedTask {
        TaskPriority priority;
        std::uint64_t sequence;
        std::unique_ptr<TaskBase> task;
    };

    // Heap order: a runs after b.
    static bool RunsAfter(const QueuedTask& a, const QueuedTask& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.sequence > b.sequence;
    }

    bool HasWork() const { return stopping || (!paused && !queue.empty()); }

    // Under the lock; the caller notifies the returned sleeper after unlocking. The worker that went
    // to sleep last is woken first: its caches and its allocator's memory are the warmest, and a
    // pool with more workers than work keeps serving it from the same few threads.
    Sleeper* PickSleeper() {
        if (sleepers.empty()) {
            return nullptr;
        }
        Sleeper* sleeper = sleepers.back();
        sleepers.pop_back();
        sleeper->woken = true;
        return sleeper;
    }

    // Under the lock: every sleeper is woken (pause ended, pool stopping); notified after unlocking.
    std::vector<Sleeper*> PickAllSleepers() {
        std::vector<Sleeper*> all;
        all.swap(sleepers);
        for (Sleeper* sleeper : all) {
            sleeper->woken = true;
        }
        return all;
    }
    bool IsDrained(std::size_t ownRunning) const {
        return running == ownRunning && (paused || queue.empty());
    }

    std::unique_ptr<TaskBase> PopTask() {
        std::pop_heap(queue.begin(), queue.end(), &RunsAfter);
        std::unique_ptr<TaskBase> task = std::move(queue.back().task);
        queue.pop_back();
        queued.store(queue.size(), std::memory_order_relaxed);
        return task;
    }

    // After a running task ended, under the lock.
    void TaskEnded() {
        --running;
        if (drainWaiters > 0 && (paused || queue.empty())) {
            tasksDone.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable tasksDone;
    std::vector<QueuedTask> queue; // a heap: the next task to run is at the front
    std::uint64_t nextSequence = 0;
    std::size_t running = 0;
    // One per worker, made before the workers start.
    std::vector<std::unique_ptr<Sleeper>> slots;
    // Workers asleep (the last to sleep at the back), workers looking for work without the lock, and
    // callers asleep on tasksDone; all three change only under the lock.
    std::vector<Sleeper*> sleepers;
    std::size_t looking = 0;
    std::size_t drainWaiters = 0;
    bool paused = false;
    bool stopping = false;
    // Copies for the workers that look without the lock.
    std::atomic<std::size_t> queued{0};
    std::atomic<bool> pausedFlag{false};
    std::atomic<bool> stoppingFlag{false};
};

WorkerPool::WorkerPool(std::size_t threadCount) : mState(std::make_shared<State>()) {
    if (threadCount == 0) {
        threadCount = std::max(1u, std::thread::hardware_concurrency());
    }
    mWorkers.reserve(threadCount);
    mState->slots.reserve(threadCount);
    mState->sleepers.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) {
        mState->slots.push_back(std::make_unique<Sleeper>());
    }
    try {
        for (std::size_t i = 0; i < threadCount; ++i) {
            mWorkers.emplace_back([state = mState, i] { WorkerLoop(*state, *state->slots[i]); });
        }
    } catch (...) {
        StopWorkers();
        throw;
    }
}

WorkerPool::~WorkerPool() {
    State& s = *mState;
    const std::thread::id self = std::this_thread::get_id();
    const bool onWorker = std::any_of(mWorkers.begin(), mWorkers.end(),
                                      [self](const std::thread& w) { return w.get_id() == self; });
    {
        std::unique_lock lock(s.mutex);
        if (onWorker) {
            // The task destroying the pool still counts as running. Nobody else may be left to run
            // the queue, so this worker runs it as it would have.
            while (!s.paused && !s.queue.empty()) {
                std::unique_ptr<TaskBase> task = s.PopTask();
                ++s.running;
                lock.unlock();
                task->Run();
                task.reset();
                lock.lock();
                s.TaskEnded();
            }
        }
        const std::size_t ownRunning = onWorker ? 1 : 0;
        ++s.drainWaiters;
        s.tasksDone.wait(lock, [&] { return s.IsDrained(ownRunning); });
        --s.drainWaiters;
    }
    StopWorkers();
}

void WorkerPool::StopWorkers() {
    State& s = *mState;
    std::vector<Sleeper*> woken;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.stoppingFlag.store(true, std::memory_order_relaxed);
        woken = s.PickAllSleepers();
    }
    for (Sleeper* sleeper : woken) {
        sleeper->wake.notify_one();
    }
    const std::thread::id self = std::this_thread::get_id();
    for (std::thread& worker : mWorkers) {
        if (worker.get_id() == self) {
            // Its loop ends once the pool's destruction has returned into it; it holds the state.
            worker.detach();
        } else if (worker.joinable()) {
            worker.join();
        }
    }
}

void WorkerPool::Enqueue(std::unique_ptr<TaskBase> task, TaskPriority priority) {
    State& s = *mState;
    Sleeper* wake = nullptr;
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(State::QueuedTask{priority, s.nextSequence++, std::move(task)});
        std::push_heap(s.queue.begin(), s.queue.end(), &State::RunsAfter);
        s.queued.store(s.queue.size(), std::memory_order_relaxed);
        // A worker that is looking takes it; otherwise a sleeping one is needed.
        if (!s.paused && s.looking == 0) {
            wake = s.PickSleeper();
        }
    }
    if (wake != nullptr) {
        wake->wake.notify_one();
    }
}

void WorkerPool::WorkerLoop(State& s, Sleeper& me) {
    std::unique_lock lock(s.mutex);
    for (;;) {
        if (!s.HasWork()) {
            // One worker at a time looks without the lock; the others sleep until they are needed.
            if (s.looking == 0) {
                ++s.looking;
                lock.unlock();
                for (int round = 0; round < kSpinRounds + kYieldRounds; ++round) {
                    if (s.stoppingFlag.load(std::memory_order_relaxed) ||
                        (s.queued.load(std::memory_order_relaxed) != 0 &&
                         !s.pausedFlag.load(std::memory_order_relaxed))) {
                        break;
                    }
                    if (round < kSpinRounds) {
                        CpuRelax();
                    } else {
                        std::this_thread::yield();
                    }
                }
                lock.lock();
                --s.looking;
            }
            if (!s.HasWork()) {
                // Whoever wakes this worker has taken it off the list of sleepers.
                me.woken = false;
                s.sleepers.push_back(&me);
                me.wake.wait(lock, [&me] { return me.woken; });
                continue;
            }
        }
        if (s.stopping) {
            return;
        }
        std::unique_ptr<TaskBase> task = s.PopTask();
        ++s.running;
        // More work than this worker takes, and nobody looking for it: wake a sleeper, which in turn
        // wakes the next while work remains.
        Sleeper* another = !s.queue.empty() && s.looking == 0 ? s.PickSleeper() : nullptr;
        lock.unlock();
        if (another != nullptr) {
            another->wake.notify_one();
        }
        task->Run();
        // Whatever the task captured is released outside the lock. This may destroy the pool.
        task.reset();
        lock.lock();
        s.TaskEnded();
    }
}

void WorkerPool::Pause() {
    State& s = *mState;
    std::lock_guard lock(s.mutex);
    s.paused = true;
    s.pausedFlag.store(true, std::memory_order_relaxed);
    // Someone waiting for the queue to drain now only needs the running tasks to end.
    s.tasksDone.notify_all();
}

void WorkerPool::Unpause() {
    State& s = *mState;
    std::vector<Sleeper*> woken;
    {
        std::lock_guard lock(s.mutex);
        s.paused = false;
        s.pausedFlag.store(false, std::memory_order_relaxed);
        woken = s.PickAllSleepers();
    }
    for (Sleeper* sleeper : woken) {
        sleeper->wake.notify_one();
    }
}

bool WorkerPool::IsPaused() const {
    std::lock_guard lock(mState->mutex);
    return mState->paused;
}

void WorkerPool::Wait() {
    State& s = *mState;
    std::unique_lock lock(s.mutex);
    ++s.drainWaiters;
    s.tasksDone.wait(lock, [&s] { return s.IsDrained(0); });
    --s.drainWaiters;
}

std::size_t WorkerPool::GetTasksQueued() const {
    std::lock_guard lock(mState->mutex);
    return mState->queue.size();
}

std::size_t WorkerPool::GetTasksRunning() const {
    std::lock_guard lock(mState->mutex);
    return mState->running;
}

} // namespace Kit
