// Mini-game 0's computer players with rank tables of the test's own and items and enemies at chosen
// places: the mode words by rank with each level's cap and override, the leading person, the
// priority between the mode bits, the item costs with and without the reachability filter and
// each weight set, the avoidance and clear-path corrections, no flap on two frames running, and
// demo play steering all four seats.

#include "Minigame00Fixture.h"
#include "Minigame00Tables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace KorvaneTest {
namespace {

// One steering step is 1.472 and one flap 9; expected speeds below are written as multiples of
// these, so a limit of two flaps comes to 18.
constexpr float kThrust = 0.023f * 64.0f;
constexpr float kFlap = 9.0f;

// The velocity is cleared together with the move, so whatever speed a later AI call leaves behind
// is that call's own change.
void Put(MgObj* obj, float x, float y) {
    obj->node.position = Vec3f{x, y, 0.0f};
    Mg00_BodyOf(obj)->velocity = Vec3f{0.0f, 0.0f, 0.0f};
}

// The place is written after the spawn and so replaces the one the spawner gave.
MgObj* ItemAt(float x, float y) {
    MgObj* item = Mg00_SpawnItem(0);
    item->node.position = Vec3f{x, y, 0.0f};
    return item;
}

MgObj* EnemyAt(float x, float y) {
    MgObj* enemy = Mg00_SpawnEnemy(0);
    enemy->node.position = Vec3f{x, y, 0.0f};
    return enemy;
}

// Scores and modes are listed by seat. In the rows with one person the computers' scores fall from
// seat 1 to seat 3, so those seats are the best, the middle and the worst computer. People expect
// a mode of 0.
TEST_F(Mg00Test, ComputersTakeTheirRanksModeWithTheLevelsCapAndTheWorstGoesAfterARunawayPerson) {
    struct Case {
        // Bit p makes seat p a person: 0x01 leaves three computers, 0x07 just the one in seat 3.
        std::uint8_t humans, level;
        int scores[4];
        std::uint32_t modes[4];
    };
    // The mode a computer holds before the assignment runs. Level 0 leaves it in place, so that
    // row expects this value and not 0.
    const std::uint32_t kCreated = MG00_MODE_WANDER;
    // At level 3 the worst computer's low bits depend on the person's score against the best
    // computer's 2: 5 is above 4.66 and adds 0x4, 4 is not and adds 0x2, 3 adds neither. At level
    // 1 a lead of 7 adds 0x2 and a lead of 6 does not.
    const Case cases[] = {
        // Nobody leads; the best computer has taken five at level 1 and only wanders.
        {0x01, 1, {0, 5, 2, 0}, {0, 0x1100, 0x200, 0x1}},
        // The person leads 9 to 2: the worst computer harasses.
        {0x01, 1, {9, 2, 1, 0}, {0, 0x104, 0x200, 0x3}},
        {0x01, 1, {9, 3, 1, 0}, {0, 0x104, 0x200, 0x1}},
        // Level 2: a chase when the person has more than twice the best computer's, else harassing.
        {0x01, 2, {6, 2, 1, 0}, {0, 0x0A, 0x40, 0x84}},
        {0x01, 2, {6, 4, 1, 0}, {0, 0x0A, 0x40, 0x82}},
        {0x01, 2, {0, 9, 1, 0}, {0, 0x1008, 0x40, 0x80}},
        // Level 3 has no cap; a chase above 2.33 times the best computer's.
        {0x01, 3, {5, 2, 1, 0}, {0, 0x2008, 0x108, 0x814}},
        {0x01, 3, {4, 2, 1, 0}, {0, 0x2008, 0x108, 0x812}},
        {0x01, 3, {3, 2, 1, 0}, {0, 0x2008, 0x108, 0x810}},
        {0x01, 3, {0, 50, 1, 0}, {0, 0x2008, 0x108, 0x810}},
        // One computer is never sent after anybody.
        {0x07, 3, {20, 0, 0, 0}, {0, 0, 0, 0x2008}},
        // Level 0 assigns nothing.
        {0x01, 0, {9, 2, 1, 0}, {0, kCreated, kCreated, kCreated}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.level} << ": " << c.scores[0] << " " << c.scores[1] << " "
                                        << c.scores[2] << " " << c.scores[3]);
        // Begin zeroes the game state, so no score or mode carries over from the row before; the
        // scores must go in between Race and the assignment that ranks them.
        Begin(c.humans, c.level);
        Race();
        for (int p = 0; p < 4; ++p) {
            gMg00.players[p].score = c.scores[p];
        }
        Mg00_AssignModes();
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(gMg00.players[p].mode, c.modes[p]) << p;
        }
    }
}

