// Mini-game 6's race over the library's screens with a table set of the test's own (a top speed and
// the zones' travel directions), scripted controllers and recorded sounds: the set-up and start
// grid, the countdown, laps that need all four corners, ranks and the traps handed out by rank with
// the leader's cues, the finish in one frame, the results of a series and of demo play through the
// run pattern, and a fresh replay.

#include "Minigame06Fixture.h"
#include "Minigame06Tables.h"

#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace KorvaneTest {
namespace {

TEST_F(Mg06Test, TheSetUpScalesItsTuningToTheFrameRateAndThePlayersLineUpOnADiagonalGrid) {
    // At 60 frames a second topSpeed is 12 and accelBase 0.85; at 50 they are 14.4 and 1.02. The
    // loop ends on 50, so the grid below is placed by that set-up.
    for (const std::int32_t fps : {60, 50}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        Begin();
        EXPECT_FLOAT_EQ(gMg06.topSpeed, kMg06TopSpeedPerSecond / static_cast<float>(fps));
        EXPECT_FLOAT_EQ(gMg06.accelBase, 51.0f / static_cast<float>(fps));
        EXPECT_EQ(gMg06.laps, 9);
        EXPECT_EQ(gMg06.menuFlag, 0u);
        EXPECT_EQ(gMg06.run.figures, &gMg06.figurePool);
    }
    for (int i = 0; i < 4; ++i) {
        // Placement clears the same flag again, as the end of the loop below checks.
        EXPECT_NE(gMg06.tags.slots[i].flags & MG_OBJ_LEAVING, 0u) << "no tag on the opening screen";
    }
    Place();
    // Which runner gets which slot is left open. The test works the slot out from x, checks z
    // against it and marks it as taken.
    std::array<bool, 4> slots{};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const MgObj* obj = gMg06.runnerObjs[i];
        ASSERT_NE(obj, nullptr);
        const Mg06Runner& r = gMg06.runners[i];
        // x = 116 + 37.12 v and z = 41.76 v - 254.3 for the runner's slot v.
        const float v = (obj->node.position.x - 116.0f) / 37.12f;
        // Rounding absorbs float error in the division. Slot 2, for example, stands at x = 190.24
        // and z = -170.78. The range is asserted before the slot is used as an index.
        const int slot = static_cast<int>(std::lround(v));
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 4);
        slots[slot] = true;
        EXPECT_NEAR(obj->node.position.z, 41.76f * static_cast<float>(slot) - 254.3f, 1e-3f);
        EXPECT_EQ(r.player, i);
        EXPECT_EQ(r.rank, i);
        EXPECT_EQ(r.lapsRemaining, 9);
        EXPECT_FLOAT_EQ(r.speed, 20.0f);
        EXPECT_FLOAT_EQ(r.facing, -16385.0f);
        // The same angle as the facing above, in 16 bits: 65536 - 16385 = 49151 = 0xBFFF, one unit
        // short of the left preset's 0xC000.
        EXPECT_EQ(static_cast<std::uint16_t>(obj->node.rotation.y), 0xBFFF);
        EXPECT_FLOAT_EQ(obj->node.scale.x, 0.04f);
        EXPECT_EQ(obj->flags & (MG06_RUNNER_BOOST_WINDOW | MG06_RUNNER_ON_GRID),
                  MG06_RUNNER_BOOST_WINDOW | MG06_RUNNER_ON_GRID);
        EXPECT_EQ(obj->age, 0);
        EXPECT_FLOAT_EQ(Mg06_Motion(obj).x, -1.0f);
        const MgTag& tag = gMg06.tags.tags[i];
        EXPECT_EQ(tag.parent, &obj->node.node);
        EXPECT_FLOAT_EQ(tag.offset.y, 75.0f);
        EXPECT_EQ(tag.colour[3], 175);
        EXPECT_EQ(gMg06.tags.slots[i].flags & MG_OBJ_LEAVING, 0u);
    }
    // Four runners and four marked slots mean that no two share one.
    EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), [](bool s) { return s; })) << "one runner a slot";
}

