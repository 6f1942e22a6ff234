// Mini-game 11's flow and throws over the library's screens with a table set of the test's own, an
// animated card for every model, a seeded generator, scripted controllers and recorded sounds: the
// set-up and its level, what the throws hold and when they come, food and bundles shared in the
// centre, the bomb and where its players land, a throw nobody catches, the pause on the throw, the
// count-up and its winners, demo play ending at the count-up, the thrower's feints, and an entry
// without its data.

#include "Minigame11Fixture.h"
#include "Minigame11Tables.h"

#include "game/core/EffectPhases.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/graphics/Animation.h"
#include "game/graphics/SceneDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kStart = 0x1000;

// The table's start level is 1. Session level 3 replaces it, 7 is out of range and leaves it at 1,
// and humans 15 (the bits 1 + 2 + 4 + 8) gives 2 although the session asks for 1.
TEST_F(Mg11Test, TheResetCopiesTheStartValuesAndPlaysAtTheSessionsLevelOrAtTwoForFourHumans) {
    const struct {
        std::uint8_t level, humans;
        std::int32_t wantLevel, allHuman;
    } cases[] = {{0, 0, 0, 0}, {3, 1, 3, 0}, {1, 15, 2, 1}, {7, 2, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        mSession->level = c.level;
        mSession->humans = c.humans;
        Begin();
        const CatchVars& v = gCatchVars;
        EXPECT_EQ(v.level, c.wantLevel) << "a level above 3 keeps the start value";
        EXPECT_EQ(v.allHuman, c.allHuman);
        EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_FADE_IN);
        EXPECT_EQ(v.throwerState, CATCH_THROWER_THROW);
        // Player 1 starts a quarter turn round the ring, at (0, 130), and player 2 half a turn
        // round, at (-130, 0). The cosine of a float quarter turn is not exactly zero, hence the
        // tolerance.
        EXPECT_NEAR(v.position[1][0], 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(v.position[1][1], 130.0f);
        EXPECT_FLOAT_EQ(v.position[2][0], -130.0f);
    }
    for (const std::int32_t fps : {50, 60}) {
        SetFramesPerSecond(fps);
        Begin();
        EXPECT_EQ(gCatchTvRate, fps == 60 ? 1 : 0);
    }
}

TEST_F(Mg11Test, DemoPlayStartsAtTheCountdownWithThePlayersAndTheThrowerShown) {
    mSession->kind = MG_KIND_DEMO;
    Begin();
    const CatchWork& w = gCatchWork;
    EXPECT_EQ(w.phase, CATCH_PHASE_COUNTDOWN);
    EXPECT_NE(w.demo.flags & MG_DEMO_RUNNING, 0u);
    for (const SceneObject& o : w.players) {
        EXPECT_NE(o.node.firstChild, nullptr) << "shown even without its model";
    }
    EXPECT_NE(w.thrower.node.firstChild, nullptr);
    EXPECT_EQ(w.tags.tags[0].colour[3], 180);
}

// The classes of the five throws over many games at each level.
TEST_F(Mg11Test, TheFirstThrowHoldsNoBombAtLevelsZeroAndOneAndNoClassComesThreeTimesInARow) {
    CatchVars& v = gCatchVars;
    for (std::int32_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        bool firstBomb = false, laterBomb = false;
        for (int game = 0; game < 300; ++game) {
            // Each game starts from a zeroed record with no class history, so the last classes of
            // one game do not limit the first throws of the next. Within a game the test never
            // touches the history again: the three-in-a-row rule holds just if
            // CatchRound_SetupThrow keeps it up to date itself.
            v = CatchVars{};
            v.level = level;
            v.classBeforeLast = v.lastClass = -1;
            std::fill(std::begin(v.state), std::end(v.state), CATCH_STATE_RIDE);
            std::int32_t classes[CATCH_THROWS] = {};
            for (std::int32_t t = 0; t < CATCH_THROWS; ++t) {
                v.throwIndex = t;
                CatchRound_SetupThrow();
                classes[t] = v.itemClass;
                // The fifth throw is left out here because its bundle has subtype 1; it is checked
                // after the loop.
                if (v.itemClass == CATCH_CLASS_BUNDLE && t < CATCH_THROWS - 1) {
                    EXPECT_EQ(v.itemSubtype, 0);
                    EXPECT_EQ(v.bundlePieces[0], 10);
                }
                // Two ranges are allowed: 60 to 200 at every level, and a quick throw at 30 to 50
                // from level 2 up. Nothing may fall in 51 to 59, so a frame below 60 identifies a
                // quick throw, which must have no feints.
                const std::int32_t f = v.throwFrame;
                EXPECT_TRUE((f >= 60 && f <= 200) || (level >= 2 && f >= 30 && f <= 50)) << f;
                EXPECT_LE(v.feints, level >= 2 ? 3 : 2);
                if (f < 60) {
                    EXPECT_EQ(v.feints, 0);
                }
                for (std::int32_t k = 0; k < v.feints; ++k) {
                    // The feints share the time before the throw in equal spans, one feint to a
                    // span. With a throw at 130 and two feints the span is (130 - 10) / 2 = 60, so
                    // the first comes in 10 to 55 and the second in 70 to 115. That keeps feints
                    // at least 15 steps apart and the last one at least 15 before the throw. With
                    // no feints the body is not entered, so the division never sees zero.
                    const std::int32_t span = (f - 10) / v.feints;
                    EXPECT_GE(v.feintFrames[k], k * span + 10);
                    EXPECT_LE(v.feintFrames[k], k * span + span - 5);
                }
            }
            firstBomb = firstBomb || classes[0] == CATCH_CLASS_BOMB;
            // This looks at the second to fourth throws; the end pointer classes + 4 leaves out
            // the fifth.
            laterBomb = laterBomb || std::count(classes + 1, classes + 4, CATCH_CLASS_BOMB) > 0;
            // The runs checked are throws 1 to 3 and 2 to 4. The fifth is a bundle whatever came
            // before, so it may be the third bundle in a row and is not part of the rule.
            for (std::int32_t t = 2; t < 4; ++t) {
                EXPECT_FALSE(classes[t] == classes[t - 1] && classes[t] == classes[t - 2]);
            }
            EXPECT_EQ(classes[4], CATCH_CLASS_BUNDLE) << "the fifth is the triple bundle";
            EXPECT_EQ(v.itemSubtype, 1);
            EXPECT_EQ(std::count(std::begin(v.bundlePieces), std::end(v.bundlePieces), 10), 3);
        }
        // This checks both directions: over the 300 games no first bomb may turn up at levels 0
        // and 1, and at least one has to at levels 2 and 3.
        EXPECT_EQ(firstBomb, level >= 2);
        EXPECT_TRUE(laterBomb);
    }
}

TEST_F(Mg11Test, APlayerOffTheRingWhenAThrowIsSetUpMakesTheThrowerWaitSeventyToOneHundredAndTwentySteps) {
    CatchVars& v = gCatchVars;
    for (const std::int32_t away :
         {CATCH_STATE_WAIT, CATCH_STATE_BLOWN, CATCH_STATE_DOWN, CATCH_STATE_GET_UP}) {
        for (int n = 0; n < 100; ++n) {
            v = CatchVars{};
            // Level 3 is chosen because it also allows quick throws at 30 to 50. A least frame of
            // 70 therefore shows that a player away from the ring replaces the usual choice of
            // frame.
            v.level = 3;
            v.classBeforeLast = v.lastClass = -1;
            std::fill(std::begin(v.state), std::end(v.state), CATCH_STATE_RIDE);
            // The player who is away changes with n, so each of the four is tried 25 times in each
            // state.
            v.state[n % 4] = away;
            CatchRound_SetupThrow();
            EXPECT_GE(v.throwFrame, 70);
            EXPECT_LE(v.throwFrame, 120);
        }
    }
}

// The throw's item in flight with the players at the given radii and states.
struct CentreCase {
    const char* name;
    std::int32_t itemClass, subtype;
    float radius[4];
    std::int32_t state[4];
    // The exact number of item updates until the throw is resolved. Food takes one; a bundle of 10
    // pieces shared by two players takes 10 / 2 = 5.
    std::int32_t steps;
    std::int32_t score[4], wantState[4], next[4];
    // One sound for each player who catches, not for each piece: the shared bundle gives 10 pieces
    // but two sounds.
    std::int32_t catchSounds;
};

// A radius of 45 counts as in the centre, while 75 and 102 do not. One player alone gets 1000 for
// the food and two get 500 each; a bundle pays 100 a piece, so five pieces are 500 as well. The
// next state also differs: 13 for those who got something, and 14 or 7 for those who did not,
// depending on the state they were in.
TEST_F(Mg11Test, PlayersInTheCentreShareFoodAndTakeABundleOnePieceAStepEach) {
    // clang-format off
    const CentreCase cases[] = {
        {"food alone dives", CATCH_CLASS_FOOD, 0, {45, 130, 75, 130}, {10, 2, 10, 2}, 1,
         {1000, 0, 0, 0}, {11, 2, 10, 2}, {13, 7, 14, 7}, 1},
        {"food shared", CATCH_CLASS_FOOD, 1, {45, 45, 102, 130}, {10, 10, 6, 2}, 1,
         {500, 500, 0, 0}, {10, 10, 6, 2}, {13, 13, 14, 7}, 2},
        {"bundle shared", CATCH_CLASS_BUNDLE, 0, {45, 45, 102, 130}, {10, 10, 6, 2}, 5,
         {500, 500, 0, 0}, {10, 10, 6, 2}, {13, 13, 14, 7}, 2},
    };
    // clang-format on
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        RideInPlace(10);
        CatchVars& v = gCatchVars;
        v.clock = 14;
        v.itemInFlight = 1;
        v.itemClass = c.itemClass;
        v.itemSubtype = c.subtype;
        v.bundlePieces[0] = 10;
        for (int p = 0; p < 4; ++p) {
            v.radius[p] = c.radius[p];
            v.state[p] = c.state[p];
        }
        ASSERT_NE(CatchItem_Spawn(0, c.itemClass, c.subtype, 0), nullptr);
        // Sounds recorded up to the spawn are dropped, so the count below covers the updates
        // alone.
        mEffects.clear();
        for (int s = 0; s < c.steps; ++s) {
            // Checked before every update, so resolving a step early fails here, and resolving
            // late fails after the loop.
            EXPECT_EQ(gCatchWork.itemPool.used, 1) << "the item is there until the throw is resolved";
            EXPECT_EQ(v.resolved, 0);
            MgObj_UpdateAll(&gCatchWork.itemPool);
        }
        EXPECT_EQ(v.resolved, 1);
        EXPECT_EQ(gCatchWork.itemPool.used, 0);
        EXPECT_EQ(v.postThrowCount, 1);
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(v.score[p], c.score[p]);
            EXPECT_EQ(v.state[p], c.wantState[p]);
            EXPECT_EQ(v.nextState[p], c.next[p]);
            if (c.score[p] != 0) {
                EXPECT_EQ(v.catchMark[p], 2);
                EXPECT_EQ(v.rowIcons[p][0],
                          c.itemClass == CATCH_CLASS_BUNDLE ? CATCH_ICON_BUNDLE : c.subtype);
                EXPECT_EQ(v.pendingPieces[p], c.itemClass == CATCH_CLASS_BUNDLE ? 5 : 0);
            }
        }
        EXPECT_EQ(static_cast<std::int32_t>(Effects({CATCH_SOUND_CATCH}).size()), c.catchSounds);
        // The bundle is used up, two pieces a step for five steps. Food leaves the 10 untouched,
        // since the pieces count for bundles alone.
        EXPECT_EQ(v.bundlePieces[0], c.itemClass == CATCH_CLASS_BUNDLE ? 0 : 10);
    }
}

