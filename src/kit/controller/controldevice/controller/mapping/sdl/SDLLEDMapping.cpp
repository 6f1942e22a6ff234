/*
 * Sets the LED color of the gamepads on one port and keeps that choice in the settings. ApplyColor
 * receives a color from its caller, lets the mapping's color source override it, and sends the
 * result to the gamepads that can show it. WriteSettings and ClearSettings work on one set of keys
 * per port, named through BuildMappingId.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/utils/StringHelper.h"
#include "PortGamepads.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_properties.h>

namespace Kit {

namespace {

// Written out as the LEDMappingClass value, so this text is part of the saved format.
constexpr const char* kSDLLEDMappingClass = "SDLLEDMapping";

} // namespace

SDLLEDMapping::SDLLEDMapping(std::uint8_t port, LedColorSource colorSource, RgbColor savedColor,
                             std::shared_ptr<ControlDeck> controlDeck,
                             std::shared_ptr<ConsoleVariable> consoleVariables)
    : ControllerLEDMapping(DeviceKind::Gamepad, port, colorSource, savedColor),
      mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

SDLLEDMapping::~SDLLEDMapping() = default;

std::string SDLLEDMapping::GetDeviceLabel() {
    return "SDL Gamepad";
}

// Off shows black and Saved shows mSavedColor, both ignoring the argument; for other sources the
// caller's color goes through unchanged. Nothing is remembered, so a changed source or saved color
// shows at the next call.
void SDLLEDMapping::ApplyColor(RgbColor color) {
    RgbColor shown = color;
    if (mColorSource == LedColorSource::Off) {
        shown = RgbColor{0, 0, 0};
    } else if (mColorSource == LedColorSource::Saved) {
        shown = mSavedColor;
    }
    const PortGamepads pads = GetPortGamepads(mControlDeck, mPort);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        // Gamepads that do not report an RGB LED are skipped; the default of false also covers
        // those where the property is not set.
        if (SDL_GetBooleanProperty(SDL_GetGamepadProperties(gamepad), SDL_PROP_GAMEPAD_CAP_RGB_LED_BOOLEAN,
                                   false)) {
            SDL_SetGamepadLED(gamepad, shown.r, shown.g, shown.b);
        }
    }
}

std::string SDLLEDMapping::BuildMappingId() {
    return Sprintf("P%d", mPort);
}

void SDLLEDMapping::WriteSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kSDLLEDMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = LEDMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, id, "LEDMappingClass").c_str(), kSDLLEDMappingClass);
    // Stored as a number, so renumbering the LedColorSource values would change the meaning of
    // settings already saved.
    variables.SetInteger(GetMappingSettingKey(prefix, id, "ColorSource").c_str(),
                         static_cast<std::int32_t>(mColorSource));
    variables.SetColor24(GetMappingSettingKey(prefix, id, "SavedColor").c_str(), mSavedColor);
    variables.Save();
}

// Removes the three keys WriteSettings sets; the color source and saved color in this object stay
// as they are.
void SDLLEDMapping::ClearSettings() {
    ConsoleVariable& variables = RequireMappingConsoleVariables(mConsoleVariables, kSDLLEDMappingClass);
    const std::string id = BuildMappingId();
    const char* prefix = LEDMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "LEDMappingClass").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "ColorSource").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, id, "SavedColor").c_str());
    variables.Save();
}

} // namespace Kit
