#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// One half of a gamepad axis pressing console buttons while it is pushed past the deck-wide
// threshold (the stick or the trigger threshold, in percent of full travel).
class SDLAxisDirectionToButtonMapping : public ControllerButtonMapping, public SDLAxisDirectionToAnyMapping {
  public:
    SDLAxisDirectionToButtonMapping(std::uint8_t port, std::uint16_t buttonBits,
                                    std::int32_t sdlControllerAxis, AxisDirection axisDirection,
                                    std::shared_ptr<ControlDeck> controlDeck,
                                    std::shared_ptr<ConsoleVariable> consoleVariables);
    ~SDLAxisDirectionToButtonMapping() override;

    // "P<port>-B<button bits>-SDLA<axis>-AD<P or N>".
    std::string BuildMappingId() override;
    // ORs the bits in when the axis is strictly past the threshold on any gamepad of the port;
    // nothing while the deck blocks gamepad input. The threshold is read at every call.
    void ApplyToButtons(std::uint16_t& buttons) override;
    // Gamepad.
    MappingSource GetSource() override;
    // The class name, "Bitmask", "SDLControllerAxis" and "AxisDirection", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
