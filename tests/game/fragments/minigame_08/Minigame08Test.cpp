// Mini-game 8 over the library's screens on a course of the test's own, with scripted controllers:
// the race's pattern numbers, the spawning of patterns into the lanes' rings (mirrored, deferred,
// turned into dash pads), recycling, the safe columns, ranking and the end of the race, and the
// race's states from the opening screen to a replay, in demo play, a series game and the pause.

#include "../minigame_library/MgScreenFixture.h"
#include "Mg08Course.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/core/Arctangent.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kStart = 0x1000, kUp = 0x0800, kDown = 0x0400;

class Mg08Test : public MgScreenTest {
  protected:
    // Room for the set-up's effect pools and the sprite lists.
    Mg08Test() : MgScreenTest(0x100000) {
        InstallMgMenuLayouts();
        for (SceneNode& model : mModels) {
            SceneGroup_Create(nullptr, &model);
        }
        // Every effect starts on a channel with its own number as its code, so that the sounds a
        // step queues tell the effects apart.
        for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
            std::uint8_t* p = gSoundEffectTable + n * SOUND_EFFECT_RECORD_BYTES;
            p[0] = static_cast<std::uint8_t>(n);
            p[11] = 1;
        }
        mSession->humans = 0x01;
        mSession->level = 1;
    }
    ~Mg08Test() override {
        std::memset(&gMg08, 0, sizeof gMg08);
        std::memset(gSoundEffectTable, 0, sizeof gSoundEffectTable);
    }
    // What the entry sets up before its loop, without its screen; the obstacle kinds have models of
    // the test's own.
    void Begin() {
        Mg08BeginWithoutScreen(mSession.get());
        for (int k = 0; k < MG08_KINDS; ++k) {
            gMg08.obstacleModels[k] = &mModels[k];
        }
    }
    // One frame of the loop: drawn, then stepped.
    static void Frame(std::uint16_t pressed = 0) {
        gPadStates[0].pressed = pressed;
        gPadStates[0].held = pressed;
        Mg08_DrawScene();
        Mg08_Step();
    }
    // Frames until the mode changes (at most n).
    static void FramesWhile(std::int32_t mode, int n, std::uint16_t pressed = 0) {
        for (int f = 0; f < n && gMg08.mode == mode; ++f) {
            Frame((f & 1) != 0 ? pressed : 0);
        }
    }
    // Lane 0's pattern from a fixed set: every block numbered `number`.
    void FixPatterns(std::int32_t number, bool mirrored = false) {
        gMg08.patternMode = 1;
        for (int b = 0; b < MG08_BLOCKS; ++b) {
            gMg08.fixedPatterns[b] = number;
            gMg08.mirrored[b] = mirrored ? 1 : 0;
        }
    }
    // The four runners at the goal in ranks given, the last of them ending its goal jump, as the
    // runners' updates leave them.
    static void ScriptFinish(std::array<std::int32_t, 4> ranks, std::int32_t last) {
        for (int n = 0; n < 4; ++n) {
            gMg08.runners[n].finishRank = gMg08.runners[n].rank = ranks[n];
            gMg08.runners[n].finished = 0;
        }
        gMg08.finished = 4;
        gMg08.winner = last;
        Mg08_EndRace();
    }

    Mg08Course mCourse;
    std::array<SceneNode, MG08_KINDS> mModels{};
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

TEST_F(Mg08Test, TheFivePatternNumbersAreDifferentAndEachInItsBlocksRange) {
    const int ranges[MG08_BLOCKS][2] = {{0, 4}, {0, 14}, {5, 14}, {5, 19}, {15, 19}};
    std::set<int> mirrors[MG08_BLOCKS];
    std::set<int> seen[MG08_BLOCKS];
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        Random_LibSetSeed(seed * 7919u + 1u);
        Mg08_ChoosePatterns();
        std::set<int> numbers;
        for (int b = 0; b < MG08_BLOCKS; ++b) {
            const int p = gMg08.patterns[b];
            EXPECT_GE(p, ranges[b][0]) << seed << " block " << b;
            EXPECT_LE(p, ranges[b][1]) << seed << " block " << b;
            numbers.insert(p);
            mirrors[b].insert(gMg08.mirrored[b]);
            seen[b].insert(p);
        }
        EXPECT_EQ(numbers.size(), 5u) << seed;
    }
    for (int b = 0; b < MG08_BLOCKS; ++b) {
        EXPECT_EQ(mirrors[b], (std::set<int>{0, 1})) << b;
        EXPECT_EQ(static_cast<int>(seen[b].size()), ranges[b][1] - ranges[b][0] + 1) << b;
    }
}

TEST_F(Mg08Test, APatternIsPlacedInItsLaneMirroredBlocksTurnColumnsAroundAndFarModelsWait) {
    mCourse.SetRows(3 * 4, {{0, 0, 1, 0, 3, 18}, {10, 5, MG08_KIND_SWAY, 2, 4, 6}});
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        Begin();
        FixPatterns(3, mirrored);
        gMg08.level[2] = 0;
        gMg08.cpu[2].style = -1;
        gMg08.cpu[2].columnFlag = 0;
        const Mg08Runner& r = gMg08.runners[2];
        Mg08_SpawnObstacles(2);
        EXPECT_EQ(r.patternsSpawned, 1);
        EXPECT_EQ(r.nextSlot, 2);
        EXPECT_EQ(r.serial, 2);
        const Mg08Slot& near = gMg08.slots[2][0];
        const Mg08Slot& far = gMg08.slots[2][1];
        const SceneObject& a = gMg08.obstacles[2][0];
        const SceneObject& b = gMg08.obstacles[2][1];
        // Lane 2's left edge is 0; a unit is 12 wide on a course of scale 2.
        EXPECT_EQ(a.position.x, (mirrored ? 18 : 0) * 12.0f + 12.0f);
        EXPECT_EQ(b.position.x, (mirrored ? 8 : 10) * 12.0f + 12.0f);
        EXPECT_EQ(near.safeColumn, mirrored ? 18 : 0) << "a person's lane keeps safe column 1";
        EXPECT_EQ(near.kind, 1);
        EXPECT_EQ(a.position.z, 400.0f);
        EXPECT_EQ(a.position.y, 90.0f);
        EXPECT_EQ(a.scale.y, 1.0f);
        EXPECT_EQ(near.pendingModel, -1);
        EXPECT_EQ(a.node.firstChild, &mModels[1]);
        // Five rows of 18 further: beyond 450, its model waits.
        EXPECT_EQ(b.position.z, 490.0f);
        EXPECT_EQ(b.position.y, 120.0f);
        EXPECT_EQ(b.scale.x, 4.0f);
        EXPECT_EQ(far.pendingModel, MG08_KIND_SWAY);
        EXPECT_EQ(b.node.firstChild, nullptr);
        EXPECT_EQ(far.kind, MG08_KIND_SWAY) << "it can be touched all the same";
        gMg08.obstacles[2][1].position.z = 449.0f;
        Mg08_AttachDeferredModels();
        EXPECT_EQ(far.pendingModel, -1);
        EXPECT_EQ(b.node.firstChild, &mModels[MG08_KIND_SWAY]);
    }
}

