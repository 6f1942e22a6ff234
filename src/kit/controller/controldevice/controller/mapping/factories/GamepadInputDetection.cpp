#include "GamepadInputDetection.h"

#include "../sdl/PortGamepads.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"

#include <stdexcept>

namespace Kit {

namespace {

// Held far enough to mean it: fixed, whatever thresholds the mappings use in play.
constexpr float kDetectionThreshold = 0.7f;
constexpr int kDetectedButtons = 26;
constexpr int kDetectedAxes = 6;

} // namespace

std::optional<DetectedGamepadInput> DetectGamepadInput(const std::shared_ptr<ControlDeck>& controlDeck,
                                                       std::uint8_t port,
                                                       const std::function<bool(SDL_Gamepad*)>& considered) {
    const PortGamepads pads = GetPortGamepads(controlDeck, port);
    for (const auto& [id, gamepad] : pads.Gamepads) {
        if (considered && !considered(gamepad)) {
            continue;
        }
        for (int button = 0; button < kDetectedButtons; ++button) {
            if (SDL_GetGamepadButton(gamepad, static_cast<SDL_GamepadButton>(button))) {
                return DetectedGamepadInput{DetectedGamepadInput::Kind::Button, button,
                                            AxisDirection::Positive};
            }
        }
        for (int axis = 0; axis < kDetectedAxes; ++axis) {
            const float position =
                static_cast<float>(SDL_GetGamepadAxis(gamepad, static_cast<SDL_GamepadAxis>(axis))) /
                32767.0f;
            if (position < -kDetectionThreshold) {
                return DetectedGamepadInput{DetectedGamepadInput::Kind::Axis, axis, AxisDirection::Negative};
            }
            if (position > kDetectionThreshold) {
                return DetectedGamepadInput{DetectedGamepadInput::Kind::Axis, axis, AxisDirection::Positive};
            }
        }
    }
    return std::nullopt;
}

void ClearStoredMapping(ConsoleVariable& settings, const std::string& key,
                        const std::vector<const char*>& fields) {
    settings.ClearVariable(key.c_str());
    for (const char* field : fields) {
        settings.ClearVariable((key + "." + field).c_str());
    }
    settings.Save();
}

ControlDeck& RequireFactoryControlDeck(const std::shared_ptr<ControlDeck>& controlDeck, const char* owner) {
    if (!controlDeck) {
        throw std::runtime_error(std::string(owner) + " requires ControlDeck dependency");
    }
    return *controlDeck;
}

} // namespace Kit
