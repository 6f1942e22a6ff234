// Mini-game 5 over the library's screens with layouts of the test's own and scripted controllers,
// each frame drawn (the creatures' callbacks called by the game, there being no scene tree), then stepped:
// set-up and level values, presses in the three input modes, the lamp choice, computer plans, the
// win, the results' timing, the after-game menu's replay, the pause exits and the camera's move.

#include "../minigame_library/MgScreenFixture.h"

#include "game/audio/SoundEffects.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kStart = 0x1000, kUp = 0x0800, kDown = 0x0400;
constexpr std::uint16_t kRight = 0x0100, kCDown = 0x0004, kCRight = 0x0001;
// The d-pad bit of each lamp, 1 up, 2 down, 3 right, 4 left.
constexpr std::uint16_t kLampDirections[5] = {0, 0x0800, 0x0400, 0x0100, 0x0200};

class Mg05Test : public MgScreenTest {
  protected:
    // Room for the set-up's pools of 99 and 40 puffs.
    Mg05Test() : MgScreenTest(0x100000) {
        InstallMgMenuLayouts();
        SceneGroup_Create(nullptr, &mCard);
        mSession->humans = 0x0F;
    }
    ~Mg05Test() override {
        std::memset(&gMg05, 0, sizeof gMg05);
    }
    // What the entry sets up before the loop, without its screen; play under way.
    void Begin() {
        Minigame05_InitState(mSession.get());
        MgResult_Init(&gMg05.panel, mSession.get());
        MgIntro_Init(MG05_LAYOUT, &gMg05.intro, mSession.get());
        MgCount_Init();
        MgTimer_Init();
        MgEndMenu_Init(mSession.get());
        Minigame05_SetUp();
        gMg05.puffsA.model = &mCard;
        // Placed as the countdown places them.
        for (SceneObject& creature : gMg05.creatures) {
            Obj_AttachModel(&creature, 0, -1, &mCard);
        }
        gMg05.mode = MG05_MODE_PLAY;
    }
    // One frame of the loop: drawn (without a scene tree the game calls the creatures' callbacks
    // itself), then stepped.
    static void Frame(std::array<std::uint16_t, 4> held = {}, std::uint16_t pressed = 0) {
        for (int p = 0; p < 4; ++p) {
            gPadStates[p].held = held[p];
        }
        gPadStates[0].pressed = pressed;
        Minigame05_DrawScene();
        Minigame05_StepState();
    }
    // Lights lamp n with the button (5 A, 6 B) as the lamp cycle does.
    static void Light(int n, int button) {
        std::memset(gMg05.lamp, 0, sizeof gMg05.lamp);
        gMg05.lamp[n] = button;
        gMg05.litLamp = n;
    }

    SceneNode mCard{};
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

TEST_F(Mg05Test, TheSetUpNamesPeopleAndComputersAndTheLevelIndexPicksTheTimes) {
    const struct {
        int index, overlap, switchTime;
    } levels[] = {{0, 35, 70}, {1, 25, 60}, {2, 25, 60}, {3, 40, 80}, {4, 60, 120}, {5, 35, 70}};
    for (const auto& l : levels) {
        std::int32_t overlap = 0, switchTime = 0;
        Minigame05_LevelTimes(l.index, &overlap, &switchTime);
        EXPECT_EQ(overlap, l.overlap) << l.index;
        EXPECT_EQ(switchTime, l.switchTime) << l.index;
    }
    mSession->humans = 0x05;
    mSession->level = 2;
    Begin();
    const std::array<std::int32_t, 4> com = {0, 2, 0, 2}, tags = {5, 2, 7, 4};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg05.com[p], com[p]) << p;
        EXPECT_EQ(gMg05.tagIndex[p], tags[p]) << p;
        EXPECT_EQ(gMg05.players[p].modelBank, MG05_BANK_CREATURE) << p;
    }
    EXPECT_EQ(gMg05.levelIndex, 2);
    EXPECT_EQ(gMg05.reactionBase, 2);
    EXPECT_EQ(gMg05.reactionDivisor, 140);
    EXPECT_EQ(gMg05.overlapTime, 25);
    EXPECT_EQ(gMg05.switchTime, 60);
    EXPECT_EQ(gMg05.goal, 80);

    // Demo play: all four are computers.
    mSession->kind = MG_KIND_DEMO;
    mSession->level = 0;
    Begin();
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg05.com[p], 4) << p;
    }
    EXPECT_EQ(gMg05.overlapTime, 60);
}