TEST_F(Mg08Test, APatternWithoutRowsAndAMissingEntryStillCountAsPatterns) {
    mCourse.SetRows(2 * 4, {});
    mCourse.ClearEntry(2 * 4 + 1);
    Begin();
    FixPatterns(2);
    Mg08_SpawnObstacles(0);
    Mg08_SpawnObstacles(0);
    const Mg08Runner& r = gMg08.runners[0];
    EXPECT_EQ(r.patternsSpawned, 2);
    EXPECT_EQ(gMg08.highestPatterns, 2);
    EXPECT_EQ(r.nextSlot, 0);
    EXPECT_EQ(gMg08.slots[0][0].kind, -1);
    // The third entry of the block has its row again; the spawn distance applies after the first.
    Mg08_SpawnObstacles(0);
    EXPECT_EQ(gMg08.slots[0][0].kind, 2 % 9);
    EXPECT_EQ(gMg08.obstacles[0][0].position.z, 702.0f);
    // Twenty patterns make the course; the trigger then stays quiet.
    for (int k = 0; k < 30; ++k) {
        Mg08_SpawnObstacles(0);
    }
    EXPECT_EQ(r.patternsSpawned, MG08_PATTERNS);
}

TEST_F(Mg08Test, TheRingWrapsAfterSixtySlotsAndObstaclesFarBehindAreParked) {
    Begin();
    FixPatterns(5);
    gMg08.runners[1].nextSlot = 58;
    Mg08_SpawnObstacles(1);
    Mg08_SpawnObstacles(1);
    Mg08_SpawnObstacles(1);
    EXPECT_EQ(gMg08.runners[1].nextSlot, 1);
    EXPECT_NE(gMg08.slots[1][0].kind, -1);
    gMg08.obstacles[1][59].position.z = -600.5f;
    gMg08.obstacles[1][0].position.z = -599.5f;
    Mg08_RecycleObstacles(1);
    EXPECT_EQ(gMg08.slots[1][59].kind, -1);
    EXPECT_EQ(gMg08.slots[1][59].pendingModel, -1);
    EXPECT_EQ(gMg08.obstacles[1][59].position.z, 3000.0f);
    EXPECT_EQ(gMg08.obstacles[1][59].position.y, 90.0f);
    EXPECT_EQ(gMg08.obstacles[1][59].node.firstChild, nullptr);
    EXPECT_EQ((gMg08.obstacles[1][59].node.flags & SCENE_NODE_ACTIVE), 0);
    EXPECT_NE(gMg08.slots[1][0].kind, -1) << "not yet behind the line";
}

