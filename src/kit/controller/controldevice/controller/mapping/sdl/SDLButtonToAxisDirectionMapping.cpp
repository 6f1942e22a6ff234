#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"

#include "GamepadReads.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"
#include "PortGamepads.h"

namespace Kit {

namespace {

constexpr const char* kClassName = "SDLButtonToAxisDirectionMapping";
constexpr float kFullDeflection = 85.0f;

} // namespace

SDLButtonToAxisDirectionMapping::SDLButtonToAxisDirectionMapping(
    std::uint8_t port, StickId stick, StickDirection direction, std::int32_t sdlControllerButton,
    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Gamepad),
      ControllerAxisDirectionMapping(DeviceKind::Gamepad, port, stick, direction, controlDeck),
      SDLButtonToAnyMapping(sdlControllerButton), mConsoleVariables(std::move(consoleVariables)),
      mControlDeck(std::move(controlDeck)) {}

SDLButtonToAxisDirectionMapping::~SDLButtonToAxisDirectionMapping() = default;

float SDLButtonToAxisDirectionMapping::GetDirectionValue() {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->GamepadGameInputBlocked()) {
        return 0.0f;
    }
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        if (ReadGamepadButton(gamepad, mControllerButton)) {
            return kFullDeflection;
        }
    }
    return 0.0f;
}

MappingSource SDLButtonToAxisDirectionMapping::GetSource() {
    return MappingSource::Gamepad;
}

std::string SDLButtonToAxisDirectionMapping::BuildMappingId() {
    return Sprintf("P%d-S%d-D%d-SDLB%d", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   mControllerButton);
}

void SDLButtonToAxisDirectionMapping::WriteSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kClassName);
    const std::string id = BuildMappingId();
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "AxisDirectionMappingClass").c_str(), kClassName);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Stick").c_str(),
                         static_cast<std::int32_t>(mStick));
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Direction").c_str(),
                         static_cast<std::int32_t>(mDirection));
    variables.SetInteger(GetMappingSettingKey(prefix, id, "SDLControllerButton").c_str(), mControllerButton);
    variables.Save();
}

void SDLButtonToAxisDirectionMapping::ClearSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kClassName);
    const std::string id = BuildMappingId();
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Stick").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Direction").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "AxisDirectionMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "SDLControllerButton").c_str());
    variables.Save();
}

} // namespace Kit
