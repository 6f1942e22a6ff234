// Mini-game 1's tops as bodies over the synthetic arena: the impulse between two tops and its
// bounds, the three surfaces' contacts (with the centre piece's exclusion and a fall through the
// floor), the integration's gravity, speed limit and Euler step, and the surface queries.

#include "Mg01Tables.h"

#include "game/fragments/minigame_01/Minigame01.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace KorvaneTest {
namespace {

// One sixth of a frame at 60 frames a second.
constexpr double kSubStep = 1.0 / 360.0;

// Gives each test freshly built surfaces over the synthetic tables. The tables are a member, so
// they are installed before the constructor body reads gMg01Data and given back after the
// destructor body has cleared gMg01.
class Mg01PhysicsTest : public ::testing::Test {
  protected:
    Mg01PhysicsTest() {
        Mg01_InitTuning();
        // The table's plane carries empty contact values, and Mg01_InitSurfaces fills them in.
        // Copying the plane after that call would wipe the bounce of 0.8 that the arena test
        // expects.
        gMg01.outerPlane = gMg01Data.outerPlane;
        Mg01_InitSurfaces(&gMg01);
    }
    ~Mg01PhysicsTest() override { std::memset(&gMg01, 0, sizeof gMg01); }

    // A top of the player size at rest at the point.
    static Mg01Body Top(double x, double y, double z) {
        Mg01Body body{};
        Mg01_SetSize(&body, gMg01Tuning.playerSize);
        body.position = MgVec3{x, y, z};
        Mg01_RefreshBody(&body);
        return body;
    }
    // The floor's surface point straight below the centre at (x, z), the ball resting on it sunk by
    // depth.
    static Mg01Body OnBowl(const Mg01Bowl& bowl, double x, double z, double depth) {
        // The ball's centre lies on the line from the surface point to the sphere's centre, at the
        // ball's size less the depth. With a size of 135, a depth of 5 puts it 130 from the
        // surface and a depth of -1 puts it at 136, just clear. On a dome the sign turns the line
        // outward, since the ball rests on the far side from the sphere's centre.
        const MgVec3 p{x, Mg01_BowlHeight(&bowl, x, z), z};
        MgVec3 in;
        MgMath_Vec3Sub(&in, &bowl.centre, &p);
        const double sign = bowl.dome != 0 ? -1.0 : 1.0;
        MgMath_Vec3SetLength(&in, &in, sign * (gMg01Tuning.playerSize - depth));
        return Top(p.x + in.x, p.y + in.y, p.z + in.z);
    }

