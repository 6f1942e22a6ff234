#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// A keyboard key pressing console buttons while it is down.
class KeyboardKeyToButtonMapping : public KeyboardKeyToAnyMapping, public ControllerButtonMapping {
  public:
    KeyboardKeyToButtonMapping(std::uint8_t port, std::uint16_t buttonBits, std::int32_t keyboardScancode,
                               std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window,
                               std::shared_ptr<ConsoleVariable> consoleVariables);
    ~KeyboardKeyToButtonMapping() override;

    // Nothing while the deck blocks keyboard input; the test is made at every call, so a key held
    // while the GUI had the keyboard counts again as soon as the GUI lets go.
    void ApplyToButtons(std::uint16_t& buttons) override;
    // Keyboard.
    MappingSource GetSource() override;
    // "P<port>-B<button bits>-KB<key>".
    std::string BuildMappingId() override;
    // The class name, "Bitmask" and "KeyboardScancode", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
