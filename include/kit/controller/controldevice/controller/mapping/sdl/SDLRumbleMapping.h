#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// The controller's rumble on the motors of every gamepad of the port. The game switches it from
// its own threads, so the handles are used under the device manager's lock.
class SDLRumbleMapping : public ControllerRumbleMapping {
  public:
    SDLRumbleMapping(std::uint8_t port, std::uint8_t lowFrequencyIntensityPercent,
                     std::uint8_t highFrequencyIntensityPercent, std::shared_ptr<ControlDeck> controlDeck,
                     std::shared_ptr<ConsoleVariable> consoleVariables);
    ~SDLRumbleMapping() override;

    // "SDL Gamepad".
    std::string GetDeviceLabel() override;
    // Runs the motors at the mapping's intensities until RumbleOff.
    void RumbleOn() override;
    void RumbleOff() override;
    // The percent and SDL's value for it, trunc(percent / 100 * 65535): 50 gives 32767.
    void SetLowIntensity(std::uint8_t intensityPercent) override;
    void SetHighIntensity(std::uint8_t intensityPercent) override;
    // "P<port>".
    std::string BuildMappingId() override;
    // The class name, "LowFrequencyIntensity" and "HighFrequencyIntensity", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

    std::uint16_t GetLowFrequencyIntensity() const { return mLowFrequencyIntensity; }
    std::uint16_t GetHighFrequencyIntensity() const { return mHighFrequencyIntensity; }

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
    std::uint16_t mLowFrequencyIntensity;
    std::uint16_t mHighFrequencyIntensity;
};

} // namespace Kit
