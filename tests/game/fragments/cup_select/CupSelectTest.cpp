// The cup selection's pieces over a synthetic cup table: unlocked divisions and the result, the
// banners' slide and fade, the UI fade, the tile wipe's sweep, the sparkles' pulse, the division
// panels' group and eased motion, the blink, and the division choice's input. Cues recorded.

#include "game/fragments/cup_select/CupSelect.h"

#include "CupTable.h"
#include "../../GameFixtures.h"
#include "../../LoaderFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Drives the parts of the cup selection a frame or a button press at a time, without the screen's
// own loop, and compares the state and cues they leave with frame counts worked out by hand. The
// parts live in globals, so the base fixture resets them around each test; the panel fixture adds
// short timings and built panels, and the input fixture adds a chosen cup with its panels shown.
// Cues reach gCues through the listener, and the helpers empty it before each frame or press so
// that a cue can be tied to the step that played it. Lengths, gaps and table fields are written
// before the part that uses them is started.
std::vector<std::int32_t> gCues;
void RecordCue(std::int32_t cue) { gCues.push_back(cue); }

class CupSelect : public LoaderTest {
  protected:
    CupSelect() {
        CupSelect_ResetForTests();
        Pad_ResetForTests();
        gCues.clear();
        Sound_SetCueListenerForTests(RecordCue);
    }
    // The listener, the pads, the screen's state and the installed application are global and
    // outlive the fixture. Left in place, they would carry one test's cues and callbacks into the
    // next.
    ~CupSelect() override {
        Sound_SetCueListenerForTests(nullptr);
        CupSelect_ResetForTests();
        Pad_ResetForTests();
        Game_InstallApplication(nullptr);
    }
};

TEST_F(CupSelect, TheLastClearBitOpensTheNextDivisionUpToTheCount) {
    struct Case {
        std::int32_t count, bits, unlocked;
    };
    // The highest clear bit among the low four decides, and gaps below it don't matter: 0b10 alone
    // opens three divisions, as 0b11 does. Bit 3 would open a fifth, so the count caps it at 4.
    // 0xF0 has none of the four bits and leaves just the first division open.
    for (const Case c : {Case{4, 0, 1}, Case{4, 0b1, 2}, Case{4, 0b10, 3}, Case{4, 0b11, 3}, Case{4, 0b1000, 4},
                         Case{2, 0b1000, 2}, Case{1, 0b1111, 1}, Case{3, 0b100, 3}, Case{4, 0xF0, 1}}) {
        EXPECT_EQ(CupSelect_UnlockedDivisions(c.count, c.bits), c.unlocked) << c.count << " " << c.bits;
    }
    // The table's count is the cartridge's: never more than the four panels.
    SetCup(1, CUP_FIELD_DIVISIONS, 7);
    EXPECT_EQ(CupSelect_DivisionCount(1), 4);
    EXPECT_EQ(CupSelect_UnlockedDivisions(CupSelect_DivisionCount(1), 0b1000), 4);
}

TEST_F(CupSelect, TheResultPacksTheCupLowAndTheDivisionHigh) {
    struct Case {
        std::int32_t cup, division;
        std::uint32_t result;
    };
    // Each half holds its index plus one, so zero means none: cup 3 with division 2 gives 4 low
    // and 3 high. A cup without divisions leaves the high half zero, and a negative cup gives 0
    // whatever the division.
    for (const Case c : {Case{0, -1, 1}, Case{3, 2, 4 | 3u << 16}, Case{1, 0, 2 | 1u << 16}, Case{-1, -1, 0},
                         Case{-1, 2, 0}, Case{-2, -1, 0}}) {
        EXPECT_EQ(CupSelect_PackResult(c.cup, c.division), c.result) << c.cup << " " << c.division;
    }
}

