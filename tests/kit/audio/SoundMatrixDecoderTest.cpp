/*
 * Feeds 16-bit stereo through the matrix decoder and checks the six interleaved channels that come
 * back. Helpers generate sines and repeatable noise, run the decoder and measure peaks, and the
 * tests compare samples with exact values or with bounds. The decoder carries filter and delay
 * state from one call to the next, so tests that need a known start construct a new one, while
 * others rely on that state continuing or being reset.
 */
#include "kit/audio/SoundMatrixDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

using Kit::SoundMatrixDecoder;

// The order of the samples within an output frame. The enum is unscoped so that a name can be
// added to an index: the centre of frame 10 is at 10 * 6 + 2 = 62.
enum Channel { FrontLeft, FrontRight, Centre, LowFrequency, SurroundLeft, SurroundRight };

// Sizes are passed in bytes, two per sample. A stereo frame of 4 bytes becomes six samples or 12
// bytes, so 4 input samples are 2 frames and give 24 bytes. The result is copied into a vector, so
// callers can keep it across later calls on the same decoder.
std::vector<std::int16_t> Decode(SoundMatrixDecoder& decoder, const std::vector<std::int16_t>& stereo) {
    const auto [samples, bytes] = decoder.Decode(stereo.data(), stereo.size() * 2);
    EXPECT_EQ(bytes, stereo.size() / 2 * 12);
    return {samples, samples + bytes / 2};
}

// Both sides get the same sample, which makes the signal centred: its left-right difference is
// zero.
std::vector<std::int16_t> Sine(double frequency, double amplitude, int rate, int frames) {
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < frames; ++i) {
        const auto v =
            static_cast<std::int16_t>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
        stereo.push_back(v);
        stereo.push_back(v);
    }
    return stereo;
}

std::vector<std::int16_t> Noise(int frames, unsigned seed) {
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < frames * 2; ++i) {
        // Unsigned arithmetic wraps at 32 bits, so a seed gives the same sequence on every run.
        // The upper 16 bits become the sample, and left and right differ.
        seed = seed * 1103515245u + 12345u;
        stereo.push_back(static_cast<std::int16_t>(seed >> 16));
    }
    return stereo;
}

// Largest magnitude of one channel over the last frames of a decoded buffer.
int Peak(const std::vector<std::int16_t>& out, Channel channel, std::size_t fromFrame) {
    // Magnitudes are taken as int because that of -32768 does not fit in 16 bits. If fromFrame
    // lies beyond the last frame, the result is 0.
    int peak = 0;
    for (std::size_t f = fromFrame; f < out.size() / 6; ++f) {
        peak = std::max(peak, std::abs(static_cast<int>(out[f * 6 + channel])));
    }
    return peak;
}

TEST(SoundMatrixDecoder, DelaysTheSurroundsByTenMillisecondsUpToTheLinesLength) {
    struct Case {
        std::int32_t rate;
        std::int32_t delay;
    };
    // The delay is a hundredth of the rate, capped at 1024 frames. 102400 reaches the cap exactly,
    // 102500 would give 1025 and 192000 would give 1920, so both are cut to 1024.
    for (const Case c : {Case{48000, 480}, Case{96000, 960}, Case{192000, 1024}, Case{102400, 1024},
                         Case{102500, 1024}, Case{32000, 320}}) {
        SCOPED_TRACE(c.rate);
        SoundMatrixDecoder decoder(c.rate);
        EXPECT_EQ(decoder.GetDelayLength(), c.delay);
        // A loud difference signal reaches the surrounds at once, but they stay silent for the delay.
        std::vector<std::int16_t> stereo;
        // The 8 extra frames put the end of the delay inside the buffer. The sides are opposite
        // and swap sign on every frame, so their sum is zero and the difference is at the highest
        // pitch the rate can carry.
        for (int i = 0; i < c.delay + 8; ++i) {
            stereo.push_back(static_cast<std::int16_t>(i % 2 == 0 ? 20000 : -20000));
            stereo.push_back(static_cast<std::int16_t>(i % 2 == 0 ? -20000 : 20000));
        }
        const std::vector<std::int16_t> out = Decode(decoder, stereo);
        for (int f = 0; f < c.delay; ++f) {
            ASSERT_EQ(out[f * 6 + SurroundLeft], 0) << f;
            ASSERT_EQ(out[f * 6 + SurroundRight], 0) << f;
        }
        EXPECT_NE(out[c.delay * 6 + SurroundLeft], 0);
        EXPECT_NE(out[c.delay * 6 + SurroundRight], 0);
    }
}

