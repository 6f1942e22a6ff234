// Mini-game 10's computer seats with the test's table set (catch line 110, catch range 20) and
// drops placed by hand in seat 1's column: which drop a seat takes for its target, the lanes it asks
// for fruits and bombs (the avoid rate, two drops at one height, a bomb just above a fruit), its
// errors against the accuracy table, letting a target go with a new look-ahead, and the factors a
// round reset draws per level.

#include "Mg10Fixture.h"
#include "Mg10Tables.h"

#include "game/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

struct Placed {
    std::int32_t slot, kind, code;
    float y;
    std::int32_t judged = 0;
};

class Mg10CpuTest : public Mg10Test {
  protected:
    // Seat 0 human, seats 1 to 3 computers at level 3, accurate unless a case says otherwise.
    void BeginComputers() {
        mSession->humans = 0x1;
        mSession->level = 1;
        BeginPlay();
        for (auto& row : gMg10.tune.accuracy) {
            std::fill(std::begin(row), std::end(row), 100);
        }
    }
    // Seat 1's drops, on a lane of its own (0 none yet).
    static void Place(const std::vector<Placed>& drops, std::int32_t lane = MG10_LANE_CENTRE) {
        Mg10Game& g = gMg10;
        for (Mg10Drop& drop : g.drops[1]) {
            drop.kind = MG10_FREE;
        }
        for (const Placed& d : drops) {
            Mg10Drop& drop = g.drops[1][d.slot];
            drop.kind = d.kind;
            drop.laneCode = d.code;
            drop.judged = d.judged;
            drop.active = d.judged == 0 ? 1 : 0;
            g.dropObjs[1][d.slot].position.y = d.y;
        }
        g.players[1].lane = lane;
        g.players[1].target = -1;
    }
};

