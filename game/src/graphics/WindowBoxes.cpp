// Window boxes: the shaded background quad, the frames from segment-1 pieces and the flat fills.

#include "game/graphics/WindowBoxes.h"

#include "DisplayWords.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/SceneGraph.h"
#include "game/core/Screens.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/GameLibrary.h"

#include <cstdint>

namespace {

using Game::Put;

// Appends display-list commands for window boxes: a frame of eight 8 by 8 textured pieces around
// either a vertically shaded quad or a flat fill. The entry points pick a frame style and an
// inset, mostly from the screen resolution, and pass them to shared helpers for the frame and the
// inside. Order matters, since later commands paint over earlier ones: the shaded quad goes under
// the frame, while the flat fill goes over its inner rim. The complete window calls run a setup
// list first and a restore list last, but the frame-only, fill-only and background calls do not
// restore the drawing state.
constexpr std::uint32_t kPieceBytes = 128;
// The values index the pieces as they lie in memory, so reordering them would load the wrong
// images.
enum Piece { kTop, kBottom, kLeft, kRight, kTopLeft, kBottomLeft, kBottomRight, kTopRight };
constexpr std::int32_t kOneTexel = 1024;

void LoadPiece(std::uint32_t style, Piece piece) {
    // A piece is 64 texels of 2 bytes, 128 in all, so kLeft, value 2, starts 256 bytes after the
    // style's base.
    const std::uintptr_t address = style + kPieceBytes * static_cast<std::uint32_t>(piece);
    Gfx_LoadTexture(reinterpret_cast<const void*>(address), TEX_FMT_RGBA, TEX_SIZ_16BIT, 8, 8, 0, 0, TEX_CLAMP,
                    TEX_CLAMP, 0, 0, 0, 0);
}

void DrawPiece(std::uint32_t style, Piece piece, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               std::int32_t dsdx, std::int32_t dtdy) {
    LoadPiece(style, piece);
    Gfx_DrawTexRect(x, y, w, h, 0, 0, dsdx, dtdy, 0);
}

// Corners keep their full size even when the box is narrower or lower than 16; they then overlap
// and the one drawn later wins.
void DrawFrame(std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    DrawPiece(style, kTopLeft, x, y, 8, 8, kOneTexel, kOneTexel);
    DrawPiece(style, kBottomLeft, x, y + h - 8, 8, 8, kOneTexel, kOneTexel);
    DrawPiece(style, kBottomRight, x + w - 8, y + h - 8, 8, 8, kOneTexel, kOneTexel);
    DrawPiece(style, kTopRight, x + w - 8, y, 8, 8, kOneTexel, kOneTexel);
    // At a width of 16 the two corners already meet, so an edge would have no pixels left to
    // cover.
    if (w > 16) {
        // A longer edge repeats its first column.
        const std::int32_t dsdx = w <= 24 ? kOneTexel : 0;
        DrawPiece(style, kTop, x + 8, y, w - 16, 8, dsdx, kOneTexel);
        DrawPiece(style, kBottom, x + 8, y + h - 8, w - 16, 8, dsdx, kOneTexel);
    }
    if (h > 16) {
        // Height 24 leaves an edge of 8, which matches the piece texel for texel. Height 25 leaves
        // 9, one more than the piece has, so a step of zero holds the first row all the way down.
        const std::int32_t dtdy = h - 16 <= 8 ? kOneTexel : 0;
        DrawPiece(style, kLeft, x, y + 8, 8, h - 16, kOneTexel, dtdy);
        DrawPiece(style, kRight, x + w - 8, y + 8, 8, h - 16, kOneTexel, dtdy);
    }
}

// Packs a corner in quarter pixels, 12 bits per axis with x above y: (10, 20) becomes 40 and 80,
// or 0x28050. The mask makes coordinates that are negative or from 1024 up wrap around.
std::uint64_t FillCorner(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x * 4) & 0xFFF) << 12) |
           (static_cast<std::uint32_t>(y * 4) & 0xFFF);
}

// The inside from x + inset to x + w - 1 - inset, inclusive, on both axes.
void FillInside(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t inset,
                std::uint16_t fill16) {
    // With the largest inset used here, 7, a width of 15 leaves the single column x + 7, while 14
    // would put the right edge left of the left one.
    if (w <= 14 || h <= 14) {
        return;
    }
    Gfx_CallList(gFillSetupList);
    // The fill register takes 32 bits, two 16-bit pixels, so the colour is doubled: 0x1234 becomes
    // 0x12341234.
    Put(0xF7000000u, std::uint64_t{fill16} * 0x10001u);
    // The command takes the lower right corner in its first word and the upper left in its second.
    Put(0xF6000000u | FillCorner(x + w - 1 - inset, y + h - 1 - inset), FillCorner(x + inset, y + inset));
}

} // namespace