// Turns the game's integer answer into a bool for the expectations below.
bool Blocked(float a) {
    return CatchGame_IsLandingBlocked(a) != 0;
}

// The straight distance between two angles on a circle of radius 180, on which the landing places
// are compared; the ring the players ride has radius 130.
float Chord(float a, float b) {
    return std::hypot(180.0f * (std::cos(a) - std::cos(b)), 180.0f * (std::sin(a) - std::sin(b)));
}

TEST_F(Mg11Test, ABombBlowsThePlayersInTheCentreOffToLandingPlacesThirtyUnitsApart) {
    Begin();
    RideInPlace(10);
    CatchVars& v = gCatchVars;
    v.clock = 14;
    v.itemClass = CATCH_CLASS_BOMB;
    v.radius[0] = 40.0f;
    v.state[0] = CATCH_STATE_INTO_CENTRE;
    ASSERT_NE(CatchItem_Spawn(0, CATCH_CLASS_BOMB, 0, 0), nullptr);
    mEffects.clear();
    MgObj_UpdateAll(&gCatchWork.itemPool);
    // Alone, it keeps 30 units from where it stood: 11 steps of 0.016.
    EXPECT_EQ(v.state[0], CATCH_STATE_BLOWN);
    // The chord is 360 * sin(d / 2) for an angle d. Ten steps of 0.016 give 0.160 and 28.8 units,
    // still too near; eleven give 0.176 and 31.6, the first place at least 30 units away. The
    // offset below is the same number because the base angle of player 0 is zero.
    EXPECT_NEAR(v.angle[0], 0.176f, 1e-4f);
    EXPECT_NEAR(v.offset[0], 0.176f, 1e-4f);
    EXPECT_EQ(v.bombCount, 1);
    EXPECT_EQ(Effects(), (std::vector<std::int32_t>{CATCH_SOUND_BOMB, CATCH_SOUND_BOMB_HIT}));
    EXPECT_EQ(v.resolved, 0);
    // The first update brought the count to 1, and these 24 bring it to 25, where the bomb
    // resolves the throw. It then sets the clock to the throw frame + 100, the point from which a
    // throw may end, so nobody waits out the remaining time.
    for (int s = 0; s < 24; ++s) {
        MgObj_UpdateAll(&gCatchWork.itemPool);
    }
    EXPECT_EQ(v.bombCount, 25);
    EXPECT_EQ(v.resolved, 1);
    EXPECT_EQ(v.clock, v.throwFrame + 100);
    EXPECT_EQ(gCatchWork.itemPool.used, 1) << "the bomb stays until the thrower takes it";

    // Two in the same step: the second also keeps clear of the first one's landing place.
    Begin();
    RideInPlace(10);
    v.itemClass = CATCH_CLASS_BOMB;
    for (int p = 0; p < 2; ++p) {
        v.radius[p] = 45.0f;
        v.state[p] = CATCH_STATE_INTO_CENTRE;
    }
    // Player 1 stands at 0.1 and player 0 lands at 0.176. Going up from 0.1 in steps of 0.016, the
    // fifteenth reaches 0.340, 29.5 units from that landing place, and the sixteenth reaches
    // 0.356, 32.4 units away, which is the first that fits.
    const float old1 = 0.1f;
    v.angle[0] = 0.0f;
    v.angle[1] = old1;
    ASSERT_NE(CatchItem_Spawn(0, CATCH_CLASS_BOMB, 0, 0), nullptr);
    MgObj_UpdateAll(&gCatchWork.itemPool);
    EXPECT_NEAR(v.angle[0], 0.176f, 1e-4f);
    EXPECT_GE(Chord(v.angle[1], v.angle[0]), 30.0f);
    EXPECT_GE(Chord(v.angle[1], old1), 30.0f);
    // Player 1 is put back to riding so that its own new place does not block the question asked
    // about it. Player 0 stays blown off, so its landing place still counts.
    v.state[1] = CATCH_STATE_RIDE;
    EXPECT_TRUE(Blocked(v.angle[1] - 0.016f)) << "the first clear place";
    EXPECT_FALSE(Blocked(v.angle[1]));
    // Player 1's base angle is a quarter turn, so the plain difference is negative: 0.356 - 1.571
    // = -1.215. A full turn is added, which gives about 5.068.
    EXPECT_NEAR(v.offset[1], v.angle[1] - kMg11Quarter + 6.2831853f, 1e-4f) << "the offset wraps";
}

