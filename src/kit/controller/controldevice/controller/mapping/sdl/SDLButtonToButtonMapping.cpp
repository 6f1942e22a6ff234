/*
 * Passes a gamepad button on as controller button bits. ApplyToButtons stops at the first gamepad
 * of the port that has the button down and merges the bits into the caller's mask; if none has it
 * down, or game input is blocked, the mask stays as it was. WriteSettings and ClearSettings handle
 * one stored entry whose id is built from the port, the bits and the button number.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"

#include "GamepadReads.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"
#include "PortGamepads.h"

namespace Kit {

namespace {

constexpr const char* kSDLButtonToButtonMappingClass = "SDLButtonToButtonMapping";

} // namespace

// The deck goes to the button base before it is moved into mControlDeck, the pointer that
// ApplyToButtons checks and uses.
SDLButtonToButtonMapping::SDLButtonToButtonMapping(std::uint8_t port, std::uint16_t buttonBits,
                                                   std::int32_t sdlControllerButton,
                                                   std::shared_ptr<ControlDeck> controlDeck,
                                                   std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerInputMapping(DeviceKind::Gamepad), SDLButtonToAnyMapping(sdlControllerButton),
      ControllerButtonMapping(DeviceKind::Gamepad, port, buttonBits, controlDeck),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

SDLButtonToButtonMapping::~SDLButtonToButtonMapping() = default;

void SDLButtonToButtonMapping::ApplyToButtons(std::uint16_t& buttons) {
    if (!mControlDeck) {
        // Throws the deck's dependency message rather than reaching through nothing.
        RequireControlDeck();
    }
    if (mControlDeck->GamepadGameInputBlocked()) {
        return;
    }
    // An empty table, as with a deck that has no manager, skips the loop and leaves the mask
    // unchanged.
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        if (ReadGamepadButton(gamepad, mControllerButton)) {
            buttons |= mButtonBits;
            // More gamepads could only set the same bits again, so the search ends and the lock is
            // released.
            return;
        }
    }
}

MappingSource SDLButtonToButtonMapping::GetSource() {
    return MappingSource::Gamepad;
}

std::string SDLButtonToButtonMapping::BuildMappingId() {
    // Port 0, bits 0x8000 and button 0 give "P0-B32768-SDLB0"; the bits appear in decimal.
    return Sprintf("P%d-B%d-SDLB%d", mPort, mButtonBits, mControllerButton);
}

void SDLButtonToButtonMapping::WriteSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kSDLButtonToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    // The class name is stored with the fields, so the entry itself says which kind of mapping its
    // values belong to.
    variables.SetString(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str(),
                        kSDLButtonToButtonMappingClass);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "Bitmask").c_str(), mButtonBits);
    variables.SetInteger(GetMappingSettingKey(prefix, id, "SDLControllerButton").c_str(), mControllerButton);
    // Saved once, after all four values are set, so that no save happens with the entry half
    // written.
    variables.Save();
}

void SDLButtonToButtonMapping::ClearSettings() {
    ConsoleVariable& variables =
        RequireMappingConsoleVariables(mConsoleVariables, kSDLButtonToButtonMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = ButtonMappingsSettingsPrefix;
    // Clears the same four keys that WriteSettings sets; the id must still be the one the entry
    // was written under.
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "ButtonMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "Bitmask").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "SDLControllerButton").c_str());
    variables.Save();
}

} // namespace Kit