TEST_F(Mg05Test, APressIsJudgedByItsDirectionAndInModeZeroByItsButton) {
    struct Case {
        const char* what;
        std::int32_t input;
        std::uint16_t held;
        std::int16_t x, y;
        std::int32_t choice, hit, puffs;
    };
    // Lamp 1 is lit and wants A.
    const Case cases[] = {
        {"A toward the lamp", 0, kA | kUp, 0, 0, 1, 1, 2},
        {"B toward the lamp", 0, kB | kUp, 0, 0, 1, -1, 2},
        {"the stick right, to a dark lamp", 0, kA, 50, 20, 3, -1, 0},
        {"the stick down", 0, kA, 5, -40, 2, -1, 0},
        {"no direction", 0, kA, 8, -9, 0, 0, 0},
        {"either button in mode 1", 1, kB | kUp, 0, 0, 1, 1, 2},
        {"C-down over C-right in mode 2", 2, kCDown | kCRight, 0, 0, 2, -1, 0},
        {"no button", 0, kUp, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        gMg05.input = c.input;
        Light(1, MG05_BUTTON_A);
        Mg05PlayerState& pl = gMg05.players[0];
        pl.combo = 5;
        PadState pad{};
        pad.rawX = c.x;
        pad.rawY = c.y;
        pad.held = c.held;
        const std::int32_t acted = Minigame05_ReadInput(&pad, 0);
        EXPECT_EQ(acted, c.held & (kA | kB | kCDown) ? 1 : 0);
        Minigame05_ApplyChoice(0);
        EXPECT_EQ(pl.choice, c.choice);
        EXPECT_EQ(pl.hitResult, c.hit);
        EXPECT_EQ(pl.power, c.hit == 1 ? 1 : 0);
        EXPECT_EQ(pl.combo, c.hit == 1 ? 6 : c.hit == -1 ? 1 : 5);
        EXPECT_EQ(gMg05.puffsA.pool.used, c.puffs);
        // Held on, the press is not read again until the buttons are let go.
        if (acted != 0) {
            EXPECT_EQ(Minigame05_ReadInput(&pad, 0), 0);
            const PadState released{};
            EXPECT_EQ(Minigame05_ReadInput(&released, 0), 0);
            EXPECT_EQ(Minigame05_ReadInput(&pad, 0), 1);
        }
    }
}

TEST_F(Mg05Test, TheLitLampMovesOnToADifferentOneAndKeepsItsButtonUntilTheRepeatCap) {
    for (const std::int32_t randomType : {0, 1}) {
        SCOPED_TRACE(randomType);
        Begin();
        gMg05.randomType = randomType;
        gMg05.levelIndex = 1; // cap 231: the first button holds for every cycle below
        Minigame05_ChooseLamp();
        const std::int32_t button = gMg05.litButton;
        ASSERT_NE(gMg05.litLamp, 0);
        ASSERT_NE(gMg05.next, gMg05.litLamp);
        EXPECT_EQ(gMg05.lampAnimState[gMg05.litLamp - 1], 2);
        for (int cycle = 0; cycle < 200; ++cycle) {
            const std::int32_t lit = gMg05.litLamp;
            Minigame05_ChooseLamp();
            EXPECT_NE(gMg05.litLamp, lit);
            EXPECT_NE(gMg05.next, gMg05.litLamp);
            EXPECT_EQ(gMg05.lamp[lit], 0);
            EXPECT_EQ(gMg05.lamp[gMg05.litLamp], button);
            EXPECT_EQ(gMg05.lampButton[lit - 1], 0);
        }
    }
    // Level index 0 changes the button once 20 repeats have passed; mode 1 always asks for A.
    Begin();
    gMg05.levelIndex = 0;
    int changes = 0;
    Minigame05_ChooseLamp();
    for (int cycle = 0; cycle < 300; ++cycle) {
        const std::int32_t button = gMg05.nextButton;
        Minigame05_ChooseLamp();
        changes += gMg05.nextButton != button ? 1 : 0;
    }
    EXPECT_GT(changes, 0);
    EXPECT_LE(changes, 300 / 20);
    Begin();
    gMg05.input = 1;
    for (int cycle = 0; cycle < 50; ++cycle) {
        Minigame05_ChooseLamp();
        EXPECT_EQ(gMg05.litButton, MG05_BUTTON_A);
    }
    EXPECT_EQ(gMg05.sharedButtons, 1);
}

TEST_F(Mg05Test, AComputerPlansItsReactionByLevelAndOnlyGraceScoresOnADarkLamp) {
    mSession->humans = 0x0E;
    Begin();
    Mg05PlayerState& pl = gMg05.players[0];
    struct Case {
        std::int32_t level, temperament, factor, switchFrame, grace;
    };
    // Level 1, T 2, f 3: divisor 120 - 30 + 24 = 114; grace when the switch less the offset lies
    // before the reaction. Level 4, T 1, f 2: divisor 140 - 10 + 50 = 180, and never grace.
    const Case cases[] = {{1, 2, 3, -100, 1}, {1, 2, 3, 100, 0}, {4, 1, 2, -100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 1000 + c.switchFrame);
        gMg05.com[0] = c.level;
        gMg05.reactionBase = c.level == 1 ? 1 : 6;
        gMg05.reactionDivisor = c.level == 1 ? 120 : 140;
        gMg05.computerFactor = c.factor;
        gMg05.switchFrame = c.switchFrame;
        gMg05.cycleFrame = 5;
        pl.temperament = c.temperament;
        pl.announceOffset = 0;
        pl.planned = 0;
        // A draw b above 9, so that level 1's grace turns on the reaction frame alone.
        std::uint32_t seed = 0;
        std::int32_t b = 0;
        do {
            seed = Random_LibGetSeed();
            b = static_cast<std::int32_t>(Random_LibNext()) % 399;
        } while (b <= 9);
        Random_LibSetSeed(seed);
        Minigame05_PlanComputers();
        const std::int32_t divisor = c.level == 1 ? 114 : 180;
        EXPECT_EQ(pl.planned, 1);
        EXPECT_EQ(pl.reactFrame, gMg05.reactionBase + b / divisor + 5);
        EXPECT_EQ(pl.grace, c.grace);
        EXPECT_GE(pl.choice, 1);
        EXPECT_LE(pl.choice, 4);

        // It acts once the cycle frame has passed its reaction frame; every lamp is dark.
        Light(0, 0);
        gMg05.lamp[0] = 0;
        const PadState none{};
        gMg05.cycleFrame = pl.reactFrame;
        EXPECT_EQ(Minigame05_ReadInput(&none, 0), 0);
        gMg05.cycleFrame = pl.reactFrame + 1;
        ASSERT_EQ(Minigame05_ReadInput(&none, 0), 1);
        const std::int32_t power = pl.power;
        Minigame05_ApplyChoice(0);
        EXPECT_EQ(pl.power, power + c.grace);
        EXPECT_EQ(pl.grace, 0);
        EXPECT_EQ(pl.planned, c.grace != 0 ? 1 : 0);
    }
}

TEST_F(Mg05Test, EveryPlayerAtTheGoalOnTheSameFrameWinsAndFourWinnersAllTakeTheWinningPose) {
    struct Case {
        std::array<std::int32_t, 4> power;
        std::array<std::int32_t, 4> anims;
        std::int32_t allWon;
    };
    const Case cases[] = {
        {{79, 80, 80, 3}, {7, 5, 5, 7}, 0},
        {{80, 80, 80, 80}, {5, 5, 5, 5}, 1},
    };
    for (const Case& c : cases) {
        Begin();
        for (int p = 0; p < 4; ++p) {
            gMg05.players[p].power = c.power[p];
        }
        Minigame05_StepPlay();
        EXPECT_EQ(gMg05.mode, MG05_MODE_RESULTS);
        EXPECT_EQ(gMg05.allWon, c.allWon);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(gMg05.players[p].anim, c.anims[p]) << p;
            EXPECT_EQ(gMg05.winners[p], c.power[p] == 80 ? 1 : 0) << p;
            EXPECT_EQ(gMg05.players[p].blink, 0) << p;
        }
    }
}

