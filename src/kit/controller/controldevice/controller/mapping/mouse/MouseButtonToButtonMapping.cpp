/*
 * Turns a mouse button into controller button bits and stores that binding in the console
 * variables. ApplyToButtons reads the pressed flag and merges the bits into the caller's mask,
 * unless the deck blocks mouse input for the game. WriteSettings and ClearSettings both build
 * their keys from BuildMappingId, so the port, bits and mouse button of an object decide which
 * stored entry it owns.
 */
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

namespace {

constexpr const char* kMouseButtonToButtonMappingClass = "MouseButtonToButtonMapping";

} // namespace

// Bases are built before members, so ControllerButtonMapping is given the deck while the parameter
// still holds it; the move into mControlDeck has to stay the last use.
MouseButtonToButtonMapping::MouseButtonToButtonMapping(std::uint8_t port, std::uint16_t buttonBits,
                                                       MouseButton button,
                                                       std::shared_ptr<ControlDeck> controlDeck,
                                                       std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Mouse), MouseButtonToAnyMapping(button),
      ControllerButtonMapping(DeviceKind::Mouse, port, buttonBits, controlDeck),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

MouseButtonToButtonMapping::~MouseButtonToButtonMapping() = default;

void MouseButtonToButtonMapping::ApplyToButtons(std::uint16_t& buttons) {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->MouseGameInputBlocked()) {
        return;
    }
    if (mButtonPressed) {
        // OR leaves the bits of other mappings alone: a mask of 0x0001 with mButtonBits 0x8000
        // becomes 0x8001. A released button clears nothing, so the caller has to start from a
        // fresh mask.
        buttons |= mButtonBits;
    }
}

MappingSource MouseButtonToButtonMapping::GetSource() {
    return MappingSource::Mouse;
}

std::string MouseButtonToButtonMapping::BuildMappingId() {
    // Port 0, bits 0x8000 and mouse button 1 give "P0-B32768-MOUSE1". The id is part of the
    // settings keys, so a changed format would no longer find entries that are already stored.
    return Sprintf("P%d-B%d-MOUSE%d", mPort, mButtonBits, static_cast<int>(mButton));
}

void MouseButtonToButtonMapping::WriteSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kMouseButtonToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str(),
                        kMouseButtonToButtonMappingClass);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Bitmask").c_str(), mButtonBits);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "MouseButton").c_str(),
                         static_cast<std::int32_t>(mButton));
    variables.Save();
}

void MouseButtonToButtonMapping::ClearSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kMouseButtonToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    // These three names must match the ones WriteSettings uses, or a cleared mapping leaves keys
    // behind.
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Bitmask").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "MouseButton").c_str());
    variables.Save();
}

} // namespace Kit
