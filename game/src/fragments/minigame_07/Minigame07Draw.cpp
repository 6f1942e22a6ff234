// Mini-game 7's frame: the portraits, the scene, then by phase the opening screen, the question
// panel with its names, portraits and banner, the answer panels with the number, the results panel
// with the highlights, the after-game menu, the pause menu and the demo label.

#include "game/fragments/minigame_07/Minigame07.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/UiNodes.h"
#include "port/runtime/GameLibrary.h"

#include "../minigame_library/MgDrawWords.h"
#include "Minigame07Internal.h"

#include <climits>
#include <cstdint>

namespace {

using namespace Count;

// The panels by their place in the work record's trees.
constexpr std::int32_t kRevealAnswer = 0;
constexpr std::int32_t kFinalAnswer = 1;
constexpr std::int32_t kOneDigit = 2;
constexpr std::int32_t kTwoDigits = 3;
// The first of four question panels. CountQuestion_NameCount gives the offset from 0 to 3, so the
// last one is panel 7 and the layout order in CountGame_LoadAssets must match.
constexpr std::int32_t kQuestions = 4;
constexpr std::int32_t kNoName = -1;
// The name pictures and the portraits' species by kind (7 and 14 are never asked for).
constexpr std::int32_t kNameFrames[COUNT_KINDS] = {15, 14, 7, 3, 6, 1, 10, kNoName, 5, 4, 9, 8, 13, 17, kNoName, 2, 16};
constexpr std::int32_t kSpecies[COUNT_KINDS] = {25, 172, 54, 50, 51, 100, 101, -1, 84, 85, 218, 219, 138, 175, -1, 81, 82};
// The counter word after an answer by its last digit.
constexpr std::int32_t kCounterWords[10] = {3, 3, 1, 0, 1, 1, 3, 1, 3, 1};
constexpr std::int32_t kPortraitY = 111;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kAnswerColour = 0xFFB400FFu;
constexpr std::uint32_t kAnswerShade = 0x000096FFu;

// The array type takes exactly four characters and the terminator, so a part name of another
// length does not compile.
constexpr std::uint32_t Part(const char (&name)[5]) {
    return UI_NAME(name[0], name[1], name[2], name[3]);
}

// The step the phase ran last in this frame.
std::int32_t Step() {
    // The steps raise the clock as they read it, hence the minus one. Just after a change of phase
    // the clock is 0 and this gives -1, so the new phase's panels stay hidden until its first step
    // has run.
    return gCount.vars.clock - 1;
}

// Only the model loader's thread renders portraits: without it the panel does not wait for them.
bool PortraitsCanCome() {
    return ModelLoader_IsThreadRunning() != 0;
}

void DrawTree(UiNode* tree) {
    if (tree != nullptr) {
        UiNode_Draw(tree);
    }
}

} // namespace

