// Mini-game 8 over the library's screens on a course of the test's own, with scripted controllers:
// the race's pattern numbers, the spawning of patterns into the lanes' rings (mirrored, deferred,
// turned into dash pads), recycling, the safe columns, ranking and the end of the race, and the
// race's states from the opening screen to a replay, in demo play, a series game and the pause.

#include "../minigame_library/MgScreenFixture.h"
#include "Mg08Course.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kStart = 0x1000, kUp = 0x0800, kDown = 0x0400;
constexpr std::uint16_t kMenuImages = 60;

class Mg08Test : public MgScreenTest {
  protected:
    // Room for the set-up's effect pools and the sprite lists.
    Mg08Test() : MgScreenTest(0x100000) {
        EXPECT_TRUE(InstallImageGroup(kMenuImages, {MakeImage(16, 8, 0, 2)}));
        Layout(MG_PAUSE_LAYOUT, {"PNC1", "PNC2", "PNC3", "PKM1", "PKM4", "PKM2"});
        Layout(MG_END_MENU_LAYOUT, {"PNC1", "PNC2", "PNC3", "PKM3", "PKM4", "PKM2"});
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
        for (PadState& pad : gPadStates) {
            pad = PadState{};
        }
        gMgPauseState = nullptr;
        gMgEndMenuState = nullptr;
        std::memset(&gMg08, 0, sizeof gMg08);
        std::memset(gSoundEffectTable, 0, sizeof gSoundEffectTable);
    }
    void Layout(std::uint32_t n, const std::vector<const char*>& names) {
        ASSERT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n, MgPartsLayout(MgMenuParts(names, kMenuImages))));
    }
    // What the entry sets up before its loop, without its screen; the obstacle kinds have models of
    // the test's own.
    void Begin() {
        Minigame08_InitState(mSession.get());
        MgIntro_Init(MG08_LAYOUT, &gMg08.intro, mSession.get());
        MgCount_Init();
        MgEndMenu_Init(mSession.get());
        MgTimer_Init();
        Mg08_SetUpScene();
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
        const Mg08Runner& r = gMg08.runners[2];
        Mg08_SpawnObstacles(2);
        EXPECT_EQ(r.patternsSpawned, 1);
        EXPECT_EQ(r.nextSlot, 2);
        EXPECT_EQ(r.serial, 2);
        const Mg08Slot& near = gMg08.slots[2][0];
        const Mg08Slot& far = gMg08.slots[2][1];
        const SceneObject& a = gMg08.obstacles[2][0];
        const SceneObject& b = gMg08.obstacles[2][1];
        // Lane 2's left edge is 0 on a course of scale 1; a unit is 6 wide.
        EXPECT_EQ(a.position.x, (mirrored ? 18 : 0) * 6.0f + 6.0f);
        EXPECT_EQ(b.position.x, (mirrored ? 8 : 10) * 6.0f + 6.0f);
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
    EXPECT_EQ(node.position.x, 7 * 6.0f - 120.0f + 6.0f) << "in lane 1's column 7";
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
        for (int f = 0; f < 5; ++f) {
            Frame();
        }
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

} // namespace
} // namespace KorvaneTest
