// The 2D primitives: clipped textured rectangles, texture loads, pixel blocks and the full-screen
// picture.
//
//   1. resident lists and the list call
//   2. rectangles
//   3. texture loads
//   4. pixel blocks
//   5. full screen
//   6. helpers

#include "game/graphics/TexturedRects.h"

#include "DisplayWords.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"

#include <algorithm>
#include <cstdint>

// Turns 2D draw requests into display commands. A picture is first loaded into texture memory,
// which leaves tile 0 describing it, and a rectangle is then drawn from that tile; the plain
// Gfx_DrawImage functions only choose the format for these two steps. Apart from the full-screen
// tiles, rectangles end in Gfx_DrawTexRectTile, which moves them by the shared wide offset, clips
// them to the scissor and packs the coordinates. Modes such as the combiner come from setup lists
// run beforehand. These lists start out holding just an end command, so calling one before it is
// filled draws nothing.
DisplayCommand g2dSetupList[GFX_FIXED_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gTexRectSetupList[GFX_FIXED_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand g2dRestoreList[GFX_FIXED_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gFillSetupList[GFX_FIXED_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gHighlightSetupList[GFX_FIXED_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gOpaqueFillSetupList[GFX_FIXED_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gXluFillSetupList[GFX_FIXED_LIST_CAPACITY] = {{Game::kEndList, 0}};
FixedMatrix g2dModelViewMatrix = {};

namespace {

using Game::Put;

constexpr std::uint64_t kTexRect = 0xE4000000u;
constexpr std::uint64_t kTexRectWide = 0x37000000u;
constexpr std::uint64_t kRectHalf1 = 0xE1000000u;
constexpr std::uint64_t kRectHalf2 = 0xF1000000u;
constexpr std::uint64_t kSetTextureImage = 0xFD000000u;
constexpr std::uint64_t kSetTile = 0xF5000000u;
constexpr std::uint64_t kLoadBlock = 0xF3000000u;
constexpr std::uint64_t kLoadTile = 0xF4000000u;
constexpr std::uint64_t kSetTileSize = 0xF2000000u;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetScissor = 0xED000000u;
constexpr std::uint32_t kLoadTileIndex = 7;
constexpr std::int32_t kMaxLoadCount = 4096;
// 1.0 in the 5.10 fixed point of the rectangle steps: one texel per pixel.
constexpr std::int32_t kOneTexel = 1024;
constexpr std::uint32_t kScreenTileBytes = 512;

// While wide 2D drawing is on: how far right every rectangle and fill moves.
std::int32_t sWideOffset = 0;

// Masks before shifting, so a negative or too large value cannot spill into the neighbouring
// fields: -1 with mask 3 and shift 18 gives 0xC0000.
std::uint64_t Bits(std::int32_t value, std::uint32_t mask, int shift) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value) & mask)) << shift;
}

std::uint64_t Half(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

// The clamp, mask and shift bits both tile commands carry in word 1.
std::uint64_t AxisBits(std::int32_t cms, std::int32_t cmt, std::int32_t masks, std::int32_t maskt,
                       std::int32_t shifts, std::int32_t shiftt) {
    return Bits(cmt, 3, 18) | Bits(maskt, 0xF, 14) | Bits(shiftt, 0xF, 10) | Bits(cms, 3, 8) |
           Bits(masks, 0xF, 4) | Bits(shifts, 0xF, 0);
}

// A rectangle corner in the 10.2 form of G_TEXRECT: x in bits 14..23, y in bits 2..11.
std::uint64_t RectCorner(std::int32_t x, std::int32_t y) {
    // Whole pixels become quarter pixels: (320, 240) packs to 0x5003C0, 320 * 4 being 0x500 and
    // 240 * 4 being 0x3C0.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x) << 14) & 0xFFC000u) | Bits(y, 0x3FF, 2);
}

// Row length in 64-bit words, the number of units the load moves, and the row bytes the render
// tile is told.
struct BlockLoad {
    std::int32_t wordsPerRow;
    std::int32_t count;
    std::int32_t rowBytes;
};

// For 40 x 40 texels of 16 bits: 10 words a row, 1,600 units, 80 row bytes. An unknown size
// returns false, and LoadBlock then emits nothing.
bool BlockLoadOf(std::int32_t siz, std::int32_t width, std::int32_t height, BlockLoad* load) {
    const std::int32_t texels = width * height;
    switch (siz) {
    case TEX_SIZ_4BIT:
        *load = {width / 16, (texels + 3) >> 2, width / 2};
        break;
    case TEX_SIZ_8BIT:
        *load = {width / 8, (texels + 1) >> 1, width};
        break;
    case TEX_SIZ_16BIT:
        *load = {width * 2 / 8, texels, 2 * width};
        break;
    // 32-bit texels are split between two halves of texture memory, so a row counts only 2 bytes a
    // texel in each.
    case TEX_SIZ_32BIT:
        *load = {width / 2, texels, 2 * width};
        break;
    default:
        return false;
    }
    // A row shorter than one word, such as 8 texels of 4 bits, divides to 0, and LoadBlock divides
    // by this value.
    load->wordsPerRow = std::max(load->wordsPerRow, 1);
    return true;
}

// Every block load moves 16-bit units, 32-bit images excepted.
std::int32_t LoadSizeOf(std::int32_t siz) {
    return siz == TEX_SIZ_32BIT ? TEX_SIZ_32BIT : TEX_SIZ_16BIT;
}

// Emits the whole load: the image address, tile 7 as the load's target, the block itself, then the
// given tile for drawing, at the same texture-memory address but with the true texel size.
void LoadBlock(const void* pixels, std::int32_t tmem, std::int32_t tile, std::int32_t fmt, std::int32_t siz,
               std::int32_t width, std::int32_t height, std::int32_t dxtOff, std::int32_t pal, std::uint64_t axes) {
    BlockLoad load{};
    if (!BlockLoadOf(siz, width, height, &load)) {
        return;
    }
    // The share of a row each 64-bit word covers, in 1/2048 and rounded up: 10 words a row give
    // 205. With dxtOff set it is 0, so the load does no row tracking and odd rows must already be
    // stored word-swapped.
    const std::uint32_t dxt = dxtOff != 0 ? 0u : static_cast<std::uint32_t>((2047 + load.wordsPerRow) / load.wordsPerRow);
    // An empty image counts as 4,096 units, as the unsigned count - 1 does.
    const std::uint32_t last = std::min(static_cast<std::uint32_t>(load.count - 1),
                                        static_cast<std::uint32_t>(kMaxLoadCount - 1));
    const std::uint64_t format = Bits(fmt, 7, 21);
    const std::uint64_t address = Bits(tmem, 0x1FF, 0);
    Put(kSetTextureImage | format | Bits(LoadSizeOf(siz), 3, 19), Game::PointerWord(pixels));
    Put(kSetTile | format | Bits(LoadSizeOf(siz), 3, 19) | address, std::uint64_t{kLoadTileIndex} << 24 | axes);
    Put(Game::kLoadSync, 0);
    Put(kLoadBlock, std::uint64_t{kLoadTileIndex} << 24 | std::uint64_t{last} << 12 | (dxt & 0xFFF));
    Put(Game::kPipeSync, 0);
    const std::uint64_t tileBits = Bits(tile, 7, 24);
    Put(kSetTile | format | Bits(siz, 3, 19) | Bits((load.rowBytes + 7) >> 3, 0x1FF, 9) | address,
        tileBits | Bits(pal, 0xF, 20) | axes);
    // The tile starts at 0, and its last texel, not its size, is stored in quarter texels: a width
    // of 40 gives 39 * 4 = 156.
    Put(kSetTileSize, tileBits | ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(width - 1)) << 14) & 0xFFFFFFu) |
                          ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(height - 1)) << 2) & 0xFFFu));
}

