// The exchange scene's picture: left halves and their mirror images panned and zoomed as one,
// the pulsing glow, the carriers and the flying icons, all inside the scene's clip box.
//
// Index: 1. pieces / 2. the scene / 3. carriers / 4. icons / 5. the side pieces' surface

#include "game/fragments/exchange/ExchangeScene.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/Lifting.h"

#include <cmath>
#include <cstdint>

namespace {

using Game::Put;
using Game::Rgba;

constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::uint64_t kFillColour = 0xF7000000u;
constexpr std::uint64_t kTileSize = 0xF2000000u;
constexpr std::uint32_t kFillCycle = 0x00300000u;
// Texture steps count 1024 to a texel, while the start coordinates passed beside them count 32 to
// a texel.
constexpr std::int32_t kOneTexel = 1024;
constexpr std::uint32_t kTextureBytes = 4096;
// 1.5 times enlarged: 1024 / 1.5.
constexpr std::int32_t kIconStep = 683;
constexpr std::int32_t kIconSide = 40, kIconDrawn = 60;

std::int32_t Near(double x) {
    return static_cast<std::int32_t>(std::lround(x));
}

void EnvWhite(std::int32_t alpha) {
    Put(kEnvColour, Rgba(255, 255, 255, static_cast<std::uint8_t>(alpha)));
}

// The box holds x, y, width and height, not two corners.
void Scissor(const std::int16_t* box) {
    Gfx_SetScissor(&gDlCursor, box[0], box[1], box[2], box[3]);
}

// Bytes of one row of texels of the bit-size code.
std::uint32_t RowBytes(const ImageRecord* image) {
    // The codes 0 to 3 stand for 4, 8, 16 and 32 bits, so a row of 100 texels with code 2 takes
    // 200 bytes.
    const std::uint32_t bits = 4u << static_cast<std::uint32_t>(Image_GetBitSize(image));
    return image->width * bits / 8;
}

// The pointer is moved to the wanted row before loading, so the loaded piece starts at t 0
// whatever its place in the image. Without pixels nothing is loaded and the tile keeps its former
// contents.
void LoadRows(const ImageRecord* image, std::int32_t row, std::int32_t rows, std::int32_t tmem, std::int32_t tile) {
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(image));
    if (pixels == nullptr) return;
    Gfx_LoadTextureTile(pixels + static_cast<std::size_t>(row) * RowBytes(image), tmem, tile, image->format,
                        image->bitSize, image->width, rows, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
}

void PlainAndMirrored(std::int32_t plainX, std::int32_t mirrorX, std::int32_t y, std::int32_t w, std::int32_t h,
                      std::int32_t s, std::int32_t texels, std::int32_t step) {
    Gfx_DrawTexRect(plainX, y, w, h, s * 32, 0, step, step, 0);
    // The mirror image starts on the last texel and steps backwards: 100 texels from s 0 start at
    // 99 * 32 = 3168.
    Gfx_DrawTexRect(mirrorX, y, w, h, (s + texels - 1) * 32, 0, -step, step, 0);
}

// The side's picked icon, 40 x 40 16-bit.
void LoadIcon(std::int32_t side) {
    Gfx_LoadTexture(gExchangeSides[side].icon, TEX_FMT_RGBA, TEX_SIZ_16BIT, kIconSide, kIconSide, 0, 0, TEX_CLAMP,
                    TEX_CLAMP, 0, 0, 0, 0);
}

// Only the low four bits of frame count. The table turns them into an image number; without a
// table the frame is the image number.
std::int32_t CarrierImage(std::int32_t frame) {
    if (gExchangeSceneData.carrierFrames == 0) return frame & 15;
    const auto* table = static_cast<const std::uint8_t*>(Port_LiftPointer(gExchangeSceneData.carrierFrames));
    return table != nullptr ? table[frame & 15] : frame & 15;
}

void CallData(std::uint32_t address) {
    if (address == 0) return;
    if (const void* list = Port_LiftPointer(address)) Gfx_CallList(static_cast<const DisplayCommand*>(list));
}

// Makes one half of a tile size command: the lower half holds the window's top left corner, the
// upper half the tile and the bottom right corner, 31 texels further on for 32 x 32. Coordinates
// are in quarter texels, so s 0.75 gives 3 and 3 + 124 = 127.
std::uint64_t TileWindow(std::int32_t tile, float s, float t, bool upper) {
    const auto uls = static_cast<std::uint32_t>(Near(s * 4.0)) & 0xFFFu;
    const auto ult = static_cast<std::uint32_t>(Near(t * 4.0)) & 0xFFFu;
    if (!upper) return kTileSize | std::uint64_t{uls} << 12 | ult;
    return std::uint64_t{static_cast<std::uint32_t>(tile)} << 24 | std::uint64_t{(uls + 31 * 4) & 0xFFFu} << 12 |
           ((ult + 31 * 4) & 0xFFFu);
}

} // namespace

