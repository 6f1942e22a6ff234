#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAnyMapping.h"

namespace Kit {

MouseButtonToAnyMapping::MouseButtonToAnyMapping(MouseButton button)
    : ControllerInputMapping(DeviceKind::Mouse), mButton(button) {}

MouseButtonToAnyMapping::~MouseButtonToAnyMapping() = default;

std::string MouseButtonToAnyMapping::GetDeviceLabel() {
    return "Mouse";
}

std::string MouseButtonToAnyMapping::GetInputLabel() {
    return GetMouseButtonName(mButton);
}

bool MouseButtonToAnyMapping::HandleMouseButtonEvent(bool isPressed, MouseButton button) {
    if (button != mButton) {
        return false;
    }
    mButtonPressed = isPressed;
    return true;
}

} // namespace Kit