TEST_F(Mg10CpuTest, ASeatTakesTheLowestDropBetweenTheFloorAndItsLookAheadForItsTarget) {
    struct Case {
        const char* what;
        std::vector<Placed> drops;
        std::int32_t target, lane;
    };
    const std::int32_t F = MG10_FRUIT, B = MG10_BOMB;
    const Case cases[] = {
        {"above the look-ahead", {{0, F, MG10_POSE_RIGHT, 131.0f}}, -1, MG10_LANE_CENTRE},
        {"at the floor", {{0, F, MG10_POSE_RIGHT, 10.0f}}, -1, MG10_LANE_CENTRE},
        {"at the look-ahead", {{0, F, MG10_POSE_RIGHT, 130.0f}}, 0, MG10_LANE_RIGHT},
        {"a caught fruit falling on", {{4, F, MG10_POSE_LEFT, 60.0f, 1}}, 4, MG10_LANE_LEFT},
        {"the lower of two", {{0, F, MG10_POSE_RIGHT, 125.0f}, {1, F, MG10_POSE_LEFT, 120.0f}}, 1, MG10_LANE_LEFT},
        {"the later at one height", {{0, F, MG10_POSE_RIGHT, 120.0f}, {1, F, MG10_POSE_LEFT, 120.0f}}, 1,
         MG10_LANE_LEFT},
        {"a later one higher", {{0, F, MG10_POSE_LEFT, 115.0f}, {1, F, MG10_POSE_RIGHT, 125.0f}}, 0, MG10_LANE_LEFT},
        {"a bomb with the avoid rate 0", {{0, B, MG10_POSE_RIGHT, 120.0f}}, 0, MG10_LANE_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginComputers();
        gMg10.bombAvoidRate = 0;
        Place(c.drops);
        Mg10_ComputerStep(1);
        EXPECT_EQ(gMg10.players[1].target, c.target);
        EXPECT_EQ(gMg10.players[1].lane, c.lane);
    }
}

// Below the avoid rate a seat steps aside (the centre to the left, a side to the centre) unless
// another drop at the bomb's height decides: the third lane beside a second bomb, a fruit's lane.
TEST_F(Mg10CpuTest, ASeatStepsAsideFromABombByItsAvoidRateAndTheDropsBesideIt) {
    struct Case {
        const char* what;
        std::int32_t avoid;
        std::vector<Placed> drops;
        std::int32_t lane;
    };
    const std::int32_t F = MG10_FRUIT, B = MG10_BOMB;
    const Case cases[] = {
        {"avoid 0: into the bomb's lane", 0, {{0, B, MG10_POSE_CENTRE, 120.0f}}, MG10_LANE_CENTRE},
        {"avoid 101: the centre steps left", 101, {{0, B, MG10_POSE_CENTRE, 120.0f}}, MG10_LANE_LEFT},
        {"avoid 101: the right steps to the centre", 101, {{0, B, MG10_POSE_RIGHT, 120.0f}}, MG10_LANE_CENTRE},
        {"two bombs: the third lane", 101, {{0, B, MG10_POSE_CENTRE, 120.0f}, {1, B, MG10_POSE_LEFT, 120.0f}},
         MG10_LANE_RIGHT},
        {"a fruit beside: its lane", 101, {{0, F, MG10_POSE_RIGHT, 120.0f}, {1, B, MG10_POSE_LEFT, 120.0f}},
         MG10_LANE_RIGHT},
        {"a drop higher up changes nothing", 101, {{0, B, MG10_POSE_CENTRE, 120.0f}, {1, F, MG10_POSE_RIGHT, 140.0f}},
         MG10_LANE_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginComputers();
        gMg10.bombAvoidRate = c.avoid;
        gMg10.players[1].lookAhead = 50.0f;
        Place(c.drops, 0);
        Mg10_ComputerStep(1);
        EXPECT_EQ(gMg10.players[1].lane, c.lane);
    }
}

// Margin 1 of a unit of 10: a bomb of the fruit's lane less than 10 above it keeps the seat put.
TEST_F(Mg10CpuTest, ABombJustAboveAFruitInItsLaneKeepsTheSeatWhereItIs) {
    const struct {
        const char* what;
        std::int32_t bombCode;
        float bombY;
        std::int32_t lane;
    } cases[] = {
        {"within the margin", MG10_POSE_RIGHT, 125.0f, MG10_LANE_CENTRE},
        {"past the margin", MG10_POSE_RIGHT, 135.0f, MG10_LANE_RIGHT},
        {"in another lane", MG10_POSE_LEFT, 125.0f, MG10_LANE_RIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeginComputers();
        gMg10.tune.marginUnit = 10.0f;
        gMg10.players[1].bombMargin = 1.0f;
        gMg10.players[1].lookAhead = 50.0f;
        Place({{0, MG10_BOMB, c.bombCode, c.bombY}, {1, MG10_FRUIT, MG10_POSE_RIGHT, 120.0f}});
        Mg10_ComputerStep(1);
        EXPECT_EQ(gMg10.players[1].target, 1);
        EXPECT_EQ(gMg10.players[1].lane, c.lane);
    }
}

// x in 0..100 and y in 0..10 are drawn in that order; the seat errs, one lane code on, when the
// accuracy plus y is below x: never at 100 (nor at the largest accuracy the data can hold),
// whenever y < x at 0.
TEST_F(Mg10CpuTest, ASeatErrsToTheNextLaneWhenItsAccuracyAndADrawFallBelowAnother) {
    for (const std::int32_t accuracy : {0, 100, std::numeric_limits<std::int32_t>::max()}) {
        int errors = 0;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::to_string(accuracy) + " " + std::to_string(seed));
            BeginComputers();
            gMg10.tune.accuracy[3][gMg10.tier] = accuracy;
            Place({{0, MG10_FRUIT, MG10_POSE_CENTRE, 120.0f}}, 0);
            Random_SetSeed(seed);
            const auto x = static_cast<std::int32_t>(Random_Next() % 101);
            const auto y = static_cast<std::int32_t>(Random_Next() % 11);
            const bool errs = static_cast<std::int64_t>(accuracy) + y < x;
            errors += errs ? 1 : 0;
            Random_SetSeed(seed);
            Mg10_ComputerStep(1);
            EXPECT_EQ(gMg10.players[1].lane, errs ? MG10_LANE_LEFT : MG10_LANE_CENTRE);
        }
        if (accuracy == 0) {
            EXPECT_GT(errors, 0);
            EXPECT_LT(errors, 40);
        } else {
            EXPECT_EQ(errors, 0);
        }
    }
    // An error onto the bomb candidate's lane goes one further, unless that bomb is in slot 0; from
    // the right an error wraps to the centre.
    const struct {
        std::int32_t fruitCode, bombSlot, lane;
    } moves[] = {
        {MG10_POSE_CENTRE, 3, MG10_LANE_RIGHT},
        {MG10_POSE_CENTRE, 0, MG10_LANE_LEFT},
        {MG10_POSE_RIGHT, -1, MG10_LANE_CENTRE},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.bombSlot);
        BeginComputers();
        gMg10.tune.accuracy[3][gMg10.tier] = -200;
        gMg10.players[1].lookAhead = 50.0f;
        std::vector<Placed> drops = {{5, MG10_FRUIT, m.fruitCode, 120.0f}};
        if (m.bombSlot >= 0) {
            drops.insert(drops.begin(), Placed{m.bombSlot, MG10_BOMB, MG10_POSE_LEFT, 125.0f});
        }
        Place(drops, 0);
        Mg10_ComputerStep(1);
        EXPECT_EQ(gMg10.players[1].target, 5);
        EXPECT_EQ(gMg10.players[1].lane, m.lane);
    }
}

