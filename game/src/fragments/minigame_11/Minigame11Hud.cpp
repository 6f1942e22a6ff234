// Mini-game 11's HUD: the players' panels at the screen's corners with their markers, their totals
// once the count-up has begun (the winners' in a cycling blend), the rows of caught items with a
// bundle's pieces, and the reaction plates over the heads of those who jumped in time.

#include "game/fragments/minigame_11/Minigame11.h"

#include "game/core/DisplayBuffers.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame11Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Catch;

// These are first words of display commands, with the command number in the top byte of the 32-bit
// word. Game::Put pairs each with a second word, such as a packed colour.
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetCombine = 0xFC000000u;
// The picture's shape in the environment colour.
constexpr std::uint64_t kTintCombine = kSetCombine | 0x50D2A1u;
constexpr std::uint32_t kTintCombineLow = 0xFFA7FFFFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kCountColour = 0xFFB400FFu;
// Each pair is an x and y in pixels: players 0 and 1 have the top corners, 2 and 3 the bottom
// ones.
constexpr std::int32_t kPanelPlaces[CATCH_PLAYERS][2] = {{22, 16}, {270, 16}, {22, 203}, {270, 203}};
constexpr float kPanelScale = 0.8f;
constexpr float kTotalScale = 0.57f;
constexpr std::int32_t kTotalDigits = 4;
// Four digits at this step take up 52 pixels, so the picture that DrawTotal puts at x + 55 comes
// just after them.
constexpr std::int32_t kDigitStep = 13;
// The icons of the caught rows by code: food subtype 0, food subtype 1, a bundle.
constexpr std::int32_t kIconPictures[3] = {2, 0, 3};
// Six colours at the ten frames each that WinnerPrimary passes make up the 60 of kBlendFrames.
// Change the three together, or the cycle jumps when blendFrame wraps.
constexpr std::uint8_t kWinnerColours[6][4] = {{180, 60, 60, 255},  {180, 140, 40, 255}, {40, 160, 40, 255},
                                               {40, 150, 150, 255}, {80, 80, 200, 255},  {150, 60, 150, 255}};

std::uint32_t Rgba(const std::uint8_t c[4]) {
    return Game::Rgba(c[0], c[1], c[2], c[3]);
}

std::int32_t Round(float x) {
    return static_cast<std::int32_t>(std::lround(x));
}

void DrawPicture(const ImageRecord* image, std::int32_t x, std::int32_t y, float scale, std::uint32_t prim,
                 std::uint32_t env) {
    // A missing picture, or a display buffer with room for fewer than 64 more commands, drops this
    // one picture and leaves the rest of the frame to go on.
    if (image == nullptr || Gfx_GetDynamicFree() < 64 * sizeof(DisplayCommand)) {
        return;
    }
    Gfx_CallList(gMgSpriteSetupList);
    Game::Put(kSetPrimColor, prim);
    Game::Put(kSetEnvColor, env);
    Image_LoadTexture(image);
    // The step is in 1/1024 of a texel per screen pixel, so it is the inverse of the scale: 1.0
    // gives 1024 and 0.8 gives 1280, which is 1.25 texels a pixel. The scale must not be 0.
    const std::int32_t step = Round(1024.0f / scale);
    Gfx_DrawTexRect(x, y, Round(static_cast<float>(image->width) * scale),
                    Round(static_cast<float>(image->height) * scale), 0, 0, step, step, 0);
}

void DrawTinted(const ImageRecord* image, std::int32_t x, std::int32_t y, std::uint32_t colour) {
    if (image == nullptr || Gfx_GetDynamicFree() < 64 * sizeof(DisplayCommand)) {
        return;
    }
    Gfx_CallList(gMgSpriteSetupList);
    // The combiner is set after the setup list, so that nothing the list sets can replace it. The
    // picture then shows as a flat shape in the one colour.
    Game::Put(kTintCombine, kTintCombineLow);
    Game::Put(kSetEnvColor, colour);
    Image_Draw(x, y, image, 0, 0);
    Gfx_CallList(gMgSpriteResetList);
}

// The blend is written into the state block and read back from there. The frame is not advanced
// here but once in CatchHud_Draw, so that several winners share one colour in a frame.
std::uint32_t WinnerPrimary() {
    CatchVars& v = gCatchVars;
    MgColour_Gradient(v.blendColours[0], kWinnerColours, 6, v.blendFrame, 10);
    return Rgba(v.blendColours[0]);
}

void DrawTotal(std::int32_t p) {
    const CatchVars& v = gCatchVars;
    const std::int32_t x = gCatchTotalPlaces[p][0];
    const std::int32_t y = gCatchTotalPlaces[p][1];
    std::uint32_t prim = Rgba(gCatchTotalColours[p][0]);
    std::uint32_t env = Rgba(gCatchTotalColours[p][1]);
    if (v.countDone != 0 && v.winner[p] != 0) {
        prim = WinnerPrimary();
        env = kWhite;
    }
    // Right-aligned in the places of four digits.
    std::int32_t n = std::clamp(v.shownTotal[p], 0, 9999);
    // Digits go from the last place to the left, and the test for 0 comes after the drawing. A
    // total of 305 draws 5 at x + 39, 0 at x + 26 and 3 at x + 13, then stops without a leading
    // zero; a total of 0 still draws one 0.
    for (std::int32_t k = kTotalDigits - 1; k >= 0; --k) {
        DrawPicture(Image_Get(CATCH_GROUP_TOTAL_DIGITS, n % 10), x + kDigitStep * k, y, kTotalScale, prim,
                    env);
        n /= 10;
        if (n == 0) {
            break;
        }
    }
    DrawPicture(Image_Get(CATCH_GROUP_POINTS, 1), x + 55, y + 4, kPanelScale, prim, env);
}

} // namespace

