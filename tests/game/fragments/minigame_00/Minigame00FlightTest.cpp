// Mini-game 0's moving parts with game data of the test's own: a person's controls, enemies that
// stun and scatter items, the items' friction and owner rule, bumps between flyers, the stun's
// flicker and the fast tint, the tiles that bring the goal after the time-out, the beeps before the
// halt and the sound's stereo place.

#include "Minigame00Fixture.h"
#include "Minigame00Tables.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace KorvaneTest {
namespace {

// Holds the masks passed to the application hook, in call order. The hook is a lambda without
// captures, so it can only reach a variable at this level; the test empties the list before its
// first call.
std::vector<std::uint32_t> sSuspensions;

// Zeroes the velocity as well as setting the place, so a test that wants a moving flyer sets the
// velocity after this call, not before.
void Stand(MgObj* obj, float x, float y) {
    obj->node.position = Vec3f{x, y, 0.0f};
    Mg00_BodyOf(obj)->velocity = Vec3f{0.0f, 0.0f, 0.0f};
}

// The other players out of the way, at the far corners.
void ClearTheField() {
    // Player 0 is left alone, since it is the one the tests work with. A test that needs a second
    // flyer near it moves that one back after this call.
    Stand(gMg00.players[1].object, 300.0f, 190.0f);
    Stand(gMg00.players[2].object, -350.0f, 190.0f);
    Stand(gMg00.players[3].object, 300.0f, -200.0f);
}

// Runs one call per row on a flyer at rest. The D-pad counts as a full stick of 64 and hides the
// stick: left and right together give no thrust even with the stick at 50. Without the D-pad the
// stick is used and held to 64, so -80 gives the same -64 x 0.023 = -1.472 as a full left.
TEST_F(Mg00Test, APersonsControlsTakeTheDpadOverTheStickAndFlapByTheFlapType) {
    struct Case {
        std::uint16_t held, pressed;
        float stick;
        std::uint8_t flapType;
        std::uint16_t controls;
        float thrust;
    };
    const float t = 0.023f;
    // The last five rows are the flap types: type 0 flaps only on the frame A goes down, type 1 as
    // long as A is held, and type 2 with no button at all.
    const Case cases[] = {
        {PAD_BUTTON_D_RIGHT, PAD_BUTTON_D_RIGHT, -50.0f, 0, MG00_CONTROL_RIGHT, 64.0f * t},
        {PAD_BUTTON_D_LEFT, 0, 50.0f, 0, MG00_CONTROL_LEFT, -64.0f * t},
        {PAD_BUTTON_D_RIGHT | PAD_BUTTON_D_LEFT, 0, 50.0f, 0, 0, 0.0f},
        {0, 0, 30.0f, 0, MG00_CONTROL_RIGHT, 30.0f * t},
        {0, 0, -80.0f, 0, MG00_CONTROL_LEFT, -64.0f * t},
        {PAD_BUTTON_A, PAD_BUTTON_A, 0.0f, 0, MG00_CONTROL_FLAP, 0.0f},
        {PAD_BUTTON_A, 0, 0.0f, 0, 0, 0.0f},
        {PAD_BUTTON_A, 0, 0.0f, 1, MG00_CONTROL_FLAP, 0.0f},
        {0, 0, 0.0f, 1, 0, 0.0f},
        {0, 0, 0.0f, 2, MG00_CONTROL_FLAP, 0.0f},
    };
    GameApplication app{};
    app.Enh_SuspendAnalogToDigital = [](std::uint32_t mask) { sSuspensions.push_back(mask); };
    Game_InstallApplication(&app);
    sSuspensions.clear();
    Begin();
    Race();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " " << c.stick << " " << int{c.flapType});
        PadState& pad = gPadStates[0];
        pad.held = c.held;
        pad.pressed = c.pressed;
        pad.x = c.stick;
        gMg00.tuning.flapType = c.flapType;
        Mg00Body& body = Body(Player(0));
        // From rest, the velocity after the call is exactly what that one call gave: the thrust
        // along x and 9 upwards for a flap. Without this reset the rows would add up.
        body.velocity = Vec3f{0.0f, 0.0f, 0.0f};
        EXPECT_EQ(Mg00_ReadHumanControls(&gMg00.players[0]), c.controls);
        EXPECT_FLOAT_EQ(body.velocity.x, c.thrust);
        EXPECT_FLOAT_EQ(body.velocity.y, (c.controls & MG00_CONTROL_FLAP) != 0 ? 9.0f : 0.0f);
    }
    // One suspension with mask 3 for each of the ten rows, whichever input was used, and none from
    // the set-up before them.
    EXPECT_EQ(sSuspensions, std::vector<std::uint32_t>(std::size(cases), 3u));
}

