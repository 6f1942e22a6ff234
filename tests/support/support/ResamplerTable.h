#pragma once

// The audio task interpreter finds its resampler table by searching the cartridge image for the
// table's first eight entries. This writes a synthetic table that starts with them: four taps per
// phase adding up to about 1.0, as an interpolation filter's do. 256 big-endian s16 (512 bytes).

#include <cstddef>
#include <cstdint>

namespace KorvaneTest {

constexpr std::size_t kResamplerTableBytes = 512;

inline void WriteResamplerTable(std::uint8_t* at) {
    const std::int16_t head[8] = {0x0C39, 0x66AD, 0x0D46, -33, 0x0B39, 0x6696, 0x0E5F, -40};
    for (std::size_t i = 0; i < 256; ++i) {
        const double t = static_cast<double>(i / 4) / 64.0;
        const double taps[4] = {-1500.0 * t * (1 - t), 30000.0 * (1 - t) + 1500.0, 30000.0 * t + 1500.0,
                                -1500.0 * t * (1 - t)};
        const auto v = i < 8 ? head[i] : static_cast<std::int16_t>(taps[i % 4]);
        at[2 * i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
        at[2 * i + 1] = static_cast<std::uint8_t>(v);
    }
}

// Entry i of the table WriteResamplerTable writes.
inline std::int16_t ResamplerTableEntry(std::size_t i) {
    std::uint8_t bytes[kResamplerTableBytes];
    WriteResamplerTable(bytes);
    return static_cast<std::int16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
}

} // namespace KorvaneTest
