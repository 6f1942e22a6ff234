// Mini-game 0's rules and states over the library's screens with game data of the test's own: the
// level and the pattern enemies it lets in, the pattern list's order, the pattern clock, the
// countdown's formation and sounds, the winners and when their panel shows, a course that never
// halts, and playing again from the after-game menu.

#include "Minigame00Fixture.h"
#include "Minigame00Tables.h"

#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace KorvaneTest {
namespace {

// The first number is a bit mask of the people playing. With all four bits set the level becomes
// 1, whether 0 or 3 was asked for; with fewer people it stays as given. Level 0 lets in only the
// plain enemy, level 1 adds the level-1 enemy, and levels 2 and 3 let in all three.
TEST_F(Mg00Test, TheLevelLetsItsPatternEnemiesInAndFourPeoplePlayAtLevelOne) {
    static const Mg00PatternEntry kAll[5] = {{0, 0, MG00_SPAWN_ENEMY, 0},
                                             {0, 0, MG00_SPAWN_ENEMY_LEVEL1, 0},
                                             {0, 0, MG00_SPAWN_ENEMY_LEVEL2, 0},
                                             {0, 0, MG00_SPAWN_ITEM, 0},
                                             {0, 0, MG00_SPAWN_END, 0}};
    struct Case {
        std::uint8_t humans, level, expectedLevel;
        int enemies;
    };
    const Case cases[] = {{0x01, 0, 0, 1}, {0x0F, 0, 1, 2}, {0x0F, 3, 1, 2}, {0x01, 2, 2, 3}, {0x03, 3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.humans} << " " << int{c.level});
        // Every slot gets the same list, so the order of the patterns does not matter. It has to
        // be in place before the set-up, which builds the pattern list from this table.
        std::fill(std::begin(gMg00Patterns), std::end(gMg00Patterns), kAll);
        Begin(c.humans, c.level);
        EXPECT_EQ(gMg00.level, c.expectedLevel);
        // The pattern's entries all come due on the first frame.
        Mg00_SpawnPatterns();
        EXPECT_EQ(gMg00.enemyPool.used, c.enemies);
        EXPECT_EQ(gMg00.itemPool.used, 1);
        // The read position stays on the end entry, so a further frame adds nothing.
        Mg00_SpawnPatterns();
        EXPECT_EQ(gMg00.enemyPool.used, c.enemies) << "the pattern has ended";
    }
}

TEST_F(Mg00Test, ThePatternListTakesTheGamesOrderAfter768DrawsAndASlotPastTheTableIsEmpty) {
    // Each table place gets a list of its own, so a pointer found in the pattern list tells which
    // place it came from. They are static because the game's globals keep pointing at them.
    static Mg00PatternEntry patterns[MG00_PATTERN_TABLE][1];
    for (int i = 0; i < MG00_PATTERN_TABLE; ++i) {
        patterns[i][0] = Mg00PatternEntry{0, 0, MG00_SPAWN_END, 0};
        gMg00Patterns[i] = patterns[i];
    }
    Begin();
    Random_SetSeed(77);
    Mg00_BuildPatternList();
    // The next number drawn after the build is compared with the one after 768 draws from the same
    // seed, which shows how many draws the build used up.
    const std::uint32_t next = Random_Next();
    Random_SetSeed(77);
    for (int i = 0; i < 768; ++i) {
        Random_Next();
    }
    EXPECT_EQ(Random_Next(), next);
    // The first 20 of the 42 slots name table places; -1 marks the 22 that fall past the table.
    // Those must still hold a pointer to an end entry, one outside the table, so that the pattern
    // clock can run through them without a null check.
    const int expected[MG00_PATTERN_SLOTS] = {6,  0,  7,  1,  12, 18, 13, 19, 24, 30, 25, 31, 36, 37,
                                              38, 39, 40, 41, 42, 43, -1, -1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int slot = 0; slot < MG00_PATTERN_SLOTS; ++slot) {
        const Mg00PatternEntry* p = gMg00.patternList[slot];
        ASSERT_NE(p, nullptr) << slot;
        if (expected[slot] >= 0) {
            EXPECT_EQ(p, patterns[expected[slot]]) << slot;
        } else {
            EXPECT_EQ(p->kind, MG00_SPAWN_END) << slot;
            EXPECT_TRUE(std::none_of(std::begin(patterns), std::end(patterns),
                                     [p](const Mg00PatternEntry(&e)[1]) { return p == e; }))
                << slot;
        }
    }
    EXPECT_EQ(gMg00.patternRead, gMg00.patternList[0]);
}