extern "C" {

// Draws a quad whose colour runs from topRgb to bottomRgb, each read as three bytes. It replaces
// the viewport, matrices and drawing modes without putting them back, so callers must set up
// whatever they draw next.
void Window_DrawBackground(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* topRgb,
                           const uint8_t* bottomRgb) {
    const FrameImage* target = Gfx_GetRenderTarget();
    if (target == nullptr) {
        return;
    }
    auto* v = static_cast<GfxVertex*>(Gfx_AllocDynamic(4 * sizeof(GfxVertex)));
    auto* matrix = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    auto* viewport = static_cast<GfxViewport*>(Gfx_AllocDynamic(sizeof(GfxViewport)));
    // Checked before the first command is written, so a failed allocation adds nothing to the
    // list. The commands refer to these blocks by address, which is why they cannot be locals.
    if (v == nullptr || matrix == nullptr || viewport == nullptr) {
        return;
    }
    const auto width = static_cast<std::int16_t>(target->width);
    const auto height = static_cast<std::int16_t>(target->height);
    Gfx_SetViewport(viewport, width, height);
    Put(0xDC080008u, Game::PointerWord(viewport));
    // Passing the height as the bottom bound makes y grow downwards, so window coordinates can be
    // used as vertex positions unchanged.
    Mtx_Ortho(matrix, 0.5f, static_cast<float>(width) - 0.5f, static_cast<float>(height) - 0.5f, 0.5f, -2.0f,
              2.0f, 1.0f);
    const auto x0 = static_cast<std::int16_t>(x);
    const auto y0 = static_cast<std::int16_t>(y);
    const auto x1 = static_cast<std::int16_t>(x + w);
    const auto y1 = static_cast<std::int16_t>(y + h);
    // Vertices 0 and 1 form the top edge and 2 and 3 the bottom one; each pair shares a colour, so
    // the shade changes only with height.
    Gfx_SetVertex(&v[0], x0, y0, -1, 0, 0, topRgb[0], topRgb[1], topRgb[2], 255);
    Gfx_SetVertex(&v[1], x1, y0, -1, 0, 0, topRgb[0], topRgb[1], topRgb[2], 255);
    Gfx_SetVertex(&v[2], x0, y1, -1, 0, 0, bottomRgb[0], bottomRgb[1], bottomRgb[2], 255);
    Gfx_SetVertex(&v[3], x1, y1, -1, 0, 0, bottomRgb[0], bottomRgb[1], bottomRgb[2], 255);
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, 0);
    Put(Game::kGeometryMode | 0xFDFFFEu, 0);
    Put(Game::kGeometryMode | 0xFFFFFFu, 0x00200004u);
    Put(0xFCFFFFFFu, 0xFFFE793Cu);
    Put(Game::kRenderMode, 0x0F0A4000u);
    Put(0xDB0E0000u, 0xFFFF);
    // Vertices are transformed as they are loaded, so both matrices must come before the vertex
    // command.
    Game::PutMatrix(Game::kLoadProjection, matrix);
    Game::PutMatrix(Game::kLoadModelview, &gIdentityFixedMatrix);
    Put(0x01004008u, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), 4)));
    Put(0x06000406u, 0x00000602u);
}

void Window_Draw(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* topRgb, const uint8_t* bottomRgb) {
    const bool highRes = Screen_IsHighRes() != 0;
    // The quad is inset by less than the 8-pixel frame so that its rim lies beneath the frame. At
    // high resolution a width of 15 still leaves 15 - 12 = 3 pixels.
    if (w >= 15 && h >= 15) {
        const std::int32_t inset = highRes ? 6 : 2;
        Window_DrawBackground(x + inset, y + inset, w - 2 * inset, h - 2 * inset, topRgb, bottomRgb);
    }
    // Must follow the background, which leaves its own modes behind that do not suit textured
    // pieces.
    Gfx_CallList(gTexRectSetupList);
    DrawFrame(highRes ? WINDOW_FRAME_HIGH : WINDOW_FRAME_LOW, x, y, w, h);
    Gfx_CallList(g2dRestoreList);
}

// Emits the pieces alone, so the caller has to run the textured-rectangle setup before it and any
// restore after it.
void Window_DrawFrameHigh(int32_t x, int32_t y, int32_t w, int32_t h) {
    DrawFrame(WINDOW_FRAME_HIGH, x, y, w, h);
}

void Window_DrawFrameHigh2(int32_t x, int32_t y, int32_t w, int32_t h) {
    DrawFrame(WINDOW_FRAME_HIGH2, x, y, w, h);
}

void Window_DrawFrameLow(int32_t x, int32_t y, int32_t w, int32_t h) {
    DrawFrame(WINDOW_FRAME_LOW, x, y, w, h);
}

void Window_DrawFilled(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t fill16) {
    Gfx_CallList(gTexRectSetupList);
    DrawFrame(Screen_IsHighRes() != 0 ? WINDOW_FRAME_HIGH : WINDOW_FRAME_LOW, x, y, w, h);
    // Comes after the frame because filling switches to its own setup list, under which the pieces
    // could not be drawn. A box of 14 or less on either axis gets the frame alone.
    Window_FillInterior(x, y, w, h, fill16);
    Gfx_CallList(g2dRestoreList);
}

void Window_DrawFilledB(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t fill16) {
    Gfx_CallList(gTexRectSetupList);
    DrawFrame(Screen_IsHighRes() != 0 ? WINDOW_FRAME_HIGH2 : WINDOW_FRAME_LOW, x, y, w, h);
    Window_FillInteriorB(x, y, w, h, fill16);
    Gfx_CallList(g2dRestoreList);
}

void Window_FillInterior(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t fill16) {
    FillInside(x, y, w, h, Screen_IsHighRes() != 0 ? 7 : 3, fill16);
}

// Differs from Window_FillInterior only at high resolution, where the smaller inset reaches two
// pixels further out on each side: a width of 100 at x = 0 fills 5 to 94 instead of 7 to 92.
void Window_FillInteriorB(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t fill16) {
    FillInside(x, y, w, h, Screen_IsHighRes() != 0 ? 5 : 3, fill16);
}

} // extern "C"
