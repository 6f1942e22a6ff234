#include "kit/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"

#include "GamepadInputDetection.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_properties.h>

namespace Kit {

namespace {

constexpr const char* kLedFactoryOwner = "LEDMappingFactory";
const std::vector<const char*> kLedStoredFields = {"LEDMappingClass", "ColorSource", "SavedColor"};

} // namespace

std::shared_ptr<ControllerLEDMapping>
LEDMappingFactory::CreateFromSettings(std::uint8_t port, const std::string& id,
                                      std::shared_ptr<ConsoleVariable> settings,
                                      std::shared_ptr<ControlDeck> controlDeck) {
    // An empty id (two commas in a stored list) names no entry.
    if (id.empty()) {
        return nullptr;
    }
    ConsoleVariable& variables = RequireMappingConsoleVariables(settings, kLedFactoryOwner);
    const std::string key = std::string(LEDMappingsSettingsPrefix) + id;
    const auto field = [&key](const char* name) { return key + "." + name; };
    const std::string className = variables.GetString(field("LEDMappingClass").c_str(), "");
    const std::int32_t colorSource = variables.GetInteger(field("ColorSource").c_str(), -1);
    const RgbColor savedColor = variables.GetColor24(field("SavedColor").c_str(), RgbColor{0, 0, 0});
    // Off, Saved or Passed; negative values fail too.
    if (static_cast<std::uint32_t>(colorSource) > 2) {
        ClearStoredMapping(variables, key, kLedStoredFields);
        return nullptr;
    }
    if (className != "SDLLEDMapping") {
        return nullptr;
    }
    return std::make_shared<SDLLEDMapping>(port, static_cast<LedColorSource>(colorSource), savedColor,
                                           controlDeck, settings);
}

std::shared_ptr<ControllerLEDMapping>
LEDMappingFactory::CreateFromGamepadInput(std::uint8_t port, std::shared_ptr<ConsoleVariable> settings,
                                          std::shared_ptr<ControlDeck> controlDeck) {
    const auto hasLight = [](SDL_Gamepad* gamepad) {
        return SDL_GetBooleanProperty(SDL_GetGamepadProperties(gamepad), SDL_PROP_GAMEPAD_CAP_RGB_LED_BOOLEAN,
                                      false);
    };
    if (!DetectGamepadInput(controlDeck, port, hasLight)) {
        return nullptr;
    }
    return std::make_shared<SDLLEDMapping>(port, LedColorSource::Off, RgbColor{0, 0, 0}, controlDeck,
                                           settings);
}

} // namespace Kit
