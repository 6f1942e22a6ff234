/*
 * Treats half of a gamepad axis as a button that is pressed once the axis passes a threshold.
 * ApplyToButtons picks the percentage for the kind of axis, turns it into SDL's axis units and
 * compares it with each gamepad of the port. A reading beyond the threshold in the mapped
 * direction merges the bits into the caller's mask. The settings methods store the bits, the axis
 * and its half, but not the threshold, which comes from the deck's global SDL settings.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"

#include "GamepadReads.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/controller/physicaldevice/GlobalSDLDeviceSettings.h"
#include "kit/utils/StringHelper.h"
#include "PortGamepads.h"

namespace Kit {

namespace {

constexpr const char* kSDLAxisDirectionToButtonMappingClass = "SDLAxisDirectionToButtonMapping";
// Full travel in SDL's axis units. Despite the name it scales the trigger threshold too.
constexpr float kStickAxisMaximum = 32767.0f;

} // namespace

SDLAxisDirectionToButtonMapping::SDLAxisDirectionToButtonMapping(
    std::uint8_t port, std::uint16_t buttonBits, std::int32_t sdlControllerAxis, AxisDirection axisDirection,
    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Gamepad),
      ControllerButtonMapping(DeviceKind::Gamepad, port, buttonBits, controlDeck),
      SDLAxisDirectionToAnyMapping(sdlControllerAxis, axisDirection),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

SDLAxisDirectionToButtonMapping::~SDLAxisDirectionToButtonMapping() = default;

std::string SDLAxisDirectionToButtonMapping::BuildMappingId() {
    // Port 0, bits 32 and the positive half of axis 5 give "P0-B32-SDLA5-ADP". Without the P or N,
    // the two halves of an axis bound to one button would overwrite each other's settings.
    return Sprintf("P%d-B%d-SDLA%d-AD%s", mPort, mButtonBits, mControllerAxis,
                   mAxisDirection == AxisDirection::Positive ? "P" : "N");
}

void SDLAxisDirectionToButtonMapping::ApplyToButtons(std::uint16_t& buttons) {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->GamepadGameInputBlocked()) {
        return;
    }
    // This default stays in force when the deck has no global settings, or when the axis is
    // neither a stick nor a trigger.
    std::int32_t percent = GlobalSDLDeviceSettings::kDefaultThresholdPercentage;
    if (const std::shared_ptr<GlobalSDLDeviceSettings> settings =
            mControlDeck->GetGlobalSDLDeviceSettings()) {
        if (AxisIsStick()) {
            percent = settings->GetStickAxisThresholdPercentage();
        } else if (AxisIsTrigger()) {
            percent = settings->GetTriggerAxisThresholdPercentage();
        }
    }
    // 25 percent gives 0.25 * 32767 = 8191.75, so a reading of 8192 presses and 8191 does not.
    const float threshold = static_cast<float>(percent) / 100.0f * kStickAxisMaximum;

    // The threshold is already worked out here, so the gamepad lock covers the axis reads and not
    // the settings lookup.
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        const float position = static_cast<float>(ReadGamepadAxis(gamepad, mControllerAxis));
        // The comparison is strict, so even at 0 percent an axis resting at exactly 0 does not
        // press. The negative half uses the mirrored threshold.
        if ((mAxisDirection == AxisDirection::Positive && position > threshold) ||
            (mAxisDirection == AxisDirection::Negative && position < -threshold)) {
            // Setting the same bits again for a second gamepad changes nothing, so the loop can
            // simply run on.
            buttons |= mButtonBits;
        }
    }
}

MappingSource SDLAxisDirectionToButtonMapping::GetSource() {
    return MappingSource::Gamepad;
}

void SDLAxisDirectionToButtonMapping::WriteSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kSDLAxisDirectionToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str(),
                        kSDLAxisDirectionToButtonMappingClass);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Bitmask").c_str(), mButtonBits);
    // The axis number is stored as it is, without a range check; ReadGamepadAxis deals with
    // numbers outside SDL's range when the axis is read.
    variables.SetInteger(GetMappingSettingKey(prefix, id, "SDLControllerAxis").c_str(), mControllerAxis);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "AxisDirection").c_str(),
                         static_cast<std::int32_t>(mAxisDirection));
    variables.Save();
}

void SDLAxisDirectionToButtonMapping::ClearSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kSDLAxisDirectionToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    // The class name, the bitmask and both axis fields go together; a field added to WriteSettings
    // needs its own line here.
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Bitmask").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "SDLControllerAxis").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "AxisDirection").c_str());
    variables.Save();
}

} // namespace Kit
