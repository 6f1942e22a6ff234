#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Kit {

// A mapping from a gamepad's gyro sensor to the controller's gyro values, with a sensitivity the
// user sets in percent (100 is neutral).
class ControllerGyroMapping : virtual public ControllerInputMapping {
  public:
    // The percent is the sensitivity times 100, truncated toward zero (and kept within 0 to 255).
    ControllerGyroMapping(DeviceKind deviceKind, std::uint8_t port, float sensitivity);
    ~ControllerGyroMapping() override;

    // Sets the controller's gyro values from this mapping's scaled reading.
    virtual void ApplyToGyro(float& x, float& y) = 0;
    // Writes every value the mapping factories need under "gControllers.GyroMappings.<id>." and
    // saves the console variables.
    virtual void WriteSettings() = 0;
    // Removes the keys WriteSettings writes and saves the console variables.
    virtual void ClearSettings() = 0;
    // Takes the current reading as the resting position.
    virtual void Calibrate() = 0;
    // "P<port>" followed by the source part of the concrete class.
    virtual std::string BuildMappingId() = 0;

    // Sensitivity = percent / 100, then the settings are written.
    void SetSensitivityPercent(std::uint8_t percent);
    // Back to 100 percent, then the settings are written.
    void RestoreSensitivity();
    std::uint8_t GetSensitivityPercent() const { return mSensitivityPercent; }
    float GetSensitivity() const { return mSensitivity; }
    bool IsSensitivityDefault() const { return mSensitivityPercent == 100; }
    void SetPort(std::uint8_t port) { mPort = port; }

  protected:
    std::uint8_t mPort;
    std::uint8_t mSensitivityPercent;
    float mSensitivity;
};

} // namespace Kit
