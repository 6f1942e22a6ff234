#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kit {

// Queued tasks run highest priority first; equal priorities run in the order they were submitted.
using TaskPriority = std::int16_t;
inline constexpr TaskPriority kLowestTaskPriority = INT16_MIN;
inline constexpr TaskPriority kNormalTaskPriority = 0;
inline constexpr TaskPriority kHighestTaskPriority = INT16_MAX;

// A fixed set of worker threads serving one priority queue. While paused, workers take no queued
// task; tasks already running finish. On destruction the pool waits until no task runs and, unless
// it is paused, the queue is empty; tasks still queued then are dropped, and their futures report
// std::future_errc::broken_promise. A task's result or exception reaches its future.
//
// A pool may be destroyed by one of its own tasks (one that held the last reference to its owner):
// that worker then runs what is left of the queue itself, waits for the other workers' tasks, and
// finishes its own loop after the pool is gone instead of waiting for itself.
//
// Workers are woken only as the queue needs them: a worker that runs out of work looks for more
// for a short while before it sleeps, and while one looks nobody else is woken. A stream of small
// tasks is therefore served by one busy worker instead of every worker taking turns on the queue.
class WorkerPool {
  public:
    // 0 threads means one per processor online (at least one).
    explicit WorkerPool(std::size_t threadCount = 0);
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <typename F>
    [[nodiscard]] std::future<std::invoke_result_t<std::decay_t<F>&>>
    Submit(F&& task, TaskPriority priority = kNormalTaskPriority);

    void Pause();
    // Clears the pause and wakes every worker.
    void Unpause();
    bool IsPaused() const;

    // Blocks until no task runs and, unless paused, the queue is empty. Must not be called from a
    // task of this pool, which would wait for itself.
    void Wait();

    std::size_t GetThreadCount() const { return mWorkers.size(); }
    std::size_t GetTasksQueued() const;
    std::size_t GetTasksRunning() const;

  private:
    struct TaskBase {
        virtual ~TaskBase() = default;
        virtual void Run() = 0;
    };

    template <typename R>
    struct PackagedTask final : TaskBase {
        explicit PackagedTask(std::packaged_task<R()> task) : mTask(std::move(task)) {}
        void Run() override { mTask(); }
        std::packaged_task<R()> mTask;
    };

    // The queue and its bookkeeping, shared with the worker threads so that a worker can finish its
    // loop after the pool object is gone.
    struct State;

    void Enqueue(std::unique_ptr<TaskBase> task, TaskPriority priority);
    struct Sleeper;
    static void WorkerLoop(State& state, Sleeper& me);
    void StopWorkers();

    std::shared_ptr<State> mState;
    std::vector<std::thread> mWorkers;
};

template <typename F>
std::future<std::invoke_result_t<std::decay_t<F>&>> WorkerPool::Submit(F&& task, TaskPriority priority) {
    using Result = std::invoke_result_t<std::decay_t<F>&>;
    std::packaged_task<Result()> packaged(std::forward<F>(task));
    std::future<Result> future = packaged.get_future();
    Enqueue(std::make_unique<PackagedTask<Result>>(std::move(packaged)), priority);
    return future;
}

} // namespace Kit
