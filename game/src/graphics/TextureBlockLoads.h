#pragma once
// The G_LOADBLOCK texture loads of the shared model overlay's lists: seven commands each, the
// image, the load tile 7, the block, the render tile 0 and its size.

#include "game/core/DisplayBuffers.h"

#include "DisplayWords.h"

#include <cstdint>

namespace Game {

struct BlockLoad {
    std::uint32_t image, loadTile0, loadTile1, loadBlock, renderTile0, renderTile1, tileSize;
};

constexpr BlockLoad kLoadI4_32x32{0xFD900000u, 0xF5900000u, 0x07080200u, 0x070FF400u, 0xF5800400u, 0x00080200u, 0x0007C07Cu};
constexpr BlockLoad kLoadIA16_32x32{0xFD700000u, 0xF5700000u, 0x07080200u, 0x073FF100u, 0xF5701000u, 0x00080200u, 0x0007C07Cu};
constexpr BlockLoad kLoadI8_32x64{0xFD900000u, 0xF5900000u, 0x07080200u, 0x073FF200u, 0xF5880800u, 0x00080200u, 0x0007C0FCu};
constexpr BlockLoad kLoadIA8_32x64{0xFD700000u, 0xF5700000u, 0x07080200u, 0x073FF200u, 0xF5680800u, 0x00080200u, 0x0007C0FCu};
constexpr BlockLoad kLoadRgba16_32x32{0xFD100000u, 0xF5100000u, 0x07080200u, 0x073FF100u, 0xF5101000u, 0x00080200u, 0x0007C07Cu};
constexpr BlockLoad kLoadRgba16_64x32{0xFD100000u, 0xF5100000u, 0x07094060u, 0x077FF080u, 0xF5102000u, 0x00094060u, 0x000FC07Cu};

inline void PutBlockLoad(DisplayCommand*& c, const BlockLoad& l, std::uint64_t image) {
    Gfx_Put(&c, l.image, image);
    Gfx_Put(&c, l.loadTile0, l.loadTile1);
    Gfx_Put(&c, kLoadSync, 0);
    Gfx_Put(&c, 0xF3000000u, l.loadBlock);
    Gfx_Put(&c, kPipeSync, 0);
    Gfx_Put(&c, l.renderTile0, l.renderTile1);
    Gfx_Put(&c, 0xF2000000u, l.tileSize);
}

} // namespace Game
