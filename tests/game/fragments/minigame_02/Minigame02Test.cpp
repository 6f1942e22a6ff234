// Mini-game 2 over the library's screens with game data, layouts and controllers of the test's own
// and one card node standing in for every model (animations a frame long): the drop's window and
// frames, the judgement of each kind of cut, the knocked bar and the miss sequence, counting into
// totals that never go below 0, a whole game of five rounds to its results and a replay, four equal
// totals, the pause exits and a full frame buffer under the band callbacks.

#include "Mg02Tables.h"

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_02/Minigame02.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kStart = 0x1000, kUp = 0x0800, kDown = 0x0400;

class Mg02Test : public MgScreenTest {
  protected:
    // Room for the flash and drift pools.
    Mg02Test() : MgScreenTest(0x200000) {
        InstallMgMenuLayouts();
        SceneGroup_Create(nullptr, &mCard);
        UseMg02Tables(5);
        mSession->humans = 0x0F;
    }
    ~Mg02Test() override {
        std::memset(&gMg02, 0, sizeof gMg02);
        gMg02Data = Mg02Data{};
    }
    // What the entry sets up before its loop, without its screen, every model the card.
    void Begin() {
        Minigame02_InitState(mSession.get());
        MgResult_Init(&gMg02.panel, mSession.get());
        MgIntro_Init(MG02_LAYOUT, &gMg02.intro, mSession.get());
        MgCount_Init();
        MgTimer_Init();
        MgEndMenu_Init(mSession.get());
        Minigame02_SetUp();
        Mg02Game& g = gMg02;
        g.flashes.model = &mCard;
        g.barModel = g.capModel = g.riserModel = g.resultModel = &mCard;
        g.effectModels[0] = g.effectModels[1] = &mCard;
        for (int p = 0; p < 4; ++p) {
            g.carrierModels[p] = g.creatureModels[p] = g.halfModels[p][0] = g.halfModels[p][1] = &mCard;
        }
    }
    // Play as the countdown's last step leaves it.
    void BeginPlay() {
        Begin();
        Mg02Game& g = gMg02;
        for (int p = 0; p < 4; ++p) {
            Obj_AttachModel(&g.creatures[p], 0, -1, &mCard);
            Obj_AttachModel(&g.carriers[p], 0, -1, &mCard);
            Obj_AttachModel(&g.caps[p], 0, -1, &mCard);
        }
        g.phase = MG02_PHASE_BANNER;
        g.state = MG02_STATE_PLAY;
    }
    // One frame of the loop: the drop timer, the pads, the drawing (without a scene tree the game
    // calls the callbacks of what it shows itself, and the card's missing animations count as
    // ended), then the step.
    static void Frame(std::array<std::uint16_t, 4> pressed = {}) {
        Minigame02_StepDropTimer();
        for (int p = 0; p < 4; ++p) {
            gPadStates[p].pressed = pressed[p];
        }
        Minigame02_DrawScene();
        Minigame02_StepState();
    }

