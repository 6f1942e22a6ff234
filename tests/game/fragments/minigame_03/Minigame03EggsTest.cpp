// Mini-game 3's eggs over the test's flat arena: the floor's response by bounce factor, an egg at
// rest, a fast egg that would pass through the floor, an edge, an egg off the floor, eggs pushing
// each other apart (coincident ones in a random direction), the speed cap by value and the fade
// after the time.

#include "Minigame03Fixture.h"

#include "game/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KorvaneTest {
namespace {

float Distance(Vec3f a, Vec3f b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST_F(Mg03Test, TheFloorPushesAnEggOutAndKeepsTheBounceFactorsShareOfItsSpeedIntoIt) {
    struct Case {
        float bounce;
        float vy; // after the contact, from -10
    };
    const Case cases[] = {{0.5f, 0.0f}, {0.6f, 2.0f}, {1.0f, 10.0f}, {0.0f, -10.0f}};
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounce);
        gMg03.bounce.value = c.bounce;
        // A value-1 egg (radius 60) one unit into the floor.
        MgObj* egg = AddEgg(1, {700, 59, 200}, {3, -10, 0});
        Mg03_CollideGround();
        EXPECT_FLOAT_EQ(egg->node.position.y, 60.0f);
        const Vec3f v = Mg03_Velocity(egg);
        EXPECT_FLOAT_EQ(v.x, 3.0f);
        EXPECT_FLOAT_EQ(v.y, c.vy);
        MgObj_Free(&gMg03.eggPool, egg);
    }
}

TEST_F(Mg03Test, AnEggAtRestTouchesTheFloorEverySubStepAndAtHalfBounceStaysPut) {
    Begin();
    gMg03.bounce.value = 0.5f;
    MgObj* egg = AddEgg(1, {700, 60, 200});
    for (int frame = 0; frame < 20; ++frame) {
        Mg03_Physics();
        EXPECT_EQ(Mg03_Velocity(egg).y, 0.0f) << frame;
        EXPECT_NEAR(egg->node.position.y, 60.0f, 1e-3f) << frame;
    }
    EXPECT_EQ(egg->node.position.x, 700.0f);
    EXPECT_EQ(static_cast<const Mg03Egg*>(egg->extra)->rolled, 0.0f);
}

TEST_F(Mg03Test, AFastEggIsCaughtByTheFloorItPassedThroughAndAnEdgePushesAlongItsNormal) {
    Begin();
    MgObj* fast = AddEgg(1, {700, -100, 200});
    static_cast<Mg03Egg*>(fast->extra)->previous = Vec3f{700, 100, 200};
    Mg03_CollideGround();
    EXPECT_FLOAT_EQ(fast->node.position.y, 60.0f);
    MgObj_Free(&gMg03.eggPool, fast);

    // Beyond the side x + z = 1200 by 30 units across, 20 up: only that edge touches it.
    const Vec3f onEdge{900, 0, 300};
    MgObj* over = AddEgg(1, {900 + 21.2132f, 20, 300 + 21.2132f});
    Mg03_CollideGround();
    const Vec3f p = over->node.position;
    EXPECT_NEAR(Distance(p, onEdge), 60.0f, 1e-3f);
    EXPECT_NEAR(p.x - onEdge.x, p.z - onEdge.z, 1e-3f) << "pushed straight away from the edge";
}