TEST_F(Mg11Test, AThrowNobodyCatchesEndsAHundredStepsAfterItsFrameOnceEveryPlayerIsBackOrOff) {
    // With four humans and no buttons pressed nobody leaves the ring for the food, so the throw
    // can end by its clock alone.
    mSession->humans = 15;
    Begin();
    ToPlay();
    RideInPlace(40);
    CatchVars& v = gCatchVars;
    v.itemClass = CATCH_CLASS_FOOD;
    ASSERT_TRUE(RunUntil([] { return gCatchVars.clock == 140; }, 300));
    EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_THROW);
    EXPECT_EQ(gCatchWork.itemPool.used, 1) << "thrown at 40, and nobody took it";
    // A player still eating keeps the throw going until it is back on the ring.
    v.state[1] = CATCH_STATE_EAT;
    v.radius[1] = 46.0f;
    Frame();
    EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_THROW);
    ASSERT_TRUE(RunUntil([] { return gCatchWork.phase != CATCH_PHASE_THROW; }, 100));
    EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_THROW_END);
    EXPECT_EQ(v.state[1], CATCH_STATE_RIDE);
    // No catch resolved the throw; it ended because its time was over and the last player had come
    // back.
    EXPECT_EQ(v.resolved, 0);

    // Everybody riding: it ends on the frame + 100.
    Begin();
    ToPlay();
    RideInPlace(40);
    ASSERT_TRUE(RunUntil([] { return gCatchWork.phase != CATCH_PHASE_THROW; }, 300));
    // The throw frame is 40. At clock 140 the phase is still the throw, as checked above, and the
    // step that takes the clock past it to 141 ends the throw.
    EXPECT_EQ(v.clock, 141);
}