// Two people press toward every lit lamp with its button and reach a goal of 3 on the same frame;
// the results sound at 50, 70, 90 and 110, the panel comes at 130, A leaves it for the after-game
// menu, whose first item plays again through states 13, 14 and 0.
TEST_F(Mg05Test, AFullGameToTheGoalThenTheResultsAndAReplay) {
    Begin();
    gMg05.goal = 3;
    int frames = 0;
    std::array<std::int32_t, 2> seen = {0, 0};
    while (gMg05.mode == MG05_MODE_PLAY && frames < 3000) {
        std::uint16_t press = 0;
        const std::int32_t lit = gMg05.litLamp;
        if (lit != 0 && gMg05.lamp[lit] != 0 && (frames & 1) == 0) {
            press = static_cast<std::uint16_t>(kLampDirections[lit] | (gMg05.lamp[lit] == MG05_BUTTON_A ? kA : kB));
        }
        Frame({press, press, 0, 0});
        seen = {gMg05.players[0].power, gMg05.players[1].power};
        ++frames;
    }
    ASSERT_EQ(gMg05.mode, MG05_MODE_RESULTS);
    EXPECT_EQ(seen[0], 3);
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(gMg05.players[2].power, 0);
    const std::array<std::int32_t, 4> winners = {1, 1, 0, 0};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg05.winners[p], winners[p]) << p;
    }

    for (int f = 0; f <= 130; ++f) {
        const std::int32_t at = gMg05.resultsFrame;
        const std::vector<QueuedCmd> sounds = MgSoundsOf([] { Frame(); });
        if (at == 50) {
            // The losers' first pose starts with the results' first sounds.
            EXPECT_EQ(sounds, MgSoundsOf([] {
                          Sound_PlayEffect(12044);
                          Sound_PlayEffect(12045);
                          Sound_PlayEffectVariant(12042, 2);
                          Sound_PlayEffectVariant(12041, 3);
                      }));
        } else if (at == 70 || at == 90 || at == 110) {
            EXPECT_EQ(sounds, MgSoundsOf([at] { Sound_PlayEffect(12046 + (at - 70) / 20); })) << at;
        } else if (at > 50 && at < 130) {
            EXPECT_TRUE(sounds.empty()) << at;
        }
        EXPECT_EQ((gMg05.panel.flags & MG_RESULT_SHOWN) != 0, at >= 130) << at;
    }
    EXPECT_EQ(gMg05.mode, MG05_MODE_RESULTS);
    for (int f = 0; f < 200 && gMg05.mode == MG05_MODE_RESULTS; ++f) {
        Frame({}, f > 100 ? kA : 0);
    }
    ASSERT_EQ(gMg05.mode, MG05_MODE_END_MENU);
    for (int f = 0; f < 10 && gMg05.mode == MG05_MODE_END_MENU; ++f) {
        Frame({}, kA);
    }
    ASSERT_EQ(gMg05.mode, MG05_MODE_REPLAY);
    Screen_SetFadeState(1);
    Frame();
    EXPECT_EQ(gMg05.mode, MG05_MODE_REPLAY_IN);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg05.players[p].power, 0) << p;
        EXPECT_EQ(gMg05.players[p].anim, 0) << p;
    }
    Frame();
    EXPECT_EQ(gMg05.mode, MG05_MODE_FADE_IN);
    Screen_SetFadeState(0);
    Frame();
    EXPECT_EQ(gMg05.mode, MG05_MODE_OPENING);
}