// A clamped block in tile 0 drawn at one texel a pixel: every pixel-block draw.
void DrawBlock(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const void* pixels,
               std::int32_t texWidth, std::uint32_t flags, std::int32_t fmt, std::int32_t siz) {
    Gfx_LoadTexture(pixels, fmt, siz, texWidth, h, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(x, y, w, h, 0, 0, kOneTexel, kOneTexel, flags);
}

} // namespace

extern "C" {

// ---- 1. resident lists and the list call ----------------------------------------------------------

void Gfx_CallList(const DisplayCommand* list) {
    // A list that does not resolve is skipped.
    if (DisplayCommand* resolved = Port_ResolveDisplayList(Game::PointerWord(list))) {
        Put(Game::kCallList, Game::PointerWord(resolved));
    }
}

// ---- 2. rectangles -----------------------------------------------------------------------------

void Gfx_DrawTexRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t s, int32_t t, int32_t dsdx,
                     int32_t dtdy, uint32_t flags) {
    Gfx_DrawTexRectTile(x, y, w, h, s, t, dsdx, dtdy, flags, 0);
}

void Gfx_DrawTexRectTile(int32_t x, int32_t y, int32_t w, int32_t h, int32_t s, int32_t t, int32_t dsdx,
                         int32_t dtdy, uint32_t flags, int32_t tile) {
    x += sWideOffset;
    // A rectangle of no width would come out two pixels wide once its corners are ordered.
    if (w <= 0 || h <= 0) {
        return;
    }
    ScreenRect rect;
    ScreenRect_Set(&rect, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w - 1),
                   static_cast<int16_t>(y + h - 1));
    if (ScreenRect_ClipToScissor(&rect) == 0) {
        return;
    }
    std::int32_t stepS = static_cast<std::int16_t>(dsdx);
    const std::int32_t stepT = static_cast<std::int16_t>(dtdy);
    if (stepS != 0) {
        // Clipping on the left must skip the hidden texels. The step is 5.10 and s is 10.5, so the
        // shift by 5 converts: 8 hidden pixels at step 1024 add 256, which is 8 texels.
        s += ((rect.xMin - static_cast<std::int16_t>(x)) * stepS) >> 5;
    }
    if (stepT != 0) {
        t += ((rect.yMin - static_cast<std::int16_t>(y)) * stepT) >> 5;
    }
    std::int32_t xMax = rect.xMax;
    std::int32_t yMax = rect.yMax;
    // Copy mode draws four pixels a cycle, so its s step is four times as large, and it includes
    // the right and bottom edge. The other modes exclude that edge and need one more pixel.
    if (flags == TEXRECT_COPY_MODE) {
        stepS *= 4;
    } else {
        ++xMax;
        ++yMax;
    }
    const std::uint64_t tileBits = Bits(tile, 7, 24);
    const std::uint64_t origin = Half(s) << 16 | Half(t);
    const std::uint64_t steps = Half(stepS) << 16 | Half(stepT);
    if (Screen_GetClipMargin() > 0) {
        // The wide form keeps coordinates left of 0 and beyond 1023 (24-bit fields).
        Put(kTexRectWide | Bits(xMax, 0x3FFFFF, 2), Bits(yMax, 0x3FFFFF, 2));
        // Not a command with its own code but raw data of the wide rectangle, as is the next one;
        // the three must stay together.
        Put(Bits(rect.xMin, 0x3FFFFF, 2) | tileBits, Bits(rect.yMin, 0x3FFFFF, 2));
        Put(origin, steps);
        return;
    }
    Put(kTexRect | RectCorner(xMax, yMax), tileBits | RectCorner(rect.xMin, rect.yMin));
    Put(kRectHalf1, origin);
    Put(kRectHalf2, steps);
}