// The number of items lost is the score times the drop rate: 10 x 0.5 gives 5, and 1 x 0.5 still
// costs one whole item, while a score of 0 loses nothing and cannot go negative. The stun, the
// push and the enemy's flash come in every row.
TEST_F(Mg00Test, AnEnemyStunsAndKnocksAPlayerAwayAndScattersItemsByTheDropRate) {
    struct Case {
        int score;
        float rate;
        int drops;
    };
    for (const Case& c : {Case{0, 0.5f, 0}, Case{10, 0.5f, 5}, Case{1, 0.5f, 1}, Case{3, 1.0f, 3}}) {
        SCOPED_TRACE(testing::Message() << c.score << " " << c.rate);
        Begin();
        Race();
        ClearTheField();
        MgObj* player = Player(0);
        Stand(player, 0.0f, 0.0f);
        gMg00.players[0].score = c.score;
        gMg00.tuning.dropRate = c.rate;
        MgObj* enemy = Mg00_SpawnEnemy(128);
        ASSERT_NE(enemy, nullptr);
        // Within (28 + 19.2) x 0.65 of the player, to its right.
        enemy->node.position = Vec3f{30.0f, 0.0f, 0.0f};
        // Reading the effects also empties the record, so the check further down sees only the
        // sounds of the hit itself.
        Effects();
        Mg00_HitByEnemy(player, enemy);
        EXPECT_NE(player->flags & MG00_PLAYER_STUNNED, 0u);
        EXPECT_NE(enemy->flags & MG00_ENEMY_FLASH, 0u);
        // The push points away from the enemy: it stands to the right, so the player leaves to the
        // left at 20.5 a frame.
        EXPECT_FLOAT_EQ(Body(player).velocity.x, -20.5f);
        EXPECT_EQ(gMg00.players[0].score, c.score - c.drops);
        EXPECT_EQ(gMg00.itemPool.used, c.drops);
        // Each scattered item remembers the player who lost it, which the collecting rule needs to
        // keep it from its dropper at first. The bump flag must stay clear, because it would keep
        // the item from the other players too.
        for (MgObj* item = gMg00.itemPool.head; item != nullptr; item = item->next) {
            EXPECT_EQ(item->flags & (MG00_ITEM_SCATTERED | MG00_ITEM_BUMP_DROP), MG00_ITEM_SCATTERED);
            EXPECT_EQ(Body(item).owner, player);
        }
        // One knocked-loose sound per item comes first and the hit sound last; with a score of 0
        // the hit sound is all that is left.
        std::vector<std::int32_t> sounds(static_cast<std::size_t>(c.drops), MG00_SOUND_KNOCKED_LOOSE);
        sounds.push_back(MG00_SOUND_HIT);
        EXPECT_EQ(Effects(), sounds);
        // A stunned player is not hit again.
        Mg00_HitByEnemy(player, enemy);
        EXPECT_EQ(Effects(), std::vector<std::int32_t>{});
    }
    // An enemy on the very spot knocks the player down.
    Begin();
    Race();
    MgObj* enemy = Mg00_SpawnEnemy(0);
    ASSERT_NE(enemy, nullptr);
    // With both at the same point there is no direction to push along, and the expected result is
    // straight down at the same 20.5. The velocity is zeroed first so that the value comes from
    // the hit alone.
    enemy->node.position = Position(Player(2));
    Body(Player(2)).velocity = Vec3f{0.0f, 0.0f, 0.0f};
    Mg00_HitByEnemy(Player(2), enemy);
    EXPECT_FLOAT_EQ(Body(Player(2)).velocity.y, -20.5f);
}

