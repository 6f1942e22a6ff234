// The maths library's helpers family by family against hand-computed doubles (roots are single
// precision, so results agree to about 1e-6), with the overlay's constants as their plain values:
// the arc tangent's signs and zero, the approach, the small-length threshold, the negative zero,
// quaternions between equal and perpendicular vectors, the rotation by a vector, and the camera's
// projections with their clamps.

#include "support/MgMathConstants.h"

#include "game/fragments/minigame_maths/MgMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRootPrecision = 1e-6;

class MgMathTest : public ::testing::Test {
  protected:
    MgMathTest() { gMgMathConstants = KorvaneTest::PlainMgMathConstants(1e-6); }
    ~MgMathTest() override { gMgMathConstants = MgMathConstants{}; }
};

void ExpectVec(const MgVec3& v, double x, double y, double z, double tolerance = kRootPrecision) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

void ExpectQuat(const MgQuat& q, double w, double x, double y, double z, double tolerance = kRootPrecision) {
    EXPECT_NEAR(q.w, w, tolerance);
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
}

TEST_F(MgMathTest, TheScalarsWrapApproachAndTakeArcTangentsInEveryQuadrant) {
    struct Atan {
        double y, x, want;
    };
    const Atan atans[] = {
        {0.0, 0.0, 0.0},   {5.0, 0.0, kPi / 2}, {1e-9, 0.0, kPi / 2}, {-3.0, 0.0, -kPi / 2},
        {1.0, 2.0, 0.0},   {2.0, 1.0, 0.0},     {-2.0, 1.0, 0.0},     {1.0, -2.0, 0.0},
        {-1.0, -2.0, 0.0}, {0.0, -1.0, 0.0},    {-3.0, -0.5, 0.0},    {1.0, 1.0, 0.0},
    };
    for (const Atan& a : atans) {
        const double want = a.x == 0.0 ? a.want : std::atan2(a.y, a.x);
        // (0, -1) is a half turn backwards: the y <= 0 side subtracts.
        const double expected = a.y == 0.0 && a.x < 0.0 ? -kPi : want;
        // Fourteen levels of the continued fraction: within 1e-11 even at |y / x| = 1.
        EXPECT_NEAR(MgMath_Atan2(a.y, a.x), expected, 1e-10) << a.y << " " << a.x;
    }

    struct Approach {
        double value, target, step, want;
    };
    const Approach approaches[] = {
        {0.0, 10.0, 3.0, 3.0}, {10.0, 0.0, 3.0, 7.0}, {8.0, 10.0, 3.0, 10.0},
        {12.5, 10.0, 3.0, 10.0}, {7.0, 10.0, 3.0, 10.0},
    };
    for (const Approach& a : approaches) {
        EXPECT_EQ(MgMath_Approach(a.value, a.target, a.step), a.want) << a.value;
    }

    EXPECT_NEAR(MgMath_WrapAngle(3 * kPi + 0.5), -kPi + 0.5, 1e-12);
    EXPECT_NEAR(MgMath_WrapAngle(-kPi), kPi, 1e-12) << "the lower bound itself wraps";
    EXPECT_EQ(MgMath_WrapAngle(1.0), 1.0);
    EXPECT_EQ(MgMath_WrapAngle2(7.0, 100.0), MgMath_WrapAngle(7.0));

    EXPECT_EQ(MgMath_NegArcSine(1.0), 0.0);
    EXPECT_EQ(MgMath_NegArcSine(1.5), 0.0);
    EXPECT_EQ(MgMath_NegArcSine(-1.0), kPi / 2);
    EXPECT_NEAR(MgMath_NegArcSine(0.5), -kPi / 6, kRootPrecision);
    EXPECT_NEAR(MgMath_NegArcSine(-0.5), kPi / 6, kRootPrecision);
    EXPECT_EQ(MgMath_NegArcSine(0.0), 0.0);
}

