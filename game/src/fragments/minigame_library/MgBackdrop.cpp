// The previous-frame overlay: its alpha change and the copy of the last shown framebuffer onto the
// screen in strips small enough for the texture memory.

#include "game/fragments/minigame_library/MgBackdrop.h"

#include "game/graphics/TexturedRects.h"

#include "MgDrawWords.h"

#include <algorithm>
#include <cstdint>

// Keeps one overlay record whose alpha moves over a set number of updates and paints the
// framebuffer before the current one over the screen with that alpha. MgBackdrop_Init must come
// first, as it binds the record to its screen; Start then arms a change, each Update advances the
// counter and derives alpha from it, and Draw reads the result. Update and Draw do nothing while
// the active flag is clear. The mode list starts out as a bare end command, so calling it before
// it is filled changes no state.
DisplayCommand gMgBackdropModeList[MG_LIBRARY_LIST_CAPACITY] = {{Game::kEndList, 0}};

namespace {

using namespace MgDraw;

// Both halves are 0x0400, which is 1.0 with ten fraction bits: one texel per pixel in each
// direction.
constexpr std::uint64_t kTexRectScale = 0x04000400u;

// 640 x 480: the whole framebuffer is the texture image; each strip of 3 rows is loaded as a tile.
void DrawHighRes(const std::uint8_t* pixels) {
    // A strip of 640 x 3 pixels at 2 bytes takes 3840 bytes, just within the 4096 of texture
    // memory; 160 strips make up the 480 rows.
    for (std::uint64_t strip = 0; strip < 160; ++strip) {
        // The strip's top row in quarter pixels: strip 10 starts at row 30, so 120. The largest
        // value, 1908, stays inside the 12-bit field it is merged into.
        const std::uint64_t o = 12 * strip;
        Game::Put(kSetTextureImage | 0x0010027Fu, Game::PointerWord(pixels));
        Game::Put(kSetTile | 0x00114000u, 0x070C0200u);
        Game::Put(Game::kLoadSync, 0);
        Game::Put(kLoadTile | o, 0x079FC008u + o);
        Game::Put(Game::kPipeSync, 0);
        Game::Put(kSetTile | 0x00114000u, 0x000C0200u);
        Game::Put(kSetTileSize | o, 0x009FC008u + o);
        Game::Put(kTexRect | 0x00A00000u | (o + 12), o);
        Game::Put(kRectHalf1, 0);
        Game::Put(kRectHalf2, kTexRectScale);
    }
}

// 320 x 240: each strip of 6 rows is its own texture image, loaded as one block.
void DrawLowRes(const std::uint8_t* pixels) {
    constexpr std::uint64_t kStripBytes = 320 * 6 * 2;
    for (std::uint64_t strip = 0; strip < 40; ++strip) {
        // The strip's bottom edge in quarter pixels, its top edge being 24 less: strip 0 runs from
        // 0 to 24, rows 0 to 5.
        const std::uint64_t o = 24 * (strip + 1);
        Game::Put(kSetTextureImage | 0x00100000u, Game::PointerWord(pixels + kStripBytes * strip));
        Game::Put(kSetTile | 0x00100000u, 0x070C0200u);
        Game::Put(Game::kLoadSync, 0);
        // 0x77F is the last texel's index, 1919, as 320 x 6 gives 1920 texels.
        Game::Put(kLoadBlock, 0x0777F01Au);
        Game::Put(Game::kPipeSync, 0);
        Game::Put(kSetTile | 0x0010A000u, 0x000C0200u);
        Game::Put(kSetTileSize, 0x004FC014u);
        Game::Put(kTexRect | 0x00500000u | o, o - 24);
        Game::Put(kRectHalf1, 0);
        Game::Put(kRectHalf2, kTexRectScale);
    }
}

bool Active(const MgBackdrop* overlay) {
    return (overlay->flags & MG_BACKDROP_ACTIVE) != 0;
}

} // namespace

extern "C" {

void MgBackdrop_Init(MgBackdrop* overlay, GameScreen* screen) {
    *overlay = MgBackdrop{};
    overlay->kind = MG_BACKDROP_SET;
    overlay->screen = screen;
}

void MgBackdrop_Start(MgBackdrop* overlay, int32_t kind, uint8_t target, int32_t duration) {
    // A duration of -1 overrides the kind asked for: the first update then puts alpha straight at
    // the target.
    if (duration == -1) {
        kind = MG_BACKDROP_SET;
        duration = 1;
    }
    overlay->kind = kind;
    overlay->flags = static_cast<std::uint8_t>(overlay->flags | MG_BACKDROP_ACTIVE);
    // Alpha stays 0 until the next update, for a fall as well.
    overlay->alpha = 0;
    overlay->target = target;
    overlay->counter = 0;
    overlay->duration = duration;
}

void MgBackdrop_Stop(MgBackdrop* overlay) {
    overlay->flags = static_cast<std::uint8_t>(overlay->flags & ~MG_BACKDROP_ACTIVE);
}

void MgBackdrop_Update(MgBackdrop* overlay) {
    if (!Active(overlay)) {
        return;
    }
    const std::int32_t old = overlay->counter;
    overlay->counter = old + 1;
    // With a duration of 10, ten updates count 1 to 10 and the eleventh lands here. A pulse or
    // fall then ends; the other kinds stay active at their final alpha until stopped.
    if (old >= overlay->duration) {
        overlay->counter = overlay->duration;
        if (overlay->kind == MG_BACKDROP_PULSE || overlay->kind == MG_BACKDROP_FALL) {
            MgBackdrop_Stop(overlay);
        }
    }
    // A change of no frames (or fewer) is at its end at once rather than a division by zero.
    const float e = overlay->duration > 0
                        ? static_cast<float>(overlay->counter) / static_cast<float>(overlay->duration)
                        : 1.0f;
    const float target = overlay->target;
    float alpha = target;
    switch (overlay->kind) {
    // 1 - cos runs from 0 to 2 and back, so the cap holds the target from a quarter to three
    // quarters of the time.
    case MG_BACKDROP_PULSE: alpha = std::min(target, (1.0f - CosDegrees(360.0f * e)) * target); break;
    case MG_BACKDROP_RISE: alpha = e * target; break;
    case MG_BACKDROP_FALL: alpha = (1.0f - e) * target; break;
    default: break;
    }
    // Clamped first, because converting a float outside the byte's range is undefined.
    overlay->alpha = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
}

void MgBackdrop_Draw(MgBackdrop* overlay) {
    const GameScreen* screen = overlay->screen;
    if (!Active(overlay) || screen == nullptr || screen->framebufferCount == 0) {
        return;
    }
    const std::int32_t current = screen->currentFramebuffer;
    // Wraps at the first buffer: with three buffers, current 0 gives previous 2. A count of 0
    // would give -1, which the test above has already turned away.
    const std::int32_t previous = current == 0 ? screen->framebufferCount - 1 : current - 1;
    const FrameImage* image = previous < SCREEN_MAX_FRAMEBUFFERS ? screen->framebuffers[previous] : nullptr;
    if (image == nullptr || image->pixels == nullptr) {
        return;
    }
    Gfx_CallList(gMgBackdropModeList);
    Game::Put(kSetPrimColor, Game::Rgba(255, 255, 255, overlay->alpha));
    const auto* pixels = static_cast<const std::uint8_t*>(image->pixels);
    if (screen->resolutionMode == 1) {
        DrawHighRes(pixels);
    } else {
        DrawLowRes(pixels);
    }
}

} // extern "C"
