// Mini-game 6's runners over the test's island (|x| < 148, |z| < 92.5, a face on each side giving
// the race's direction beside it, a post at each corner) with recorded sounds: steering within the
// masks of zones, walls and the island without turning back, trips by rank at 60 and 50 frames a
// second, the traps' life, knock-overs by the final lap's burst, a full trap pool, and the computer
// runners' lanes, reaction delays and trap scan by level.

#include "Minigame06Fixture.h"
#include "Minigame06Tables.h"

#include "game/core/Video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kUp = MG06_INPUT_UP, kDown = MG06_INPUT_DOWN, kLeft = MG06_INPUT_LEFT,
                        kRight = MG06_INPUT_RIGHT;

// Race builds a whole game and puts it into play; Put, ClearTheWay and ArmedTrap then overwrite
// the positions, zones and traps a case needs. The tests call the game's steering, update and
// collision functions directly, so the test decides when a runner is updated. Race can be called
// again inside a test because Begin zeroes gMg06 first, which also invalidates object pointers
// kept from the race before.
class Mg06RunnerTest : public Mg06Test {
  protected:
    // The race under way: four runners on the grid, past the start boost.
    void Race(std::uint8_t level = 1) {
        // The level goes into the session before Begin hands it to the set-up. Begin also derives
        // topSpeed from the current frame rate, so SetFramesPerSecond belongs before Race, not
        // after it.
        mSession->level = level;
        Begin();
        Place();
        gMg06.run.state = MG_RUN_PLAY;
        for (MgObj* obj : gMg06.runnerObjs) {
            // Placement leaves the boost window open and the age at 0; both are changed by hand
            // because no countdown runs here.
            obj->flags &= ~MG06_RUNNER_BOOST_WINDOW;
            obj->age = 100;
        }
    }
    // Runner i alone at a place of the track, moving in a direction.
    static MgObj* Put(int i, float x, float z, float dx, float dz, std::int32_t zone) {
        // Only position, motion and zone are replaced, and the vertical motion becomes 0. The zone
        // is taken as given, not worked out from x and z, so the caller has to pass one that fits.
        // Flags, items, burst and stun keep their values, and a case that reuses a runner resets
        // those itself.
        MgObj* obj = gMg06.runnerObjs[i];
        obj->node.position = Vec3f{x, 0.0f, z};
        Mg06_SetMotion(obj, Vec3f{dx, 0.0f, dz});
        gMg06.runners[i].zone = zone;
        return obj;
    }
    // Everyone else far away, in the other straights.
    static void ClearTheWay(int except) {
        const float places[4][2] = {{0.0f, 200.0f}, {-250.0f, 0.0f}, {250.0f, 0.0f}, {0.0f, -200.0f}};
        for (int i = 0; i < 4; ++i) {
            if (i != except) {
                Put(i, places[i][0], places[i][1], 0.0f, 1.0f, MG06_ZONE_LOWER);
            }
        }
    }
    static MgObj* ArmedTrap(std::uint8_t owner, float x, float z) {
        // The trap goes straight to armed, without its arming frames. The owner matters to the hit
        // test, which ignores a runner's own traps. MgObj_Alloc returns null once the pool is
        // full, so callers need a free place in it.
        MgObj* trap = MgObj_Alloc(&gMg06.trapPool, &Mg06_TrapUpdate);
        trap->node.position = Vec3f{x, 23.2f, z};
        trap->flags |= MG06_TRAP_ARMED;
        static_cast<Mg06Trap*>(trap->extra)->owner = owner;
        return trap;
    }
};