extern "C" {

void CountGame_Draw(void) {
    if (PortraitsCanCome()) {
        PortraitSet_Update(gCount.portraits, 1);
    }
    Screen_BeginFrame();
    CountGame_DrawFrame();
    Screen_EndFrame();
}

void CountGame_DrawFrame(void) {
    CountWork& g = gCount;
    const CountPhase phase = g.run.state;
    // Compares phases by order, so the final, results and after-game menu values must stay next to
    // each other in the enumeration.
    if (phase >= COUNT_PHASE_FINAL && phase <= COUNT_PHASE_END_MENU) {
        Gfx_ClearRenderTarget(&gDlCursor, 1);
    }
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    // Effects driven by this clock stand still while the pause menu is open.
    if (MgPause_IsOpen() == 0) {
        Gfx_TickEffectClock();
    }
    // The scene is drawn first and the panels over it; the pause menu and then the demo label come
    // last, on top of everything.
    Obj_DrawTree(g.root);
    switch (phase) {
    case COUNT_PHASE_FADE_IN:
    case COUNT_PHASE_INTRO:
    case COUNT_PHASE_TO_GAME:
        MgIntro_Draw(&g.run.intro);
        break;
    case COUNT_PHASE_QUESTION:
        CountQuestion_Draw();
        break;
    case COUNT_PHASE_REVEAL:
        CountReveal_DrawAnswer();
        break;
    case COUNT_PHASE_FINAL:
        CountFinal_DrawAnswer();
        break;
    case COUNT_PHASE_RESULTS:
        MgResult_Draw(&g.run.panel);
        MgPulse_Update();
        break;
    case COUNT_PHASE_END_MENU:
        CountFinal_DrawAnswer();
        MgEndMenu_Draw();
        break;
    case COUNT_PHASE_FADE_OUT:
        // The two flags tell which screen the fade-out started from. When the game is left from
        // the pause menu both are 0 and only the scene fades.
        if (g.introVisible != 0) {
            MgIntro_Draw(&g.run.intro);
        }
        if (g.endMenuVisible != 0) {
            MgEndMenu_Draw();
        }
        break;
    default:
        break;
    }
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
    MgDemo_Draw(&g.run.demo);
}

// Fills kinds in the order in which the question shows them and returns how many there are. Rule
// 5, for example, gives variants 1 and 2, and a rule outside 1 to 6 gives variant 0 alone. In the
// last round it returns 0 and leaves the array unset.
int32_t CountQuestion_ListKinds(int32_t kinds[3]) {
    const CountRound& r = gCount.round;
    if (gCount.vars.round == MG07_ROUNDS - 1) {
        return 0;
    }
    std::int32_t variants[3] = {0, 0, 0};
    std::int32_t n = 1;
    switch (r.rule) {
    case 1: variants[0] = 1; break;
    case 2: n = 2; variants[1] = 1; break;
    case 3: variants[0] = 2; break;
    case 4: n = 2; variants[1] = 2; break;
    case 5: n = 2; variants[0] = 1; variants[1] = 2; break;
    case 6: n = 3; variants[1] = 1; variants[2] = 2; break;
    default: break;
    }
    // Base kind 0's question names its second kind first.
    if (r.special == 0 && CountRound_BaseKind() == 0 && gCount.vars.round >= 2 && n >= 2 && variants[1] == 1) {
        // Only rules 2 and 6 get here, giving the orders 1, 0 and 1, 0, 2. Names and portraits
        // both take their places from this list, so they change over together.
        variants[0] = 1;
        variants[1] = 0;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        kinds[i] = KindOfVariant(variants[i]);
    }
    return n;
}

// The result chooses a question panel and is not the number of kinds listed: the last round gives
// 3 while CountQuestion_ListKinds gives 0, and rule 6 in round index 3 gives 2 for three kinds. It
// also colours and fills the chosen panel, so it has to run before that panel is drawn.
int32_t CountQuestion_NameCount(void) {
    const CountRound& r = gCount.round;
    const std::int32_t round = gCount.vars.round;
    const std::int32_t m = CountRound_BaseKind();
    std::int32_t n = 0;
    if (round == MG07_ROUNDS - 1) {
        n = 3;
    } else if (round == 3 && r.rule == 6) {
        n = 2;
    } else if (r.rule == 2 && round == 2 &&
               (r.special != 0 || m == 0 || m == 3 || m == 5 || m == 8 || m == 10 || m == 15)) {
        n = 1;
    } else if (r.rule == 2 && round == 3 && (m == 3 || m == 5 || m == 8)) {
        n = 1;
    }
    CountQuestion_SetNameColors(n);
    return n;
}

void CountQuestion_SetNameColors(int32_t n) {
    CountWork& g = gCount;
    // The mask keeps the index within the four question panels.
    UiNode* tree = g.panels[kQuestions + (n & 3)];
    const std::int32_t round = g.vars.round;
    static constexpr std::uint32_t kLabelShade = 0x9B0078FFu;
    if (round == MG07_ROUNDS - 1) {
        MgUi_SetPartColours(tree, Part("C4PP"), kWhite, kLabelShade);
    } else {
        MgUi_SetPartColours(tree, Part("C1PP"), kWhite, kLabelShade);
        MgUi_SetPartColours(tree, Part("M1PP"), kWhite, kLabelShade);
        MgUi_SetPartPicture(tree, Part("M1PP"), 13 + round);
    }
    MgUi_SetPartColours(tree, Part("C2PP"), kWhite, 0x006400FFu);
    MgUi_SetPartColours(tree, Part("M2PP"), kWhite, 0x006400FFu);
    MgUi_SetPartPicture(tree, Part("M2PP"), round <= 1 ? 9 : round <= 3 ? 10 : 11);
    MgUi_SetPartColours(tree, Part("C3PP"), kWhite, 0x000082FFu);
    std::int32_t kinds[3];
    const std::int32_t listed = CountQuestion_ListKinds(kinds);
    static constexpr std::uint32_t kOne[1] = {Part("C1MN")};
    static constexpr std::uint32_t kTwo[2] = {Part("C2MN"), Part("C3MN")};
    static constexpr std::uint32_t kThree[3] = {Part("C4MN"), Part("C1MN"), Part("C5MN")};
    // The name parts depend on how many kinds are listed, not on the panel. With none listed the
    // pointer is set but the loop below does not use it.
    const std::uint32_t* parts = listed == 3 ? kThree : listed == 2 ? kTwo : kOne;
    for (std::int32_t i = 0; i < listed; ++i) {
        const std::int32_t frame = kNameFrames[kinds[i]];
        if (frame != kNoName) {
            MgUi_SetPartPicture(tree, parts[i], frame);
        }
    }
}

void CountQuestion_SetPortraits(void) {
    CountWork& g = gCount;
    std::int32_t kinds[3];
    const std::int32_t n = CountQuestion_ListKinds(kinds);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t species = kSpecies[kinds[i]];
        // Kinds without a portrait have -1 in the table, and their slot is left as it was.
        if (species > 0) {
            PortraitSet_SetSpecies(g.portraits, i, species);
            PortraitSet_SetFromTable(g.portraits, i, g.displayBlock, species);
        }
    }
}

