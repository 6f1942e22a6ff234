/*
 * Checks how a 128-bit shader identity is unpacked into ShaderFeatures, one table row per layout.
 * A row gives the two id words and a function that edits the expected result, starting from what
 * an all-zero combiner decodes to, so it spells out just what its bits change. The test decodes
 * the words into a struct that already holds stale values and compares it field by field with the
 * expectation. The first word carries the operands of both cycles, the second the feature flags
 * and small fields.
 */
#include "orro/interpreter/ShaderFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using Orro::ShaderFeatures;
namespace B = Orro::ShaderFeatureBits;

// All 16 bits set means no custom shader. Zero is a real shader id, so a row that wants none has
// to add this.
constexpr std::uint64_t kNoCustom = 0xFFFFull << B::kCustomShaderShift;

// Operand codes of one cycle, A lowest: colour A, B, C, D then alpha A, B, C, D.
constexpr std::uint64_t Cycle(int ca, int cb, int cc, int cd, int aa, int ab, int ac, int ad) {
    // Each operand takes four bits: Cycle(8, 0, 1, 0, 0, 0, 0, 0) is 0x108. The casts come before
    // the shifts because alpha D at bit 28 would not fit an int. A second cycle is the same word
    // shifted left by 32.
    return std::uint64_t(ca) | std::uint64_t(cb) << 4 | std::uint64_t(cc) << 8 | std::uint64_t(cd) << 12 |
           std::uint64_t(aa) << 16 | std::uint64_t(ab) << 20 | std::uint64_t(ac) << 24 | std::uint64_t(ad) << 28;
}

void ExpectSame(const ShaderFeatures& got, const ShaderFeatures& want) {
    // The indices are cycle, then colour (0) or alpha (1), then operand A to D. Comparison goes on
    // after a mismatch, so one run shows all differing fields. A field added to ShaderFeatures
    // goes unchecked until it gets a line here.
    for (int c = 0; c < 2; ++c) {
        for (int ch = 0; ch < 2; ++ch) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(got.c[c][ch][k], want.c[c][ch][k]) << "operand " << c << ch << k;
            }
            EXPECT_EQ(got.doSingle[c][ch], want.doSingle[c][ch]) << "single " << c << ch;
            EXPECT_EQ(got.doMultiply[c][ch], want.doMultiply[c][ch]) << "multiply " << c << ch;
            EXPECT_EQ(got.doMix[c][ch], want.doMix[c][ch]) << "mix " << c << ch;
        }
        EXPECT_EQ(got.colorAlphaSame[c], want.colorAlphaSame[c]) << "same " << c;
    }
    EXPECT_EQ(got.alpha, want.alpha);
    EXPECT_EQ(got.fog, want.fog);
    EXPECT_EQ(got.textureEdge, want.textureEdge);
    EXPECT_EQ(got.noise, want.noise);
    EXPECT_EQ(got.twoCycle, want.twoCycle);
    EXPECT_EQ(got.alphaThreshold, want.alphaThreshold);
    EXPECT_EQ(got.invisible, want.invisible);
    EXPECT_EQ(got.grayscale, want.grayscale);
    EXPECT_EQ(got.primDepth, want.primDepth);
    EXPECT_EQ(got.blendAlphaTwice, want.blendAlphaTwice);
    EXPECT_EQ(got.standardBlendAlpha5Bit, want.standardBlendAlpha5Bit);
    EXPECT_EQ(got.standardAlphaDither, want.standardAlphaDither);
    EXPECT_EQ(got.rgba16BlendStore, want.rgba16BlendStore);
    EXPECT_EQ(got.rgba16Dither, want.rgba16Dither);
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(got.usedTextures[t], want.usedTextures[t]) << "texture " << t;
        EXPECT_EQ(got.usedMasks[t], want.usedMasks[t]) << "mask " << t;
        EXPECT_EQ(got.usedBlend[t], want.usedBlend[t]) << "blend " << t;
        for (int a = 0; a < 2; ++a) {
            EXPECT_EQ(got.clamp[t][a], want.clamp[t][a]) << "clamp " << t << a;
            EXPECT_EQ(got.texCoordPrecision[t][a], want.texCoordPrecision[t][a]) << "precision " << t << a;
        }
    }
    EXPECT_EQ(got.numInputs, want.numInputs);
    EXPECT_EQ(got.customShaderId, want.customShaderId);
}

