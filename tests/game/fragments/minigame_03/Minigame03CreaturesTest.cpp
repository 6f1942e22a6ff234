// Mini-game 3's creatures and controls over the test's arena and spots: placement by goal, a kick
// that hits two eggs at once and then only stops them, the kick lockout, the hop early in a kick,
// the control schemes, the d-pad's priority and the computer players' choice of spot and cycle.

#include "Minigame03Fixture.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kLeft = 0x0200, kRight = 0x0100, kUp = 0x0800, kDown = 0x0400;

// A computer creature ready to kick: placed, past its appearance and its lockout.
class Mg03Kicks : public Mg03Test {
  protected:
    void Ready(bool models) {
        Begin(0x00);
        if (models) {
            GiveModels();
        }
        Place();
        SettleCreatures();
        for (MgObj* c : gMg03.creatureObjs) {
            c->age = 9 * 3 + 1;
        }
    }
    static Vec3f Contact(int p) { return gMg03.creatures[p].contact; }
    static Mg03Egg& Egg(MgObj* egg) { return *static_cast<Mg03Egg*>(egg->extra); }
};

TEST_F(Mg03Kicks, ACreatureStandsBehindItsStartSpotFacingItsGoal) {
    Begin(0x00);
    Place();
    // Goals 3, 1, 2, 0 start on spots 3, 4, 1, 2.
    const struct {
        int spot;
        float dx, dz;
        std::uint16_t yaw;
    } expected[4] = {{3, kMg03Side, kMg03Side, 0x2000},
                     {4, kMg03Side, -kMg03Side, 0x6000},
                     {1, -kMg03Side, kMg03Side, 0xE000},
                     {2, -kMg03Side, -kMg03Side, 0xA000}};
    for (int p = 0; p < 4; ++p) {
        const auto& e = expected[p];
        const SceneObject& node = Creature(p)->node;
        EXPECT_EQ(gMg03.creatures[p].spot, e.spot) << p;
        EXPECT_NEAR(node.position.x, kMg03SpotX[e.spot] - 135.0f * e.dx, 1e-3f) << p;
        EXPECT_NEAR(node.position.z, kMg03SpotZ[e.spot] - 135.0f * e.dz, 1e-3f) << p;
        EXPECT_EQ(node.position.y, 30.0f);
        EXPECT_FLOAT_EQ(node.scale.x, 0.4f);
        EXPECT_EQ(static_cast<std::uint16_t>(node.rotation.y), e.yaw) << p;
        EXPECT_NE(Creature(p)->flags & MG03_CREATURE_APPEARING, 0u);
        EXPECT_EQ(gMg03.tags.slots[p].flags & MG_OBJ_LEAVING, 0u) << "its tag shows";
        EXPECT_EQ(gMg03.tags.tags[p].parent, &Creature(p)->node.node);
        EXPECT_EQ(gMg03.tags.tags[p].offset.y, 180.0f);
    }
}

TEST_F(Mg03Kicks, AKickHitsEveryEggItMeetsInItsFirstSubStepAndThenOnlyStopsThem) {
    Ready(false);
    const std::vector<QueuedCmd> start = MgSoundsOf([] { Mg03_StartKick(0); });
    ASSERT_NE(Creature(0)->flags & MG03_CREATURE_KICKING, 0u);
    EXPECT_EQ(start,
              MgSoundsOf([] { Sound_PlayEffectAt(MG03_SOUND_KICK, 0, gMg03.creatures[0].soundPosition); }));
    MgObj* a = AddEgg(1, {Contact(0).x + 100, Contact(0).y, Contact(0).z});
    MgObj* b = AddEgg(2, {Contact(0).x, Contact(0).y, Contact(0).z + 100}, {0, 0, -5});
    MgObj* far = AddEgg(3, {Contact(0).x + 400, Contact(0).y, Contact(0).z});
    const std::vector<QueuedCmd> hits = MgSoundsOf([] { Mg03_CheckKicks(); });
    // Player 0 kicks toward goal 3: (s, 0, s).
    const float power = gMg03.shotPower.value;
    for (MgObj* egg : {a, b}) {
        EXPECT_NEAR(Egg(egg).kick.x, power * 2 * kMg03Side, 1e-4f);
        EXPECT_NEAR(Egg(egg).kick.y, power * 4.25f, 1e-4f);
        EXPECT_NEAR(Egg(egg).kick.z, power * 2 * kMg03Side, 1e-4f);
    }
    EXPECT_EQ(Egg(far).kick.x, 0.0f);
    // b moved against the kick's direction: that part of its speed is gone at once.
    EXPECT_NEAR(Mg03_Velocity(b).x * kMg03Side + Mg03_Velocity(b).z * kMg03Side, 0.0f, 1e-4f);
    // Both pushed out of reach (radius + 108.5 from the contact point).
    EXPECT_NEAR(Egg(a).correction.x, 60 + 108.5f - 100, 1e-3f);
    EXPECT_EQ(hits, MgSoundsOf([&] {
                  Sound_PlayEffectAt(MG03_SOUND_KICK_HIT, 0, Egg(a).soundPosition);
                  Sound_PlayEffectAt(MG03_SOUND_KICK_HIT, 0, Egg(b).soundPosition);
              }));
    EXPECT_NE(Creature(0)->flags & MG03_CREATURE_HIT, 0u);

    // The next sub-step the kick is a wall: the speed toward the creature is cancelled.
    Egg(a).kick = Vec3f{0, 0, 0};
    Mg03_SetVelocity(a, Vec3f{-20, 0, 3});
    EXPECT_TRUE(MgSoundsOf([] { Mg03_CheckKicks(); }).empty());
    EXPECT_NEAR(Egg(a).kick.x, 20.0f, 1e-4f);
    EXPECT_EQ(Egg(a).kick.z, 0.0f);

    // A kick that first meets an egg after 3 x PHYSICS - 1 sub-steps only stops it too.
    Creature(0)->flags &= ~MG03_CREATURE_HIT;
    Creature(0)->age = 8;
    Egg(b).kick = Vec3f{0, 0, 0};
    Mg03_CheckKicks();
    EXPECT_EQ(Egg(b).kick.y, 0.0f);
}

