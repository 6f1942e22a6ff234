#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerLEDMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// Makes a port's LED mappings from the settings or from the gamepad the user is touching.
class LEDMappingFactory {
  public:
    LEDMappingFactory() = delete;

    // The mapping stored under "gControllers.LEDMappings.<id>", or empty. An empty id makes nothing;
    // a colour source other than 0, 1 or 2 (or none stored) has the stored fields removed, whatever
    // the class; an unknown class with a valid source makes nothing and leaves the settings.
    static std::shared_ptr<ControllerLEDMapping> CreateFromSettings(std::uint8_t port, const std::string& id,
                                                                    std::shared_ptr<ConsoleVariable> settings,
                                                                    std::shared_ptr<ControlDeck> controlDeck);
    // For the first gamepad of the port with an RGB light on which a button is held or an axis
    // pushed far: a mapping with the light off and a black saved colour. Empty otherwise.
    static std::shared_ptr<ControllerLEDMapping>
    CreateFromGamepadInput(std::uint8_t port, std::shared_ptr<ConsoleVariable> settings,
                           std::shared_ptr<ControlDeck> controlDeck);
};

} // namespace Kit
