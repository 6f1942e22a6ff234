#pragma once

// What the cover picture's extraction and its animation share, and the launcher's public headers do
// not show.

#include "port/launcher/LumoCartridge.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Port::Launcher::Detail {

// The file offset `skip` bytes into what `pointer` in the switchable window (0x4000..0x7FFF) of
// `bank` denotes, when `length` bytes from there lie inside the ROM. A pointer outside the window
// can denote a place before the file's start, which is outside too, whatever `skip` adds.
inline std::optional<std::size_t> TableOffset(std::span<const std::uint8_t> rom, unsigned bank,
                                              unsigned pointer, std::size_t skip, std::size_t length) {
    const std::int64_t base =
        static_cast<std::int64_t>(bank) * 0x4000 + static_cast<std::int64_t>(pointer) - 0x4000;
    if (base < 0 || static_cast<std::uint64_t>(base) > rom.size() ||
        rom.size() - static_cast<std::size_t>(base) < skip) {
        return std::nullopt;
    }
    const std::size_t at = static_cast<std::size_t>(base) + skip;
    if (rom.size() - at < length) {
        return std::nullopt;
    }
    return at;
}

inline std::optional<std::size_t> BankOffset(std::span<const std::uint8_t> rom, unsigned bank,
                                             unsigned pointer, std::size_t length = 1) {
    return TableOffset(rom, bank, pointer, 0, length);
}

// The little-endian 16-bit value at `offset`, when both bytes lie inside the ROM.
inline std::optional<std::uint16_t> ReadWord(std::span<const std::uint8_t> rom, std::size_t offset) {
    if (offset > rom.size() || rom.size() - offset < 2) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(rom[offset] | rom[offset + 1] << 8);
}

// A side × side tile picture from the pool's 16-byte tiles, tile k of `tiles` at column k / side and
// row k mod side; each tile row is the low bit-plane byte, then the high one. Every index must be
// below the pool's tile count.
void DrawLumoTiles(std::span<const std::uint8_t> pool, std::span<const std::uint16_t> tiles, int side,
                   std::vector<std::uint8_t>& pixels);

// The Quartzel edition's animation: fills the picture's frames, sequence and total from the ROM's
// script, or leaves it still. `pool` is the cover monster's whole expanded tile data.
void AnimateLumoCover(std::span<const std::uint8_t> rom, LumoCoverPicture& picture, int species, int side,
                      std::span<const std::uint8_t> pool);

} // namespace Port::Launcher::Detail
