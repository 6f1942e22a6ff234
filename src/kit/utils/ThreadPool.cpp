/*
 * Presents a WorkerPool as a Component and passes Pause and Unpause on to it.
 */
#include "kit/utils/ThreadPool.h"

namespace Kit {

// A threadCount of 0 lets WorkerPool choose by the hardware's thread count.
ThreadPool::ThreadPool(std::size_t threadCount)
    : Component("ThreadPool", nullptr), mThreadPool(std::make_shared<WorkerPool>(threadCount)) {
    MarkInitialized();
}

ThreadPool::~ThreadPool() = default;

void ThreadPool::Pause() {
    mThreadPool->Pause();
}

void ThreadPool::Unpause() {
    mThreadPool->Unpause();
}

} // namespace Kit
