#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// Makes a port's rumble mappings from the settings, as defaults, or from the gamepad the user is
// touching.
class RumbleMappingFactory {
  public:
    RumbleMappingFactory() = delete;

    // The mapping stored under "gControllers.RumbleMappings.<id>", or empty. An empty id makes
    // nothing; an intensity outside 0 to 100 (or none stored) has the stored fields removed,
    // whatever the class; an unknown class with valid intensities makes nothing and leaves them.
    static std::shared_ptr<ControllerRumbleMapping>
    CreateFromSettings(std::uint8_t port, const std::string& id, std::shared_ptr<ConsoleVariable> settings,
                       std::shared_ptr<ControlDeck> controlDeck);
    // One mapping at 50 percent on both motors for gamepads; none for keyboards and mice.
    static std::vector<std::shared_ptr<ControllerRumbleMapping>>
    CreateDefaultMappings(DeviceKind deviceKind, std::uint8_t port, std::shared_ptr<ConsoleVariable> settings,
                          std::shared_ptr<ControlDeck> controlDeck);
    // For the first gamepad of the port with rumble on which a button is held or an axis pushed
    // far: a mapping at 50 percent on both motors. Empty otherwise.
    static std::shared_ptr<ControllerRumbleMapping>
    CreateFromGamepadInput(std::uint8_t port, std::shared_ptr<ConsoleVariable> settings,
                           std::shared_ptr<ControlDeck> controlDeck);
};

} // namespace Kit
