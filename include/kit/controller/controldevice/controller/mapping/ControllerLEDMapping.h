#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMapping.h"

#include <cstdint>
#include <string>

namespace Kit {

// A mapping from the controller's LED colour to a gamepad's LED.
class ControllerLEDMapping : public ControllerMapping {
  public:
    ControllerLEDMapping(DeviceKind deviceKind, std::uint8_t port, LedColorSource colorSource,
                         RgbColor savedColor);
    ~ControllerLEDMapping() override;

    // Shows the colour on the device.
    virtual void ApplyColor(RgbColor color) = 0;
    // "P<port>" followed by the source part of the concrete class.
    virtual std::string BuildMappingId() = 0;
    // Writes every value the mapping factories need under "gControllers.LEDMappings.<id>." and saves
    // the console variables.
    virtual void WriteSettings() = 0;
    // Removes the keys WriteSettings writes and saves the console variables.
    virtual void ClearSettings() = 0;

    // Off shows black now, Saved shows the saved colour now, Passed waits for the controller's
    // colour; then the settings are written.
    void SetColorSource(LedColorSource colorSource);
    LedColorSource GetColorSource() const { return mColorSource; }
    // Shows the colour at once only while the source is Saved; the settings are written either way.
    void SetSavedColor(RgbColor color);
    RgbColor GetSavedColor() const { return mSavedColor; }
    void SetPort(std::uint8_t port) { mPort = port; }

  protected:
    std::uint8_t mPort;
    LedColorSource mColorSource;
    RgbColor mSavedColor;
};

} // namespace Kit