// Orders 2, 0, 3, 1 start every 3 frames from the sixth; each slides 5 frames unseen and fades in
// over 10, a cue as it starts by the side it comes from; closing slides all out in 5.
TEST_F(CupSelect, BannersSlideInOneByOneFadeInAndSlideOutTogether) {
    // Indexed by cup, so the starting sequence is cup 1, 3, 0, 2 on frames 6, 9, 12 and 15. A
    // negative start offset plays 165 and a zero or positive one 166, which is why cup 1 with
    // offset 0 gives 166.
    const std::int32_t orders[4] = {2, 0, 3, 1};
    const std::int32_t starts[4] = {-100, 0, 50, -7};
    for (std::int32_t c = 0; c < 4; ++c) {
        SetCup(c, CUP_FIELD_ORDER, orders[c]);
        SetCup(c, CUP_FIELD_SLIDE, starts[c]);
    }
    CupBannerAnim& anim = gCupBanners;
    CupBanners_Reset(&anim);
    CupBanners_StartClosing(&anim);
    EXPECT_EQ(anim.state, CUP_BANNERS_IDLE) << "closing only from shown";
    CupBanners_StartOpening(&anim);
    std::vector<std::pair<std::int32_t, std::int32_t>> cues;
    std::int32_t frames = 0;
    std::vector<std::int16_t> cup0x;
    // The frame limit ends the loop if the state never leaves opening; the frame count below then
    // fails instead of the test hanging.
    while (anim.state == CUP_BANNERS_OPENING && frames < 100) {
        gCues.clear();
        CupBanners_Step(&anim);
        ++frames;
        for (const std::int32_t cue : gCues) cues.emplace_back(frames, cue);
        // Samples begin once the banner has started and stop as its fade gets going. That takes in
        // the arrival at 0, giving six offsets for a five-frame slide, and leaves out the fade
        // frames that would repeat the 0.
        if (anim.cups[0].step >= 0 && anim.cups[0].alphaStep <= 1) cup0x.push_back(anim.cups[0].xOffset);
        // Cup 1 starts on frame 6, slides through frame 10 and fades from frame 11, so frame 13 is
        // its third fade step: 76.5 cut to 76.
        if (frames == 13) {
            EXPECT_EQ(anim.cups[1].alpha, 25 * 3 + 1) << "three fade steps: trunc(3 x 255 / 10)";
        }
    }
    // The last start, 15, plus five slide frames and ten fade frames, with frame 15 itself
    // counted: 15 + 5 + 10 - 1 = 29.
    EXPECT_EQ(frames, 29) << "the last banner starts on frame 15 and is opaque ten frames after its slide";
    EXPECT_EQ(cues, (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 166}, {9, 165}, {12, 165}, {15, 166}}));
    EXPECT_EQ(cup0x, (std::vector<std::int16_t>{-100, -80, -60, -40, -20, 0}));
    CupBanners_StartOpening(&anim);
    EXPECT_EQ(anim.state, CUP_BANNERS_SHOWN) << "opening only from idle";
    CupBanners_StartClosing(&anim);
    for (std::int32_t f = 1; f <= 5; ++f) {
        EXPECT_EQ(anim.state, CUP_BANNERS_CLOSING);
        CupBanners_Step(&anim);
        EXPECT_EQ(anim.cups[0].xOffset, f < 5 ? -20 * f : -100);
        EXPECT_EQ(anim.cups[2].alpha, 255) << "the banners leave visibly";
    }
    EXPECT_EQ(anim.state, CUP_BANNERS_IDLE);
}

