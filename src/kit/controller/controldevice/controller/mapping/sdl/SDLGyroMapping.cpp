/*
 * Turns the motion of a port's gamepad into the x and y of a gyro, measured from a stored neutral
 * reading and scaled by a sensitivity. ApplyToGyro and Calibrate both take a fresh reading through
 * ReadFirstGyro; Calibrate keeps it as the neutral that ApplyToGyro later subtracts. WriteSettings
 * and ClearSettings store and remove the values under keys built from the port, so a calibration
 * lasts only in memory until WriteSettings runs.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"
#include "PortGamepads.h"

#include <SDL3/SDL_gamepad.h>

#include <array>
#include <optional>

namespace Kit {

namespace {

constexpr const char* kSDLGyroMappingClass = "SDLGyroMapping";

// Pitch, yaw and roll of the port's first gamepad with a gyroscope, enabled for the read.
std::optional<std::array<float, 3>> ReadFirstGyro(const std::shared_ptr<ControlDeck>& controlDeck,
                                                  std::uint8_t port) {
    const PortGamepads pads = GetPortGamepads(controlDeck, port);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        // Gamepads without a gyroscope are passed over, so a second one on the port can still
        // supply the motion.
        if (!SDL_GamepadHasSensor(gamepad, SDL_SENSOR_GYRO)) {
            continue;
        }
        // SDL leaves gamepad sensors off until asked. Asking before the read covers a gamepad that
        // was connected later.
        SDL_SetGamepadSensorEnabled(gamepad, SDL_SENSOR_GYRO, true);
        // If SDL cannot fill the array, these zeros stand as the reading; nullopt is kept for a
        // port with no gyroscope.
        std::array<float, 3> reading = {0.0f, 0.0f, 0.0f};
        SDL_GetGamepadSensorData(gamepad, SDL_SENSOR_GYRO, reading.data(), static_cast<int>(reading.size()));
        return reading;
    }
    return std::nullopt;
}

} // namespace

SDLGyroMapping::SDLGyroMapping(std::uint8_t port, std::shared_ptr<ControlDeck> controlDeck,
                               std::shared_ptr<ConsoleVariable> consoleVariables, float sensitivity,
                               float neutralPitch, float neutralYaw, float neutralRoll)
    : ControllerInputMapping(DeviceKind::Gamepad),
      ControllerGyroMapping(DeviceKind::Gamepad, port, sensitivity),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)),
      mNeutralPitch(neutralPitch), mNeutralYaw(neutralYaw), mNeutralRoll(neutralRoll) {}

SDLGyroMapping::~SDLGyroMapping() = default;

// Pitch drives x and yaw drives y; roll plays no part. With pitch 0.5, neutral pitch 0.1 and
// sensitivity 2, x is (0.5 - 0.1) * 2 = 0.8. Both outputs are cleared first, so blocked input or
// an absent gyroscope yields no motion instead of the caller's old values.
void SDLGyroMapping::ApplyToGyro(float& x, float& y) {
    x = 0.0f;
    y = 0.0f;
    if (!mControlDeck || mControlDeck->GamepadGameInputBlocked()) {
        return;
    }
    if (const auto reading = ReadFirstGyro(mControlDeck, mPort)) {
        x = ((*reading)[0] - mNeutralPitch) * mSensitivity;
        y = ((*reading)[1] - mNeutralYaw) * mSensitivity;
    }
}

// With no gyroscope on the port the neutral falls back to 0, which drops any earlier calibration.
void SDLGyroMapping::Calibrate() {
    const auto reading = ReadFirstGyro(mControlDeck, mPort);
    mNeutralPitch = reading ? (*reading)[0] : 0.0f;
    mNeutralYaw = reading ? (*reading)[1] : 0.0f;
    mNeutralRoll = reading ? (*reading)[2] : 0.0f;
}

// Port 0 gives "P0". The port is the whole id, so two gyro mappings on one port share the same
// keys.
std::string SDLGyroMapping::BuildMappingId() {
    return Sprintf("P%d", mPort);
}

std::string SDLGyroMapping::GetDeviceLabel() {
    return "SDL Gamepad";
}

void SDLGyroMapping::WriteSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kSDLGyroMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = GyroMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "GyroMappingClass").c_str(), kSDLGyroMappingClass);
    variables.SetFloat(GetMappingSettingKey(prefix, id, "Sensitivity").c_str(), mSensitivity);
    variables.SetFloat(GetMappingSettingKey(prefix, id, "NeutralPitch").c_str(), mNeutralPitch);
    variables.SetFloat(GetMappingSettingKey(prefix, id, "NeutralYaw").c_str(), mNeutralYaw);
    variables.SetFloat(GetMappingSettingKey(prefix, id, "NeutralRoll").c_str(), mNeutralRoll);
    variables.Save();
}

// Must name the same keys as WriteSettings; a key missing here would stay behind in the saved
// settings.
void SDLGyroMapping::ClearSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kSDLGyroMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = GyroMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "GyroMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Sensitivity").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "NeutralPitch").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "NeutralYaw").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "NeutralRoll").c_str());
    variables.Save();
}

} // namespace Kit
