/*
 * Keeps an LED's colour source and saved colour, applies a colour when a change calls for it, and
 * then writes the settings.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerLEDMapping.h"

namespace Kit {

ControllerLEDMapping::ControllerLEDMapping(DeviceKind deviceKind, std::uint8_t port,
                                           LedColorSource colorSource, RgbColor savedColor)
    : ControllerMapping(deviceKind), mPort(port), mColorSource(colorSource), mSavedColor(savedColor) {}

ControllerLEDMapping::~ControllerLEDMapping() = default;

// The field is set before anything is applied or written. A source other than Off or Saved sends
// no colour from here.
void ControllerLEDMapping::SetColorSource(LedColorSource colorSource) {
    mColorSource = colorSource;
    if (colorSource == LedColorSource::Off) {
        ApplyColor(RgbColor{0, 0, 0});
    } else if (colorSource == LedColorSource::Saved) {
        ApplyColor(mSavedColor);
    }
    WriteSettings();
}

// The new colour is stored under any source but shown at once only when Saved is active.
void ControllerLEDMapping::SetSavedColor(RgbColor color) {
    mSavedColor = color;
    if (mColorSource == LedColorSource::Saved) {
        ApplyColor(mSavedColor);
    }
    WriteSettings();
}

} // namespace Kit