TEST_F(Mg06Test, TheCountdownSlidesTheRowOntoTheGridAndAPressClosesThatRunnersStartBoost) {
    // One bit for each player: 0x02 makes player 1 the human and leaves the others to the
    // computer.
    mSession->humans = 0x02;
    Begin();
    Place();
    const float x0 = gMg06.runnerObjs[0]->node.position.x;
    // A step scales the speed by 0.8 before it moves the row, so the first one takes 20 to 16 and
    // moves it by 16, not 20.
    Mg06_CountdownStep();
    EXPECT_FLOAT_EQ(gMg06.runners[0].speed, 16.0f);
    EXPECT_FLOAT_EQ(gMg06.runnerObjs[0]->node.position.x, x0 - 16.0f);
    int cameraFrame = -1;
    for (int f = 1; f < 40; ++f) {
        // The start of the move is seen as the duration leaving zero within a step. The last such
        // change is kept, so a second start in a later frame would show up as a different frame
        // number.
        const bool moving = gMg06.cameraMove.duration != 0;
        // Both pads report the press in one frame and are cleared in the others. Pad 2 gets the
        // same press as the human's pad to show that a computer runner's boost window does not
        // react to it.
        gPadStates[1].pressed = f == 5 ? PAD_BUTTON_A : 0;
        gPadStates[2].pressed = f == 5 ? PAD_BUTTON_A : 0;
        Mg06_CountdownStep();
        if (!moving && gMg06.cameraMove.duration != 0) {
            cameraFrame = f;
        }
    }
    // 20 x 0.8^n falls below 1 at n = 14: the overview move starts then, and only then.
    EXPECT_EQ(cameraFrame, 13);
    EXPECT_EQ(gMg06.cameraMove.duration, 80);
    EXPECT_FLOAT_EQ(gMg06.cameraMove.endEye.y, 1049.5f);
    EXPECT_FLOAT_EQ(gMg06.cameraMove.endTarget.z, 30.0f);
    // The steps add up to 20 x (0.8 + 0.64 + ...), which tends to 80. After these 40 steps about
    // 0.01 is left, well within the tolerance, so the row has to keep sliding after its speed
    // falls below 1.
    EXPECT_NEAR(gMg06.runnerObjs[0]->node.position.x, x0 - 80.0f, 0.05f) << "about a hundred units in all";
    EXPECT_EQ(gMg06.runnerObjs[1]->flags & MG06_RUNNER_BOOST_WINDOW, 0u) << "the human's press";
    EXPECT_NE(gMg06.runnerObjs[2]->flags & MG06_RUNNER_BOOST_WINDOW, 0u) << "a computer's controller is not read";
}

// A lap needs the zone, the position, all four corner flags and at least one lap remaining. At x =
// 10 the look-ahead already counts as past the line and at 30 it does not, so its reach ends
// somewhere between the two.
TEST_F(Mg06Test, ALapCountsOnlyPastTheLineWithAllFourCornersSinceTheLastOne) {
    struct Case {
        const char* what;
        float x, z;
        std::int32_t zone;
        std::uint32_t corners;
        std::int32_t laps;
        bool lap;
    };
    const Case cases[] = {
        {"past the line", -10.0f, -200.0f, MG06_ZONE_UPPER, MG06_RUNNER_CORNERS, 5, true},
        {"the look-ahead point is past it", 10.0f, -200.0f, MG06_ZONE_UPPER, MG06_RUNNER_CORNERS, 5, true},
        {"short of the line", 30.0f, -200.0f, MG06_ZONE_UPPER, MG06_RUNNER_CORNERS, 5, false},
        {"three corners", -10.0f, -200.0f, MG06_ZONE_UPPER, MG06_RUNNER_CORNERS & ~MG06_RUNNER_CORNER_BOTTOM_RIGHT, 5,
         false},
        {"a quarter on, on the left", -200.0f, 0.0f, MG06_ZONE_LEFT, MG06_RUNNER_CORNERS, 5, false},
        {"after the last lap", -10.0f, -200.0f, MG06_ZONE_UPPER, MG06_RUNNER_CORNERS, 0, false},
    };
    Begin();
    Place();
    MgObj* obj = gMg06.runnerObjs[0];
    Mg06Runner& r = gMg06.runners[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        obj->node.position = Vec3f{c.x, 0.0f, c.z};
        // One runner serves all the cases, and a completed lap clears its corner flags, so they
        // are written afresh each time.
        obj->flags = (obj->flags & ~MG06_RUNNER_CORNERS) | c.corners;
        r.zone = c.zone;
        r.lapsRemaining = c.laps;
        // A value outside the valid range, so that the two checks below prove the fraction is
        // written even when no lap is counted.
        float fraction = -1.0f;
        EXPECT_EQ(Mg06_TestLap(obj, &fraction), c.lap ? 1 : 0);
        // With no laps remaining the count has to stay at 0 and not go to -1.
        EXPECT_EQ(r.lapsRemaining, c.laps - (c.lap ? 1 : 0));
        // A counted lap uses up the corners, so the next one needs all four again; a refused one
        // leaves them as they were.
        EXPECT_EQ(obj->flags & MG06_RUNNER_CORNERS, c.lap ? 0u : c.corners);
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LT(fraction, 1.0f);
    }
}