// The runner's zone, the walls and the band round the island each mask out directions, and the
// first pressed direction left over wins. At x = -160 the runner is 12 outside the island's edge
// at -148: right is refused there, and right with left together gives left.
TEST_F(Mg06RunnerTest, SteeringTakesTheFirstAllowedDirectionAndNeverTurnsBack) {
    struct Case {
        const char* what;
        float x, z, dx, dz;
        std::int32_t zone;
        std::uint32_t input, flags;
        float newDx, newDz;
    };
    const Case cases[] = {
        {"down the left straight", -230.0f, -150.0f, -1.0f, 0.0f, MG06_ZONE_TOP_LEFT, kUp | kDown, 0, 0.0f, 1.0f},
        {"against the race on the upper straight", 0.0f, -200.0f, -1.0f, 0.0f, MG06_ZONE_UPPER, kRight, 0, -1.0f,
         0.0f},
        {"into the upper wall", 0.0f, -254.3f, -1.0f, 0.0f, MG06_ZONE_UPPER, kUp, 0, -1.0f, 0.0f},
        {"down off the upper straight", 0.0f, -200.0f, -1.0f, 0.0f, MG06_ZONE_UPPER, kDown, 0, 0.0f, 1.0f},
        {"into the island's band from the left", -160.0f, 0.0f, 0.0f, 1.0f, MG06_ZONE_LEFT, kRight, 0, 0.0f, 1.0f},
        {"out of the band to the left", -160.0f, 0.0f, 0.0f, 1.0f, MG06_ZONE_LEFT, kRight | kLeft, 0, -1.0f, 0.0f},
        {"into the band above the island", 0.0f, -100.0f, -1.0f, 0.0f, MG06_ZONE_UPPER, kDown, 0, -1.0f, 0.0f},
        {"up the right straight", 230.0f, 0.0f, 1.0f, 0.0f, MG06_ZONE_RIGHT, kUp, 0, 0.0f, -1.0f},
        {"a back-turn refused", 0.0f, 200.0f, 0.0f, -1.0f, MG06_ZONE_LOWER, kDown, 0, 0.0f, -1.0f},
        {"just turned by an obstacle", -230.0f, -150.0f, -1.0f, 0.0f, MG06_ZONE_TOP_LEFT, kDown,
         MG06_RUNNER_BLOCKED, -1.0f, 0.0f},
        {"tripped", -230.0f, -150.0f, -1.0f, 0.0f, MG06_ZONE_TOP_LEFT, kDown, MG06_RUNNER_TRIPPED, -1.0f, 0.0f},
    };
    Race();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MgObj* obj = Put(0, c.x, c.z, c.dx, c.dz, c.zone);
        // All cases share runner 0, so the two flags that block steering are cleared before the
        // case's own are set; otherwise the blocked case would carry over into the next one.
        obj->flags = (obj->flags & ~(MG06_RUNNER_BLOCKED | MG06_RUNNER_TRIPPED)) | c.flags;
        // The 1.0 is a marker: a turn has to overwrite it with the new facing, and a refused input
        // has to leave it alone. This catches a turn that changes the motion without turning the
        // figure.
        gMg06.runners[0].targetFacing = 1.0f;
        Mg06_Steer(obj, c.input);
        EXPECT_FLOAT_EQ(Mg06_Motion(obj).x, c.newDx);
        EXPECT_FLOAT_EQ(Mg06_Motion(obj).z, c.newDz);
        const bool turned = c.newDx != c.dx || c.newDz != c.dz;
        EXPECT_EQ(gMg06.runners[0].targetFacing != 1.0f, turned);
    }
}

