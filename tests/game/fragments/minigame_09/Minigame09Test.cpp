// Mini-game 9's flow, items, loads and scoring over the library's screens with a table set of the
// test's own and recorded sounds: the clock and its sounds at both frame rates with the spawn
// windows, catching and absorbing, the load and the full-load sign, deposits and throws into the
// bins, the chain scoring, the far edge filling up, the end of play with what is still under way,
// the tally and its winners, and the full record table.

#include "Minigame09Fixture.h"
#include "Minigame09Tables.h"

#include "game/fragments/minigame_library/MgDemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// An age of 1 after a play step marks an object made in that step. The pool's size would not do
// for hazards, which stay on the field from frame to frame.
std::int32_t NewObjects(const MgObjPool& pool) {
    std::int32_t n = 0;
    for (const MgObj* obj = pool.head; obj != nullptr; obj = obj->next) {
        n += obj->age == 1 ? 1 : 0;
    }
    return n;
}

// Every item, record and spawn cell freed, as if all had been caught.
void EmptyTheField() {
    // Pool, records, cells and count describe the same items and have to be emptied together; a
    // cell left marked would go on blocking spawns for an item that is gone.
    MgObj_FreeAll(&gHaul.itemPool);
    std::memset(gHaul.records, 0, sizeof gHaul.records);
    std::memset(gHaul.spawnCells, 0, sizeof gHaul.spawnCells);
    gHaul.state.itemsOnField = 0;
}

// A failed ASSERT leaves this helper but not the test that called it, which then goes on with a
// smaller load.
void Carry(std::int32_t p, std::initializer_list<std::int32_t> kinds) {
    for (const std::int32_t k : kinds) {
        ASSERT_EQ(HaulLoad_Add(p, k), 1);
    }
}

TEST_F(HaulTest, SixtySecondsOfGameFramesWithTheBeepsAndTheSpawningWindowsAtBothRates) {
    for (const std::int32_t fps : {60, 50}) {
        SCOPED_TRACE(fps);
        // The game runs one frame for two of the display's, so a second is 30 or 25 frames.
        const std::int32_t t = fps == 60 ? 30 : 25;
        SetFramesPerSecond(fps);
        Begin();
        EXPECT_EQ(gHaul.t, t);
        EXPECT_EQ(gHaul.state.clock, 60 * t) << "1,800 frames at 60 Hz, 1,500 at 50 Hz";
        EXPECT_FLOAT_EQ(gHaul.catchRadius, fps == 60 ? 19.35f : 20.1f);
        EXPECT_FLOAT_EQ(gHaul.bodyRadius, fps == 60 ? 11.85f : 11.1f);
        PlaceAway();
        std::vector<std::pair<std::int32_t, std::int32_t>> beeps;
        std::int32_t itemFrames = 0, lastItem = INT_MAX, firstHazard = INT_MIN, lastHazard = INT_MAX, hazards = 0;
        while (gHaul.state.clock >= 0 && gHaul.tally == 0) {
            // Read before the step, which counts the clock down. Beeps are noted with this value,
            // spawns with the one after it, left - 1.
            const std::int32_t left = gHaul.state.clock;
            mEffects.clear();
            // Without this the far edge would fill up and spawning would stop for lack of room,
            // hiding the window that the test measures.
            EmptyTheField();
            Haul_PlayStep();
            for (const std::int32_t id : Effects({HAUL_SOUND_SECONDS_LEFT, HAUL_SOUND_TIME_UP})) {
                beeps.emplace_back(id, left);
            }
            if (NewObjects(gHaul.itemPool) != 0) {
                ++itemFrames;
                lastItem = left - 1;
            }
            if (const std::int32_t n = NewObjects(gHaul.hazardPool); n != 0) {
                hazards += n;
                // The clock runs down, so the largest value belongs to the first hazard and the
                // latest one written to the last.
                firstHazard = std::max(firstHazard, left - 1);
                lastHazard = left - 1;
            }
        }
        EXPECT_EQ(beeps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{HAUL_SOUND_SECONDS_LEFT, 3 * t},
                                                                               {HAUL_SOUND_SECONDS_LEFT, 2 * t},
                                                                               {HAUL_SOUND_SECONDS_LEFT, t},
                                                                               {HAUL_SOUND_TIME_UP, 0}}));
        // Items come at clocks 60t - 1 down to 3t + 1, which makes 57t - 1 frames: 1,709 at 60 Hz
        // and 1,424 at 50 Hz.
        EXPECT_EQ(itemFrames, 57 * t - 1) << "an item a frame while more than three seconds are left";
        EXPECT_EQ(lastItem, 3 * t + 1);
        EXPECT_GT(hazards, 5);
        EXPECT_LT(firstHazard, 59 * t) << "none in the first second";
        EXPECT_GT(lastHazard, 3 * t) << "none in the last three";
        EXPECT_EQ(gHaul.tally, 1) << "nothing under way: the tally at once";
        EXPECT_EQ(gHaul.state.clock, 0);
    }
}