TEST_F(CupSelect, TheUiFadeRunsItsLengthsAndEndsShownOrNone) {
    // Lengths of 4 and 2 make each expected alpha a multiple of a quarter, which a float holds
    // exactly, so the comparisons need no tolerance.
    gCupSelectData.fadeInFrames = 4;
    gCupSelectData.fadeOutFrames = 2;
    UiFade fade{};
    UiFade_StartIn(&fade);
    std::vector<float> alphas;
    for (int f = 0; f < 4; ++f) {
        UiFade_Step(&fade);
        alphas.push_back(fade.alpha);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(fade.mode, 2);
    UiFade_StartOut(&fade);
    UiFade_Step(&fade);
    EXPECT_EQ(fade.alpha, 0.5f);
    UiFade_Step(&fade);
    EXPECT_EQ(fade.mode, 0);
    EXPECT_EQ(fade.alpha, 0.0f);
}

// Even rows from the left, odd rows from the right, two columns a frame; each tile a tenth a frame.
TEST_F(CupSelect, TheWipeSweepsTheRowsInASerpentineOverTwentyFrames) {
    for (const std::int16_t direction : {0, 1}) {
        TileWipe& wipe = gCupWipe;
        direction == 0 ? TileWipe_StartCovering(&wipe) : TileWipe_StartUncovering(&wipe);
        // Turns the uncovering alpha around so that one set of expected numbers serves both
        // directions.
        const auto covered = [&](std::int32_t r, std::int32_t c) {
            const float a = wipe.tiles[r][c].alpha;
            return direction == 0 ? a : 1.0f - a;
        };
        TileWipe_Step(&wipe);
        EXPECT_FLOAT_EQ(covered(0, 0), 0.1f);
        EXPECT_FLOAT_EQ(covered(1, 19), 0.1f);
        EXPECT_FLOAT_EQ(covered(0, 1), 0.0f);
        EXPECT_FLOAT_EQ(covered(1, 0), 0.0f);
        TileWipe_Step(&wipe);
        EXPECT_FLOAT_EQ(covered(0, 2), 0.1f);
        EXPECT_FLOAT_EQ(covered(0, 3), 0.0f);
        EXPECT_FLOAT_EQ(covered(1, 17), 0.1f);
        EXPECT_FLOAT_EQ(covered(13, 0), 0.0f);
        std::int32_t frames = 2;
        while (wipe.state == CUP_WIPE_RUNNING && frames < 50) {
            TileWipe_Step(&wipe);
            ++frames;
            // Column 0 starts on frame 1, columns 1 and 2 on frame 2, and so on, which puts column
            // 19 on frame 11. On frame 19 it has had nine tenths, and on frame 20 it is full and
            // the wipe ends.
            if (frames == 19) EXPECT_FLOAT_EQ(covered(0, 19), 0.9f);
        }
        EXPECT_EQ(frames, 20);
        EXPECT_EQ(wipe.state, direction == 0 ? CUP_WIPE_COVERED : CUP_WIPE_NONE);
        // Compared exactly: a finished tile must hold 1 or 0 itself, which adding a tenth ten
        // times in floats need not give.
        EXPECT_EQ(covered(7, 10), 1.0f);
    }
}

// A pulse of eight frames from phase 0, then 20 + (random & 7) frames of rest; a phase off the
// 4096 grid never lands on the pulse's end; frozen, nothing moves.
TEST_F(CupSelect, SparklesPulseForEightFramesAndRestTwentyToTwentySeven) {
    SyntheticSineTable sine;
    std::vector<DisplayCommand> list(1 << 14);
    DisplayCommand* saved = gDlCursor;
    // Stepping also draws, so the commands go to a scratch list until the cursor is put back.
    gDlCursor = list.data();
    SparkleSlot* pulse = CupSparkle_Take(100, 50, 0);
    SparkleSlot* odd = CupSparkle_Take(10, 10, 100);
    ASSERT_EQ(pulse, &gCupSparkles[0]);
    ASSERT_EQ(odd, &gCupSparkles[1]);
    pulse->present = odd->present = 1;
    std::vector<std::int16_t> sizes;
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(pulse->state, 1);
        CupSparkle_StepAndDraw(0);
        sizes.push_back(pulse->size);
    }
    // Half a sine wave over a base of 16: 16 + 16 sin(f x 180 / 8 degrees), so the first frame
    // gives 16, the second 22 and the fifth the peak of 32.
    EXPECT_EQ(sizes, (std::vector<std::int16_t>{16, 22, 27, 30, 32, 30, 27, 22}));
    EXPECT_EQ(pulse->state, 2);
    const std::int32_t wait = pulse->wait;
    EXPECT_GE(wait, 20);
    EXPECT_LE(wait, 27);
    CupSparkle_StepAndDraw(1);
    EXPECT_EQ(pulse->wait, wait) << "frozen";
    for (int f = 0; f < wait; ++f) CupSparkle_StepAndDraw(0);
    EXPECT_EQ(pulse->state, 1);
    // The slot taken at phase 100 has by now run far longer than eight frames. Its phase keeps the
    // odd 100 and steps past the end value each time, so it is still pulsing.
    for (int f = 0; f < 40; ++f) CupSparkle_StepAndDraw(0);
    EXPECT_EQ(odd->state, 1);
    gDlCursor = saved;
    for (int i = 2; i < CUP_SELECT_SPARKLES; ++i) ASSERT_NE(CupSparkle_Take(0, 0, 0), nullptr);
    EXPECT_EQ(CupSparkle_Take(0, 0, 0), nullptr) << "sixteen slots";
}