// The clock gains 8 a call, so it stands at 200 after 25 calls and at 1000 after 125. An entry or
// a slot change needs the clock to go past its mark, which is why the item comes on call 26 and
// the next slot starts on call 126.
TEST_F(Mg00Test, AnEntryFiresWhenTheClockPassesItsTimeAndTheNextSlotStartsPast1000) {
    // Pattern A's item is due at 51 / 255 of the pattern, a clock of 200: 8 a frame passes it on
    // the 26th frame; its level-2 enemy is let in at level 2 only.
    Begin(0x01, 2);
    const Mg00PatternEntry* first = gMg00.patternList[0];
    ASSERT_EQ(first, kMg00PatternA);
    Mg00_SpawnPatterns();
    EXPECT_EQ(gMg00.enemyPool.used, 1);
    int frame = 1;
    // The limit of 40 ends the loop if the item never comes; the check on the frame count then
    // fails instead of the test hanging.
    for (; frame < 40 && gMg00.itemPool.used == 0; ++frame) {
        Mg00_SpawnPatterns();
    }
    EXPECT_EQ(frame, 26);
    for (; frame < 125; ++frame) {
        Mg00_SpawnPatterns();
    }
    // The first enemy came at 0 and the level-2 one at 102 / 255 x 1000 = 400, so both are out
    // well before the pattern's end.
    EXPECT_EQ(gMg00.enemyPool.used, 2);
    EXPECT_EQ(gMg00.patternIndex, 0);
    EXPECT_FLOAT_EQ(gMg00.patternClock, 1000.0f);
    Mg00_SpawnPatterns();
    EXPECT_EQ(gMg00.patternIndex, 1);
    EXPECT_EQ(gMg00.patternRead, gMg00.patternList[1]);
    EXPECT_FLOAT_EQ(gMg00.patternClock, 0.0f);
    // The clock does not move past 1000 backwards: a rightward scroll holds the pattern.
    gMg00.tuning.scrollSpeed = 8.0f;
    Mg00_SpawnPatterns();
    EXPECT_FLOAT_EQ(gMg00.patternClock, -8.0f);
    EXPECT_EQ(gMg00.patternIndex, 1);
}

// The flyers start at a depth of 1200 and must stand at 0, placed and at their race scale, when
// play begins.
TEST_F(Mg00Test, TheCountdownTicksFliesTheFlyersIntoFormationAndStartsTheRaceWithItsMusic) {
    Begin(0x01);
    gMg00Game.placePlayers(&gMg00.run);
    for (int p = 0; p < 4; ++p) {
        ASSERT_NE(Player(p), nullptr);
        EXPECT_FLOAT_EQ(Position(Player(p)).z, 1200.0f);
    }
    EXPECT_NE(Player(0)->flags & MG00_PLAYER_HUMAN, 0u);
    EXPECT_NE(Player(1)->flags & MG00_PLAYER_COMPUTER, 0u);
    EXPECT_EQ(gMg00.players[1].mode, MG00_MODE_WANDER);
    EXPECT_EQ(gMg00.players[0].mode, 0u);
    // The fourth flyer's place in the formation works out to about (-272.8, -127.3).
    EXPECT_FLOAT_EQ(gMg00.players[3].target[0], -160.76952f - 112.0f);
    EXPECT_FLOAT_EQ(gMg00.players[3].target[1], 199.3542f - 4 * 81.67091f);
    ASSERT_NE(gMg00.tags.tags, nullptr);
    EXPECT_FLOAT_EQ(gMg00.tags.tags[2].offset.y, 28.0f * 1.9f);
    EXPECT_EQ(gMg00.tags.slots[2].flags & MG_OBJ_LEAVING, 0u) << "the tags are shown";

    gMg00.run.state = MG_RUN_COUNTDOWN;
    MgCount_Start();
    // Drops the sounds asked for up to here, so the lists below start with the countdown.
    Effects();
    int frames = 0;
    for (; frames < 200 && gMg00.run.state == MG_RUN_COUNTDOWN; ++frames) {
        Step();
    }
    ASSERT_EQ(gMg00.run.state, MG_RUN_PLAY);
    // Three ticks and the start word make four steps of 25 frames.
    EXPECT_EQ(frames, 100) << "25 frames a step to the start word";
    EXPECT_EQ(Effects({MG00_SOUND_TICK, MG00_SOUND_START}),
              (std::vector<std::int32_t>{MG00_SOUND_TICK, MG00_SOUND_TICK, MG00_SOUND_TICK, MG00_SOUND_START}));
    EXPECT_EQ(Songs(), std::vector<std::int32_t>{MG00_SONG_RACE});
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_NE(Player(p)->flags & MG00_PLAYER_PLACED, 0u);
        EXPECT_FLOAT_EQ(Position(Player(p)).z, 0.0f);
        EXPECT_FLOAT_EQ(Player(p)->node.scale.x, 0.04f);
    }
}