// The dropper stands on the item in every row, and a second player is brought near only where the
// row names one. A plain scattered item is refused to its dropper at age 15 and given at 16, but
// player 1 may have it at age 0. A bump drop is refused to both at 15; at 16 player 0, standing on
// it, gets it ahead of player 1, about 57 away.
TEST_F(Mg00Test, AScatteredItemIsSafeFromItsDropperAndABumpDropFromEverybodyFor16Frames) {
    struct Case {
        std::uint32_t flags;
        int age;
        int near;
        std::int32_t state;
        int taker;
        bool scores;
    };
    const Case cases[] = {
        {0, 15, 0, MG_RUN_PLAY, -1, false},
        {0, 16, 0, MG_RUN_PLAY, 0, true},
        {0, 0, 1, MG_RUN_PLAY, 1, true},
        {MG00_ITEM_BUMP_DROP, 15, 1, MG_RUN_PLAY, -1, false},
        {MG00_ITEM_BUMP_DROP, 16, 1, MG_RUN_PLAY, 0, true},
        // After the race items are still taken, for nothing.
        {0, 0, 1, MG_RUN_RESULTS, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.age << " " << c.near);
        Begin();
        Race();
        ClearTheField();
        MgObj* dropper = Player(0);
        Stand(dropper, 0.0f, 0.0f);
        // Dropping takes this one point away, so afterwards the dropper shows 1 only if it took
        // the item back and 0 in the other rows.
        gMg00.players[0].score = 1;
        Mg00_DropItem(dropper, &gMg00.players[0], c.flags);
        ASSERT_EQ(gMg00.itemPool.used, 1);
        MgObj* item = gMg00.itemPool.head;
        // The place and the age are forced after the drop, so that only the rule under test
        // decides who can take the item.
        item->node.position = Vec3f{0.0f, 0.0f, 0.0f};
        item->age = c.age;
        if (c.near != 0) {
            Stand(Player(c.near), 40.0f, -40.0f);
        }
        gMg00.run.state = c.state;
        Effects();
        Mg00_TryCollect(item);
        const bool taken = (item->flags & MG00_ITEM_COLLECTED) != 0;
        EXPECT_EQ(taken, c.taker >= 0);
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(gMg00.players[p].score, c.scores && c.taker == p ? 1 : 0) << p;
        }
        EXPECT_EQ(Effects({MG00_SOUND_TAKE}),
                  c.scores ? std::vector<std::int32_t>{MG00_SOUND_TAKE} : std::vector<std::int32_t>{});
        // Being taken restarts the item's age, so its time from then on counts from the moment of
        // collecting and not from the drop.
        if (taken) {
            EXPECT_EQ(item->age, 0);
        }
    }
}

