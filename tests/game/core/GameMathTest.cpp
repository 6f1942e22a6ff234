/*
 * Checks the game's angle, vector, matrix, stepping and bit-field functions against values worked
 * out by hand or by a plain second method. Angles are 16-bit with 0x10000 to a full turn, and
 * matrices mostly act on row vectors with the translation in row 3. The GameMath fixture fills the
 * global sine and arctangent tables before each of its tests and zeroes them afterwards. Product
 * and AxisRotation build expected matrices, Apply moves single points, and ExpectMatrixNear
 * compares the results. Tests outside the fixture either need no table or load and clear one
 * themselves.
 */
#include "game/core/GameMath.h"

#include "game/core/Arctangent.h"

#include "../GameFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// The game's tables as a cartridge would have them: T[i] = sin(2 pi i / 4096), and the arctangent.
class GameMath : public ::testing::Test {
  protected:
    // The sine table runs a quarter turn past its 4,096 steps, because the cosine reads 1,024
    // entries further on: the last angle needs entry 4095 + 1024 = 5119. Arctangent entry i
    // belongs to the ratio i / 1024 and holds a 16-bit angle, so a ratio of 1 gives 0x2000, an
    // eighth of a turn.
    void SetUp() override {
        for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
            gSineTable[i] = static_cast<float>(std::sin(kTurn * i / 4096));
        }
        for (int i = 0; i < ATAN_TABLE_ENTRIES; ++i) {
            gAtanTable[i] = static_cast<std::uint16_t>(std::lround(std::atan(i / 1024.0) * 65536.0 / kTurn));
        }
    }
    // These are globals of the game. Clearing them keeps a later test from passing on tables it
    // never set up, and from inheriting the default position that the billboard test changes.
    void TearDown() override {
        std::memset(gSineTable, 0, sizeof gSineTable);
        std::memset(gAtanTable, 0, sizeof gAtanTable);
        gDefaultPosition = Vec3f{};
    }
};

void ExpectMatrixNear(const Mtxf& actual, const float (&expected)[4][4], const char* what) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(actual.m[i][j], expected[i][j], 1e-4) << what << " [" << i << "][" << j << "]";
        }
    }
}

// p . M for a row vector with w = 1.
Vec3f Apply(const Mtxf& m, Vec3f p) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// The plain 4 x 4 product, column 3 included.
Mtxf Product(const Mtxf& a, const Mtxf& b) {
    Mtxf out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                out.m[i][j] += a.m[i][k] * b.m[k][j];
            }
        }
    }
    return out;
}

// Single-axis rotations for row vectors, from the same table entries.
Mtxf AxisRotation(int axis, std::uint16_t angle) {
    const float s = gSineTable[angle >> 4];
    const float c = gSineTable[(angle >> 4) + 1024];
    Mtxf m;
    Mtxf_Identity(&m);
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    m.m[a][a] = c;
    m.m[a][b] = s;
    m.m[b][a] = -s;
    m.m[b][b] = c;
    return m;
}

TEST_F(GameMath, SineAndCosineReadTheEntryOfTheTop12BitsAndTheCosineAQuarterOn) {
    // Replaces each sine by its own index, so the value returned names the entry that was read.
    // 0x4005 >> 4 is 1024, which shows that the low four bits are dropped, and its cosine is 1024
    // further on at 2048.
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(i);
    }
    struct Case {
        std::uint16_t angle;
        float sine, cosine;
    };
    const Case cases[] = {{0, 0, 1024},         {0x000F, 0, 1024},    {0x4000, 1024, 2048},
                          {0x4005, 1024, 2048}, {0xFFFF, 4095, 5119}, {0x8010, 2049, 3073}};
    for (const Case& c : cases) {
        EXPECT_EQ(Math_SinS(c.angle), c.sine) << std::hex << c.angle;
        EXPECT_EQ(Math_CosS(c.angle), c.cosine) << std::hex << c.angle;
    }
}