TEST_F(Mg11Test, TheThrowStandsStillWhileThePauseMenuIsOpenAndOnTheFrameItCloses) {
    mSession->humans = 1;
    Begin();
    ToPlay();
    // A throw frame of 200 is far beyond the few frames run here, so the clock is the one thing to
    // watch.
    RideInPlace(200);
    CatchVars& v = gCatchVars;
    Frame();
    EXPECT_EQ(v.clock, 1);
    Frame({kStart});
    EXPECT_EQ(v.clock, 1) << "open";
    Frame();
    EXPECT_EQ(v.clock, 1);
    Frame({kA});
    EXPECT_EQ(v.clock, 1) << "closed in this frame";
    Frame();
    EXPECT_EQ(v.clock, 2);
}

// The first case has two players sharing the best score, who both win. In the second all four are
// equal, and then nobody does.
TEST_F(Mg11Test, TheCountUpQuickensByOneAStepAndDecidesTheWinnersTheStepItEnds) {
    const struct {
        std::int32_t score[4];
        std::int32_t winners[4];
    } cases[] = {
        {{1000, 10, 1000, 0}, {1, 0, 1, 0}},
        {{500, 500, 500, 500}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Begin();
        ToPlay();
        CatchVars& v = gCatchVars;
        // The test jumps to the count-up and writes the scores by hand, so no throw has to be
        // played.
        gCatchWork.phase = CATCH_PHASE_TALLY;
        std::copy(std::begin(c.score), std::end(c.score), std::begin(v.score));
        mEffects.clear();
        // Speeds 0, 1, 2, 3, 4: a total of 10 shows 0, 1, 3, 6, 10.
        std::vector<std::int32_t> shown;
        // The limit of 200 lets a count that never ends fail at the assertion below instead of
        // hanging the test. It is well above the need: a score of 1000 is passed at speed 45, as 1
        // + 2 + ... + 44 is 990.
        while (v.countDone == 0 && shown.size() < 200) {
            Frame();
            shown.push_back(v.shownTotal[1]);
        }
        ASSERT_EQ(v.countDone, 1);
        EXPECT_EQ(v.totalsShown, 1);
        // Taking the first five entries is valid here because the 1000 of the other players keeps
        // the count going long after the 10 is reached.
        if (c.score[1] == 10) {
            EXPECT_EQ(std::vector<std::int32_t>(shown.begin(), shown.begin() + 5),
                      (std::vector<std::int32_t>{0, 1, 3, 6, 10}));
        }
        EXPECT_EQ(static_cast<std::size_t>(
                      std::count(mEffects.begin(), mEffects.end(), Effect{CATCH_SOUND_TALLY, 0})),
                  shown.size())
            << "once in every counting step";
        // A total of zero makes no sound when the count ends: the first case expects three, the
        // second four.
        EXPECT_EQ(Effects({CATCH_SOUND_TOTAL}).size(),
                  static_cast<std::size_t>(std::count_if(std::begin(c.score), std::end(c.score),
                                                         [](std::int32_t s) { return s > 0; })));
        const bool nobody = c.winners[0] + c.winners[1] + c.winners[2] + c.winners[3] == 0;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(v.winner[p], c.winners[p]) << p;
        }
        EXPECT_NE(gCatchWork.panel.flags & MG_RESULT_SHOWN, 0u);
        if (nobody) {
            EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_RESULTS_START) << "at once without a winner";
            for (const std::int32_t s : v.state) {
                EXPECT_EQ(s, CATCH_STATE_LOSE);
            }
        } else {
            EXPECT_EQ(v.state[0], CATCH_STATE_EAT);
            EXPECT_EQ(v.state[1], CATCH_STATE_LOSE);
            EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_TALLY);
            // With a winner the phase waits until a winner has taken its pose, so some more frames
            // are needed; the results then start with the clock back at 0.
            ASSERT_TRUE(RunUntil([] { return gCatchWork.phase != CATCH_PHASE_TALLY; }, 60));
            EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_RESULTS_START) << "a winner took its pose";
            EXPECT_EQ(v.clock, 0);
            Frame();
            EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_RESULTS);
            EXPECT_EQ(v.keepMoving, 1);
        }
    }
}

