#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <string>

namespace Kit {

// The source side of a mouse wheel mapping: the wheel direction. The wheel has no held state; the
// concrete classes read the control deck's wheel handler.
class MouseWheelToAnyMapping : virtual public ControllerInputMapping {
  public:
    explicit MouseWheelToAnyMapping(WheelDirection wheelDirection);
    ~MouseWheelToAnyMapping() override;

    // The direction's name ("WheelUp" and so on); a number outside the table gets the name of an
    // unknown direction.
    std::string GetInputLabel() override;
    // "Mouse".
    std::string GetDeviceLabel() override;

  protected:
    WheelDirection mWheelDirection;
};

} // namespace Kit