TEST_F(MgMathTest, TheUnliftedWrapBoundsWrapNothing) {
    gMgMathConstants = MgMathConstants{};
    EXPECT_EQ(MgMath_WrapAngle(5.0), 5.0);
    EXPECT_EQ(MgMath_WrapAngle(-5.0), -5.0);
}

TEST_F(MgMathTest, VectorsAndPlanes) {
    const MgVec3 a{1.0, 2.0, 3.0}, b{-4.0, 0.5, 2.0};
    MgVec3 out;
    MgMath_Vec3Cross(&out, &a, &b);
    ExpectVec(out, 2.0 * 2.0 - 0.5 * 3.0, 3.0 * -4.0 - 1.0 * 2.0, 1.0 * 0.5 - -4.0 * 2.0, 0.0);
    EXPECT_EQ(MgMath_Vec3Dot(&a, &b), -4.0 + 1.0 + 6.0);
    MgMath_Vec3Lerp(&out, &a, &b, 0.25);
    ExpectVec(out, -0.25, 1.625, 2.75, 0.0);
    out = a;
    MgMath_Vec3Sub(&out, &out, &b);
    ExpectVec(out, 5.0, 1.5, 1.0, 0.0);

    const MgVec3 n{0.0, 0.6, 0.8};
    MgVec3 along, across;
    EXPECT_NEAR(MgMath_Vec3Decompose(&a, &n, &along, &across), 3.6, 1e-12);
    ExpectVec(along, 0.0, 2.16, 2.88, 1e-12);
    ExpectVec(across, 1.0, -0.16, 0.12, 1e-12);
    MgMath_Vec3Reject(&out, &a, &n);
    ExpectVec(out, 1.0, -0.16, 0.12, 1e-12);

    EXPECT_NEAR(MgMath_Vec3Length(&a), std::sqrt(14.0), kRootPrecision);
    EXPECT_NEAR(MgMath_Vec3Distance(&a, &b), std::sqrt(25.0 + 2.25 + 1.0), kRootPrecision);

    // At or below the threshold: zero, whatever length is asked.
    const MgVec3 tiny{0.0005, 0.0005, 0.0005}, small{0.0, 0.001, 0.0};
    MgMath_Vec3SetLength(&out, &tiny, 10.0);
    ExpectVec(out, 0.0, 0.0, 0.0, 0.0);
    MgMath_Vec3SetLength(&out, &small, 10.0);
    ExpectVec(out, 0.0, 0.0, 0.0, 0.0);
    MgMath_Vec3SetLength(&out, &a, 2.0);
    ExpectVec(out, 2.0 / std::sqrt(14.0), 4.0 / std::sqrt(14.0), 6.0 / std::sqrt(14.0));

    const MgVec3 zero{0.0, -0.0, 1.0};
    MgMath_Vec3Negate(&out, &zero);
    EXPECT_TRUE(std::signbit(out.x));
    EXPECT_FALSE(std::signbit(out.y));
    EXPECT_EQ(out.z, -1.0);

    MgPlane plane;
    MgMath_PlaneSet(&plane, 0.0, 1.0, 0.0, 2.0);
    EXPECT_EQ(MgMath_PlaneDistance(&plane, &a), 0.0);
    EXPECT_EQ(MgMath_PlaneDistance(&plane, &b), -1.5);
    MgMath_PlaneProjectPoint(&plane, &b, &out);
    ExpectVec(out, -4.0, 2.0, 2.0, 0.0);
}

