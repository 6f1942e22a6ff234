#pragma once

#include "libtessaro/bridge/consolevariablebridge.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace Port::Enhancements {

// The switch's number when it is set and not empty, read on every call so that a changed
// environment applies at once; text that is no number reads as 0.
inline std::optional<std::int32_t> SwitchValue(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
}

inline std::int32_t ReadSetting(const char* env, const char* variable, std::int32_t fallback) {
    if (const auto value = SwitchValue(env)) {
        return *value;
    }
    return CVarGetInteger(variable, fallback);
}

inline std::int32_t ReadFlag(const char* env, const char* variable, std::int32_t fallback) {
    return ReadSetting(env, variable, fallback) != 0 ? 1 : 0;
}

inline void WriteFlag(const char* variable, std::int32_t on) {
    CVarSetInteger(variable, on != 0 ? 1 : 0);
    CVarSave();
}

} // namespace Port::Enhancements