// Seat 2 is a computer, so its 9 does not count. The player who asks is left out as well: with 1,
// 2, 9 and 4, seat 3 asks and gets seat 1 with its 2, not itself.
TEST_F(Mg00Test, TheLeadingPersonHasTheHighestScoreAboveNoneAndTheLowerSeatOnATie) {
    struct Case {
        int scores[4];
        // Here -1 passes null, which leaves nobody out; as the leader it means that null is
        // expected back.
        int asking;
        int leader;
    };
    // Seats 0, 1 and 3 are people.
    const Case cases[] = {
        {{3, 3, 9, 1}, -1, 0}, {{3, 3, 9, 1}, 0, 1}, {{1, 2, 9, 4}, 3, 1}, {{0, 0, 9, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asking);
        Begin(0x0B);
        Race();
        for (int p = 0; p < 4; ++p) {
            gMg00.players[p].score = c.scores[p];
        }
        const MgObj* leader = Mg00_LeadingHuman(c.asking >= 0 ? &gMg00.players[c.asking] : nullptr);
        EXPECT_EQ(leader, c.leader >= 0 ? Player(c.leader) : nullptr);
    }
}

TEST_F(Mg00Test, TheModeBitsTakeTurnsChaseHarassWanderAvoidingWanderThenSeekingItems) {
    // The computer in seat 1 at the origin, at rest, steering right, its wander target at (100, 50);
    // the person in seat 0 above it; an item ahead; with some cases an enemy below right.
    struct Case {
        std::uint32_t mode;
        int leaderScore;
        bool enemy;
        float vx, vy;
    };
    // The enemy tells the wanders apart: with 0x1000 the computer still heads right at 1.472, with
    // 0x1 alone it is turned back at -2.944, and when seeking items at -1.472.
    const Case cases[] = {
        {0x4 | 0x2000 | 0x2 | 0x1000 | 0x1, 5, false, kThrust, kFlap},
        {0x2000 | 0x2 | 0x1000 | 0x1, 5, false, kThrust, kFlap},
        {0x2 | 0x1000 | 0x1, 5, false, 1.0f, kFlap},
        {0x1000 | 0x1, 5, false, kThrust, kFlap},
        {0x1000 | 0x1, 5, true, kThrust, kFlap},
        {0x1, 5, true, -2.0f * kThrust, kFlap},
        {0x0, 5, true, -kThrust, kFlap},
        {0x0, 5, false, kThrust, 0.0f},
        // Without a person who has scored, a chase or a harass seeks items.
        {0x4, 0, false, kThrust, 0.0f},
        {0x2, 0, false, kThrust, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mode << " " << c.leaderScore << " " << c.enemy);
        Begin(0x01, 0);
        Race();
        Put(Player(0), 1.0f, 150.0f);
        Put(Player(1), 0.0f, 0.0f);
        Put(Player(2), -350.0f, -200.0f);
        Put(Player(3), -350.0f, 190.0f);
        Mg00PlayerEntry& entry = gMg00.players[1];
        // The mode is written straight into the entry, so a row can combine bits that the
        // assignment by rank does not hand out together.
        entry.mode = c.mode;
        entry.steer = Vec3f{1.0f, 0.0f, 0.0f};
        entry.target[0] = 100.0f;
        entry.target[1] = 50.0f;
        gMg00.players[0].score = c.leaderScore;
        ItemAt(150.0f, 0.0f);
        if (c.enemy) {
            EnemyAt(30.0f, -30.0f);
        }
        const std::uint16_t controls = Mg00_ComputerControls(&entry);
        const Vec3f& v = Body(Player(1)).velocity;
        EXPECT_NEAR(v.x, c.vx, 1e-5f);
        EXPECT_NEAR(v.y, c.vy, 1e-5f);
        // The direction follows the sign of the expected speed, which is not 0 in any row. The
        // flap bit is expected even where the vertical speed stays 0.
        EXPECT_EQ(controls, (c.vx > 0.0f ? MG00_CONTROL_RIGHT : MG00_CONTROL_LEFT) | MG00_CONTROL_FLAP);
    }
}

// The first half leaves a flap in the controls of the last frame. The target is up and to the
// right, where a wander from rest expects a rise of 9; here the rise is 0 and only the steering
// remains.
TEST_F(Mg00Test, AComputerThatFlappedLastFrameHasItsRiseTakenBackAndNeverFlapsTwiceInARow) {
    Begin(0x01, 0);
    Race();
    Put(Player(1), 0.0f, 0.0f);
    Mg00PlayerEntry& entry = gMg00.players[1];
    entry.mode = MG00_MODE_WANDER;
    entry.target[0] = 100.0f;
    entry.target[1] = 50.0f;
    entry.controls = MG00_CONTROL_FLAP;
    EXPECT_EQ(Mg00_ComputerControls(&entry), MG00_CONTROL_RIGHT);
    EXPECT_FLOAT_EQ(Body(Player(1)).velocity.y, 0.0f);

    // A race at level 3 with the patterns' enemies and items.
    Begin(0x00, 3);
    Race();
    // Starting from 0, the first frame has no earlier flap to clash with.
    std::uint16_t previous[4] = {};
    int flaps = 0;
    for (int f = 0; f < 600; ++f) {
        Mg00_PlayStep();
        for (int p = 0; p < 4; ++p) {
            const std::uint16_t controls = gMg00.players[p].controls;
            // The three-way AND is nonzero only if the flap bit is set in this frame and in the
            // one before.
            EXPECT_FALSE((controls & previous[p] & MG00_CONTROL_FLAP) != 0) << "seat " << p << " frame " << f;
            flaps += (controls & MG00_CONTROL_FLAP) != 0 ? 1 : 0;
            previous[p] = controls;
        }
    }
    // Without this floor the check above would also pass for computers that do not flap at all.
    EXPECT_GT(flaps, 100);
}

TEST_F(Mg00Test, AComputerWeighsItemsByPlaceClusterAndDangerAndLeavesOutThoseItCannotReach) {
    struct Item {
        float x, y;
    };
    struct Case {
        const char* name;
        Item player;
        std::vector<Item> items;
        std::vector<Item> enemies;
        // In order: the look-ahead, the reachability filter (1 on, 0 off), then the weights of the
        // left bias, the cluster and the danger. Each named variation changes one of them.
        Mg00ItemChoice choice;
        int chosen;
    };
    const Mg00ItemChoice plain{321.53903f, 1, 1.0f, 1.0f, 1.0f};
    // The look-ahead is no limit on the distance from the player: the first row picks an item 400
    // to the player's right with 321.54. In the cluster rows the lone item is 150 away and the
    // pair's nearer one 212, so only the doubled weight makes up for the longer way.
    const Case cases[] = {
        {"reachable", {-100, 0}, {{-340, 0}, {300, 150}}, {}, plain, 1},
        {"any item", {-100, 0}, {{-340, 0}, {300, 150}}, {}, {321.53903f, 0, 1.0f, 1.0f, 1.0f}, 0},
        {"left bias", {0, 0}, {{-200, 0}, {200, 0}}, {}, plain, 1},
        {"no left bias, the earlier of equals", {0, 0}, {{-200, 0}, {200, 0}}, {}, {321.53903f, 1, 0.0f, 1.0f, 1.0f}, 0},
        {"cluster", {0, 0}, {{150, 0}, {-150, 150}, {-150, 250}}, {}, plain, 0},
        {"double cluster", {0, 0}, {{150, 0}, {-150, 150}, {-150, 250}}, {}, {321.53903f, 1, 1.0f, 2.0f, 1.0f}, 1},
        {"danger", {0, 0}, {{150, 20}, {-50, -200}}, {{200, 0}}, plain, 0},
        {"double danger", {0, 0}, {{150, 20}, {-50, -200}}, {{200, 0}}, {321.53903f, 1, 1.0f, 1.0f, 2.0f}, 1},
        {"beyond the look-ahead", {0, 0}, {{360, 0}}, {}, plain, -1},
        {"within the longer look-ahead", {0, 0}, {{360, 0}}, {}, {393.1944f, 1, 1.0f, 1.0f, 1.0f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(0x01, 0);
        Race();
        Put(Player(1), c.player.x, c.player.y);
        // Kept in spawn order, so that the index in the table can be turned into the pointer
        // expected from the choice.
        std::vector<MgObj*> items;
        for (const Item& i : c.items) {
            items.push_back(ItemAt(i.x, i.y));
        }
        for (const Item& e : c.enemies) {
            EnemyAt(e.x, e.y);
        }
        const MgObj* chosen = Mg00_AiChooseItem(&gMg00.players[1], &c.choice);
        EXPECT_EQ(chosen, c.chosen >= 0 ? items[static_cast<std::size_t>(c.chosen)] : nullptr);
    }
    // A taken item is no longer sought.
    Begin(0x01, 0);
    Race();
    Put(Player(1), 0.0f, 0.0f);
    // The only item is well within reach, so null can only come from its collected flag.
    ItemAt(100.0f, 0.0f)->flags |= MG00_ITEM_COLLECTED;
    const Mg00ItemChoice plainChoice{321.53903f, 1, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(Mg00_AiChooseItem(&gMg00.players[1], &plainChoice), nullptr);
}

// The brake brings the speed down to the distance over 20 frames. At speed 5 the path is 100 long:
// an enemy at 50 allows 2.5, hence -2.5, and one at 25 allows 1.25, hence -3.75, although it was
// spawned second. Enemies at 150, behind, or 60 above leave the speed alone.
TEST_F(Mg00Test, TheClearPathBrakesShortOfTheFirstEnemyOnTheNext20FramesPath) {
    struct Case {
        float vx;
        std::vector<std::pair<float, float>> enemies;
        float brake;
    };
    const Case cases[] = {
        {5.0f, {}, 0.0f},
        {5.0f, {{50.0f, 10.0f}}, -2.5f},
        {5.0f, {{50.0f, 10.0f}, {25.0f, -5.0f}}, -3.75f},
        {5.0f, {{150.0f, 0.0f}}, 0.0f},
        {5.0f, {{-10.0f, 0.0f}}, 0.0f},
        {5.0f, {{50.0f, 60.0f}}, 0.0f},
        {0.0f, {{0.0f, 0.0f}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << " " << c.enemies.size());
        Begin(0x01, 0);
        Race();
        Put(Player(1), 0.0f, 0.0f);
        // This has to follow Put, which clears the velocity.
        Body(Player(1)).velocity = Vec3f{c.vx, 0.0f, 0.0f};
        for (const auto& [x, y] : c.enemies) {
            EnemyAt(x, y);
        }
        const Mg00Vec2 brake = Mg00_AiClearPath(&gMg00.players[1]);
        EXPECT_FLOAT_EQ(brake.x, c.brake);
        EXPECT_FLOAT_EQ(brake.y, 0.0f);
    }
}

// The push handed back is the same size with or without precision, 52.156 less the distance of 10,
// or 42.156. Only the change in speed is limited: precisely 18 up or 2.25 down, otherwise a flap
// of 9 up and nothing down.
TEST_F(Mg00Test, APreciseAvoidanceRisesAtMostTwoFlapsAndSinksAtMostAQuarterOfOne) {
    struct Case {
        float enemyY;
        std::int32_t precise;
        float vy;
    };
    const Case cases[] = {{-10.0f, 1, 2.0f * kFlap}, {10.0f, 1, -0.25f * kFlap}, {-10.0f, 0, kFlap}, {10.0f, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemyY << " " << c.precise);
        Begin(0x01, 0);
        Race();
        Put(Player(1), 0.0f, 0.0f);
        EnemyAt(0.0f, c.enemyY);
        Mg00Vec2 push{};
        EXPECT_EQ(Mg00_AiAvoid(&gMg00.players[1], c.precise, &push), 1);
        // The enemy is straight above or below, so nothing pushes sideways.
        EXPECT_FLOAT_EQ(push.x, 0.0f);
        EXPECT_NEAR(push.y, (c.enemyY < 0.0f ? 1.0f : -1.0f) * ((28.0f + 19.2f) * 0.65f * 1.7f - 10.0f), 1e-4f);
        EXPECT_FLOAT_EQ(Body(Player(1)).velocity.y, c.vy);
    }
}

// All four seats are entered as people and level 3 is asked for, yet the demo kind makes it level
// 1 and the seats steer without any button being given.
TEST_F(Mg00Test, InDemoPlayEverySeatIsSteeredAsAComputer) {
    Begin(0x0F, 3, MG_KIND_DEMO);
    EXPECT_EQ(gMg00.level, 1);
    Race();
    bool steered[4] = {};
    for (int f = 0; f < 300; ++f) {
        Mg00_PlayStep();
        for (int p = 0; p < 4; ++p) {
            // Once set, a seat's mark stays, so a frame without controls does not undo it.
            steered[p] = steered[p] || gMg00.players[p].controls != 0;
        }
    }
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(steered[p]) << p;
    }
}

} // namespace
} // namespace KorvaneTest
