#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class Window;

// The source side of a keyboard key mapping: the key and whether it is down. A mapping starts
// released, even when its key is already down, and turns pressed at the next key-down of its key.
class KeyboardKeyToAnyMapping : virtual public ControllerInputMapping {
  public:
    // The key is a code of the kit's key code set (PC/AT scan code set 1, E0-prefixed keys as 256
    // plus the code).
    KeyboardKeyToAnyMapping(std::int32_t keyboardScancode, std::shared_ptr<Window> window);
    ~KeyboardKeyToAnyMapping() override;

    // "Keyboard".
    std::string GetDeviceLabel() override;
    // The window's name of the key (empty for a code without a name); std::runtime_error while
    // there is no initialised window.
    std::string GetInputLabel() override;

    // AllReleased releases the mapping whatever the key and is taken; an event of another key is
    // not taken; Pressed and Released of the mapping's key set the state and are taken.
    bool HandleKeyEvent(KeyEventKind eventKind, std::int32_t keyboardScancode);
    // The window, or std::runtime_error when there is none or it is not initialised yet.
    std::shared_ptr<Window> RequireWindow() const;

  protected:
    std::int32_t mKeyboardScancode;
    bool mKeyPressed = false;

  private:
    std::shared_ptr<Window> mWindow;
};

} // namespace Kit
