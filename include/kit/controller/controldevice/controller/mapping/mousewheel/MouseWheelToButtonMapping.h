#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// A wheel direction pressing console buttons in each update in which the wheel moved that way.
class MouseWheelToButtonMapping : public MouseWheelToAnyMapping, public ControllerButtonMapping {
  public:
    MouseWheelToButtonMapping(std::uint8_t port, std::uint16_t buttonBits, WheelDirection wheelDirection,
                              std::shared_ptr<ControlDeck> controlDeck,
                              std::shared_ptr<ConsoleVariable> consoleVariables);
    ~MouseWheelToButtonMapping() override;

    // ORs the bits in when this update's wheel direction on either axis is the mapping's; nothing
    // while the deck blocks mouse input. Lets the deck's error pass when it has no wheel handler.
    void ApplyToButtons(std::uint16_t& buttons) override;
    // Mouse.
    MappingSource GetSource() override;
    // "P<port>-B<button bits>-WHEEL<wheel direction>".
    std::string BuildMappingId() override;
    // The class name, "Bitmask" and "WheelDirection", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
