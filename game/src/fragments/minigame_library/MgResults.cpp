// The results panel: its four layouts, the winners' pictures, the fall and bounce to rest, the
// close by A once it has rested, the jingles, and the banner of a series game without a single
// winner.

#include "game/fragments/minigame_library/MgResults.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/GameMath.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include "MgDrawWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Runs the results panel from its fall to its dismissal, and the banner stamp that may follow its
// landing. Showing the winners picks one of the prebuilt trees and puts it above the screen; each
// update then adds speed, bounces the tree at height 0 and counts frames from the first touch, and
// these counters open the A button and time the change of music. The flags carry the state between
// calls: shown, rested and banner, all cleared when A closes the panel. The stamp is a small state
// machine of its own, started by the first landing and stepped at the end of each update in which
// the panel is shown.
constexpr std::uint16_t kButtonA = 0x8000;
constexpr float kStartY = -240.0f;
// Both are counted in updates from the first touch of the bottom, not in seconds.
constexpr std::int32_t kInputGate = 60, kSongFrames = 120;
constexpr std::int32_t kSongWinners = 55, kSongNobody = 56, kSongAfter = 80;

// A missing tree is passed over, so callers need not check a layout that did not build. The height
// is rounded to the nearest whole pixel because nodes hold 16-bit integers, while the panel keeps
// the exact value for its motion.
void PlaceTree(UiNode* tree, float y) {
    if (tree != nullptr) {
        tree->y = static_cast<std::int16_t>(std::lround(y));
    }
}

std::int32_t Round(float v) {
    return static_cast<std::int32_t>(std::lround(v));
}

} // namespace

extern "C" {

// Leaves the first tree parked above the screen and the shown flag clear, so drawing is possible
// before there are any winners, and updates leave the panel where it is.
void MgResult_Init(MgResultPanel* panel, MgSession* session) {
    MgInput_Init(&panel->input, session);
    for (std::int32_t i = 0; i < MG_RESULT_LAYOUTS; ++i) {
        panel->layouts[i] = UiLayout_Get(MG_RESULT_FIRST_LAYOUT + i);
        panel->trees[i] = MgUi_BuildTree(panel->layouts[i]);
    }
    // Each preparation clears the mask it is given, so every layout's fonts are gathered apart.
    panel->textFlags = 0;
    for (const void* layout : panel->layouts) {
        if (layout != nullptr) {
            std::uint32_t fonts = 0;
            UiLayout_Prepare(layout, &fonts);
            panel->textFlags |= fonts;
        }
    }
    Image_LoadGroup(MG_RESULT_BANNER_GROUP);
    Image_LoadGroup(MG_RESULT_BANNER_TEXT_GROUP);
    panel->flags = 0;
    panel->shown = panel->trees[0];
    PlaceTree(panel->shown, kStartY);
    panel->y = kStartY;
    panel->speed = 0.0f;
    panel->inputFrames = 0;
    panel->restFrames = 0;
    panel->stamp = MgResultStamp{};
}

// Turns the four win marks into a layout, pictures and music, and restarts the fall. Players 2 and
// 4 winning gives d = 2, hence tree 1, with player 2 in PL_1 and player 4 in PL_2.
void MgResult_ShowWinners(MgResultPanel* panel, MgSession* session, int32_t /*game*/, int32_t w1, int32_t w2,
                          int32_t w3, int32_t w4) {
    // While the panel is up a further call does nothing, so repeating it restarts neither the fall
    // nor the music.
    if ((panel->flags & MG_RESULT_SHOWN) != 0) {
        return;
    }
    panel->flags |= MG_RESULT_SHOWN;
    const std::int32_t won[MG_PLAYERS] = {w1 != 0, w2 != 0, w3 != 0, w4 != 0};
    const std::int32_t d = won[0] + won[1] + won[2] + won[3];
    // Four winners count as nobody: both cases take the last tree, which gets no pictures. This
    // also keeps d - 1 within 0 to 2 for the other trees.
    const bool nobody = d == 0 || d == MG_PLAYERS;
    panel->shown = panel->trees[nobody ? MG_RESULT_LAYOUTS - 1 : d - 1];
    if (!nobody) {
        static constexpr std::uint32_t kPictures[3] = {UI_NAME('P', 'L', '_', '1'), UI_NAME('P', 'L', '_', '2'),
                                                       UI_NAME('P', 'L', '_', '3')};
        std::int32_t j = 0;
        for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
            if (won[k] != 0) {
                // A person's picture or the computer's.
                MgUi_SetPartPicture(panel->shown, kPictures[j++], (session->humans & (1u << k)) != 0 ? 5 + k : 1 + k);
            }
        }
    }
    PlaceTree(panel->shown, kStartY);
    panel->y = kStartY;
    panel->speed = 0.0f;
    panel->inputFrames = 0;
    panel->restFrames = 0;
    const bool series = session->kind == 1;
    if (series) {
        for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
            std::uint8_t& flags = session->entries[k].flags;
            // Bit 0 of each entry records this game's win and the other bits stay. With four
            // winners all the bits are set, although the panel shows nobody.
            flags = static_cast<std::uint8_t>((flags & ~1u) | static_cast<std::uint32_t>(won[k]));
        }
    }
    if (nobody) {
        Sound_PlayMusic(kSongNobody);
        Sound_PlayEffectWithArg(7689, 40);
    } else {
        Sound_PlayMusic(kSongWinners);
        Sound_PlayEffectWithArg(51727, 36);
    }
    // One sole winner needs no banner; 0, 2, 3 or 4 winners do. The stamp is cleared here but
    // starts when the panel lands.
    if (series && d != 1) {
        panel->flags |= MG_RESULT_BANNER;
        MgResult_ResetStamp(&panel->stamp);
    }
}

