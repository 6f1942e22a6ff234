/*
 * Passes half of a gamepad axis on as a proportional stick deflection. GetDirectionValue reads the
 * axis on the gamepads of the port, drops readings from the other half and returns the largest
 * remaining one, scaled so that full travel is 85. The settings methods store the axis and its
 * half beside the stick and direction, under an id made of the same values.
 */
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

constexpr const char* kSDLAxisDirectionToAxisDirectionMappingClass = "SDLAxisDirectionToAxisDirectionMapping";
constexpr float kSDLAxisDirectionToAxisDirectionMappingDeflection = 85.0f;
// The largest positive reading of SDL's 16-bit axis. The negative end is -32768, so full negative
// travel comes out a hair above 85.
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
    // Held until the method returns, so the handles stay open while the loop reads them. With no
    // manager the table is empty and the result is 0.
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        const float position = static_cast<float>(ReadGamepadAxis(gamepad, mControllerAxis));
        // Zero passes for both halves, which does no harm because it scales to 0.
        if ((mAxisDirection == AxisDirection::Positive && position < 0.0f) ||
            (mAxisDirection == AxisDirection::Negative && position > 0.0f)) {
            continue;
        }
        // A reading of 16384 gives 16384 * 85 / 32767, about 42.5. Taking the maximum instead of a
        // sum keeps two pads pushed the same way from going beyond one pad's range. No dead zone
        // is applied here, so small readings pass through.
        largest = std::max(
            largest, std::fabs(position * kSDLAxisDirectionToAxisDirectionMappingDeflection / kAxisMaximum));
    }
    return largest;
}

MappingSource SDLAxisDirectionToAxisDirectionMapping::GetSource() {
    return MappingSource::Gamepad;
}

std::string SDLAxisDirectionToAxisDirectionMapping::BuildMappingId() {
    // Port 0, stick 0, direction 1 and the negative half of axis 2 give "P0-S0-D1-SDLA2-ADN". The
    // last part keeps the two halves of an axis apart when both are bound to the same stick
    // direction.
    return Sprintf("P%d-S%d-D%d-SDLA%d-AD%s", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   mControllerAxis, mAxisDirection == AxisDirection::Positive ? "P" : "N");
}

void SDLAxisDirectionToAxisDirectionMapping::WriteSettings() {
    WriteAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kSDLAxisDirectionToAxisDirectionMappingClass),
        BuildMappingId(), kSDLAxisDirectionToAxisDirectionMappingClass, static_cast<std::int32_t>(mStick),
        static_cast<std::int32_t>(mDirection),
        {{"SDLControllerAxis", mControllerAxis},
         {"AxisDirection", static_cast<std::int32_t>(mAxisDirection)}});
}

void SDLAxisDirectionToAxisDirectionMapping::ClearSettings() {
    // Both extra names have to match those in WriteSettings, or part of the entry stays stored.
    ClearAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kSDLAxisDirectionToAxisDirectionMappingClass),
        BuildMappingId(), {"SDLControllerAxis", "AxisDirection"});
}

} // namespace Kit