class CupPanels : public CupSelect {
  protected:
    CupPanels() {
        gCupSelectData.appearGap = 2;
        gCupSelectData.retreatGap = 1;
        gCupSelectData.dropFrames = 3;
        gCupSelectData.retreatFrames = 2;
        gCupSelectData.leaveFrames = 2;
        for (std::int32_t i = 0; i < 4; ++i) {
            gCupSelectData.panelTargets[i][0] = static_cast<std::int16_t>(100 + 120 * i);
            gCupSelectData.panelTargets[i][1] = 300;
        }
        RunOnGameThread([] { CupSelect_SetupPanels(); });
    }

    // One frame as the screen runs it: the group steps, then each object draws.
    static void Frame() {
        CupPanels_Step();
        for (auto& p : gCupPanels.panels) {
            CupPanel_OnPanel(2, &p.panel.node);
            CupPanel_OnLabel(2, &p.label.node);
        }
        CupPanel_OnCursor(2, &gCupPanels.cursor.node);
    }

    // Frames until the group is idle or shown again, the cues with the frame they came on.
    static std::vector<std::pair<std::int32_t, std::int32_t>> Settle() {
        std::vector<std::pair<std::int32_t, std::int32_t>> cues;
        // A group that never settles leaves the list without its closing entry, and the comparison
        // fails.
        for (std::int32_t f = 1; f < 60; ++f) {
            gCues.clear();
            Frame();
            for (const std::int32_t cue : gCues) cues.emplace_back(f, cue);
            // The closing entry is the negated group state: 0 for idle, -2 for shown. Neither can
            // be mistaken for a cue, as those are positive.
            if (gCupPanels.groupState == 0 || gCupPanels.groupState == 2) {
                cues.emplace_back(f, -gCupPanels.groupState);
                break;
            }
        }
        return cues;
    }
};

