#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Kit {

// The source side of a gamepad button mapping: an SDL gamepad button number (0 south, 1 east,
// 2 west, 3 north, ... 11 to 14 the d-pad). Not bound to one gamepad: it reads the button on every
// gamepad its port may use, and keeps no input state of its own.
class SDLButtonToAnyMapping : virtual public ControllerInputMapping {
  public:
    explicit SDLButtonToAnyMapping(std::int32_t sdlControllerButton);
    ~SDLButtonToAnyMapping() override;

    // "SDL Gamepad".
    std::string GetDeviceLabel() override;
    // The button's name on an Xbox-style pad ("A", "LB", "D-Pad" with an arrow glyph, ...), or
    // "B<n>" for a button without one.
    std::string GetInputLabel() override;

  protected:
    std::int32_t mControllerButton;
};

} // namespace Kit