extern "C" {

// ---- 1. pieces ----------------------------------------------------------------------------------

void Exchange_DrawMirroredPair(const ImageRecord* image, int32_t x, int32_t y, int32_t plainX, int32_t mirrorX,
                               int32_t offsetY, float zoom) {
    if (image == nullptr || zoom <= 0.0f || Image_LoadTexture(image) == 0) return;
    const std::int32_t w = Near(image->width * zoom), h = Near(image->height * zoom);
    // Offsets are scaled before the pan is added, so pieces drawn with the same pan and zoom stay
    // in register. With x -20 and zoom 1.5, plainX 180 lands at 250.
    PlainAndMirrored(x + Near(plainX * zoom), x + Near(mirrorX * zoom), y + Near(offsetY * zoom), w, h, 0,
                     image->width, Near(kOneTexel / zoom));
}

// Draws an image too large for one texture load as a stack of strips, each shown plain and
// mirrored. A second image, if given, is loaded strip by strip beside the first. width is the
// number of texels shown, which need not be the image's own width.
void Exchange_DrawStrips(const ImageRecord* image, const ImageRecord* second, int32_t x, int32_t y, int32_t plainX,
                         int32_t mirrorX, float zoom, int32_t offsetY, int32_t width, int32_t sOrigin) {
    if (image == nullptr || zoom <= 0.0f || image->width == 0 || image->bitSize > TEX_SIZ_32BIT) return;
    // A 16-bit image 228 wide takes 456 bytes a row, so 8 rows fit in 4096.
    std::int32_t rows = static_cast<std::int32_t>(kTextureBytes / RowBytes(image));
    // Both images share the texture memory, the second starting at 256, so each gets half of the
    // rows.
    if (second != nullptr) rows /= 2;
    if (rows <= 0) return;
    const std::int32_t step = Near(kOneTexel / zoom), w = Near(width * zoom);
    const std::int32_t top = y + Near(offsetY * zoom);
    for (std::int32_t row = 0; row < image->height; row += rows) {
        // The last strip takes what is left: 20 rows in strips of 8 go as 8, 8 and 4.
        const std::int32_t n = row + rows <= image->height ? rows : image->height - row;
        LoadRows(image, row, n, 0, 0);
        if (second != nullptr && row < second->height) {
            LoadRows(second, row, row + n <= second->height ? n : second->height - row, 256, 1);
        }
        const std::int32_t stripY = top + Near(row * zoom);
        // The height is the difference of two rounded edges, so that strips meet without gap or
        // overlap. At zoom 1.5, strips of 5 rows have edges at 0, 8 and 15 and heights of 8 and 7;
        // rounding each height alone would give 8 twice.
        const std::int32_t h = top + Near((row + n) * zoom) - stripY;
        PlainAndMirrored(x + Near(plainX * zoom), x + Near(mirrorX * zoom), stripY, w, h, sOrigin, width, step);
    }
}

// ---- 2. the scene -------------------------------------------------------------------------------

void Exchange_DrawScene(void) {
    ExchangeScene& s = gExchangeScene;
    const std::uint32_t counter = gExchange.frameCounter;
    const bool lit = (s.flags & EXCHANGE_SCENE_LIT) != 0;
    // The surface comes first because drawing it redirects the render target, and the side pieces
    // further down use the result.
    if ((s.flags & EXCHANGE_SCENE_SIDES) != 0 && lit) Exchange_RenderSurface();
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, kFillCycle);
    Put(kFillColour, 0x00010001u);
    Scissor(s.clip);
    // The fill's right and bottom edges are inclusive, hence the 1 taken off: a clip 640 wide from
    // 0 ends at 639.
    Game::PutFillRect(s.clip[0], s.clip[1], s.clip[0] + s.clip[2] - 1, s.clip[1] + s.clip[3] - 1);
    // Ends the fill setup above; the textured pieces that follow depend on it.
    Gfx_CallList(gTexRectSetupList);
    const auto light = static_cast<std::uint8_t>(s.light);
    Put(kEnvColour, Rgba(light, light, light, 255));
    Exchange_DrawStrips(Image_Get(327, 0), nullptr, s.panX, s.panY, 0, 228, s.zoom, 0, 228, 0);
    if (gExchange.mainState != EXCHANGE_CHOOSER_CLOSED) {
        if ((s.flags & EXCHANGE_SCENE_GLOW) != 0) {
            // Rises from 0 to glowMaximum over 64 frames and, while bit 64 of the counter is set,
            // falls back, so a full pulse takes 128 frames.
            const std::int32_t t = static_cast<std::int32_t>(counter & 63) * s.glowMaximum / 63;
            EnvWhite((counter & 64) == 0 ? t : s.glowMaximum - t);
            Exchange_DrawMirroredPair(Image_Get(326, 1), s.panX, s.panY, s.glowLeftX, s.glowRightX, s.glowY, s.zoom);
        }
        // The glow has left its own alpha in the environment colour, which the carriers would
        // otherwise be drawn with.
        EnvWhite(255);
        Exchange_DrawCarriers();
        Exchange_DrawIcons();
        // Multiplying and shifting scales 0 to 63 up to 0 to 128: a count of 32 gives 65 and 63
        // gives 128. The next line turns this into the same rise and fall as the glow's.
        const std::int32_t u = static_cast<std::int32_t>(((counter & 63) * 1065344u) >> 19);
        const std::int32_t alpha = (counter & 64) == 0 ? u : 128 - u;
        EnvWhite(alpha);
        if ((s.flags & EXCHANGE_SCENE_UPPER) != 0) {
            Exchange_DrawMirroredPair(Image_Get(326, 0), s.panX, s.panY, 180, 250, 115, s.zoom);
        }
        if ((s.flags & EXCHANGE_SCENE_BAND) != 0) {
            const bool flying = (s.flags & EXCHANGE_SCENE_FLIGHTS) != 0;
            Exchange_DrawMirroredPair(Image_Get(326, 2), s.panX, s.panY, 212, 228, 2, s.zoom);
            CallData(gExchangeSceneData.bandList);
            Put(kPrimColour, Rgba(100, 100, 100, flying ? 100 : 50));
            Exchange_DrawStrips(Image_Get(328, 0), Image_Get(328, 1), s.panX, s.panY, 129, 229, s.zoom, 0, 100, 0);
            // The band list brings its own drawing setup, so the usual one and the alpha are set
            // again before the next piece.
            Gfx_CallList(gTexRectSetupList);
            EnvWhite(alpha);
            if (!flying) {
                Exchange_DrawStrips(Image_Get(328, 1), nullptr, s.panX, s.panY, 129, 229, s.zoom, 0, 100, 0);
            }
        }
        if ((s.flags & EXCHANGE_SCENE_SIDES) != 0) {
            // This is the surface drawn at the start of the same frame. The 5s make it repeat
            // every 32 texels, its full size.
            if (lit && s.surface != nullptr) {
                Gfx_LoadTextureTile(s.surface->pixels, 256, 1, TEX_FMT_RGBA, TEX_SIZ_16BIT, 32, 32, 0, 0, TEX_WRAP,
                                    TEX_WRAP, 5, 5, 0, 0);
            }
            Exchange_DrawMirroredPair(Image_Get(lit ? 329 : 330, lit ? 2 : 0), s.panX, s.panY, 35, 356, 104, s.zoom);
        }
    }
    // Opens the scissor to the whole screen again for whatever is drawn after the scene.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
}