TEST_F(CupPanels, PanelsDropInByTheGapRetreatInReverseAndLeaveWithOneCue) {
    gCupSelect.divisionCursor = 1;
    CupPanels_SetStyle(2, 2);
    // With a gap of 2 the panels start on frames 1, 3, 5 and 7, and each lands two frames after
    // its start. The group counts as shown one frame after the last landing, on frame 10.
    CupPanels_StartAppearing();
    // Each drops in over 3 frames, the landing cue for all but the first; -2: the group is shown.
    EXPECT_EQ(Settle(), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                            {1, 175}, {3, 175}, {5, 175}, {5, 176}, {7, 175}, {7, 176}, {9, 176}, {10, -2}}));
    const CupDivisionPanel& p1 = gCupPanels.panels[1];
    // Targets are screen pixels from the top left, while positions count from the centre of 640 x
    // 480 with y upward: (220, 300) becomes (-100, -60).
    EXPECT_EQ(p1.panel.position.x, 220.0f - 320.0f);
    EXPECT_EQ(p1.panel.position.y, 240.0f - 300.0f);
    EXPECT_EQ(p1.panel.scale.x, 1.05f) << "the division under the cursor";
    EXPECT_EQ(gCupPanels.panels[0].panel.scale.x, 1.0f);
    EXPECT_EQ(gCupPanels.panels[1].panel.alpha, 255);
    EXPECT_EQ(gCupPanels.panels[2].panel.alpha, 128) << "beyond the lit count";
    EXPECT_EQ(gCupPanels.cursorX, 220);
    // One start a frame, on frames 1 to 4, and two frames each: the last panel is done on frame 5
    // and the group idle on frame 6.
    CupPanels_StartRetreating();
    EXPECT_EQ(Settle(), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                            {1, 177}, {2, 177}, {3, 177}, {4, 177}, {6, 0}}));
    CupPanels_StartAppearing();
    Settle();
    CupPanels_StartLeaving();
    EXPECT_EQ(Settle(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 178}, {3, 0}}));
    EXPECT_EQ(gCupPanels.panels[1].offsetX, 640);
    EXPECT_EQ(gCupPanels.panels[3].offsetY, 480);
    EXPECT_EQ(gCupPanels.panels[2].offsetX, -640);
}

// The offsets from the start or toward the exit, rounded half away from zero.
TEST_F(CupPanels, PanelOffsetsRoundHalfAwayFromZero) {
    // Over 64 frames the first step covers 1/64 of 640 x 480, and the vertical part falls on a
    // half. Truncating, or rounding halves upward, would give -472 and -7 instead.
    gCupSelectData.dropFrames = 64;
    gCupSelectData.retreatFrames = 64;
    CupDivisionPanel& p = gCupPanels.panels[0];
    p.state = CUP_PANEL_DROPPING;
    p.step = 0;
    CupSelect_AnimatePanel(&p);
    EXPECT_EQ(p.offsetX, 630);
    EXPECT_EQ(p.offsetY, -473) << "-472.5";
    p.state = CUP_PANEL_RETREATING;
    p.step = 0;
    CupSelect_AnimatePanel(&p);
    EXPECT_EQ(p.offsetX, 10);
    EXPECT_EQ(p.offsetY, -8) << "-7.5";
}

TEST_F(CupPanels, TheBlinkRisesHoldsFallsAndRestsOverFortyFiveFrames) {
    const std::pair<std::uint32_t, std::int32_t> cases[] = {{0, 0},   {1, 51},   {4, 204}, {5, 255}, {9, 255},
                                                            {10, 255}, {25, 128}, {39, 9},  {40, 0},  {44, 0},
                                                            {46, 51}};
    // The value climbs by 51 a frame to frame 5, holds through frame 10 and falls over the next
    // 30: frame 25 is halfway, 127.5 rounded to 128. Frame 46 equals frame 1 because the cycle is
    // 45 long.
    for (const auto& [n, b] : cases) EXPECT_EQ(CupSelect_BlinkValue(n), b) << n;
}

class CupDivisionInput : public CupPanels {
  protected:
    CupDivisionInput() {
        gCupSelect.selection = 3;
        // Three unlocked divisions bound the cursor to 0 to 2, one short of the four panels, so
        // the right edge tested is the unlocked count and not the panel count.
        gCupSelect.unlockedDivisions[3] = 3;
        gCupPanels.groupState = 2;
    }
    static std::int32_t Press(std::int16_t cursor, std::uint16_t buttons) {
        gCupSelect.divisionCursor = cursor;
        gCues.clear();
        // Both fields get the same buttons, so a case need not say whether a button is read as a
        // fresh press or as a repeat.
        PadStatePtrs[0]->pressed = buttons;
        PadStatePtrs[0]->repeated = buttons;
        return CupSelect_HandleDivisionInput();
    }
};

