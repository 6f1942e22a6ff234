#pragma once

#include <cstdint>

struct SDL_AudioStream;

namespace Port {

class AudioStreamDevice;

// One SDL output stream and its steering: it pre-buffers to a queue target before it plays, starts
// over when it runs dry or lags more than 280 ms (raising the target after quick starvations), and
// nudges SDL's resampling ratio within 3 % to hold the queue at the target. Not locked; its owner
// holds its own mutex around every call.
class AudioStreamPacer {
  public:
    // The handheld stream raises its target on any quick starvation and writes "[lumo-audio]"
    // lines; the main stream only after the game's first 600 retraces, with "[audio-out]" lines.
    explicit AudioStreamPacer(bool handheld);

    bool IsOpen() const { return mStream != nullptr; }
    int OpenRate() const { return mStreamRate; }
    void Close(AudioStreamDevice& device);
    // Takes over a new, paused stream with its queue target.
    void Opened(SDL_AudioStream* stream, int rate, double target);

    // Steers, applies the gain when it changed and queues the bytes.
    void Push(AudioStreamDevice& device, const void* pcm, std::uint32_t bytes, std::uint64_t retracePosition,
              float gain, bool trace);

    double Target() const { return mTarget; }
    // The target before the delay mode, raised alongside the target by starvation; the main
    // stream applies the mode to it once at each opening.
    double BaseTarget() const { return mBaseTarget; }
    double Ratio() const { return mRatio; }
    bool IsRunning() const { return mRunning; }
    std::uint64_t TimesRanDry() const { return mTimesRanDry; }

  private:
    void TraceStatistics(AudioStreamDevice& device, std::uint64_t now, std::uint64_t retracePosition,
                         int queued);

    bool mHandheld;
    SDL_AudioStream* mStream = nullptr;
    int mStreamRate = 0;
    double mTarget = 0.07;
    double mBaseTarget = 0.07;
    double mLevel = 0.0;
    double mIntegral = 0.0;
    double mRatio = 1.0;
    float mLastGain = -1.0f;
    bool mRunning = false;
    bool mHasPreviousTicks = false;
    std::uint64_t mPreviousTicks = 0;
    std::uint64_t mTotalBytes = 0;
    std::uint64_t mTimesRanDry = 0;
    bool mHasStatistics = false;
    std::uint64_t mLastStatisticsTicks = 0;
    std::uint64_t mLastStatisticsRetrace = 0;
    std::uint64_t mLastStatisticsPlayed = 0;
};

} // namespace Port
