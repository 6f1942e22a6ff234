#pragma once

// What the driver's start-up shares with the table code.

#include <cstdint>

namespace Game::Sound {

inline std::uint16_t ReadBe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

inline std::uint32_t ReadBe32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Once per process: the announcer language patches the big-endian tables, then all three are
// converted to host order in place and their ROM bases added. True for the call that did it.
bool PrepareTablesOnce();
// Whether any of the three tables lists an entry.
bool TablesPresent();
// The font info records from the init pool, one per font of the table.
void BuildFontInfo();
void ForgetPreparedTablesForTests();

} // namespace Game::Sound