TEST_F(CupDivisionInput, LeftThenRightWithinTheUnlockedDivisionsAndABeatsB) {
    constexpr std::uint16_t kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
    struct Case {
        std::int16_t from;
        std::uint16_t buttons;
        std::int16_t to;
        std::vector<std::int32_t> cues;
        std::int16_t chosen;
    };
    // The first two rows fix the order. From 0, left is stopped and right reaches 1; from 2, left
    // goes to 1 and right returns to 2, with no cue because the cursor ends where it began. In the
    // fifth row the move comes before A, so the division chosen is the new one, 2.
    const Case cases[] = {
        {0, kLeft | kRight, 1, {1}, -1},
        {2, kLeft | kRight, 2, {}, -1},
        {0, kLeft, 0, {}, -1},
        {2, kRight, 2, {}, -1},
        {1, kRight | PAD_BUTTON_A | PAD_BUTTON_B, 2, {1, 141}, 2},
        {1, PAD_BUTTON_B, 1, {3}, -1},
    };
    for (const Case& c : cases) {
        // 7 is a value neither A nor B stores, so a decision that failed to write the field would
        // show.
        gCupSelect.chosenDivision = 7;
        const std::int32_t decided = Press(c.from, c.buttons);
        EXPECT_EQ(gCupSelect.divisionCursor, c.to) << c.from << " " << c.buttons;
        EXPECT_EQ(gCues, c.cues) << c.from << " " << c.buttons;
        // An empty list or the cursor cue alone means nothing was decided; the confirm or cancel
        // cue goes with a return of 1.
        EXPECT_EQ(decided, c.cues.empty() || c.cues == std::vector<std::int32_t>{1} ? 0 : 1);
        if (decided != 0) EXPECT_EQ(gCupSelect.chosenDivision, c.chosen);
    }
    gCupPanels.groupState = 1;
    EXPECT_EQ(Press(0, PAD_BUTTON_B), 0) << "no cancel while the panels appear";
    gCupPanels.groupState = 2;
    gCupFade.mode = 3;
    EXPECT_EQ(Press(0, PAD_BUTTON_B), 0) << "nor while the UI fades";
}

// The seed entry sees every frame first (told whether this is the seeded cup) and, when it takes
// the buttons, the screen does nothing with them.
TEST_F(CupDivisionInput, TheSeedEntryTakesTheFrameBeforeTheScreen) {
    // Static, so that the lambdas can reach it without capturing anything.
    static std::vector<std::int32_t> calls;
    calls.clear();
    GameApplication app{};
    // The three callbacks share one log and are told apart by value: 0 or 1 for the typed call, -1
    // for the published state, 10 or 11 for the start of a division.
    app.Enh_SeededCupTyped = [](std::int32_t seeded, std::uint32_t pressed, std::uint32_t) {
        calls.push_back(seeded);
        return (pressed & PAD_BUTTON_Z) != 0 ? 1 : 0;
    };
    app.Enh_PublishSeedEntryState = [] { calls.push_back(-1); };
    app.Enh_SeededCupStartDivision = [](std::int32_t seeded) { calls.push_back(10 + seeded); };
    Game_InstallApplication(&app);
    EXPECT_EQ(Press(0, PAD_BUTTON_Z | PAD_BUTTON_A | PAD_BUTTON_D_RIGHT), 0);
    EXPECT_EQ(gCupSelect.divisionCursor, 0);
    EXPECT_EQ(Press(0, PAD_BUTTON_A), 1);
    gCupSelect.selection = 1;
    gCupSelect.unlockedDivisions[1] = 1;
    EXPECT_EQ(Press(0, PAD_BUTTON_A), 1);
    // The first press logs 1, -1 and stops, as Z was taken. The second adds 1, -1, 11 for cup 3,
    // and the third 0, -1, 10 for cup 1, which is not the seeded one.
    EXPECT_EQ(calls, (std::vector<std::int32_t>{1, -1, 1, -1, 11, 0, -1, 10}));
}

} // namespace
} // namespace KorvaneTest