extern "C" {

void CatchHud_Draw(void) {
    CatchWork& w = gCatchWork;
    CatchVars& v = gCatchVars;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        // The shift binds tighter than the mask, so this reads bit p. Humans take pictures 6 to 9,
        // the others 2 to 5.
        const bool human = (w.session->humans >> p & 1) != 0;
        const std::int32_t x = kPanelPlaces[p][0];
        const std::int32_t y = kPanelPlaces[p][1];
        DrawPicture(Image_Get(CATCH_GROUP_PANELS, human ? 6 + p : 2 + p), x, y, kPanelScale, kWhite, kWhite);
        MgMarker_Draw(&w.markers, p, x, y, kPanelScale, kPanelScale);
    }
    if (v.totalsShown != 0) {
        for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
            DrawTotal(p);
        }
        // The step comes after all four totals are drawn, and a pause holds the colour where it
        // is.
        if (v.countDone != 0 && MgPause_IsOpen() == 0) {
            v.blendFrame = (v.blendFrame + 1) % kBlendFrames;
        }
    }
    // Only the last two rows belong here; the first two come from CatchHud_DrawCaughtRows.
    CatchHud_DrawRow(2);
    CatchHud_DrawRow(3);
}

// A drawing callback that acts on event 2 alone. It does not look at its node, which lets
// StepWithoutScene call it with a null one. It repeats the HUD's conditions itself because it does
// not run from CatchHud_Draw.
int32_t CatchHud_DrawCaughtRows(int32_t event, SceneNode* /*node*/) {
    const CatchWork& w = gCatchWork;
    if (event != 2 || InDemo() || w.phase < CATCH_PHASE_COUNTDOWN || w.introVisible != 0) {
        return 0;
    }
    CatchHud_DrawRow(0);
    CatchHud_DrawRow(1);
    return 0;
}

void CatchHud_DrawRow(int32_t player) {
    const CatchVars& v = gCatchVars;
    // Both the player and the count are clamped, so a value out of range still indexes inside the
    // row tables.
    const std::int32_t p = std::clamp(player, 0, CATCH_PLAYERS - 1);
    const std::int32_t n = std::clamp(v.rowCount[p], 0, CATCH_ROW_ENTRIES);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t x = gCatchRowPlaces[p][i][0];
        const std::int32_t y = gCatchRowPlaces[p][i][1];
        const ImageRecord* icon =
            Image_Get(CATCH_GROUP_ICONS, kIconPictures[std::clamp(v.rowIcons[p][i], 0, 2)]);
        // The newest entry flashes while its catch is new.
        if (i == n - 1 && (v.catchMark[p] & 1) != 0) {
            // Eat raises the mark by one a step, so odd and even steps alternate between the white
            // shape and the normal picture. A mark of 0 shows the picture.
            DrawTinted(icon, x, y, kWhite);
        } else {
            DrawPicture(icon, x, y, 1.0f, kWhite, kWhite);
        }
        const std::int32_t pieces = std::clamp(v.rowPieces[p][i], 0, 99);
        if (pieces <= 0) {
            continue;
        }
        // The units keep their place whether or not there are tens: 12 puts 1 at x + 10 and 2 at x
        // + 14, while 7 puts only the 7 at x + 14.
        if (pieces >= 10) {
            DrawPicture(Image_Get(CATCH_GROUP_COUNT_DIGITS, pieces / 10), x + 10, y + 13, 1.0f, kCountColour,
                        kCountColour);
        }
        DrawPicture(Image_Get(CATCH_GROUP_COUNT_DIGITS, pieces % 10), x + 14, y + 13, 1.0f, kCountColour,
                    kCountColour);
    }
}

void CatchHud_DrawReactionTimes(void) {
    CatchVars& v = gCatchVars;
    const bool paused = MgPause_IsOpen() != 0;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        if (v.reactionTime[p] <= 0) {
            continue;
        }
        // The countdown runs before the test for an early jump, so a plate that is not shown runs
        // out as well. During a pause the plate stays up and its time stands still.
        if (!paused) {
            v.reactionTime[p] -= 1;
        }
        // A jump on the throw's first four steps was no reaction to it.
        if (v.jumpFrame[p] <= v.throwFrame + 4) {
            continue;
        }
        const std::int32_t x = Round(v.headScreen[p].x);
        const std::int32_t y = Round(v.headScreen[p].y);
        const std::uint32_t prim = Rgba(gCatchPlateColours[0]);
        const std::uint32_t env = Rgba(gCatchPlateColours[1]);
        DrawPicture(Image_Get(CATCH_GROUP_PLATE, 0), x - 36, y, 1.0f, prim, env);
        const std::int32_t value = std::clamp(v.reactionValue[p], 0, 999);
        // Unlike the totals, the plate keeps its leading zeros: 45 gives 0, 4, 5.
        const std::int32_t digits[3] = {value / 100, value / 10 % 10, value % 10};
        static constexpr std::int32_t kDigitX[3] = {-28, -16, -8};
        for (std::int32_t k = 0; k < 3; ++k) {
            DrawPicture(Image_Get(CATCH_GROUP_PLATE_DIGITS, digits[k]), x + kDigitX[k], y + 3, 1.0f, prim,
                        env);
        }
    }
}

} // extern "C"