// Four humans who never press: five throws nobody catches. The throw index is raised before the
// thrower's last presentation, which takes the fifth throw's bundles away without a throw's song or
// sign: song 53 at the countdown, 54 before throws 1 to 4 and 101 before the fifth, five signs.
TEST_F(Mg11Test, AfterTheFifthThrowTheLastPresentationPlaysNoThrowsSongAndShowsNoSign) {
    mSession->humans = 15;
    Begin();
    ToPlay();
    int signs = 0;
    std::int32_t signsUsed = 0;
    // A sign is counted when the pool holds more than in the frame before. The last size is stored
    // on every frame, also when it drops, so that the next sign is seen as a rise again.
    ASSERT_TRUE(RunUntil(
        [&] {
            signs += gCatchWork.signPool.used > signsUsed ? 1 : 0;
            signsUsed = gCatchWork.signPool.used;
            return gCatchWork.phase == CATCH_PHASE_TALLY;
        },
        8000));
    EXPECT_EQ(mSongs, (std::vector<std::int32_t>{CATCH_SONG_PLAY, CATCH_SONG_THROW, CATCH_SONG_THROW,
                                                 CATCH_SONG_THROW, CATCH_SONG_THROW, CATCH_SONG_LAST_THROW}));
    EXPECT_EQ(signs, CATCH_THROWS);
    // The index has gone one past the last throw, whose index is CATCH_THROWS - 1.
    EXPECT_EQ(gCatchVars.throwIndex, CATCH_THROWS);
    EXPECT_EQ(gCatchWork.itemPool.used, 0) << "the last bundles were taken away";
}

