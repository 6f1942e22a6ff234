// Mini-game 9's computer players over the test's direction table: standing without items, the
// decision to head home by level and load, keeping home until the load is gone, the item chosen by
// level, and the direction that survives the hazards longest within the look-ahead, with the wider
// box of level 3 and the home strip's edge.

#include "Minigame09Fixture.h"
#include "Minigame09Tables.h"

#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace KorvaneTest {
namespace {

// Kind comes first so the cases read as kind, x, z; List reorders the fields for the game's entry,
// which starts with the position and ends with the kind.
struct Item {
    std::int32_t kind;
    float x, z;
};

// Replaces the game's item list, keeping the given order, which the level 3 choice depends on. The
// tests call it after Begin, and the items must fit the state's array because the count is not
// bounded here.
void List(const std::vector<Item>& items) {
    HaulState& s = gHaul.state;
    s.itemCount = 0;
    for (const Item& i : items) {
        s.items[s.itemCount++] = HaulItemEntry{i.x, i.z, {0, 0}, i.kind};
    }
}

// Works like List for hazards; an empty vector leaves the count at 0, which is the case without
// hazards.
void Hazards(const std::vector<HaulHazardEntry>& hazards) {
    HaulState& s = gHaul.state;
    s.hazardCount = 0;
    for (const HaulHazardEntry& h : hazards) {
        s.hazards[s.hazardCount++] = h;
    }
}

// The nine candidates of every set.
void Candidates(const std::vector<HaulVec2>& set) {
    // Writes the same nine directions into all four sets (entry 9 is the first one again), so a
    // chosen index means the same direction whichever set is read. The vector must hold
    // HAUL_CANDIDATES entries, or the lookup runs past its end.
    for (std::int32_t n = 0; n < 4 * HAUL_CANDIDATES; ++n) {
        const HaulVec2 v = set[static_cast<std::size_t>(n % HAUL_CANDIDATES)];
        gHaulDirections[n][0] = v.x;
        gHaulDirections[n][1] = v.z;
    }
}

TEST_F(HaulTest, WithoutAnItemAComputerThatIsNotHeadingHomeStandsStill) {
    for (std::uint8_t level = 0; level <= 3; ++level) {
        SCOPED_TRACE(static_cast<int>(level));
        mSession->level = level;
        Begin();
        // The stick and both outputs start away from zero, so the zeros expected below have to be
        // written by the call.
        gPadStates[0].x = 30.0f;
        gPadStates[0].y = -30.0f;
        float dx = -1.0f, dz = -1.0f;
        HaulPlayer_ReadControls(0, &dx, &dz);
        EXPECT_EQ(dx, 0.0f);
        EXPECT_EQ(dz, 0.0f);
        EXPECT_EQ(gHaul.state.home[0], 0);
        EXPECT_EQ(gHaul.state.lookAhead, level == 3 ? 130 : 1) << "the level read afresh";
        // With no item the result is negative, which cannot be mistaken for the squared distance
        // returned when there is a target.
        EXPECT_EQ(HaulCpu_PickTarget(0), -100.0f);
    }
}

TEST_F(HaulTest, AComputerHeadsHomeByItsLevelAndLoadAndAtLevelThreeAfterItsThirtySecondFrame) {
    struct Case {
        std::uint8_t level;
        std::int32_t slots;
        // The frame it heads home in, 0 for never within 40.
        std::int32_t home;
    };
    // An empty load never sends the computer home. Levels 0 and 1 go at once with the loads tried
    // here, level 2 from three slots and level 3 with five; the smaller loads of levels 2 and 3
    // wait until the 32nd call.
    const Case cases[] = {
        {0, 4, 1}, {1, 5, 1}, {2, 4, 1}, {3, 5, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 1},
        {2, 1, 32}, {2, 2, 32}, {3, 1, 32}, {3, 3, 32}, {0, 0, 0}, {3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << static_cast<int>(c.level) << ", " << c.slots << " slots");
        mSession->level = c.level;
        Begin();
        List({{0, 0.0f, 135.0f}});
        gHaul.state.slots[0] = c.slots;
        std::int32_t home = 0;
        for (std::int32_t f = 1; f <= 40 && home == 0; ++f) {
            HaulCpu_ReadStick(0);
            home = gHaul.state.home[0] == 1 ? f : 0;
        }
        EXPECT_EQ(home, c.home);
    }
    // Less than three seconds left: at once.
    mSession->level = 3;
    Begin();
    List({{0, 0.0f, 135.0f}});
    gHaul.state.slots[0] = 1;
    // One tick short of three seconds. A single slot at level 3 would otherwise wait for the 32nd
    // call, so going home on the first one can only come from the clock.
    gHaul.state.clock = 3 * gHaul.t - 1;
    HaulCpu_ReadStick(0);
    EXPECT_EQ(gHaul.state.home[0], 1);
    // Home on the left half: the left home set's first candidate, straight down the field.
    EXPECT_FLOAT_EQ(gPadStates[0].x, 0.0f);
    EXPECT_FLOAT_EQ(gPadStates[0].y, 64.0f);
}

TEST_F(HaulTest, FramesBusyWithACatchDoNotCountTowardsTheWait) {
    mSession->level = 3;
    Begin();
    PlaceAway();
    HaulState& s = gHaul.state;
    s.slots[0] = 1;
    // Even if all ten steps below were counted, the wait would reach just 30, short of the 32nd
    // frame that starts the way home and clears it.
    s.wait[0] = 20;
    s.action[0] = HAUL_ACTION_CATCH;
    s.counter[0] = 10;
    for (std::int32_t f = 0; f < 9; ++f) {
        HaulPlayer_StepAll();
    }
    EXPECT_EQ(s.wait[0], 20);
    // The tenth step uses up the counter of 10 and already steers, so the wait grows in that same
    // frame.
    HaulPlayer_StepAll();
    EXPECT_EQ(s.wait[0], 21) << "steering again";
}

TEST_F(HaulTest, HeadingHomeLastsUntilTheLoadIsGoneThenTheComputerGoesForItemsAgain) {
    mSession->level = 2;
    Begin();
    HaulState& s = gHaul.state;
    s.pos[0] = HaulVec2{-50.0f, 0.0f};
    List({{1, -20.0f, 40.0f}});
    // Two slots at level 2 would not start the way home on the first call, so staying on it shows
    // that the flag is kept while there is a load.
    s.home[0] = 1;
    s.slots[0] = 2;
    s.wait[0] = 5;
    HaulCpu_ReadStick(0);
    EXPECT_EQ(s.home[0], 1);
    EXPECT_EQ(s.wait[0], 0) << "cleared while heading home";
    EXPECT_FLOAT_EQ(gPadStates[0].y, 64.0f);
    s.slots[0] = 0;
    HaulCpu_ReadStick(0);
    EXPECT_EQ(s.home[0], 0);
    // Straight at the item 30 across and 40 on: (30, 40) / 50 x 64, the stick's y against z.
    EXPECT_FLOAT_EQ(gPadStates[0].x, 38.4f);
    EXPECT_FLOAT_EQ(gPadStates[0].y, -51.2f);
    EXPECT_FLOAT_EQ(s.cpuTarget[0].x, -20.0f);
    // The game writes the raw offset to the item, (30, 40), into the first candidate of both
    // target sets; only the stick gets it scaled to a length of 64.
    EXPECT_FLOAT_EQ(gHaulDirections[HAUL_SET_TARGET_LEFT][0], 30.0f);
    EXPECT_FLOAT_EQ(gHaulDirections[HAUL_SET_TARGET_RIGHT][1], 40.0f);
}

TEST_F(HaulTest, TheItemAComputerGoesForFollowsItsLevelsRule) {
    // Kinds 0, 1, 2, 3 are worth 10, 20, 30, 110.
    const std::vector<Item> spread = {{1, 0, 100}, {0, 0, 120}, {2, 0, 130}, {3, 0, 140}};
    struct Case {
        const char* what;
        std::uint8_t level;
        std::vector<Item> items;
        // The kind carried last (-1 nothing) and delivered last (-1 nothing).
        std::int32_t carried, delivered;
        float z;
    };
    // At level 3 the list order matters. Preferring 10, the search starts with kind 0 at 120,
    // takes kind 2 at 100 because it is nearer, then refuses kind 0 at 90 because the best is now
    // worth 30. In the last case it starts with kind 2 at 90, refuses the nearer kind 0 at 80 and
    // takes kind 3 at 120 for its 110 points.
    const Case cases[] = {
        {"level 0: the fewest points", 0, spread, -1, -1, 120},
        {"level 1: the nearest", 1, spread, -1, -1, 100},
        {"level 2: the most points", 2, spread, -1, -1, 140},
        {"level 3 preferring nothing: as level 2", 3, spread, -1, -1, 140},
        {"level 3 carrying 20 points: as level 2", 3, spread, 1, -1, 140},
        {"level 3 preferring 10: nearer while the best is worth 10", 3, {{0, 0, 120}, {2, 0, 100}, {0, 0, 90}}, 0, -1,
         100},
        {"level 3 preferring 10 by its last delivery: more only from a best of other worth", 3,
         {{2, 0, 90}, {0, 0, 80}, {3, 0, 120}}, -1, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSession->level = c.level;
        Begin();
        HaulState& s = gHaul.state;
        s.pos[0] = HaulVec2{0.0f, 0.0f};
        if (c.carried >= 0) {
            ASSERT_EQ(HaulLoad_Add(0, c.carried), 1);
        }
        if (c.delivered >= 0) {
            s.delivered[0][0] = c.delivered;
            s.deliveredCount[0] = 1;
        }
        List(c.items);
        // The player stands at the origin and the items have x 0, so the squared distance is z
        // squared: 120 gives 14400.
        EXPECT_FLOAT_EQ(HaulCpu_PickTarget(0), c.z * c.z);
        EXPECT_FLOAT_EQ(s.cpuTarget[0].z, c.z);
    }
}

TEST_F(HaulTest, TheComputerTakesTheFirstSafeDirectionOrTheOneThatStaysSafeLongest) {
    struct Case {
        const char* what;
        std::uint8_t level;
        std::int32_t home;
        HaulVec2 at;
        std::vector<HaulVec2> set;
        std::vector<HaulHazardEntry> hazards;
        std::int32_t chosen;
    };
    const HaulVec2 left{-1, 0}, right{1, 0}, still{0, 0}, down{0, -1}, up{0, 1};
    // The chosen value is an index into the nine candidates, and a tie goes to the earlier one:
    // both steps right survive to frame 32, and 2 is taken, not 3. Standing still, the gap of 100
    // shrinks by 9 a frame to 37 after seven frames and 28 after eight, when the hazard hits. In
    // the box cases candidate 0 is the risky one and the others lead away, so 0 means outside the
    // box and 1 inside.
    const Case cases[] = {
        {"no hazard: the first", 3, 0, {-100, 0}, {left, still, right, right, left, left, left, left, left}, {}, 0},
        // Caught up by a hazard at 9 a frame: towards it at 4, standing at 8, running away at 32.
        {"every one hit: the longest survivor", 3, 0, {-100, 0},
         {left, still, right, right, left, left, left, left, left}, {{-200, 0, 9, {0, 0}}}, 2},
        {"30 across at level 2: outside the box", 2, 0, {-100, 0}, {still, left, left, left, left, left, left, left, left},
         {{-70, 0, 0, {0, 0}}}, 0},
        {"30 across at level 3: inside its wider box", 3, 0, {-100, 0},
         {still, left, left, left, left, left, left, left, left}, {{-70, 0, 0, {0, 0}}}, 1},
        {"25 along at level 2: outside", 2, 0, {-100, 0}, {still, down, down, down, down, down, down, down, down},
         {{-100, 25, 0, {0, 0}}}, 0},
        {"25 along at level 3: inside", 3, 0, {-100, 0}, {still, down, down, down, down, down, down, down, down},
         {{-100, 25, 0, {0, 0}}}, 1},
        {"on the way to an item the home strip is never in danger", 0, 0, {0, -145},
         {down, up, up, up, up, up, up, up, up}, {{-12, -158, 0, {0, 0}}}, 0},
        {"just above the home strip the same step is hit", 0, 0, {0, -140}, {down, up, up, up, up, up, up, up, up},
         {{-12, -158, 0, {0, 0}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSession->level = c.level;
        Begin();
        HaulState& s = gHaul.state;
        s.pos[0] = c.at;
        // The direction is asked for directly, without the control read that sets the look-ahead
        // from the level, so the same values are set by hand.
        s.lookAhead = c.level == 3 ? 130 : 1;
        Candidates(c.set);
        Hazards(c.hazards);
        EXPECT_EQ(HaulCpu_ChooseDirection(0, c.home), c.chosen);
        EXPECT_EQ(s.hazardCount, static_cast<std::int32_t>(c.hazards.size())) << "the list itself untouched";
    }
}

} // namespace
} // namespace KorvaneTest
