// The cup selection's UI fade, banner slides, clear-mark sparkles and the tile wipe.

#include "game/fragments/cup_select/CupSelect.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/core/GameMath.h"
#include "game/core/Random.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {

UiFade gCupFade;
CupBannerAnim gCupBanners;
SparkleSlot gCupSparkles[CUP_SELECT_SPARKLES];
TileWipe gCupWipe;

} // extern "C"

namespace {

constexpr std::int32_t kSlideFrames = 5;
constexpr std::int32_t kFadeSteps = 10;
constexpr std::int32_t kWipeTileBytes = 512;
constexpr std::int32_t kSparkleGroup = 147;
constexpr std::uint16_t kSparkleEnd = 0x8000u;

std::int32_t Start(std::int32_t cup) { return CupSelect_CupField(cup, CUP_FIELD_SLIDE); }

// The tile's value after a frame: 0.1 a frame from the frame it is reached.
void StepTile(WipeTile& tile, std::int16_t direction) {
    float value = 1.0f;
    if (tile.step <= 9) {
        ++tile.step;
        value = static_cast<float>(tile.step) / 10.0f;
    }
    tile.alpha = direction == 0 ? value : 1.0f - value;
}

void StartWipe(TileWipe* wipe, std::int16_t direction, float alpha) {
    wipe->direction = direction;
    wipe->state = CUP_WIPE_RUNNING;
    // TileWipe_Step adds 1 before using the step, so -1 makes the first frame step 0. In a tile,
    // -1 means the sweep has not reached it yet.
    wipe->step = -1;
    for (auto& row : wipe->tiles) {
        for (auto& tile : row) tile = WipeTile{-1, alpha};
    }
}

// The picture is stored as consecutive tiles of 16 by 16 pixels at two bytes each, hence 512 bytes
// a tile. Each is drawn at double size: row 2, column 3 lands at x 96, y 64.
void DrawTile(const std::uint8_t* picture, std::int32_t r, std::int32_t c) {
    Gfx_LoadTexture(picture + (r * CUP_WIPE_COLUMNS + c) * kWipeTileBytes, TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16, 0,
                    0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(32 * c, 32 * r, 32, 32, 0, 0, 512, 512, 0);
}

} // namespace

extern "C" {

void UiFade_StartIn(UiFade* fade) {
    fade->mode = 1;
    fade->step = 0;
}

void UiFade_StartOut(UiFade* fade) {
    fade->mode = 3;
    fade->step = 0;
}

// Mode 1 fades in and ends in 2, mode 3 fades out and ends in 0. With a length of 4 the alpha goes
// 0.25, 0.5, 0.75, 1.0. A length of 0 or 1 finishes on the first step, and the division is never
// reached with 0.
void UiFade_Step(UiFade* fade) {
    if (fade->mode == 1) {
        const std::int32_t length = gCupSelectData.fadeInFrames;
        if (++fade->step < length) {
            fade->alpha = static_cast<float>(fade->step) / static_cast<float>(length);
        } else {
            *fade = UiFade{2, 0, 1.0f};
        }
    } else if (fade->mode == 3) {
        const std::int32_t length = gCupSelectData.fadeOutFrames;
        if (++fade->step < length) {
            fade->alpha = 1.0f - static_cast<float>(fade->step) / static_cast<float>(length);
        } else {
            *fade = UiFade{0, 0, 0.0f};
        }
    }
}

void CupBanners_Reset(CupBannerAnim* anim) {
    std::memset(anim, 0, sizeof *anim);
    const std::uint8_t highlight[4] = {255, 255, 0, 255};
    std::memcpy(anim->highlight, highlight, sizeof highlight);
    anim->shownCount = -1;
    for (std::int32_t c = 0; c < CUP_SELECT_CUPS; ++c) {
        anim->cups[c] = CupBanner{static_cast<std::int16_t>(Start(c)), -1, 0, 0};
    }
}

// Does nothing unless the banners are idle, so a repeated call cannot restart a slide that is
// under way.
void CupBanners_StartOpening(CupBannerAnim* anim) {
    if (anim->state != CUP_BANNERS_IDLE) return;
    anim->state = CUP_BANNERS_OPENING;
    anim->shownCount = -1;
    anim->frameCounter = 0;
    for (std::int32_t c = 0; c < CUP_SELECT_CUPS; ++c) {
        anim->cups[c] = CupBanner{static_cast<std::int16_t>(Start(c)), -1, 0, 0};
    }
}

void CupBanners_StartClosing(CupBannerAnim* anim) {
    if (anim->state != CUP_BANNERS_SHOWN) return;
    anim->state = CUP_BANNERS_CLOSING;
    // Opening leaves the steps at 5. Without this reset the banners would jump straight to their
    // start offsets.
    for (auto& cup : anim->cups) cup.step = 0;
}

void CupBanners_Step(CupBannerAnim* anim) {
    if (anim->state == CUP_BANNERS_OPENING) {
        // The count rises by one every third frame, from -1 up to 4. A banner of order 0 therefore
        // starts on frame 6 and one of order 3 on frame 15. An order above 3 would never start,
        // and the banners would never count as shown.
        if (anim->shownCount <= 3 && ++anim->frameCounter % 3 == 0) ++anim->shownCount;
        bool allShown = true;
        for (std::int32_t c = 0; c < CUP_SELECT_CUPS; ++c) {
            CupBanner& b = anim->cups[c];
            const std::int32_t start = Start(c);
            if (CupSelect_CupField(c, CUP_FIELD_ORDER) < anim->shownCount) {
                // The step reaches 0 once per opening, so the cue plays once for each banner.
                // xOffset still holds the start offset here, and its sign picks the cue for the
                // side it comes from.
                if (b.step <= 4 && ++b.step == 0) Sound_PlayCue(b.xOffset >= 0 ? 166 : 165);
                if (b.step <= 4) {
                    // From a start of 200 the offsets run 200, 160, 120, 80, 40, and then 0 in the
                    // branch below.
                    b.xOffset = static_cast<std::int16_t>(start - b.step * start / kSlideFrames);
                    b.alpha = 0;
                } else {
                    b.xOffset = 0;
                    if (b.alphaStep < kFadeSteps) ++b.alphaStep;
                    // The fade begins on the frame the banner arrives: 25, 51, 76 and so on, then
                    // 255 on the tenth frame. allShown waits for that last value.
                    b.alpha = static_cast<std::int16_t>(b.alphaStep >= kFadeSteps ? 255 : b.alphaStep * 255 / kFadeSteps);
                }
            }
            allShown = allShown && b.alpha > 254;
        }
        if (allShown) anim->state = CUP_BANNERS_SHOWN;
    } else if (anim->state == CUP_BANNERS_CLOSING) {
        bool allDone = true;
        for (std::int32_t c = 0; c < CUP_SELECT_CUPS; ++c) {
            CupBanner& b = anim->cups[c];
            const std::int32_t start = Start(c);
            if (b.step < kSlideFrames) ++b.step;
            // The slide in reverse: a start of 200 gives 40, 80, 120, 160, 200.
            b.xOffset = static_cast<std::int16_t>(b.step >= kSlideFrames ? start : b.step * start / kSlideFrames);
            allDone = allDone && b.step >= kSlideFrames;
        }
        if (allDone) anim->state = CUP_BANNERS_IDLE;
    }
}

// Takes the first slot whose state is 0 and returns null when none is left. It does not touch
// present, and a slot with present at 0 is neither drawn nor advanced.
SparkleSlot* CupSparkle_Take(int32_t x, int32_t y, uint16_t phase) {
    for (SparkleSlot& slot : gCupSparkles) {
        if (slot.state == 0) {
            slot.state = 1;
            slot.x = static_cast<std::int16_t>(x);
            slot.y = static_cast<std::int16_t>(y);
            slot.phase = phase;
            return &slot;
        }
    }
    return nullptr;
}

// State 1 draws a sparkle and moves its phase, state 2 waits unseen. Frozen sparkles are still
// drawn but don't advance. A missing image skips just the drawing, and the timing goes on.
void CupSparkle_StepAndDraw(int32_t frozen) {
    Gfx_CallList(g2dSetupList);
    Game::Put(0xFA000000u, Game::Rgba(255, 255, 0, 255));
    const ImageRecord* image = Image_Get(kSparkleGroup, 0);
    const bool textured = image != nullptr && Image_LoadTexture(image) != 0;
    for (SparkleSlot& slot : gCupSparkles) {
        if (slot.present == 0) continue;
        if (slot.state == 2) {
            if (frozen == 0 && slot.wait-- == 1) slot.state = 1;
        } else if (slot.state == 1) {
            const float sine = gSineTable[slot.phase >> 4];
            slot.size = static_cast<std::int16_t>(16.0f * sine + 16.0f);
            // Size 0 would divide by zero below, and size 1 would give a step of 32768, too large
            // for a signed 16-bit texture step.
            if (slot.size > 1 && textured) {
                const std::int32_t size = slot.size;
                // Fits 32 texels into the size: 32 gives 1024, one texel a pixel, and 16 gives
                // 2048, two texels a pixel.
                const std::int32_t step = 0x8000 / size;
                Gfx_DrawTexRect(slot.x - size / 2, slot.y - size / 2, size, size, 0, 0, step, step, 0);
            }
            if (frozen == 0) {
                slot.phase = static_cast<std::uint16_t>(slot.phase + 4096);
                // The phase wraps at 16 bits, so a full turn takes 16 frames. The test is for an
                // exact match, so a starting phase must be a multiple of 4096 or the sparkle never
                // pauses. The pause lasts 20 to 27 frames.
                if (slot.phase == kSparkleEnd) {
                    slot.state = 2;
                    slot.wait = static_cast<std::int16_t>(20 + (Random_NextU16() & 7));
                }
            }
        }
    }
}

void TileWipe_StartCovering(TileWipe* wipe) { StartWipe(wipe, 0, 0.0f); }

void TileWipe_StartUncovering(TileWipe* wipe) { StartWipe(wipe, 1, 1.0f); }

void TileWipe_Step(TileWipe* wipe) {
    if (wipe->state != CUP_WIPE_RUNNING) return;
    ++wipe->step;
    // The sweep gains two columns a frame: step 0 reaches column 0 of an even row, step 1 columns
    // 0 to 2. Column 4 is reached at step 2 and finishes at step 11.
    const std::int32_t n = std::min(2 * wipe->step, CUP_WIPE_COLUMNS - 1);
    bool done = true;
    for (std::int32_t r = 0; r < CUP_WIPE_ROWS; ++r) {
        for (std::int32_t c = 0; c < CUP_WIPE_COLUMNS; ++c) {
            WipeTile& tile = wipe->tiles[r][c];
            // Even rows sweep left to right, odd rows right to left.
            const bool reached = r % 2 == 0 ? c <= n : c >= CUP_WIPE_COLUMNS - 1 - n;
            if (reached && tile.step < 0) tile.step = 0;
            if (tile.step >= 0) StepTile(tile, wipe->direction);
            // Tiles not reached yet still hold their starting alpha, 0 when covering and 1 when
            // uncovering, so they keep the wipe running.
            done = done && (wipe->direction == 0 ? tile.alpha >= 1.0f : tile.alpha <= 0.0f);
        }
    }
    if (done) {
        wipe->state = static_cast<std::int16_t>(wipe->direction == 0 ? CUP_WIPE_COVERED : CUP_WIPE_NONE);
        wipe->step = 0;
    }
}

void TileWipe_Draw(const TileWipe* wipe, const void* picture) {
    // With no picture nothing is drawn, but TileWipe_Step runs without one, so the wipe still
    // finishes.
    if (picture == nullptr) return;
    const auto* pixels = static_cast<const std::uint8_t*>(picture);
    Gfx_SetFullScreenScissor();
    for (std::int32_t r = 0; r < CUP_WIPE_ROWS; ++r) {
        for (std::int32_t c = 0; c < CUP_WIPE_COLUMNS; ++c) {
            // Fully opaque tiles go in this first pass, before the setup list is called. The
            // second pass draws those in between, each with its own alpha, so no tile is drawn
            // twice.
            if (wipe->tiles[r][c].alpha == 1.0f) DrawTile(pixels, r, c);
        }
    }
    Gfx_CallList(g2dSetupList);
    for (std::int32_t r = 0; r < CUP_WIPE_ROWS; ++r) {
        for (std::int32_t c = 0; c < CUP_WIPE_COLUMNS; ++c) {
            const float alpha = wipe->tiles[r][c].alpha;
            if (alpha <= 0.0f || alpha >= 1.0f) continue;
            // An alpha of 0.5 becomes 127.5 and is rounded to 128.
            Game::Put(0xFB000000u, Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))));
            DrawTile(pixels, r, c);
        }
    }
}

} // extern "C"
