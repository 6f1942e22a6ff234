// The emulator screen's pictures and the sprite-sheet pieces put into them, clipped to each picture.

#include "LumoScreenAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"

#include <algorithm>
#include <cstdint>

namespace LumoScreenDetail {

// Trims the rectangle in place and returns false when nothing is left to draw or the canvas has no
// pixels. skipX and skipY are the pixels cut off the left and top, which a copy must also pass
// over in its source.
bool Clip(const LumoCanvas* dst, std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h,
          std::int32_t& skipX, std::int32_t& skipY) {
    skipX = x < 0 ? -x : 0;
    skipY = y < 0 ? -y : 0;
    // The far edges are taken before x and y move: x = -3 with w = 8 gives skipX 3, right 5, then
    // x 0 and w 5.
    const std::int32_t right = std::min<std::int32_t>(x + w, LUMO_FRAME_WIDTH);
    const std::int32_t bottom = std::min<std::int32_t>(y + h, dst->rows);
    x += skipX;
    y += skipY;
    w = right - x;
    h = bottom - y;
    return dst->pixels != nullptr && w > 0 && h > 0;
}

// Null when the sheet is absent or the piece would run past its end; at is a byte offset.
const std::uint8_t* Art(std::uint32_t at, std::uint32_t bytes) {
    const std::uint8_t* art = gLumoTower.area.frameArt;
    return art != nullptr && at + bytes <= LUMO_FRAME_ART_BYTES ? art + at : nullptr;
}

} // namespace LumoScreenDetail

using namespace LumoScreenDetail;

extern "C" {

LumoCanvas LumoCanvas_Frame(uint8_t* frame) {
    return LumoCanvas{frame, static_cast<std::int32_t>(LUMO_FRAME_HEIGHT)};
}

// A null strip gives a canvas without pixels, which Clip rejects, so drawing on it does nothing.
LumoCanvas LumoCanvas_Strip(LumoStrip* strip) {
    return LumoCanvas{strip != nullptr ? &strip->pixels[0][0] : nullptr, static_cast<std::int32_t>(LUMO_STRIP_HEIGHT)};
}

void LumoScreen_PutPiece(const LumoCanvas* dst, int32_t x, int32_t y, uint32_t at, int32_t w, int32_t h,
                         int32_t keyed) {
    // Measured before clipping, so even a piece partly outside the picture must lie wholly within
    // the sheet.
    const std::uint8_t* piece = Art(at, static_cast<std::uint32_t>(w * h * 2));
    std::int32_t skipX = 0;
    std::int32_t skipY = 0;
    // Clip shrinks w, but source rows stay the full width apart.
    const std::int32_t pitch = w;
    if (piece == nullptr || dst == nullptr || !Clip(dst, x, y, w, h, skipX, skipY)) {
        return;
    }
    for (std::int32_t row = 0; row < h; ++row) {
        const std::uint8_t* from = piece + ((row + skipY) * pitch + skipX) * 2;
        std::uint8_t* to = Pixel(dst, x, y + row);
        for (std::int32_t i = 0; i < w; ++i, from += 2, to += 2) {
            // A keyed piece leaves the picture untouched wherever the low bit of a pixel's second
            // byte is clear.
            if (keyed == 0 || (from[1] & 1) != 0) {
                to[0] = from[0];
                to[1] = from[1];
            }
        }
    }
}

void LumoScreen_Fill(const LumoCanvas* dst, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    std::int32_t skipX = 0;
    std::int32_t skipY = 0;
    if (dst == nullptr || !Clip(dst, x, y, w, h, skipX, skipY)) {
        return;
    }
    for (std::int32_t row = 0; row < h; ++row) {
        std::uint8_t* to = Pixel(dst, x, y + row);
        for (std::int32_t i = 0; i < w; ++i, to += 2) {
            Store(to, colour);
        }
    }
}

} // extern "C"