    SceneNode mCard{};
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

// Start 285, line 92, bar 389: F = trunc(sqrt(193 / 4.9) / s - 1), and W counts n = F + i (i 2..101)
// with -307 <= 285 - g s^2 n^2 <= 92. With g 3: s 0.4 gives F 14 and n 21..35, W 15; s 0.45 gives F
// 12 and n 18..31, W 14.
TEST_F(Mg02Test, TheWindowCountTakesTheDataGravityAndTheFrameFactorIs1Point2At50Hz) {
    gMg02Data.gravity = 3.0f;
    Begin();
    const struct {
        float speed;
        std::int32_t frames, window;
    } cases[] = {{0.4f, 14, 15}, {0.45f, 12, 14}};
    for (const auto& c : cases) {
        gMg02.fallSpeed = c.speed;
        gMg02.framesToLine = Minigame02_FramesToLine();
        Minigame02_CountWindowFrames();
        EXPECT_EQ(gMg02.framesToLine, c.frames) << c.speed;
        EXPECT_EQ(gMg02.windowFrames, c.window) << c.speed;
    }
    EXPECT_EQ(gMg02.frameFactor, 1.0f);
    EXPECT_FLOAT_EQ(gMg02.fallSpeed, 0.45f);
    SetFramesPerSecond(50);
    Begin();
    EXPECT_EQ(gMg02.frameFactor, 1.2f);
    // All four by hand: level index 2, 0.4 a frame times the factor.
    EXPECT_FLOAT_EQ(gMg02.fallSpeed, 0.48f);
}

// With s 0.4 and g 4.9: F 14, the target frame F + G = 19 with G 5; a cut on frame n is judged by
// the height two frames on, inside the window for n 14..25.
TEST_F(Mg02Test, EachKindOfCutScoresOrCostsByItsFramesOffTheTarget) {
    struct Case {
        const char* what;
        std::int32_t frame;
        float dropHeight;
        std::int32_t points, penalty, quality, earlyMiss;
    };
    const Case cases[] = {
        {"exact", 19, 0.0f, 20, 0, 3, 0},
        {"two frames early", 17, 50.0f, 10, 0, 1, 0},
        {"three frames late", 22, -50.0f, 6, -3, 2, 0},
        {"six frames late", 25, -90.0f, 0, -5, 2, 0},
        {"below the window", 26, -120.0f, 0, -10, 0, 0},
        {"before the drop", 0, 285.0f, 0, -10, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginPlay();
        Mg02Game& g = gMg02;
        ASSERT_EQ(g.framesToLine, 14);
        g.targetOffset = 5;
        g.phase = c.frame == 0 ? MG02_PHASE_ARMED : MG02_PHASE_FALLING;
        g.dropFrame = c.frame;
        g.dropHeight = c.dropHeight;
        gPadStates[0].pressed = kA;
        Minigame02_UpdateCreature(2, &g.creatures[0].node);
        const Mg02PlayerState& pl = g.players[0];
        EXPECT_EQ(pl.points, c.points);
        EXPECT_EQ(pl.penalty, c.penalty);
        EXPECT_EQ(pl.quality, c.quality);
        EXPECT_EQ(pl.earlyMiss, c.earlyMiss);
        EXPECT_EQ(pl.missCounter, c.points == 0 ? 1 : 0);
        // The card has no animations: the cut's own (3 after a scoring cut, which frees the cut
        // status, 4 after a miss, which closes it) ends in the frame it starts.
        EXPECT_EQ(pl.sinceCut, 0);
        if (c.quality != 0) {
            EXPECT_EQ(pl.effectFrame, c.frame + 2);
            EXPECT_EQ(pl.cutStatus, -1);
        } else {
            EXPECT_EQ(pl.cutStatus, 0);
        }
        // One cut a drop: pressing again does nothing.
        const std::int32_t points = pl.points;
        Minigame02_UpdateCreature(2, &g.creatures[0].node);
        EXPECT_EQ(pl.points, points);
    }
}

TEST_F(Mg02Test, ABarMissedAboveTheWindowIsKnockedAwayAndAMissInTheDropCutsAgainAfter45Frames) {
    BeginPlay();
    Mg02Game& g = gMg02;
    Mg02PlayerState& pl = g.players[0];
    g.phase = MG02_PHASE_ARMED;
    g.dropHeight = 285.0f;
    gPadStates[0].pressed = kA;
    Minigame02_UpdateCreature(2, &g.creatures[0].node);
    gPadStates[0].pressed = 0;
    ASSERT_EQ(pl.earlyMiss, 1);
    // The bar reaches the line: knocked away, and the miss sequence holds.
    g.phase = MG02_PHASE_FALLING;
    g.dropHeight = 90.0f;
    Minigame02_UpdateCreature(2, &g.creatures[0].node);
    EXPECT_EQ(pl.earlyMiss, 2);
    for (int f = 0; f < 10; ++f) {
        Minigame02_UpdateBar(2, &g.bars[0].node);
    }
    EXPECT_NEAR(g.bars[0].position.y, 388.4f, 0.01f);
    for (int f = 0; f < 60; ++f) {
        gPadStates[0].pressed = kA;
        Minigame02_UpdateCreature(2, &g.creatures[0].node);
    }
    EXPECT_EQ(pl.cutStatus, 0);
    EXPECT_EQ(pl.earlyMiss, 2);

    // Below the window in the drop: blocked for 45 frames of the sequence, then free to cut.
    BeginPlay();
    Mg02PlayerState& next = gMg02.players[1];
    gMg02.targetOffset = 5;
    gMg02.phase = MG02_PHASE_FALLING;
    gMg02.dropFrame = 26;
    gMg02.dropHeight = -120.0f;
    gPadStates[1].pressed = kA;
    Minigame02_UpdateCreature(2, &gMg02.creatures[1].node);
    gPadStates[1].pressed = 0;
    ASSERT_EQ(next.penalty, -10);
    int blocked = 0;
    while (next.cutStatus != -1 && blocked < 100) {
        Minigame02_UpdateCreature(2, &gMg02.creatures[1].node);
        ++blocked;
    }
    EXPECT_EQ(blocked, 45);
}

TEST_F(Mg02Test, CountingMovesPointsIntoTheTotalAndPenaltiesNeverTakeItBelowZero) {
    struct Case {
        std::int32_t total, points, penalty, after;
    };
    const Case cases[] = {{10, 20, 0, 30}, {7, 6, -3, 4}, {3, 0, -5, 0}, {4, 0, -10, 0}, {0, 1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total * 100 + c.penalty);
        BeginPlay();
        Mg02Game& g = gMg02;
        Mg02PlayerState& pl = g.players[0];
        pl.total = c.total;
        pl.points = c.points;
        pl.penalty = c.penalty;
        pl.popupY = 150;
        g.revealState = 2;
        Minigame02_StepCounting();
        g.revealState = 3;
        for (g.holdCounter = 1; g.holdCounter <= 70; ++g.holdCounter) {
            Minigame02_StepCounting();
        }
        EXPECT_EQ(pl.total, c.after);
        EXPECT_EQ(pl.counted, 1);
    }
}

// Five rounds: player 1 cuts on every target frame, player 2 two frames early, player 3 three
// frames late and player 4 never; the results show player 1 alone, whose 100 points start the
// pulse; A leaves the panel and the after-game menu's first item plays again.
TEST_F(Mg02Test, AWholeGameOfFiveRoundsToItsResultsAndAReplay) {
    BeginPlay();
    Mg02Game& g = gMg02;
    const std::array<std::int32_t, 4> early = {0, 2, -3, 99};
    int frames = 0;
    std::int32_t drops = 0;
    bool falling = false;
    while (g.state == MG02_STATE_PLAY && frames < 5000) {
        std::array<std::uint16_t, 4> pressed = {};
        for (int p = 0; p < 4; ++p) {
            if (g.phase == MG02_PHASE_FALLING && g.dropFrame == g.framesToLine + g.targetOffset - early[p]) {
                pressed[p] = kA;
            }
        }
        drops += g.phase == MG02_PHASE_FALLING && !falling ? 1 : 0;
        falling = g.phase == MG02_PHASE_FALLING;
        Frame(pressed);
        ++frames;
    }
    ASSERT_EQ(g.state, MG02_STATE_RESULTS) << frames;
    EXPECT_EQ(drops, 5);
    EXPECT_EQ(g.round, 5);
    const std::array<std::int32_t, 4> totals = {100, 50, 0, 0};
    const std::array<std::int32_t, 4> poses = {2, 1, 1, 1};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(g.players[p].total, totals[p]) << p;
        EXPECT_EQ(g.players[p].resultPose, poses[p]) << p;
    }
    EXPECT_EQ(g.highestTotal, 100);
    EXPECT_NE(g.panel.flags & MG_RESULT_SHOWN, 0u);

    for (int f = 0; f < 300 && g.state == MG02_STATE_RESULTS; ++f) {
        Frame({static_cast<std::uint16_t>(f > 100 ? kA : 0)});
    }
    ASSERT_EQ(g.state, MG02_STATE_END_MENU);
    for (int f = 0; f < 10 && g.state == MG02_STATE_END_MENU; ++f) {
        Frame({kA});
    }
    ASSERT_EQ(g.state, MG02_STATE_REPLAY);
    Screen_SetFadeState(1);
    Frame();
    EXPECT_EQ(g.state, MG02_STATE_REPLAY_IN);
    EXPECT_EQ(g.round, 0);
    EXPECT_EQ(g.waitPattern[0], 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(g.players[p].total, 0) << p;
    }
    Frame();
    EXPECT_EQ(g.state, MG02_STATE_FADE_IN);
    Screen_SetFadeState(0);
    Frame();
    EXPECT_EQ(g.state, MG02_STATE_OPENING);
}

TEST_F(Mg02Test, FourEqualTotalsAreAllWinnersWithNoWinningPose) {
    Begin();
    for (Mg02PlayerState& pl : gMg02.players) {
        pl.total = 35;
    }
    Minigame02_ShowResults();
    EXPECT_EQ(gMg02.highestTotal, 35);
    EXPECT_NE(gMg02.panel.flags & MG_RESULT_SHOWN, 0u);
    for (const Mg02PlayerState& pl : gMg02.players) {
        EXPECT_EQ(pl.resultPose, 1);
    }
}

TEST_F(Mg02Test, ThePauseMenuQuitsWithOutcomeZeroOrLeavesWithOneAndHoldsTheCountdown) {
    const struct {
        std::uint16_t move;
        std::int32_t outcome;
    } cases[] = {{kDown, MG_OUTCOME_LEFT}, {kUp, MG_OUTCOME_OTHER_EXIT}};
    for (const auto& c : cases) {
        BeginPlay();
        gMg02.state = MG02_STATE_COUNTDOWN;
        MgCount_Start();
        Frame({kStart});
        EXPECT_EQ(gMg02.paused, 1);
        const std::int32_t count = MgCount_GetState();
        Frame({c.move});
        EXPECT_EQ(MgCount_GetState(), count);
        Frame({kA});
        EXPECT_EQ(gMg02.state, MG02_STATE_LEAVE);
        EXPECT_EQ(gMg02.leaveDraw, 3);
        EXPECT_EQ(gMg02.outcome, c.outcome);
        Screen_SetFadeState(1);
        Frame();
        EXPECT_EQ(gMg02.state, MG02_STATE_DONE);
        Screen_SetFadeState(0);
    }
}

// With the frame's memory used up, the band callbacks draw nothing of their band.
TEST_F(Mg02Test, ABandCallbackWithNoRoomLeftInTheFrameDrawsNothingOfItsBand) {
    Begin();
    SceneNode node{};
    node.flags = 2;
    gMg02.players[1].quality = 3;
    Mark();
    Minigame02_DrawTargetBand(5, &node);
    ASSERT_EQ(OpsOf(Written(), 0x01).size(), 1u) << "with room the band's vertices are loaded";
    while (Gfx_AllocDynamic(0x1000) != nullptr) {
    }
    while (Gfx_AllocDynamic(8) != nullptr) {
    }
    for (auto callback : {&Minigame02_DrawTargetBand, &Minigame02_DrawPlayerBand, &Minigame02_DrawCutBand,
                          &Minigame02_DrawAnimatedQuads, &Minigame02_DrawCutLine}) {
        Mark();
        callback(5, &node);
        EXPECT_TRUE(OpsOf(Written(), 0x01).empty()) << "no vertices loaded";
    }
}

} // namespace
} // namespace KorvaneTest