TEST_F(Mg03Kicks, ACreatureKicksAtMostOnceInNineFramesWithOrWithoutAKickAnimation) {
    for (const bool models : {true, false}) {
        SCOPED_TRACE(models);
        Ready(models);
        Mg03_StartKick(1);
        ASSERT_NE(Creature(1)->flags & MG03_CREATURE_KICKING, 0u);
        int steps = 0;
        for (;;) {
            MgObj_UpdateAll(&gMg03.creaturePool);
            Animate();
            ++steps;
            if ((Creature(1)->flags & MG03_CREATURE_KICKING) == 0) {
                break;
            }
            Mg03_StartKick(1);
            ASSERT_NE(Creature(1)->age, 0) << "no new kick after " << steps << " sub-steps";
            ASSERT_LT(steps, 100);
        }
        // It ends on the sub-step that finds its age past 9 x PHYSICS.
        EXPECT_EQ(steps, 29);
        EXPECT_EQ(Creature(1)->flags & (MG03_CREATURE_HIT | MG03_CREATURE_HOPPED), 0u);
        Mg03_StartKick(1);
        EXPECT_EQ(Creature(1)->age, 0) << "the next kick starts";
        EXPECT_NE(Creature(1)->flags & MG03_CREATURE_KICKING, 0u);
    }
}

TEST_F(Mg03Kicks, EarlyInAKickANewDirectionHopsAtOnceAndLaterItWaitsForTheKickToEnd) {
    Ready(true);
    const int from = gMg03.creatures[0].spot;
    Mg03_StartKick(0);
    Mg03_RequestSpot(0, 1);
    EXPECT_EQ(gMg03.creatures[0].spot, 1) << "hopped";
    EXPECT_NEAR(Creature(0)->node.position.x, kMg03SpotX[1] - 135 * kMg03Side, 1e-3f);
    EXPECT_NE(Creature(0)->flags & MG03_CREATURE_HOPPED, 0u);
    EXPECT_EQ(gMg03.creatures[0].animation, MG03_ANIM_KICK);
    Mg03_RequestSpot(0, 2);
    EXPECT_EQ(gMg03.creatures[0].spot, 1) << "one hop a kick";

    // Later in a fresh kick the request waits; once idle the creature leaves and shows up there.
    Ready(true);
    Mg03_StartKick(0);
    for (int i = 0; i < 8; ++i) {
        Animate();
    }
    Mg03_RequestSpot(0, 4);
    EXPECT_EQ(gMg03.creatures[0].spot, from);
    EXPECT_EQ(gMg03.creatures[0].animation, MG03_ANIM_KICK);
    int steps = 0;
    while (gMg03.creatures[0].spot != 4) {
        MgObj_UpdateAll(&gMg03.creaturePool);
        Mg03_RequestSpot(0, 4);
        Animate();
        ASSERT_LT(++steps, 300);
    }
    EXPECT_EQ(gMg03.creatures[0].animation, MG03_ANIM_ARRIVE);
    EXPECT_NEAR(Creature(0)->node.position.z, kMg03SpotZ[4] - 135 * kMg03Side, 1e-3f);
}

TEST_F(Mg03Kicks, OnlyTheDefaultControlSchemeMovesOrKicksButTheComputersDrawAllTheSame) {
    std::uint32_t drawsUnderPlay = 0;
    for (const std::int32_t operation : {2, 0, 1, 3}) {
        SCOPED_TRACE(operation);
        Ready(false);
        gMg03.players[0].flags = MG03_PLAYER_HUMAN;
        gMg03.operation.value = operation;
        const int spot = gMg03.creatures[0].spot;
        Random_SetSeed(77);
        for (int frame = 0; frame < 3; ++frame) {
            gPadStates[0].held = kLeft;
            gPadStates[0].pressed = 0x8000;
            Mg03_ApplyInput();
        }
        const std::uint32_t next = Random_Next();
        if (operation == 2) {
            drawsUnderPlay = next;
            EXPECT_NE(Creature(0)->flags & MG03_CREATURE_KICKING, 0u);
            continue;
        }
        EXPECT_EQ(next, drawsUnderPlay);
        EXPECT_EQ(gMg03.creatures[0].spot, spot);
        EXPECT_EQ(gMg03.creatures[0].target, spot);
        for (MgObj* c : gMg03.creatureObjs) {
            EXPECT_EQ(c->flags & MG03_CREATURE_KICKING, 0u);
            EXPECT_NE(gMg03.creatures[c - gMg03.creatureSlots].animation, MG03_ANIM_LEAVE);
        }
    }
}