TEST(SoundMatrixDecoder, FrontChannelsAreHalfTheInputTruncatedTowardZero) {
    struct Case {
        std::int16_t in;
        std::int16_t out;
    };
    // One decoder serves all cases, since the front channels depend on the current frame alone and
    // not on what came before.
    SoundMatrixDecoder decoder(48000);
    for (const Case c :
         {Case{32767, 16383}, Case{-32768, -16384}, Case{-3, -1}, Case{3, 1}, Case{1, 0}, Case{-1, 0}}) {
        // The first frame carries the value on the left only and the second on the right only,
        // which also shows that neither side leaks into the other. -3 gives -1, where a rounding
        // down would give -2.
        const std::vector<std::int16_t> out = Decode(decoder, {c.in, 0, 0, c.in});
        EXPECT_EQ(out[FrontLeft], c.out) << c.in;
        EXPECT_EQ(out[FrontRight], 0);
        EXPECT_EQ(out[6 + FrontLeft], 0);
        EXPECT_EQ(out[6 + FrontRight], c.out) << c.in;
    }
}

TEST(SoundMatrixDecoder, AConstantInputSettlesInTheLowFrequencyChannelAndLeavesTheHighPassedOnes) {
    SoundMatrixDecoder decoder(48000);
    // One second of full-scale input lets the filters settle. The low-frequency value is 32767 *
    // 0.70710678 = 23169.77, truncated to 23169.
    const std::vector<std::int16_t> out = Decode(decoder, std::vector<std::int16_t>(2 * 48000, 32767));
    const std::size_t last = out.size() / 6 - 1;
    EXPECT_EQ(out[last * 6 + FrontLeft], 16383);
    EXPECT_EQ(out[last * 6 + FrontRight], 16383);
    EXPECT_EQ(out[last * 6 + LowFrequency], 23169);
    EXPECT_EQ(out[last * 6 + Centre], 0);
    EXPECT_EQ(out[last * 6 + SurroundLeft], 0);
    EXPECT_EQ(out[last * 6 + SurroundRight], 0);
}

TEST(SoundMatrixDecoder, SplitsTheSumBetweenCentreAndLowFrequencyByPitch) {
    constexpr int kRate = 48000;
    constexpr double kAmplitude = 20000.0;
    // The sum of a centred signal is 0.7071 of one side.
    const double expected = kAmplitude * 0.70710678;
    {
        SoundMatrixDecoder decoder(kRate);
        // The peak is taken over the second half only, after the filters have settled. With an
        // expected peak of about 14142, the centre may be off by 283 and the low-frequency channel
        // must stay under 141.
        const std::vector<std::int16_t> out = Decode(decoder, Sine(1000.0, kAmplitude, kRate, kRate / 2));
        EXPECT_NEAR(Peak(out, Centre, kRate / 4), expected, expected * 0.02);
        EXPECT_LT(Peak(out, LowFrequency, kRate / 4), expected * 0.01);
    }
    {
        SoundMatrixDecoder decoder(kRate);
        // A full second is used here because 25 Hz has a period of 1920 frames; the measured half
        // still spans 12.5 periods.
        const std::vector<std::int16_t> out = Decode(decoder, Sine(25.0, kAmplitude, kRate, kRate));
        EXPECT_NEAR(Peak(out, LowFrequency, kRate / 2), expected, expected * 0.03);
        EXPECT_LT(Peak(out, Centre, kRate / 2), expected * 0.1);
    }
}

