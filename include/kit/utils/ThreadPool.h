#pragma once

#include "kit/core/Component.h"
#include "kit/utils/WorkerPool.h"

#include <cstddef>
#include <memory>

namespace Kit {

// The component that owns the application's worker pool for background work. Initialised from
// construction. The pool lives while the component or a caller of GetThreadPool holds it; the last
// holder runs the pool's end (see WorkerPool).
class ThreadPool : public Component {
  public:
    explicit ThreadPool(std::size_t threadCount);
    ~ThreadPool() override;

    std::shared_ptr<WorkerPool> GetThreadPool() const { return mThreadPool; }

    void Pause();
    void Unpause();

  private:
    std::shared_ptr<WorkerPool> mThreadPool;
};

} // namespace Kit