// ---- 3. carriers --------------------------------------------------------------------------------

void Exchange_DrawCarriers(void) {
    bool clipped = false;
    for (ExchangeCarrier& c : gExchangeCarriers) {
        if (c.state == EXCHANGE_CARRIER_OFF) continue;
        if (c.clipW != 0 && c.clipH != 0) {
            // A window of zero size means the carrier has none of its own. The left edge is worked
            // out anew each frame because the carrier can move with the pan after its window was
            // set.
            c.clipX = static_cast<std::int16_t>(c.x >= 65 ? c.x - 64 : 0);
            Gfx_SetScissor(&gDlCursor, c.clipX, c.clipY, c.clipW, c.clipH);
            clipped = true;
        }
        Exchange_DrawCarrier(c.x, c.y, static_cast<std::int32_t>(c.frame), c.scale);
    }
    if (clipped) Scissor(gExchangeScene.clip);
}

void Exchange_DrawCarrier(int32_t x, int32_t y, int32_t frame, float scale) {
    const ImageRecord* image = Image_Get(325, CarrierImage(frame));
    if (image == nullptr || scale <= 0.0f) return;
    const std::int32_t w = image->width, h = image->height;
    // Skips a carrier that lies wholly off the 640 x 480 screen; the unscaled size is used for
    // this.
    if (x > 639 || y > 479 || x <= -w || y <= -h) return;
    // The last four of the sixteen frames are drawn flipped, starting at the right-hand texel with
    // a negative step.
    const bool mirrored = (frame & 15) >= 12;
    const std::int32_t half = h / 2;
    const std::int32_t step = Near(kOneTexel / scale);
    for (std::int32_t part = 0; part < 2; ++part) {
        // The upper and lower halves are loaded and drawn one after the other, each from t 0. The
        // second is moved down by half the scaled height: a height of 64 at scale 0.75 gives 24.
        LoadRows(image, part * half, half, 0, 0);
        Gfx_DrawTexRect(x, y + part * Near(h * scale / 2), w, half, mirrored ? (w - 1) * 32 : 0, 0,
                        mirrored ? -step : step, step, 0);
    }
}