// Returns 1 in the single update in which A closes the panel, otherwise 0. Input is fetched before
// the early return, so it is also polled while the panel is hidden.
int32_t MgResult_Update(MgResultPanel* panel) {
    const std::int32_t fps = Video_GetFramesPerSecond();
    const std::uint16_t buttons = MgInput_GetPressed(&panel->input, fps);
    if ((panel->flags & MG_RESULT_SHOWN) == 0) {
        return 0;
    }
    // The gain per update shrinks as the frame rate grows: 1.96 at 30 frames per second, 0.98 at
    // 60.
    panel->speed += 58.8f / static_cast<float>(fps);
    panel->y += panel->speed;
    if (panel->y > 0.0f) {
        panel->y = 0.0f;
        // Each touch turns the speed upwards and keeps three tenths of it, so the bounces die
        // away.
        panel->speed *= -0.3f;
        // The rested flag is still clear at the first touch alone, so later bounces do not start
        // the stamp again. The flag must therefore be set after this test.
        if ((panel->flags & (MG_RESULT_RESTED | MG_RESULT_BANNER)) == MG_RESULT_BANNER) {
            MgResult_StartStamp(&panel->stamp);
        }
        panel->flags |= MG_RESULT_RESTED;
    }
    PlaceTree(panel->shown, panel->y);
    std::int32_t result = 0;
    if ((panel->flags & MG_RESULT_RESTED) != 0) {
        panel->restFrames += 1;
        if (panel->restFrames == kSongFrames) {
            Sound_PlayMusic(kSongAfter);
        }
        // The count stops at the gate. The landing update counts as 1, so A is first accepted in
        // the 60th update from the touch.
        panel->inputFrames = std::min(panel->inputFrames + 1, kInputGate);
        if (panel->inputFrames >= kInputGate && (buttons & kButtonA) != 0) {
            panel->flags = 0;
            Sound_PlayEffect(52994);
            // The following song starts at frame 120 or on an earlier close, whichever comes
            // first, and so once per showing.
            if (panel->restFrames < kSongFrames) {
                Sound_PlayMusic(kSongAfter);
            }
            result = 1;
        }
    }
    MgResult_UpdateStamp(&panel->stamp);
    return result;
}

void MgResult_Draw(MgResultPanel* panel) {
    if (panel->shown != nullptr) {
        UiNode_Draw(panel->shown);
    }
    MgResult_DrawStamp(&panel->stamp);
}

