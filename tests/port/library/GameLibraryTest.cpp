/*
 * Checks the matrix, random number and small math helpers against values that can be worked out by
 * hand. Float matrices are built, converted to the fixed layout and back, and applied to points,
 * with points as row vectors and translation in the fourth row. The random generator keeps its
 * seed between calls, so its test reseeds it at the end.
 */
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(GameLibrary, FixedMatrixLayout) {
    FloatMatrix identity;
    Mtx_IdentityF(identity);
    FixedMatrix fixed;
    Mtx_FloatToFixed(identity, &fixed);
    // Each entry is a 16.16 value cut in two: integer halves fill words 0 to 7 and fractions words
    // 8 to 15, two entries to a word with the even one on top. Entry 0 thus puts its 1 in the
    // upper half of word 0, and entry 5 in the lower half of word 2.
    const std::uint32_t expected[16] = {0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0, 0x00000001,
                                        0,          0, 0,          0, 0, 0,          0, 0};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(fixed.m[i], expected[i]) << "word " << i;
    }

    FloatMatrix m{};
    m[0][1] = -0.5f;   // entry 1: lower halves of words 0 and 8
    m[3][2] = 2.75f;   // entry 14: upper halves of words 7 and 15
    m[1][1] = -3.25f;  // entry 5: lower halves of words 2 and 10
    Mtx_FloatToFixed(m, &fixed);
    // -0.5 is 0xFFFF8000 in 16.16, so its integer half is 0xFFFF and its fraction 0x8000; 2.75 is
    // 0x0002C000. The three values are exact in 16 fraction bits, so the way back can be compared
    // without a tolerance.
    EXPECT_EQ(fixed.m[0] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(fixed.m[8] & 0xFFFF, 0x8000u);
    EXPECT_EQ(fixed.m[7] >> 16, 0x0002u);
    EXPECT_EQ(fixed.m[15] >> 16, 0xC000u);
    FloatMatrix back;
    Mtx_FixedToFloat(&fixed, back);
    EXPECT_EQ(back[0][1], -0.5f);
    EXPECT_EQ(back[3][2], 2.75f);
    EXPECT_EQ(back[1][1], -3.25f);
    EXPECT_EQ(back[2][2], 0.0f);
}

TEST(GameLibrary, FixedTwinsConvertThroughFloat) {
    FixedMatrix a;
    FixedMatrix b;
    FixedMatrix product;
    Mtx_Translate(&a, 1.5f, -2.0f, 3.0f);
    Mtx_Scale(&b, 2.0f, 2.0f, 2.0f);
    // The first operand acts first: x becomes (1 + 1.5) x 2 = 5. The opposite order would give 1 x
    // 2 + 1.5 = 3.5.
    Mtx_Mul(&a, &b, &product);
    FloatMatrix f;
    Mtx_FixedToFloat(&product, f);
    float x, y, z;
    Mtx_TransformPointF(f, 1.0f, 1.0f, 1.0f, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, -2.0f);
    EXPECT_FLOAT_EQ(z, 8.0f);
}

