#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

namespace {

constexpr const char* kClassName = "KeyboardKeyToAxisDirectionMapping";
constexpr float kFullDeflection = 85.0f;

} // namespace

KeyboardKeyToAxisDirectionMapping::KeyboardKeyToAxisDirectionMapping(
    std::uint8_t port, StickId stick, StickDirection direction, std::int32_t keyboardScancode,
    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window,
    std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Keyboard),
      KeyboardKeyToAnyMapping(keyboardScancode, std::move(window)),
      ControllerAxisDirectionMapping(DeviceKind::Keyboard, port, stick, direction, controlDeck),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

KeyboardKeyToAxisDirectionMapping::~KeyboardKeyToAxisDirectionMapping() = default;

float KeyboardKeyToAxisDirectionMapping::GetDirectionValue() {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->KeyboardGameInputBlocked()) {
        return 0.0f;
    }
    return mKeyPressed ? kFullDeflection : 0.0f;
}

std::string KeyboardKeyToAxisDirectionMapping::BuildMappingId() {
    return Sprintf("P%d-S%d-D%d-KB%d", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   mKeyboardScancode);
}

MappingSource KeyboardKeyToAxisDirectionMapping::GetSource() {
    return MappingSource::Keyboard;
}

void KeyboardKeyToAxisDirectionMapping::WriteSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kClassName);
    const std::string id = BuildMappingId();
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "AxisDirectionMappingClass").c_str(), kClassName);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Stick").c_str(),
                         static_cast<std::int32_t>(mStick));
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Direction").c_str(),
                         static_cast<std::int32_t>(mDirection));
    variables.SetInteger(GetMappingSettingKey(prefix, id, "KeyboardScancode").c_str(), mKeyboardScancode);
    variables.Save();
}

void KeyboardKeyToAxisDirectionMapping::ClearSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kClassName);
    const std::string id = BuildMappingId();
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Stick").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Direction").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "AxisDirectionMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "KeyboardScancode").c_str());
    variables.Save();
}

} // namespace Kit
