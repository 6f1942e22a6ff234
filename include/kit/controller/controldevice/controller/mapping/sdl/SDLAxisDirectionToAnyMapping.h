#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Kit {

// The source side of a gamepad axis mapping: an SDL gamepad axis (0 left stick x, 1 left stick y,
// 2 right stick x, 3 right stick y, 4 left trigger, 5 right trigger) and the half of it that counts.
// Not bound to one gamepad: it reads the axis on every gamepad its port may use.
class SDLAxisDirectionToAnyMapping : virtual public ControllerInputMapping {
  public:
    SDLAxisDirectionToAnyMapping(std::int32_t sdlControllerAxis, AxisDirection axisDirection);
    ~SDLAxisDirectionToAnyMapping() override;

    // "SDL Gamepad".
    std::string GetDeviceLabel() override;
    // "Left Stick" or "Right Stick" with an arrow glyph, "LT", "RT", or "Axis <n>" with a plus or
    // minus glyph.
    std::string GetInputLabel() override;

    bool AxisIsTrigger() const;
    // A negative axis number is neither a stick nor a trigger.
    bool AxisIsStick() const;

  protected:
    std::int32_t mControllerAxis;
    AxisDirection mAxisDirection;
};

} // namespace Kit
