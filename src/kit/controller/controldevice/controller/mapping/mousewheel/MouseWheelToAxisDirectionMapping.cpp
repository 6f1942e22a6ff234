/*
 * Turns wheel movement into a stick deflection that is either full or zero. GetDirectionValue asks
 * the deck's wheel handler for the buffered movement in this mapping's direction and treats a
 * value above zero as held. The settings methods hand the stick, the direction and the wheel
 * direction to the shared axis-mapping helpers under the id from BuildMappingId.
 */
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToAxisDirectionMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

namespace {

constexpr const char* kMouseWheelToAxisDirectionMappingClass = "MouseWheelToAxisDirectionMapping";
constexpr float kMouseWheelToAxisDirectionMappingDeflection = 85.0f;

} // namespace

MouseWheelToAxisDirectionMapping::MouseWheelToAxisDirectionMapping(
    std::uint8_t port, StickId stick, StickDirection direction, WheelDirection wheelDirection,
    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Mouse), MouseWheelToAnyMapping(wheelDirection),
      ControllerAxisDirectionMapping(DeviceKind::Mouse, port, stick, direction, controlDeck),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

MouseWheelToAxisDirectionMapping::~MouseWheelToAxisDirectionMapping() = default;

// One notch leaves 1.0 in the buffer and holds the stick for a single update; three notches leave
// 3.0, which drains through 2.0 and 1.0, so the stick stays at 85 for three updates.
float MouseWheelToAxisDirectionMapping::GetDirectionValue() {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->MouseGameInputBlocked()) {
        return 0.0f;
    }
    // The buffer only decides how long the stick is held, not how far.
    return mControlDeck->GetWheelHandler()->GetBufferedDirectionValue(mWheelDirection) > 0.0f
               ? kMouseWheelToAxisDirectionMappingDeflection
               : 0.0f;
}

std::string MouseWheelToAxisDirectionMapping::BuildMappingId() {
    // Port 0, stick 0, direction 1 and wheel direction 2 give "P0-S0-D1-WHEEL2".
    return Sprintf("P%d-S%d-D%d-WHEEL%d", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   static_cast<int>(mWheelDirection));
}

MappingSource MouseWheelToAxisDirectionMapping::GetSource() {
    return MappingSource::Mouse;
}

void MouseWheelToAxisDirectionMapping::WriteSettings() {
    // The wheel direction goes in as the one extra field, next to the stick and direction that are
    // passed as separate arguments.
    WriteAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kMouseWheelToAxisDirectionMappingClass),
        BuildMappingId(), kMouseWheelToAxisDirectionMappingClass, static_cast<std::int32_t>(mStick),
        static_cast<std::int32_t>(mDirection),
        {{"WheelDirection", static_cast<std::int32_t>(mWheelDirection)}});
}

void MouseWheelToAxisDirectionMapping::ClearSettings() {
    // The extra field is named again here because the helper is given names without values; it has
    // to be the same name that WriteSettings passes.
    ClearAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kMouseWheelToAxisDirectionMappingClass),
        BuildMappingId(), {"WheelDirection"});
}

} // namespace Kit