TEST_F(MgMathTest, QuaternionsMultiplyRotateAndTurnBetweenVectors) {
    const MgVec3 xAxis{1.0, 0.0, 0.0}, yAxis{0.0, 1.0, 0.0}, zAxis{0.0, 0.0, 1.0};
    MgQuat q, r;
    // A quarter turn about z takes x to y; the inverse takes y back to x.
    MgMath_QuatFromAxisAngle(&q, &zAxis, kPi / 2);
    ExpectQuat(q, std::sqrt(0.5), 0.0, 0.0, std::sqrt(0.5));
    MgVec3 v;
    MgMath_QuatRotate(&v, &xAxis, &q);
    ExpectVec(v, 0.0, 1.0, 0.0);
    MgQuat doubled;
    MgMath_QuatSet(&doubled, 2.0 * q.w, 0.0, 0.0, 2.0 * q.z);
    MgMath_QuatRotateInverse(&v, &yAxis, &doubled);
    ExpectVec(v, 1.0, 0.0, 0.0);
    MgMath_QuatRightVector(&q, &v);
    ExpectVec(v, 0.0, 1.0, 0.0);
    MgMath_QuatForwardVector(&q, &v);
    ExpectVec(v, 0.0, 0.0, 1.0);

    // The product in place reads both inputs first: i (x) j = k.
    MgMath_QuatSet(&q, 0.0, 1.0, 0.0, 0.0);
    MgMath_QuatSet(&r, 0.0, 0.0, 1.0, 0.0);
    MgMath_QuatMultiply(&q, &q, &r);
    ExpectQuat(q, 0.0, 0.0, 0.0, 1.0, 0.0);

    // Euler angles: x first, then y, then z.
    MgMath_QuatFromEuler(&q, kPi / 2, 0.0, kPi / 2);
    MgMath_QuatRotate(&v, &yAxis, &q);
    ExpectVec(v, 0.0, 0.0, 1.0);
    MgMath_QuatRotate(&v, &xAxis, &q);
    ExpectVec(v, 0.0, 1.0, 0.0);

    // The angle term is the negative arc sine of a·b about the unnormalised a × b: equal, perpendicular
    // and slightly over-long vectors give the identity, opposite ones a bare scalar.
    const MgVec3 minusX{-1.0, 0.0, 0.0};
    const MgVec3 longX{1.0 + 1e-6, 0.0, 0.0};
    const double q8 = std::cos(kPi / 4);
    const struct {
        MgVec3 a, b;
        MgQuat want;
    } betweens[] = {
        {xAxis, xAxis, {1.0, 0.0, 0.0, 0.0}},  {xAxis, yAxis, {1.0, 0.0, 0.0, 0.0}},
        {zAxis, xAxis, {1.0, 0.0, 0.0, 0.0}},  {xAxis, longX, {1.0, 0.0, 0.0, 0.0}},
        {xAxis, minusX, {q8, 0.0, 0.0, 0.0}},
    };
    for (const auto& c : betweens) {
        MgMath_QuatBetween(&q, &c.a, &c.b);
        ExpectQuat(q, c.want.w, c.want.x, c.want.y, c.want.z);
    }
    // At 60 degrees apart the angle term is -30 degrees: a turn of 15 about an axis of length sin 60,
    // and of 30 at t = 2.
    const MgVec3 sixty{0.5, std::sqrt(0.75), 0.0};
    MgMath_QuatBetween(&q, &xAxis, &sixty);
    ExpectQuat(q, std::cos(kPi / 12), 0.0, 0.0, std::sqrt(0.75) * std::sin(kPi / 12));
    MgMath_QuatBetweenScaled(&q, &xAxis, &sixty, 2.0);
    ExpectQuat(q, std::cos(kPi / 6), 0.0, 0.0, std::sqrt(0.75) * std::sin(kPi / 6));

    MgQuat m;
    MgMath_QuatSet(&m, 2.0, 0.0, 0.0, 0.0);
    MgMath_QuatNormalize(&q, &m);
    ExpectQuat(q, 1.0, 0.0, 0.0, 0.0, 0.0);
    MgMath_QuatSet(&m, 0.0, 3.0, 0.0, 4.0);
    MgMath_QuatInverse(&q, &m);
    ExpectQuat(q, 0.0, -0.6, 0.0, -0.8);
}