// Equal best scores share the win, as with 3, 3, 1, 0, but when all four are equal nobody wins or
// loses. Then there is no loser whose landing could bring up the panel, so it has to be shown at
// once or it would never come.
TEST_F(Mg00Test, TheBestScoresWinAndThePanelWaitsForTheFirstLoserToLandUnlessNobodyLost) {
    struct Case {
        int scores[4];
        int winners[4];
        bool atOnce;
    };
    const Case cases[] = {
        {{3, 3, 1, 0}, {1, 1, 0, 0}, false},
        {{0, 5, 2, 1}, {0, 1, 0, 0}, false},
        {{2, 2, 2, 2}, {0, 0, 0, 0}, true},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scores[0] << c.scores[1] << c.scores[2] << c.scores[3]);
        // A series game books its winners in the session.
        Begin(0x01, 1, 1);
        Race();
        for (int p = 0; p < 4; ++p) {
            gMg00.players[p].score = c.scores[p];
            // The session is kept across the rows, so a win booked by the row before has to be
            // cleared first.
            mSession->entries[p].flags = 0;
        }
        // The goal has halted the course.
        gMg00.tuning.scrollSpeed = 0.0f;
        gMg00.goalStage = 1;
        // The course was halted by hand, so the goal object that would have come in with its tile
        // is made by hand too.
        ASSERT_NE(MgObj_Alloc(&gMg00.goalPool, nullptr), nullptr);
        Screen_SetFadeState(0);
        Step();
        ASSERT_EQ(gMg00.run.state, MG_RUN_RESULTS);
        for (int p = 0; p < 4; ++p) {
            const std::uint32_t flags = Player(p)->flags;
            EXPECT_NE(flags & MG00_PLAYER_BURST, 0u) << p;
            EXPECT_EQ((flags & MG00_PLAYER_WINNER) != 0, c.winners[p] != 0) << p;
        }
        EXPECT_EQ(gMg00.resultsShown, c.atOnce ? 1 : 0);
        int frames = 0;
        for (; frames < 400 && gMg00.resultsShown == 0; ++frames) {
            Step();
        }
        ASSERT_EQ(gMg00.resultsShown, 1);
        EXPECT_NE(gMg00.run.panel.flags & MG_RESULT_SHOWN, 0u);
        if (!c.atOnce) {
            // The losers fall to the floor; the first one down shows the panel.
            int landed = 0;
            for (int p = 0; p < 4; ++p) {
                landed += (Player(p)->flags & MG00_PLAYER_LANDED) != 0 ? 1 : 0;
            }
            EXPECT_GE(landed, 1);
            // The wait must be a real one: the loser has to fall to the floor first, which takes
            // more than ten frames.
            EXPECT_GT(frames, 10);
        }
        for (int p = 0; p < 4; ++p) {
            // The lowest bit of a session entry's flags holds the win, and it must agree with the
            // winners flagged on the flyers.
            EXPECT_EQ(mSession->entries[p].flags & 1, c.winners[p]) << p;
        }
    }
}

