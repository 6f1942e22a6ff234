/*
 * Presses controller button bits while the wheel moves in the mapped direction. ApplyToButtons
 * compares that direction with the two the wheel handler worked out in its last update, one for
 * each axis, and merges the bits into the caller's mask on a match. The mapping keeps no pressed
 * state of its own, so the handler has to be updated before the buttons are gathered. The settings
 * methods write and clear one entry whose id comes from the port, bits and wheel direction.
 */
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToButtonMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

namespace {

constexpr const char* kMouseWheelToButtonMappingClass = "MouseWheelToButtonMapping";

// Only a real movement presses: None is what both axes report in every update without movement,
// and Unknown (or a number from a hand-edited file) is never reported.
bool IsMovement(WheelDirection direction) {
    return direction == WheelDirection::Left || direction == WheelDirection::Right ||
           direction == WheelDirection::Up || direction == WheelDirection::Down;
}

} // namespace

// The deck parameter is used twice: first for the button base, then moved into the member. Bases
// are initialized first, so the base never sees a moved-from pointer.
MouseWheelToButtonMapping::MouseWheelToButtonMapping(std::uint8_t port, std::uint16_t buttonBits,
                                                     WheelDirection wheelDirection,
                                                     std::shared_ptr<ControlDeck> controlDeck,
                                                     std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Mouse), MouseWheelToAnyMapping(wheelDirection),
      ControllerButtonMapping(DeviceKind::Mouse, port, buttonBits, controlDeck),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

MouseWheelToButtonMapping::~MouseWheelToButtonMapping() = default;

void MouseWheelToButtonMapping::ApplyToButtons(std::uint16_t& buttons) {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->MouseGameInputBlocked()) {
        return;
    }
    // These are the directions of the current movement, not the buffered value that the stick
    // mapping reads, so a fast flick does not keep the button down after the wheel stops.
    const WheelDirections directions = mControlDeck->GetWheelHandler()->GetDirections();
    // Both axes are checked, so a diagonal movement reported as Left and Up triggers a Left
    // mapping and an Up mapping in the same update.
    if (IsMovement(mWheelDirection) && (mWheelDirection == directions.x || mWheelDirection == directions.y)) {
        buttons |= mButtonBits;
    }
}

MappingSource MouseWheelToButtonMapping::GetSource() {
    return MappingSource::Mouse;
}

std::string MouseWheelToButtonMapping::BuildMappingId() {
    // Port 1, bits 16 and wheel direction 0 give "P1-B16-WHEEL0". Two mappings that agree in all
    // three values share an id, and so share one stored entry.
    return Sprintf("P%d-B%d-WHEEL%d", mPort, mButtonBits, static_cast<int>(mWheelDirection));
}

void MouseWheelToButtonMapping::WriteSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kMouseWheelToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str(),
                        kMouseWheelToButtonMappingClass);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Bitmask").c_str(), mButtonBits);
    // The direction is stored as its enumerator's number, so renumbering WheelDirection would
    // change the meaning of saved settings.
    variables.SetInteger(GetMappingSettingKey(prefix, id, "WheelDirection").c_str(),
                         static_cast<std::int32_t>(mWheelDirection));
    variables.Save();
}

void MouseWheelToButtonMapping::ClearSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kMouseWheelToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Bitmask").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "WheelDirection").c_str());
    // One save after the last key, so the entry's removal is saved as a whole.
    variables.Save();
}

} // namespace Kit
