// The plane geometry with the angle factors in degrees and a small parallel threshold: the matrix
// builders' degenerate inputs and known results, and the plane tests as tables.

#include "game/fragments/plane_geometry/MgMath2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

class MgMath2DTest : public ::testing::Test {
  protected:
    MgMath2DTest() {
        gMgMath2DRotationFactor = kDegrees;
        gMgMath2DAlignFactor = kDegrees;
        gMgMath2DParallelThreshold = 1e-6f;
    }
    ~MgMath2DTest() override {
        // The factors are globals that outlive the test, so values left here would carry over into
        // later tests of the same process.
        gMgMath2DRotationFactor = gMgMath2DAlignFactor = gMgMath2DParallelThreshold = 0.0f;
    }
    static void ExpectIdentity(const Mtxf& m) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_NEAR(m.m[i][j], i == j ? 1.0f : 0.0f, 1e-6f) << i << j;
            }
        }
    }
};

TEST_F(MgMath2DTest, TheMatrixBuildersRotateAlignRollAndProjectAndKeepTheirDegenerateCases) {
    Mtxf m;
    // The axis is 5 long, yet the entries come out as 1 and -1, so its length must not scale the
    // rotation.
    MgMath2D_RotateAxis(&m, 90.0f, 0.0f, 0.0f, 5.0f);
    EXPECT_NEAR(m.m[0][1], 1.0f, 1e-6f) << "x turns into y about z";
    EXPECT_NEAR(m.m[1][0], -1.0f, 1e-6f);
    EXPECT_NEAR(m.m[2][2], 1.0f, 1e-6f);
    MgMath2D_RotateAxis(&m, 60.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(m.m[0][0], 0.5f, 1e-6f) << "a zero axis: cos on the diagonal";
    EXPECT_NEAR(m.m[0][1], 0.0f, 1e-6f);

    // A purely vertical direction has no heading to align to, so the result is the identity
    // whatever the angle.
    for (float angle : {0.0f, 45.0f}) {
        MgMath2D_AlignAxis(&m, angle, 0.0f, -3.0f, 0.0f);
        ExpectIdentity(m);
    }
    // Along +x the z row becomes -x and the x row +z, a quarter turn about y.
    MgMath2D_AlignAxis(&m, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(m.m[2][0], -1.0f, 1e-6f);
    EXPECT_NEAR(m.m[0][2], 1.0f, 1e-6f);

    // Rolling: nothing for a vertical or zero displacement, even on a matrix that is not unit.
    Mtxf scaled;
    Mtxf_Identity(&scaled);
    // The 2 marks the matrix: a builder that reset it to the identity would leave 1 here.
    scaled.m[0][0] = 2.0f;
    for (Vec3f v : {Vec3f{0, 0, 0}, Vec3f{0, 7, 0}}) {
        m = scaled;
        MgMath2D_RollMatrix(&m, &v);
        EXPECT_EQ(m.m[0][0], 2.0f);
    }
    // Rolling 90 along +x (about the axis (0, 0, -1)) tips the up axis forward onto +x.
    Mtxf_Identity(&m);
    // The displacement's length acts as the angle, so 90 units times the degree factor make a
    // quarter turn.
    const Vec3f forward{90.0f, 0.0f, 0.0f};
    MgMath2D_RollMatrix(&m, &forward);
    EXPECT_NEAR(m.m[1][0], 1.0f, 1e-5f);
    EXPECT_NEAR(m.m[0][1], -1.0f, 1e-5f);

    // A shadow straight down onto the plane y = 10, and a direction in the plane.
    EXPECT_EQ(MgMath2D_ProjectOntoPlane(&m, 0, -1, 0, 0, 10, 0, 0, 1, 0), 0);
    // The direction was (0, -1, 0), the plane's point (0, 10, 0) and its normal (0, 1, 0); 0
    // reports a projection.
    const float x[3] = {3.0f, 50.0f, -4.0f};
    float y[3];
    for (int j = 0; j < 3; ++j) {
        // Points are row vectors with the translation in row 3, so (3, 50, -4) must land on (3,
        // 10, -4).
        y[j] = x[0] * m.m[0][j] + x[1] * m.m[1][j] + x[2] * m.m[2][j] + m.m[3][j];
    }
    EXPECT_NEAR(y[0], 3.0f, 1e-5f);
    EXPECT_NEAR(y[1], 10.0f, 1e-5f);
    EXPECT_NEAR(y[2], -4.0f, 1e-5f);
    EXPECT_EQ(MgMath2D_ProjectOntoPlane(&m, 1, 0, 0, 0, 10, 0, 0, 1, 0), 1);
    ExpectIdentity(m);
    // Direction and normal have a dot product of exactly 0 here, so the parallel test must also
    // catch a value equal to its threshold.
    gMgMath2DParallelThreshold = 0.0f;
    EXPECT_EQ(MgMath2D_ProjectOntoPlane(&m, 1, 0, 0, 0, 10, 0, 0, 1, 0), 1) << "no division by zero";
    ExpectIdentity(m);
}

TEST_F(MgMath2DTest, ThePlaneTests) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // A zero vector returns length 0 and keeps its components; otherwise the old length comes
    // back, as 5 for (3, 4), which becomes (0.6, 0.8).
    EXPECT_EQ(MgMath2D_Normalize(&a, &b), 0.0f);
    EXPECT_EQ(a, 0.0f);
    a = 3.0f;
    b = 4.0f;
    EXPECT_EQ(MgMath2D_Normalize(&a, &b), 5.0f);
    EXPECT_FLOAT_EQ(a, 0.6f);
    a = 2.0f, b = 3.0f, c = 6.0f;
    EXPECT_EQ(MgMath2D_Normalize3(&a, &b, &c), 7.0f);

    const float p0[2] = {1.0f, 1.0f}, p1[2] = {4.0f, 1.0f};
    float n[2];
    MgMath2D_EdgeNormal(n, p0, p1);
    // The edge (3, 0) turns into (-0, 3), keeping its length of 3; -0 and 0 compare equal, so
    // either passes.
    EXPECT_EQ(n[0], -0.0f);
    EXPECT_EQ(n[1], 3.0f);

    // The lines p + t * d and q + u * e, with the parameters expected where they meet.
    struct Lines {
        float p[2], d[2], q[2], e[2];
        int met;
        float t, u;
    };
    // In the first row both reach (2, 0), at t = 2 and u = 1; the last two rows are parallel and
    // coincident lines, which count as not meeting.
    const Lines lines[] = {
        {{0, 0}, {1, 0}, {2, -1}, {0, 1}, 1, 2.0f, 1.0f},
        {{0, 0}, {2, 2}, {0, 4}, {1, -1}, 1, 1.0f, 2.0f},
        {{0, 0}, {1, 1}, {0, 1}, {2, 2}, 0, 9.0f, 9.0f},
        {{0, 0}, {1, 1}, {0, 0}, {1, 1}, 0, 9.0f, 9.0f},
    };
    for (const Lines& l : lines) {
        // The 9s show that t and u stay unwritten when the lines do not meet.
        float t = 9.0f, u = 9.0f;
        EXPECT_EQ(MgMath2D_IntersectLines(l.p, l.d, &t, l.q, l.e, &u), l.met);
        EXPECT_FLOAT_EQ(t, l.t);
        EXPECT_FLOAT_EQ(u, l.u);
    }

    struct Distance {
        float p[2], x[2], d[2], offset[2], length;
    };
    // The offset is what remains of x - p without its part along d: (3, 4) less (3, 0) gives (0,
    // 4). A zero d leaves the whole (3, 4), length 5.
    const Distance distances[] = {
        {{0, 0}, {3, 4}, {1, 0}, {0, 4}, 4.0f},
        {{1, 1}, {4, 5}, {0, 0}, {3, 4}, 5.0f},
        {{0, 0}, {5, 5}, {2, 2}, {0, 0}, 0.0f},
    };
    for (const Distance& d : distances) {
        float offset[2];
        float length = -1.0f;
        EXPECT_FLOAT_EQ(MgMath2D_PointLineDistance(d.p, d.x, d.d, offset, &length), d.length);
        EXPECT_FLOAT_EQ(length, d.length);
        EXPECT_NEAR(offset[0], d.offset[0], 1e-6f);
        EXPECT_NEAR(offset[1], d.offset[1], 1e-6f);
    }
}

} // namespace
