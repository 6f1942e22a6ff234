/*
 * Keeps separate low and high frequency rumble intensities, in percent, for one port, and can
 * return either to the common default. The setters change only the fields.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"

namespace Kit {

ControllerRumbleMapping::ControllerRumbleMapping(DeviceKind deviceKind, std::uint8_t port,
                                                 std::uint8_t lowFrequencyIntensityPercent,
                                                 std::uint8_t highFrequencyIntensityPercent)
    : ControllerMapping(deviceKind), mPort(port), mLowFrequencyIntensityPercent(lowFrequencyIntensityPercent),
      mHighFrequencyIntensityPercent(highFrequencyIntensityPercent) {}

ControllerRumbleMapping::~ControllerRumbleMapping() = default;

// The percentage is stored as given, with no clamping, so a value above 100 is kept.
void ControllerRumbleMapping::SetLowIntensity(std::uint8_t intensityPercent) {
    mLowFrequencyIntensityPercent = intensityPercent;
}

void ControllerRumbleMapping::SetHighIntensity(std::uint8_t intensityPercent) {
    mHighFrequencyIntensityPercent = intensityPercent;
}

// Going through the setter keeps restoring and setting on one path, and the high frequency value
// is untouched.
void ControllerRumbleMapping::RestoreLowIntensity() {
    SetLowIntensity(kDefaultIntensityPercent);
}

void ControllerRumbleMapping::RestoreHighIntensity() {
    SetHighIntensity(kDefaultIntensityPercent);
}

} // namespace Kit
