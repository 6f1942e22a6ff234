#include "kit/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"

#include "GamepadInputDetection.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_properties.h>

namespace Kit {

namespace {

constexpr const char* kRumbleFactoryOwner = "RumbleMappingFactory";
const std::vector<const char*> kRumbleStoredFields = {"RumbleMappingClass", "LowFrequencyIntensity",
                                                      "HighFrequencyIntensity"};

// A percent 0 to 100; negative values fail too.
bool IsIntensity(std::int32_t percent) {
    return static_cast<std::uint32_t>(percent) <= 100;
}

} // namespace

std::shared_ptr<ControllerRumbleMapping>
RumbleMappingFactory::CreateFromSettings(std::uint8_t port, const std::string& id,
                                         std::shared_ptr<ConsoleVariable> settings,
                                         std::shared_ptr<ControlDeck> controlDeck) {
    // An empty id (two commas in a stored list) names no entry.
    if (id.empty()) {
        return nullptr;
    }
    ConsoleVariable& variables = RequireMappingConsoleVariables(settings, kRumbleFactoryOwner);
    const std::string key = std::string(RumbleMappingsSettingsPrefix) + id;
    const auto field = [&key](const char* name) { return key + "." + name; };
    const std::string className = variables.GetString(field("RumbleMappingClass").c_str(), "");
    const std::int32_t low = variables.GetInteger(field("LowFrequencyIntensity").c_str(), -1);
    const std::int32_t high = variables.GetInteger(field("HighFrequencyIntensity").c_str(), -1);
    if (!IsIntensity(low) || !IsIntensity(high)) {
        ClearStoredMapping(variables, key, kRumbleStoredFields);
        return nullptr;
    }
    if (className != "SDLRumbleMapping") {
        return nullptr;
    }
    return std::make_shared<SDLRumbleMapping>(port, static_cast<std::uint8_t>(low),
                                              static_cast<std::uint8_t>(high), controlDeck, settings);
}

std::vector<std::shared_ptr<ControllerRumbleMapping>>
RumbleMappingFactory::CreateDefaultMappings(DeviceKind deviceKind, std::uint8_t port,
                                            std::shared_ptr<ConsoleVariable> settings,
                                            std::shared_ptr<ControlDeck> controlDeck) {
    std::vector<std::shared_ptr<ControllerRumbleMapping>> mappings;
    if (deviceKind == DeviceKind::Gamepad) {
        mappings.push_back(std::make_shared<SDLRumbleMapping>(
            port, ControllerRumbleMapping::kDefaultIntensityPercent,
            ControllerRumbleMapping::kDefaultIntensityPercent, controlDeck, settings));
    }
    return mappings;
}

std::shared_ptr<ControllerRumbleMapping>
RumbleMappingFactory::CreateFromGamepadInput(std::uint8_t port, std::shared_ptr<ConsoleVariable> settings,
                                             std::shared_ptr<ControlDeck> controlDeck) {
    const auto hasRumble = [](SDL_Gamepad* gamepad) {
        return SDL_GetBooleanProperty(SDL_GetGamepadProperties(gamepad), SDL_PROP_GAMEPAD_CAP_RUMBLE_BOOLEAN,
                                      false);
    };
    if (!DetectGamepadInput(controlDeck, port, hasRumble)) {
        return nullptr;
    }
    return std::make_shared<SDLRumbleMapping>(port, ControllerRumbleMapping::kDefaultIntensityPercent,
                                              ControllerRumbleMapping::kDefaultIntensityPercent, controlDeck,
                                              settings);
}

} // namespace Kit
