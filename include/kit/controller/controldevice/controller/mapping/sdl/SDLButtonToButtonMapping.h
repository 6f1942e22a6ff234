#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// A gamepad button pressing console buttons while it is held on any gamepad of the port.
class SDLButtonToButtonMapping : public SDLButtonToAnyMapping, public ControllerButtonMapping {
  public:
    SDLButtonToButtonMapping(std::uint8_t port, std::uint16_t buttonBits, std::int32_t sdlControllerButton,
                             std::shared_ptr<ControlDeck> controlDeck,
                             std::shared_ptr<ConsoleVariable> consoleVariables);
    ~SDLButtonToButtonMapping() override;

    // Nothing while the deck blocks gamepad input.
    void ApplyToButtons(std::uint16_t& buttons) override;
    // Gamepad.
    MappingSource GetSource() override;
    // "P<port>-B<button bits>-SDLB<gamepad button>".
    std::string BuildMappingId() override;
    // The class name, "Bitmask" and "SDLControllerButton", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
