#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <string>

namespace Kit {

// The source side of a mouse button mapping: the button and whether it is held.
class MouseButtonToAnyMapping : virtual public ControllerInputMapping {
  public:
    explicit MouseButtonToAnyMapping(MouseButton button);
    ~MouseButtonToAnyMapping() override;

    // "Mouse".
    std::string GetDeviceLabel() override;
    // The button's name ("MouseLeft" and so on); a number outside the table gets the name of an
    // unknown button.
    std::string GetInputLabel() override;

    // An event of the mapping's button sets the held state and is taken; others are not.
    bool HandleMouseButtonEvent(bool isPressed, MouseButton button);

  protected:
    MouseButton mButton;
    bool mButtonPressed = false;
};

} // namespace Kit