// The two symbols of the cartridge's data lie one after the other in the host array: 1,024 floats
// and then the 4,096 the cosine starts in.
TEST(GameMathTables, TheSineTableIsLiftedFromItsTwoSymbolsIntoOneArray) {
    constexpr std::uint32_t kImage = 0x2000;
    std::vector<std::uint8_t> rom(kImage + 4 * SINE_TABLE_ENTRIES);
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(std::sin(kTurn * i / 4096)));
        // Stores the float's bits with the most significant byte first: byte 0 takes bits 24 to
        // 31, and byte 3 takes bits 0 to 7.
        for (int b = 0; b < 4; ++b) {
            rom[kImage + 4 * i + b] = static_cast<std::uint8_t>(bits >> (24 - 8 * b));
        }
    }
    // The second piece starts at entry 1024 of the same array. A wrong start would already show in
    // the next line, since the sine of 0x4000 reads exactly that entry, where the value is 1.
    const LiftedScalars lifted(rom, kImage, 4, {{gSineTable, 1024}, {gSineTable + 1024, 4096}});
    EXPECT_EQ(Math_SinS(0x4000), 1.0f);
    EXPECT_EQ(Math_CosS(0), 1.0f);
    EXPECT_NEAR(Math_CosS(0x8000), -1.0f, 1e-6);
    EXPECT_NEAR(Math_SinS(0xFFFF), std::sin(kTurn * 4095 / 4096), 1e-6) << "the last sine entry";
    EXPECT_NEAR(Math_CosS(0xFFFF), std::sin(kTurn * 5119 / 4096), 1e-6) << "the last entry of the table";

    std::memset(gSineTable, 0, sizeof gSineTable);
}

TEST(GameMathVectors, ShortsWrapAndFloatsRoundHalfAwayFromZero) {
    struct Case {
        float in;
        std::int16_t out;
    };
    // A half goes away from zero on both sides, so -2.5 gives -3. 32767.4 still fits, but 32767.6
    // rounds to 32768 and wraps to -32768. Nothing is clamped to the range of a short, so callers
    // have to keep their values within it.
    const Case cases[] = {{2.5f, 3}, {-2.5f, -3}, {0.0f, 0},         {1.49f, 1},         {-0.4f, 0},
                          {0.5f, 1}, {-0.5f, -1}, {32767.4f, 32767}, {32767.6f, -32768}, {1e12f, 0}};
    for (const Case& c : cases) {
        const Vec3f f{c.in, -c.in, c.in};
        Vec3s s;
        Vec3f_ToVec3s(&s, &f);
        EXPECT_EQ(s.x, c.out) << c.in;
        EXPECT_EQ(s.z, c.out) << c.in;
    }

    // 32767 + 1 wraps to -32768, and taking the 1 off again wraps back to 32767. The difference
    // writes into its own first operand, so that use has to keep working.
    Vec3s a{32767, -32768, 100};
    const Vec3s one{1, 1, -200};
    Vec3s_Add(&a, &one);
    EXPECT_EQ(a.x, -32768);
    EXPECT_EQ(a.y, -32767);
    EXPECT_EQ(a.z, -100);
    Vec3s_Diff(&a, &a, &one);
    EXPECT_EQ(a.x, 32767) << "wraps back, the destination an operand";

    Vec3f sum{1, 2, 3};
    // The destination is both operands here, and the function answers the destination so that
    // calls can be chained.
    EXPECT_EQ(Vec3f_Sum(&sum, &sum, &sum), &sum);
    EXPECT_EQ(sum.z, 6.0f);
    const Vec3s shorts{-7, 0, 32767};
    Vec3f back;
    Vec3s_ToVec3f(&back, &shorts);
    EXPECT_EQ(back.x, -7.0f);
    EXPECT_EQ(back.z, 32767.0f);
}

TEST(GameMathVectors, CrossPlaneNormalAndNormalize) {
    const Vec3f x{1, 0, 0}, y{0, 1, 0};
    Vec3f z;
    Vec3f_Cross(&z, &x, &y);
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.z, 1.0f);

    // (b - a) x (c - b): the triangle's winding decides the side.
    const Vec3f a{0, 0, 0}, b{2, 0, 0}, c{2, 3, 0};
    Vec3f n;
    Vec3f_PlaneNormal(&n, &a, &b, &c);
    EXPECT_EQ(n.z, 6.0f);
    Vec3f_PlaneNormal(&n, &c, &b, &a);
    EXPECT_EQ(n.z, -6.0f);

    Vec3f v{3, 0, 4};
    Vec3f_Normalize(&v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    // A vector of length 0 has no direction and comes out not finite. Callers have to rule it out
    // before they normalise.
    Vec3f zero{};
    Vec3f_Normalize(&zero);
    EXPECT_FALSE(std::isfinite(zero.x)) << "no guard";
}

