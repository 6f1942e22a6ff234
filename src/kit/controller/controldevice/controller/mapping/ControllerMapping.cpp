/*
 * Stores the device kind common to the mappings and supplies "Unknown" as the fallback device
 * label.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerMapping.h"

namespace Kit {

ControllerMapping::ControllerMapping(DeviceKind deviceKind) : mDeviceKind(deviceKind) {}

ControllerMapping::~ControllerMapping() = default;

std::string ControllerMapping::GetDeviceLabel() {
    return "Unknown";
}

} // namespace Kit
