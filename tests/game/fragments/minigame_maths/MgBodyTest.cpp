// Rigid bodies against hand-computed values, with the overlay's constants installed as plain values.

#include "game/fragments/minigame_maths/MgBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// These tests check rigid-body arithmetic on a cube of edge 2 and mass 6, resting with its centre
// one unit above a floor at height 0. Every principal moment of the cube is 4, which keeps the
// expected numbers short. Contacts with a plane change the velocities at once, while forces and
// pair contacts only fill accumulators that the next step uses and clears. The factors are globals
// shared by all bodies, so SetUp installs them and TearDown zeroes them.
class MgBodyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gMgMathConstants.smallLengthSq = 1e-12;
        gMgBodySphereMomentFactor = 0.4;
        gMgBodyPenetrationFactor = 0.5;
        const MgVec3 edges{2.0, 2.0, 2.0};
        MgBody_InitBoxShape(&cube, &edges, 6.0);
        const MgVec3 origin{0.0, 1.0, 0.0};
        MgBody_Init(&body, &cube, &origin);
        MgMath_PlaneSet(&floor, 0.0, 1.0, 0.0, 0.0);
    }
    void TearDown() override {
        gMgMathConstants = MgMathConstants{};
        gMgBodySphereMomentFactor = gMgBodyPenetrationFactor = 0.0;
    }

    MgBodyShape cube{};
    MgBody body{};
    MgPlane floor{};
};

// The label is printed on failure, since one test calls this many times; the tolerance allows for
// rounding in double arithmetic only.
void ExpectBodyVec(const MgVec3& v, double x, double y, double z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-9) << what;
    EXPECT_NEAR(v.y, y, 1e-9) << what;
    EXPECT_NEAR(v.z, z, 1e-9) << what;
}

TEST_F(MgBodyTest, ShapesGiveTheirPrincipalMoments) {
    MgBodyShape box{}, sphere{};
    const MgVec3 edges{1.0, 2.0, 3.0};
    MgBody_InitBoxShape(&box, &edges, 12.0);
    // A box's moment about an axis is mass / 12 times the sum of the squares of the other two
    // edges. With mass 12 that is 4 + 9 = 13, 1 + 9 = 10 and 1 + 4 = 5, all different, so a
    // swapped axis shows.
    ExpectBodyVec(box.inertia, 13.0, 10.0, 5.0, "box");
    // Mass comes before radius: 0.4 * 5 * 2 * 2 = 8.
    MgBody_InitSphereShape(&sphere, 5.0, 2.0);
    ExpectBodyVec(sphere.inertia, 8.0, 8.0, 8.0, "sphere");
    ExpectBodyVec(cube.inertia, 4.0, 4.0, 4.0, "cube");

    // Equal moments: no gyroscopic terms, so the rate is the torque over the moment.
    const MgVec3 omega{1.0, 2.0, 3.0}, torque{4.0, 8.0, 12.0};
    MgVec3 rate;
    MgBody_EulerRate(&rate, &omega, &torque, &cube.inertia);
    ExpectBodyVec(rate, 1.0, 2.0, 3.0, "equal moments");
    MgBody_EulerRate(&rate, &omega, &torque, &box.inertia);
    // Each row is the difference of the other two moments times the other two rates, plus the
    // torque, over the axis' own moment: for x, ((10 - 5) * 2 * 3 + 4) / 13.
    ExpectBodyVec(rate, (5.0 * 6.0 + 4.0) / 13.0, (-8.0 * 3.0 + 8.0) / 10.0, (3.0 * 2.0 + 12.0) / 5.0,
                  "unequal");
    MgVec3 step;
    // The result is the change over the step, not the new angular velocity: the rate (1, 2, 3)
    // times 0.25.
    MgBody_EulerRk4(&step, &omega, &torque, &cube.inertia, 0.25);
    ExpectBodyVec(step, 0.25, 0.5, 0.75, "a constant rate integrates exactly");
}