TEST(GameMathMatrices, TheFixedFormSplitsIntegerAndFractionHalves) {
    Mtxf m;
    Mtxf_Identity(&m);
    FixedMatrix f;
    Mtxf_ToFixedMatrix(&f, &m);
    // Words 0 to 7 hold the integer halves and words 8 to 15 the fraction halves, two elements to
    // a word with the first in the upper half. Element [1][1] is the sixth, so its 1 stands in the
    // lower half of word 2, while [2][2] falls in the upper half of word 5.
    const std::uint32_t identity[16] = {0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0, 0x00000001};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(f.m[k], identity[k]) << "word " << k;
    }

    // [0][0] -1.5, [0][1] 0.25, [1][0] out of range, [1][1] not a number, [3][3] -0.00001 (truncated
    // to 0).
    std::memset(&m, 0, sizeof m);
    // -1.5 is 0xFFFE8000 in 16.16 form, so 0xFFFE goes to word 0 and 0x8000 to word 8. 0.25 is
    // 0x00004000 and fills the lower halves beside it. -0.00001 is about -0.66 of the smallest
    // step and truncates to 0; rounding down would leave 0xFFFF in both halves.
    m.m[0][0] = -1.5f;
    m.m[0][1] = 0.25f;
    m.m[1][0] = 40000.0f;
    m.m[1][1] = NAN;
    m.m[3][3] = -0.00001f;
    Mtxf_ToFixedMatrix(&f, &m);
    EXPECT_EQ(f.m[0], 0xFFFE0000u);
    EXPECT_EQ(f.m[8], 0x80004000u);
    EXPECT_EQ(f.m[2], 0x80008000u) << "0x80000000 for both";
    EXPECT_EQ(f.m[10], 0u);
    EXPECT_EQ(f.m[7], 0u);
    EXPECT_EQ(f.m[15], 0u);
}

TEST_F(GameMath, MultiplyIsTheAffineProductAndMayWriteIntoItsFirstOperand) {
    Mtxf a, b;
    const Vec3f ta{1, -2, 3}, tb{10, 20, 30};
    const Vec3s ra{0x1230, 0x4560, 0x7890}, rb{-0x2000, 0x3330, 0x0100};
    Mtxf_FromTranslationRotation(&a, &ta, &ra);
    Mtxf_FromTranslationRotation(&b, &tb, &rb);
    // Taken before the in-place call below, which overwrites a.
    const Mtxf expected = Product(a, b);
    Mtxf out;
    Mtxf_Multiply(&out, &a, &b);
    ExpectMatrixNear(out, expected.m, "product");
    // Each row of the first operand has to be read in full before it is overwritten. Only this
    // aliasing is checked, not a destination that is the second operand.
    Mtxf_Multiply(&a, &a, &b);
    ExpectMatrixNear(a, expected.m, "in place");

    // Column 3 of the operands is not read: it comes out (0, 0, 0, 1) whatever they hold.
    b.m[0][3] = 5.0f;
    b.m[3][3] = 7.0f;
    Mtxf_Multiply(&out, &a, &b);
    EXPECT_EQ(out.m[0][3], 0.0f);
    EXPECT_EQ(out.m[3][3], 1.0f);
}

// Rzxy turns about z, then x, then y (row vectors); Rxyz about x, then y, then z.
TEST_F(GameMath, TheTwoRotationOrdersAreTheProductsOfTheirAxisRotations) {
    // First no turn, then a quarter turn about each axis alone, which finds a wrong sign or axis,
    // and then mixed angles, which find a wrong order. Negative shorts become the same angle as
    // unsigned: -0x3000 is 0xD000.
    const Vec3s angles[] = {{0, 0, 0},      {0x4000, 0, 0},           {0, 0x4000, 0},
                            {0, 0, 0x4000}, {0x1230, 0x4560, 0x7890}, {-0x3000, 0x0FF0, -0x7000}};
    const Vec3f t{4, 5, 6};
    const Vec3f one{1, 1, 1};
    for (const Vec3s& r : angles) {
        const auto ux = static_cast<std::uint16_t>(r.x), uy = static_cast<std::uint16_t>(r.y),
                   uz = static_cast<std::uint16_t>(r.z);
        Mtxf zxy = Product(Product(AxisRotation(2, uz), AxisRotation(0, ux)), AxisRotation(1, uy));
        Mtxf xyz = Product(Product(AxisRotation(0, ux), AxisRotation(1, uy)), AxisRotation(2, uz));
        // The translation is written in after the rotations are multiplied, because neither
        // builder turns it: it has to arrive in row 3 unchanged.
        zxy.m[3][0] = xyz.m[3][0] = t.x;
        zxy.m[3][1] = xyz.m[3][1] = t.y;
        zxy.m[3][2] = xyz.m[3][2] = t.z;
        Mtxf m;
        Mtxf_FromTranslationRotation(&m, &t, &r);
        ExpectMatrixNear(m, zxy.m, "Rzxy");
        Mtxf_FromScaledRotationXyz(&m, &t, &r, &one);
        ExpectMatrixNear(m, xyz.m, "Rxyz");
    }
}

