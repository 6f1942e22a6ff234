#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// One half of a gamepad axis pushing one direction of a console stick, scaled from SDL's range to
// the console's 85. The stick part applies its dead zone and sensitivity afterwards.
class SDLAxisDirectionToAxisDirectionMapping : public ControllerAxisDirectionMapping,
                                               public SDLAxisDirectionToAnyMapping {
  public:
    SDLAxisDirectionToAxisDirectionMapping(std::uint8_t port, StickId stick, StickDirection direction,
                                           std::int32_t sdlControllerAxis, AxisDirection axisDirection,
                                           std::shared_ptr<ControlDeck> controlDeck,
                                           std::shared_ptr<ConsoleVariable> consoleVariables);
    ~SDLAxisDirectionToAxisDirectionMapping() override;

    // The largest |position * 85 / 32767| over the port's gamepads whose axis is on the mapping's
    // half (so -32768 gives a little more than 85); 0 without gamepads or while the deck blocks
    // gamepad input.
    float GetDirectionValue() override;
    // Gamepad.
    MappingSource GetSource() override;
    // "P<port>-S<stick>-D<direction>-SDLA<axis>-AD<P or N>".
    std::string BuildMappingId() override;
    // The class name, "Stick", "Direction", "SDLControllerAxis" and "AxisDirection", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