// All scores are still 0, so nobody lost and the results come due in the same step. They are
// marked as shown, but the panel itself stays hidden and the demo starts to fade.
TEST_F(Mg00Test, InDemoPlayTheEndOfTheRaceFadesTheDemoOutInsteadOfShowingThePanel) {
    Begin(0x0F, 1, MG_KIND_DEMO);
    MgDemo_Start(&gMg00.run.demo, 20);
    Race();
    gMg00.tuning.scrollSpeed = 0.0f;
    ASSERT_NE(MgObj_Alloc(&gMg00.goalPool, nullptr), nullptr);
    Mg00_PlayStep();
    EXPECT_EQ(gMg00.run.state, MG_RUN_RESULTS);
    EXPECT_EQ(gMg00.resultsShown, 1) << "four equal scores";
    EXPECT_EQ(gMg00.run.panel.flags & MG_RESULT_SHOWN, 0u);
    EXPECT_NE(gMg00.run.demo.flags & MG_DEMO_FADING, 0u);
}

TEST_F(Mg00Test, ACourseThatDoesNotScrollNeverBringsTheGoalAndNeverEndsTheRace) {
    Begin();
    Race();
    Screen_SetFadeState(0);
    gMg00.tuning.scrollSpeed = 0.0f;
    const float x = gMg00.tileSlots[0].node.position.x;
    // 3000 frames are well past the race time of 1200, so the clock runs out. The goal still
    // cannot come, because it takes a tile wrapping round and the tiles stand still.
    for (int f = 0; f < 3000; ++f) {
        Step();
    }
    EXPECT_EQ(gMg00.run.state, MG_RUN_PLAY);
    EXPECT_LT(gMg00.tuning.raceTime, 0);
    EXPECT_FLOAT_EQ(gMg00.tileSlots[0].node.position.x, x);
    EXPECT_EQ(gMg00.goalPool.used, 0);
}

TEST_F(Mg00Test, PlayingAgainReturnsToTheOpeningWithAFreshListScoresTimeAndScrollSpeed) {
    Begin();
    Race();
    Screen_SetFadeState(0);
    // At 8 a frame a pattern takes 126 frames, so 300 frames are enough to leave the first slot,
    // which the reset check below depends on. Pressing A every seventh frame makes the player
    // flap.
    for (int f = 0; f < 300; ++f) {
        Step(f % 7 == 0 ? PAD_BUTTON_A : 0);
    }
    gMg00.players[0].score = 4;
    gMg00.tuning.scrollSpeed = 0.0f;
    ASSERT_GT(gMg00.patternIndex, 0);
    gMg00.run.state = MG_RUN_END_MENU;
    // The first step brings the menu up without input, and the second takes its choice with A.
    Step();
    Step(PAD_BUTTON_A);
    ASSERT_EQ(gMg00.run.state, MG_RUN_FADE_OUT);
    ASSERT_EQ(gMg00.run.next, MG_RUN_FADE_IN);
    // Sets the fade state by hand, after which the next step leaves the fade-out and runs the
    // reset.
    Screen_SetFadeState(1);
    Step();
    EXPECT_EQ(gMg00.run.state, MG_RUN_FADE_IN);
    EXPECT_EQ(gMg00.patternIndex, 0);
    EXPECT_FLOAT_EQ(gMg00.patternClock, 0.0f);
    EXPECT_EQ(gMg00.patternRead, gMg00.patternList[0]);
    EXPECT_EQ(gMg00.tuning.raceTime, 1200);
    EXPECT_FLOAT_EQ(gMg00.tuning.scrollSpeed, -8.0f);
    EXPECT_EQ(gMg00.playerPool.used, 0);
    EXPECT_EQ(gMg00.enemyPool.used, 0);
    EXPECT_EQ(gMg00.itemPool.used, 0);
    ASSERT_EQ(gMg00.tilePool.used, 2);
    // The tiles start 864 apart, half of the 1728 a wrap adds, so they go on following each other
    // without a gap.
    EXPECT_FLOAT_EQ(gMg00.tileSlots[0].node.position.x, -100.0f);
    EXPECT_FLOAT_EQ(gMg00.tileSlots[1].node.position.x, 764.0f);
    // The score is read only after the players are placed for the new race, which is where it has
    // to be back at 0.
    gMg00Game.placePlayers(&gMg00.run);
    EXPECT_EQ(gMg00.players[0].score, 0);
}

} // namespace
} // namespace KorvaneTest
