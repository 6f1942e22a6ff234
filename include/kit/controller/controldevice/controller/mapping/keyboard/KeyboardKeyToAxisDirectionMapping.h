#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// A keyboard key pushing one console stick fully in one direction while it is down.
class KeyboardKeyToAxisDirectionMapping : public KeyboardKeyToAnyMapping,
                                          public ControllerAxisDirectionMapping {
  public:
    KeyboardKeyToAxisDirectionMapping(std::uint8_t port, StickId stick, StickDirection direction,
                                      std::int32_t keyboardScancode, std::shared_ptr<ControlDeck> controlDeck,
                                      std::shared_ptr<Window> window,
                                      std::shared_ptr<ConsoleVariable> consoleVariables);
    ~KeyboardKeyToAxisDirectionMapping() override;

    // 85 while the key is down, 0 while it is up or the deck blocks keyboard input (tested at every
    // call).
    float GetDirectionValue() override;
    // "P<port>-S<stick>-D<direction>-KB<key>".
    std::string BuildMappingId() override;
    // Keyboard.
    MappingSource GetSource() override;
    // The class name, "Stick", "Direction" and "KeyboardScancode", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