TEST_F(MgBodyTest, StepsUnderGravityAndLeavesARestingBodyAlone) {
    const MgBody before = body;
    const MgVec3 none{0.0, 0.0, 0.0};
    MgBody_Step(&body, &none, 0.1);
    // With no gravity, velocity or force, the step must leave every byte as it was, so the
    // comparison is exact.
    EXPECT_EQ(std::memcmp(&before, &body, sizeof body), 0);

    const MgVec3 g{0.0, -10.0, 0.0};
    MgBody_Step(&body, &g, 0.1);
    ExpectBodyVec(body.velocity, 0.0, -1.0, 0.0, "velocity first");
    // The new velocity of -1 moves the body by -0.1 in the same step; with the old velocity it
    // would have stayed at 1.
    ExpectBodyVec(body.position, 0.0, 0.9, 0.0, "then the position with the new velocity");
    ExpectBodyVec(body.centre, 0.0, 0.9, 0.0, "centre follows");
    ExpectBodyVec(body.force, 0.0, 0.0, 0.0, "accumulators cleared");

    // A torque about a principal axis spins the body up by h tau / I and turns it the next step.
    const MgVec3 at{1.0, 0.9, 0.0}, push{0.0, 4.0, 0.0};
    MgBody_ApplyForce(&body, &at, &push);
    ExpectBodyVec(body.torque, 0.0, 0.0, 4.0, "r x F");
    MgBody_Step(&body, &none, 0.5);
    ExpectBodyVec(body.angularVelocity, 0.0, 0.0, 0.5, "spun up");
    MgBody_Step(&body, &none, 1.0);
    // The step of 1.0 at 0.5 radians per unit time turns the body by 0.5, and a quaternion holds
    // half the angle. The step that spun it up added no turn: it used the rate from before the
    // torque.
    EXPECT_NEAR(body.orientation.w, std::cos(0.25), 1e-6);
    EXPECT_NEAR(body.orientation.z, std::sin(0.25), 1e-6);
}

TEST_F(MgBodyTest, OnlyAnApproachingPointBelowThePlaneIsAContact) {
    const MgVec3 corner{1.0, -1.0, 1.0}; // at height 0 with the body at y = 1
    body.velocity = MgVec3{0.0, -2.0, 0.0};
    // The corner is given relative to the body, so its height is 1 - 1 = 0. Only a point strictly
    // below the plane counts, even when it is moving down.
    MgBody_CollidePoint(&body, &corner, &floor, 0.5, 0.0, 1.0);
    ExpectBodyVec(body.velocity, 0.0, -2.0, 0.0, "on the plane: no contact");

    const MgVec3 below{0.0, -1.0, 0.0};
    body.position.y = body.centre.y = 0.75;
    body.velocity = MgVec3{0.0, 0.5, 0.0};
    // This is the same point as the one above in world coordinates, 0.75 - 1 = -0.25:
    // ResolveContact takes the world point and its depth, while CollidePoint works them out from
    // the body.
    const MgVec3 p{0.0, -0.25, 0.0};
    EXPECT_EQ(MgBody_ResolveContact(&body, &p, &floor, 0.5, 0.3, 0.25, 1.0), 0.0);
    MgBody_CollidePoint(&body, &below, &floor, 0.5, 0.3, 1.0);
    ExpectBodyVec(body.velocity, 0.0, 0.5, 0.0, "separating: no impulse");
}

