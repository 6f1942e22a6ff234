/*
 * Expands interleaved 16-bit stereo into six-channel 5.1 frames. The fronts are the halved inputs,
 * centre and low-frequency channels are filtered from their sum, and the surrounds are
 * phase-shifted, delayed differences of the two sides. The constructor derives the coefficients
 * from the sample rate; Decode then carries filter, sweep and delay state from call to call, so
 * one instance serves one continuous stream.
 */
#include "kit/audio/SoundMatrixDecoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Kit {

namespace {

constexpr double kSqrt2 = std::numbers::sqrt2;

// Clamped, then truncated toward zero.
std::int16_t ToSample(float value) {
    if (value > 32767.0f) {
        return 32767;
    }
    if (value < -32768.0f) {
        return -32768;
    }
    // NaN fails both comparisons above and is unequal to itself; converting it to an integer would
    // be undefined.
    if (!(value == value)) {
        return 0;
    }
    return static_cast<std::int16_t>(value);
}

} // namespace

SoundMatrixDecoder::SoundMatrixDecoder(std::int32_t sampleRate) {
    if (sampleRate <= 0) {
        throw std::invalid_argument("SoundMatrixDecoder needs a positive sample rate");
    }
    const double rate = sampleRate;
    // 10 ms, as long as it fits the lines; very low rates still get a working one-sample line.
    mDelayLength = sampleRate > 102499 ? static_cast<std::int32_t>(kMaxDelay) : std::max(1, sampleRate / 100);
    // Growth per sample of 0.8 octaves a second: the four octaves from 100 Hz to 1600 Hz take five
    // seconds each way.
    mSweepFactor = std::pow(2.0, 0.8 / rate);

    mCentreHighPass = Design(70.0, rate, true);
    // The cutoff must stay below half the sample rate, where the tangent in Design has its pole.
    // At 32000 Hz the limit is 15200 Hz; at 44100 Hz the fixed 20000 Hz applies.
    mCentreLowPass = Design(std::min(0.475 * rate, 20000.0), rate, false);
    mSurroundHighPass = Design(100.0, rate, true);
    mLowFrequencyPass = Design(std::min(0.475 * rate, 120.0), rate, false);

    for (AllPassChain& chain : mChains) {
        chain = {};
        // Pi times the break frequency over the rate: at 44100 Hz it moves between about 0.0071
        // and 0.114. All chains start alike and step once per frame, so their phase shifts stay
        // equal.
        chain.Coefficient = std::numbers::pi * 100.0 / rate;
        chain.LowerBound = chain.Coefficient;
        chain.UpperBound = std::numbers::pi * 1600.0 / rate;
        chain.Multiplier = mSweepFactor;
        chain.Active = 1;
    }
    // Has to follow the choice of mDelayLength, which Reset copies into each line.
    Reset();
}

// Linkwitz-Riley: a squared second-order Butterworth section, bilinear transform prewarped at the
// cutoff.
SoundMatrixDecoder::Coefficients SoundMatrixDecoder::Design(double cutoff, double rate, bool highPass) {
    const double w = 2.0 * std::numbers::pi * cutoff;
    const double k = w / std::tan(std::numbers::pi * cutoff / rate);
    const double w2 = w * w;
    const double w3 = w2 * w;
    const double w4 = w3 * w;
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double k4 = k3 * k;
    // The leading denominator term. Dividing every coefficient by it makes the factor of the
    // current output 1, which is why A holds just the four older ones.
    const double d = k4 + 2.0 * kSqrt2 * w * k3 + 4.0 * w2 * k2 + 2.0 * kSqrt2 * w3 * k + w4;

    Coefficients c{};
    const double gain = (highPass ? k4 : w4) / d;
    // The weights 1, 4, 6, 4, 1 alternate in sign for a high pass, so they sum to zero and a
    // constant input is blocked.
    const double sign = highPass ? -1.0 : 1.0;
    c.B[0] = gain;
    c.B[1] = 4.0 * sign * gain;
    c.B[2] = 6.0 * gain;
    c.B[3] = 4.0 * sign * gain;
    c.B[4] = gain;
    c.A[0] = 4.0 * (w4 + kSqrt2 * w3 * k - kSqrt2 * w * k3 - k4) / d;
    c.A[1] = (6.0 * k4 - 8.0 * w2 * k2 + 6.0 * w4) / d;
    c.A[2] = 4.0 * (w4 - kSqrt2 * w3 * k + kSqrt2 * w * k3 - k4) / d;
    c.A[3] = (k4 - 2.0 * kSqrt2 * w * k3 + 4.0 * w2 * k2 - 2.0 * kSqrt2 * w3 * k + w4) / d;
    return c;
}

