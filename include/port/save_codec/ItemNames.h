#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velodra_save {

// The item names of the first-generation handheld games by id 0..250, upper case; ids without an
// item have an empty name.
inline constexpr std::size_t kItemNameCount = 251;
extern const std::array<std::string_view, kItemNameCount> ItemNames;

} // namespace velodra_save
