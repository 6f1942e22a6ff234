#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerGyroMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// Makes a port's gyro mapping from the settings or from the gamepad the user is touching.
class GyroMappingFactory {
  public:
    GyroMappingFactory() = delete;

    // The mapping stored under "gControllers.GyroMappings.<id>", or empty. An empty id makes
    // nothing; a sensitivity outside 0 to 1 (or none stored) has the stored fields removed, whatever
    // the class; an unknown class with a valid sensitivity makes nothing and leaves the settings.
    static std::shared_ptr<ControllerGyroMapping>
    CreateFromSettings(std::uint8_t port, const std::string& id, std::shared_ptr<ConsoleVariable> settings,
                       std::shared_ptr<ControlDeck> controlDeck);
    // For the first gamepad of the port with a gyroscope on which a button is held or an axis pushed
    // far: a mapping at sensitivity 1, calibrated at once. Empty otherwise.
    static std::shared_ptr<ControllerGyroMapping>
    CreateFromGamepadInput(std::uint8_t port, std::shared_ptr<ConsoleVariable> settings,
                           std::shared_ptr<ControlDeck> controlDeck);
};

} // namespace Kit
