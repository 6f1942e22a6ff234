#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// A gamepad button pushing one console stick fully in one direction while it is held on any
// gamepad of the port.
class SDLButtonToAxisDirectionMapping : public ControllerAxisDirectionMapping, public SDLButtonToAnyMapping {
  public:
    SDLButtonToAxisDirectionMapping(std::uint8_t port, StickId stick, StickDirection direction,
                                    std::int32_t sdlControllerButton,
                                    std::shared_ptr<ControlDeck> controlDeck,
                                    std::shared_ptr<ConsoleVariable> consoleVariables);
    ~SDLButtonToAxisDirectionMapping() override;

    // 85 while held, else 0 (no partial values); 0 while the deck blocks gamepad input.
    float GetDirectionValue() override;
    // Gamepad.
    MappingSource GetSource() override;
    // "P<port>-S<stick>-D<direction>-SDLB<gamepad button>".
    std::string BuildMappingId() override;
    // The class name, "Stick", "Direction" and "SDLControllerButton", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