TEST_F(Mg08Test, TheSafeColumnFollowsTheChancesTheColumnFlagAFinisherAndThePatternChoice) {
    struct Case {
        const char* what;
        std::int32_t level, first, second, columnFlag;
        float progress;
        std::int32_t finished, expected;
    };
    // Safe columns 1, 9, 17; every draw of r is 0..100.
    const Case cases[] = {
        {"below the first chance", 2, 101, 0, 0, 0, 0, 1},
        {"not below the first chance", 2, 0, 0, 0, 0, 0, 9},
        {"below the second chance", 2, 101, 101, 0, 0, 0, 17},
        {"a person's lane", 0, 0, 101, 0, 0, 0, 1},
        {"the column flag early on", 1, 101, 0, 1, 30, 0, 17},
        {"the column flag past half way", 1, 101, 0, 1, 51, 0, 1},
        {"after a finisher", 3, 0, 101, 1, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        FixPatterns(1);
        for (auto& row : gMg08Data.firstChance) {
            std::fill(std::begin(row), std::end(row), c.first);
        }
        for (auto& row : gMg08Data.secondChance) {
            std::fill(std::begin(row), std::end(row), c.second);
        }
        gMg08.level[3] = c.level;
        gMg08.cpu[3].style = c.level == 0 ? -1 : 2;
        gMg08.cpu[3].columnFlag = c.columnFlag;
        gMg08.runners[3].progress = c.progress;
        gMg08.finished = c.finished;
        Random_SetSeed(77);
        Mg08_SpawnObstacles(3);
        EXPECT_EQ(gMg08.slots[3][0].safeColumn, c.expected);
        // One draw of r for the row, whoever steers the lane.
        const std::uint32_t after = Random_Next();
        Random_SetSeed(77);
        Random_Next();
        EXPECT_EQ(after, Random_Next());
    }

    // The alternative patterns 7 and 8 take the column of the lane's pattern choice.
    for (const int entry : {28, 32}) {
        Begin();
        gMg08.patternMode = 1;
        gMg08.fixedPatterns[0] = entry / 4;
        gMg08.mirrored[0] = 0;
        gMg08.level[0] = 0;
        std::set<int> columns;
        for (std::uint32_t seed = 1; seed < 40; ++seed) {
            gMg08.runners[0].patternsSpawned = 0;
            Random_SetSeed(seed);
            Mg08_SpawnObstacles(0);
            const Mg08Slot& slot = gMg08.slots[0][(gMg08.runners[0].nextSlot + 59) % 60];
            const int choice = gMg08.runners[0].patternChoice;
            ASSERT_GE(choice, 0);
            ASSERT_LT(choice, 3);
            EXPECT_EQ(slot.safeColumn, (std::array<int, 3>{1, 9, 17})[choice]) << entry;
            columns.insert(slot.safeColumn);
        }
        EXPECT_EQ(columns.size(), 3u) << entry;
    }
}

TEST_F(Mg08Test, TheSpecialSlotTableTurnsAnObstacleIntoADashPadInPlace) {
    mCourse.SetRows(4 * 4, {{5, 1, 3, 2, 2, 2}, {7, 2, MG08_KIND_SWAY, 2, 2, 2}});
    Begin();
    FixPatterns(4);
    // The leading lane marks each serial it reaches as seen; a lane behind it does not.
    Mg08_SpawnObstacles(0);
    EXPECT_EQ(gMg08.special[0], 0);
    EXPECT_EQ(gMg08.special[1], 0);
    EXPECT_EQ(gMg08.special[2], -1);
    EXPECT_EQ(gMg08.specialCursor, 2);
    gMg08.special[1] = 1;
    Mg08_SpawnObstacles(1);
    EXPECT_EQ(gMg08.specialCursor, 2) << "lane 1 is not the leader";
    const Mg08Slot& plain = gMg08.slots[1][0];
    const Mg08Slot& pad = gMg08.slots[1][1];
    EXPECT_EQ(plain.kind, 3);
    EXPECT_EQ(pad.kind, MG08_KIND_PAD);
    EXPECT_EQ(pad.pendingModel, -1);
    EXPECT_EQ(pad.safeColumn, 7);
    const SceneObject& node = gMg08.obstacles[1][1];
    EXPECT_EQ(node.position.x, 7 * 12.0f - 240.0f + 12.0f) << "in lane 1's column 7";
    EXPECT_EQ(node.position.z, 2 * 18.0f + 400.0f);
    EXPECT_EQ(node.position.y, 90.0f) << "a pad lies on the course";
    EXPECT_EQ(node.rotation.x, 0x2C00);
    EXPECT_EQ(node.scale.x, 0.12f);
    EXPECT_EQ(node.scale.y, 0.12f);
    EXPECT_EQ(node.node.firstChild, &mModels[MG08_KIND_PAD]);
}

TEST_F(Mg08Test, RunnersAreRankedByProgressTiesSharingAPlaceAndAFixedRankWinning) {
    struct Case {
        std::array<float, 4> progress;
        std::array<std::int32_t, 4> finishRank, expected;
    };
    const Case cases[] = {
        {{10, 40, 20, 30}, {0, 0, 0, 0}, {4, 1, 3, 2}},
        {{50, 50, 20, 10}, {0, 0, 0, 0}, {1, 1, 3, 4}},
        {{5, 30, 30, 30}, {0, 0, 0, 0}, {4, 1, 1, 1}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}},
        {{117, 114, 90, 90}, {1, 2, 0, 0}, {1, 2, 3, 3}},
        {{90, 117, 95, 80}, {0, 1, 0, 0}, {3, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        for (int n = 0; n < 4; ++n) {
            gMg08.runners[n].progress = c.progress[n];
            gMg08.runners[n].finishRank = c.finishRank[n];
        }
        Mg08_RankRunners();
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(gMg08.runners[n].rank, c.expected[n]) << c.progress[0] << " " << n;
        }
    }
}

TEST_F(Mg08Test, TheRaceEndsWithItsWinnersAndFourFinishersInOneFrameHaveNone) {
    struct Case {
        std::array<std::int32_t, 4> ranks;
        std::int32_t last;
        std::array<std::int32_t, 4> winners;
        std::int32_t noWinner;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 3, {1, 0, 0, 0}, 0},
        {{2, 1, 1, 4}, 3, {0, 1, 1, 0}, 0},
        {{1, 1, 1, 1}, 2, {0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        Begin();
        gMg08.mode = MG08_MODE_PLAY;
        ScriptFinish(c.ranks, c.last);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(gMg08.runners[n].finished, c.winners[n]) << n;
        }
        EXPECT_EQ(gMg08.noWinner, c.noWinner);
        EXPECT_EQ(gMg08.mode, MG08_MODE_FINISH);
        EXPECT_EQ(gMg08.sceneStep, 0);
        EXPECT_EQ(gMg08.signsShown, 0);
        EXPECT_NE(gMg08.results.flags & MG_RESULT_SHOWN, 0u);
        EXPECT_NE(gMgTimer.shown, 0);
    }
}

// A single game: the opening screen's Start runs the entrance behind the fade, the countdown with
// its sounds starts the race, the finish leads to the results and the after-game menu, whose first
// item plays again: the course, the computers and the camera anew and the opening screen again.
TEST_F(Mg08Test, ASingleGameRunsFromTheOpeningScreenToTheResultsAndAReplay) {
    Begin();
    EXPECT_EQ(gMg08.mode, MG08_MODE_FADE_IN);
    Screen_SetFadeState(0);
    Frame();
    ASSERT_EQ(gMg08.mode, MG08_MODE_OPENING);
    Frame(kStart);
    ASSERT_EQ(gMg08.mode, MG08_MODE_ENTRANCE);
    const std::int32_t count = gMg08.entranceCount;
    Frame();
    EXPECT_EQ(gMg08.entranceCount, count + 4) << "one step for each runner";
    EXPECT_EQ(gMg08.entrances[0].position.z, static_cast<float>(0.1 * (count + 1) * (count + 1)));
    Screen_SetFadeState(1);
    Frame();
    ASSERT_EQ(gMg08.mode, MG08_MODE_COUNTDOWN);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMg08.runners[n].state, static_cast<std::uint32_t>(MG08_RUN)) << n;
        EXPECT_NE(gMg08.runnerNodes[n].node.flags & SCENE_NODE_ACTIVE, 0) << "shown even without a model";
    }
    Screen_SetFadeState(0);
    const std::vector<QueuedCmd> step = MgSoundsOf([] { Sound_PlayEffect(24327); });
    ASSERT_FALSE(step.empty());
    int steps = 0;
    for (int f = 0; f < 200 && gMg08.mode == MG08_MODE_COUNTDOWN; ++f) {
        const std::vector<QueuedCmd> sounds = MgSoundsOf([] { Frame(); });
        steps += sounds == step ? 1 : 0;
    }
    EXPECT_EQ(steps, 3);
    ASSERT_EQ(gMg08.mode, MG08_MODE_PLAY);
    EXPECT_NE(gMgTimer.running, 0);
    const std::int32_t frames = gMg08.raceFrames;
    Frame();
    EXPECT_EQ(gMg08.raceFrames, frames + 1);
    EXPECT_EQ(gMg08.spriteFrame, (frames + 1) % 6);

    ScriptFinish({2, 1, 3, 4}, 0);
    for (int f = 0; f < 300 && gMg08.mode == MG08_MODE_FINISH; ++f) {
        Frame(f > 100 && (f & 1) != 0 ? kA : 0);
    }
    ASSERT_EQ(gMg08.mode, MG08_MODE_END_MENU);
    const std::uint16_t yaw = gMg08.yaw;
    Frame();
    EXPECT_EQ(static_cast<std::uint16_t>(yaw - gMg08.yaw), 128);
    FramesWhile(MG08_MODE_END_MENU, 10, kA);
    ASSERT_EQ(gMg08.mode, MG08_MODE_REPLAY);
    EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_END_MENU);
    gMg08.runners[1].patternsSpawned = 7;
    gMg08.special[4] = 1;
    gMg08.cameraDistance = 1.0f;
    Screen_SetFadeState(1);
    Frame();
    EXPECT_EQ(gMg08.mode, MG08_MODE_REPLAY_IN);
    EXPECT_EQ(gMg08.runners[1].patternsSpawned, 0);
    EXPECT_EQ(gMg08.runners[1].finished, -1);
    EXPECT_EQ(gMg08.runners[1].rank, 2);
    EXPECT_EQ(gMg08.special[4], -1);
    EXPECT_EQ(gMg08.winner, -1);
    EXPECT_EQ(gMg08.cameraDistance, 7450.0f);
    EXPECT_EQ(gMg08.yaw, 0x4004);
    EXPECT_EQ(gMg08.signsShown, 1);
    EXPECT_EQ(gMg08.runnerNodes[0].node.flags & SCENE_NODE_ACTIVE, 0) << "hidden until the entrance";
    Frame();
    EXPECT_EQ(gMg08.mode, MG08_MODE_FADE_IN);
    Screen_SetFadeState(0);
    Frame();
    EXPECT_EQ(gMg08.mode, MG08_MODE_OPENING);
    EXPECT_EQ(gMg08.outcome, 0);
}

TEST_F(Mg08Test, BOnTheOpeningScreenLeavesASingleGameButNotASeriesGame) {
    for (const std::uint8_t kind : {0, 1}) {
        mSession->kind = kind;
        Begin();
        gMg08.mode = MG08_MODE_OPENING;
        Screen_SetFadeState(0);
        Frame(kB);
        if (kind == 1) {
            EXPECT_EQ(gMg08.mode, MG08_MODE_OPENING);
            continue;
        }
        EXPECT_EQ(gMg08.mode, MG08_MODE_LEAVE);
        EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_OPENING);
        EXPECT_EQ(gMg08.outcome, MG_OUTCOME_LEFT);
        Screen_SetFadeState(1);
        Frame();
        EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    }
}

TEST_F(Mg08Test, ASeriesGameEndsWithItsResultsWithOutcomeTwo) {
    mSession->kind = 1;
    Begin();
    gMg08.mode = MG08_MODE_PLAY;
    ScriptFinish({1, 2, 2, 4}, 3);
    for (int f = 0; f < 300 && gMg08.mode == MG08_MODE_FINISH; ++f) {
        Frame(f > 100 && (f & 1) != 0 ? kA : 0);
    }
    EXPECT_EQ(gMg08.mode, MG08_MODE_LEAVE);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_SERIES_DONE);
    EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_RESULTS);
    EXPECT_EQ(mSession->entries[0].flags & 1, 1) << "the panel booked the winner";
    EXPECT_EQ(mSession->entries[1].flags & 1, 0);
}

