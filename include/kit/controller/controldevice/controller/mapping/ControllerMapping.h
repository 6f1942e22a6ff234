#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <string>

namespace Kit {

// The root of every controller mapping: one host input (or gamepad feature) connected to one
// element of a console controller. Mappings are made with std::make_shared of their concrete class
// and held through shared pointers to a base by the controller's parts.
class ControllerMapping {
  public:
    explicit ControllerMapping(DeviceKind deviceKind);
    // Virtual so that a mapping held through any base is destroyed as what it is.
    virtual ~ControllerMapping();

    // The name of the host device this mapping reads, as the mapping screens show it.
    virtual std::string GetDeviceLabel();

    DeviceKind GetDeviceKind() const { return mDeviceKind; }

  private:
    DeviceKind mDeviceKind;
};

} // namespace Kit
