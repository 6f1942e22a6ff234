#pragma once

#include "kit/resource/ResourceInitData.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace Kit {

// A decoded resource. The dirty flag marks it stale: the resource cache then loads it anew.
class IResource {
  public:
    explicit IResource(std::shared_ptr<ResourceInitData> initData);
    virtual ~IResource();

    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;

    virtual void* GetRawPointer() = 0;
    virtual std::size_t GetPointerSize() = 0;

    std::shared_ptr<ResourceInitData> GetInitData() const { return mInitData; }
    bool IsDirty() const { return mIsDirty.load(std::memory_order_acquire); }
    // Any holder may set it while the cache reads it on another thread.
    void Dirty() { mIsDirty.store(true, std::memory_order_release); }

  private:
    std::shared_ptr<ResourceInitData> mInitData;
    std::atomic<bool> mIsDirty = false;
};

// A resource whose data is a T.
template <typename T>
class Resource : public IResource {
  public:
    using IResource::IResource;

    virtual T* GetPointer() = 0;
    void* GetRawPointer() override { return static_cast<void*>(GetPointer()); }
};

} // namespace Kit