TEST_F(Mg06RunnerTest, ATripStunsTheLeaderLongestAndScalesWithTheFrameRate) {
    struct Case {
        std::int32_t fps, rank, stun;
    };
    // The 50 frame values are not one rounding of the 60 frame ones: 20, 14 and 8 scaled by 50/60
    // give 16.7, 11.7 and 6.7, where 17, 11 and 6 are expected. They are therefore written out and
    // not computed.
    const Case cases[] = {{60, 0, 20}, {60, 1, 14}, {60, 2, 8}, {60, 3, 8}, {50, 0, 17}, {50, 1, 11}, {50, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, rank " << c.rank);
        SetFramesPerSecond(c.fps);
        Race();
        MgObj* obj = Put(1, 0.0f, -200.0f, -1.0f, 0.0f, MG06_ZONE_UPPER);
        ClearTheWay(1);
        Mg06Runner& r = gMg06.runners[1];
        r.rank = c.rank;
        // A burst above zero, so that the check below shows the trip cancelling it.
        r.burst = 3.0f;
        MgObj* own = ArmedTrap(1, 0.0f, -200.0f);
        // This trap lies 20 across and 10 up from the runner, about 22.4 away, and still trips it.
        // Owner 2 makes it another runner's, while the one lying exactly under runner 1 is its own
        // and has to stay armed.
        MgObj* trap = ArmedTrap(2, 20.0f, -210.0f);
        // Drops whatever was recorded before, so the comparison below sees the trip's sound alone.
        mEffects.clear();
        Mg06_CheckTrapHits(obj);
        EXPECT_EQ(r.stunFrames, c.stun);
        EXPECT_NE(obj->flags & MG06_RUNNER_TRIPPED, 0u);
        EXPECT_FLOAT_EQ(r.burst, 0.0f);
        EXPECT_FLOAT_EQ(Mg06_Motion(obj).y, 34.8f);
        EXPECT_NE(trap->flags & MG06_TRAP_EXPIRING, 0u);
        EXPECT_NE(own->flags & MG06_TRAP_ARMED, 0u) << "a runner's own trap does nothing to it";
        EXPECT_EQ(Effects(), std::vector<std::int32_t>{MG06_SOUND_TRIP});

        // Tripped, it spins where it stands and rises to about 92.8 while its stun runs.
        float highest = 0.0f;
        int frames = 0;
        // The count includes the update that clears the flag, so a stun of 20 means the flag goes
        // in the 20th update. The limit of 40 is twice the longest stun and stops the loop if the
        // flag never clears.
        for (; frames < 40 && (obj->flags & MG06_RUNNER_TRIPPED) != 0; ++frames) {
            const std::int16_t yaw = obj->node.rotation.y;
            Mg06_UpdateRunner(obj, kDown);
            // The last update ends the trip, so the spin and the zero speed are checked just while
            // the flag is still set.
            if ((obj->flags & MG06_RUNNER_TRIPPED) != 0) {
                // The step is one unit short of an eighth of a turn, 0x2000. The difference is
                // cast to 16 unsigned bits so that it stays right when the yaw wraps round.
                EXPECT_EQ(static_cast<std::uint16_t>(obj->node.rotation.y - yaw), 0x1FFF);
                EXPECT_FLOAT_EQ(r.speed, 0.0f);
            }
            highest = std::max(highest, obj->node.position.y);
        }
        EXPECT_EQ(frames, c.stun);
        EXPECT_GT(highest, 90.0f);
        EXPECT_FLOAT_EQ(Mg06_Motion(obj).x, -1.0f) << "no steering while down";
    }
}

TEST_F(Mg06RunnerTest, ATrapArmsLivesAndExpiresByTheFrameRateAndTheRaceEndExpiresThemAll) {
    struct Case {
        std::int32_t fps, arming, armed, expiring;
    };
    // The 50 frame values are the 60 frame ones scaled and rounded to the nearest: 5 gives 4.17
    // and so 4, 175 gives 145.8 and so 146, 10 gives 8.3 and so 8.
    for (const Case c : {Case{60, 5, 175, 10}, Case{50, 4, 146, 8}}) {
        SCOPED_TRACE(c.fps);
        SetFramesPerSecond(c.fps);
        Race();
        MgObj* obj = Put(0, 0.0f, -200.0f, -1.0f, 0.0f, MG06_ZONE_UPPER);
        ClearTheWay(0);
        // The trap is laid by the runner's own update from an item and a press of A, not by
        // ArmedTrap, so that its arming frames are counted too.
        gMg06.runners[0].items = 1;
        Mg06_UpdateRunner(obj, MG06_INPUT_A);
        ASSERT_EQ(gMg06.trapPool.used, 1);
        MgObj* trap = gMg06.trapPool.head;
        std::array<int, 3> frames{};
        // The states the runners meet after each frame's update, until the trap is gone.
        for (int f = 0; f < 400; ++f) {
            // The pool's count is looked at before the trap's flags: once the trap has been
            // released, the pointer no longer stands for a live one. The limit of 400 leaves room
            // beyond the 190 frames of the longest life.
            MgObj_UpdateAll(&gMg06.trapPool);
            if (gMg06.trapPool.used == 0) {
                break;
            }
            const std::uint32_t state = trap->flags;
            frames[0] += (state & MG06_TRAP_ARMING) != 0 ? 1 : 0;
            frames[1] += (state & MG06_TRAP_ARMED) != 0 ? 1 : 0;
            frames[2] += (state & MG06_TRAP_EXPIRING) != 0 ? 1 : 0;
        }
        EXPECT_EQ(frames, (std::array<int, 3>{c.arming, c.armed, c.expiring}));
    }
    // A new race empties the pool, and the two traps that follow cover both states the end of the
    // race can interrupt.
    Race();
    ArmedTrap(1, 0.0f, 0.0f);
    MgObj* arming = ArmedTrap(2, 10.0f, 0.0f);
    // A plain assignment, because ArmedTrap has already set the armed flag and this trap must be
    // arming and nothing else.
    arming->flags = MG_OBJ_ACTIVE | MG06_TRAP_ARMING;
    Mg06_ExpireAllTraps();
    for (MgObj* trap = gMg06.trapPool.head; trap != nullptr; trap = trap->next) {
        // Comparing the whole group of state flags shows that the old state is removed and not
        // just joined by the expiring one.
        EXPECT_EQ(trap->flags & (MG06_TRAP_ARMING | MG06_TRAP_ARMED | MG06_TRAP_EXPIRING), MG06_TRAP_EXPIRING);
    }
}

TEST_F(Mg06RunnerTest, AFinishedRunnerCannotTripButTheTrapItTouchesExpires) {
    Race();
    MgObj* obj = Put(0, 0.0f, -200.0f, -1.0f, 0.0f, MG06_ZONE_UPPER);
    ClearTheWay(0);
    // Just the flag is set, and the laps remaining stay as placement left them, so the results
    // below follow from the flag. The trap lies 5 ahead and belongs to runner 3, which would
    // otherwise make it a trip.
    obj->flags |= MG06_RUNNER_FINISHED;
    gMg06.runners[0].items = 2;
    MgObj* trap = ArmedTrap(3, -5.0f, -200.0f);
    mEffects.clear();
    Mg06_UpdateRunner(obj, MG06_INPUT_A | kDown);
    EXPECT_EQ(obj->flags & MG06_RUNNER_TRIPPED, 0u);
    EXPECT_NE(trap->flags & MG06_TRAP_EXPIRING, 0u);
    EXPECT_EQ(gMg06.runners[0].items, 2) << "no traps laid after the finish";
    EXPECT_FLOAT_EQ(Mg06_Motion(obj).x, -1.0f) << "its input is ignored";
    EXPECT_TRUE(Effects().empty());
}

TEST_F(Mg06RunnerTest, OnlyTheFinalLapsBurstKnocksARunnerOverAndAFullPoolStillSpendsTheItem) {
    struct Case {
        const char* what;
        std::int32_t laps;
        bool knocked;
    };
    for (const Case& c : {Case{"the final lap", 1, true}, Case{"mid-race", 5, false}}) {
        SCOPED_TRACE(c.what);
        Race();
        // No runner has index -1, so all four are moved before Put brings the two that collide
        // back together.
        ClearTheWay(-1);
        MgObj* a = Put(0, 40.0f, -200.0f, -1.0f, 0.0f, MG06_ZONE_UPPER);
        MgObj* b = Put(1, 0.0f, -200.0f, -1.0f, 0.0f, MG06_ZONE_UPPER);
        Mg06Runner& ra = gMg06.runners[0];
        ra.lapsRemaining = c.laps;
        ra.items = 1;
        // Every trap in use: laying one more does nothing but spend the item and give the burst.
        while (MgObj_Alloc(&gMg06.trapPool, nullptr) != nullptr) {
        }
        Mg06_UpdateRunner(a, MG06_INPUT_A);
        EXPECT_EQ(ra.items, 0);
        EXPECT_EQ(gMg06.trapPool.used, MG06_TRAPS);
        EXPECT_NE(a->flags & MG06_RUNNER_LAID, 0u);
        // At 60 frames a second topSpeed is 720 / 60 = 12, so the burst is 10.8 on the final lap
        // and 3.24 before it.
        EXPECT_FLOAT_EQ(ra.burst, (c.laps == 1 ? 0.9f : 0.27f) * gMg06.topSpeed);
        // Sets the gap exactly, wherever the update left runner 0. Both race towards negative x,
        // so the one at 30 is behind the one at 0. The expected push of 8.2 each is half of an
        // overlap of 16.4, which puts the contact distance at 46.4.
        a->node.position.x = 30.0f;
        mEffects.clear();
        Mg06_Bump(a, b);
        EXPECT_EQ((b->flags & MG06_RUNNER_KNOCKED) != 0, c.knocked);
        EXPECT_EQ(a->flags & MG06_RUNNER_KNOCKED, 0u) << "the runner behind is not knocked";
        EXPECT_NEAR(ra.pushX, 8.2f, 1e-4f) << "half the overlap apart";
        EXPECT_NEAR(gMg06.runners[1].pushX, -8.2f, 1e-4f);
        if (c.knocked) {
            EXPECT_EQ(gMg06.runners[1].stunFrames, 20);
            EXPECT_FLOAT_EQ(Mg06_Motion(b).y, 46.4f);
            EXPECT_EQ(Effects(), std::vector<std::int32_t>{MG06_SOUND_TRIP});
        }
    }
}

// Laying a trap sets the runner's age to 0, and the flag lasts while the age is at most eight
// frames, scaled to the frame rate: 8 at 60 and 6.7 rounded to 7 at 50.
TEST_F(Mg06RunnerTest, TheJustLaidFlagHoldsUntilItsAgeExceedsEightFramesAtTheFrameRate) {
    for (const auto& [fps, frames] : {std::pair{60, 8}, std::pair{50, 7}}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        Race();
        MgObj* obj = Put(0, 0.0f, -200.0f, -1.0f, 0.0f, MG06_ZONE_UPPER);
        ClearTheWay(0);
        gMg06.runners[0].items = 1;
        Mg06_UpdateRunner(obj, MG06_INPUT_A);
        ASSERT_EQ(obj->age, 0);
        int age = 0;
        while (age < 20 && (obj->flags & MG06_RUNNER_LAID) != 0) {
            // The test advances the age itself before each update. At 60 frames a second the ages
            // 1 to 8 keep the flag and 9 clears it, hence the expected age of frames + 1.
            obj->age = ++age;
            Mg06_UpdateRunner(obj, 0);
        }
        EXPECT_EQ(age, frames + 1);
    }
}

TEST_F(Mg06RunnerTest, ComputerLanesAndReactionDelaysFollowTheLevel) {
    struct Case {
        std::uint8_t level;
        float lane;
        std::int32_t fewest, most;
    };
    // Reaction delays of 175 frames x (1 + r), (0.3 + 0.2 r), (0.2 + 0.3 r) and none.
    const Case cases[] = {{0, 139.2f, 175, 350}, {1, 46.4f, 52, 87}, {2, 0.0f, 35, 87}, {3, 0.0f, 0, 0}};
    // The delays are cut down to whole frames: at level 1 they run from 0.3 x 175 = 52.5, so 52,
    // to 0.5 x 175 = 87.5, so 87. Level 2 starts at 35 and ends at the same 87.
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.level});
        Race(c.level);
        // A blank record is enough, since both functions take just the runner's record and no
        // object. The level reaches them through the game that Race set up.
        Mg06Runner r{};
        float widest = 0.0f;
        // Both start outside the possible delays, which end at 350, so the first draw replaces
        // them.
        std::int32_t fewest = 1000, most = -1;
        for (int n = 0; n < 200; ++n) {
            Mg06_DrawLaneOffset(&r);
            Mg06_SetReactionDelay(&r);
            EXPECT_LE(std::fabs(r.laneOffset), c.lane);
            widest = std::max(widest, std::fabs(r.laneOffset));
            fewest = std::min(fewest, r.reactionDelay);
            most = std::max(most, r.reactionDelay);
        }
        // The draws are random, so the test asks for hard limits on each value but just four
        // fifths of the range over 200 draws. At level 1 the spread of 35 frames has to reach 28.
        // With a lane or range of 0 the same checks demand exactly 0.
        EXPECT_GE(widest, c.lane * 0.8f) << "the whole lane is used";
        EXPECT_GE(fewest, c.fewest);
        EXPECT_LE(most, c.most);
        EXPECT_GE(most - fewest, (c.most - c.fewest) * 4 / 5);
    }
}

