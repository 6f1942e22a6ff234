#pragma once
// A record of game data read by the shared model overlay's byte-order rule: the order is decided
// once for the record; halves are the upper or lower half of their word, bytes are taken from the
// most significant end of their word, so big-endian records keep their stored order.

#include "game/graphics/ModelOverlay.h"

#include <cstdint>
#include <cstring>

namespace Game {

class GameRecord {
  public:
    explicit GameRecord(std::uint64_t address)
        : mBytes(static_cast<const std::uint8_t*>(ModelOverlay_ToHost(address))),
          mSwap(mBytes != nullptr && Port_GameDataIsConsoleOrder(mBytes) != 0) {}
    GameRecord(const void* host, bool swap) : mBytes(static_cast<const std::uint8_t*>(host)), mSwap(swap) {}

    explicit operator bool() const { return mBytes != nullptr; }
    const std::uint8_t* Bytes() const { return mBytes; }
    bool Swapped() const { return mSwap; }

    std::uint32_t Word(std::uint32_t i) const {
        std::uint32_t w = 0;
        std::memcpy(&w, mBytes + 4 * static_cast<std::size_t>(i), 4);
        return mSwap ? __builtin_bswap32(w) : w;
    }
    // Half i of the record: the upper half of word i / 2 for even i.
    std::uint16_t Half(std::uint32_t i) const {
        if (mSwap) {
            const std::uint8_t* p = mBytes + 2 * static_cast<std::size_t>(i);
            return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
        }
        std::uint16_t h = 0;
        std::memcpy(&h, mBytes + 2 * static_cast<std::size_t>(i ^ 1u), 2);
        return h;
    }
    std::uint8_t Byte(std::uint32_t i) const { return mSwap ? mBytes[i] : mBytes[i ^ 3u]; }

  private:
    const std::uint8_t* mBytes;
    bool mSwap;
};

} // namespace Game