TEST_F(GameMath, ThePoseBuildersAreTheSameTurnSeenOtherWays) {
    const Vec3s r{0x1230, -0x4560, 0x2220};
    const Vec3f t{7, -8, 9};
    const Vec3f origin{};
    Mtxf forward, inverse, product;
    Mtxf_FromTranslationRotation(&forward, &origin, &r);
    // (p + t) turned back: applying the rotation again leaves p + t.
    Mtxf_FromRotatedTranslation(&inverse, &t, &r);
    Mtxf_Multiply(&product, &inverse, &forward);
    const float translated[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {7, -8, 9, 1}};
    ExpectMatrixNear(product, translated, "rotated translation");

    // The column-vector pose is the transpose of the row-vector one.
    const Vec3s ts{7, -8, 9};
    Mtxf pose, rows;
    // Takes its translation as shorts and places it in column 3, not row 3. Passing this matrix to
    // the row-vector functions would lose the translation.
    Mtxf_FromVec3sPose(&pose, &ts, &r);
    Mtxf_FromTranslationRotation(&rows, &t, &r);
    float transposed[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            transposed[i][j] = rows.m[j][i];
        }
    }
    ExpectMatrixNear(pose, transposed, "pose");

    // The scaled forms: the rows of the rotation scaled, or only the translation.
    const Vec3f s{2, 3, 4};
    Mtxf scaled, unscaled;
    // One form scales the rotation rows by 2, 3 and 4 and leaves the translation at 7. The other
    // leaves the rotation alone and scales the translation, so 7 becomes 14 and 9 becomes 36.
    Mtxf_FromScaledRotationXyz(&scaled, &t, &r, &s);
    Mtxf_FromRotationXyzScaledTranslation(&unscaled, &t, &r, &s);
    EXPECT_NEAR(scaled.m[1][2], 3 * unscaled.m[1][2], 1e-5);
    EXPECT_NEAR(scaled.m[2][0], 4 * unscaled.m[2][0], 1e-5);
    EXPECT_EQ(scaled.m[3][0], 7.0f);
    EXPECT_EQ(unscaled.m[3][0], 14.0f);
    EXPECT_EQ(unscaled.m[3][2], 36.0f);
}

TEST_F(GameMath, ScaleRowLengthsAndShortTransformsTruncateTowardZero) {
    Mtxf m, s;
    const Vec3s r{0x1000, 0x2000, 0x3000};
    const Vec3f t{0.7f, -0.7f, 0};
    Mtxf_FromTranslationRotation(&m, &t, &r);
    const Vec3f factor{2, 3, 0.5f};
    // The rows of a pure rotation have length 1, so after scaling their lengths are the factors
    // themselves. Row 3 is the translation and is left out of the scaling.
    Mtxf_Scale(&s, &m, &factor);
    Vec3f lengths;
    Mtxf_GetRowLengths(&s, &lengths);
    EXPECT_NEAR(lengths.x, 2, 1e-5);
    EXPECT_NEAR(lengths.y, 3, 1e-5);
    EXPECT_NEAR(lengths.z, 0.5f, 1e-5);
    EXPECT_EQ(s.m[3][0], 0.7f) << "row 3 copied";

    // Overwrites the rotation with a plain translation, so the sums below are easy to follow: 1 +
    // 0.7 = 1.7 becomes 1, and -1 - 0.7 = -1.7 becomes -1. Rounding down would give -2 for the
    // second and -1 for -0.3.
    Mtxf_Translate(&m, &t);
    Vec3s v{1, 1, -1};
    Mtxf_TransformVec3s(&m, &v);
    EXPECT_EQ(v.x, 1) << "1.7";
    EXPECT_EQ(v.y, 0) << "0.3";
    Vec3s w{-1, -1, 0};
    Mtxf_TransformVec3s(&m, &w);
    EXPECT_EQ(w.x, 0) << "-0.3";
    EXPECT_EQ(w.y, -1) << "-1.7";
}

