#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

namespace {

constexpr const char* kKeyboardKeyToButtonMappingClass = "KeyboardKeyToButtonMapping";

} // namespace

KeyboardKeyToButtonMapping::KeyboardKeyToButtonMapping(std::uint8_t port, std::uint16_t buttonBits,
                                                       std::int32_t keyboardScancode,
                                                       std::shared_ptr<ControlDeck> controlDeck,
                                                       std::shared_ptr<Window> window,
                                                       std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Keyboard),
      KeyboardKeyToAnyMapping(keyboardScancode, std::move(window)),
      ControllerButtonMapping(DeviceKind::Keyboard, port, buttonBits, controlDeck),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

KeyboardKeyToButtonMapping::~KeyboardKeyToButtonMapping() = default;

void KeyboardKeyToButtonMapping::ApplyToButtons(std::uint16_t& buttons) {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->KeyboardGameInputBlocked()) {
        return;
    }
    if (mKeyPressed) {
        buttons |= mButtonBits;
    }
}

MappingSource KeyboardKeyToButtonMapping::GetSource() {
    return MappingSource::Keyboard;
}

std::string KeyboardKeyToButtonMapping::BuildMappingId() {
    return Sprintf("P%d-B%d-KB%d", mPort, mButtonBits, mKeyboardScancode);
}

void KeyboardKeyToButtonMapping::WriteSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kKeyboardKeyToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str(),
                        kKeyboardKeyToButtonMappingClass);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Bitmask").c_str(), mButtonBits);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "KeyboardScancode").c_str(), mKeyboardScancode);
    variables.Save();
}

void KeyboardKeyToButtonMapping::ClearSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kKeyboardKeyToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Bitmask").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "KeyboardScancode").c_str());
    variables.Save();
}

} // namespace Kit
