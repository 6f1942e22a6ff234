/*
 * Keeps two sets of controller pads behind one mutex: the live set, stored through the C entry,
 * and the paced set, which the retrace driver publishes after copying the live one. A copy moves
 * all kControllerPadPorts pads under the lock, so a reader cannot get half of an update.
 */
#include "port/runtime/PadStates.h"

#include <array>
#include <cstring>

namespace Port {

namespace {

using PadBuffer = std::array<ControllerPad, kControllerPadPorts>;

struct PadStates {
    std::mutex mutex;
    PadBuffer live{};
    PadBuffer paced{};
};

PadStates& States() {
    // Never destroyed: the retrace thread may still copy pads while the process ends.
    static PadStates* const sStates = new PadStates;
    return *sStates;
}

} // namespace

// The copy functions lock this mutex themselves and it is not recursive: release it before calling
// them.
std::mutex& InputMutex() {
    return States().mutex;
}

void CopyLivePads(ControllerPad* out) {
    std::lock_guard lock(States().mutex);
    std::memcpy(out, States().live.data(), sizeof(PadBuffer));
}

void CopyPacedPads(ControllerPad* out) {
    std::lock_guard lock(States().mutex);
    std::memcpy(out, States().paced.data(), sizeof(PadBuffer));
}

void PublishPacedPads(const ControllerPad* pads) {
    std::lock_guard lock(States().mutex);
    std::memcpy(States().paced.data(), pads, sizeof(PadBuffer));
}

void ResetPadStatesForTests() {
    std::lock_guard lock(States().mutex);
    States().live = {};
    States().paced = {};
}

} // namespace Port

extern "C" void Port_StoreLivePads(const ControllerPad* pads) {
    std::lock_guard lock(Port::States().mutex);
    std::memcpy(Port::States().live.data(), pads, sizeof(Port::PadBuffer));
}
