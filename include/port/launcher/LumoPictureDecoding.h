#pragma once

// The two compressed picture forms of the Lumetta cartridges: the later editions' byte commands
// that expand into tile data, and the first editions' bit stream that expands into two bit planes.
// Both read the whole ROM held in memory from an offset, never a byte outside it, and say by their
// result whether the data decoded; the caller then tries its next candidate.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Port::Launcher {

// The most tile data a later edition's picture expands to.
inline constexpr std::size_t kLumoLzLimit = 8192;

// Expands the command stream at `offset` up to its end command. On false `out` holds no usable data.
bool DecompressLumoLz(std::span<const std::uint8_t> rom, std::size_t offset, std::vector<std::uint8_t>& out);

// Bits from `offset` × 8 on, most significant first. A read past the end gives 0 bits and marks
// the reader exhausted for good.
class LumoBitReader {
  public:
    LumoBitReader(std::span<const std::uint8_t> rom, std::size_t offset) : mRom(rom), mBit(offset * 8) {}
    unsigned Bit();
    // Up to 32 bits, the first read the most significant.
    std::uint32_t Bits(int count);
    bool Exhausted() const { return mExhausted; }

  private:
    std::span<const std::uint8_t> mRom;
    std::size_t mBit;
    bool mExhausted = false;
};

// A first-edition picture: its size in tiles (1 to 7 each) and two planes, each in columns 8 pixels
// wide from the left; the byte of pixel (x, y) is at (x / 8) × heightTiles × 8 + y, the leftmost
// pixel in bit 7.
struct LumoSprite {
    int widthTiles = 0;
    int heightTiles = 0;
    std::array<std::vector<std::uint8_t>, 2> planes;
};

// Decodes the picture at `offset`. On false `sprite` holds no usable picture.
bool DecodeLumoSprite(std::span<const std::uint8_t> rom, std::size_t offset, LumoSprite& sprite);

// One plane of `planeSize` bytes, `widthTiles` byte columns of `heightPixels` rows, still
// delta-coded. False when the packets do not fill it exactly or the reader ran out.
bool DecodeLumoSpritePlane(LumoBitReader& reader, std::size_t planeSize, int widthTiles, int heightPixels,
                           std::vector<std::uint8_t>& plane);

} // namespace Port::Launcher
