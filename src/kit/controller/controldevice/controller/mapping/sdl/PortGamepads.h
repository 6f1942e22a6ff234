#pragma once

#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Kit {

class ControlDeck;

// The gamepads a port may use, with the manager's lock held so that no refresh closes a handle
// while a mapping reads or drives it (rumble runs on the game's threads).
struct PortGamepads {
    // Kept alive, and declared first so the lock is released before it.
    std::shared_ptr<ConnectedPhysicalDeviceManager> Manager;
    std::unique_lock<std::recursive_mutex> Lock;
    ConnectedPhysicalDeviceManager::GamepadTable Gamepads;
};

// Empty, without a lock, when there is no deck or the deck has no manager.
PortGamepads GetPortGamepads(const std::shared_ptr<ControlDeck>& controlDeck, std::uint8_t port);

} // namespace Kit