TEST_F(Mg05Test, ThePauseMenuQuitsWithOutcomeZeroOrLeavesWithOne) {
    const struct {
        std::uint16_t move;
        std::int32_t outcome;
    } cases[] = {{kDown, MG_OUTCOME_LEFT}, {kUp, MG_OUTCOME_OTHER_EXIT}};
    for (const auto& c : cases) {
        Begin();
        Frame({}, kStart);
        EXPECT_EQ(gMg05.paused, 1);
        const std::int32_t tick = gMg05.tick;
        Frame({}, c.move);
        EXPECT_EQ(gMg05.tick, tick);
        Frame({}, kA);
        EXPECT_EQ(gMg05.mode, MG05_MODE_LEAVE);
        EXPECT_EQ(gMg05.leaveDraw, 3);
        EXPECT_EQ(gMg05.outcome, c.outcome);
        Screen_SetFadeState(1);
        Frame();
        EXPECT_EQ(gMg05.mode, MG05_MODE_DONE);
        Screen_SetFadeState(0);
    }
}

TEST_F(Mg05Test, TheOpeningMoveTakesFiftyFramesToThePlayViewAndPresetZeroPlaysAtOnce) {
    Begin();
    gMg05.mode = MG05_MODE_CAMERA;
    const float opening[6] = {750, 300, 900, 60, 60, 50};
    std::memcpy(gMg05.camera, opening, sizeof opening);
    int frames = 0;
    while (gMg05.mode == MG05_MODE_CAMERA && frames < 200) {
        Minigame05_StepCamera();
        ++frames;
    }
    EXPECT_NEAR(frames, 53, 2);
    EXPECT_EQ(gMg05.mode, MG05_MODE_PLAY);
    EXPECT_EQ(gMg05.hudActive, 1);
    const float play[6] = {0, 50, 2210, 0, 50, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gMg05.camera[i], play[i]) << i;
    }

    // The lights face the camera: A and B at opposite elevations, half a turn apart in heading.
    SceneLight a{}, b{};
    Minigame05_LightCallbackA(2, &a.node);
    Minigame05_LightCallbackB(2, &b.node);
    EXPECT_EQ(static_cast<std::uint16_t>(a.pitch + b.pitch), 0);
    EXPECT_EQ(static_cast<std::uint16_t>(b.yaw - a.yaw), 32768);

    Begin();
    gMg05.cameraPreset = 0;
    gMg05.mode = MG05_MODE_CAMERA;
    Minigame05_StepCamera();
    EXPECT_EQ(gMg05.mode, MG05_MODE_PLAY);
    EXPECT_EQ(gMg05.camera[2], 2210.0f);
}