// A trap counts once its age has passed the runner's reaction delay: with a delay of 50, age 200
// is noticed and age 20 is not. At level 0 and 60 frames a second the shortest delay is 175, as
// long as a trap stays armed, so even that age goes unnoticed.
TEST_F(Mg06RunnerTest, TheTrapScanMovesTheTargetOutRoundTrapsItHasNoticedAndLevelZeroNeverDoes) {
    struct Case {
        const char* what;
        std::uint8_t level;
        float trapX;
        std::int32_t trapAge;
        bool danger;
        float targetZ;
        std::uint32_t input;
    };
    // No lane offset: the target line of the upper straight is z = -115.7, the runner on it at
    // x = 0 running left; a trap on the line 60 ahead moves the target out (up) by 30 and the
    // runner steers across towards it; one beyond the look-ahead is a danger it runs on past.
    const Case cases[] = {
        {"a trap ahead", 2, -60.0f, 200, true, -145.7f, kUp},
        {"a trap not yet noticed", 2, -60.0f, 20, false, -115.7f, kLeft},
        {"a trap beyond the look-ahead", 2, -250.0f, 200, true, -115.7f, kLeft},
        {"a trap well behind", 2, 60.0f, 200, false, -115.7f, kLeft},
        {"level 0 at the longest life of a trap", 0, -60.0f, 175, false, -115.7f, kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Race(c.level);
        MgObj* obj = Put(0, 0.0f, -115.7f, -1.0f, 0.0f, MG06_ZONE_UPPER);
        ClearTheWay(0);
        // Set after Race, which may have given the runner other values, so that the target line
        // and the moment of noticing are the ones the cases assume.
        gMg06.runners[0].laneOffset = 0.0f;
        // Level 0's shortest reaction delay.
        gMg06.runners[0].reactionDelay = c.level == 0 ? Mg06_Frames(175) : 50;
        MgObj* trap = ArmedTrap(2, c.trapX, -115.7f);
        trap->age = c.trapAge;
        Vec3f target{0.0f, 0.0f, -115.7f};
        // The result and the moved target are separate answers: the trap at -250 is reported as a
        // danger yet leaves z at -115.7. The trap at -60 gives both, with z = -115.7 - 30 =
        // -145.7.
        EXPECT_EQ(Mg06_CpuScanTraps(obj, &target), c.danger ? 1 : 0);
        EXPECT_NEAR(target.z, c.targetZ, 1e-3f);
        EXPECT_FLOAT_EQ(target.x, 0.0f);
        // Mg06_CpuInput is given just the runner and finds its own target; the local one above is
        // not passed on. The mask leaves out buttons such as A, which lays a trap and has nothing
        // to do with steering.
        EXPECT_EQ(Mg06_CpuInput(obj) & MG06_INPUT_DPAD, c.input);
    }
}

TEST_F(Mg06RunnerTest, ComputerRunnersTurnTheCornersOnceBeyondTheNextLine) {
    struct Case {
        std::int32_t zone;
        float x, z;
        std::uint32_t input;
    };
    // Level 2 lines: x = -171.2 on the left, z = 115.7 below, x = 171.2 on the right, z = -115.7 above.
    const Case cases[] = {
        {MG06_ZONE_TOP_LEFT, -160.0f, -150.0f, kLeft},     {MG06_ZONE_TOP_LEFT, -180.0f, -150.0f, kDown},
        {MG06_ZONE_BOTTOM_LEFT, -200.0f, 100.0f, kDown},   {MG06_ZONE_BOTTOM_LEFT, -200.0f, 120.0f, kRight},
        {MG06_ZONE_BOTTOM_RIGHT, 160.0f, 150.0f, kRight},  {MG06_ZONE_BOTTOM_RIGHT, 180.0f, 150.0f, kUp},
        {MG06_ZONE_TOP_RIGHT, 200.0f, -100.0f, kUp},       {MG06_ZONE_TOP_RIGHT, 200.0f, -120.0f, kLeft},
        {MG06_ZONE_LEFT, -200.0f, 0.0f, kDown},            {MG06_ZONE_LOWER, 0.0f, 150.0f, kRight},
    };
    Race(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " at " << c.x << ", " << c.z);
        // A lane offset would shift the lines the cases are measured against, so it is held at
        // zero.
        gMg06.runners[0].laneOffset = 0.0f;
        // The motion is the same downward one in every case, even those that expect up, so the
        // expected input follows from the zone and the position.
        MgObj* obj = Put(0, c.x, c.z, 0.0f, 1.0f, c.zone);
        EXPECT_EQ(Mg06_CpuInput(obj) & MG06_INPUT_DPAD, c.input);
    }
}

} // namespace
} // namespace KorvaneTest