// Start values of the data out of their ranges are brought into them at the reset: the throw index
// to 0..4, a caught-row count to 0..5, a shown total to 0..its score. A total shown above its score
// (as a start value may have it) is not counted down, and the count-up ends once none is below.
TEST_F(Mg11Test, StartValuesOutOfRangeAreBroughtInAndATotalAboveItsScoreDoesNotHoldTheCountUp) {
    // The values go into the image rather than into gCatchVars, because the reset in Begin copies
    // the image over the variables.
    gCatchVarsImage.throwIndex = 9;
    const std::int32_t rows[4] = {-1, 7, 3, 5};
    const std::int32_t scores[4] = {100, 0, 300, -20};
    const std::int32_t shown[4] = {5000, 50, -7, 10};
    std::copy(std::begin(rows), std::end(rows), gCatchVarsImage.rowCount);
    std::copy(std::begin(scores), std::end(scores), gCatchVarsImage.score);
    std::copy(std::begin(shown), std::end(shown), gCatchVarsImage.shownTotal);
    Begin();
    CatchVars& v = gCatchVars;
    EXPECT_EQ(v.throwIndex, CATCH_THROWS - 1);
    EXPECT_EQ((std::vector<std::int32_t>(std::begin(v.rowCount), std::end(v.rowCount))),
              (std::vector<std::int32_t>{0, 5, 3, 5}));
    // Each shown total is held to its score: 5000 to 100, 50 to 0 and -7 up to 0. The last
    // player's score is negative, so its 10 also becomes 0.
    EXPECT_EQ((std::vector<std::int32_t>(std::begin(v.shownTotal), std::end(v.shownTotal))),
              (std::vector<std::int32_t>{100, 0, 0, 0}));
    // The second reset tests the lower end of the throw index.
    gCatchVarsImage.throwIndex = -3;
    Begin();
    EXPECT_EQ(v.throwIndex, 0);

    ToPlay();
    gCatchWork.phase = CATCH_PHASE_TALLY;
    // These are written after the reset, which would have lowered the 2000 to its score. The
    // winner is decided by the score and not by the shown total: player 0 wins with 1000.
    const std::int32_t atEnd[4] = {1000, 10, 500, 0};
    const std::int32_t above[4] = {2000, 0, 500, 0};
    std::copy(std::begin(atEnd), std::end(atEnd), v.score);
    std::copy(std::begin(above), std::end(above), v.shownTotal);
    ASSERT_TRUE(RunUntil([] { return gCatchVars.countDone != 0; }, 100));
    EXPECT_EQ((std::vector<std::int32_t>(std::begin(v.shownTotal), std::end(v.shownTotal))),
              (std::vector<std::int32_t>{2000, 10, 500, 0}));
    EXPECT_EQ((std::vector<std::int32_t>(std::begin(v.winner), std::end(v.winner))),
              (std::vector<std::int32_t>{1, 0, 0, 0}));
}

