#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerGyroMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// The gyroscope of the port's first gamepad that has one, as the controller's two gyro values:
// pitch and yaw relative to a neutral pose, times the sensitivity. Angular rates are SDL's radians
// per second.
class SDLGyroMapping : public ControllerGyroMapping {
  public:
    SDLGyroMapping(std::uint8_t port, std::shared_ptr<ControlDeck> controlDeck,
                   std::shared_ptr<ConsoleVariable> consoleVariables, float sensitivity, float neutralPitch,
                   float neutralYaw, float neutralRoll);
    ~SDLGyroMapping() override;

    // Sets x from the pitch and y from the yaw (roll is read but unused); both 0 while the deck
    // blocks gamepad input or no gamepad of the port has a gyroscope. Enables the sensor each time.
    void ApplyToGyro(float& x, float& y) override;
    // The class name and the floats "Sensitivity", "NeutralPitch", "NeutralYaw", "NeutralRoll",
    // then a save.
    void WriteSettings() override;
    void ClearSettings() override;
    // The current reading becomes the neutral pose, whether or not input is blocked; with no
    // gyroscope on the port the neutral pose becomes 0. Writes no settings.
    void Calibrate() override;
    // "P<port>".
    std::string BuildMappingId() override;
    // "SDL Gamepad".
    std::string GetDeviceLabel() override;

    float GetNeutralPitch() const { return mNeutralPitch; }
    float GetNeutralYaw() const { return mNeutralYaw; }
    float GetNeutralRoll() const { return mNeutralRoll; }

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
    float mNeutralPitch;
    float mNeutralYaw;
    float mNeutralRoll;
};

} // namespace Kit
