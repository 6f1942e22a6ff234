#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

namespace {

constexpr const char* kClassName = "MouseButtonToAxisDirectionMapping";
constexpr float kFullDeflection = 85.0f;

} // namespace

MouseButtonToAxisDirectionMapping::MouseButtonToAxisDirectionMapping(
    std::uint8_t port, StickId stick, StickDirection direction, MouseButton button,
    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Mouse), MouseButtonToAnyMapping(button),
      ControllerAxisDirectionMapping(DeviceKind::Mouse, port, stick, direction, controlDeck),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

MouseButtonToAxisDirectionMapping::~MouseButtonToAxisDirectionMapping() = default;

float MouseButtonToAxisDirectionMapping::GetDirectionValue() {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->MouseGameInputBlocked()) {
        return 0.0f;
    }
    return mButtonPressed ? kFullDeflection : 0.0f;
}

std::string MouseButtonToAxisDirectionMapping::BuildMappingId() {
    return Sprintf("P%d-S%d-D%d-MOUSE%d", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   static_cast<int>(mButton));
}

MappingSource MouseButtonToAxisDirectionMapping::GetSource() {
    return MappingSource::Mouse;
}

void MouseButtonToAxisDirectionMapping::WriteSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kClassName);
    const std::string id = BuildMappingId();
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "AxisDirectionMappingClass").c_str(), kClassName);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Stick").c_str(),
                         static_cast<std::int32_t>(mStick));
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Direction").c_str(),
                         static_cast<std::int32_t>(mDirection));
    variables.SetInteger(GetMappingSettingKey(prefix, id, "MouseButton").c_str(),
                         static_cast<std::int32_t>(mButton));
    variables.Save();
}

void MouseButtonToAxisDirectionMapping::ClearSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kClassName);
    const std::string id = BuildMappingId();
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Stick").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Direction").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "AxisDirectionMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "MouseButton").c_str());
    variables.Save();
}

} // namespace Kit