// Coefficients may be shared between signals, but each signal needs its own Memory; index 0 is the
// most recent sample.
double SoundMatrixDecoder::Filter(const Coefficients& c, Memory& m, double x) {
    const double y = c.B[0] * x + c.B[1] * m.X[0] + c.B[2] * m.X[1] + c.B[3] * m.X[2] + c.B[4] * m.X[3] -
                     c.A[0] * m.Y[0] - c.A[1] * m.Y[1] - c.A[2] * m.Y[2] - c.A[3] * m.Y[3];
    // Shifted from the oldest end, since the other direction would copy the newest value into
    // every slot.
    m.X[3] = m.X[2];
    m.X[2] = m.X[1];
    m.X[1] = m.X[0];
    m.X[0] = x;
    m.Y[3] = m.Y[2];
    m.Y[2] = m.Y[1];
    m.Y[1] = m.Y[0];
    m.Y[0] = y;
    return y;
}

// Four first-order all-pass stages whose break frequency sweeps exponentially between 100 Hz and
// 1600 Hz and back.
double SoundMatrixDecoder::StepChain(AllPassChain& chain, double x) const {
    const double c = (1.0 - chain.Coefficient) / (1.0 + chain.Coefficient);
    double in = x;
    for (int stage = 0; stage < 4; ++stage) {
        // The gain is 1 at every frequency and only the phase changes. A constant input comes out
        // negated, and the four stages together restore its sign.
        const double out = (chain.PreviousOut[stage] + in) * c - chain.PreviousIn[stage];
        chain.PreviousIn[stage] = in;
        chain.PreviousOut[stage] = out;
        in = out;
    }
    chain.Coefficient *= chain.Multiplier;
    // The coefficient may pass a bound by one step; the direction then holds until the opposite
    // bound is crossed.
    if (chain.Coefficient > chain.UpperBound) {
        chain.Multiplier = 1.0 / mSweepFactor;
    } else if (chain.Coefficient < chain.LowerBound) {
        chain.Multiplier = mSweepFactor;
    }
    return in;
}

float SoundMatrixDecoder::StepDelay(DelayLine& line, float x) {
    // Read before it is overwritten, the slot gives the sample stored Length calls ago: 441 at
    // 44100 Hz, or 10 ms.
    const float out = line.Samples[static_cast<std::size_t>(line.WriteIndex)];
    line.Samples[static_cast<std::size_t>(line.WriteIndex)] = x;
    line.WriteIndex = (line.WriteIndex + 1) % line.Length;
    return out;
}

std::pair<const std::int16_t*, std::size_t> SoundMatrixDecoder::Decode(const std::int16_t* input,
                                                                       std::size_t inputBytes) {
    const std::size_t frames = input == nullptr ? 0 : inputBytes / 4;
    // The buffer only grows, so steady block sizes stop allocating. It may be larger than this
    // result, and callers must go by the returned byte count.
    if (mOutput.size() < frames * 6) {
        mOutput.resize(frames * 6);
    }
    std::int16_t* out = mOutput.data();
    for (std::size_t i = 0; i < frames; ++i) {
        const float left = input[2 * i];
        const float right = input[2 * i + 1];
        const float mid = (left + right) * 0.35355338f;

        const float centreHigh = static_cast<float>(Filter(mCentreHighPass, mMemories[0], mid));
        const double centre = Filter(mCentreLowPass, mMemories[1], centreHigh);

        // Each surround takes 0.4359 of its own side and 0.2449 of the other. Before filtering,
        // 10000 on both inputs leaves -1910 on the left and 1910 on the right, while 10000 and
        // -10000 give -6808 on both, so what differs between the sides dominates.
        const float rightIntoLeft =
            static_cast<float>(Filter(mSurroundHighPass, mMemories[3], right * 0.2449f));
        const float leftIntoLeft =
            static_cast<float>(Filter(mSurroundHighPass, mMemories[2], left * 0.4359f));
        const double sl1 = StepChain(mChains[1], rightIntoLeft);
        const double sl0 = StepChain(mChains[0], leftIntoLeft);
        const float surroundLeft = StepDelay(mDelays[0], static_cast<float>(sl1) - static_cast<float>(sl0));

        const float rightIntoRight =
            static_cast<float>(Filter(mSurroundHighPass, mMemories[4], right * 0.4359f));
        const float leftIntoRight =
            static_cast<float>(Filter(mSurroundHighPass, mMemories[5], left * 0.2449f));
        const double sr2 = StepChain(mChains[2], rightIntoRight);
        const double sr3 = StepChain(mChains[3], leftIntoRight);
        const float surroundRight = StepDelay(mDelays[1], static_cast<float>(sr2) - static_cast<float>(sr3));

        const double lowFrequency = Filter(mLowFrequencyPass, mMemories[6], mid);

        out[0] = ToSample(left * 0.5f);
        out[1] = ToSample(right * 0.5f);
        out[2] = ToSample(static_cast<float>(centre));
        out[3] = ToSample(static_cast<float>(lowFrequency));
        out[4] = ToSample(surroundLeft);
        out[5] = ToSample(surroundRight);
        out += 6;
    }
    return {mOutput.data(), frames * 12};
}

// Old filter outputs feed back into new ones, so without clearing them the previous sound would
// ring on into the next.
void SoundMatrixDecoder::Reset() {
    mMemories = {};
    for (DelayLine& line : mDelays) {
        line.Samples.fill(0.0f);
        line.WriteIndex = 0;
        line.Length = mDelayLength;
    }
}

} // namespace Kit
