#pragma once

#include <SDL3/SDL_gamepad.h>

#include <cstdint>

namespace Kit {

// SDL's reading of a gamepad axis or button. A number outside SDL's range (from a hand-edited
// settings file) reads as resting rather than being handed to SDL as an enumerator it lacks.
inline Sint16 ReadGamepadAxis(SDL_Gamepad* gamepad, std::int32_t axis) {
    if (axis < 0 || axis >= SDL_GAMEPAD_AXIS_COUNT) {
        return 0;
    }
    return SDL_GetGamepadAxis(gamepad, static_cast<SDL_GamepadAxis>(axis));
}

inline bool ReadGamepadButton(SDL_Gamepad* gamepad, std::int32_t button) {
    if (button < 0 || button >= SDL_GAMEPAD_BUTTON_COUNT) {
        return false;
    }
    return SDL_GetGamepadButton(gamepad, static_cast<SDL_GamepadButton>(button));
}

} // namespace Kit
