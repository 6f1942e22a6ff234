#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// A wheel direction pushing one console stick fully in one direction while the wheel handler's
// buffered movement points that way.
class MouseWheelToAxisDirectionMapping : public MouseWheelToAnyMapping,
                                         public ControllerAxisDirectionMapping {
  public:
    MouseWheelToAxisDirectionMapping(std::uint8_t port, StickId stick, StickDirection direction,
                                     WheelDirection wheelDirection, std::shared_ptr<ControlDeck> controlDeck,
                                     std::shared_ptr<ConsoleVariable> consoleVariables);
    ~MouseWheelToAxisDirectionMapping() override;

    // All or nothing: 85 while the buffered movement points the mapping's way, else 0; 0 while the
    // deck blocks mouse input. Lets the deck's error pass when it has no wheel handler.
    float GetDirectionValue() override;
    // "P<port>-S<stick>-D<direction>-WHEEL<wheel direction>".
    std::string BuildMappingId() override;
    // Mouse.
    MappingSource GetSource() override;
    // The class name, "Stick", "Direction" and "WheelDirection", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
