#pragma once

#include "kit/utils/ThreadPool.h"
#include "kit/utils/WorkerPool.h"

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// How the resource manager hands work to its thread pool.
namespace Kit::ResourceTasks {

template <typename T>
std::shared_future<T> ReadyFuture(T value) {
    std::promise<T> promise;
    promise.set_value(std::move(value));
    return promise.get_future().share();
}

// Queues the task on the pool. A manager made without a pool runs it at once in the calling thread,
// so its result is still complete when the future is asked.
template <typename F>
std::shared_future<std::invoke_result_t<std::decay_t<F>&>>
Submit(const std::shared_ptr<ThreadPool>& threadPool, F&& task, TaskPriority priority) {
    if (std::shared_ptr<WorkerPool> pool = threadPool ? threadPool->GetThreadPool() : nullptr) {
        return pool->Submit(std::forward<F>(task), priority).share();
    }
    std::packaged_task<std::invoke_result_t<std::decay_t<F>&>()> packaged(std::forward<F>(task));
    auto future = packaged.get_future();
    packaged();
    return future.share();
}

} // namespace Kit::ResourceTasks