// The game-flow words of a damaged data image are brought to their start at the reset (a thrower
// state that is none, which would hold the presentation; a count-up already done, totals shown,
// winners, a clock and a throw frame about to overflow), its scores and pieces into what the HUD
// can show, its radii and angles to numbers: the computers play the five throws, the count-up ends
// soon and the results panel shows the winners.
TEST_F(Mg11Test, ADamagedStartIsBroughtToItsMeaningsAndTheGamePlaysToItsResults) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    CatchVars& image = gCatchVarsImage;
    image.throwerState = 7;
    image.countDone = 1;
    image.totalsShown = 1;
    image.resultsUpdating = 1;
    image.keepMoving = 1;
    image.clock = kMost;
    image.throwFrame = kMost;
    image.bombCount = 3;
    image.blendFrame = -4;
    std::fill(std::begin(image.winner), std::end(image.winner), 1);
    // So close to the largest integer that a single catch of 100 would overflow it if the reset
    // let it through.
    std::fill(std::begin(image.score), std::end(image.score), kMost - 50);
    std::fill(std::begin(image.shownTotal), std::end(image.shownTotal), 1000000000);
    std::fill(std::begin(image.pendingPieces), std::end(image.pendingPieces), kMost);
    std::fill(&image.rowPieces[0][0], &image.rowPieces[0][0] + CATCH_PLAYERS * CATCH_ROW_ENTRIES, kMost);
    // A NaN compares false with both ends of a range, so a plain clamp by comparison could let it
    // pass. These values need a test of their own.
    image.radius[2] = std::numeric_limits<float>::quiet_NaN();
    image.angle[1] = std::numeric_limits<float>::infinity();
    image.ringAngle = std::numeric_limits<float>::quiet_NaN();
    mSession->humans = 0;
    Begin();
    const CatchVars& v = gCatchVars;
    EXPECT_EQ(v.throwerState, CATCH_THROWER_THROW);
    EXPECT_EQ((std::vector<std::int32_t>{v.countDone, v.totalsShown, v.resultsUpdating, v.keepMoving, v.clock,
                                         v.bombCount}),
              std::vector<std::int32_t>(6, 0));
    EXPECT_EQ(v.throwFrame, 200) << "the latest a throw comes";
    EXPECT_EQ(v.blendFrame, 0);
    for (int p = 0; p < CATCH_PLAYERS; ++p) {
        EXPECT_EQ(v.winner[p], 0) << p;
        EXPECT_EQ(v.score[p], 9999) << p;
        EXPECT_EQ(v.shownTotal[p], 9999) << p;
        EXPECT_EQ(v.pendingPieces[p], CATCH_BUNDLES * CATCH_BUNDLE_PIECES) << p;
        EXPECT_EQ(v.rowPieces[p][4], 99) << p;
        EXPECT_TRUE(std::isfinite(v.position[p][0]) && std::isfinite(v.position[p][1])) << p;
    }
    // A radius that is no number becomes the ring's radius. For the angles any finite value will
    // do, since every angle is a place on the ring.
    EXPECT_FLOAT_EQ(v.radius[2], CATCH_RING_RADIUS);
    EXPECT_TRUE(std::isfinite(v.ringAngle));
    ToPlay();
    ASSERT_TRUE(RunUntil([] { return gCatchWork.phase == CATCH_PHASE_RESULTS; }, 9000));
    EXPECT_NE(gCatchWork.panel.flags & MG_RESULT_SHOWN, 0u) << "the panel shows the winners";
    for (int p = 0; p < CATCH_PLAYERS; ++p) {
        EXPECT_EQ(v.shownTotal[p], v.score[p]) << p;
        // The 7000 is the most one player can add in a game: four throws of 1000 each and a triple
        // bundle of 30 pieces at 100. A score may therefore grow past the 9999 to which the reset
        // limits it.
        EXPECT_LE(v.score[p], 9999 + 7000) << p;
    }
}