TEST_F(Mg03Test, AnEggOffTheFloorFallsAndIsFreedBelowTwoHundred) {
    Begin();
    MgObj* egg = AddEgg(1, {1100, 50, 500});
    int frames = 0;
    while ((egg->flags & MG_OBJ_ACTIVE) != 0) {
        Mg03_Physics();
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(gMg03.eggPool.used, 0);
    EXPECT_GT(frames, 5);
}

// A triangle count above the limit the ground's drawing keeps is damaged data: it would run past
// the triangle table, so neither the eggs' physics nor their shadows read such a mesh.
TEST_F(Mg03Test, AMeshOfMoreTrianglesThanTheLimitIsNeitherFloorNorShadowGround) {
    Begin();
    for (Mg03GroundMesh& mesh : gMg03GroundMeshes) {
        mesh.triangleCount = 4097;
    }
    MgObj* egg = AddEgg(1, {700, 59, 200}, {3, -10, 0});
    Mg03_CollideGround();
    EXPECT_FLOAT_EQ(egg->node.position.y, 59.0f) << "no floor pushed it out";
    float y = -1.0f;
    EXPECT_EQ(Mg03_GroundHeight(1100.0f, 500.0f, &y), 0) << "off the floor, where every triangle is tried";
    EXPECT_EQ(y, -1.0f);
}

TEST_F(Mg03Test, EggsPushEachOtherApartAndCoincidentOnesInARandomDirection) {
    Begin();
    struct Case {
        int valueA, valueB;
        Vec3f b, vb;
        float reach;
    };
    const Case cases[] = {
        {1, 1, {100, 500, 0}, {-10, 0, 0}, 120.0f},
        {1, 5, {0, 500, 0}, {0, 0, 0}, 210.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueB);
        MgObj* a = AddEgg(c.valueA, {0, 500, 0});
        MgObj* b = AddEgg(c.valueB, c.b, c.vb);
        auto& ea = *static_cast<Mg03Egg*>(a->extra);
        auto& eb = *static_cast<Mg03Egg*>(b->extra);
        Random_SetSeed(1234);
        Mg03_CollideEggs(a, b);
        const float h = Distance(a->node.position, b->node.position);
        const Vec3f n = h > 0 ? Vec3f{(c.b.x - 0) / h, (c.b.y - 500) / h, c.b.z / h}
                              : Vec3f{eb.correction.x, eb.correction.y, eb.correction.z};
        const float push = 0.5f * (c.reach - h);
        EXPECT_NEAR(Distance(eb.correction, Vec3f{0, 0, 0}), push, 1e-3f);
        EXPECT_NEAR(ea.correction.x, -eb.correction.x, 1e-4f);
        EXPECT_NEAR(ea.correction.y, -eb.correction.y, 1e-4f);
        EXPECT_NEAR(ea.correction.z, -eb.correction.z, 1e-4f);
        if (h > 0) {
            EXPECT_NEAR(eb.correction.x, push * n.x, 1e-4f);
            // t = n . (vb - va) = -10: a is pulled toward b's motion and b the other way.
            EXPECT_FLOAT_EQ(ea.force.x, -1.0f);
            EXPECT_FLOAT_EQ(eb.force.x, 1.0f);
        } else {
            // Three draws gave the direction.
            const std::uint32_t next = Random_Next();
            Random_SetSeed(1234);
            for (int i = 0; i < 3; ++i) {
                Random_Next();
            }
            EXPECT_EQ(next, Random_Next());
            EXPECT_EQ(ea.force.x, 0.0f);
        }
        MgObj_FreeAll(&gMg03.eggPool);
    }
}

TEST_F(Mg03Test, ACappedEggEndsSlowerTheMoreItIsWorth) {
    Begin();
    const struct {
        int value;
        float factor;
    } cases[] = {{1, 1.0f}, {2, 0.95f}, {3, 0.9f}, {5, 0.8f}};
    for (const auto& c : cases) {
        MgObj* egg = AddEgg(c.value, {0, 500, 0}, {1000, 0, 0});
        MgObj_UpdateAll(&gMg03.eggPool);
        EXPECT_FLOAT_EQ(Mg03_Velocity(egg).x, c.factor * gMg03.speedMax.value) << c.value;
        MgObj_Free(&gMg03.eggPool, egg);
    }
}

TEST_F(Mg03Test, AfterTheTimeEggsThatHaveNotScoredFadeOutWhileScoredOnesStay) {
    Begin();
    gMg03.timer = 0;
    MgObj* plain = AddEgg(1, {0, 5000, 0});
    MgObj* scored = AddEgg(2, {300, 5000, 0});
    scored->flags |= MG03_EGG_SCORED;
    for (int step = 1; step <= 31; ++step) {
        MgObj_UpdateAll(&gMg03.eggPool);
        ASSERT_EQ(plain->node.alpha, 255 - 8 * step) << step;
    }
    MgObj_UpdateAll(&gMg03.eggPool);
    EXPECT_EQ(plain->flags & MG_OBJ_ACTIVE, 0u) << "alpha 7: gone";
    EXPECT_EQ(scored->node.alpha, 255);
    EXPECT_EQ(gMg03.eggPool.used, 1);
}

} // namespace
} // namespace KorvaneTest
