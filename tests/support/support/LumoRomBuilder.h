/*
 * Fills an image with a pattern computable from the offset, lays the header fields over it, then
 * derives both checksums from the finished bytes.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {

// A synthetic Lumetta ROM: every byte outside the header tells its 16 KiB bank and place
// (LumoRomByte), the header holds what the test asks for and both checksums are right.
struct LumoRomOptions {
    std::size_t size = 0x8000;
    std::string title = "SYNTHETIC";
    std::string licensee = "01";
    std::uint8_t cartridgeType = 0;
    std::uint8_t ramSizeCode = 0;
    std::uint8_t destination = 1;
};

inline std::uint8_t LumoRomByte(std::size_t offset) {
    // Offset 0x4001 lies in bank 1 and gives 37 + 1 = 38. The product with 37 repeats modulo 256
    // after 256 banks, so the 101 term keeps bank 256 distinct from bank 0.
    const std::size_t bank = offset >> 14;
    return static_cast<std::uint8_t>(bank * 37 + (bank >> 8) * 101 + offset);
}

inline std::vector<std::uint8_t> MakeLumoRom(const LumoRomOptions& options) {
    std::vector<std::uint8_t> rom(options.size);
    for (std::size_t i = 0; i < rom.size(); ++i) {
        rom[i] = LumoRomByte(i);
    }
    // Too short for a whole header: the bare pattern is returned.
    if (rom.size() < 0x150) {
        return rom;
    }
    // Zeroes pad a short title; a 16-character one also fills 0x143, the colour mode byte.
    std::memset(&rom[0x134], 0, 16);
    std::memcpy(&rom[0x134], options.title.data(), std::min<std::size_t>(options.title.size(), 16));
    std::memcpy(&rom[0x144], options.licensee.data(), std::min<std::size_t>(options.licensee.size(), 2));
    rom[0x147] = options.cartridgeType;
    rom[0x149] = options.ramSizeCode;
    rom[0x14A] = options.destination;
    // Must follow the field writes, since it sums them.
    std::uint8_t header = 0;
    for (std::size_t i = 0x134; i <= 0x14C; ++i) {
        header = static_cast<std::uint8_t>(header - rom[i] - 1);
    }
    rom[0x14D] = header;
    std::uint16_t global = 0;
    for (std::size_t i = 0; i < rom.size(); ++i) {
        // The sum includes the header checksum at 0x14D, so that is stored first, but leaves out
        // its own two bytes.
        if (i != 0x14E && i != 0x14F) {
            global = static_cast<std::uint16_t>(global + rom[i]);
        }
    }
    rom[0x14E] = static_cast<std::uint8_t>(global >> 8);
    rom[0x14F] = static_cast<std::uint8_t>(global);
    return rom;
}

inline std::string AsString(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace KorvaneTest
