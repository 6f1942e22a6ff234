/*
 * Drives the rumble motors of the gamepads on one port at two strengths, one for low and one for
 * high frequency. Each strength exists twice: as a percentage, which WriteSettings saves, and as a
 * 16-bit motor value, which RumbleOn sends to SDL. The constructor and the two setters derive the
 * motor value from the percentage through MotorValue, so the two must be changed together.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"
#include "PortGamepads.h"

#include <SDL3/SDL_gamepad.h>

#include <cmath>

namespace Kit {

namespace {

constexpr const char* kSDLRumbleMappingClass = "SDLRumbleMapping";

// Callers keep to 0 to 100; a larger byte is held at full strength rather than overflowing.
std::uint16_t MotorValue(std::uint8_t percent) {
    const float value = std::trunc(static_cast<float>(percent) / 100.0f * 65535.0f);
    return value >= 65535.0f ? std::uint16_t{65535} : static_cast<std::uint16_t>(value);
}

} // namespace

SDLRumbleMapping::SDLRumbleMapping(std::uint8_t port, std::uint8_t lowFrequencyIntensityPercent,
                                   std::uint8_t highFrequencyIntensityPercent,
                                   std::shared_ptr<ControlDeck> controlDeck,
                                   std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerRumbleMapping(DeviceKind::Gamepad, port, lowFrequencyIntensityPercent,
                              highFrequencyIntensityPercent),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)),
      mLowFrequencyIntensity(MotorValue(lowFrequencyIntensityPercent)),
      mHighFrequencyIntensity(MotorValue(highFrequencyIntensityPercent)) {}

SDLRumbleMapping::~SDLRumbleMapping() = default;

std::string SDLRumbleMapping::GetDeviceLabel() {
    return "SDL Gamepad";
}

void SDLRumbleMapping::RumbleOn() {
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        // Duration 0: on until RumbleOff.
        SDL_RumbleGamepad(gamepad, mLowFrequencyIntensity, mHighFrequencyIntensity, 0);
    }
}

// Looks the port's gamepads up anew and sends zero to both motors, which ends the open-ended
// rumble begun by RumbleOn.
void SDLRumbleMapping::RumbleOff() {
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        SDL_RumbleGamepad(gamepad, 0, 0, 0);
    }
}

// The base class gets the percentage and this class the motor value; leaving out either would make
// the saved and the felt strength differ. A rumble already running keeps its strength until
// RumbleOn is called again.
void SDLRumbleMapping::SetLowIntensity(std::uint8_t intensityPercent) {
    ControllerRumbleMapping::SetLowIntensity(intensityPercent);
    mLowFrequencyIntensity = MotorValue(intensityPercent);
}

void SDLRumbleMapping::SetHighIntensity(std::uint8_t intensityPercent) {
    ControllerRumbleMapping::SetHighIntensity(intensityPercent);
    mHighFrequencyIntensity = MotorValue(intensityPercent);
}

std::string SDLRumbleMapping::BuildMappingId() {
    return Sprintf("P%d", mPort);
}

void SDLRumbleMapping::WriteSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kSDLRumbleMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = RumbleMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "RumbleMappingClass").c_str(),
                        kSDLRumbleMappingClass);
    // The percentage is saved because the motor value does not convert back exactly: 50 becomes
    // 32767, which is 49.999 percent and would truncate to 49.
    variables.SetInteger(GetMappingSettingKey(prefix, id, "LowFrequencyIntensity").c_str(),
                         mLowFrequencyIntensityPercent);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "HighFrequencyIntensity").c_str(),
                         mHighFrequencyIntensityPercent);
    variables.Save();
}

void SDLRumbleMapping::ClearSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kSDLRumbleMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = RumbleMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "RumbleMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "LowFrequencyIntensity").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "HighFrequencyIntensity").c_str());
    variables.Save();
}

} // namespace Kit