// In the second case runners 1 and 2 are level at 2.0, so the lower player number takes rank 0 and
// the other rank 1, and runner 0 comes third. The values near 10000 are those a finished runner
// gets, one apart for each rank, and they stay ahead of runners still racing.
TEST_F(Mg06Test, RanksFollowProgressAndEqualProgressKeepsPlayerOrder) {
    Begin();
    Place();
    const struct {
        std::array<float, 4> progress;
        std::array<std::int32_t, 4> ranks;
        std::int32_t leader;
    } cases[] = {
        {{1.5f, 1.5f, 1.5f, 1.5f}, {0, 1, 2, 3}, 0},
        {{1.0f, 2.0f, 2.0f, 0.5f}, {2, 0, 1, 3}, 1},
        {{10000.0f, 9999.0f, 3.0f, 3.0f}, {0, 1, 2, 3}, 0},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) {
            gMg06.runners[i].progress = c.progress[i];
        }
        Mg06_RankRunners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(gMg06.runners[i].rank, c.ranks[i]) << i;
        }
        EXPECT_EQ(gMg06.leader, &gMg06.runners[c.leader]);
    }
}

// A completed lap adds the runner's rank to its items and stops at three: rank 3 with 2 items
// gives 3, not 5, and the leader with rank 0 gains nothing. A runner that completes its last lap
// is left with none. The ranks used are those after the laps are counted.
TEST_F(Mg06Test, AfterALapEachRunnerGetsItsRankInTrapsUpToThreeAndOnlyTheLeaderHearsTheLapCue) {
    struct Case {
        const char* what;
        // Laps remaining and items before the frame, runners 0..3; the runners on the line complete
        // a lap, the others stand a quarter of a lap on.
        std::array<std::int32_t, 4> laps, items;
        std::array<bool, 4> onLine;
        std::array<std::int32_t, 4> itemsAfter, ranks;
        std::vector<std::int32_t> effects;
        bool finalLapSong;
    };
    // In the third case runners 0 and 1 both have one lap remaining after the frame, but runner 0
    // is a quarter of a lap further on and stays the leader. Runner 1 reaching its final lap
    // therefore brings neither cue nor song.
    const Case cases[] = {
        {"mid-race", {5, 6, 7, 8}, {0, 0, 0, 2}, {true, true, true, true}, {0, 1, 2, 3}, {0, 1, 2, 3},
         {MG06_SOUND_LAP}, false},
        {"the leader's final lap", {2, 6, 7, 8}, {1, 3, 0, 0}, {true, true, true, true}, {1, 3, 2, 3}, {0, 1, 2, 3},
         {MG06_SOUND_FINAL_LAP}, true},
        {"a runner behind reaches its final lap", {1, 2, 7, 8}, {0, 0, 0, 1}, {false, true, true, true},
         {0, 1, 2, 3}, {0, 1, 2, 3}, {}, false},
        {"the last lap takes the traps away", {1, 6, 7, 8}, {2, 0, 0, 0}, {true, true, true, true}, {0, 1, 2, 3},
         {0, 1, 2, 3}, {}, false},
    };
    // All four count as human, so no computer runner's choice to lay a trap can disturb the item
    // counts.
    mSession->humans = 0x0F;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        Place();
        for (int i = 0; i < 4; ++i) {
            MgObj* obj = gMg06.runnerObjs[i];
            Mg06Runner& r = gMg06.runners[i];
            // The runners stand 50 apart, more than the 46.4 at which two of them touch, so no
            // bump moves them during the frame.
            const auto z = -100.0f - 50.0f * static_cast<float>(i);
            obj->node.position = c.onLine[i] ? Vec3f{-10.0f, 0.0f, z} : Vec3f{-200.0f, 0.0f, 50.0f * static_cast<float>(i)};
            r.zone = c.onLine[i] ? MG06_ZONE_UPPER : MG06_ZONE_LEFT;
            obj->flags |= MG06_RUNNER_CORNERS;
            // Standing still keeps each runner on the side of the line where the case put it.
            r.speed = 0.0f;
            r.lapsRemaining = c.laps[i];
            r.items = c.items[i];
        }
        mEffects.clear();
        Mg06_PlayStep();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(gMg06.runners[i].lapsRemaining, c.laps[i] - (c.onLine[i] ? 1 : 0)) << i;
            EXPECT_EQ(gMg06.runners[i].items, c.itemsAfter[i]) << i;
            EXPECT_EQ(gMg06.runners[i].rank, c.ranks[i]) << i;
        }
        // Just the two lap cues are compared; other effects the frame may ask for are filtered
        // out.
        EXPECT_EQ(Effects({MG06_SOUND_LAP, MG06_SOUND_FINAL_LAP}), c.effects);
        mSongs.clear();
        // The song does not start in the frame that asks for it, so the music is stepped for half
        // a second at 60 frames a second. The cases without a final-lap cue have to stay silent
        // over the same time.
        for (int f = 0; f < 30; ++f) {
            Mg06_StepMusic();
        }
        EXPECT_EQ(mSongs, c.finalLapSong ? std::vector<std::int32_t>{MG06_SONG_FINAL_LAP} : std::vector<std::int32_t>{});
    }
}