TEST_F(Mg03Test, TheDpadGivesOneDirectionByPriorityAndAAddsTheKick) {
    Begin();
    const struct {
        std::uint16_t held, pressed, code;
        int spot;
    } cases[] = {
        {0, 0, 0x8000, 0},
        {kLeft | kRight | kUp, 0, kLeft, 1},
        {kRight | kUp | kDown, 0, kRight, 2},
        {kUp | kDown, 0x8000, kUp | 0x4000, 3},
        {kDown | 0x8000, 0, kDown, 4},
        {0, 0x8000, 0x8000 | 0x4000, 0},
    };
    const Mg03Player player{};
    for (const auto& c : cases) {
        PadState pad{};
        pad.held = c.held;
        pad.pressed = c.pressed;
        EXPECT_EQ(Mg03_ReadInput(&pad, &player), c.code) << c.held << " " << c.pressed;
        EXPECT_EQ(Mg03_SpotOfInput(c.code), c.spot) << c.code;
    }
}

TEST_F(Mg03Kicks, AComputerPicksTheSpotThatKicksAnEggTowardItsGoalOnlyAboveItsThreshold) {
    Ready(false);
    // Player 1 scores on goal 1: out along (s, 0, -s). An egg just in front of spot 2's contact point.
    const Vec3f dir{kMg03Side, 0, -kMg03Side};
    const Vec3f contact{kMg03SpotX[2] - 135 * kMg03Side, 30, 135 * kMg03Side};
    MgObj* egg = AddEgg(2, {contact.x + 50 * dir.x, 30, contact.z + 50 * dir.z});
    EXPECT_EQ(Mg03_CpuChooseSpot(1, 0, 0.9f), kMg03SpotMasks[2]);
    EXPECT_EQ(Mg03_CpuChooseSpot(1, 0, 2.0f), 0) << "a rating of 2 is not above 2";
    EXPECT_EQ(Mg03_CpuChooseSpot(1, 1, -0.5f), 0) << "the second best is out of reach (-1)";
    // Running away from the kick, the egg is worth nothing there.
    Mg03_SetVelocity(egg, Vec3f{-40 * dir.x, 0, -40 * dir.z});
    EXPECT_EQ(Mg03_CpuChooseSpot(1, 0, 0.0f), 0);
    MgObj_FreeAll(&gMg03.eggPool);
    EXPECT_EQ(Mg03_CpuChooseSpot(1, 0, 0.0f), 0) << "no eggs: every rating 0";
    EXPECT_NE(Mg03_CpuChooseSpot(1, 0, -0.1f), 0) << "any spot rates 0, above -0.1";
}

TEST_F(Mg03Kicks, AComputerWaitsChoosesAndAimsThenKicksAndWithoutAChoiceHeadsForSpotZero) {
    Ready(false);
    Mg03Player& p = gMg03.players[1];
    p.skill = 3;
    // Nothing to kick: after its wait it keeps asking for spot 0 (code 0) in the choosing state.
    int frame = 0;
    while (p.cpuState == 0) {
        EXPECT_EQ(Mg03_CpuInput(1), kMg03SpotMasks[0]);
        ASSERT_LT(++frame, 30) << "skill 3 waits at most 24 frames";
    }
    EXPECT_EQ(Mg03_CpuInput(1), 0);
    EXPECT_EQ(p.cpuState, 1);
    EXPECT_EQ(p.input, 0);
    // An egg before spot 2: chosen, then within four frames the kick.
    const Vec3f contact{kMg03SpotX[2] - 135 * kMg03Side, 30, 135 * kMg03Side};
    AddEgg(1, {contact.x + 30 * kMg03Side, 30, contact.z - 30 * kMg03Side});
    EXPECT_EQ(Mg03_CpuInput(1), kMg03SpotMasks[2]);
    EXPECT_EQ(p.cpuState, 2);
    std::uint16_t code = 0;
    for (frame = 0; frame < 5 && p.cpuState == 2; ++frame) {
        code = Mg03_CpuInput(1);
    }
    EXPECT_EQ(code, kMg03SpotMasks[2] | 0x4000);
    EXPECT_EQ(p.cpuState, 0);
    EXPECT_EQ(p.input, static_cast<std::int16_t>(kMg03SpotMasks[2]));
}

} // namespace
} // namespace KorvaneTest