TEST_F(GameMath, TheViewLooksFromTheEyeDownItsZAxisWithYUp) {
    struct Case {
        Vec3f eye, target;
    };
    // The last eye stands almost straight above its target but not quite, so that there is still a
    // sideways direction from which to tell which way is up.
    const Case cases[] = {{{0, 0, 10}, {0, 0, 0}}, {{100, 50, -30}, {-20, 10, 40}}, {{1, 200, 1}, {0, 0, 0}}};
    for (const Case& c : cases) {
        Mtxf m;
        Mtxf_LookAt(&m, &c.eye, &c.target, 0);
        const Vec3f eye = Apply(m, c.eye);
        const Vec3f target = Apply(m, c.target);
        // The view keeps lengths, so the target has to lie this far in front of the eye, on the
        // negative z axis.
        const float dist = std::hypot(c.eye.x - c.target.x, c.eye.y - c.target.y, c.eye.z - c.target.z);
        EXPECT_NEAR(eye.x, 0, 1e-3);
        EXPECT_NEAR(eye.z, 0, 1e-3);
        EXPECT_NEAR(target.x, 0, 1e-3);
        EXPECT_NEAR(target.y, 0, 1e-3);
        EXPECT_NEAR(target.z, -dist, 1e-3);
        // World up stays on the upper side of the picture.
        const Vec3f above = Apply(m, {c.target.x, c.target.y + 1, c.target.z});
        EXPECT_GT(above.y, target.y);
        EXPECT_EQ(m.m[3][3], 1.0f);
    }
    // A quarter-turn roll brings world x up the picture's y.
    Mtxf m;
    const Vec3f eye{0, 0, 10}, target{0, 0, 0};
    Mtxf_LookAt(&m, &eye, &target, 0x4000);
    const Vec3f right = Apply(m, {1, 0, 0});
    // Only the size is checked, so either direction of roll would pass; what counts is that x has
    // left the horizontal.
    EXPECT_NEAR(std::fabs(right.y), 1, 1e-5);
    EXPECT_NEAR(right.x, 0, 1e-5);
}

TEST_F(GameMath, BillboardsFaceTheCameraWithTheParentsScale) {
    Mtxf view, parent;
    const Vec3f eye{30, 40, 50}, target{0, 0, 0};
    Mtxf_LookAt(&view, &eye, &target, 0x1000);
    Mtxf_Identity(&parent);
    const Vec3f half{2, 2, 2};
    // The parent scales by 2 and moves 5 along x. With the billboard's own 1.5 the total scale is
    // 3, and the position (1, 2, 3) lands at x = 2 * 1 + 5 = 7 and z = 2 * 3 = 6.
    Mtxf_Scale(&parent, &parent, &half);
    parent.m[3][0] = 5;
    const Vec3f pos{1, 2, 3};
    Mtxf m;
    Mtxf_Billboard(&m, &view, &parent, &pos, 1.5f);
    // Seen through the view, the billboard's axes are the picture's axes, 3 times as long.
    Mtxf seen;
    // The billboard carries the view's rotation turned back, so with the view applied only the
    // scale is left on the diagonal. The view's roll is cancelled as well.
    Mtxf_Multiply(&seen, &m, &view);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(seen.m[i][j], i == j ? 3 : 0, 1e-4) << i << j;
        }
    }
    EXPECT_EQ(m.m[3][0], 7.0f) << "pos in the parent";
    EXPECT_EQ(m.m[3][2], 6.0f);

    // The joint form: with no turn of its own and unit scale the same picture axes, twice as long;
    // the default position counts through the view.
    Mtxf joint;
    const Vec3f t{1, 0, 0};
    const Vec3f unit{1, 1, 1};
    const Vec3s unturned{};
    Mtxf_JointBillboard(&joint, &t, &unturned, &unit, &view, &parent);
    Mtxf_Multiply(&seen, &joint, &view);
    EXPECT_NEAR(seen.m[0][0], 2, 1e-4);
    EXPECT_NEAR(seen.m[1][0], 0, 1e-4);
    EXPECT_NEAR(joint.m[3][0], 7, 1e-5) << "t in the parent";
    gDefaultPosition = Vec3f{0, 0, 1};
    Mtxf_JointBillboard(&joint, &t, &unturned, &unit, &view, &parent);
    // A step of 1 along the view's z is, in the world, the third column of the view's rotation,
    // and the parent's scale doubles it. Both t and the parent add nothing to y here, so this is
    // the default position's share alone.
    EXPECT_NEAR(joint.m[3][1], 2 * view.m[1][2], 1e-5);
}

