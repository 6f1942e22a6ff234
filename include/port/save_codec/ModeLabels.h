#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velodra_save {

// The display labels of the flash save's team modes 0..10; mode 9 has none.
inline constexpr std::array<std::string_view, 11> ModeLabels = {
    "Free Battle",
    "Zant Cup (hidden copy 1)",
    "Zant Cup (hidden copy 2)",
    "Zant Cup",
    "Petit Cup",
    "Voltikin Cup",
    "Apex Cup",
    "Warden Castle",
    "Vs. Psyvane",
    "",
    "Event Battle",
};

// The label of a mode, none for 9 and numbers outside 0..10.
inline std::optional<std::string_view> ModeLabel(std::int64_t mode) {
    if (mode < 0 || mode >= static_cast<std::int64_t>(ModeLabels.size())) {
        return std::nullopt;
    }
    const std::string_view label = ModeLabels[static_cast<std::size_t>(mode)];
    if (label.empty()) {
        return std::nullopt;
    }
    return label;
}

} // namespace velodra_save