TEST_F(Mg11Test, DemoPlayEndsAtTheCountUpWithoutTheResults) {
    mSession->kind = MG_KIND_DEMO;
    Begin();
    CatchVars& v = gCatchVars;
    gCatchWork.phase = CATCH_PHASE_TALLY;
    v.score[0] = 100;
    Frame();
    EXPECT_NE(gCatchWork.demo.flags & MG_DEMO_FADING, 0u) << "the fade-out begins with the count-up";
    // The test sets the screen's fade state itself in place of a fade running its course, and the
    // next frame leaves the game.
    Screen_SetFadeState(1);
    Frame();
    EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_EXIT);
    EXPECT_EQ(gCatchWork.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gCatchWork.panel.flags & MG_RESULT_SHOWN, 0u);
}

// With models the feint runs on the frames of the animation. Without them there is no animation to
// wait for, so each state lasts a single frame.
TEST_F(Mg11Test, AFeintPlaysTheThrowForwardPastFrameFourAndBackAndThePresentationEndsWithItsAnimation) {
    for (const bool models : {true, false}) {
        SCOPED_TRACE(models);
        Begin(models);
        ToPlay();
        CatchVars& v = gCatchVars;
        std::vector<std::int32_t> states;
        v.throwerState = CATCH_THROWER_FEINT;
        for (int f = 0; f < 20 && (states.empty() || v.throwerState != CATCH_THROWER_IDLE); ++f) {
            ThrowerFrame();
            states.push_back(v.throwerState);
        }
        if (models) {
            // Forward until frame 5 comes next, then back from 5 until frame -1 would.
            EXPECT_EQ(std::count(states.begin(), states.end(), CATCH_THROWER_FEINT), 5);
            // Six frames back, from 5 down to 0. With the five forward and the idle one that ends
            // the loop this makes 12, inside the limit of 20.
            EXPECT_EQ(std::count(states.begin(), states.end(), CATCH_THROWER_WITHDRAW), 6);
        } else {
            EXPECT_EQ(states, (std::vector<std::int32_t>{CATCH_THROWER_WITHDRAW, CATCH_THROWER_IDLE}));
        }
        v.throwerState = CATCH_THROWER_PRESENT;
        int frames = 0;
        while (v.throwerState == CATCH_THROWER_PRESENT && frames < 20) {
            ThrowerFrame();
            ++frames;
        }
        EXPECT_EQ(v.throwerState, CATCH_THROWER_IDLE);
        // The ninth frame is the one that finds the animation at its end and changes the state.
        // Without a model the first frame does so.
        EXPECT_EQ(frames, models ? 9 : 1) << "eight frames, the last one seen";
    }
}

TEST_F(Mg11Test, WithoutItsDataTheGameSaysSoAndLeavesAtOnce) {
    // Cleared once for both runs: neither entry may put data back. The outcome still depends on
    // the kind, 3 for demo play and 0 otherwise, so the caller can tell which way to go on.
    ClearMg11Tables();
    for (const std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{MG_KIND_DEMO}}) {
        mSession->kind = kind;
        // Google Test allows one capture of stderr at a time, so each pass has to fetch its text
        // before the next one starts.
        testing::internal::CaptureStderr();
        const std::uint32_t outcome = Minigame11_Main(0, mSession.get());
        EXPECT_EQ(
            testing::internal::GetCapturedStderr(),
            "[minigame] the quick-draw catch game's data is missing from the game data; it cannot run\n");
        EXPECT_EQ(outcome, kind == MG_KIND_DEMO ? 3u : 0u);
        EXPECT_EQ(gCatchWork.phase, CATCH_PHASE_EXIT);
    }
}

} // namespace
} // namespace KorvaneTest
