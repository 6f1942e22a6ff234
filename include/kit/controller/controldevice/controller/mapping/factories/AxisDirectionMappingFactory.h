#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class Window;

// Makes the stick-direction mappings of a port: from the settings, from the deck's default tables,
// and from what the user is touching. Every mapping made gets the settings and the deck (keyboard
// mappings also the window) and writes its own settings when its owner adds it.
class AxisDirectionMappingFactory {
  public:
    AxisDirectionMappingFactory() = delete;

    // The mapping stored under "gControllers.AxisDirectionMappings.<id>", or empty. An empty id
    // makes nothing; an unknown class makes nothing and leaves the settings alone; a known class
    // with a value out of range has its stored fields removed.
    static std::shared_ptr<ControllerAxisDirectionMapping>
    CreateFromSettings(std::uint8_t port, StickId stick, const std::string& id,
                       std::shared_ptr<ConsoleVariable> settings, std::shared_ptr<ControlDeck> controlDeck,
                       std::shared_ptr<Window> window);

    // One key mapping per (direction, key) of the stick's default list, in list order.
    static std::vector<std::shared_ptr<ControllerAxisDirectionMapping>>
    CreateDefaultKeyboardMappings(std::uint8_t port, StickId stick, std::shared_ptr<ConsoleVariable> settings,
                                  std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window);

    // The gamepad-button mappings of the stick's defaults, then its gamepad-axis mappings.
    static std::vector<std::shared_ptr<ControllerAxisDirectionMapping>>
    CreateDefaultGamepadMappings(std::uint8_t port, StickId stick, std::shared_ptr<ConsoleVariable> settings,
                                 std::shared_ptr<ControlDeck> controlDeck);

    // A mapping from the first held button or far-pushed axis on the port's gamepads, or empty.
    static std::shared_ptr<ControllerAxisDirectionMapping>
    CreateFromGamepadInput(std::uint8_t port, StickId stick, StickDirection direction,
                           std::shared_ptr<ConsoleVariable> settings,
                           std::shared_ptr<ControlDeck> controlDeck);

    // A mapping from this update's wheel movement (horizontal first), or empty; lets the deck's
    // error pass when it has no wheel handler.
    static std::shared_ptr<ControllerAxisDirectionMapping>
    CreateFromWheelInput(std::uint8_t port, StickId stick, StickDirection direction,
                         std::shared_ptr<ConsoleVariable> settings, std::shared_ptr<ControlDeck> controlDeck);
};

} // namespace Kit
