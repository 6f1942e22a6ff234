#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMapping.h"

#include <cstdint>
#include <string>

namespace Kit {

// A mapping from the controller's rumble to a gamepad's motors, with an intensity in percent for
// the low- and the high-frequency motor (50 is the default).
class ControllerRumbleMapping : public ControllerMapping {
  public:
    ControllerRumbleMapping(DeviceKind deviceKind, std::uint8_t port,
                            std::uint8_t lowFrequencyIntensityPercent,
                            std::uint8_t highFrequencyIntensityPercent);
    ~ControllerRumbleMapping() override;

    // Starts and stops the device's motors at the mapping's intensities.
    virtual void RumbleOn() = 0;
    virtual void RumbleOff() = 0;
    // Store the percent; a subclass also updates what it sends to the device. Neither writes the
    // settings.
    virtual void SetLowIntensity(std::uint8_t intensityPercent);
    virtual void SetHighIntensity(std::uint8_t intensityPercent);
    // "P<port>" followed by the source part of the concrete class.
    virtual std::string BuildMappingId() = 0;
    // Writes every value the mapping factories need under "gControllers.RumbleMappings.<id>." and
    // saves the console variables.
    virtual void WriteSettings() = 0;
    // Removes the keys WriteSettings writes and saves the console variables.
    virtual void ClearSettings() = 0;

    // Back to 50 percent through the virtual setters, so a subclass's device value follows.
    void RestoreLowIntensity();
    void RestoreHighIntensity();
    std::uint8_t GetLowIntensity() const { return mLowFrequencyIntensityPercent; }
    std::uint8_t GetHighIntensity() const { return mHighFrequencyIntensityPercent; }
    bool IsLowIntensityDefault() const { return mLowFrequencyIntensityPercent == kDefaultIntensityPercent; }
    bool IsHighIntensityDefault() const { return mHighFrequencyIntensityPercent == kDefaultIntensityPercent; }
    void SetPort(std::uint8_t port) { mPort = port; }

    static constexpr std::uint8_t kDefaultIntensityPercent = 50;

  protected:
    std::uint8_t mPort;
    std::uint8_t mLowFrequencyIntensityPercent;
    std::uint8_t mHighFrequencyIntensityPercent;
};

} // namespace Kit