// Demo play starts the countdown at once, without the opening screen or the stopwatch, and its
// finish shows no results: the demo's fade-out ends it with outcome 3.
TEST_F(Mg08Test, DemoPlayGoesFromTheCountdownToItsEndWithoutTheScreensOfAGame) {
    mSession->kind = MG_KIND_DEMO;
    mSession->humans = 0x0F;
    Begin();
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMg08.level[n], 3) << n;
        EXPECT_EQ(gMg08.runners[n].playerNumber, n + 1) << n;
    }
    Frame();
    EXPECT_EQ(gMg08.mode, MG08_MODE_COUNTDOWN);
    FramesWhile(MG08_MODE_COUNTDOWN, 200);
    ASSERT_EQ(gMg08.mode, MG08_MODE_PLAY);
    ScriptFinish({1, 2, 3, 4}, 3);
    EXPECT_EQ(gMg08.results.flags & MG_RESULT_SHOWN, 0u);
    for (int f = 0; f < 100 && gMg08.mode == MG08_MODE_FINISH; ++f) {
        Frame();
    }
    EXPECT_EQ(gMg08.mode, MG08_MODE_FINISH) << "waits for the demo's fade";
    Screen_SetFadeState(1);
    Frame();
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_DEMO_ENDED);
}

// While the pause menu is open the race's counters, the stopwatch and the markers' colour hold;
// its first leaving item ends the game with outcome 0.
TEST_F(Mg08Test, ThePauseMenuHoldsTheRaceAndItsItemsLeave) {
    const struct {
        std::uint16_t move;
        std::int32_t outcome;
    } cases[] = {{kDown, MG_OUTCOME_LEFT}, {kUp, MG_OUTCOME_OTHER_EXIT}};
    for (const auto& c : cases) {
        Begin();
        Screen_SetFadeState(0);
        gMg08.mode = MG08_MODE_PLAY;
        MgTimer_Start();
        Frame();
        Frame(kStart);
        ASSERT_EQ(gMg08.paused, 1);
        const std::int32_t frames = gMg08.raceFrames, sprite = gMg08.spriteFrame, timer = gMgTimer.frames;
        const std::int32_t cycle = gMg08.markers.cycle.counter;
        Mg08_PlaceRunner(0);
        gPadStates[0].held = kDown;
        const float distance = gMg08.runners[0].segmentDistance;
        for (int f = 0; f < 5; ++f) {
            Mg08_UpdateRunner(2, &gMg08.runnerNodes[0].node);
            Frame();
        }
        EXPECT_EQ(gMg08.runners[0].segmentDistance, distance) << "the runner stands still";
        EXPECT_EQ(gMg08.raceFrames, frames);
        EXPECT_EQ(gMg08.spriteFrame, sprite);
        EXPECT_EQ(gMgTimer.frames, timer);
        EXPECT_EQ(gMg08.markers.cycle.counter, cycle);
        Frame(c.move);
        Frame(kA);
        EXPECT_EQ(gMg08.mode, MG08_MODE_LEAVE);
        EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_PAUSED);
        EXPECT_EQ(gMg08.outcome, c.outcome);
        Screen_SetFadeState(1);
        Frame();
        EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    }
}


// ---- Runners, computer runners, scene, camera and tuning screen ------------------------------------

class Mg08RaceTest : public Mg08Test {
  protected:
    // The race under way with the runners shown, nothing on the course.
    void BeginRace() {
        Begin();
        gMg08.mode = MG08_MODE_PLAY;
        Screen_SetFadeState(0);
        for (int n = 0; n < 4; ++n) {
            Mg08_PlaceRunner(n);
        }
    }
    static void Run(int lane) { Mg08_UpdateRunner(2, &gMg08.runnerNodes[lane].node); }
    // An obstacle of the kind in slot k of the lane, dz ahead of its runner and dx beside it.
    static void Obstacle(int lane, int k, int kind, float dz, float dx = 0.0f, int safeColumn = 9) {
        Mg08Slot& slot = gMg08.slots[lane][k];
        slot.kind = kind;
        slot.pendingModel = -1;
        slot.safeColumn = safeColumn;
        slot.serial = k;
        SceneObject& node = gMg08.obstacles[lane][k];
        node.position = Vec3f{gMg08.runnerNodes[lane].position.x + dx, 90.0f, gMg08.runnerNodes[lane].position.z + dz};
    }
};