// All-zero operands: every channel is single, multiply-only and a mix at once.
ShaderFeatures ZeroCombiner() {
    ShaderFeatures f;
    // With (A - B) * C + D in mind, the rows agree on these rules: single when C is 0, multiply
    // when B and D are both 0, mix when B equals D. Zeros meet all three.
    for (auto& cycle : f.doSingle) {
        cycle[0] = cycle[1] = true;
    }
    for (auto& cycle : f.doMultiply) {
        cycle[0] = cycle[1] = true;
    }
    for (auto& cycle : f.doMix) {
        cycle[0] = cycle[1] = true;
    }
    f.colorAlphaSame[0] = f.colorAlphaSame[1] = true;
    return f;
}

struct Case {
    const char* name;
    std::uint64_t id0;
    std::uint64_t id1;
    std::function<void(ShaderFeatures&)> expect; // changes from ZeroCombiner()
};

const Case kCases[] = {
    {"nothing", 0, kNoCustom, [](ShaderFeatures&) {}},
    {"custom shader 0 is a real id", 0, 0, [](ShaderFeatures& f) { f.customShaderId = 0; }},
    {"one cycle texel0 times shade", Cycle(8, 0, 1, 0, 0, 0, 0, 0), kNoCustom,
     [](ShaderFeatures& f) {
         // C is 1, which ends single; B and D are still 0, so multiply and mix stay set. Code 8 is
         // a texel and does not count as an input, so the count is 1.
         f.c[0][0][0] = 8;
         f.c[0][0][2] = 1;
         f.doSingle[0][0] = false;
         f.colorAlphaSame[0] = false;
         f.numInputs = 1;
         f.usedTextures[0] = true;
     }},
    {"one cycle texel1 alone marks texture 1", Cycle(0, 0, 0, 10, 0, 0, 0, 11), kNoCustom,
     [](ShaderFeatures& f) {
         // D is set while B is 0, which ends multiply and mix; C is 0, so single stays. In
         // one-cycle mode codes 10 and 11 mark texture 1 alone.
         f.c[0][0][3] = 10;
         f.c[0][1][3] = 11;
         f.doMultiply[0][0] = f.doMultiply[0][1] = false;
         f.doMix[0][0] = f.doMix[0][1] = false;
         f.colorAlphaSame[0] = false;
         f.usedTextures[1] = true;
     }},
    {"two cycles: any texel operand marks both", Cycle(0, 0, 0, 9, 0, 0, 0, 0), B::kTwoCycle | kNoCustom,
     [](ShaderFeatures& f) {
         f.c[0][0][3] = 9;
         f.doMultiply[0][0] = false;
         f.doMix[0][0] = false;
         f.colorAlphaSame[0] = false;
         f.twoCycle = true;
         f.usedTextures[0] = f.usedTextures[1] = true;
     }},
    {"the largest input of all sixteen operands counts; 12-15 are no inputs",
     Cycle(3, 12, 13, 14, 0, 0, 0, 0) | Cycle(15, 0, 0, 0, 0, 2, 0, 7) << 32, kNoCustom,
     [](ShaderFeatures& f) {
         // Codes 12 to 15 are larger than 7 but are skipped, so the count comes from the very last
         // operand, alpha D of the second cycle. The two-cycle flag is off here, and the second
         // cycle's operands count all the same.
         f.c[0][0][0] = 3;
         f.c[0][0][1] = 12;
         f.c[0][0][2] = 13;
         f.c[0][0][3] = 14;
         f.c[1][0][0] = 15;
         f.c[1][1][1] = 2;
         f.c[1][1][3] = 7;
         f.doSingle[0][0] = false;
         f.doMultiply[0][0] = false;
         f.doMix[0][0] = false;
         f.doMultiply[1][1] = false;
         f.doMix[1][1] = false;
         f.colorAlphaSame[0] = f.colorAlphaSame[1] = false;
         f.numInputs = 7;
     }},
    {"same colour and alpha nibbles", Cycle(1, 2, 3, 2, 1, 2, 3, 2), kNoCustom,
     [](ShaderFeatures& f) {
         // B and D are both 2, so mix survives although neither is 0, and equal nibbles keep
         // colorAlphaSame set.
         f.c[0][0][0] = f.c[0][1][0] = 1;
         f.c[0][0][1] = f.c[0][1][1] = 2;
         f.c[0][0][2] = f.c[0][1][2] = 3;
         f.c[0][0][3] = f.c[0][1][3] = 2;
         f.doSingle[0][0] = f.doSingle[0][1] = false;
         f.doMultiply[0][0] = f.doMultiply[0][1] = false;
         f.numInputs = 3;
     }},
    {"every feature bit", Cycle(8, 0, 0, 0, 0, 0, 0, 0),
     0xFFull | 0b1010ull << B::kClampShift | 0b11ull << B::kMaskShift | 0b01ull << B::kBlendShift | B::kPrimDepth |
         0x1234ull << B::kCustomShaderShift | B::kBlendAlphaTwice | B::kStandardBlendAlpha5Bit |
         5ull << B::kStandardAlphaDitherShift | 9ull << 38 | 3ull << 43 | 17ull << 48 | 1ull << 53 |
         B::kRgba16BlendStore | 2ull << B::kRgba16DitherShift,
     [](ShaderFeatures& f) {
         f.c[0][0][0] = 8;
         f.colorAlphaSame[0] = false;
         f.alpha = f.fog = f.textureEdge = f.noise = f.twoCycle = true;
         f.alphaThreshold = f.invisible = f.grayscale = true;
         // Clamp bit number is texture * 2 + axis: 0b1010 sets bits 1 and 3, which are [0][1] and
         // [1][1].
         f.clamp[0][1] = f.clamp[1][1] = true;
         // Only texel 0 is named, but the two-cycle flag is among the low eight bits and marks
         // both textures. That is what lets both mask bits count.
         f.usedTextures[0] = f.usedTextures[1] = true;
         f.usedMasks[0] = f.usedMasks[1] = true;
         f.usedBlend[0] = true;
         f.primDepth = true;
         f.customShaderId = 0x1234;
         f.blendAlphaTwice = f.standardBlendAlpha5Bit = true;
         f.standardAlphaDither = 5;
         // Four fields of five bits, starting at bits 38, 43, 48 and 53; 17 is 0b10001 and would
         // lose its top bit in a narrower field.
         f.texCoordPrecision[0][0] = 9;
         f.texCoordPrecision[0][1] = 3;
         f.texCoordPrecision[1][0] = 17;
         f.texCoordPrecision[1][1] = 1;
         f.rgba16BlendStore = true;
         f.rgba16Dither = 2;
     }},
    {"masks and blend textures need their texture", 0,
     0b11ull << B::kMaskShift | 0b11ull << B::kBlendShift | 0b1111ull << B::kClampShift | kNoCustom,
     [](ShaderFeatures& f) { f.clamp[0][0] = f.clamp[0][1] = f.clamp[1][0] = f.clamp[1][1] = true; }},
    {"bits 61-63 and the unused dither bit change nothing", 0, 0xE000000000000000ull | kNoCustom,
     [](ShaderFeatures&) {}},
};

TEST(DecodeShaderId, GoldenLayouts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShaderFeatures want = ZeroCombiner();
        c.expect(want);
        ShaderFeatures got;
        // Stale content must not survive a decode.
        got.numInputs = 99;
        // The first row expects no inputs and no textures, so it already fails if either leftover
        // survives.
        got.usedTextures[1] = true;
        Orro::DecodeShaderId(c.id0, c.id1, got);
        ExpectSame(got, want);
    }
}

} // namespace