TEST(SoundMatrixDecoder, ACentredSignalStillReachesBothSurrounds) {
    SoundMatrixDecoder decoder(48000);
    const std::vector<std::int16_t> out = Decode(decoder, Sine(1000.0, 20000.0, 48000, 24000));
    // 0.4359 - 0.2449 of the high-passed side, give or take what the all-pass phases do to it.
    EXPECT_GT(Peak(out, SurroundLeft, 12000), 1000);
    // The difference of the two factors is 0.191, about 3820 at this amplitude, so a floor of 1000
    // leaves room for the phase effects.
    EXPECT_GT(Peak(out, SurroundRight, 12000), 1000);
}

TEST(SoundMatrixDecoder, DecodingInPiecesEqualsDecodingAtOnce) {
    const std::vector<std::int16_t> stereo = Noise(3001, 7);
    SoundMatrixDecoder whole(44100);
    const std::vector<std::int16_t> expected = Decode(whole, stereo);

    SoundMatrixDecoder pieces(44100);
    std::vector<std::int16_t> got;
    std::size_t at = 0;
    // The pieces add up to the 3001 frames. The empty ones must leave the state untouched, and the
    // long ones exceed the 441 frames of a ten-millisecond delay at this rate.
    for (const std::size_t frames :
         {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{0}, std::size_t{2000}}) {
        const std::vector<std::int16_t> part(stereo.begin() + static_cast<std::ptrdiff_t>(at * 2),
                                             stereo.begin() + static_cast<std::ptrdiff_t>((at + frames) * 2));
        const std::vector<std::int16_t> out = Decode(pieces, part);
        got.insert(got.end(), out.begin(), out.end());
        at += frames;
    }
    EXPECT_EQ(got, expected);
}

TEST(SoundMatrixDecoder, AnEmptyOrPartialFrameInputGivesNoOutput) {
    SoundMatrixDecoder decoder(48000);
    const std::int16_t sample = 5;
    EXPECT_EQ(decoder.Decode(nullptr, 0).second, 0u);
    // Two bytes are one sample, half a stereo frame.
    EXPECT_EQ(decoder.Decode(&sample, 2).second, 0u);
}

TEST(SoundMatrixDecoder, ResetSilencesTheSurroundsAgainAndRestartsTheFilters) {
    const std::vector<std::int16_t> stereo = Noise(600, 3);
    SoundMatrixDecoder fresh(48000);
    const std::vector<std::int16_t> first = Decode(fresh, stereo);

    SoundMatrixDecoder decoder(48000);
    // Unrelated noise, longer than the 480-frame delay, fills the filters and delay line first;
    // without it, a Reset that did nothing would pass.
    Decode(decoder, Noise(2000, 11));
    decoder.Reset();
    const std::vector<std::int16_t> again = Decode(decoder, stereo);
    for (std::size_t f = 0; f < 600; ++f) {
        ASSERT_EQ(again[f * 6 + Centre], first[f * 6 + Centre]) << f;
        ASSERT_EQ(again[f * 6 + LowFrequency], first[f * 6 + LowFrequency]) << f;
        // 480 frames is the delay at 48000. After it the surrounds are not compared, while the
        // centre and low-frequency channels must match a new decoder for all 600 frames.
        if (f < 480) {
            ASSERT_EQ(again[f * 6 + SurroundLeft], 0) << f;
            ASSERT_EQ(again[f * 6 + SurroundRight], 0) << f;
        }
    }
}

TEST(SoundMatrixDecoder, RefusesARateItCannotDesignFor) {
    // The constructor itself throws, so no decoder with a zero or negative rate can exist.
    EXPECT_THROW(SoundMatrixDecoder(0), std::invalid_argument);
    EXPECT_THROW(SoundMatrixDecoder(-48000), std::invalid_argument);
}

} // namespace