// Lane 0 is a person's; a standing runner faces the fixed direction.
TEST_F(Mg08RaceTest, TheDpadWinsOverTheStickAndADiagonalGivesThreeQuartersOnBothAxes) {
    struct Case {
        const char* what;
        std::uint16_t held;
        float x, y;
        float dx, distance;
    };
    // Side speed 0.3, vertical speed 0.3, the course's z scale 0.1; manual scrolling takes three
    // quarters of both values again.
    const Case cases[] = {
        {"left and down", PAD_BUTTON_D_LEFT | PAD_BUTTON_D_DOWN, 0, 0, 0.3f * -45 * 0.75f, 0.3f * 45 * 0.75f * 0.1f},
        {"the d-pad over the stick", PAD_BUTTON_D_RIGHT, -64, 64, 0.3f * 60 * 0.75f, 0.0f},
        {"up over down", PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN, 30, 0, 0.0f, 0.0f},
        {"the stick", 0, 20, -40, 0.3f * 20 * 0.75f, 0.3f * 40 * 0.75f * 0.1f},
        {"nothing", 0, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginRace();
        gPadStates[0].held = c.held;
        gPadStates[0].x = c.x;
        gPadStates[0].y = c.y;
        const float x = gMg08.runnerNodes[0].position.x;
        const float distance = gMg08.runners[0].segmentDistance;
        Run(0);
        EXPECT_NEAR(gMg08.runnerNodes[0].position.x - x, c.dx, 1e-3f);
        EXPECT_NEAR(gMg08.runners[0].segmentDistance - distance, c.distance, 1e-3f);
        if (c.held == 0 && c.x == 0) {
            EXPECT_EQ(static_cast<std::uint16_t>(gMg08.runnerNodes[0].rotation.y),
                      static_cast<std::uint16_t>(Math_Atan2S(1.0f, -45.0f) + 0x4000));
        }
    }
}

TEST_F(Mg08RaceTest, APadDuringADashExtendsItAndRaisesTheBonusOnlyBelowTheLimit) {
    struct Case {
        float bonus, expectedBonus, expectedSide;
    };
    // Vertical speed 0.3; a pad adds 0.2 forward, or 0.1 sideways while the sum stays at 0.75 or below.
    const Case cases[] = {{0.1f, 0.3f, 0.1f}, {0.3f, 0.3f, 0.0f}, {0.5f, 0.3f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        BeginRace();
        Mg08Runner& r = gMg08.runners[0];
        r.dashPhase = 3;
        r.forwardBonus = c.bonus;
        r.progress = 40.0f;
        Obstacle(0, 4, MG08_KIND_PAD, 0.0f);
        EXPECT_EQ(Mg08_CheckObstacleHit(0, 0.0f, 0.0f), 1);
        EXPECT_NEAR(r.forwardBonus, c.expectedBonus, 1e-6f);
        EXPECT_NEAR(r.sideBonus, c.expectedSide, 1e-6f);
        EXPECT_NEAR(r.dashGoal, 40.0f + 18.0f * 5.6f / 18.0f, 1e-4f);
        EXPECT_EQ(r.flashTimer, 1);
        EXPECT_EQ(r.auraState, 1);
        EXPECT_EQ(gMg08.auras[0].alpha, 255);
        EXPECT_EQ(gMg08.slots[0][4].kind, -1) << "used up";
    }
    // Without a dash the pad asks for one.
    BeginRace();
    Obstacle(0, 4, MG08_KIND_PAD, 0.0f);
    EXPECT_EQ(Mg08_CheckObstacleHit(0, 0.0f, 0.0f), -1);
    EXPECT_EQ(gMg08.runners[0].dashRequest, 1);
    EXPECT_EQ(gMg08.slots[0][4].kind, -1);
}

TEST_F(Mg08RaceTest, ATrapTouchesOnlyInItsPhasesAndNothingTouchesDuringABump) {
    struct Case {
        std::int32_t phase, dash, result, state, bump;
    };
    const Case cases[] = {
        {5, 0, 1, MG08_RUN, 0},     {30, 0, 1, MG08_RUN, 0},      {10, 0, -1, MG08_RUN, 1},
        {20, 0, -1, MG08_TUMBLE_2, 0}, {10, 3, 1, MG08_RUN, 1}, {20, 3, 1, MG08_TUMBLE_2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase * 10 + c.dash);
        BeginRace();
        gMg08.runners[1].dashPhase = c.dash;
        Obstacle(1, 0, MG08_KIND_TRAP, 0.0f);
        gMg08.obstacles[1][0].node.callbackArg = static_cast<std::uint64_t>(c.phase);
        EXPECT_EQ(Mg08_CheckObstacleHit(1, 0.0f, 0.0f), c.result);
        EXPECT_EQ(gMg08.runners[1].state, static_cast<std::uint32_t>(c.state));
        EXPECT_EQ(gMg08.runners[1].bumpTimer, c.bump);
        EXPECT_EQ(gMg08.slots[1][0].kind, c.dash != 0 && c.result == 1 && c.phase >= 7 && c.phase <= 26 ? -1 : MG08_KIND_TRAP);
    }
    // A bump of ten frames: the runner hops over what it meets.
    BeginRace();
    Obstacle(2, 30, 1, 0.0f);
    Mg08Runner& r = gMg08.runners[2];
    r.bumpTimer = 1;
    int frames = 0;
    float highest = 0.0f;
    while (r.bumpTimer > 0 && frames < 20) {
        Obstacle(2, 30, 1, 0.0f);
        EXPECT_EQ(Mg08_CheckObstacleHit(2, 0.0f, 0.0f), 1);
        Run(2);
        highest = std::max(highest, gMg08.runnerNodes[2].position.y);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_GT(highest, 130.0f);
    EXPECT_EQ(gMg08.slots[2][30].kind, 1) << "untouched";
    Obstacle(2, 30, 1, 0.0f);
    EXPECT_EQ(Mg08_CheckObstacleHit(2, 0.0f, 0.0f), -1) << "met once the bump is over";
    EXPECT_EQ(r.state, static_cast<std::uint32_t>(MG08_TUMBLE));
}

// Lanes 2 and 0 reach the goal in one frame: both first; lanes 1 and 3 in the next: both third.
TEST_F(Mg08RaceTest, RunnersReachingTheGoalInOneFrameShareTheirPlace) {
    BeginRace();
    MgTimer_Start();
    gMg08.raceFrames = 100;
    Mg08_Finish(2);
    Mg08_Finish(0);
    EXPECT_EQ(gMgTimer.running, 0);
    gMg08.raceFrames = 101;
    Mg08_Finish(1);
    Mg08_Finish(3);
    const std::array<std::int32_t, 4> ranks = {1, 3, 1, 3}, finished = {1, 0, 1, 0};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMg08.runners[n].rank, ranks[n]) << n;
        EXPECT_EQ(gMg08.runners[n].finishRank, ranks[n]) << n;
        EXPECT_EQ(gMg08.runners[n].finished, finished[n]) << n;
        EXPECT_EQ(gMg08.runners[n].progress, 120.0f - 3.0f * static_cast<float>(ranks[n])) << n;
        EXPECT_EQ(gMg08.runners[n].state, static_cast<std::uint32_t>(MG08_GOAL_JUMP)) << n;
    }
    EXPECT_EQ(gMg08.winner, 3);
    // The last one's jump ends: the two first are the winners.
    Run(3);
    EXPECT_EQ(gMg08.mode, MG08_MODE_FINISH);
    const std::array<std::int32_t, 4> winners = {1, 0, 1, 0};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMg08.runners[n].finished, winners[n]) << n;
    }
}

// Four computers run a course of the fixture's own to the goal through the scene's drawing.
TEST_F(Mg08RaceTest, FourComputersRunTheRaceToTheGoalThroughTheSceneTree) {
    mSession->humans = 0;
    mCourse.InstallLayout();
    BeginRace();
    ASSERT_NE(gMg08.sceneRoot, nullptr);
    int frames = 0;
    for (; frames < 3000 && gMg08.mode == MG08_MODE_PLAY; ++frames) {
        Frame();
    }
    ASSERT_EQ(gMg08.mode, MG08_MODE_FINISH) << frames;
    EXPECT_EQ(gMg08.finished, 4);
    EXPECT_NE(gMg08.winner, -1);
    std::set<std::int32_t> ranks;
    for (int n = 0; n < 4; ++n) {
        EXPECT_GE(gMg08.runners[n].patternsSpawned, 1) << n;
        EXPECT_NE(gMg08.runners[n].finishRank, 0) << n;
        ranks.insert(gMg08.runners[n].rank);
    }
    EXPECT_TRUE(ranks.count(1) == 1) << "somebody came first";
    EXPECT_EQ(gMg08.noWinner == 0, gMg08.runners[gMg08.winner].rank != 1);
    // The finish scene turned the winners to their pose, the others to the losers' poses.
    for (int n = 0; n < 4; ++n) {
        const std::uint32_t state = gMg08.runners[n].state;
        if (gMg08.runners[n].finished != 0) {
            EXPECT_EQ(state, static_cast<std::uint32_t>(MG08_WON)) << n;
        } else {
            EXPECT_TRUE(state == MG08_LOST || state == MG08_LOST_2) << n;
        }
    }
}

// Speeds and a course the data may hold, under which computers meet walls they never find their way
// past: the race keeps a bound of its own and ends once it has played that many frames (a few
// hundred here, set for the test), with one line, the runners at the goal ahead of the others and
// those placed by their progress, and goes on to its results. The last values, under the game's own
// bound, end by themselves, later than three minutes.
TEST_F(Mg08RaceTest, ARaceOfComputersEndsWithinItsBoundWhateverItsSpeedAndCourse) {
    const struct {
        float speed, zScale;
        std::int32_t course, bound;
        bool timesOut;
    } cases[] = {{0.03f, 0.1305f, 30, 300, true},
                 {0.03f, 0.1305f, 59, 400, true},
                 {0.3f, 0.0131f, 59, MG08_MOST_RACE_FRAMES, false}};
    struct BoundRestored {
        ~BoundRestored() { Mg08_SetMostRaceFramesForTests(0); }
    } restored;
    mSession->humans = 0;
    mCourse.InstallLayout();
    gMg08Data.rankStep = 0.1f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << ", z scale " << c.zScale << ", course " << c.course);
        gMg08Data.verticalSpeed = c.speed;
        gMg08Data.courseZScale = c.zScale;
        gMg08Data.courseLength = c.course;
        Mg08_SetMostRaceFramesForTests(c.bound);
        // The same draws for each race: with these, the first two hold their computers at walls.
        Random_SetSeed(8);
        Random_LibSetSeed(8);
        BeginRace();
        testing::internal::CaptureStderr();
        std::array<std::int32_t, 4> atGoal{};
        for (int f = 0; f <= c.bound && gMg08.mode == MG08_MODE_PLAY; ++f) {
            for (int n = 0; n < 4; ++n) {
                atGoal[n] = gMg08.runners[n].finishRank;
            }
            // Each frame's list from the start of its buffer, as the screen's frames have it.
            Gfx_RestartDisplayList();
            Frame();
        }
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(gMg08.mode, MG08_MODE_FINISH) << gMg08.raceFrames;
        const bool timedOut = gMg08.raceFrames == c.bound;
        EXPECT_EQ(timedOut, c.timesOut) << gMg08.raceFrames;
        const std::string line = "[minigame] the four-lane race ran " + std::to_string(c.bound) +
                                 " frames without every runner at the goal; it ends with the places as "
                                 "they stand\n";
        EXPECT_EQ(said.find(line) != std::string::npos, timedOut) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
        for (int n = 0; n < 4; ++n) {
            const Mg08Runner& r = gMg08.runners[n];
            EXPECT_TRUE(r.rank >= 1 && r.rank <= 4 && r.rank == r.finishRank) << n;
            EXPECT_EQ(r.finished, r.rank == 1 && gMg08.noWinner == 0 ? 1 : 0) << n;
            for (int m = 0; m < 4; ++m) {
                const Mg08Runner& o = gMg08.runners[m];
                if (atGoal[n] != 0 && atGoal[m] == 0) {
                    EXPECT_LT(r.rank, o.rank) << n << " at the goal before " << m;
                } else if (atGoal[n] == 0 && atGoal[m] == 0 && r.progress > o.progress) {
                    EXPECT_LT(r.rank, o.rank) << n << " further than " << m;
                }
            }
        }
        // The results come and go by themselves, as after any race of computers.
        FramesWhile(MG08_MODE_FINISH, 2000);
        EXPECT_EQ(gMg08.mode, MG08_MODE_END_MENU);
    }
}