TEST_F(MgBodyTest, AContactBouncesPushesOutAndRubs) {
    // A point straight below the centre: no turning, K = 1 / m.
    const MgVec3 p{0.0, -0.25, 0.0};
    // The normal impulse is mass * (1 + restitution) * approach speed = 6 * 1.5 * 2 = 18, which
    // takes y from -2 to 1. The penetration term adds 0.375, or 0.0625 of speed. Friction of 0.1 *
    // 18 = 1.8 slows x by 0.3 and, one unit below the centre, spins the body by -1.8 / 4. In the
    // last row the squared sliding speed, 1e-14, is under smallLengthSq, so there is no friction.
    const struct {
        double friction, vx, penetration;
        double j, afterX, afterY, spin;
    } cases[] = {
        {0.0, 3.0, 0.0, 6.0 * 1.5 * 2.0, 3.0, 1.0, 0.0},                        // restitution only
        {0.0, 3.0, 0.5, 0.25 * 6.0 * 0.5 * 0.5 + 18.0, 3.0, 1.0 + 0.0625, 0.0}, // plus the penetration term
        {0.1, 3.0, 0.0, 18.0, 3.0 - 0.3, 1.0, -1.8 / 4.0}, // friction, not capped, turns it
        {0.1, 1e-7, 0.0, 18.0, 1e-7, 1.0, 0.0},            // too slow to rub
    };
    for (const auto& c : cases) {
        gMgBodyPenetrationFactor = c.penetration;
        // A contact changes both velocities, so each case must start from the same state again.
        body.centre = body.position = MgVec3{0.0, 0.75, 0.0};
        body.velocity = MgVec3{c.vx, -2.0, 0.0};
        body.angularVelocity = MgVec3{0.0, 0.0, 0.0};
        EXPECT_NEAR(MgBody_ResolveContact(&body, &p, &floor, 0.5, c.friction, 0.25, 0.5), c.j, 1e-9)
            << c.friction;
        EXPECT_NEAR(body.velocity.x, c.afterX, 1e-9) << c.friction << " " << c.vx;
        EXPECT_NEAR(body.velocity.y, c.afterY, 1e-9) << c.penetration;
        ExpectBodyVec(body.angularVelocity, 0.0, 0.0, c.spin, "the normal impulse aims at the centre");
    }

    // Off centre the impulse also turns the body, and the point's velocity includes the spin.
    gMgBodyPenetrationFactor = 0.0;
    // The spin is not reset here: the last row above ends without any, and this part relies on it.
    body.velocity = MgVec3{0.0, -2.0, 0.0};
    const MgVec3 edge{1.0, -0.25, 0.0};
    const MgVec3 up{0.0, 1.0, 0.0};
    // The lever arm across the normal is 1, so turning adds 1 / 4 to the 1 / 6 of the mass. The
    // impulse is then 2 / (5 / 12) = 4.8: the centre slows to -1.2 and the spin of 1.2 lifts the
    // point by as much.
    const double k = 1.0 / 6.0 + MgBody_InverseInertiaAlong(&body, &up, &edge);
    EXPECT_NEAR(k, 1.0 / 6.0 + 1.0 / 4.0, 1e-12);
    const double j = MgBody_ResolveContact(&body, &edge, &floor, 0.0, 0.0, 0.25, 1.0);
    EXPECT_NEAR(j, 2.0 / k, 1e-9);
    MgVec3 v;
    MgBody_PointVelocity(&body, &edge, &v);
    EXPECT_NEAR(v.y, 0.0, 1e-9) << "the point stops: no restitution";
}

TEST_F(MgBodyTest, APairContactFeedsBothAccumulatorsEqualAndOpposite) {
    MgBody other{};
    const MgVec3 at{0.0, 3.0, 0.0};
    MgBody_Init(&other, &cube, &at);
    body.velocity = MgVec3{1.0, 2.0, 0.0};
    other.velocity = MgVec3{0.0, -2.0, 0.0};
    const MgVec3 n{0.0, 1.0, 0.0}, p{0.0, 2.0, 0.0};
    const double j = MgBody_CollidePair(&body, &other, &n, &p, 0.5, 0.2, 1.0);
    // The bodies close at 4 along the normal, and the point lies in line with both centres, so
    // only the two inverse masses count: -1.5 * 4 / (1 / 3) = -18. The negative sign pushes the
    // lower body down and the upper one up.
    EXPECT_NEAR(j, -1.5 * 4.0 / (2.0 / 6.0), 1e-9);
    ExpectBodyVec(body.force, 0.2 * j * -1.0, j, 0.0, "normal plus friction against the sliding");
    ExpectBodyVec(other.force, -0.2 * j * -1.0, -j, 0.0, "the opposite");
    ExpectBodyVec(body.velocity, 1.0, 2.0, 0.0, "velocities wait for the next step");
    // The value is a force over the step given last, so a step twice as long needs half of it.
    EXPECT_NEAR(MgBody_PairImpulse(&body, &other, &n, &p, 0.5, 2.0), j / 2.0, 1e-9);
}

TEST_F(MgBodyTest, TheMatrixCarriesTheOrientationAndPosition) {
    const MgVec3 axis{0.0, 0.0, 1.0};
    MgMath_QuatFromAxisAngle(&body.orientation, &axis, 0.5);
    body.position = MgVec3{10.0, 20.0, 30.0};
    FloatMatrix m, rotation;
    MgBody_GetMatrix(&body, m);
    MgMath_QuatToMatrix(&body.orientation, rotation);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // All four columns of the upper rows are compared, which also keeps the position out
            // of the last column; it belongs in row 3. Both sides go through the same conversion,
            // so equality is exact.
            EXPECT_EQ(m[r][c], rotation[r][c]);
        }
    }
    EXPECT_EQ(m[3][0], 10.0f);
    EXPECT_EQ(m[3][1], 20.0f);
    EXPECT_EQ(m[3][2], 30.0f);
}

} // namespace
