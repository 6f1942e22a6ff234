#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Kit {

// Passive matrix decoder from signed 16-bit stereo to six channels (front left, front right,
// centre, low frequency, surround left, surround right). Centre and low frequency come from the
// sum of both inputs; the surrounds from weighted differences, high-passed, decorrelated by slowly
// sweeping all-pass chains and delayed by 10 ms. Filter memories carry over from call to call, so a
// stream decoded in pieces equals the stream decoded at once.
class SoundMatrixDecoder {
  public:
    // Throws std::invalid_argument for a rate that is not positive.
    explicit SoundMatrixDecoder(std::int32_t sampleRate);

    // frames = inputBytes / 4. Returns the six-channel samples (frames * 12 bytes); the pointer is
    // valid until the next call. Allocates only when a buffer is larger than any before.
    std::pair<const std::int16_t*, std::size_t> Decode(const std::int16_t* input, std::size_t inputBytes);

    // Zeroes the filter memories and the delay lines; the all-pass chains keep sweeping from where
    // they are.
    void Reset();

    std::int32_t GetDelayLength() const { return mDelayLength; }

  private:
    static constexpr std::size_t kMaxDelay = 1024;

    // b0..b4, a1..a4 of a fourth-order section.
    struct Coefficients {
        double B[5];
        double A[4];
    };
    // Previous inputs x1..x4 and outputs y1..y4.
    struct Memory {
        double X[4];
        double Y[4];
    };
    struct AllPassChain {
        double Coefficient;
        double LowerBound;
        double UpperBound;
        double Multiplier;
        double PreviousIn[4];
        double PreviousOut[4];
        int Active;
    };
    struct DelayLine {
        std::array<float, kMaxDelay> Samples;
        std::int32_t WriteIndex;
        std::int32_t Length;
    };

    static Coefficients Design(double cutoff, double rate, bool highPass);
    static double Filter(const Coefficients& c, Memory& m, double x);
    double StepChain(AllPassChain& chain, double x) const;
    static float StepDelay(DelayLine& line, float x);

    std::int32_t mDelayLength;
    double mSweepFactor;
    Coefficients mCentreHighPass;
    Coefficients mCentreLowPass;
    Coefficients mSurroundHighPass;
    Coefficients mLowFrequencyPass;
    std::array<Memory, 7> mMemories{};
    std::array<AllPassChain, 4> mChains{};
    std::array<DelayLine, 2> mDelays{};
    std::vector<std::int16_t> mOutput;
};

} // namespace Kit