// An infinite value of the data must not hold the frame or the ranking: the segment carry and the
// count of the course left run a bounded number of steps, and the progress stays finite and not
// below 0, so that the ranking, which compares progresses for equality, ends.
TEST_F(Mg08RaceTest, InfiniteCourseValuesKeepTheProgressFiniteAndTheRankingEnds) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float zScale, z, distance;
    } cases[] = {
        {"an infinite z scale at the start line", kInf, -280.0f, 2.0f},
        {"an infinite z scale before the line", kInf, -250.0f, 2.0f},
        {"an infinite z scale behind the line", kInf, -300.0f, 2.0f},
        {"an infinite distance ahead", 0.1f, -280.0f, kInf},
        {"an infinite distance behind", 0.1f, -280.0f, -kInf},
        {"a distance that is no number", 0.1f, -280.0f, std::numeric_limits<float>::quiet_NaN()},
    };
    BeginRace();
    const float zScale = gMg08Data.courseZScale;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gMg08Data.courseZScale = c.zScale;
        gMg08.runnerNodes[0].position.z = c.z;
        Mg08Runner& r = gMg08.runners[0];
        r.segmentDistance = c.distance;
        r.progress = 10.0f;
        Mg08_UpdateProgress(0);
        EXPECT_TRUE(std::isfinite(r.progress) && r.progress >= 0.0f) << r.progress;
        Mg08_RankRunners();
        for (int n = 0; n < 4; ++n) {
            EXPECT_TRUE(gMg08.runners[n].rank >= 1 && gMg08.runners[n].rank <= 4) << n;
        }
    }
    gMg08Data.courseZScale = zScale;
    // Progresses that are no numbers (none the race leaves) still end the ranking, each runner ranked.
    for (int n = 0; n < 4; ++n) {
        gMg08.runners[n].progress = n % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : 10.0f * n;
    }
    Mg08_RankRunners();
    std::set<std::int32_t> ranks;
    for (const Mg08Runner& r : gMg08.runners) {
        ranks.insert(r.rank);
    }
    EXPECT_EQ(ranks, (std::set<std::int32_t>{1, 2, 3, 4}));
}

TEST_F(Mg08RaceTest, AComputerSteersForTheSafeColumnOfTheObstacleInSightAndSnapsOntoIt) {
    BeginRace();
    Mg08Cpu& cpu = gMg08.cpu[1];
    cpu.sight = 200.0f;
    cpu.steerRate = 1.5f;
    cpu.steerLimit = 3.0f;
    cpu.target = MG08_NO_TARGET;
    Mg08_UpdateComputerSteering(1);
    EXPECT_EQ(cpu.steering, 0) << "nothing ahead";
    // Lane 1 runs at x -120 from a left edge of -240; column 0 lies to its left, 18 to its right.
    Obstacle(1, 6, 1, 100.0f, 0.0f, 0);
    Obstacle(1, 7, 1, 150.0f, 0.0f, 18);
    Mg08_UpdateComputerSteering(1);
    EXPECT_EQ(cpu.target, 6);
    EXPECT_EQ(cpu.direction, -1);
    EXPECT_EQ(cpu.steering, -static_cast<std::int32_t>(120.0f * 1.5f));
    cpu.target = 7;
    cpu.directionCopy = 0;
    Mg08_UpdateComputerSteering(1);
    EXPECT_EQ(cpu.direction, 1);
    EXPECT_GT(cpu.steering, 0);
    EXPECT_EQ(gMg08.runnerNodes[1].position.x, -120.0f) << "not there yet";
    // Once past the column, before passing the obstacle, the runner is put on it and looks for the
    // next obstacle.
    gMg08.runnerNodes[1].position.x = 18 * 12.0f - 240.0f + 3.0f;
    Mg08_UpdateComputerSteering(1);
    EXPECT_EQ(gMg08.runnerNodes[1].position.x, 18 * 12.0f - 240.0f);
    EXPECT_EQ(cpu.steering, 0);
    EXPECT_EQ(cpu.target, 6);
    EXPECT_EQ(cpu.directionCopy, 0);
    // Beyond its sight it keeps off the lane's edges.
    gMg08.obstacles[1][6].position.z = gMg08.runnerNodes[1].position.z + 250.0f;
    gMg08.runnerNodes[1].position.x = -230.0f;
    Mg08_UpdateComputerSteering(1);
    EXPECT_EQ(cpu.steering, 10);
}

TEST_F(Mg08RaceTest, APinnedComputerKeepsSteeringWhereTheSlopeWouldStopIt) {
    for (const bool pinned : {false, true}) {
        BeginRace();
        Mg08Cpu& cpu = gMg08.cpu[2];
        cpu.sight = 200.0f;
        cpu.steerRate = 1.0f;
        cpu.steerLimit = 0.01f;
        Obstacle(2, 3, 6, 10.0f, 0.0f, 0);
        cpu.target = 3;
        gMg08.runners[2].state = pinned ? MG08_BLOCKED : MG08_RUN;
        Mg08_UpdateComputerSteering(2);
        EXPECT_EQ(cpu.steering, pinned ? -120 : 0) << pinned;
    }
}

TEST_F(Mg08RaceTest, WhileDashingAComputerAimsForPadsByChanceByLevelAndAfterAFinisher) {
    BeginRace();
    // The chances never let a pad win: rank 2's 10 and level 3's 10 are never below 101.
    for (int k = 0; k < 4; ++k) {
        gMg08Data.rankChance[k] = 101;
    }
    Mg08Cpu& cpu = gMg08.cpu[3];
    cpu.sight = 300.0f;
    cpu.target = 9;
    gMg08.runners[3].rank = 2;
    gMg08.runners[3].dashPhase = 2;
    Obstacle(3, 2, 4, 200.0f);
    Obstacle(3, 5, MG08_KIND_PAD, 50.0f);
    Obstacle(3, 7, 4, 100.0f);
    EXPECT_EQ(Mg08_FindObstacleAhead(3), 7) << "the nearest obstacle that is not a pad";
    gMg08.level[3] = 4;
    EXPECT_EQ(Mg08_FindObstacleAhead(3), 2) << "level 4 takes the first in slot order";
    gMg08.level[3] = 3;
    gMg08.finished = 1;
    EXPECT_EQ(Mg08_FindObstacleAhead(3), 7) << "the pad, then the nearer obstacle";
    gMg08.slots[3][7].kind = -1;
    EXPECT_EQ(Mg08_FindObstacleAhead(3), 5) << "after a finisher every pad is a target";
    // Nothing within reach keeps the target.
    for (int k : {2, 5}) {
        gMg08.slots[3][k].kind = -1;
    }
    EXPECT_EQ(Mg08_FindObstacleAhead(3), 9);
    EXPECT_EQ(Mg08_FindNextObstacle(3, 0), 9);
    EXPECT_EQ(Mg08_FindNextObstacle(3, 1), MG08_NO_TARGET);
}

