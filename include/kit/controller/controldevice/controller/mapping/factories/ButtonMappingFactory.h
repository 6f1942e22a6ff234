#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class Window;

// Makes the button mappings of a port: from the settings, from the deck's default tables, and from
// what the user is touching. Every mapping made gets the settings and the deck (keyboard mappings
// also the window) and writes its own settings when its owner adds it.
class ButtonMappingFactory {
  public:
    ButtonMappingFactory() = delete;

    // The mapping stored under "gControllers.ButtonMappings.<id>", or empty. An empty id makes
    // nothing; a stored mask without any of the 16 console bits, or a known class with a value out
    // of range, has its stored fields removed; an unknown class makes nothing and leaves them.
    static std::shared_ptr<ControllerButtonMapping>
    CreateFromSettings(std::uint8_t port, const std::string& id, std::shared_ptr<ConsoleVariable> settings,
                       std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window);

    // One key mapping per default key of exactly these button bits.
    static std::vector<std::shared_ptr<ControllerButtonMapping>>
    CreateDefaultKeyboardMappings(std::uint8_t port, std::uint16_t buttonBits,
                                  std::shared_ptr<ConsoleVariable> settings,
                                  std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window);

    // The gamepad-button mappings of the bits' defaults, then their gamepad-axis mappings.
    static std::vector<std::shared_ptr<ControllerButtonMapping>>
    CreateDefaultGamepadMappings(std::uint8_t port, std::uint16_t buttonBits,
                                 std::shared_ptr<ConsoleVariable> settings,
                                 std::shared_ptr<ControlDeck> controlDeck);

    // A mapping from the first held button or far-pushed axis on the port's gamepads, or empty.
    static std::shared_ptr<ControllerButtonMapping>
    CreateFromGamepadInput(std::uint8_t port, std::uint16_t buttonBits,
                           std::shared_ptr<ConsoleVariable> settings,
                           std::shared_ptr<ControlDeck> controlDeck);

    // A mapping from this update's wheel movement (horizontal first), or empty; lets the deck's
    // error pass when it has no wheel handler.
    static std::shared_ptr<ControllerButtonMapping>
    CreateFromWheelInput(std::uint8_t port, std::uint16_t buttonBits,
                         std::shared_ptr<ConsoleVariable> settings, std::shared_ptr<ControlDeck> controlDeck);
};

} // namespace Kit
