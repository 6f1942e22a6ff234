#pragma once

#include <atomic>
#include <string>

namespace Orro {

// A PORT_* environment switch, read once on first use and kept. Every switch joins one list so that
// tests can make them all read again.
class EnvSwitch {
  public:
    explicit EnvSwitch(const char* name) : mName(name) {}

    const char* Name() const { return mName; }
    // Set: present in the environment (any value). Inline: the draw paths ask many per draw.
    bool IsSet() { return mLoaded.load(std::memory_order_acquire) ? mState.set : Load().set; }
    // The value, empty when unset.
    const std::string& Value() {
        return mLoaded.load(std::memory_order_acquire) ? mState.value : Load().value;
    }

    // Every switch is read again at its next use (tests only).
    static void ResetAllForTests();

  private:
    struct State {
        bool set = false;
        std::string value;
    };
    const State& Load();

    const char* mName;
    std::atomic<bool> mLoaded{false};
    State mState;
    EnvSwitch* mNext = nullptr;
};

} // namespace Orro