TEST_F(Mg08RaceTest, ComputerProfilesComeFromTheLevelAndLeaveThePeoplesLanesAlone) {
    mSession->humans = 0x02;
    mSession->level = 0;
    Begin();
    EXPECT_EQ(gMg08.level[1], 0);
    EXPECT_EQ(gMg08.cpu[1].style, -1);
    for (int n : {0, 2, 3}) {
        const Mg08Cpu& cpu = gMg08.cpu[n];
        EXPECT_EQ(gMg08.level[n], 4) << n;
        EXPECT_GE(cpu.sight, 120.0f) << n;
        EXPECT_LE(cpu.sight, 165.0f) << n;
        EXPECT_GE(cpu.style, 0) << n;
        EXPECT_LE(cpu.style, 3) << n;
        EXPECT_GE(cpu.steerRate, 1.0f) << n;
        EXPECT_LT(cpu.steerRate, 1.0f + 0.15f * 5.0f) << n;
        EXPECT_EQ(cpu.target, 0) << n;
    }
}

// The countdown's sweep from the start scene to the race view, as the camera node takes it.
TEST_F(Mg08RaceTest, TheStartCameraSweepsToTheRaceViewAndTheCameraNodeTakesIt) {
    Begin();
    for (int k = 0; k < MG08_START_PARTS; ++k) {
        gMg08.startModels[k] = &mModels[k];
    }
    Mg08_UpdateStartCamera();
    EXPECT_EQ(gMg08.sceneStep, 2);
    EXPECT_EQ(gMg08.pitch, 2773);
    EXPECT_EQ(gMg08.cameraDistance, 1610.0f);
    EXPECT_EQ(gMg08.startParts[3].node.firstChild, &mModels[3]);
    int frames = 0;
    while (gMg08.sceneStep == 2 && frames < 200) {
        Mg08_UpdateStartCamera();
        if (frames == 0) {
            EXPECT_EQ(gMg08.yaw, static_cast<std::uint16_t>(-32764));
        }
        ++frames;
    }
    EXPECT_EQ(frames, 76);
    EXPECT_EQ(gMg08.cameraDistance, 7570.0f);
    EXPECT_EQ(gMg08.pitch, 6611);
    EXPECT_EQ(gMg08.fieldOfView, 7.6f);
    EXPECT_EQ(gMg08.cameraTarget[1], 40.0f);
    EXPECT_EQ(gMg08.yaw, 16388);
    Mg08_UpdateStartCamera();
    EXPECT_EQ(gMg08.sceneStep, 4);
    EXPECT_EQ(gMg08.startParts[3].node.firstChild, nullptr);

    SceneCamera camera{};
    SceneCamera_Create(nullptr, &camera, 0, 0, 320, 240);
    Mg08_UpdateCamera(2, &camera.node);
    const float d = std::sqrt(140.0f * 140.0f + 7570.0f * 7570.0f);
    const float cp = Math_CosS(6611);
    EXPECT_EQ(camera.persp.fov, 7.6f);
    EXPECT_EQ(camera.persp.nearZ, 100.0f);
    EXPECT_EQ(camera.persp.farZ, 12800.0f);
    EXPECT_NEAR(camera.eye.x, d * cp * Math_CosS(16388) + 1.0f, 0.01f);
    EXPECT_NEAR(camera.eye.y, d * Math_SinS(6611), 0.01f);
    EXPECT_NEAR(camera.eye.z, d * cp * Math_SinS(16388), 0.01f);
    EXPECT_EQ(camera.target.y, 40.0f);
}

TEST_F(Mg08RaceTest, TheFinishSceneAimsAtTheWinnersOrWithoutOneAtThree) {
    struct Case {
        std::array<std::int32_t, 4> finished;
        float goal;
        std::int32_t focus;
    };
    // Lane centres -360, -120, 120, 360.
    const Case cases[] = {
        {{0, 0, 0, 0}, 3.0f, 1},
        {{0, 0, 0, 1}, 360.0f, 3},
        {{0, 1, 1, 0}, 3.0f, 2},
        {{1, 0, 1, 0}, -120.0f, 2},
    };
    for (const Case& c : cases) {
        BeginRace();
        gMg08.mode = MG08_MODE_FINISH;
        for (int n = 0; n < 4; ++n) {
            gMg08.runners[n].finished = c.finished[n];
        }
        MgObj_SetModel(&gMg08.obstacles[2][5], &mModels[0]);
        Mg08_UpdateFinishScene();
        EXPECT_EQ(gMg08.targetXGoal, c.goal);
        EXPECT_EQ(gMg08.focus, c.focus);
        EXPECT_EQ(gMg08.obstacles[2][5].node.firstChild, nullptr);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(gMg08.runners[n].state, static_cast<std::uint32_t>(c.finished[n] != 0 ? MG08_WON : MG08_LOST));
        }
        for (int f = 0; f < 100 && gMg08.sceneStep == 1; ++f) {
            Mg08_UpdateFinishScene();
        }
        EXPECT_EQ(gMg08.sceneStep, 2);
        EXPECT_NEAR(gMg08.cameraTarget[0], c.goal, std::fabs(c.goal / 40.0f) + 1e-3f);
        EXPECT_EQ(gMg08.pitch, 6400 - 40 * 74 + 0);
        EXPECT_NEAR(gMg08.cameraTarget[1], 200.0f, 1e-3f);
        const std::uint16_t yaw = gMg08.yaw;
        Mg08_UpdateFinishScene();
        EXPECT_EQ(static_cast<std::uint16_t>(yaw - gMg08.yaw), 128);
    }
}

TEST_F(Mg08RaceTest, BoardIconsFollowTheirRunnersAndVanishFarAheadOrBehind) {
    struct Case {
        float behind;
        bool shown;
    };
    // 600 units either way after the scaling by 0.12, from the runner's z of -280.
    const Case cases[] = {{0.0f, true}, {30.0f, true}, {40.0f, false}, {-105.0f, true}, {-110.0f, false}};
    for (const Case& c : cases) {
        BeginRace();
        // Icon 0 in lane 0 shows runner 1 (the fixture's icon table).
        gMg08.runners[0].segmentDistance += c.behind;
        gMg08.runners[1].laneOffset = 7.0f;
        MgObj* icon = &gMg08.iconSlots[0];
        MgCurrentObj = icon;
        Mg08_UpdateBoardIcon();
        MgCurrentObj = nullptr;
        const float z = -280.0f - c.behind / 0.12f;
        EXPECT_EQ(icon->node.position.z, c.shown ? z : -5000.0f) << c.behind;
        EXPECT_EQ(icon->node.position.x, -360.0f + 7.0f);
        EXPECT_EQ(icon->node.alpha, 140);
    }
}

