/*
 * Supplies the base for mappings that read an input, with "Unknown" as the label for both device
 * and input unless a derived class provides its own.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

namespace Kit {

ControllerInputMapping::ControllerInputMapping(DeviceKind deviceKind) : ControllerMapping(deviceKind) {}

ControllerInputMapping::~ControllerInputMapping() = default;

std::string ControllerInputMapping::GetDeviceLabel() {
    return "Unknown";
}

std::string ControllerInputMapping::GetInputLabel() {
    return "Unknown";
}

} // namespace Kit