void CountQuestion_DrawPortraits(int32_t n) {
    // Row n - 1 holds the places for n portraits. With pictures 40 wide each row is centred on a
    // screen of 320: a single one spans 140 to 180, and three leave 62 free on both sides.
    static constexpr std::int32_t kX[3][3] = {{140, 0, 0}, {101, 179, 0}, {62, 140, 218}};
    if (n < 1 || n > 3) {
        return;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        Image_DrawAligned40(kX[n - 1][i], kPortraitY, PortraitSet_GetImage(gCount.portraits, i), 0, 0);
    }
}

int32_t CountQuestion_BannerX(int32_t step) {
    if (step < 12 || step > 83) {
        // Marks that there is no banner on this step; CountQuestion_Draw tests for it before using
        // the value as a position.
        return INT32_MIN;
    }
    if (step <= 35) {
        // Slides in from 644 at step 12 to 73 at step 35, rests there until step 60, then slides
        // out to -500 at step 83. The product comes before the division, so integer rounding costs
        // less than a pixel: step 20 gives 644 - 4568 / 23 = 446.
        return 644 - 571 * (step - 12) / 23;
    }
    return step < 60 ? 73 : 73 - 573 * (step - 60) / 23;
}

void CountQuestion_Draw(void) {
    CountWork& g = gCount;
    const std::int32_t step = Step();
    // The whole question waits until the portraits are ready, but the phase clock does not, so
    // slow portraits shorten the time the panel is seen.
    if (step < 1 || (PortraitsCanCome() && !PortraitSet_IsIdle(g.portraits))) {
        return;
    }
    const std::int32_t n = CountQuestion_NameCount();
    DrawTree(g.panels[kQuestions + n]);
    std::int32_t kinds[3];
    CountQuestion_DrawPortraits(CountQuestion_ListKinds(kinds));
    const std::int32_t x = CountQuestion_BannerX(step);
    const ImageRecord* banner = Image_Get(MG07_GROUP_BOARD, 18);
    // The null test must stand before Image_GetWidth. A banner wholly outside the 320 columns is
    // skipped: on the way in it is first drawn at step 26, at x 297.
    if (x == INT32_MIN || banner == nullptr || x >= 320 || x + Image_GetWidth(banner) <= 0) {
        return;
    }
    Gfx_CallList(gMgSpriteModeList);
    Game::Put(MgDraw::kSetPrimColor, 0xE6F0FFFFu);
    Game::Put(MgDraw::kSetEnvColor, 0x000050FFu);
    Image_Draw(x, 76, banner, 0, 0);
    Gfx_CallList(gMgRestoreList);
}

void CountReveal_DrawAnswer(void) {
    UiNode* tree = gCount.panels[kRevealAnswer];
    const std::int32_t step = Step();
    // Keeps in time with CountGame_RevealStep: the panel comes at step 30, the number at step 60
    // with its sound, and both are gone at step 90 when the points are given.
    if (step < 30 || step > 89) {
        return;
    }
    MgUi_SetPartColours(tree, Part("C6PP"), kAnswerColour, kAnswerShade);
    DrawTree(tree);
    if (step >= 60) {
        CountReveal_DrawNumber();
    }
}

void CountFinal_DrawAnswer(void) {
    CountWork& g = gCount;
    UiNode* tree = g.panels[kFinalAnswer];
    const std::int32_t step = Step();
    if (step >= 120 && step <= 209) {
        MgUi_SetPartColours(tree, Part("C6PP"), kAnswerColour, kAnswerShade);
        DrawTree(tree);
        if (step >= 180) {
            CountReveal_DrawNumber();
        }
    }
    // Reached only in the after-game menu phase, since step 290 already leaves the final phase. It
    // keeps the results panel on view beneath the menu, which is drawn after it.
    if (step >= 341) {
        MgResult_Draw(&g.run.panel);
    }
}

void CountReveal_DrawNumber(void) {
    CountWork& g = gCount;
    const std::int32_t answer = CountRound_Answer();
    const bool two = answer > 9;
    UiNode* tree = g.panels[two ? kTwoDigits : kOneDigit];
    if (two) {
        // An answer of 47 puts 4 in the first part and 7 in the second, and its last digit, 7,
        // picks word 1 from the table. The second remainder keeps the picture number to a single
        // digit.
        MgUi_SetPartPicture(tree, Part("M1AP"), answer / 10 % 10);
        MgUi_SetPartPicture(tree, Part("M2AP"), answer % 10);
    } else {
        MgUi_SetPartPicture(tree, Part("M0AP"), answer);
    }
    MgUi_SetPartPicture(tree, Part("M7BP"), kCounterWords[answer % 10]);
    DrawTree(tree);
}

} // extern "C"
