#include "kit/controller/controldevice/controller/mapping/ControllerGyroMapping.h"

#include <cmath>

namespace Kit {

namespace {

// Truncated toward zero. A sensitivity outside 0 to 2.55 (or NaN) would not fit the byte, and the
// conversion of such a float is undefined, so it is kept at the nearer end.
std::uint8_t PercentOf(float sensitivity) {
    const float percent = std::trunc(sensitivity * 100.0f);
    if (!(percent > 0.0f)) {
        return 0;
    }
    if (percent >= 255.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(percent);
}

} // namespace

ControllerGyroMapping::ControllerGyroMapping(DeviceKind deviceKind, std::uint8_t port, float sensitivity)
    : ControllerInputMapping(deviceKind), mPort(port), mSensitivityPercent(PercentOf(sensitivity)),
      mSensitivity(sensitivity) {}

ControllerGyroMapping::~ControllerGyroMapping() = default;

void ControllerGyroMapping::SetSensitivityPercent(std::uint8_t percent) {
    mSensitivityPercent = percent;
    mSensitivity = static_cast<float>(percent) / 100.0f;
    WriteSettings();
}

void ControllerGyroMapping::RestoreSensitivity() {
    mSensitivityPercent = 100;
    mSensitivity = 1.0f;
    WriteSettings();
}

} // namespace Kit