TEST_F(GameMath, AlignToNormalFollowsTheNormalAndTurnsAboutIt) {
    Vec3f up{0, 2, 0};
    const Vec3f pos{1, 2, 3};
    Mtxf m;
    Mtxf_AlignToNormal(&m, &up, &pos, 0);
    // The normal is an input and an output: callers find their vector changed to unit length after
    // the call.
    EXPECT_EQ(up.y, 1.0f) << "normalised in place";
    const float flat[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    ExpectMatrixNear(m, flat, "flat ground");

    Vec3f slope{1, 1, 0};
    Mtxf_AlignToNormal(&m, &slope, &pos, 0x4000);
    EXPECT_NEAR(m.m[1][0], std::sqrt(0.5f), 1e-5) << "y follows the normal";
    // The dot product of a row with itself has to be 1 and with another row 0. This holds for the
    // quarter turn about the normal too, so the turn brings in neither skew nor scale.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float dot = m.m[i][0] * m.m[j][0] + m.m[i][1] * m.m[j][1] + m.m[i][2] * m.m[j][2];
            EXPECT_NEAR(dot, i == j ? 1 : 0, 1e-5) << "orthonormal rows " << i << j;
        }
    }
}

TEST_F(GameMath, DistancesAnglesAndPolarOffsetsAreEachOthersInverse) {
    const Vec3f from{1, 2, 3};
    float dist;
    std::int16_t pitch, yaw;
    const Vec3f ahead{1, 2, 8};
    Vec3f_GetDistAndAngles(&from, &ahead, &dist, &pitch, &yaw);
    EXPECT_EQ(dist, 5.0f);
    EXPECT_EQ(pitch, 0);
    EXPECT_EQ(yaw, 0) << "along z";
    // Yaw counts from z towards x, so the move of 3 along x is a quarter turn, 0x4000. Pitch
    // counts upwards in the same units, and straight up is 0x4000 as well.
    const Vec3f side{4, 2, 3};
    Vec3f_GetDistAndAngles(&from, &side, &dist, &pitch, &yaw);
    EXPECT_EQ(static_cast<std::uint16_t>(yaw), 0x4000) << "along x";
    const Vec3f above{1, 6, 3};
    Vec3f_GetDistAndAngles(&from, &above, &dist, &pitch, &yaw);
    EXPECT_EQ(static_cast<std::uint16_t>(pitch), 0x4000);

    const Vec3f targets[] = {{10, -4, 7}, {-3, 5, -9}, {0.5f, 2, -20}};
    for (const Vec3f& to : targets) {
        Vec3f_GetDistAndAngles(&from, &to, &dist, &pitch, &yaw);
        Vec3f out;
        // Goes back from distance and angles to the point. The angles pass through the tables,
        // whose sine has only 4,096 steps to a turn, so the error grows with the distance and the
        // tolerance is 2 percent of it.
        Vec3f_AddPolar(&from, &out, static_cast<std::uint16_t>(pitch), static_cast<std::uint16_t>(yaw), dist);
        EXPECT_NEAR(out.x, to.x, 0.02f * dist);
        EXPECT_NEAR(out.y, to.y, 0.02f * dist);
        EXPECT_NEAR(out.z, to.z, 0.02f * dist);
    }
}

