#pragma once

#include <memory>

namespace Kit {

class ConnectedPhysicalDeviceManager;

// What the GUI host asks of the control deck, which it finds among the Context's components: the
// manager of its connected gamepads, told about gamepads connected or removed.
class IControlDeck {
  public:
    virtual ~IControlDeck() = default;

    virtual std::shared_ptr<ConnectedPhysicalDeviceManager> GetConnectedPhysicalDeviceManager() = 0;
};

} // namespace Kit