// A friction of 2 would speed items up and a NaN would spread into their position, so both are
// expected to stop the item instead. NaN fails every ordinary comparison, so a range test written
// as "below 0 or above 1" would let it through.
TEST_F(Mg00Test, ItemsSlowByTheDataFrictionAndAFactorOutsideZeroToOneStopsThem) {
    struct Case {
        float friction;
        float vx;
    };
    for (const Case& c : {Case{kMg00Friction, 0.95f * 10.0f}, Case{2.0f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(c.friction);
        Begin();
        Race();
        gMg00ItemFriction = c.friction;
        MgObj* item = Mg00_SpawnItem(128);
        ASSERT_NE(item, nullptr);
        Body(item).velocity = Vec3f{10.0f, 0.0f, 0.0f};
        // One update slows the item first and then moves it by the new speed plus the scroll of
        // -8. With friction 0.95 the speed goes from 10 to 9.5 and x from 464.8498 to 466.3498; a
        // stopped item still drifts left with the course.
        MgObj_UpdateAll(&gMg00.itemPool);
        EXPECT_FLOAT_EQ(Body(item).velocity.x, c.vx);
        EXPECT_FLOAT_EQ(item->node.position.x, 464.8498f + c.vx - 8.0f);
    }
}

// Two flyers on the same point have no direction between them, so they are parted along x, a to
// the right and b to the left. The reach is 612.5 x 0.08 = 49, and each moves half of it, 24.5.
TEST_F(Mg00Test, OverlappingFlyersPartAlongXAndAFastFlyerKnocksAnItemLooseFromASlowOne) {
    Begin();
    Race();
    ClearTheField();
    MgObj* a = Player(0);
    MgObj* b = Player(1);
    Stand(a, 0.0f, 0.0f);
    Stand(b, 0.0f, 0.0f);
    Mg00_CollidePlayers(a, b);
    const float reach = 612.5f * 0.08f;
    EXPECT_FLOAT_EQ(Position(a).x, reach / 2.0f);
    EXPECT_FLOAT_EQ(Position(b).x, -reach / 2.0f);
    EXPECT_FLOAT_EQ(Position(a).y, 0.0f);
    EXPECT_FLOAT_EQ(Position(b).y, 0.0f);

    // a rams b at 10 a frame: the fast one keeps half its share, b loses an item and is bumped.
    struct Case {
        std::int32_t state;
        bool fast;
        float va, vb;
        int score;
    };
    // The closing speed of -10 times 1.6 makes k = -16. In play each side takes 0.8 of it, so a
    // slow rammer ends at -10 + 12.8 = 2.8 and b at -12.8; a fast rammer takes only 0.5 and goes
    // on at -2. After the race both take 0.6, and even a fast rammer costs b nothing.
    const float k = 1.6f * -10.0f;
    const Case cases[] = {
        {MG_RUN_PLAY, true, -10.0f - 0.5f * k, 0.8f * k, 2},
        {MG_RUN_PLAY, false, -10.0f - 0.8f * k, 0.8f * k, 3},
        {MG_RUN_RESULTS, true, -10.0f - 0.6f * k, 0.6f * k, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.fast);
        Stand(a, 10.0f, 0.0f);
        Stand(b, -10.0f, 0.0f);
        Body(a).velocity.x = -10.0f;
        // The flags, the score and the items are set afresh for each row, since a bump or a
        // dropped item left from the row before would change both the outcome and the pool count.
        a->flags = (a->flags & ~MG00_PLAYER_FAST) | (c.fast ? MG00_PLAYER_FAST : 0u);
        b->flags &= ~(MG00_PLAYER_FAST | MG00_PLAYER_BUMPED);
        gMg00.players[1].score = 3;
        MgObj_FreeAll(&gMg00.itemPool);
        gMg00.run.state = c.state;
        Effects();
        Mg00_CollidePlayers(a, b);
        EXPECT_FLOAT_EQ(Body(a).velocity.x, c.va);
        EXPECT_FLOAT_EQ(Body(b).velocity.x, c.vb);
        EXPECT_EQ(gMg00.players[1].score, c.score);
        const bool victim = c.score == 2;
        EXPECT_EQ((b->flags & MG00_PLAYER_BUMPED) != 0, victim);
        EXPECT_EQ(gMg00.itemPool.used, victim ? 1 : 0);
        if (victim) {
            EXPECT_NE(gMg00.itemPool.head->flags & MG00_ITEM_BUMP_DROP, 0u);
            EXPECT_EQ(b->node.tint, 0xFF0000AFu);
            EXPECT_EQ(Effects(), (std::vector<std::int32_t>{MG00_SOUND_KNOCKED_LOOSE, MG00_SOUND_RAM}));
        }
    }
}

// The alpha falls by 47 a frame and wraps in its byte: from 0 it goes to 209, and after six frames
// to 512 - 282 = 230. The stun lasts through the 26 calls at ages 0 to 25 and ends on the call at
// age 26.
TEST_F(Mg00Test, AStunnedFlyerFlickersFor26FramesWithPuffsAndAFastOneTakesItsColour) {
    Begin();
    Race();
    ClearTheField();
    // A card stands in for the puff's model.
    static SceneNode card{};
    SceneGroup_Create(nullptr, &card);
    gMg00.puffs.model = &card;
    MgObj* p = Player(0);
    Stand(p, 0.0f, 0.0f);
    p->flags |= MG00_PLAYER_STUNNED;
    p->age = 0;
    p->node.tint = 0xFFFFFF00u;
    std::vector<int> alphas;
    for (int f = 0; f < 26; ++f) {
        // Putting the flyer back each frame keeps it from falling or gaining speed, so the tint
        // changes come from the stun alone.
        Stand(p, 0.0f, 0.0f);
        Mg00_FlyRace(p);
        // The flight step is called directly here, so the test has to advance the age itself; the
        // puffs and the end of the stun both depend on it.
        p->age += 1;
        alphas.push_back(static_cast<int>(p->node.tint & 0xFF));
    }
    EXPECT_EQ(alphas[0], 256 - 47);
    EXPECT_EQ(alphas[5], (256 * 2 - 6 * 47) % 256) << "the alpha wraps";
    EXPECT_EQ(gMg00.puffs.pool.used, 9) << "on ages 0, 3, ..., 24";
    EXPECT_NE(p->flags & MG00_PLAYER_STUNNED, 0u);
    Mg00_FlyRace(p);
    EXPECT_EQ(p->flags & MG00_PLAYER_STUNNED, 0u);
    EXPECT_EQ(p->node.tint, 0xFFFFFF5Fu);

    // Above 0.7 x sqrt(450) a frame after the damping, the flyer is fast in its colour; slower, its
    // colour fades by 64 more a frame.
    Stand(p, 0.0f, 0.0f);
    // The limit is about 14.85, so this speed is above it and the 12 used further down is below.
    // The alpha then drops from 210 to 139 in one frame.
    Body(p).velocity = Vec3f{15.0f, 0.0f, 5.0f};
    Mg00_FlyRace(p);
    EXPECT_NE(p->flags & MG00_PLAYER_FAST, 0u);
    EXPECT_EQ(p->node.tint, 0xC8C8FFD2u);
    Body(p).velocity = Vec3f{12.0f, 0.0f, 0.0f};
    Mg00_FlyRace(p);
    EXPECT_EQ(p->flags & MG00_PLAYER_FAST, 0u);
    EXPECT_EQ(p->node.tint, 0xC8C8FF00u | (0xD2u - 7u - 64u));
}

// The order of the wraps decides the pictures: after the time-out the first tile to wrap,
// whichever it is, becomes the one before the goal, and the next one becomes the goal and brings
// in the goal object.
TEST_F(Mg00Test, AfterTheTimeOutTheTilesBringTheTileBeforeTheGoalThenTheGoal) {
    Begin();
    Race();
    MgObj* first = &gMg00.tileSlots[0];
    MgObj* second = &gMg00.tileSlots[1];
    // A wrap before the time-out keeps the normal picture.
    first->node.position.x = -862.0f;
    MgObj_UpdateAll(&gMg00.tilePool);
    // Tiles move at half the scroll speed, 4 a frame, so -862 becomes -866, and the wrap adds
    // 1728, two tile widths, which puts the tile behind the other one.
    EXPECT_FLOAT_EQ(first->node.position.x, -866.0f + 1728.0f);
    EXPECT_EQ(gMg00.tilePictures[0], MG00_TILE_NORMAL);
    gMg00.tuning.raceTime = -1;
    second->node.position.x = -862.0f;
    MgObj_UpdateAll(&gMg00.tilePool);
    EXPECT_EQ(gMg00.tilePictures[1], MG00_TILE_BEFORE_GOAL);
    EXPECT_EQ(gMg00.goalStage, 1);
    EXPECT_EQ(gMg00.goalPool.used, 0);
    first->node.position.x = -862.0f;
    MgObj_UpdateAll(&gMg00.tilePool);
    EXPECT_EQ(gMg00.tilePictures[0], MG00_TILE_GOAL);
    ASSERT_EQ(gMg00.goalPool.used, 1);
    EXPECT_FLOAT_EQ(gMg00.goalSlot.node.position.x, 1166.4f);
    EXPECT_FLOAT_EQ(gMg00.goalSlot.node.scale.x, 0.2f);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(Player(p)->flags & MG00_PLAYER_GLOW, 0u) << p;
    }
    // The goal tile stops the patterns before it comes in and halts the course at 10.
    first->node.position.x = 821.0f;
    MgObj_UpdateAll(&gMg00.tilePool);
    // The tile goes from 821 to 817, where the patterns still run, and then to 813, where they are
    // switched off.
    EXPECT_NE(gMg00.patternsOn, 0);
    MgObj_UpdateAll(&gMg00.tilePool);
    EXPECT_EQ(gMg00.patternsOn, 0);
    first->node.position.x = 9.0f;
    MgObj_UpdateAll(&gMg00.tilePool);
    EXPECT_FLOAT_EQ(gMg00.tuning.scrollSpeed, 0.0f);
    // The halt only stops the scroll; it is the play step that then moves the run on to the
    // results.
    Mg00_PlayStep();
    EXPECT_EQ(gMg00.run.state, MG_RUN_RESULTS);
}

// The beep times follow the frame rate although the tile moves 4 a frame at both: 90, 60 and 30
// frames before the halt at 60 frames a second, and 75, 50 and 25 at 50.
TEST_F(Mg00Test, TheBeepsSoundOneAndAHalfOneAndHalfASecondBeforeTheHaltAtEitherRate) {
    for (const int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        Begin();
        Race();
        gMg00.tilePictures[0] = MG00_TILE_GOAL;
        // 4 a frame: f frames before the halt the tile stands at 10 + 4 f.
        gMg00.tileSlots[0].node.position.x = 10.0f + 4.0f * 100.0f;
        // The other tile is far enough out that it cannot wrap during the 103 updates and change
        // the pictures.
        gMg00.tileSlots[1].node.position.x = 2000.0f;
        std::vector<int> beeps;
        int halt = -1;
        Effects();
        // The loop runs two frames past the halt, so a halt sound repeated there would overwrite
        // the recorded frame and fail the check for 0.
        for (int f = 100; f >= -2; --f) {
            MgObj_UpdateAll(&gMg00.tilePool);
            for (const std::int32_t id : Effects()) {
                if (id == MG00_SOUND_BEEP) {
                    beeps.push_back(f);
                } else if (id == MG00_SOUND_HALT) {
                    halt = f;
                }
            }
        }
        EXPECT_EQ(beeps, (std::vector<int>{fps * 3 / 2, fps, fps / 2}));
        EXPECT_EQ(halt, 0);
        EXPECT_FLOAT_EQ(gMg00.tuning.scrollSpeed, 0.0f);
    }
}

// The pan grows evenly with x, by about 0.185 a unit: -364.41 gives -64 and 300 gives 59, with x =
// 0 slightly right of the middle at 3. Places far outside are held to the signed byte's range,
// -128 to 127.
TEST_F(Mg00Test, ASoundIsPlacedByItsXAcrossTheField) {
    struct Case {
        float x;
        int pan;
    };
    for (const Case& c : {Case{-364.41092f, -64}, Case{300.0f, 59}, Case{0.0f, 3}, Case{5000.0f, 127},
                          Case{-5000.0f, -128}}) {
        EXPECT_EQ(Mg00_PanOf(c.x), c.pan) << c.x;
    }
}

} // namespace
} // namespace KorvaneTest