// Stays in force for later rectangles until set again; a negative offset counts as 0.
void Gfx_SetWideOffset(int32_t offset, int32_t width) {
    sWideOffset = std::max(0, offset);
    // The moved picture may reach past the scissor's edges by as much as it moved.
    Screen_SetClipMargins(sWideOffset, width);
}

void Gfx_FillRectRgb(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
    Gfx_FillRectRgba(x, y, w, h, r, g, b, 255);
}

// A textured rectangle with zero steps, so it gets the same offset and clipping. The colour shows
// only if the setup list run before takes it from the primitive colour.
void Gfx_FillRectRgba(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b,
                      uint8_t a) {
    Put(kSetPrimColor, Game::Rgba(r, g, b, a));
    Gfx_DrawTexRect(x, y, w, h, 0, 0, 0, 0, 0);
}

// ---- 3. texture loads ------------------------------------------------------------------------------

void Gfx_LoadTexture(const void* pixels, int32_t fmt, int32_t siz, int32_t width, int32_t height,
                     int32_t dxtOff, int32_t pal, int32_t cms, int32_t cmt, int32_t masks, int32_t maskt,
                     int32_t shifts, int32_t shiftt) {
    LoadBlock(pixels, 0, 0, fmt, siz, width, height, dxtOff, pal, AxisBits(cms, cmt, masks, maskt, shifts, shiftt));
}