// The frames run in order on one race, so each depends on the ones before. Runners 0 and 2 finish
// together and both win; runners 1 and 3 just get the finish sound. The race is reported as ended
// by the call after the one in which the last runner finished.
TEST_F(Mg06Test, TheRunnersOfTheFirstFinishingFrameWinAndTheRaceEndsAFrameAfterTheLast) {
    Begin();
    Place();
    auto finish = [](std::initializer_list<int> players) {
        for (const int i : players) {
            gMg06.runners[i].lapsRemaining = 0;
        }
    };
    const struct {
        std::initializer_list<int> finishing;
        std::int32_t ended;
        std::vector<Effect> effects;
    } frames[] = {
        {{0, 2},
         0,
         {{MG06_SOUND_WINNER, MG06_SOUND_WINNER_ARG}, {MG06_SOUND_FINISH, 0}, {MG06_SOUND_WINNER, MG06_SOUND_WINNER_ARG},
          {MG06_SOUND_FINISH, 0}}},
        {{1}, 0, {{MG06_SOUND_FINISH, 0}}},
        {{3}, 0, {{MG06_SOUND_FINISH, 0}}},
        {{}, 1, {}},
    };
    for (const auto& f : frames) {
        // Runners that finished earlier keep zero laps remaining, so the exact list of effects
        // also proves that nobody is counted as finishing twice.
        finish(f.finishing);
        mEffects.clear();
        EXPECT_EQ(Mg06_CheckFinish(), f.ended);
        EXPECT_EQ(mEffects, f.effects);
    }
    const std::array<bool, 4> winners = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t flags = gMg06.runnerObjs[i]->flags;
        EXPECT_EQ((flags & MG06_RUNNER_WINNER) != 0, winners[i]) << i;
        EXPECT_NE(flags & MG06_RUNNER_FINISHED, 0u) << i;
    }
    // Finishing replaces the progress with 10000 less the rank, which keeps finished runners ahead
    // of those still racing and in their finishing order.
    EXPECT_FLOAT_EQ(gMg06.runners[1].progress, 10000.0f - static_cast<float>(gMg06.runners[1].rank));
    std::int32_t flags[4] = {};
    std::int32_t timer = 0;
    gMg06Game.winners(&gMg06.run, flags, &timer);
    EXPECT_EQ(std::vector<std::int32_t>(flags, flags + 4), (std::vector<std::int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(timer, 1);

    // All four in one frame: a race without a winner.
    Begin();
    Place();
    finish({0, 1, 2, 3});
    EXPECT_EQ(Mg06_CheckFinish(), 0);
    EXPECT_EQ(Mg06_CheckFinish(), 1);
    // The array still holds 1, 0, 1, 0 from the first race, so four zeros show that the function
    // writes the losers too.
    gMg06Game.winners(&gMg06.run, flags, &timer);
    EXPECT_EQ(std::vector<std::int32_t>(flags, flags + 4), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

TEST_F(Mg06Test, TheRunPatternsCountdownSlidesTheRowInClearsToTheTracksColourAndStartsTheRace) {
    mSession->humans = 0x01;
    Begin();
    gMg06Game.placePlayers(&gMg06.run);
    // The countdown is started and the state set by hand, which skips the opening screen. From
    // here MgRun_Step alone has to drive the countdown and go on to play.
    MgCount_Start();
    gMg06.run.state = MG_RUN_COUNTDOWN;
    const float x0 = gMg06.runnerObjs[0]->node.position.x;
    int frames = 0;
    // The limit of 200 frames ends the loop if the countdown never does, and the assertion after
    // it then fails.
    for (; frames < 200 && gMg06.run.state == MG_RUN_COUNTDOWN; ++frames) {
        MgRun_Step(&gMg06.run);
    }
    ASSERT_EQ(gMg06.run.state, MG_RUN_PLAY);
    EXPECT_NEAR(gMg06.runnerObjs[0]->node.position.x, x0 - 80.0f, 0.05f) << "the row slid in while counting";
    EXPECT_EQ(Effects({MG06_SOUND_TICK, MG06_SOUND_START}),
              (std::vector<std::int32_t>{MG06_SOUND_TICK, MG06_SOUND_TICK, MG06_SOUND_TICK, MG06_SOUND_START}));
    EXPECT_NE(gMgTimer.running, 0) << "the stopwatch runs";
    mSongs.clear();
    for (int f = 0; f < 30; ++f) {
        Mg06_StepMusic();
    }
    EXPECT_EQ(mSongs, std::vector<std::int32_t>{MG06_SONG_RACE}) << "half a second after the start";
    // Marks the place in the display list, so that Written returns just the commands of the frame
    // drawn next.
    Mark();
    MgRun_DrawFrame(&gMg06.run);
    const std::vector<DisplayCommand> fills = OpsOf(Written(), 0xF7);
    ASSERT_FALSE(fills.empty());
    // The first fill colour of the frame is the one compared, since the clear comes before
    // whatever is drawn over it.
    EXPECT_EQ(fills.front().w1, 0x04010401u);
}

TEST_F(Mg06Test, WithoutItsTrackDataTheRaceCannotRunAndTheEntryLeavesAtOnce) {
    // Undoes the tables that the fixture's constructor installed. The entry then has to return
    // without entering its loop, with an outcome that depends on the session's kind.
    ClearMg06Tables();
    EXPECT_EQ(Minigame06_Main(0, mSession.get()), static_cast<std::uint32_t>(MG_OUTCOME_LEFT));
    mSession->kind = MG_KIND_DEMO;
    EXPECT_EQ(Minigame06_Main(0, mSession.get()), static_cast<std::uint32_t>(MG_OUTCOME_DEMO_ENDED));
    // A top speed without the steering directions is no better.
    InstallMg06Tables();
    // All the other tables are back in place, so this shows that the steering directions are
    // checked on their own and not just the top speed.
    std::memset(gMg06Presets, 0, sizeof gMg06Presets);
    EXPECT_EQ(Minigame06_Main(0, mSession.get()), static_cast<std::uint32_t>(MG_OUTCOME_DEMO_ENDED));
    // The early return comes before any runner is placed.
    EXPECT_EQ(gMg06.runnerObjs[0], nullptr);
}

TEST_F(Mg06Test, ThroughTheRunPatternASeriesEndsWithItsResultsAndDemoPlayWithTheDemoControl) {
    struct Case {
        std::uint8_t kind;
        std::int32_t outcome;
    };
    for (const Case c : {Case{1, MG_OUTCOME_SERIES_DONE}, Case{MG_KIND_DEMO, MG_OUTCOME_DEMO_ENDED}}) {
        SCOPED_TRACE(int{c.kind});
        mSession->kind = c.kind;
        mSession->humans = 0;
        Begin();
        Place();
        if (c.kind == MG_KIND_DEMO) {
            // The state is set straight to play below, so the demo control is started here by
            // hand.
            MgDemo_Start(&gMg06.run.demo, 20);
        }
        gMg06.run.state = MG_RUN_PLAY;
        for (int i = 0; i < 4; ++i) {
            // All four finish in the first frame of play, which ends the race at once and leaves
            // the steps after it to be tested.
            gMg06.runners[i].lapsRemaining = 0;
        }
        // The limit of 1000 frames keeps a run that never leaves from hanging the test; the state
        // check after the loop then fails.
        for (int f = 0; f < 1000 && gMg06.run.state != MG_RUN_LEAVE; ++f) {
            // Every fade ends at once.
            const std::int32_t fade = Screen_GetFadeState();
            // A fade under way is moved on to its end state, out to covered and in to clear, so
            // that the run is not held up waiting for it. Other states are written back unchanged.
            Screen_SetFadeState(fade == SCREEN_FADE_OUT ? SCREEN_FADE_COVERED : fade == SCREEN_FADE_IN ? SCREEN_FADE_CLEAR : fade);
            MgRun_Step(&gMg06.run);
            if (gMg06.run.state == MG_RUN_RESULTS) {
                EXPECT_NE(c.kind, MG_KIND_DEMO) << "demo play shows no results";
            }
        }
        EXPECT_EQ(gMg06.run.state, MG_RUN_LEAVE);
        EXPECT_EQ(gMg06.run.outcome, c.outcome);
    }
}

TEST_F(Mg06Test, AReplayStartsFromAFreshGrid) {
    Begin();
    Place();
    // Five frames of play and the changes after them spoil the items, laps, camera and music, so
    // that each check below can fail if the reset leaves something behind.
    for (int f = 0; f < 5; ++f) {
        Mg06_PlayStep();
    }
    gMg06.runners[1].items = 2;
    gMg06.runners[1].lapsRemaining = 3;
    gMg06.eye = Vec3f{0.0f, 0.0f, 0.0f};
    // Leaves a song requested with its delay still running; the reset has to withdraw it, or it
    // would start during the next race's opening.
    Mg06_SwitchMusic(MG06_SONG_RACE, 30);
    gMg06Game.reset(&gMg06.run);
    // The reset empties the pool and clears the pointers but places nobody, so placePlayers has to
    // follow before a runner is used again.
    EXPECT_EQ(gMg06.runnerPool.used, 0);
    EXPECT_EQ(gMg06.runnerObjs[0], nullptr);
    EXPECT_EQ(gMg06.leader, &gMg06.runners[0]);
    EXPECT_EQ(gMg06.run.frame, 0);
    EXPECT_FLOAT_EQ(gMg06.eye.y, 430.0f);
    EXPECT_FLOAT_EQ(gMg06.target.z, -210.0f);
    EXPECT_EQ(gMg06.requestedSong, 0);
    gMg06Game.placePlayers(&gMg06.run);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gMg06.runnerObjs[i]->age, 0) << i;
        EXPECT_EQ(gMg06.runners[i].lapsRemaining, 9) << i;
        EXPECT_EQ(gMg06.runners[i].items, 0) << i;
    }
}

} // namespace
} // namespace KorvaneTest