void MgResult_ResetStamp(MgResultStamp* stamp) {
    *stamp = MgResultStamp{};
}

void MgResult_StartStamp(MgResultStamp* stamp) {
    *stamp = MgResultStamp{MG_STAMP_RISING, 160.0f, 240.0f, 0.0f, 0.0f, {255, 255, 255, 0}, 0};
    Sound_PlayEffect(53009);
}

// Advances one step per call, with amounts that do not depend on the frame rate. Off and done fall
// to the default and change nothing.
void MgResult_UpdateStamp(MgResultStamp* stamp) {
    switch (stamp->state) {
    case MG_STAMP_RISING:
        stamp->speed -= 1.47f;
        stamp->y += stamp->speed;
        // From 240 with a steady pull of 1.47, the 13th step reaches about 106.2 and is clamped to
        // 108.
        if (stamp->y < 108.0f) {
            stamp->counter = 0;
            stamp->y = 108.0f;
            stamp->state = MG_STAMP_WIDENING;
            Sound_PlayEffect(53008);
        }
        break;
    case MG_STAMP_WIDENING: {
        const std::int32_t n = stamp->counter;
        // n x 180 degrees / 7 as a 16-bit angle.
        const auto angle = static_cast<std::uint16_t>(std::lround(static_cast<float>(n) * 32768.0f / 7.0f));
        // The cosine runs from 1 to -1 over n = 0 to 7, so the size eases from 0 to 180 and x
        // moves from 160 to 70, keeping the middle at 160.
        stamp->size = (1.0f - Math_CosS(angle)) * 90.0f;
        stamp->x = 160.0f - stamp->size / 2.0f;
        stamp->counter = n + 1;
        if (n >= 7) {
            stamp->counter = 0;
            stamp->state = MG_STAMP_TEXT;
        } else if (stamp->counter == 3) {
            Sound_PlayEffect(53015);
        }
        break;
    }
    case MG_STAMP_TEXT: {
        const std::int32_t n = stamp->counter;
        // Alpha climbs in eighths: n = 4 gives 127 and n = 8 gives the full 255, which ends the
        // fade.
        stamp->colour[3] = static_cast<std::uint8_t>(std::min(255.0f, static_cast<float>(n) * 255.0f * 0.125f));
        stamp->counter = n + 1;
        if (n >= 8) {
            stamp->counter = 0;
            stamp->state = MG_STAMP_DONE;
        }
        break;
    }
    default: break;
    }
}

void MgResult_DrawStamp(const MgResultStamp* stamp) {
    if (stamp->state == MG_STAMP_OFF) {
        return;
    }
    Gfx_CallList(gMgSpriteModeList);
    const ImageRecord* banner = Image_Get(MG_RESULT_BANNER_GROUP, 0);
    if (banner != nullptr) {
        Image_LoadTexture(banner);
        const std::int32_t w = banner->width, h = banner->height;
        const std::int32_t y = Round(stamp->y);
        // The body begins 20 pixels left of x and ends at x + size, where the mirrored end joins
        // it; fully widened it spans 50 to 250.
        Gfx_DrawTexRect(Round(stamp->x - 20.0f), y, Round(20.0f + stamp->size), h, 0, 0, 1024, 1024, 0);
        // The end mirrors the body's start: from the last column backwards.
        Gfx_DrawTexRect(Round(stamp->size) + Round(stamp->x), y, w, h, (w - 1) * 32, 0, -1024, 1024, 0);
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(MgDraw::kSetCombine | 0xFF97FFu, 0xFF2CFE7Fu);
    // The alpha stays 0 until the text state, although the text is submitted in the earlier states
    // too.
    Game::Put(MgDraw::kSetPrimColor,
              Game::Rgba(stamp->colour[0], stamp->colour[1], stamp->colour[2], stamp->colour[3]));
    Image_Draw(70, 115, Image_Get(MG_RESULT_BANNER_TEXT_GROUP, 0), 0, 0);
    Gfx_CallList(gMgRestoreList);
}

} // extern "C"
