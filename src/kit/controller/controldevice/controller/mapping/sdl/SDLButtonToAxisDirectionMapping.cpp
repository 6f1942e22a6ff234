/*
 * Lets a gamepad button push a stick all the way in one direction. GetDirectionValue looks through
 * the port's gamepads and returns the full deflection as soon as one of them has the button down,
 * or 0 if none has. The settings methods pass the button number as the extra field to the shared
 * axis-mapping helpers.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"

#include "GamepadReads.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"
#include "PortGamepads.h"

namespace Kit {

namespace {

constexpr const char* kSDLButtonToAxisDirectionMappingClass = "SDLButtonToAxisDirectionMapping";
// A button has no travel, so this one value stands for held; it equals what the axis mapping
// returns for a reading of 32767.
constexpr float kSDLButtonToAxisDirectionMappingDeflection = 85.0f;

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
    // The result owns the manager's lock, so it needs a name: as a temporary inside a member
    // expression in the loop header it could be destroyed before the handles are read.
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        if (ReadGamepadButton(gamepad, mControllerButton)) {
            // One pressed gamepad is enough, since a second could not raise the value. Returning
            // early also releases the lock.
            return kSDLButtonToAxisDirectionMappingDeflection;
        }
    }
    return 0.0f;
}

MappingSource SDLButtonToAxisDirectionMapping::GetSource() {
    return MappingSource::Gamepad;
}

std::string SDLButtonToAxisDirectionMapping::BuildMappingId() {
    // Port 0, stick 1, direction 2 and button 11 give "P0-S1-D2-SDLB11".
    return Sprintf("P%d-S%d-D%d-SDLB%d", mPort, static_cast<int>(mStick), static_cast<int>(mDirection),
                   mControllerButton);
}

void SDLButtonToAxisDirectionMapping::WriteSettings() {
    WriteAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kSDLButtonToAxisDirectionMappingClass),
        BuildMappingId(), kSDLButtonToAxisDirectionMappingClass, static_cast<std::int32_t>(mStick),
        static_cast<std::int32_t>(mDirection), {{"SDLControllerButton", mControllerButton}});
}

void SDLButtonToAxisDirectionMapping::ClearSettings() {
    // BuildMappingId reads the current fields, so the entry has to be cleared before any of them
    // changes.
    ClearAxisDirectionMappingSettings(
        RequireMappingConsoleVariables(mConsoleVariables, kSDLButtonToAxisDirectionMappingClass),
        BuildMappingId(), {"SDLControllerButton"});
}

} // namespace Kit