// Release factor 0.5: the target is followed down to 110 - 20 x 0.5; below it the seat lets go and
// takes a look-ahead that shrinks with the drops of column 0 in the air (eight here).
TEST_F(Mg10CpuTest, ASeatFollowsItsTargetToItsReleaseHeightThenTakesANewLookAhead) {
    const struct {
        std::int32_t level;
        float highest;
        std::int32_t step;
    } cases[] = {{1, 200.0f, 2}, {2, 150.0f, 2}, {3, 120.0f, 2}, {4, 80.0f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        BeginComputers();
        Mg10Game& g = gMg10;
        g.players[1].level = c.level;
        g.players[1].releaseFactor = 0.5f;
        for (int k = 0; k < 8; ++k) {
            g.drops[0][k].kind = MG10_FRUIT;
        }
        Place({{0, MG10_FRUIT, MG10_POSE_RIGHT, 100.0f}, {1, MG10_FRUIT, MG10_POSE_LEFT, 115.0f}});
        g.players[1].target = 0;
        Mg10_ComputerStep(1);
        EXPECT_EQ(g.players[1].target, 0) << "still followed at 100";
        EXPECT_EQ(g.players[1].lane, MG10_LANE_CENTRE);
        g.dropObjs[1][0].position.y = 99.0f;
        Mg10_ComputerStep(1);
        EXPECT_EQ(g.players[1].target, -1);
        EXPECT_EQ(g.players[1].lane, MG10_LANE_CENTRE) << "nothing else in that frame";
        const float lookAhead = g.players[1].lookAhead;
        EXPECT_LE(lookAhead, c.highest);
        EXPECT_GE(lookAhead, c.highest - 20.0f * static_cast<float>(c.step));
        EXPECT_EQ(static_cast<std::int32_t>(c.highest - lookAhead) % c.step, 0);
    }
}

TEST_F(Mg10CpuTest, ARoundResetDrawsEachComputerSeatsFactorsByItsLevelAndTheAcesRelease) {
    const struct {
        std::int32_t level;
        bool ace;
        float releaseLow, releaseHigh, marginLow, marginHigh;
    } cases[] = {
        {1, false, 0.2f, 0.4f, 0.3f, 0.6f}, {1, true, 0.01f, 0.01f, 0.3f, 0.6f}, {2, false, 0.5f, 1.0f, 0.5f, 1.0f},
        {3, false, 1.0f, 2.0f, 1.0f, 2.0f}, {4, false, 1.5f, 3.0f, 1.5f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level * 10 + (c.ace ? 1 : 0));
        BeginComputers();
        Mg10Game& g = gMg10;
        g.players[2].level = c.level;
        g.ace = c.ace ? 2 : 3;
        g.players[2].target = 7;
        g.players[2].lookAhead = 99.0f;
        Mg10_InitComputers();
        const Mg10Player& pl = g.players[2];
        EXPECT_EQ(pl.target, -1);
        EXPECT_FLOAT_EQ(pl.lookAhead, 20.0f);
        EXPECT_GE(pl.releaseFactor, c.releaseLow);
        EXPECT_LE(pl.releaseFactor, c.releaseHigh);
        EXPECT_GE(pl.bombMargin, c.marginLow);
        EXPECT_LT(pl.bombMargin, c.marginHigh);
    }
}

} // namespace
} // namespace KorvaneTest