TEST_F(Mg08RaceTest, TheLaneFloorScrollsWithItsRunnerAndIsLeftOutWhenTheFrameIsFull) {
    ASSERT_TRUE(InstallImageGroup(MG08_GROUP_FLOOR, {MakeImage(32, 256, 0, 2)}));
    for (int v = 0; v < MG08_FLOOR_VERTICES; ++v) {
        gMg08Data.floorBaseT[v] = static_cast<float>(v);
    }
    BeginRace();
    Mg08Runner& r = gMg08.runners[2];
    r.segmentDistance = 33.5f;
    gSceneDraw.object = &gMg08.floors[2];
    Mark();
    Mg08_DrawLaneFloor(5, nullptr);
    const std::vector<DisplayCommand> drawn = Written();
    EXPECT_EQ(r.segments, 2);
    EXPECT_EQ(r.segmentDistance, 1.5f);
    EXPECT_EQ(OpsOf(drawn, 0x01).size(), 1u) << "the sixteen vertices loaded once";
    EXPECT_EQ(OpsOf(drawn, 0x06).size(), 4u) << "two triangles a strip";
    const std::vector<DisplayCommand> loads = OpsOf(drawn, 0xFD);
    ASSERT_EQ(loads.size(), 4u);
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(Image_Get(MG08_GROUP_FLOOR, 0)));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(loads[k].w1, reinterpret_cast<std::uintptr_t>(pixels + (2 + k) * 2048)) << k;
    }
    // A picture too short for the strips: those past its end are left out.
    r.segments = 5;
    Mark();
    Mg08_DrawLaneFloor(5, nullptr);
    EXPECT_EQ(OpsOf(Written(), 0xFD).size(), 3u);
    // No room left in the frame's dynamic area: nothing at all this frame.
    while (Gfx_AllocDynamic(1024) != nullptr) {
    }
    while (Gfx_AllocDynamic(8) != nullptr) {
    }
    Mark();
    Mg08_DrawLaneFloor(5, nullptr);
    EXPECT_TRUE(Written().empty());
    gSceneDraw.object = nullptr;
}

TEST_F(Mg08RaceTest, TheTuningCursorStopsAtBothEndsAndRandomPatternsAreDrawnAnew) {
    Begin();
    PadState& pad = gPadStates[2];
    const auto press = [&pad](std::uint16_t pressed, std::uint16_t held = 0) {
        pad.pressed = pressed;
        pad.held = held;
        Mg08_UpdateTuning();
        pad = PadState{};
    };
    for (int k = 0; k < 20; ++k) {
        press(PAD_BUTTON_D_DOWN);
    }
    EXPECT_EQ(gMg08.tuningItem, 16);
    for (int k = 0; k < 20; ++k) {
        press(PAD_BUTTON_D_UP);
    }
    EXPECT_EQ(gMg08.tuningItem, 1);
    // Item 11: the fixed set, then back to random with five new numbers.
    gMg08.tuningItem = 11;
    press(PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(gMg08.patternMode, 1);
    std::fill(std::begin(gMg08.patterns), std::end(gMg08.patterns), -1);
    press(PAD_BUTTON_D_LEFT);
    EXPECT_EQ(gMg08.patternMode, 0);
    std::set<int> numbers(std::begin(gMg08.patterns), std::end(gMg08.patterns));
    EXPECT_EQ(numbers.size(), 5u);
    EXPECT_EQ(numbers.count(-1), 0u);
    // Item 12's fixed number stays within 0..19.
    gMg08.tuningItem = 12;
    gMg08.fixedPatterns[0] = 18;
    press(PAD_BUTTON_D_RIGHT);
    press(PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(gMg08.fixedPatterns[0], 19);
    gMg08.fixedPatterns[0] = 1;
    press(PAD_BUTTON_D_LEFT);
    EXPECT_EQ(gMg08.fixedPatterns[0], 0);
    // Holding C-right on item 6 picks the camera and moves its target every frame.
    gMg08.tuningItem = 6;
    const float x = gMg08.cameraTarget[0];
    press(0, PAD_BUTTON_C_RIGHT);
    press(0, PAD_BUTTON_C_RIGHT);
    EXPECT_EQ(gMg08.movingObject, 1);
    EXPECT_EQ(gMg08.cameraTarget[0], x + 20.0f);
    // The speeds keep their floors.
    gMg08.tuningItem = 3;
    gMg08.verticalSpeed = 0.035f;
    press(PAD_BUTTON_D_LEFT);
    press(PAD_BUTTON_D_LEFT);
    EXPECT_NEAR(gMg08.verticalSpeed, 0.03f, 1e-6f);
}


// The screen drawn in the game's font: the cursor's value blinks, and each drawing applies the
// settings (the stick's y dropped, the scales, the spawn distance from the row spacing).
TEST_F(Mg08RaceTest, TheTuningScreenBlinksTheSelectedValueAndAppliesItsSettings) {
    TestFont font;
    ASSERT_TRUE(InstallTestFont(font, 1));
    Begin();
    gMg08.mode = MG08_MODE_TUNING;
    gMg08.tuningItem = 7;
    gMg08.rowSpacing = 20.0f;
    gMg08.runnerScale = 0.5f;
    gMg08.creatureScale = 0.9f;
    gMg08.runners[1].creatureKind = MG08_KIND_175;
    gPadStates[3].y = 40.0f;
    std::set<std::size_t> counts[2];
    for (int f = 0; f < 21; ++f) {
        Mark();
        Mg08_DrawScene();
        counts[gMg08.blinkCounter > 9 ? 1 : 0].insert(TexRectsOf(Drawn()).size());
    }
    ASSERT_EQ(counts[0].size(), 1u);
    ASSERT_EQ(counts[1].size(), 1u);
    EXPECT_EQ(*counts[1].begin() - *counts[0].begin(), std::string("20.00").size()) << "the row spacing's value";
    EXPECT_EQ(gMg08.spawnDistance, 800.0f);
    EXPECT_EQ(gMg08.laneMargin, 0.5f * 85.0f);
    EXPECT_EQ(gPadStates[3].y, 0.0f);
    EXPECT_EQ(gMg08.runnerNodes[0].scale.x, 0.9f) << "the general creature";
    EXPECT_EQ(gMg08.runnerNodes[1].scale.x, 0.5f);
}


TEST_F(Mg08RaceTest, SignsAndRankSignsVanishOnceTheResultsAreShown) {
    BeginRace();
    MgObj* arrow = &gMg08.arrowSlots[2];
    MgObj* icon = &gMg08.iconSlots[4];
    for (const std::int32_t shown : {1, 0}) {
        gMg08.signsShown = shown;
        for (const auto& [object, draw] : {std::pair{&arrow->node, &Mg08_DrawRankSign},
                                           std::pair{&icon->node, &Mg08_DrawPlayerSign}}) {
            object->position.z = 12.0f;
            gSceneDraw.object = object;
            Mark();
            draw(5, nullptr);
            EXPECT_EQ(object->position.z, shown != 0 ? 12.0f : -5000.0f) << shown;
            EXPECT_EQ(Written().empty(), shown == 0) << shown;
        }
    }
    gSceneDraw.object = nullptr;
    // The arrow follows its runner, above and a little behind it.
    MgCurrentObj = arrow;
    Mg08_FollowRunnerArrow();
    MgCurrentObj = nullptr;
    const Vec3f& runner = gMg08.runnerNodes[2].position;
    EXPECT_EQ(arrow->node.position.x, runner.x);
    EXPECT_EQ(arrow->node.position.y, runner.y + 120.0f);
    EXPECT_EQ(arrow->node.position.z, runner.z - 50.0f);
}

} // namespace
} // namespace KorvaneTest
