#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMapping.h"

#include <string>

namespace Kit {

// A mapping that shows the user which input drives it. A virtual base of both the source side (the
// ...ToAnyMapping classes) and the target side (button, stick direction, gyro), so that a concrete
// mapping holds one device kind and one pair of labels; the most derived class constructs it with
// the device kind of its source.
class ControllerInputMapping : public ControllerMapping {
  public:
    explicit ControllerInputMapping(DeviceKind deviceKind);
    ~ControllerInputMapping() override;

    // The host device, "Unknown" unless the source class knows better.
    std::string GetDeviceLabel() override;
    // The input on that device (a key's name, a button's name), "Unknown" unless the source class
    // knows better.
    virtual std::string GetInputLabel();
};

} // namespace Kit