TEST(GameMathAngles, ClampAroundKeepsTheAngleWithinRangeTheShortWayRound) {
    struct Case {
        std::int32_t ref, angle, range;
        std::uint16_t result;
    };
    // The difference from the reference is taken as a signed 16-bit angle, so it follows the
    // shorter way. 0x9000 from 0 is -0x7000 and is held at -0x1000, which is 0xF000. From 0xF000
    // to 0x0800 is 0x1800 across zero; held at 0x1000, it ends at 0.
    const Case cases[] = {
        {0, 0x9000, 0x1000, 0xF000},      // behind: the negative side's limit
        {0, 0x0800, 0x1000, 0x0800},      // within
        {0, 0x2000, 0x1000, 0x1000},      // past the positive limit
        {0, 0x1000, 0x1000, 0x1000},      // on it
        {0xF000, 0x0800, 0x1000, 0x0000}, // across zero
        {0x8000, 0x7000, 0x0800, 0x7800}, {0x4000, 0x4000, 0, 0x4000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::uint16_t>(Math_ClampAngleAround(c.ref, c.angle, c.range)), c.result)
            << std::hex << c.ref << " " << c.angle << " " << c.range;
    }
}

TEST(GameMathAngles, SteppingStopsAtTheTarget) {
    struct Case {
        std::int32_t current, target, up, down, result;
    };
    // The third number is the step upwards and the fourth the step downwards, both given as
    // positive amounts. 9 + 3 would pass 10 and stops there. The last case would overflow if the
    // step were added without care, and still has to end at INT32_MAX.
    const Case ints[] = {{5, 5, 1, 2, 5},  {0, 10, 3, 1, 3}, {9, 10, 3, 1, 10},
                         {10, 0, 1, 4, 6}, {2, 0, 1, 4, 0},  {INT32_MAX - 1, INT32_MAX, 5, 0, INT32_MAX}};
    for (const Case& c : ints) {
        EXPECT_EQ(Math_StepInt(c.current, c.target, c.up, c.down), c.result)
            << c.current << " to " << c.target;
    }
    // The step for the other direction is 9 in each of these calls, so using the wrong one would
    // jump straight to the target and be noticed.
    EXPECT_EQ(Math_StepFloat(0, 1, 0.25f, 9), 0.25f);
    EXPECT_EQ(Math_StepFloat(0.9f, 1, 0.25f, 9), 1.0f);
    EXPECT_EQ(Math_StepFloat(1, 0, 9, 0.25f), 0.75f);
    EXPECT_EQ(Math_StepFloat(0.1f, 0, 9, 0.25f), 0.0f);
    EXPECT_EQ(Math_StepFloat(1, 1, 9, 0.25f), 1.0f) << "the down branch, held";
}

TEST(GameMathBits, PackedFieldsAreSignedAndReadMostSignificantBitFirst) {
    // Exactly as long as the stream: a read past it is caught.
    const std::vector<std::uint16_t> data = {0x1234, 0x5678, 0x9ABC};
    struct Case {
        std::int32_t index, width, value;
    };
    // A field starts at bit index * width and may cross words: field 1 of width 12 takes the last
    // digit of 0x1234 and the first two of 0x5678, giving 0x456. 0xABC has its top bit set and
    // reads as -1348. A width of 0 or a negative index gives 0.
    const Case cases[] = {{0, 12, 0x123},          {1, 12, 0x456},  {2, 12, 0x789},
                          {3, 12, 0xABC - 0x1000}, {0, 16, 0x1234}, {2, 16, 0x9ABC - 0x10000},
                          {0, 13, 0x1234 >> 3},    {0, 0, 0},       {-1, 12, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Bits_ReadPackedField(data.data(), c.index, c.width), c.value)
            << c.index << " of " << c.width;
    }
}

TEST(GameMathBits, SplitFloatKeepsTheSignInBothParts) {
    float whole;
    EXPECT_EQ(Math_SplitFloat(&whole, 3.75f), 0.75f);
    EXPECT_EQ(whole, 3.0f);
    // The split goes towards zero, so -2.5 gives -2 and -0.5, where rounding down would give -3
    // and 0.5. The two parts always add up to the input.
    EXPECT_EQ(Math_SplitFloat(&whole, -2.5f), -0.5f);
    EXPECT_EQ(whole, -2.0f);
    // This value is far beyond any 64-bit integer, so it cannot be split by way of an integer
    // conversion. It has no fraction and comes back whole.
    EXPECT_EQ(Math_SplitFloat(&whole, 1e20f), 0.0f);
    EXPECT_EQ(whole, 1e20f);
}

} // namespace
} // namespace KorvaneTest
