// The full-rate speech decoder's stages on hand-made frames: the excitation's dequantisation and
// grid, the lag rule and gains, the log-area ratio tables, the lattice's segments, de-emphasis with
// saturation and the 13-bit mask, and the standard's byte layout.

#include "game/audio/GsmDecoder.h"

#include "support/SpeechStreamBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace KorvaneTest {
namespace {

GsmState Fresh() {
    GsmState s;
    Gsm_InitState(&s);
    return s;
}

TEST(GsmDecoderTest, APulseIsDequantisedWithItsBlockMaximumAndPlacedOnItsGrid) {
    // Expected values: (round(factor x (2c - 7) / 8 in Q15) + rounding) >> (6 - exponent), with the
    // exponents and mantissas of block maxima 0..7 -4,-3,-2,-2,-1,-1,-1,-1 / 7,7,3,7,1,3,5,7.
    struct Case {
        int blockMax;
        std::uint8_t code;
        std::int16_t value;
    };
    const Case cases[] = {
        {0, 7, 28},   {0, 0, -28},    {1, 7, 56},      {2, 7, 84},     {3, 7, 112},  {4, 7, 140},
        {5, 7, 168},  {7, 7, 224},    {7, 4, 32},      {7, 3, -32},    {8, 7, 252},  {15, 7, 448},
        {16, 7, 504}, {63, 7, 28671}, {63, 0, -28671}, {63, 4, 4096},  {40, 5, 1728},
    };
    for (const Case& c : cases) {
        for (int grid = 0; grid < 4; ++grid) {
            std::uint8_t pulses[GSM_PULSES];
            for (std::uint8_t& p : pulses) {
                p = c.code;
            }
            std::int16_t e[GSM_SUBFRAME_SAMPLES];
            Gsm_DecodeRpe(grid, c.blockMax, pulses, e);
            for (int k = 0; k < GSM_SUBFRAME_SAMPLES; ++k) {
                const bool pulse = k >= grid && (k - grid) % 3 == 0 && (k - grid) / 3 < GSM_PULSES;
                ASSERT_EQ(e[k], pulse ? c.value : 0) << "max " << c.blockMax << " code " << int(c.code)
                                                      << " grid " << grid << " sample " << k;
            }
        }
    }
}

TEST(GsmDecoderTest, LagsOutsideTheRangeKeepThePreviousOneAndEachGainScalesTheHistory) {
    GsmState s = Fresh();
    for (int i = 0; i < GSM_HISTORY_SAMPLES; ++i) {
        s.history[i] = static_cast<std::int16_t>(100 * (i + 1));
    }
    const std::int16_t zero[GSM_SUBFRAME_SAMPLES] = {};
    std::int16_t r[GSM_SUBFRAME_SAMPLES];
    // Each coded lag, and the lag that is used: the history sample one lag back gives residual[0].
    struct Case {
        int coded;
        int used;
    };
    const Case cases[] = {{0, 40}, {39, 40}, {41, 41}, {121, 41}, {120, 120}, {127, 120}, {40, 40}, {100, 100}};
    for (const Case c : cases) {
        GsmState t = s;
        t.previousLag = s.previousLag;
        Gsm_LongTermSynthesis(&t, c.coded, 3, zero, r);
        // Gain 32767: x * 32767 rounded is x for these values.
        EXPECT_EQ(r[0], s.history[GSM_HISTORY_SAMPLES - c.used]) << "lag " << c.coded;
        EXPECT_EQ(r[39], s.history[GSM_HISTORY_SAMPLES - c.used + 39]) << "lag " << c.coded;
        s.previousLag = t.previousLag;
    }

    // The gains, and the history moving on by the sub-frame.
    const std::int16_t expected[4] = {1000, 3500, 6500, 10000};
    for (int gain = 0; gain < 4; ++gain) {
        GsmState t = Fresh();
        for (std::int16_t& h : t.history) {
            h = 10000;
        }
        std::int16_t e[GSM_SUBFRAME_SAMPLES] = {};
        e[5] = 7;
        Gsm_LongTermSynthesis(&t, 40, gain, e, r);
        EXPECT_EQ(r[0], expected[gain]) << "gain " << gain;
        EXPECT_EQ(r[5], expected[gain] + 7);
        EXPECT_EQ(t.history[GSM_HISTORY_SAMPLES - 40 + 5], r[5]) << "the residual joins the history";
        EXPECT_EQ(t.history[0], 10000);
    }

    // Excitation and prediction saturate rather than wrap.
    GsmState t = Fresh();
    for (std::int16_t& h : t.history) {
        h = -32768;
    }
    std::int16_t e[GSM_SUBFRAME_SAMPLES];
    for (std::int16_t& v : e) {
        v = -30000;
    }
    Gsm_LongTermSynthesis(&t, 40, 3, e, r);
    EXPECT_EQ(r[0], -32768);
}

TEST(GsmDecoderTest, LogAreaRatioCodesDecodeThroughEachTableCorner) {
    // The smallest and largest code of each ratio, from ((code + MIC) << 10 - 2B) x 1/A, doubled.
    const std::int16_t lowest[GSM_LAR_COUNT] = {-26214, -26214, -16384, -9012, -9832, -4916, -6554, -3278};
    const std::int16_t highest[GSM_LAR_COUNT] = {25394, 25394, 9012, 16384, 8190, 11468, 7206, 9718};
    GsmState s = Fresh();
    std::uint8_t codes[GSM_LAR_COUNT] = {};
    Gsm_DecodeLar(&s, codes);
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        EXPECT_EQ(s.lar[0][i], lowest[i]) << "ratio " << i;
        codes[i] = static_cast<std::uint8_t>((1 << kGsmLarBits[i]) - 1);
    }
    s.slot = 1;
    Gsm_DecodeLar(&s, codes);
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        EXPECT_EQ(s.lar[1][i], highest[i]) << "ratio " << i;
        EXPECT_EQ(s.lar[0][i], lowest[i]) << "the other slot stays";
    }
}