// ---- 4. icons -----------------------------------------------------------------------------------

void Exchange_DrawIcons(void) {
    // The window spans x 240 to 402. Both icons start inside it and leave its sight before Fly
    // stops them at 160 or 450, so they are never seen to halt.
    Gfx_SetScissor(&gDlCursor, 240, 80, 162, 80);
    for (std::int32_t n = 0; n < 2; ++n) {
        const ExchangeIconFlight& f = gExchangeFlights[n];
        if (f.state == EXCHANGE_FLIGHT_OFF) continue;
        EnvWhite(f.alpha);
        // Loaded once per side, as the icon and its trails are all drawn from the same texture.
        LoadIcon(n);
        if (f.state == EXCHANGE_FLIGHT_FLICKERING) {
            // Rows jittered sideways, less as the timer runs down.
            for (std::int32_t b = 0; b < kIconDrawn; ++b) {
                const std::int32_t r = Random_NextU16();
                const bool left = (Random_NextU16() & 0x8000u) != 0;
                // The shift reaches up to 32 pixels at timer 40, 16 at timer 20 and none at 0, so
                // the rows close up into the whole icon.
                const std::int32_t shift = (r % 33) * f.timer / 40;
                // Each screen row is a rectangle one pixel high and has to find its own texture
                // row. Dividing by 1.5 undoes the enlargement, and 16 takes off half a texel: row
                // 3 gives 64 - 16 = 48.
                Gfx_DrawTexRect(f.x + (left ? -shift : shift), f.y + b, kIconDrawn, 1, 0, Near(b * 32 / 1.5) - 16,
                                kIconStep, kIconStep, 0);
            }
            continue;
        }
        Gfx_DrawTexRect(f.x, f.y, kIconDrawn, kIconDrawn, 0, 0, kIconStep, kIconStep, 0);
        for (const ExchangeTrail& t : f.trails) {
            if (t.life <= 0) continue;
            // Fades a trail over its 20 frames: life 20 gives 255, 10 gives 127 and 1 gives 12.
            EnvWhite(t.life * 255 / 20);
            Gfx_DrawTexRect(t.x, t.y, kIconDrawn, kIconDrawn, 0, 0, kIconStep, kIconStep, 0);
        }
    }
    Scissor(gExchangeScene.clip);
}

// ---- 5. the side pieces' surface ----------------------------------------------------------------

void Exchange_RenderSurface(void) {
    ExchangeScene& s = gExchangeScene;
    // Leaves before the render target is touched, so the frame carries on as usual without a
    // surface.
    if (s.surface == nullptr) return;
    Gfx_SetRenderTarget(&gDlCursor, s.surface);
    // Called rather than branched to, so that the rest of the frame's list still runs.
    CallData(gExchangeSceneData.surfaceList);
    if (const ImageRecord* image = Image_Get(329, 1)) {
        Gfx_LoadTextureTile(Image_GetPixels(image), 256, 1, image->format, image->bitSize, image->width,
                            image->height, 0, 0, TEX_WRAP, TEX_WRAP, 5, 5, 0, 0);
    }
    if (const ImageRecord* image = Image_Get(329, 0)) {
        Gfx_LoadTextureTile(Image_GetPixels(image), 0, 2, image->format, image->bitSize, image->width,
                            image->height, 0, 0, TEX_WRAP, TEX_WRAP, 5, 5, 0, 0);
    }
    // The tile windows are set after the loads and slide over the repeating images: tile 1 moves
    // in t only, tile 2 in both directions.
    Put(TileWindow(1, 0.0f, s.scroll[2], false), TileWindow(1, 0.0f, s.scroll[2], true));
    Put(TileWindow(2, s.scroll[0], s.scroll[1], false), TileWindow(2, s.scroll[0], s.scroll[1], true));
    Gfx_DrawTexRectTile(0, 0, 32, 32, 0, 0, kOneTexel, kOneTexel, 0, 1);
    // The scrolls move on only when the surface is drawn. Wrapping at 32, the repeat length of the
    // tiles, is not visible, and one correction is enough because each step is below 32: 0 - 2.5
    // becomes 29.5.
    s.scroll[0] += 0.75f;
    if (s.scroll[0] >= 32.0f) s.scroll[0] -= 32.0f;
    s.scroll[1] += 5.75f;
    if (s.scroll[1] >= 32.0f) s.scroll[1] -= 32.0f;
    s.scroll[2] -= 2.5f;
    if (s.scroll[2] < 0.0f) s.scroll[2] += 32.0f;
    Put(Game::kPipeSync, 0);
    // Has to come last, as the drawing above is meant for the surface and the rest of the scene
    // for the screen.
    Screen_BeginFrame();
}

} // extern "C"
