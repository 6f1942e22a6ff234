#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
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

    struct QueuedTask {
        TaskPriority priority;
        std::uint64_t sequence;
        std::unique_ptr<TaskBase> task;
    };

    void Enqueue(std::unique_ptr<TaskBase> task, TaskPriority priority);
    void WorkerLoop();
    void StopWorkers();

    mutable std::mutex mMutex;
    std::condition_variable mTaskAvailable;
    std::condition_variable mTasksDone;
    std::vector<QueuedTask> mQueue; // a heap: the next task to run is at the front
    std::uint64_t mNextSequence = 0;
    std::size_t mRunning = 0;
    bool mPaused = false;
    bool mStopping = false;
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
