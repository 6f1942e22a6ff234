#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

namespace {

constexpr const char* kMouseButtonToAxisDirectionMappingClass = "MouseButtonToAxisDirectionMapping";
constexpr float kMouseButtonToAxisDirectionMappingDeflection = 85.0f;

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
    return mButtonPressed ? kMouseButtonToAxisDirectionMappingDeflection : 0.0f;
}

std::string MouseButtonToAxisDirectionMapping::BuildMappingId() {
    return Sprintf("P%d-S%d-D%d-MOUSE%d", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   static_cast<int>(mButton));
}

MappingSource MouseButtonToAxisDirectionMapping::GetSource() {
    return MappingSource::Mouse;
}

void MouseButtonToAxisDirectionMapping::WriteSettings() {
    WriteAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kMouseButtonToAxisDirectionMappingClass),
        BuildMappingId(), kMouseButtonToAxisDirectionMappingClass, static_cast<std::int32_t>(mStick),
        static_cast<std::int32_t>(mDirection), {{"MouseButton", static_cast<std::int32_t>(mButton)}});
}

void MouseButtonToAxisDirectionMapping::ClearSettings() {
    ClearAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kMouseButtonToAxisDirectionMappingClass),
        BuildMappingId(), {"MouseButton"});
}

} // namespace Kit
