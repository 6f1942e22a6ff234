#include "kit/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"

#include "GamepadInputDetection.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"

#include <SDL3/SDL_gamepad.h>

namespace Kit {

namespace {

constexpr const char* kGyroFactoryOwner = "GyroMappingFactory";
const std::vector<const char*> kGyroStoredFields = {"GyroMappingClass", "Sensitivity", "NeutralPitch",
                                                    "NeutralYaw", "NeutralRoll"};

} // namespace

std::shared_ptr<ControllerGyroMapping>
GyroMappingFactory::CreateFromSettings(std::uint8_t port, const std::string& id,
                                       std::shared_ptr<ConsoleVariable> settings,
                                       std::shared_ptr<ControlDeck> controlDeck) {
    // An empty id (two commas in a stored list) names no entry.
    if (id.empty()) {
        return nullptr;
    }
    ConsoleVariable& variables = RequireMappingConsoleVariables(settings, kGyroFactoryOwner);
    const std::string key = std::string(GyroMappingsSettingsPrefix) + id;
    const auto field = [&key](const char* name) { return key + "." + name; };
    const std::string className = variables.GetString(field("GyroMappingClass").c_str(), "");
    // The default lies outside the range, so an entry without a sensitivity is refused.
    const float sensitivity = variables.GetFloat(field("Sensitivity").c_str(), 2.0f);
    if (!(sensitivity >= 0.0f && sensitivity <= 1.0f)) {
        ClearStoredMapping(variables, key, kGyroStoredFields);
        return nullptr;
    }
    if (className != "SDLGyroMapping") {
        return nullptr;
    }
    const float neutralPitch = variables.GetFloat(field("NeutralPitch").c_str(), 0.0f);
    const float neutralYaw = variables.GetFloat(field("NeutralYaw").c_str(), 0.0f);
    const float neutralRoll = variables.GetFloat(field("NeutralRoll").c_str(), 0.0f);
    return std::make_shared<SDLGyroMapping>(port, controlDeck, settings, sensitivity, neutralPitch,
                                            neutralYaw, neutralRoll);
}

std::shared_ptr<ControllerGyroMapping>
GyroMappingFactory::CreateFromGamepadInput(std::uint8_t port, std::shared_ptr<ConsoleVariable> settings,
                                           std::shared_ptr<ControlDeck> controlDeck) {
    const auto hasGyro = [](SDL_Gamepad* gamepad) { return SDL_GamepadHasSensor(gamepad, SDL_SENSOR_GYRO); };
    if (!DetectGamepadInput(controlDeck, port, hasGyro)) {
        return nullptr;
    }
    const auto mapping =
        std::make_shared<SDLGyroMapping>(port, controlDeck, settings, 1.0f, 0.0f, 0.0f, 0.0f);
    mapping->Calibrate();
    return mapping;
}

} // namespace Kit