void Gfx_LoadTextureTile(const void* pixels, int32_t tmem, int32_t tile, int32_t fmt, int32_t siz,
                         int32_t width, int32_t height, int32_t dxtOff, int32_t pal, int32_t cms,
                         int32_t cmt, int32_t masks, int32_t maskt, int32_t shifts, int32_t shiftt) {
    LoadBlock(pixels, tmem, tile, fmt, siz, width, height, dxtOff, pal,
              AxisBits(cms, cmt, masks, maskt, shifts, shiftt));
}

// Loads the window uls..lrs by ult..lrt, both ends included, out of a larger image. Tile 0 keeps
// those bounds, so draws still use coordinates of the whole image.
void Gfx_LoadTextureRect(const void* pixels, int32_t fmt, int32_t siz, int32_t imageWidth, int32_t /*imageHeight*/,
                         int32_t uls, int32_t ult, int32_t lrs, int32_t lrt, int32_t pal, int32_t cms,
                         int32_t cmt, int32_t masks, int32_t maskt, int32_t shifts, int32_t shiftt) {
    std::int32_t imageSiz = siz;
    std::int32_t widthField = imageWidth - 1;
    std::int32_t rowWords = 0;
    switch (siz) {
    case TEX_SIZ_4BIT:
        // Addressed as 8-bit texels of half the width.
        imageSiz = TEX_SIZ_8BIT;
        widthField = imageWidth / 2 - 1;
        rowWords = ((lrs - uls + 1) / 2 + 7) >> 3;
        break;
    case TEX_SIZ_8BIT:
        // Row length in 8-byte words, rounded up: texels 0 to 31 give 39 >> 3 = 4.
        rowWords = (lrs - uls + 8) >> 3;
        break;
    case TEX_SIZ_16BIT:
    case TEX_SIZ_32BIT:
        rowWords = (2 * (lrs - uls) + 9) >> 3;
        break;
    default:
        return;
    }
    const std::uint64_t axes = AxisBits(cms, cmt, masks, maskt, shifts, shiftt);
    const std::uint64_t tileWord0 = kSetTile | Bits(fmt, 7, 21) | Bits(imageSiz, 3, 19) | Bits(rowWords, 0x1FF, 9);
    const std::uint64_t upperLeft = Bits(uls, 0x3FF, 14) | Bits(ult, 0x3FF, 2);
    const std::uint64_t lowerRight = Bits(lrs, 0x3FF, 14) | Bits(lrt, 0x3FF, 2);
    Put(kSetTextureImage | Bits(fmt, 7, 21) | Bits(imageSiz, 3, 19) | Bits(widthField, 0xFFF, 0),
        Game::PointerWord(pixels));
    Put(tileWord0, std::uint64_t{kLoadTileIndex} << 24 | axes);
    Put(Game::kLoadSync, 0);
    Put(kLoadTile | upperLeft, std::uint64_t{kLoadTileIndex} << 24 | lowerRight);
    Put(Game::kPipeSync, 0);
    Put(tileWord0, Bits(pal, 0xF, 20) | axes);
    Put(kSetTileSize | upperLeft, lowerRight);
}

// ---- 4. pixel blocks -----------------------------------------------------------------------------

void Gfx_DrawImage16(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                     uint32_t flags) {
    DrawBlock(x, y, w, h, pixels, texWidth, flags, TEX_FMT_RGBA, TEX_SIZ_16BIT);
}

void Gfx_DrawImage32(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                     uint32_t flags) {
    DrawBlock(x, y, w, h, pixels, texWidth, flags, TEX_FMT_RGBA, TEX_SIZ_32BIT);
}

void Gfx_DrawImageIA8(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                      uint32_t flags) {
    DrawBlock(x, y, w, h, pixels, texWidth, flags, TEX_FMT_IA, TEX_SIZ_8BIT);
}

void Gfx_DrawImageIA16(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                       uint32_t flags) {
    DrawBlock(x, y, w, h, pixels, texWidth, flags, TEX_FMT_IA, TEX_SIZ_16BIT);
}

void Gfx_DrawImageI4(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                     uint32_t flags) {
    DrawBlock(x, y, w, h, pixels, texWidth, flags, TEX_FMT_I, TEX_SIZ_4BIT);
}

void Gfx_DrawImageI8(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                     uint32_t flags) {
    DrawBlock(x, y, w, h, pixels, texWidth, flags, TEX_FMT_I, TEX_SIZ_8BIT);
}

