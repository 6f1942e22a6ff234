/*
 * Gives each constructed part its own id from an atomic counter, so parts may be created on
 * several threads at once.
 */
#include "kit/core/Part.h"

#include <atomic>

namespace Kit {
namespace {

std::atomic<std::uint64_t> sNextPartId{0};

std::uint64_t TakeNextId() {
    return sNextPartId.fetch_add(1);
}

} // namespace

Part::Part() : mId(TakeNextId()) {}

Part::Part(const std::shared_ptr<Context>& context) : mId(TakeNextId()), mContext(context) {}

Part::~Part() = default;

void Part::OnAdded(bool) {}

void Part::OnRemoved(bool) {}

} // namespace Kit