TEST(GameLibrary, PerspectiveNormalisation) {
    struct Case {
        float nearZ, farZ;
        std::uint16_t expected;
    };
    // The value is 131072 / (near + far), cut to 16 bits' range. A sum of 2 would already give
    // 65536, one too many, hence 0xFFFF; a quotient that truncates to 0 is raised to 1.
    const Case cases[] = {
        {1.0f, 1.0f, 0xFFFF},   // near + far <= 2
        {10.0f, 1000.0f, 129},  // 131072 / 1010 truncated
        {1.0f, 131072.0f, 1},   // the quotient truncates to 0
        {0.5f, 0.5f, 0xFFFF},
    };
    for (const Case& c : cases) {
        FloatMatrix m;
        std::uint16_t norm = 0;
        Mtx_PerspectiveF(m, &norm, 60.0f, 4.0f / 3.0f, c.nearZ, c.farZ, 1.0f);
        EXPECT_EQ(norm, c.expected) << c.nearZ << " " << c.farZ;
        EXPECT_EQ(m[2][3], -1.0f);
        EXPECT_EQ(m[3][3], 0.0f);
    }
    FloatMatrix m;
    // A null pointer for the normalisation value is accepted. With 90 degrees the vertical scale
    // is 1 / tan 45 = 1, and the aspect of 2 halves the horizontal one. Depth gives (1 + 3) / (1 -
    // 3) = -2 and 2 x 1 x 3 / (1 - 3) = -3.
    Mtx_PerspectiveF(m, nullptr, 90.0f, 2.0f, 1.0f, 3.0f, 1.0f);
    EXPECT_NEAR(m[1][1], 1.0f, 1e-6f);
    EXPECT_NEAR(m[0][0], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(m[2][2], -2.0f);
    EXPECT_FLOAT_EQ(m[3][2], -3.0f);
}

TEST(GameLibrary, OrthoAndRotations) {
    FloatMatrix m;
    // The last argument scales the matrix including m[3][3], which is therefore 2 and not 1.
    Mtx_OrthoF(m, -160.0f, 160.0f, -120.0f, 120.0f, 1.0f, 101.0f, 2.0f);
    EXPECT_FLOAT_EQ(m[0][0], 2.0f * 2.0f / 320.0f);
    EXPECT_FLOAT_EQ(m[2][2], 2.0f * -2.0f / 100.0f);
    EXPECT_FLOAT_EQ(m[3][2], 2.0f * -102.0f / 100.0f);
    EXPECT_FLOAT_EQ(m[3][3], 2.0f);

    Mtx_RotateF(m, 90.0f, 0.0f, 0.0f, 5.0f); // the axis is normalised first
    float x, y, z;
    Mtx_TransformPointF(m, 1.0f, 0.0f, 0.0f, &x, &y, &z);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);

    FloatMatrix rpy;
    // With row vectors a quarter turn about z takes x to y, so the positive sine sits in row 0 and
    // the negative one in row 1.
    Mtx_RotateRPYF(rpy, 0.0f, 0.0f, 90.0f);
    EXPECT_NEAR(rpy[0][1], 1.0f, 1e-6f);
    EXPECT_NEAR(rpy[1][0], -1.0f, 1e-6f);
}

TEST(GameLibrary, LookAtRecordLimitsDirectionsAbove) {
    FloatMatrix m;
    LookAtRecord record;
    Mtx_LookAtReflectF(m, &record, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // look = (0,0,1), right = up x look = (1,0,0), up' = look x right = (0,1,0).
    EXPECT_EQ(record.light[0].direction[0], 127) << "128 is limited to 127";
    EXPECT_EQ(record.light[0].direction[1], 0);
    EXPECT_EQ(record.light[1].direction[1], 127);
    // Of the colour bytes checked, only the middle one of the second light is set, and its copy
    // must agree.
    EXPECT_EQ(record.light[1].color[1], 0x80);
    EXPECT_EQ(record.light[1].colorCopy[1], 0x80);
    EXPECT_EQ(record.light[0].color[0], 0);
    EXPECT_FLOAT_EQ(m[3][2], -10.0f);

    // Turning up over makes right = (0,-1,0) x (0,0,1) = (-1,0,0). Scaled by 128 that is -128,
    // which a signed byte can hold, unlike +128.
    Mtx_LookAtReflectF(m, &record, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f);
    EXPECT_EQ(record.light[0].direction[0], -128) << "no lower limit";
}

TEST(GameLibrary, RandomSequence) {
    Random_LibSetSeed(174823885u);
    EXPECT_EQ(Random_LibNext(), 992786854u);
    EXPECT_EQ(Random_LibNext(), 379911887u);
    EXPECT_EQ(Random_LibNext(), 479635344u);
    // The seed is the last number handed out, so reading it back and setting it again continues
    // the sequence from there.
    EXPECT_EQ(Random_LibGetSeed(), 479635344u);
    Random_LibSetSeed(0);
    EXPECT_EQ(Random_LibNext(), 1u);
    // The generator is shared, so it is left at a known seed and not at the 1 produced above.
    Random_LibSetSeed(174823885u);
}

TEST(GameLibrary, SmallHelpers) {
    EXPECT_EQ(Math_AbsF(-0.0f), 0.0f);
    // -0.0 equals 0.0 in a comparison, so only the sign bit shows that the sign was really
    // dropped.
    EXPECT_FALSE(std::signbit(Math_AbsF(-0.0f)));
    EXPECT_EQ(Math_AbsF(-2.5f), 2.5f);
    float x = 3.0f, y = 0.0f, z = 4.0f;
    Math_Normalize3F(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 0.6f);
    EXPECT_FLOAT_EQ(z, 0.8f);
    std::uint32_t from[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::uint32_t to[9] = {};
    Mem_CopyWords8(to, from);
    EXPECT_EQ(to[7], 8u);
    // The ninth word is a guard: exactly eight are copied.
    EXPECT_EQ(to[8], 0u);
}

} // namespace