void Gfx_DrawImageI16(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, int32_t texWidth,
                      uint32_t flags) {
    DrawBlock(x, y, w, h, pixels, texWidth, flags, TEX_FMT_I, TEX_SIZ_16BIT);
}

void Gfx_DrawImage16Masked(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels, const void* mask,
                           int32_t texWidth, uint32_t flags) {
    Gfx_LoadTexture(pixels, TEX_FMT_RGBA, TEX_SIZ_16BIT, texWidth, h, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    // The mask goes to word 0x100, 2,048 bytes in, so the colour image must fit below it: 32 x 32
    // texels fill that half exactly. Tile 1 is then the second texture of the rectangle drawn from
    // tile 0.
    Gfx_LoadTextureTile(mask, 0x100, 1, TEX_FMT_I, TEX_SIZ_8BIT, texWidth, h, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0,
                        0);
    Gfx_DrawTexRect(x, y, w, h, 0, 0, kOneTexel, kOneTexel, flags);
}

void Gfx_DrawTile8(int32_t x, int32_t y, int32_t w, int32_t h, const void* pixels) {
    Gfx_LoadTexture(pixels, TEX_FMT_RGBA, TEX_SIZ_16BIT, 8, 8, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    // Up to 8 pixels the tile is drawn one to one; a larger side gets step 0 and repeats the first
    // column or row.
    Gfx_DrawTexRect(x, y, w, h, 0, 0, w <= 8 ? kOneTexel : 0, h <= 8 ? kOneTexel : 0, 0);
}

void Image_DrawAligned40(int32_t x, int32_t y, const void* pixels, int32_t align, uint32_t flags) {
    if (pixels == nullptr) {
        return;
    }
    // With x = 100: align 2 ends the image there (left 60), 1 centres it (80), anything else
    // starts it there.
    const std::int32_t left = align == 2 ? x - 40 : align == 1 ? x - 20 : x;
    Gfx_DrawImage16(left, y, 40, 40, pixels, 40, flags);
}

// ---- 5. full screen ------------------------------------------------------------------------------

void Gfx_SetFullScreenScissor(void) {
    Gfx_CallList(g2dSetupList);
    // The lower right corner in quarter pixels, 640 x 480 or 320 x 240; the upper left is 0.
    Put(kSetScissor, Screen_IsHighRes() != 0 ? 0x00A00780u : 0x005003C0u);
}

// The picture is 20 x 15 tiles of 16 x 16 texels, stored one after another row by row, so pixels
// must hold 300 * 512 = 153,600 bytes. In high resolution each tile covers 32 x 32 pixels at half
// a texel a pixel.
void Gfx_DrawScreenTiles(const void* pixels) {
    const bool highRes = Screen_IsHighRes() != 0;
    const std::int32_t side = highRes ? 32 : 16;
    const std::int32_t width = highRes ? 640 : 320;
    const std::int32_t height = highRes ? 480 : 240;
    const std::uint64_t steps = highRes ? 0x02000200u : 0x04000400u;
    const auto* tile = static_cast<const std::uint8_t*>(pixels);
    for (std::int32_t y = 0; y < height; y += side) {
        for (std::int32_t x = 0; x < width; x += side, tile += kScreenTileBytes) {
            Gfx_LoadTexture(tile, TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
            // Written directly, so neither the wide offset nor the clipping applies; the lower
            // right corner is exclusive.
            Put(kTexRect | RectCorner(x + side, y + side), RectCorner(x, y));
            Put(kRectHalf1, 0);
            Put(kRectHalf2, steps);
        }
    }
}

void Gfx_DrawFullScreenImage(const void* pixels) {
    Gfx_SetFullScreenScissor();
    Gfx_DrawScreenTiles(pixels);
}

// ---- 6. helpers ----------------------------------------------------------------------------------

int32_t Math_CeilDiv(int32_t a, int32_t b) {
    if (b == 0) {
        return 0;
    }
    // Division drops the fraction, and only a positive remainder needs the extra one: 7 / 2 gives
    // 3 + 1 = 4, -7 / 2 stays -3.
    return a / b + (a % b > 0 ? 1 : 0);
}

int32_t Math_EvenQuotient(int32_t d, int32_t n) {
    // The divisor comes first. The quotient loses its lowest bit: d = 2, n = 7 gives 3, then 2.
    return d != 0 ? (n / d) & ~1 : 0;
}

} // extern "C"
