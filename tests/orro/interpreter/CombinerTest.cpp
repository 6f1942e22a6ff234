// The shader identity of a draw: the feature word from the other modes, the combiner word from the
// combine word, and the combiner table. The pairs are a file format, so the table pins them bit for
// bit.

#include "InterpreterFixture.h"

namespace KorvaneTest {
namespace {

// The selectors of one combiner cycle: a to d for colour, aa to ad for alpha, each channel
// computing (A - B) * C + D. Combine does not mask them, so a and b must stay within 15, c within
// 31 and the others within 7, or they spill into the next field.
struct Selectors {
    std::uint64_t a, b, c, d, aa, ab, ac, ad;
};

// The combine word of two cycles as the console lays it out.
std::uint64_t Combine(const Selectors& c0, const Selectors& c1) {
    // One cycle fills 28 bits. For kShade, a, b and c give 0x1FFF, d = 4 adds 0x8000, the three
    // alpha sevens add 0x1FF0000 and ad = 4 adds 0x8000000, which makes 0x9FF9FFF.
    auto cycle = [](const Selectors& s) {
        return s.a | s.b << 4 | s.c << 8 | s.d << 13 | s.aa << 16 | s.ab << 19 | s.ac << 22 | s.ad << 25;
    };
    return cycle(c0) | cycle(c1) << 28;
}

constexpr Selectors kShade{15, 15, 31, 4, 7, 7, 7, 4};
constexpr Selectors kTexel0Shade{1, 15, 4, 7, 1, 7, 4, 7};
constexpr Selectors kTexel1Shade{2, 15, 4, 7, 2, 7, 4, 7};
constexpr Selectors kCombinedPrim{0, 15, 3, 7, 0, 7, 3, 7};
constexpr Selectors kCombinedTimesCombinedAlpha{0, 15, 7, 7, 0, 7, 7, 0};
// A and B are equal, so the product is zero whatever C is, and the colour is plain shade. The
// table expects the same id as for kShade.
constexpr Selectors kPrimMinusPrimEnvShade{3, 3, 5, 4, 7, 7, 7, 4};
// The custom shader field is bits 17 to 32 of the feature word; all ones there means that no
// custom shader is active.
constexpr std::uint64_t kNoCustom = 0xFFFFull << 17;
constexpr std::uint32_t kTwoCycle = 1u << 20;

// One input and its expected pair: id0 describes the combiner formula of both cycles, id1 is the
// feature word. The API name is part of the input because the blend store bits depend on it.
struct GoldenRow {
    const char* what;
    std::uint64_t combine;
    std::uint32_t otherModeL;
    std::uint32_t otherModeH;
    const char* apiName;
    std::uint64_t id0;
    std::uint64_t id1;
};

class Combiner : public InterpreterTest {
  protected:
    // Writes the three words straight into the display state, past the command decoder. Other
    // display state, such as the colour image or the grayscale flag, stays as the caller left it
    // and also counts.
    Orro::Interpreter::DrawFeatures Derive(std::uint64_t combine, std::uint32_t l, std::uint32_t h) {
        Orro::DisplayProcessorState& dp = *mInterpreter->mDisplay;
        dp.combineWord = combine;
        dp.otherModeL = l;
        dp.otherModeH = h;
        return mInterpreter->DeriveDrawFeatures();
    }
};

TEST_F(Combiner, ShaderIdPairsMatchTheGoldenTable) {
    // Each cycle takes 32 bits of id0, colour in the low half and alpha in the high half, with A
    // in the lowest nibble of each and D in the highest. Texel 0 x shade is 0x0108: A is 8 for
    // texel 0, C is 1 for the first input. In 0x020D, A is 0xD for the combined value and C is the
    // second input. The two blend store rows differ only in bits 58 and 59 of id1.
    const GoldenRow rows[] = {
        {"one-cycle shade", Combine(kShade, kShade), 0, 0, "Null", 0x10001000ull, kNoCustom},
        {"one-cycle texel 0 x shade", Combine(kTexel0Shade, kTexel0Shade), 0, 0, "Null", 0x01080108ull,
         kNoCustom},
        {"one-cycle texel 1 reads as texel 0", Combine(kTexel1Shade, kTexel1Shade), 0, 0, "Null",
         0x01080108ull, kNoCustom},
        {"A equal to B zeroes A, B and C", Combine(kPrimMinusPrimEnvShade, kShade), 0, 0, "Null",
         0x10001000ull, kNoCustom},
        {"two-cycle alpha blend, fog and standard blend dither", Combine(kTexel0Shade, kCombinedPrim),
         0xC0504000u, kTwoCycle | 0x30, "Null", 0x020D020D01080108ull,
         0x13 | kNoCustom | 1ull << 34 | 3ull << 35},
        {"invisible with coverage x alpha", Combine(kShade, kShade), 0x03101000u, 0, "Null", 0x10001000ull,
         0x61 | kNoCustom},
        {"combined alpha in cycle 1 without blending makes alpha 1",
         Combine(kShade, kCombinedTimesCombinedAlpha), 0, kTwoCycle, "Null", 0xC0000F0D10001000ull,
         0x11 | kNoCustom},
        {"blend alpha twice; cycle 1 never reads combined", Combine(kShade, kShade), 0x00504000u, kTwoCycle,
         "Null", 0x1000100000000000ull, 0x11 | kNoCustom | 1ull << 33},
        {"16-bit blend store on OpenGL", Combine(kShade, kShade), 0x0C184000u, kTwoCycle | 0x40, "OpenGL",
         0x1000100000000000ull, 0x0C000025FFFE0011ull},
        {"no blend store on Vulkan", Combine(kShade, kShade), 0x0C184000u, kTwoCycle | 0x40, "Vulkan",
         0x1000100000000000ull, 0x25FFFE0011ull},
        {"alpha compare 3 is noise; depth from the primitive", Combine(kShade, kShade), 0x7u, 0, "Null",
         0x10001000ull, 0x08 | kNoCustom | 1ull << 16},
        {"copy mode with alpha compare 1 blends", Combine(kShade, kShade), 0x1u, 2u << 20, "Null",
         0x10001000ull, 0x21 | kNoCustom},
    };
    for (const GoldenRow& row : rows) {
        SCOPED_TRACE(row.what);
        mApi.Name = row.apiName;
        // All rows share one interpreter while the name goes from Null to OpenGL to Vulkan, so the
        // remembered API has to be cleared for each row.
        mInterpreter->mBlendStoreApi = nullptr; // a real backend keeps its name
        // Format 0 with size 2 is the 16-bit colour image that the blend store rows need.
        mInterpreter->mDisplay->colourImageFormat = 0;
        mInterpreter->mDisplay->colourImageSize = 2;
        const auto features = Derive(row.combine, row.otherModeL, row.otherModeH);
        const Orro::CombinerRecord& record = mInterpreter->FindOrAddCombiner(features.key);
        EXPECT_EQ(record.id0, row.id0) << std::hex << record.id0;
        EXPECT_EQ(record.id1, row.id1) << std::hex << record.id1;
    }
}

TEST_F(Combiner, RecordsKnowTheirTexturesAndInputSources) {
    // Cycle 0 texel 0 x shade, cycle 1 combined x primitive: shade then primitive in both rows.
    auto features = Derive(Combine(kTexel0Shade, kCombinedPrim), 0, kTwoCycle);
    // Taken as a copy, so the variable can be assigned again for the later cases without touching
    // the table.
    Orro::CombinerRecord record = mInterpreter->FindOrAddCombiner(features.key);
    EXPECT_TRUE(record.textureUsed[0]);
    EXPECT_FALSE(record.textureUsed[1]);
    // The first index is the channel, 0 for colour and 1 for alpha; the second is the input's
    // number in order of first use. The values are the combine word's selectors, so 4 is shade and
    // 3 is primitive.
    EXPECT_EQ(record.inputSources[0][0], 4);
    EXPECT_EQ(record.inputSources[0][1], 3);
    EXPECT_EQ(record.inputSources[1][0], 4);
    EXPECT_EQ(record.inputSources[1][1], 3);

    // Texel 0 in the second cycle is the second texture.
    const Selectors texel0InCycle1{1, 15, 0, 7, 1, 7, 0, 7};
    features = Derive(Combine(kShade, texel0InCycle1), 0, kTwoCycle);
    record = mInterpreter->FindOrAddCombiner(features.key);
    EXPECT_FALSE(record.textureUsed[0]);
    EXPECT_TRUE(record.textureUsed[1]);

    // The alpha channel's C of 0 and 6 are inputs (LOD fraction, primitive LOD fraction).
    const Selectors lodAlpha{15, 15, 31, 4, 3, 4, 0, 7};
    features = Derive(Combine(lodAlpha, lodAlpha), 0, 0);
    record = mInterpreter->FindOrAddCombiner(features.key);
    // A, B and C of the alpha channel are three different inputs, numbered 1, 2 and 3 from the
    // lowest nibble up, and D is zero: 0x0321.
    EXPECT_EQ(record.id0 >> 16 & 0xFFFF, 0x0321u);
    EXPECT_EQ(record.inputSources[1][2], 13);
}

TEST_F(Combiner, FeatureWordCarriesCustomShaderAndBlendTextures) {
    // The last element is the active shader. Its id is cut to 16 bits, so 0x12345 appears as
    // 0x2345 in the expected word.
    mInterpreter->mCustomShaderStack = {3, 0x12345};
    Orro::DisplayProcessorState& dp = *mInterpreter->mDisplay;
    dp.tmem[0].blended = 1;
    dp.tmem[1].replacementPresent = 1;
    dp.grayscale = true;
    const auto features = Derive(Combine(kShade, kShade), 0, 0);
    EXPECT_EQ(features.key.featureWord, 0x2345ull << 17 | 1ull << 12 | 1ull << 15 | 1ull << 7);
}

// A new record means a state change, so pending triangles must be submitted before it is added. A
// lookup that finds its record must not submit, and addresses handed out earlier must stay valid
// as the table grows.
TEST_F(Combiner, TheTableSubmitsOnlyForANewRecordAndKeepsRecordsInPlace) {
    mApi.LogCalls = true;
    const Orro::CombinerKey first{1, 2};
    const Orro::CombinerKey second{3, 4};
    // Puts one triangle into the batch, so that a submission shows up as a draw call.
    auto addPending = [&] {
        mInterpreter->ReserveTriangle(4);
        mInterpreter->CommitTriangle(4);
    };
    addPending();
    Orro::CombinerRecord* a = &mInterpreter->FindOrAddCombiner(first);
    EXPECT_EQ(mApi.DrawCalls, 1u);
    addPending();
    // A hit: the triangle added just before stays pending and goes out with the next new record,
    // which brings the count to 2.
    EXPECT_EQ(&mInterpreter->FindOrAddCombiner(first), a);
    Orro::CombinerRecord* b = &mInterpreter->FindOrAddCombiner(second);
    EXPECT_EQ(mApi.DrawCalls, 2u);
    addPending();
    EXPECT_EQ(&mInterpreter->FindOrAddCombiner(first), a);
    EXPECT_EQ(&mInterpreter->FindOrAddCombiner(second), b);
    // The last triangle is still waiting, because both lookups after it were hits.
    EXPECT_EQ(mApi.DrawCalls, 2u);
    EXPECT_EQ(mInterpreter->mCombiners.size(), 2u);
}

TEST(TexturePrecision, CodesFollowTheShiftAndTheUpperLeftCorner) {
    // The code holds the shift minus 10 in its low three bits and 0 for shifts of 10 or less.
    // Above them sits a 1 or 2 that in these cases occurs only with shifts 11 and 12. Shift 11,
    // corner 0, filtered gives 1 | 2 << 3 = 17.
    struct Case {
        std::uint32_t shift;
        std::int32_t upperLeft;
        bool filtered;
        std::uint32_t code;
    };
    const Case cases[] = {
        {10, 0, true, 0},  {11, 0, true, 1 | 2 << 3}, {11, 3, false, 1 | 1 << 3}, {12, 1, true, 2 | 1 << 3},
        {12, 0, false, 2}, {13, 7, true, 3},          {15, 1, true, 5},           {0, 0, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Orro::TexturePrecisionCode(c.shift, c.upperLeft, c.filtered), c.code)
            << "shift " << c.shift << " ul " << c.upperLeft;
    }
}

} // namespace
} // namespace KorvaneTest