TEST_F(HaulTest, AnItemInFrontAndInReachIsTakenUnlessSomethingHoldsTheCarrierBack) {
    struct Case {
        const char* what;
        std::int16_t facing;
        std::int32_t slots, action, counter;
        bool caught;
        float z;
    };
    // An item moves 3 towards the players in a frame, from 150 to 147. A player in reach that
    // cannot take it stops it at 150, except while depositing, when it passes. A facing of 0x7000
    // is nearly a half turn away from the far edge.
    const Case cases[] = {
        {"facing it", 0, 0, 0, 0, true, 147.0f},
        {"facing away: held back", 0x7000, 0, 0, 0, false, 150.0f},
        {"no room: held back", 0, 5, 0, 0, false, 150.0f},
        {"knocked down: held back", 0, 0, HAUL_ACTION_KNOCKED, 5, false, 150.0f},
        {"depositing: it slides by", 0, 0, HAUL_ACTION_DEPOSIT, 5, false, 147.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        PlaceAway();
        HaulState& s = gHaul.state;
        s.pos[2] = HaulVec2{0.0f, 120.0f};
        s.facing[2] = c.facing;
        s.slots[2] = c.slots;
        s.action[2] = c.action;
        s.counter[2] = c.counter;
        MgObj* item = AddItem(0, 0.0f, 150.0f);
        Haul_UpdatePools();
        const HaulRecord* rec = static_cast<HaulRecord*>(item->extra);
        EXPECT_EQ(rec->caught, c.caught ? 1 : 0);
        EXPECT_FLOAT_EQ(item->node.position.z, c.z);
        ASSERT_EQ(s.itemCount, 1);
        // The list is built before the items move, so it still says 150 where the node already
        // stands at 147.
        EXPECT_FLOAT_EQ(s.items[0].z, 150.0f) << "listed where the frame began";
        if (c.caught) {
            EXPECT_EQ(rec->owner, 2);
            EXPECT_EQ(s.action[2], HAUL_ACTION_CATCH);
            EXPECT_EQ(s.counter[2], HAUL_CATCH_FRAMES);
        }
    }
}

TEST_F(HaulTest, ACaughtItemRisesOntoTheBackJoinsTheLoadAtTwelveAndGoesAfterTwentyFive) {
    Begin();
    PlaceAway();
    HaulState& s = gHaul.state;
    s.pos[1] = HaulVec2{0.0f, 110.0f};
    // Kind 1 takes 2 slots and leaves exactly the 3 that kind 2 needs, so the catch also fills the
    // load.
    Carry(1, {1});
    s.wait[1] = 9;
    MgObj* item = AddItem(2, 0.0f, 135.0f);
    const auto* rec = static_cast<const HaulRecord*>(item->extra);
    // Marks more cells than the item owns, 150 to 189, so that the checks at the end can tell
    // freeing its own cells from freeing too many.
    std::fill(gHaul.spawnCells + 150, gHaul.spawnCells + 190, std::uint8_t{1});
    Haul_UpdatePools();
    ASSERT_EQ(rec->caught, 1);
    EXPECT_EQ(s.wait[1], 0) << "a catch restarts the computer's wait";
    // The update above made the catch, so the ages here count the updates after it. The slots go
    // from 2 to 5 at age 12, well before the item has vanished.
    for (std::int32_t age = 1; age <= 26; ++age) {
        mEffects.clear();
        Haul_UpdatePools();
        EXPECT_EQ(s.slots[1], age >= 12 ? 5 : 2) << age;
        if (age >= 9 && age <= 17) {
            // The nine scales cover ages 9 to 17, from 1.0 down to 0.2, and shrink height and size
            // alike: at age 17 the height is 0.2 x -11.11 = -2.22.
            const float t = gHaulAbsorbScales[age - 9];
            EXPECT_FLOAT_EQ(item->node.position.y, t * -100.0f / 9.0f) << age;
            EXPECT_FLOAT_EQ(item->node.scale.x, t * 2.0f / 9.0f) << age;
        }
        EXPECT_EQ(rec->inUse, age < 26 ? 1 : 0) << age;
    }
    // The list is cleared before each update, so this is the sound of age 26 alone, the frame in
    // which the record is freed.
    EXPECT_EQ(Effects(), (std::vector<std::int32_t>{HAUL_SOUND_ABSORBED + 4})) << "five slots carried";
    EXPECT_EQ(s.itemsOnField, 0);
    // Kind 2's 6 cells each side and 8 more around its centre at 170 are free again.
    EXPECT_TRUE(std::all_of(gHaul.spawnCells + 156, gHaul.spawnCells + 184, [](std::uint8_t c) { return c == 0; }));
    EXPECT_EQ(gHaul.spawnCells[155], 1);
    EXPECT_EQ(gHaul.spawnCells[184], 1);
    EXPECT_EQ(gHaul.signPool.used, 1) << "the full-load sign";
}

TEST_F(HaulTest, TheLoadTakesFiveSlotsOrFiveItemsGivesItsOldestFirstAndTheSignShowsAFullLoad) {
    Begin();
    PlaceAway();
    HaulState& s = gHaul.state;
    // An empty load gives -1, which no kind uses.
    EXPECT_EQ(HaulLoad_Pop(0), -1);
    // Kind 1 goes in first and has to come out first below. With kind 0 the two fill 3 slots, so
    // kind 2 would need a sixth and is refused.
    Carry(0, {1, 0});
    EXPECT_EQ(HaulLoad_Add(0, 2), 0) << "2 + 1 + 3 slots";
    Carry(0, {0, 0});
    EXPECT_EQ(s.slots[0], 5);
    // One of kind 1 and three of kind 0: 1.0 + 3 x 0.5.
    EXPECT_FLOAT_EQ(s.load[0], 2.5f);
    EXPECT_EQ(s.lastCaught[0], 0);
    ASSERT_EQ(gHaul.signPool.used, 1);
    MgObj* sign = gHaul.signPool.head;
    for (std::int32_t f = 0; f < 25; ++f) {
        Haul_UpdatePools();
        // Grows by a twentieth a frame from zero and stands at full size from f = 20 on.
        EXPECT_FLOAT_EQ(sign->node.scale.x, std::min(0.05f * static_cast<float>(f), 1.0f)) << f;
    }
    EXPECT_FLOAT_EQ(sign->node.position.x, s.pos[0].x);
    EXPECT_FLOAT_EQ(sign->node.position.y, 82.0f);
    EXPECT_EQ(HaulLoad_Pop(0), 1);
    EXPECT_EQ(s.slots[0], 3);
    // The sign goes in the pool update after the load stops being full, not in the pop itself.
    Haul_UpdatePools();
    EXPECT_EQ(gHaul.signPool.used, 0) << "gone with the first item thrown or dropped";
    EXPECT_EQ(HaulLoad_Pop(0), 0);
    EXPECT_EQ(HaulLoad_Pop(0), 0);
    EXPECT_EQ(HaulLoad_Pop(0), 0);
    EXPECT_EQ(HaulLoad_Pop(0), -1);
    EXPECT_EQ(s.slots[0], 0);

    // Five one-slot items are five items, the ring's limit, whatever their slots.
    gHaulItemKinds[4].slots = 0;
    // Kind 4 takes no slots now, so the sixth item can be refused by the ring's count alone.
    Carry(3, {4, 4, 4, 4, 4});
    EXPECT_EQ(HaulLoad_Add(3, 4), 0);
    EXPECT_EQ(s.ring[3].count, 5);
}

TEST_F(HaulTest, InTheHomeStripADepositThrowsUpToFourItemsIntoTheBinAndStartsAgainWithWhatIsLeft) {
    Begin();
    PlaceAway();
    HaulState& s = gHaul.state;
    // Far enough back for the home strip, in front of player 1's own bin at x = -40. Standing
    // there with a load is enough to start the deposit; no pad is touched.
    s.pos[1] = HaulVec2{-40.0f, -145.0f};
    Carry(1, {0, 0, 0, 0, 0});
    std::vector<std::int32_t> throwFrames;
    for (std::int32_t f = 0; f < 60 && s.ring[1].count > 0; ++f) {
        const std::int32_t before = s.ring[1].count;
        mEffects.clear();
        HaulPlayer_StepAll();
        Haul_UpdatePools();
        if (f == 0) {
            EXPECT_EQ(s.action[1], HAUL_ACTION_DEPOSIT);
            EXPECT_EQ(s.counter[1], HAUL_DEPOSIT_FRAMES);
        }
        // A shorter ring is the sign of a throw in this frame, and the throw sound has to come in
        // that same frame, once.
        if (s.ring[1].count < before) {
            throwFrames.push_back(f);
            EXPECT_EQ(Effects({HAUL_SOUND_THROW}), std::vector<std::int32_t>{HAUL_SOUND_THROW});
        }
    }
    // Counters 36, 29, 22 and 15 of the first deposit, then 36 of the next one.
    EXPECT_EQ(throwFrames, (std::vector<std::int32_t>{5, 12, 19, 26, 45}));
    // The players are no longer stepped; these frames just let the last throw reach the bin.
    for (std::int32_t f = 0; f < 40; ++f) {
        Haul_UpdatePools();
    }
    EXPECT_EQ(s.deliveredCount[1], 5);
    // Five of a kind in a row land at one to five times 10 points, 150 together.
    EXPECT_EQ(s.score[1], 10 * (1 + 2 + 3 + 4 + 5));
    EXPECT_EQ(s.throwsInFlight, 0);
}

TEST_F(HaulTest, AThrowFliesAlongXThenYThenZInStepsOfEightAndLandsInItsOwnersBin) {
    Begin();
    PlaceAway();
    // Puts the start 30 to the right of the bin at x = -40, a distance that is no multiple of 8,
    // so the last step across is cut short.
    gHaul.state.pos[1].x = -10.0f;
    HaulThrow_Spawn(1, 2);
    ASSERT_EQ(gHaul.throwPool.used, 1);
    const SceneObject& node = gHaul.throwPool.head->node;
    EXPECT_FLOAT_EQ(node.position.z, -183.33f) << "kinds 1 and 2 start further back";
    std::vector<Vec3f> path;
    // The position is noted after each update, the landing one included, so the path has one entry
    // for each frame of flight.
    for (std::int32_t f = 0; f < 20 && gHaul.throwPool.used != 0; ++f) {
        Haul_UpdatePools();
        path.push_back(node.position);
        EXPECT_EQ(gHaul.state.throwsInFlight, gHaul.throwPool.used);
    }
    // 30 across in four steps, 50/9 down in one, 16.67 back in three.
    ASSERT_EQ(path.size(), 8u);
    // Three full steps of 8 end at -34 and the last is cut to 6, so the throw stops on the bin's
    // line instead of passing it.
    const float xs[] = {-18.0f, -26.0f, -34.0f, -40.0f};
    for (int f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(path[f].x, xs[f]) << f;
        EXPECT_FLOAT_EQ(path[f].z, -183.33f) << f;
    }
    EXPECT_FLOAT_EQ(path[4].y, 0.0f);
    // The first step back, 8 from -183.33; two more, to -199.33 and then to -200, end the flight.
    EXPECT_FLOAT_EQ(path[5].z, -191.33f);
    EXPECT_EQ(gHaul.state.deliveredCount[1], 1);
    EXPECT_EQ(gHaul.state.score[1], HaulPoints(2));
    // The throw held a record while it flew and has given it back on landing.
    EXPECT_TRUE(std::none_of(std::begin(gHaul.records), std::end(gHaul.records),
                             [](const HaulRecord& r) { return r.inUse != 0; }));
}

TEST_F(HaulTest, LandingsOfOneKindInARowMultiplyItsPointsUpToFiveTimes) {
    struct Case {
        const char* what;
        std::int32_t start;
        std::vector<std::int32_t> kinds;
        std::int32_t score, chain, popup;
        std::vector<std::int32_t> effects;
    };
    const std::int32_t a = HaulPoints(0), b = HaulPoints(1), c = HaulPoints(3);
    // The chain counts repeats, so the factor is the chain plus one, and it stops growing at 4. In
    // the first case 10 x (1 + 2 + 3) and 20 x (1 + 2) make 120. A new kind sets the chain and its
    // popup to 0, while a repeat sets the popup to 30. Near the top, 99,990 + 10 would pass the
    // limit and is held at 99,999.
    const Case cases[] = {
        {"A A A B B: A x 6 and B x 3", 0, {0, 0, 0, 1, 1}, 6 * a + 3 * b, 1, 30,
         {HAUL_SOUND_LAND, 36630, 36631, HAUL_SOUND_LAND_SMALL, 36630}},
        {"a sixth in a row still x 5", 0, {3, 3, 3, 3, 3, 3}, c * (1 + 2 + 3 + 4 + 5 + 5), 4, 30,
         {HAUL_SOUND_LAND, 36630, 36631, 36632, 36633, 36633}},
        {"another kind breaks the chain", 0, {0, 0, 1, 0}, a + 2 * a + b + a, 0, 0,
         {HAUL_SOUND_LAND, 36630, HAUL_SOUND_LAND_SMALL, HAUL_SOUND_LAND}},
        {"the score stops at 99,999", 99990, {0, 0}, HAUL_MAX_SCORE, 1, 30, {HAUL_SOUND_LAND, 36630}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Begin();
        mEffects.clear();
        gHaul.state.score[2] = k.start;
        for (const std::int32_t kind : k.kinds) {
            HaulThrow_Land(2, kind);
        }
        EXPECT_EQ(gHaul.state.score[2], k.score);
        EXPECT_EQ(gHaul.state.chain[2], k.chain);
        EXPECT_EQ(gHaul.state.chainPopup[2], k.popup);
        EXPECT_EQ(gHaul.state.deliveredCount[2], static_cast<std::int32_t>(k.kinds.size()));
        EXPECT_EQ(Effects(), k.effects);
    }
}

TEST_F(HaulTest, WithNobodyNearTheFarEdgeFillsUpUntilNoRunOfFreeCellsIsLeft) {
    Begin();
    PlaceAway();
    std::int32_t plateau = -1;
    for (std::int32_t f = 0; f < 6000; ++f) {
        HaulItem_Spawn();
        Haul_UpdatePools();
        // A thousand further spawn calls after this point must not add one item, which shows that
        // the edge is full and not just slow to fill.
        if (f == 5000) {
            plateau = gHaul.itemPool.used;
        }
    }
    EXPECT_EQ(gHaul.itemPool.used, plateau);
    EXPECT_GT(plateau, 5);
    for (const MgObj* obj = gHaul.itemPool.head; obj != nullptr; obj = obj->next) {
        EXPECT_FLOAT_EQ(obj->node.position.z, 135.0f) << "never past the edge's resting line";
    }
    // The narrowest kind needs 2 x 6 + 16 cells, and a draw starts at most at 340 - 28 - 1.
    std::int32_t run = 0, longest = 0;
    // The last cell is left out because a draw can't reach it: a start at 311 covers cells 311 to
    // 338.
    for (std::int32_t c = 0; c < HAUL_SPAWN_CELLS - 1; ++c) {
        run = gHaul.spawnCells[c] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // A free run of 28 would still have let the narrowest kind in at some draw, so after 6,000
    // tries none may remain.
    EXPECT_LT(longest, 28);
}

TEST_F(HaulTest, WithEveryRecordInUseNothingSpawnsAndTheDepositKeepsItsItem) {
    Begin();
    PlaceAway();
    for (HaulRecord& r : gHaul.records) {
        // Just the records are used up; the pools still have room, so it is the missing record
        // that stops the spawn.
        r.inUse = 1;
    }
    for (std::int32_t f = 0; f < 20; ++f) {
        HaulItem_Spawn();
    }
    EXPECT_EQ(gHaul.itemPool.used, 0);
    Carry(0, {0});
    // 36 is a counter at which a deposit throws. The throw needs a record, and without one the
    // item has to stay in the ring or it would be lost to the player.
    HaulPlayer_ThrowStep(0, 36);
    EXPECT_EQ(gHaul.state.ring[0].count, 1);
    EXPECT_EQ(gHaul.throwPool.used, 0);
}

TEST_F(HaulTest, OnceTheClockRunsOutPlayGoesOnAtMostSixtyTwoFramesForWhatIsStillUnderWay) {
    struct Case {
        const char* what;
        // A throw to a bin out of reach, or an item being absorbed.
        bool farThrow, absorbing;
        std::int32_t frames;
    };
    // An absorbed item is gone in the 26th update after its catch and the tally starts in the
    // 27th. A throw that is still on its way is waited for until the limit of 62.
    const Case cases[] = {
        {"nothing under way", false, false, 1},
        {"a throw that does not land in time", true, false, 62},
        {"an item being absorbed", false, true, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        PlaceAway();
        gHaul.state.clock = 0;
        if (c.farThrow) {
            // From x = -150 to 3000 at 8 a frame takes 394 frames, far beyond the limit. The table
            // holds nine times the field's units.
            gHaulBins[0][0] = 3000.0f * 9.0f;
            HaulThrow_Spawn(0, 0);
            Haul_UpdatePools();
        }
        if (c.absorbing) {
            gHaul.state.pos[2] = HaulVec2{0.0f, 110.0f};
            AddItem(0, 0.0f, 135.0f);
            // This update makes the catch, so the item is already under way when the counted
            // frames begin.
            Haul_UpdatePools();
        }
        std::int32_t frames = 0;
        while (gHaul.tally == 0 && frames < 100) {
            Haul_PlayStep();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        // The far throw is still in the air when the tally starts; it is not landed or removed to
        // get there.
        EXPECT_EQ(gHaul.state.throwsInFlight, c.farThrow ? 1 : 0);
    }
}

TEST_F(HaulTest, TheTallyCountsTheScoresUpFasterEachFrameAndTheHighestScoresWin) {
    struct Case {
        const char* what;
        std::array<std::int32_t, 4> scores;
        std::int32_t frames;
        std::array<std::int32_t, 4> winners;
    };
    // The counting step grows by 1 a frame. 1 + 2 + ... + 15 is 120 and 1 + ... + 9 is 45, and
    // each count takes one frame more, hence 16 and 10. Scores of zero end in the first frame.
    // Sharing the highest score wins, unless all four share it.
    const Case cases[] = {
        {"two share the highest", {120, 40, 120, 0}, 16, {1, 0, 1, 0}},
        {"all equal: nobody wins", {45, 45, 45, 45}, 10, {0, 0, 0, 0}},
        {"nothing scored: nobody wins", {0, 0, 0, 0}, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        PlaceAway();
        HaulState& s = gHaul.state;
        std::copy(c.scores.begin(), c.scores.end(), s.score);
        // Two angles off zero, so the check that the tally turns the players to face the far edge
        // has something to undo.
        s.facing[1] = 1000;
        s.loadAngle[3] = -2000;
        gHaul.tally = 1;
        mEffects.clear();
        std::int32_t frames = 0;
        while (frames < 100) {
            ++frames;
            if (Haul_TallyStep() == 1) {
                break;
            }
        }
        EXPECT_EQ(frames, c.frames);
        for (std::int32_t p = 0; p < 4; ++p) {
            EXPECT_EQ(s.shown[p], c.scores[p]) << p;
            EXPECT_EQ(s.winner[p], c.winners[p]) << p;
            EXPECT_EQ(s.action[p], c.winners[p] != 0 ? HAUL_ACTION_WIN : HAUL_ACTION_LOSE) << p;
            EXPECT_EQ(s.facing[p], 0) << p;
            EXPECT_EQ(s.loadAngle[p], 0) << p;
        }
        // A score of zero has nothing to count up and makes no sound: three in the first case,
        // none in the last.
        const auto counting = std::count_if(c.scores.begin(), c.scores.end(), [](std::int32_t v) { return v > 0; });
        EXPECT_EQ(std::count(mEffects.begin(), mEffects.end(), HAUL_SOUND_TALLY_DONE), counting) << "one a score";
        EXPECT_EQ(std::count(mEffects.begin(), mEffects.end(), HAUL_SOUND_TALLY_TICK), counting != 0 ? c.frames : 0)
            << "every frame that counted";
        // Started at -1 so that an entry the call leaves unwritten shows up as a difference.
        std::int32_t flags[4] = {-1, -1, -1, -1};
        gHaulGame.winners(&gHaul.run, flags, nullptr);
        EXPECT_EQ(std::vector<std::int32_t>(flags, flags + 4), std::vector<std::int32_t>(c.winners.begin(), c.winners.end()));
    }
}

TEST_F(HaulTest, InDemoPlayTheTallyFadesTheDemoOut) {
    mSession->kind = MG_KIND_DEMO;
    // All four marked as human, so the fade has to come from the session's kind and not from
    // computers playing.
    mSession->humans = 0x0F;
    Begin();
    gHaul.state.score[0] = 30;
    // Set by hand to go to the tally without playing out the clock.
    gHaul.tally = 1;
    Haul_TallyStep();
    EXPECT_NE(gHaul.run.demo.flags & MG_DEMO_FADING, 0u);
}

TEST_F(HaulTest, TheHazardsLevelFollowsTheComputersStrengthButIsOneWhenAllFourPlayAndCapsTheHazards) {
    struct Case {
        const char* what;
        std::uint8_t level, humans;
        std::int32_t hazardLevel, cap;
        float factor;
    };
    // The factor scales the hazards' speeds. Four humans get level 1's factor of 0.9 but keep the
    // cap of three, where level 1 with computers allows two. Level 9 is outside the range, so the
    // template's level 2 and its factor of 1.0 stay.
    const Case cases[] = {
        {"level 3", 3, 0x01, 3, 3, 1.2f},
        {"four humans: level 1 with three hazards", 3, 0x0F, 1, 3, 0.9f},
        {"level 1 with computers: two", 1, 0x03, 1, 2, 0.9f},
        {"level 0: two", 0, 0x00, 0, 2, 0.8f},
        {"a level beyond 3 keeps the template's", 9, 0x00, 2, 3, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level and humans have to be in the session before Begin, which works out the hazards'
        // level from them.
        mSession->level = c.level;
        mSession->humans = c.humans;
        Begin();
        EXPECT_EQ(gHaul.state.level, c.hazardLevel);
        // A try may come to nothing, so there are far more tries than hazards. The pools are not
        // updated in between, so the hazards stay at their starting places and keep counting
        // towards the cap.
        for (std::int32_t f = 0; f < 400; ++f) {
            HaulHazard_TrySpawn();
            ASSERT_LE(gHaul.state.liveHazards, c.cap);
        }
        EXPECT_EQ(gHaul.state.liveHazards, c.cap);
        EXPECT_EQ(gHaul.hazardPool.used, c.cap);
        EXPECT_EQ(gHaul.hazardShadowPool.used, c.cap);
        for (const MgObj* obj = gHaul.hazardPool.head; obj != nullptr; obj = obj->next) {
            const float speed = std::bit_cast<float>(obj->word0);
            // Dividing by the level's factor gives back the drawn size, a whole number from 5 to
            // 10: at level 3 a hazard of size 10 moves at 12.
            const float size = std::fabs(speed) / c.factor;
            EXPECT_NEAR(size, std::round(size), 1e-4f);
            EXPECT_GE(std::round(size), 5.0f);
            EXPECT_LE(std::round(size), 10.0f);
            EXPECT_FLOAT_EQ(obj->node.position.x, speed < 0.0f ? 270.0f : -270.0f) << "from the side it moves away from";
            EXPECT_FLOAT_EQ(obj->node.position.z, kHaulLaneZ[obj->word1] + 5.0f);
            EXPECT_EQ(gHaul.laneBusy[obj->word1], 1);
        }
    }
}

TEST_F(HaulTest, AHazardsDirectionFollowsItsNeighbourLanesAndMayRefuse) {
    struct Listed {
        std::int32_t lane;
        float x, speed;
    };
    struct Case {
        const char* what;
        std::int32_t lane;
        std::vector<Listed> listed;
        std::int32_t side;
    };
    // Results are 1 to go with neighbours moving right, 0 to go with those moving left and 2 to
    // spawn nothing. Neighbours moving against each other are settled by their places: in the
    // fifth case the right-mover is already at 10, past the middle, so the answer is 0. At -10 and
    // 10 neither has passed it and the spawn is refused.
    const Case cases[] = {
        {"one neighbour moving right", 0, {{1, 0.0f, 5.0f}}, 1},
        {"one neighbour moving left", 3, {{2, 0.0f, -5.0f}}, 0},
        {"both moving right", 1, {{0, -50.0f, 5.0f}, {2, 50.0f, 6.0f}}, 1},
        {"both moving left", 2, {{1, -50.0f, -5.0f}, {3, 50.0f, -6.0f}}, 0},
        {"towards each other, the first past the middle", 1, {{0, 10.0f, 5.0f}, {2, 50.0f, -5.0f}}, 0},
        {"towards each other, the second past it", 1, {{0, -10.0f, 5.0f}, {2, -50.0f, -5.0f}}, 1},
        {"towards each other around the middle: refused", 1, {{0, -10.0f, 5.0f}, {2, 10.0f, -5.0f}}, 2},
        {"apart, the second right of the middle", 2, {{1, 10.0f, -5.0f}, {3, 20.0f, 5.0f}}, 0},
        {"apart, the first left of it", 2, {{1, -10.0f, -5.0f}, {3, -20.0f, 5.0f}}, 1},
        {"apart around the middle: refused", 1, {{0, 10.0f, -5.0f}, {2, -10.0f, 5.0f}}, 2},
        {"lane 3 seen from lane 2: the last of two", 2, {{3, 0.0f, 5.0f}, {3, 0.0f, -5.0f}}, 0},
        {"lane 2 seen from lane 1: the first of two", 1, {{2, 0.0f, 5.0f}, {2, 0.0f, -5.0f}}, 1},
    };
    Begin();
    HaulState& s = gHaul.state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.hazardCount = 0;
        for (const Listed& l : c.listed) {
            // The z lies 2 off the lane's line, so a hazard's lane has to be found within some
            // tolerance and not by an exact match.
            s.hazards[s.hazardCount++] = HaulHazardEntry{l.x, kHaulLaneZ[l.lane] + 2.0f, l.speed, {0, 0}};
        }
        EXPECT_EQ(HaulHazard_ChooseDirection(c.lane), c.side);
    }
    s.hazardCount = 0;
    std::array<int, 2> sides{};
    for (int i = 0; i < 200; ++i) {
        const std::int32_t side = HaulHazard_ChooseDirection(1);
        // With no neighbour in the list there is nothing to clash with, so a refusal here would be
        // wrong.
        ASSERT_TRUE(side == 0 || side == 1);
        sides[side] += 1;
    }
    // About 100 each are to be expected of 200 draws; 50 leaves ample room for chance.
    EXPECT_GT(sides[0], 50) << "without neighbours either side at random";
    EXPECT_GT(sides[1], 50);
}

} // namespace
} // namespace KorvaneTest
