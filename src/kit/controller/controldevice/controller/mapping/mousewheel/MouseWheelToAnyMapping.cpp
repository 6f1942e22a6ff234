/*
 * Holds the wheel direction that a wheel mapping listens to and supplies the direction's name and
 * the device name as labels for it.
 */
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToAnyMapping.h"

namespace Kit {

MouseWheelToAnyMapping::MouseWheelToAnyMapping(WheelDirection wheelDirection)
    : ControllerInputMapping(DeviceKind::Mouse), mWheelDirection(wheelDirection) {}

MouseWheelToAnyMapping::~MouseWheelToAnyMapping() = default;

std::string MouseWheelToAnyMapping::GetInputLabel() {
    return GetWheelDirectionName(mWheelDirection);
}

std::string MouseWheelToAnyMapping::GetDeviceLabel() {
    return "Mouse";
}

} // namespace Kit
