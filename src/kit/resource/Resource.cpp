/*
 * Keeps a resource's init data and traces its identifier on destruction; null init data leaves no
 * trace.
 */
#include "kit/resource/Resource.h"

#include "kit/log/Log.h"

#include <utility>

namespace Kit {

IResource::IResource(std::shared_ptr<ResourceInitData> initData) : mInitData(std::move(initData)) {}

IResource::~IResource() {
    if (mInitData) {
        KIT_LOG_TRACE("Resource Unloaded: {}\n", mInitData->Identifier.ToString());
    }
}

} // namespace Kit
