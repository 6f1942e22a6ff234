// Mini-game 10's drops, lanes and catching with the test's table set (lanes 10 apart, catch line
// 110, catch range 20) and scripted controllers: rows spawned alike in every column with the erase
// rate and the mirror, the rows' delays and the patterns' gaps, the pattern kinds, the two ends of
// play, the humans' lanes, bomb hits and their guard, the lanes' strictness, misses that splash,
// the four humans' speed-up, and a winner's fruits falling back into the basket.

#include "Mg10Fixture.h"
#include "Mg10Tables.h"

#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <vector>

namespace KorvaneTest {
namespace {

// Players 1 to 3 on the left, out of the way of the centre and the right.
void MoveOthersLeft() {
    for (int p = 1; p < 4; ++p) {
        Mg10_SetPose(p, MG10_POSE_LEFT);
        gMg10.players[p].lane = MG10_LANE_LEFT;
    }
}

void PlayFrom(const std::vector<std::uint8_t>& row) {
    gMg10.pattern = row.data();
    gMg10.patternEnd = row.data() + row.size();
}

TEST_F(Mg10Test, ARowSpawnsTheSameDropInEveryColumnAndBombsOnlyAboveTheEraseRate) {
    struct Case {
        const char* what;
        std::uint8_t lane, kind;
        std::int32_t eraseRate, mirror, random;
        std::int32_t expectKind, expectCode;
        float offset;
    };
    const Case cases[] = {
        {"a bomb at rate 100", 0, 1, 100, 0, 1, MG10_FREE, MG10_POSE_CENTRE, 0.0f},
        {"a bomb at rate -1", 0, 1, -1, 0, 1, MG10_BOMB, MG10_POSE_CENTRE, 0.0f},
        {"a fruit on the left", 1, 0, 100, 0, 1, MG10_FRUIT, MG10_POSE_LEFT, -50.0f},
        {"mirrored to the right", 1, 0, 100, 1, 1, MG10_FRUIT, MG10_POSE_RIGHT, 50.0f},
        {"mirrored to the left", 2, 0, 100, 1, 1, MG10_FRUIT, MG10_POSE_LEFT, -50.0f},
        {"the centre stays", 0, 0, 100, 1, 1, MG10_FRUIT, MG10_POSE_CENTRE, 0.0f},
        {"no mirror in table order", 1, 0, 100, 1, 0, MG10_FRUIT, MG10_POSE_LEFT, -50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginPlay();
        Mg10Game& g = gMg10;
        g.bombEraseRate = c.eraseRate;
        g.mirror = c.mirror;
        g.tune.randomPatterns = c.random;
        const std::vector<std::uint8_t> row = {c.lane, c.kind, 0, 3, 0, 0};
        PlayFrom(row);
        EXPECT_EQ(Mg10_SpawnRow(), 1) << "the end follows in the same frame";
        const std::int32_t slot = g.ring;
        EXPECT_EQ(slot, 1);
        for (int p = 0; p < 4; ++p) {
            const Mg10Drop& drop = g.drops[p][slot];
            EXPECT_EQ(drop.kind, c.expectKind) << p;
            EXPECT_EQ(drop.laneCode, c.expectCode) << p;
            EXPECT_EQ(drop.spin, g.drops[0][slot].spin) << "one draw for the row";
            EXPECT_FLOAT_EQ(g.dropObjs[p][slot].position.x, Mg10_ColumnX(p) + c.offset) << p;
            EXPECT_FLOAT_EQ(g.dropObjs[p][slot].position.y, 550.0f);
            EXPECT_EQ(g.dropObjs[p][slot].node.firstChild != nullptr, c.expectKind != MG10_FREE) << p;
        }
        EXPECT_EQ(g.remaining, c.expectKind == MG10_FRUIT ? 5 : 6) << "one fruit row counted";
        if (c.expectKind == MG10_BOMB) {
            EXPECT_FLOAT_EQ(g.dropObjs[0][slot].scale.x, 3.8f);
            EXPECT_EQ(g.drops[0][slot].spin, 0);
        }
    }
}

// Pattern A then B in table order, the clock at 39 and the first row due at 10: A's first two rows
// at frame 29, its third one interval (5.4) later at 35, where it ends; after a gap of two whole
// intervals (or the pattern interval of 20 when the divisor divides the patterns played) B's first
// row, its second in the next frame (delay 6) and its third one interval later.
TEST_F(Mg10Test, RowsFollowTheirDelaysAndEachPatternEndsWithItsGap) {
    struct Case {
        std::int32_t divisor;
        std::vector<int> frames;
        std::int32_t played;
    };
    const Case cases[] = {{4, {29, 29, 35, 45, 46, 50}, 2}, {1, {29, 29, 35, 55, 56}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        gMg10Data.randomPatterns = 0;
        gMg10Data.gapDivisors[2][0] = c.divisor;
        gMg10Data.gapDivisors[2][5] = c.divisor;
        BeginPlay();
        std::vector<int> frames;
        for (int f = 1; f <= 59; ++f) {
            const std::int32_t ring = gMg10.ring;
            Frame();
            for (std::int32_t r = ring; r != gMg10.ring; r = (r + 1) % MG10_DROPS) {
                frames.push_back(f);
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(gMg10.patternsPlayed, c.played);
    }
}

// The next pattern is the order's base at the position, moved on by the kind of the level and tier
// for the n-th pattern played.
TEST_F(Mg10Test, EachPatternKindPicksItsSlotFromTheOrdersBase) {
    struct Case {
        std::int32_t kind, n, offset;
    };
    const Case cases[] = {{0, 1, 0},  {1, 1, 20}, {2, 2, 40}, {3, 1, 20}, {3, 2, 0},  {4, 1, 40},
                          {4, 2, 20}, {5, 1, 20}, {5, 2, 40}, {5, 3, 0},  {7, 1, 0}};
    std::vector<std::vector<std::uint8_t>> slots(60, std::vector<std::uint8_t>(kMg10PatternA, kMg10PatternA + 12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.n);
        BeginPlay();
        Mg10Game& g = gMg10;
        for (int i = 0; i < 60; ++i) {
            gMg10Patterns[i] = slots[i].data();
            gMg10PatternBytes[i] = 12;
        }
        // Six remaining: tier 5; drop level 3.
        g.tune.patternKinds[2][5] = c.kind;
        g.order[0] = 3;
        g.patternsPlayed = c.n - 1;
        const std::vector<std::uint8_t> end = {3, 0, 0};
        PlayFrom(end);
        g.nextRowTime = 100.0f;
        Mg10_ScheduleDrops();
        EXPECT_EQ(g.tier, 5);
        EXPECT_EQ(g.pattern, gMg10Patterns[3 + c.offset]);
        EXPECT_EQ(g.orderPosition, 1);
        EXPECT_FLOAT_EQ(g.nextRowTime, 90.0f) << "a gap of two whole intervals";
    }
    // The position runs 0..18.
    BeginPlay();
    gMg10.orderPosition = 18;
    const std::vector<std::uint8_t> end = {3, 0, 0};
    PlayFrom(end);
    gMg10.nextRowTime = 100.0f;
    Mg10_ScheduleDrops();
    EXPECT_EQ(gMg10.orderPosition, 0);
}

// Random order plays on until the fruit rows are spent, then waits for 31 frames with nothing
// falling or flying (the round-end sound at the fifth); table order ends once nothing more can
// come, the table's end or the fruit rows spent, and nothing falls.
TEST_F(Mg10Test, PlayEndsOnceTheFruitRowsAreSpentOrTheTableIsPlayedAndNothingFalls) {
    struct Case {
        const char* what;
        std::int32_t random, rows, slots;
        std::size_t roundEndSounds;
    };
    const Case cases[] = {
        {"random order", 1, 2, 20, 1},
        {"the table's end", 0, 100, 2, 0},
        {"the rows spent in table order", 0, 2, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseMg10Tables(c.rows, c.slots);
        gMg10Data.randomPatterns = c.random;
        BeginPlay();
        ClearSounds();
        const int frames = FramesWhile(MG10_STATE_PLAY, {}, 3000);
        ASSERT_EQ(gMg10.state, MG10_STATE_RESULTS) << frames;
        EXPECT_EQ(Effects({MG10_SOUND_ROUND_END}).size(), c.roundEndSounds);
        for (int p = 0; p < 4; ++p) {
            for (const Mg10Drop& drop : gMg10.drops[p]) {
                EXPECT_EQ(drop.kind, MG10_FREE);
            }
        }
        if (c.random != 0) {
            EXPECT_EQ(gMg10.quiet, 31);
            EXPECT_EQ(gMg10.remaining, 0);
        }
    }
}

TEST_F(Mg10Test, AHumanTakesTheRightOrLeftLaneWithROrLAloneAndTheCentreOtherwise) {
    const struct {
        std::uint16_t held;
        std::int32_t lane, pose;
    } cases[] = {
        {0, MG10_LANE_CENTRE, MG10_POSE_CENTRE},       {PAD_BUTTON_R, MG10_LANE_RIGHT, MG10_POSE_RIGHT},
        {PAD_BUTTON_L, MG10_LANE_LEFT, MG10_POSE_LEFT},          {PAD_BUTTON_L | PAD_BUTTON_A, MG10_LANE_CENTRE, MG10_POSE_CENTRE},
        {PAD_BUTTON_L | PAD_BUTTON_R, MG10_LANE_CENTRE, MG10_POSE_CENTRE}, {PAD_BUTTON_R | PAD_BUTTON_Z, MG10_LANE_CENTRE, MG10_POSE_CENTRE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        BeginPlay();
        gPadStates[0].held = c.held;
        // The transition's animation is missing, so it has ended: the creature stands in the lane.
        StepPlayer(0);
        EXPECT_EQ(gMg10.players[0].lane, c.lane);
        EXPECT_EQ(gMg10.players[0].pose, c.pose);
    }
    // Without transitions the pose is the lane's at once; nothing moves while paused.
    BeginPlay();
    gMg10.tune.transitions = 0;
    gPadStates[0].held = PAD_BUTTON_R;
    gMg10.paused = 1;
    StepPlayer(0);
    EXPECT_EQ(gMg10.players[0].lane, 0);
    gMg10.paused = 0;
    StepPlayer(0);
    EXPECT_EQ(gMg10.players[0].pose, MG10_POSE_RIGHT);
}

// A bomb caught costs up to five fruits, thrown out in a fan; with nothing to lose it only sounds.
TEST_F(Mg10Test, ACaughtBombCostsUpToFiveFruitsAndAtScoreZeroOnlySounds) {
    const struct {
        std::int32_t score, after, thrown;
        std::vector<std::int32_t> sounds;
    } cases[] = {
        {0, 0, 0, {MG10_SOUND_BOMB}},
        {3, 0, 3, {MG10_SOUND_LOSE_FRUITS, MG10_SOUND_BOMB}},
        {8, 3, 5, {MG10_SOUND_LOSE_FRUITS, MG10_SOUND_BOMB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        BeginPlay();
        MoveOthersLeft();
        Mg10Game& g = gMg10;
        g.players[0].score = c.score;
        PutDrop(0, MG10_BOMB, MG10_POSE_CENTRE, 100.0f);
        ClearSounds();
        Mg10_FallAndCatch();
        const Mg10Player& pl = g.players[0];
        EXPECT_EQ(Effects(), c.sounds);
        EXPECT_EQ(pl.score, c.after);
        EXPECT_EQ(pl.pose, MG10_POSE_HIT);
        EXPECT_EQ(pl.poseBeforeHit, MG10_POSE_CENTRE);
        EXPECT_EQ(pl.lane, MG10_LANE_RIGHT);
        EXPECT_EQ(pl.bombGuard, 1);
        EXPECT_EQ(g.drops[0][0].judged, 1);
        EXPECT_EQ(g.drops[0][0].active, 0);
        EXPECT_EQ(g.drops[0][0].kind, MG10_BOMB) << "it falls on";
        int thrown = 0;
        for (int k = 0; k < MG10_SCATTER; ++k) {
            if (g.scatter[0][k].active != 0) {
                ++thrown;
                EXPECT_FLOAT_EQ(g.scatter[0][k].fanAngle,
                                static_cast<float>(thrown) * std::numbers::pi_v<float> / static_cast<float>(c.thrown + 1));
            }
        }
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(g.players[1].pose, MG10_POSE_LEFT) << "the left lane had no bomb";
    }
}

TEST_F(Mg10Test, DuringTheGuardASecondBombPassesAndIsCountedMissedBelowTheRange) {
    BeginPlay();
    MoveOthersLeft();
    Mg10Game& g = gMg10;
    g.players[0].score = 4;
    PutDrop(0, MG10_BOMB, MG10_POSE_CENTRE, 100.0f);
    Mg10_FallAndCatch();
    ASSERT_EQ(g.players[0].score, 0);
    // The hit animation is missing: it has ended, the creature is back in the centre, guarded.
    StepPlayer(0);
    ASSERT_EQ(g.players[0].pose, MG10_POSE_CENTRE);
    ASSERT_EQ(g.players[0].bombGuard, 2);
    g.players[0].score = 2;
    PutDrop(1, MG10_BOMB, MG10_POSE_CENTRE, 100.0f);
    ClearSounds();
    Mg10_FallAndCatch();
    EXPECT_EQ(g.drops[0][1].judged, 0);
    EXPECT_EQ(g.players[0].pose, MG10_POSE_CENTRE);
    EXPECT_TRUE(Effects().empty());
    Mg10_FallAndCatch();
    EXPECT_EQ(g.drops[0][1].judged, -1) << "below 110 - 20";
    EXPECT_EQ(g.players[0].score, 2);
    for (int f = 0; f < 29; ++f) {
        StepPlayer(0);
    }
    EXPECT_EQ(g.players[0].bombGuard, 0) << "the guard ends after 30 frames";
}

// Caught on its way from the centre to the right by a fruit of the right lane.
TEST_F(Mg10Test, MidTransitionACreatureMissesUnlessTheLanesAreStrictWhenItSnapsAndCatches) {
    const struct {
        std::int32_t strictness, judged, score, pose;
    } cases[] = {{0, 0, 0, MG10_POSE_CENTRE_TO_RIGHT}, {1, 1, 1, MG10_POSE_CATCH_RIGHT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strictness);
        BeginPlay();
        MoveOthersLeft();
        Mg10Game& g = gMg10;
        g.tune.laneStrictness = c.strictness;
        Mg10_SetPose(0, MG10_POSE_CENTRE_TO_RIGHT);
        g.players[0].lane = MG10_LANE_RIGHT;
        PutDrop(0, MG10_FRUIT, MG10_POSE_RIGHT, 100.0f);
        ClearSounds();
        Mg10_FallAndCatch();
        EXPECT_EQ(g.drops[0][0].judged, c.judged);
        EXPECT_EQ(g.players[0].score, c.score);
        EXPECT_EQ(g.players[0].pose, c.pose);
        EXPECT_EQ(Effects().size(), static_cast<std::size_t>(c.score));
        Mg10_FallAndCatch();
        EXPECT_EQ(g.drops[0][0].judged, c.judged == 0 ? -1 : 1);
    }
}

TEST_F(Mg10Test, ADropMissedByEveryPlayerSplashesInEveryColumnWithOneSound) {
    BeginPlay();
    Mg10Game& g = gMg10;
    PutDrop(0, MG10_FRUIT, MG10_POSE_RIGHT, -480.0f);
    ClearSounds();
    Mg10_FallAndCatch();
    Mg10_CleanUp();
    EXPECT_EQ(Effects(), (std::vector<std::int32_t>{MG10_SOUND_SPLASH}));
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(g.drops[p][0].kind, MG10_FREE);
        EXPECT_EQ(g.players[p].splashShown[0], 1);
        const SceneObject& splash = g.splashObjs[p][0];
        EXPECT_FLOAT_EQ(splash.position.x, Mg10_ColumnX(p) + 50.0f);
        EXPECT_FLOAT_EQ(splash.position.y, -460.0f);
        EXPECT_FLOAT_EQ(splash.position.z, 43.9f);
        EXPECT_FLOAT_EQ(splash.scale.x, 0.5f);
    }
    // Each frame's drawing ages the splash; the clean-up takes it once it is older than 10.
    for (int f = 0; f < 10; ++f) {
        Frame();
    }
    EXPECT_EQ(g.players[0].splashShown[0], 1);
    Frame();
    EXPECT_EQ(g.players[0].splashShown[0], 0);
    EXPECT_EQ(g.splashObjs[0][0].node.firstChild, nullptr);
}

// With four humans the drops speed up at 70 and 40 remaining when the lowest score keeps up with
// 80 % of the fruits so far; the pattern's end applies it.
TEST_F(Mg10Test, FourHumansKeepingUpSpeedTheDropsUpAtSeventyAndFortyRemaining) {
    struct Case {
        std::uint8_t humans;
        std::int32_t remaining;
        std::array<std::int32_t, 4> scores;
        std::int32_t speedUp, tier;
    };
    const Case cases[] = {
        {0xF, 70, {24, 30, 40, 100}, 1, 1}, {0xF, 70, {23, 30, 40, 100}, 0, 1}, {0xF, 40, {48, 60, 60, 60}, 1, 3},
        {0xF, 50, {100, 100, 100, 100}, 0, 2}, {0x7, 70, {24, 30, 40, 100}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining * 100 + c.scores[0]);
        mSession->humans = c.humans;
        BeginPlay();
        Mg10Game& g = gMg10;
        g.remaining = c.remaining;
        for (int p = 0; p < 4; ++p) {
            g.players[p].score = c.scores[p];
        }
        Mg10_ScheduleDrops();
        EXPECT_EQ(g.speedUp, c.speedUp);
        EXPECT_EQ(g.tier, c.tier);
    }
    // Applied at the pattern's end, a level faster (never past level 1).
    const struct {
        std::int32_t from, to;
        float acceleration;
    } levels[] = {{3, 2, 13.0f}, {1, 1, 17.0f}};
    for (const auto& l : levels) {
        BeginPlay();
        Mg10Game& g = gMg10;
        g.dropLevel = l.from;
        g.speedUp = 1;
        const std::vector<std::uint8_t> end = {3, 0, 0};
        PlayFrom(end);
        g.nextRowTime = 100.0f;
        Mg10_ScheduleDrops();
        EXPECT_EQ(g.dropLevel, l.to);
        EXPECT_FLOAT_EQ(g.acceleration, l.acceleration);
        EXPECT_EQ(g.speedUp, 0);
    }
}

TEST_F(Mg10Test, AWinnersThrownFruitsKeepItsScoreAndFallBackIntoTheBasketAsSplashes) {
    BeginPlay();
    Mg10Game& g = gMg10;
    Mg10_SetPose(0, MG10_POSE_WIN);
    g.players[0].score = 7;
    Mg10_LoseFruits(0);
    EXPECT_EQ(g.players[0].score, 7);
    ClearSounds();
    for (int f = 0; f < 100; ++f) {
        Mg10_UpdateScatter(0);
    }
    int splashes = 0;
    for (int k = 0; k < MG10_SPLASHES; ++k) {
        splashes += g.players[0].splashShown[k];
    }
    EXPECT_EQ(splashes, 5);
    EXPECT_EQ(Effects(), std::vector<std::int32_t>(5, MG10_SOUND_SPLASH));
    for (const Mg10Scatter& fruit : g.scatter[0]) {
        EXPECT_EQ(fruit.active, 0);
    }
}

// The fruits a bomb throws out take their time step from the data; one it leaves at 0, below 0 or
// not finite is the frame step, and a fruit that a step too small keeps in the air goes after ten
// seconds of frames: the round ends either way.
TEST_F(Mg10Test, FruitsABombThrowsOutComeDownWhateverTheirStepAndTheRoundEnds) {
    const struct {
        const char* what;
        std::int32_t fps;
        float step, used;
        int least, most;
    } cases[] = {
        {"the data's", 60, 1.0f, 1.0f, 0, 300},
        {"none", 60, 0.0f, 1.0f, 0, 300},
        {"below 0", 60, -1.0f, 1.0f, 0, 300},
        {"not a number", 60, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0, 300},
        {"infinite", 60, std::numeric_limits<float>::infinity(), 1.0f, 0, 300},
        {"too small to bring them down", 60, 1e-30f, 1e-30f, 600, 700},
        {"none at 50 a second", 50, 0.0f, 1.4f, 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFramesPerSecond(c.fps);
        UseMg10Tables(2);
        gMg10Data.scatterTimeStep = c.step;
        BeginPlay();
        Mg10Game& g = gMg10;
        EXPECT_FLOAT_EQ(g.tune.scatterTimeStep, c.used);
        g.players[0].score = 5;
        PutDrop(0, MG10_BOMB, MG10_POSE_CENTRE, 100.0f);
        Frame();
        ASSERT_EQ(g.players[0].pose, MG10_POSE_HIT);
        ASSERT_EQ(g.scatter[0][4].active, 1) << "five fruits thrown out";
        const int frames = FramesWhile(MG10_STATE_PLAY, {}, 1000);
        EXPECT_EQ(g.state, MG10_STATE_RESULTS);
        EXPECT_GE(frames, c.least);
        EXPECT_LE(frames, c.most);
    }
}

// A row interval of the data's own that is not a number, huge or below 0 would leave no further row
// ever due: the level's is used instead, up to ten times the slowest level's (80 at 60 frames a
// second).
TEST_F(Mg10Test, ARowIntervalThatWouldStopTheRowsGivesWayToTheLevelsAndTheRoundEnds) {
    const struct {
        const char* what;
        float interval, used;
    } cases[] = {
        {"the data's", 3.0f, 3.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 5.4f},
        {"huge", 1e30f, 5.4f},
        {"below 0", -1.0f, 5.4f},
        {"the longest", 80.0f, 80.0f},
        {"past the longest", 80.5f, 5.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseMg10Tables(6);
        gMg10Data.fallInterval = c.interval;
        BeginPlay();
        EXPECT_FLOAT_EQ(gMg10.rowInterval, c.used);
        FramesWhile(MG10_STATE_PLAY, {}, 1000);
        EXPECT_EQ(gMg10.state, MG10_STATE_RESULTS);
        EXPECT_EQ(gMg10.rowsSpawned, 6);
    }
}

// A pattern interval beyond ten seconds gives way to the gap of two row intervals, and a clock start
// beyond a million frames to one of a million: only the two clocks' difference counts, and clocks
// far from 0 would not count single frames.
TEST_F(Mg10Test, APatternIntervalOrClockStartBeyondItsBoundStillLetsTheRowsCome) {
    const struct {
        const char* what;
        std::int32_t patternInterval, clockStart;
    } cases[] = {
        {"a pattern interval past ten seconds", std::numeric_limits<std::int32_t>::max(), 10},
        {"a clock start of a billion frames", 20, 1 << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseMg10Tables(6);
        gMg10Data.fallInterval = 80.0f;
        gMg10Data.patternInterval = c.patternInterval;
        gMg10Data.clockStart = c.clockStart;
        // Every pattern's end waits for the pattern interval.
        for (auto& divisors : gMg10Data.gapDivisors) {
            std::fill(std::begin(divisors), std::end(divisors), 1);
        }
        BeginPlay();
        FramesWhile(MG10_STATE_PLAY, {}, 1000);
        EXPECT_EQ(gMg10.state, MG10_STATE_RESULTS);
        EXPECT_EQ(gMg10.rowsSpawned, 6);
    }
}

// The transition poses' speed and the throw-in's step the same way: one that is missing, not finite
// or past its bound (16 times the normal speed; a throw-in landing in one step) is the normal
// speed, or a throw-in landing half-way through its 20-frame fade.
TEST_F(Mg10Test, ATransitionSpeedOrThrowStepTheDataLeavesUnfitIsTheGamesOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float given, transition, throwStep;
    } cases[] = {
        {0.0f, 1.0f, 0.1f},  {-2.0f, 1.0f, 0.1f}, {nan, 1.0f, 0.1f},
        {1e10f, 1.0f, 0.1f}, {0.5f, 0.5f, 0.5f},  {16.0f, 16.0f, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        gMg10Data.transitionSpeed = c.given;
        gMg10Data.throwStep = c.given;
        Begin();
        EXPECT_FLOAT_EQ(gMg10.tune.transitionSpeed, c.transition);
        EXPECT_FLOAT_EQ(gMg10.tune.throwStep, c.throwStep);
        Mg10_IntroThrowSetup();
        for (int f = 0; f < 11; ++f) {
            Mg10_IntroThrow();
        }
        for (const Mg10Throw& t : gMg10.throws) {
            EXPECT_NE(t.reaction, 0) << "landed";
        }
    }
    // A transition speed below 1/65536 would truncate to no speed in 16.16 frames, a pose that
    // never ends: it is the normal speed too.
    const struct {
        float given, transition;
    } slow[] = {{1.0f / 131072.0f, 1.0f}, {1e-30f, 1.0f}, {1.0f / 65536.0f, 1.0f / 65536.0f}};
    for (const auto& c : slow) {
        SCOPED_TRACE(c.given);
        gMg10Data.transitionSpeed = c.given;
        Begin();
        EXPECT_FLOAT_EQ(gMg10.tune.transitionSpeed, c.transition);
    }
}

} // namespace
} // namespace KorvaneTest
