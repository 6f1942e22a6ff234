#include "kit/utils/WorkerPool.h"

#include <algorithm>

namespace Kit {
namespace {

// Heap order: a runs after b.
bool RunsAfter(TaskPriority aPriority, std::uint64_t aSequence, TaskPriority bPriority,
               std::uint64_t bSequence) {
    return aPriority != bPriority ? aPriority < bPriority : aSequence > bSequence;
}

} // namespace

WorkerPool::WorkerPool(std::size_t threadCount) {
    if (threadCount == 0) {
        threadCount = std::max(1u, std::thread::hardware_concurrency());
    }
    mWorkers.reserve(threadCount);
    try {
        for (std::size_t i = 0; i < threadCount; ++i) {
            mWorkers.emplace_back([this] { WorkerLoop(); });
        }
    } catch (...) {
        StopWorkers();
        throw;
    }
}

WorkerPool::~WorkerPool() {
    Wait();
    StopWorkers();
}

void WorkerPool::StopWorkers() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mTaskAvailable.notify_all();
    for (std::thread& worker : mWorkers) {
        worker.join();
    }
}

void WorkerPool::Enqueue(std::unique_ptr<TaskBase> task, TaskPriority priority) {
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back(QueuedTask{priority, mNextSequence++, std::move(task)});
        std::push_heap(mQueue.begin(), mQueue.end(), [](const QueuedTask& a, const QueuedTask& b) {
            return RunsAfter(a.priority, a.sequence, b.priority, b.sequence);
        });
    }
    mTaskAvailable.notify_one();
}

void WorkerPool::WorkerLoop() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mTaskAvailable.wait(lock, [this] { return mStopping || (!mPaused && !mQueue.empty()); });
        if (mStopping) {
            return;
        }
        std::pop_heap(mQueue.begin(), mQueue.end(), [](const QueuedTask& a, const QueuedTask& b) {
            return RunsAfter(a.priority, a.sequence, b.priority, b.sequence);
        });
        std::unique_ptr<TaskBase> task = std::move(mQueue.back().task);
        mQueue.pop_back();
        ++mRunning;
        lock.unlock();
        task->Run();
        // Whatever the task captured is released outside the lock.
        task.reset();
        lock.lock();
        --mRunning;
        if (mRunning == 0 && (mPaused || mQueue.empty())) {
            mTasksDone.notify_all();
        }
    }
}

void WorkerPool::Pause() {
    std::lock_guard lock(mMutex);
    mPaused = true;
    // Someone waiting for the queue to drain now only needs the running tasks to end.
    if (mRunning == 0) {
        mTasksDone.notify_all();
    }
}

void WorkerPool::Unpause() {
    {
        std::lock_guard lock(mMutex);
        mPaused = false;
    }
    mTaskAvailable.notify_all();
}

bool WorkerPool::IsPaused() const {
    std::lock_guard lock(mMutex);
    return mPaused;
}

void WorkerPool::Wait() {
    std::unique_lock lock(mMutex);
    mTasksDone.wait(lock, [this] { return mRunning == 0 && (mPaused || mQueue.empty()); });
}

std::size_t WorkerPool::GetTasksQueued() const {
    std::lock_guard lock(mMutex);
    return mQueue.size();
}

std::size_t WorkerPool::GetTasksRunning() const {
    std::lock_guard lock(mMutex);
    return mRunning;
}

} // namespace Kit
