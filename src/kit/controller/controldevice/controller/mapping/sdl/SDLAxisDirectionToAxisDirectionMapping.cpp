#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"

#include "GamepadReads.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"
#include "PortGamepads.h"

#include <algorithm>
#include <cmath>

namespace Kit {

namespace {

constexpr const char* kClassName = "SDLAxisDirectionToAxisDirectionMapping";
constexpr float kFullDeflection = 85.0f;
constexpr float kAxisMaximum = 32767.0f;

} // namespace

SDLAxisDirectionToAxisDirectionMapping::SDLAxisDirectionToAxisDirectionMapping(
    std::uint8_t port, StickId stick, StickDirection direction, std::int32_t sdlControllerAxis,
    AxisDirection axisDirection, std::shared_ptr<ControlDeck> controlDeck,
    std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Gamepad),
      ControllerAxisDirectionMapping(DeviceKind::Gamepad, port, stick, direction, controlDeck),
      SDLAxisDirectionToAnyMapping(sdlControllerAxis, axisDirection),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

SDLAxisDirectionToAxisDirectionMapping::~SDLAxisDirectionToAxisDirectionMapping() = default;

float SDLAxisDirectionToAxisDirectionMapping::GetDirectionValue() {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->GamepadGameInputBlocked()) {
        return 0.0f;
    }
    float largest = 0.0f;
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        const float position = static_cast<float>(ReadGamepadAxis(gamepad, mControllerAxis));
        if ((mAxisDirection == AxisDirection::Positive && position < 0.0f) ||
            (mAxisDirection == AxisDirection::Negative && position > 0.0f)) {
            continue;
        }
        largest = std::max(largest, std::fabs(position * kFullDeflection / kAxisMaximum));
    }
    return largest;
}

MappingSource SDLAxisDirectionToAxisDirectionMapping::GetSource() {
    return MappingSource::Gamepad;
}

std::string SDLAxisDirectionToAxisDirectionMapping::BuildMappingId() {
    return Sprintf("P%d-S%d-D%d-SDLA%d-AD%s", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   mControllerAxis, mAxisDirection == AxisDirection::Positive ? "P" : "N");
}

void SDLAxisDirectionToAxisDirectionMapping::WriteSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kClassName);
    const std::string id = BuildMappingId();
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "AxisDirectionMappingClass").c_str(), kClassName);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Stick").c_str(),
                         static_cast<std::int32_t>(mStick));
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Direction").c_str(),
                         static_cast<std::int32_t>(mDirection));
    variables.SetInteger(GetMappingSettingKey(prefix, id, "SDLControllerAxis").c_str(), mControllerAxis);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "AxisDirection").c_str(),
                         static_cast<std::int32_t>(mAxisDirection));
    variables.Save();
}

void SDLAxisDirectionToAxisDirectionMapping::ClearSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kClassName);
    const std::string id = BuildMappingId();
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Stick").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Direction").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "AxisDirectionMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "SDLControllerAxis").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "AxisDirection").c_str());
    variables.Save();
}

} // namespace Kit
