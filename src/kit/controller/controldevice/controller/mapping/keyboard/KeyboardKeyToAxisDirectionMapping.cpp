#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

namespace {

constexpr const char* kKeyboardKeyToAxisDirectionMappingClass = "KeyboardKeyToAxisDirectionMapping";
constexpr float kKeyboardKeyToAxisDirectionMappingDeflection = 85.0f;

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
    return mKeyPressed ? kKeyboardKeyToAxisDirectionMappingDeflection : 0.0f;
}

std::string KeyboardKeyToAxisDirectionMapping::BuildMappingId() {
    return Sprintf("P%d-S%d-D%d-KB%d", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   mKeyboardScancode);
}

MappingSource KeyboardKeyToAxisDirectionMapping::GetSource() {
    return MappingSource::Keyboard;
}

void KeyboardKeyToAxisDirectionMapping::WriteSettings() {
    WriteAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kKeyboardKeyToAxisDirectionMappingClass),
        BuildMappingId(), kKeyboardKeyToAxisDirectionMappingClass, static_cast<std::int32_t>(mStick),
        static_cast<std::int32_t>(mDirection), {{"KeyboardScancode", mKeyboardScancode}});
}

void KeyboardKeyToAxisDirectionMapping::ClearSettings() {
    ClearAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kKeyboardKeyToAxisDirectionMappingClass),
        BuildMappingId(), {"KeyboardScancode"});
}

} // namespace Kit