TEST_F(Mg05Test, TheTuningScreenKeepsItsValuesInTheirBoundsAndMovesTheCamera) {
    Begin();
    gMg05.mode = MG05_MODE_TUNING;
    auto press = [](std::uint16_t pressed, std::uint16_t held = 0) {
        gPadStates[0].pressed = pressed;
        gPadStates[0].held = held;
        Minigame05_StepTuning();
    };
    gMg05.goal = 6;
    press(0x0200);
    press(0x0200);
    EXPECT_EQ(gMg05.goal, 5);
    press(kDown);
    press(kRight);
    press(kRight);
    press(kRight);
    EXPECT_EQ(gMg05.input, 2);
    for (int i = 0; i < 4; ++i) {
        press(kDown);
    }
    EXPECT_EQ(gMg05.tuningLine, 6);
    gMg05.switchTime = 60;
    press(0x0200);
    press(0x0200);
    press(0x0200);
    EXPECT_EQ(gMg05.switchTime, 40);
    press(kDown);
    press(kDown);
    press(kDown, kA);
    EXPECT_EQ(gMg05.tuningLine, 9);
    EXPECT_EQ(gMg05.movingObject, 1);
    press(0, kUp | 0x0008);
    EXPECT_EQ(gMg05.camera[1], 60.0f);
    EXPECT_EQ(gMg05.camera[2], 2260.0f);
    press(kA);
    press(0, kRight);
    EXPECT_EQ(gMg05.camera[3], 10.0f);
    press(kA);
    EXPECT_EQ(gMg05.movingObject, 0);
}

} // namespace
} // namespace KorvaneTest