    Mg01Tables mTables;
};

TEST_F(Mg01PhysicsTest, TheArenaIsABowlWithItsRimAtHeightZeroAndAShallowCentrePiece) {
    const Mg01Bowl& floor = gMg01.floor;
    EXPECT_EQ(floor.rimRadius, 2000.0);
    // The rim sits 47.5 degrees below the level of the sphere's centre, which gives a radius of
    // about 2960. The centre is then about 2183 above the rim and the lowest point of the floor
    // about 778 below it.
    EXPECT_NEAR(floor.sphereRadius, 2000.0 / std::cos(47.5 * M_PI / 180.0), 0.01);
    EXPECT_NEAR(Mg01_BowlHeight(&floor, 2000.0, 0.0), 0.0, 0.01);
    EXPECT_NEAR(Mg01_BowlHeight(&floor, 2500.0, 900.0), 0.0, 0.01) << "the rim height outside";
    EXPECT_NEAR(Mg01_BowlHeight(&floor, 0.0, 0.0), floor.centre.y - floor.sphereRadius, 0.01);
    const Mg01Bowl& centre = gMg01.centre;
    // The table's factor of 0.3 / 90 times the centre size of 90 and the floor's rim of 2000 gives
    // 600.
    EXPECT_NEAR(centre.rimRadius, 600.0, 1e-9);
    EXPECT_NEAR(Mg01_BowlHeight(&centre, 600.0, 0.0), Mg01_BowlHeight(&floor, 600.0, 0.0), 0.05)
        << "the centre piece's rim sits on the floor";
    // The contact values of the three sets.
    EXPECT_EQ(floor.bounce[0], 0.5);
    EXPECT_EQ(centre.friction[0], 0.04);
    EXPECT_EQ(gMg01.stunnedFloor.bounce[0], 0.0);
    EXPECT_EQ(gMg01.outCentre.friction[0], 0.3);
    EXPECT_EQ(gMg01.outerPlane.bounce[0], 0.8);
    EXPECT_EQ(gMg01.outerPlane.friction[1], 0.42);
    EXPECT_EQ(floor.bounce[1], 0.0);
}

TEST_F(Mg01PhysicsTest, TopsThatTouchArePushedApartWithAnImpulseBetweenTheBounds) {
    struct Case {
        const char* what;
        double gap;     // between the balls
        double speed;   // each toward the other
        double bounce;
        double impulse; // 0: no contact
    };
    // Contacts without closing speed still get the lower bound of 600000, even when the tops move
    // apart. The hard hit would come to about 565 million with a mass of 100, so the upper bound
    // of 260 million holds it.
    const Case cases[] = {
        {"resting against each other", 0.0, 0.0, 3.0, 600000.0},
        {"moving apart", 0.0, -200.0, 3.0, 600000.0},
        {"a hard hit is capped", -10.0, 3400.0, 5.0, 260000000.0},
        {"within the one unit of reach", 0.9, 0.0, 3.0, 600000.0},
        {"apart", 1.5, 100.0, 3.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double r = gMg01Tuning.playerSize;
        Mg01Body a = Top(r + c.gap / 2, -500.0, 0.0);
        // Half the gap goes to each side, so the contact point is expected at x = 0. A gap of -10
        // makes the balls overlap by 10.
        Mg01Body b = Top(-r - c.gap / 2, -500.0, 0.0);
        a.velocity.x = -c.speed;
        b.velocity.x = c.speed;
        MgVec3 point{};
        EXPECT_DOUBLE_EQ(Mg01_CollideBodies(&a, &b, &point, kSubStep, c.bounce), c.impulse);
        if (c.impulse == 0.0) {
            EXPECT_EQ(a.force.x, 0.0);
            EXPECT_EQ(a.position.x, r + c.gap / 2) << "not moved";
            continue;
        }
        EXPECT_NEAR(point.x, 0.0, 1e-9);
        // Roots are taken in single precision.
        EXPECT_NEAR(a.force.x, c.impulse, c.impulse * 1e-7) << "a is pushed along the normal from b";
        EXPECT_NEAR(b.force.x, -c.impulse, c.impulse * 1e-7);
        // This holds for the gap of 0.9 as well, where the balls are drawn together rather than
        // pushed apart.
        EXPECT_NEAR(a.position.x - b.position.x, 2 * r, 1e-4) << "the balls just touch";
    }
}

TEST_F(Mg01PhysicsTest, AnImpulseBetweenTheBoundsFollowsTheBounceAndTheMasses) {
    const double r = gMg01Tuning.playerSize;
    Mg01Body a = Top(r, -500.0, 0.0);
    Mg01Body b = Top(-r, -500.0, 0.0);
    a.velocity.x = -1000.0;
    b.velocity.x = 1000.0;
    MgVec3 point{};
    const double m = gMg01Tuning.mass, inertia = 2 * m / 3 * r * r * 5;
    // The closing speed of 2000 is multiplied by one plus the bounce and divided by how easily the
    // two bodies give way over the sub-step. With a mass of 100 this is about 111 million, well
    // inside both bounds, so the formula itself is tested and not a limit.
    const double expected = -(3.0 + 1.0) * -2000.0 / ((2 / m + 2 * r * r / inertia) * kSubStep);
    EXPECT_NEAR(Mg01_CollideBodies(&a, &b, &point, kSubStep, 3.0), expected, expected * 1e-12);
}

TEST_F(Mg01PhysicsTest, TheSoftContactMovesOnlyTheFlaggedSideButPushesBoth) {
    const double r = gMg01Tuning.playerSize;
    Mg01Body a = Top(r - 20.0, -500.0, 0.0);
    Mg01Body b = Top(-r + 20.0, -500.0, 0.0);
    MgVec3 point{};
    // The flags 1 and 0 let a move and hold b. Each ball reaches 20 past the contact point at x =
    // 0, so a goes from r - 20 to r while b keeps its overlap.
    EXPECT_EQ(Mg01_CollideBodiesSome(&a, &b, &point, 1, 0, kSubStep, 0.1), 600000.0);
    EXPECT_NEAR(a.position.x, r, 1e-4) << "out of the contact point by its radius";
    EXPECT_EQ(b.position.x, -r + 20.0);
    EXPECT_NEAR(b.force.x, -600000.0, 1e-6);
}

TEST_F(Mg01PhysicsTest, EachSurfaceTouchesTheBallsOnItsOwnPart) {
    struct Case {
        const char* what;
        Mg01Body body;
        int surface; // 0 floor (exclusion: the centre's rim), 1 centre, 2 plane, 3 floor without exclusion
        int contact;
        double lift; // of the position along the surface normal
    };
    const Mg01Bowl& floor = gMg01.floor;
    const Mg01Bowl& centre = gMg01.centre;
    // The length becomes 135 - 10001 = -9866, which turns the line round and puts the ball far
    // beneath the floor. A ball that deep must count as fallen through and not be lifted back.
    Mg01Body fallen = OnBowl(floor, 1200.0, 0.0, 10001.0);
    const Case cases[] = {
        {"sunk into the floor", OnBowl(floor, 1200.0, 0.0, 5.0), 0, 1, 5.0},
        {"just above the floor", OnBowl(floor, 1200.0, 0.0, -1.0), 0, 0, 0.0},
        {"fallen through the floor", fallen, 0, 0, 0.0},
        {"under the centre piece, against the floor", OnBowl(floor, 300.0, 0.0, 5.0), 0, 0, 0.0},
        {"under the centre piece without the exclusion", OnBowl(floor, 300.0, 0.0, 5.0), 3, 1, 5.0},
        {"on the centre piece", OnBowl(centre, 300.0, 100.0, 4.0), 1, 1, 4.0},
        {"on the floor, against the centre piece", OnBowl(floor, 1200.0, 0.0, 5.0), 1, 0, 0.0},
        {"under the outer plane", Top(2500.0, -1000.0 + 135.0 - 7.0, 0.0), 2, 1, 7.0},
        {"above the outer plane", Top(2500.0, -1000.0 + 136.0, 0.0), 2, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mg01Body body = c.body;
        body.velocity = MgVec3{0.0, -300.0, 0.0};
        // The contact moves the body, so the lift and the normal are both measured from the
        // position before it.
        const MgVec3 before = body.position;
        int contact = 0;
        MgVec3 normal{0.0, 1.0, 0.0};
        switch (c.surface) {
        case 0:
        case 3:
            // The exclusion leaves the floor inside the centre's rim to the centre piece: with 600
            // the ball at x = 300 gets no contact, while the one at 1200 does. Passing 0 makes the
            // whole floor count.
            contact = Mg01_SurfaceContact(&body, &floor, c.surface == 0 ? centre.rimRadius : 0.0, kSubStep);
            MgMath_Vec3Sub(&normal, &floor.centre, &before);
            break;
        case 1:
            contact = Mg01_SurfaceContact(&body, &centre, 0.0, kSubStep);
            MgMath_Vec3Sub(&normal, &centre.centre, &before);
            break;
        default:
            contact = Mg01_PlaneContact(&body, &gMg01.outerPlane, kSubStep);
            break;
        }
        MgMath_Vec3SetLength(&normal, &normal, 1.0);
        EXPECT_EQ(contact, c.contact);
        MgVec3 moved;
        MgMath_Vec3Sub(&moved, &body.position, &before);
        EXPECT_NEAR(MgMath_Vec3Dot(&moved, &normal), c.lift, 1e-3);
        if (c.contact != 0) {
            // The falling ball is thrown back up with the surface's bounce.
            EXPECT_GT(MgMath_Vec3Dot(&body.force, &normal), 0.0);
        } else {
            EXPECT_EQ(body.force.y, 0.0);
        }
    }
}

TEST_F(Mg01PhysicsTest, ADomedCentrePieceHoldsTheBallOnItsOutside) {
    gMg01Tuning.centreIsDome = 1;
    // The dome flag takes effect when the surfaces are built, so they have to be built again after
    // it changes.
    Mg01_InitSurfaces(&gMg01);
    const Mg01Bowl& centre = gMg01.centre;
    EXPECT_NEAR(Mg01_BowlHeight(&centre, 600.0, 0.0), Mg01_BowlHeight(&gMg01.floor, 600.0, 0.0), 0.05);
    EXPECT_GT(Mg01_BowlHeight(&centre, 0.0, 0.0), Mg01_BowlHeight(&centre, 300.0, 0.0));
    Mg01Body body = OnBowl(centre, 200.0, 0.0, 3.0);
    const MgVec3 before = body.position;
    // The height is taken to the ball's centre, so a ball of size 135 sunk by 3 reads 132.
    EXPECT_NEAR(Mg01_HeightAboveSurface(&gMg01, &body), gMg01Tuning.playerSize - 3.0, 1e-3);
    ASSERT_EQ(Mg01_SurfaceContact(&body, &centre, 0.0, kSubStep), 1);
    MgVec3 out;
    // The push on a dome runs from the sphere's centre to the ball, the reverse of the direction
    // used for a bowl.
    MgMath_Vec3Sub(&out, &before, &centre.centre);
    MgMath_Vec3SetLength(&out, &out, 1.0);
    MgVec3 moved;
    MgMath_Vec3Sub(&moved, &body.position, &before);
    EXPECT_NEAR(MgMath_Vec3Dot(&moved, &out), 3.0, 1e-3) << "pushed outward by the depth";
}

TEST_F(Mg01PhysicsTest, HeightAboveAndOrientationFollowTheSurfaceUnderTheTop) {
    const Mg01Body onFloor = OnBowl(gMg01.floor, 1500.0, 0.0, 0.0);
    EXPECT_NEAR(Mg01_HeightAboveSurface(&gMg01, &onFloor), gMg01Tuning.playerSize, 1e-3);
    const Mg01Body onCentre = OnBowl(gMg01.centre, 0.0, 0.0, 0.0);
    EXPECT_NEAR(Mg01_HeightAboveSurface(&gMg01, &onCentre), gMg01Tuning.playerSize, 1e-3);
    const Mg01Body outside = Top(2500.0, -700.0, 0.0);
    // At x = 2500 the top is beyond the rim of 2000, so the outer plane is the surface below: -700
    // less -1000 is 300.
    EXPECT_NEAR(Mg01_HeightAboveSurface(&gMg01, &outside), 300.0, 1e-9);

    MgQuat q;
    MgVec3 up, normal;
    Mg01_SurfaceOrientation(&gMg01, &onCentre.position, &q);
    EXPECT_NEAR(q.w, 1.0, 1e-9) << "level under the middle";
    Mg01_SurfaceOrientation(&gMg01, &onFloor.position, &q);
    EXPECT_NEAR(MgMath_QuatLength(&q), 1.0, 1e-6);
    MgMath_QuatUpVector(&q, &up);
    Mg01_SurfaceNormal(&gMg01, &onFloor.position, &normal);
    // At x = 1500 on a sphere of radius 2960 the normal's x is about -0.51, so the bound leaves
    // ample room.
    EXPECT_LT(normal.x, -0.3) << "the slope faces the centre";
    EXPECT_LT(up.x, -0.1) << "the top leans with the slope";
    EXPECT_GT(up.y, 0.5);
    Mg01_SurfaceOrientation(&gMg01, &outside.position, &q);
    EXPECT_EQ(q.w, 1.0);
    Mg01_SurfaceNormal(&gMg01, &outside.position, &normal);
    EXPECT_EQ(normal.y, 1.0) << "the outer plane's normal";
}

TEST_F(Mg01PhysicsTest, IntegrationAddsGravityAndTheStickThenHoldsTheSpeedLimit) {
    Mg01Body body = Top(0.0, 0.0, 0.0);
    const MgVec3 gravity{0.0, -20000.0, 0.0};
    Mg01_ApplyStickForce(&body, 64.0, 32.0, kSubStep);
    Mg01_IntegrateBody(&body, &gravity, kSubStep);
    // The sub-step enters twice: once when the stick is turned into a force and once when the
    // force is turned into speed. The stick's 64 gives a speed of about 7.9.
    EXPECT_NEAR(body.velocity.x, 64.0 * 16000.0 * kSubStep * kSubStep, 1e-9);
    EXPECT_NEAR(body.velocity.z, -32.0 * 16000.0 * kSubStep * kSubStep, 1e-9) << "the stick's y is -Z";
    EXPECT_NEAR(body.velocity.y, -20000.0 * kSubStep, 1e-9);
    // The position moves by the speed already updated in this step, not the one before it. From
    // rest the top therefore falls about 0.15 in its first sub-step; with the old speed it would
    // not move at all.
    EXPECT_NEAR(body.position.y, body.velocity.y * kSubStep, 1e-9);
    EXPECT_EQ(body.force.y, 0.0) << "forces are spent";

    // The two components make a speed of about 4243, above the limit of 3400.
    body.velocity = MgVec3{3000.0, 3000.0, 0.0};
    Mg01_IntegrateBody(&body, &gravity, kSubStep);
    EXPECT_NEAR(MgMath_Vec3Length(&body.velocity), 3400.0, 1e-2);
}

TEST_F(Mg01PhysicsTest, EqualInertiasLeaveTheSpinToTheTorqueAlone) {
    Mg01Body body = Top(0.0, 0.0, 0.0);
    MgMath_QuatFromEuler(&body.orientation, 0.3, 0.2, -0.1);
    body.angularVelocity = MgVec3{3.0, 5.0, -2.0};
    const MgVec3 none{0.0, 0.0, 0.0};
    // The gyroscopic terms depend on differences between the inertias, so with three equal ones a
    // tilted, spinning body keeps its spin when no torque acts.
    Mg01_IntegrateBody(&body, &none, kSubStep);
    EXPECT_NEAR(body.angularVelocity.x, 3.0, 1e-5);
    EXPECT_NEAR(body.angularVelocity.y, 5.0, 1e-5);
    EXPECT_NEAR(body.angularVelocity.z, -2.0, 1e-5);

    // A world torque turns the spin by torque / inertia.
    body.torque = MgVec3{0.0, body.inertia.y * 360.0, 0.0};
    // A torque of 360 times the inertia over 1/360 of a second adds exactly 1 to the spin, from 5
    // to 6.
    Mg01_IntegrateBody(&body, &none, kSubStep);
    EXPECT_NEAR(body.angularVelocity.y, 6.0, 1e-4);

    // Unequal inertias bring the gyroscopic terms in.
    body.inertia.z *= 2.0;
    const MgVec3 before = body.angularVelocity;
    Mg01_IntegrateBody(&body, &none, kSubStep);
    MgVec3 change;
    MgMath_Vec3Sub(&change, &body.angularVelocity, &before);
    EXPECT_GT(MgMath_Vec3Length(&change), 1e-3);
}

TEST_F(Mg01PhysicsTest, SizeAndMassSetTheBodysInertiaAndShape) {
    Mg01Body body{};
    body.velocity.x = 5.0;
    // The speed set above shows that sizing a body also stops it, so a size must be set before a
    // velocity.
    Mg01_SetSize(&body, 14.0);
    EXPECT_EQ(body.mass, 100.0);
    EXPECT_EQ(body.speedLimit, 3400.0);
    EXPECT_EQ(body.height, 28.0);
    EXPECT_EQ(body.velocity.x, 0.0);
    // For a size of 14 and a mass of 100 this is about 65333.
    EXPECT_DOUBLE_EQ(body.inertia.x, 2 * 100.0 / 3 * 14.0 * 14.0 * 5);
    EXPECT_DOUBLE_EQ(body.topPoint.y, 42.0);
    // The new mass recomputes the inertia from the size the body already has, so the size of 14
    // still counts and the result is five times as large.
    Mg01_SetMass(&body, 500.0);
    EXPECT_DOUBLE_EQ(body.inertia.z, 2 * 500.0 / 3 * 14.0 * 14.0 * 5);
}

} // namespace
} // namespace KorvaneTest