TEST(GsmDecoderTest, EachSegmentFiltersWithItsInterpolatedReflectionCoefficient) {
    // The previous frame's first ratio 0, this frame's 21300: the segments use 5325, 10650, 15975 and
    // 21300, that is reflection coefficients 10650, 21300, 27034 and 31437. An impulse of 1000 at the
    // start of a segment, with silence before it, answers 1000 then -1000 x r; after de-emphasis and
    // doubling: 2000, then 2 x (860 - 1000 x r) masked.
    struct Case {
        int at;
        std::int16_t second;
    };
    for (const Case c : {Case{0, 1064}, Case{13, 416}, Case{27, 64}, Case{40, -200}, Case{100, -200}}) {
        GsmState s = Fresh();
        s.lar[0][0] = 21300;
        std::int16_t residual[GSM_FRAME_SAMPLES] = {};
        residual[c.at] = 1000;
        std::int16_t out[GSM_FRAME_SAMPLES];
        Gsm_ShortTermSynthesis(&s, residual, out);
        for (int k = 0; k < c.at; ++k) {
            ASSERT_EQ(out[k], 0) << "at " << c.at;
        }
        EXPECT_EQ(out[c.at], 2000) << "at " << c.at;
        EXPECT_EQ(out[c.at + 1], c.second) << "at " << c.at;
    }
}

TEST(GsmDecoderTest, PostprocessingDeEmphasisesDoublesWithSaturationAndKeepsThirteenBits) {
    GsmState s = Fresh();
    std::int16_t residual[GSM_FRAME_SAMPLES] = {};
    residual[0] = 1000;
    std::int16_t out[GSM_FRAME_SAMPLES];
    Gsm_ShortTermSynthesis(&s, residual, out);
    // 1000, then 1000 x 28180 / 32768 = 860, 740, ... doubled and masked.
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[1], 1720);
    EXPECT_EQ(out[2], 1480);
    // The filter's memory carries into the next frame.
    s.deemphasis = 1000;
    const std::int16_t zero[GSM_FRAME_SAMPLES] = {};
    Gsm_ShortTermSynthesis(&s, zero, out);
    EXPECT_EQ(out[0], 1720);

    for (const std::int16_t level : {std::int16_t{20000}, std::int16_t{-20000}}) {
        GsmState t = Fresh();
        std::int16_t loud[GSM_FRAME_SAMPLES];
        for (std::int16_t& v : loud) {
            v = level;
        }
        Gsm_ShortTermSynthesis(&t, loud, out);
        for (const std::int16_t v : out) {
            ASSERT_EQ(v, level > 0 ? 32760 : -32768);
        }
    }

    // Any frame: every sample has its low three bits clear.
    GsmState u = Fresh();
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const GsmFrame f = PatternFrame(seed);
        Gsm_DecodeFrameState(&u, &f, out);
        for (const std::int16_t v : out) {
            ASSERT_EQ(v & 7, 0) << "frame " << seed;
        }
    }
}

TEST(GsmDecoderTest, ASilentResidualFromRestIsSilentAndTheSlotsAlternate) {
    GsmState s = Fresh();
    const std::int16_t zero[GSM_FRAME_SAMPLES] = {};
    std::int16_t out[GSM_FRAME_SAMPLES];
    const std::uint8_t codes[GSM_LAR_COUNT] = {63, 0, 31, 0, 15, 0, 7, 0};
    Gsm_DecodeLarAndSynthesizeState(&s, codes, zero, out);
    for (const std::int16_t v : out) {
        ASSERT_EQ(v, 0);
    }
    EXPECT_EQ(s.slot, 1);
    EXPECT_EQ(s.lar[0][0], 25394) << "this frame's ratios are the next one's previous";
    Gsm_DecodeLarAndSynthesizeState(&s, codes, zero, out);
    EXPECT_EQ(s.slot, 0);
}

TEST(GsmDecoderTest, TheStandardLayoutUnpacksToTheSameFieldsAndSamples) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const GsmFrame f = PatternFrame(seed);
        const auto bytes = PackStandardFrame(f);
        GsmFrame g{};
        Gsm_UnpackStandardFrame(bytes.data(), &g);
        for (int i = 0; i < GSM_LAR_COUNT; ++i) {
            ASSERT_EQ(g.lar[i], f.lar[i]);
        }
        for (int j = 0; j < GSM_SUBFRAMES; ++j) {
            ASSERT_EQ(g.sub[j].lag, f.sub[j].lag);
            ASSERT_EQ(g.sub[j].gain, f.sub[j].gain);
            ASSERT_EQ(g.sub[j].grid, f.sub[j].grid);
            ASSERT_EQ(g.sub[j].blockMax, f.sub[j].blockMax);
            for (int p = 0; p < GSM_PULSES; ++p) {
                ASSERT_EQ(g.sub[j].pulses[p], f.sub[j].pulses[p]);
            }
        }
    }
    // The signature's bits are not read: a frame of all ones after it has every field at its largest.
    std::array<std::uint8_t, GSM_STANDARD_FRAME_BYTES> ones;
    ones.fill(0xFF);
    ones[0] = 0x0F;
    GsmFrame g{};
    Gsm_UnpackStandardFrame(ones.data(), &g);
    EXPECT_EQ(g.lar[0], 63);
    EXPECT_EQ(g.lar[7], 7);
    EXPECT_EQ(g.sub[3].lag, 127);
    EXPECT_EQ(g.sub[3].pulses[12], 7);
}

} // namespace
} // namespace KorvaneTest
