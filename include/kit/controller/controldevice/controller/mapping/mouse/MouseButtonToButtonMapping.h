#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// A mouse button pressing console buttons while it is held.
class MouseButtonToButtonMapping : public MouseButtonToAnyMapping, public ControllerButtonMapping {
  public:
    MouseButtonToButtonMapping(std::uint8_t port, std::uint16_t buttonBits, MouseButton button,
                               std::shared_ptr<ControlDeck> controlDeck,
                               std::shared_ptr<ConsoleVariable> consoleVariables);
    ~MouseButtonToButtonMapping() override;

    // Nothing while the deck blocks mouse input (the mouse is not over the game view, say); the
    // test is made at every call, so a button held meanwhile counts again without a new press.
    void ApplyToButtons(std::uint16_t& buttons) override;
    // Mouse.
    MappingSource GetSource() override;
    // "P<port>-B<button bits>-MOUSE<mouse button>".
    std::string BuildMappingId() override;
    // The class name, "Bitmask" and "MouseButton", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
