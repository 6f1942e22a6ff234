#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// A mouse button pushing one console stick fully in one direction while it is held.
class MouseButtonToAxisDirectionMapping : public MouseButtonToAnyMapping,
                                          public ControllerAxisDirectionMapping {
  public:
    MouseButtonToAxisDirectionMapping(std::uint8_t port, StickId stick, StickDirection direction,
                                      MouseButton button, std::shared_ptr<ControlDeck> controlDeck,
                                      std::shared_ptr<ConsoleVariable> consoleVariables);
    ~MouseButtonToAxisDirectionMapping() override;

    // 85 while the button is held, 0 while it is up or the deck blocks mouse input (tested at every
    // call).
    float GetDirectionValue() override;
    // "P<port>-S<stick>-D<direction>-MOUSE<mouse button>".
    std::string BuildMappingId() override;
    // Mouse.
    MappingSource GetSource() override;
    // The class name, "Stick", "Direction" and "MouseButton", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