TEST_F(MgMathTest, ARotationVectorTurnsTheQuaternionAndATinyOneOnlyScalesIt) {
    MgQuat q;
    MgMath_QuatIdentity(&q);
    const MgVec3 none{0.0, 0.0, 0.0};
    MgMath_QuatRotateByVector(&q, &none);
    ExpectQuat(q, 1.0, 0.0, 0.0, 0.0, 0.0);
    // Half a turn about y in one step.
    const MgVec3 spin{0.0, kPi, 0.0};
    MgMath_QuatRotateByVector(&q, &spin);
    ExpectQuat(q, 0.0, 0.0, 1.0, 0.0);
    // Squared length 1e-8: no axis, only the cosine of h = 5e-5 scales q.
    MgMath_QuatSet(&q, 0.0, 0.0, 2.0, 0.0);
    const MgVec3 tiny{0.0, 1e-4, 0.0};
    MgMath_QuatRotateByVector(&q, &tiny);
    const double c = static_cast<double>(std::cos(0.5f * 1e-4f));
    ExpectQuat(q, 0.0, 0.0, 2.0 * c, 0.0, 1e-9);

    FloatMatrix m;
    MgMath_QuatFromEuler(&q, 0.0, 0.0, kPi / 2);
    MgMath_QuatToMatrix(&q, m);
    EXPECT_NEAR(m[0][1], 1.0f, 1e-6f) << "the x axis's image is row 0";
    EXPECT_NEAR(m[1][0], -1.0f, 1e-6f);
    EXPECT_EQ(m[2][2], 1.0f);
    EXPECT_EQ(m[3][3], 1.0f);
    EXPECT_EQ(m[3][0], 0.0f);
}

TEST_F(MgMathTest, TheCameraProjectsToPixelsAndToClampedScreenBytes) {
    SceneCamera node{};
    SceneCamera_Create(nullptr, &node, 0, 0, 320, 240);
    node.eye = Vec3f{0.0f, 0.0f, 1000.0f};
    node.target = Vec3f{0.0f, 0.0f, 0.0f};
    node.up = Vec3f{0.0f, 1.0f, 0.0f};
    MgCamera camera;
    MgCam_UpdateMatrices(&camera, &node);

    Vec3f out;
    const Vec3f centre{0.0f, 0.0f, 0.0f};
    MgCam_ProjectPoint(&camera, &centre, &out);
    EXPECT_NEAR(out.x, 160.0f, 1e-3f);
    EXPECT_NEAR(out.y, 120.0f, 1e-3f);
    // A point on the top edge of the view: the field of view is 30 degrees.
    const float top = 1000.0f * std::tan(15.0f * static_cast<float>(kPi) / 180.0f);
    const Vec3f edge{0.0f, top, 0.0f};
    MgCam_ProjectPoint(&camera, &edge, &out);
    EXPECT_NEAR(out.y, 0.0f, 0.05f) << "y grows downward";
    std::int8_t bytes[2];
    MgCam_ProjectToScreenBytes(&camera, &edge, bytes);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], -63) << "about -64 at the edge, truncated toward zero";
    const Vec3f right{100.0f, 0.0f, 0.0f};
    EXPECT_NEAR(MgCam_ProjectedScale(&camera, &right), 100.0f * camera.screen[0][0] / 1000.0f, 1e-3f);

    struct Far {
        Vec3f p;
        std::int8_t x, y;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Far fars[] = {
        {{1e5f, 0.0f, 0.0f}, 127, 0},
        {{-1e5f, 1e5f, 0.0f}, -127, -127},
        {{1e5f, -1e5f, 0.0f}, 127, 127},
        {{nan, 0.0f, 0.0f}, -127, -127},
    };
    for (const Far& f : fars) {
        MgCam_ProjectToScreenBytes(&camera, &f.p, bytes);
        EXPECT_EQ(bytes[0], f.x) << f.p.x << " " << f.p.y;
        EXPECT_EQ(bytes[1], f.y) << f.p.x << " " << f.p.y;
    }
}

} // namespace
