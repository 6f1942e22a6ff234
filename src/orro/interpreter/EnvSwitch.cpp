/*
 * Reads an environment variable once, on first use, and serves the kept answer without a lock
 * afterwards. Loaded switches form a linked list, so a test reset can make each of them read its
 * variable again.
 */
#include "orro/interpreter/EnvSwitch.h"

#include <cstdlib>
#include <mutex>

namespace Orro {
namespace {

std::mutex& SwitchMutex() {
    static std::mutex mutex;
    return mutex;
}
EnvSwitch*& LoadedSwitches() {
    static EnvSwitch* head = nullptr;
    return head;
}

} // namespace

const EnvSwitch::State& EnvSwitch::Load() {
    if (mLoaded.load(std::memory_order_acquire)) {
        return mState;
    }
    std::lock_guard lock(SwitchMutex());
    if (!mLoaded.load(std::memory_order_relaxed)) {
        const char* value = std::getenv(mName);
        mState.set = value != nullptr;
        mState.value = value != nullptr ? value : "";
        mNext = LoadedSwitches();
        LoadedSwitches() = this;
        // Set last: a thread that sees the flag through the acquire load also sees the finished
        // state.
        mLoaded.store(true, std::memory_order_release);
    }
    return mState;
}

void EnvSwitch::ResetAllForTests() {
    std::lock_guard lock(SwitchMutex());
    for (EnvSwitch* s = LoadedSwitches(); s != nullptr;) {
        EnvSwitch* next = s->mNext;
        s->mLoaded.store(false, std::memory_order_release);
        s->mNext = nullptr;
        s = next;
    }
    LoadedSwitches() = nullptr;
}

} // namespace Orro
