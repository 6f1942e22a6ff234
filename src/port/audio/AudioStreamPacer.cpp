/*
 * Keeps an audio stream's queue near a target length by playing slightly faster or slower, and
 * refills it from silence when it runs dry or grows too long. The owner opens a stream and hands
 * it over with Opened, then calls Push for each block; Close destroys it. Push measures the queue
 * before adding the block, corrects the speed, and starts playback once enough is queued. Pacing
 * state carries over between calls, so calls must not overlap.
 */
#include "port/audio/AudioStreamPacer.h"

#include "port/audio/AudioStreamDevice.h"

#include <algorithm>
#include <cinttypes>

namespace Port {

namespace {

// Seconds of sound: at 48000 Hz, or 192000 bytes per second, the limit is 53760 bytes.
constexpr double kMaxBacklogSeconds = 0.28;
constexpr double kMaxTarget = 0.12;
constexpr double kQuickStarvation = 0.1;
// The main stream only learns from starvation once the game is past its start-up.
constexpr std::uint64_t kSettledRetrace = 600;
constexpr std::uint64_t kMainStatisticsRetraces = 120;
constexpr std::uint64_t kHandheldStatisticsNs = 2'000'000'000;

} // namespace

AudioStreamPacer::AudioStreamPacer(bool handheld) : mHandheld(handheld) {}

// Needs the device that opened the stream; does nothing when none is open.
void AudioStreamPacer::Close(AudioStreamDevice& device) {
    if (mStream != nullptr) {
        device.Destroy(mStream);
        mStream = nullptr;
        mStreamRate = 0;
    }
}

void AudioStreamPacer::Opened(SDL_AudioStream* stream, int rate, double target) {
    mStream = stream;
    mStreamRate = rate;
    mTarget = target;
    // A value no real gain should have, so the first Push sends its gain.
    mLastGain = -1.0f;
    mRatio = 1.0;
    mIntegral = 0.0;
    mHasPreviousTicks = false;
    mPreviousTicks = 0;
    // The stream is expected to be paused here; Push resumes it after the first fill.
    mRunning = false;
}

void AudioStreamPacer::Push(AudioStreamDevice& device, const void* pcm, std::uint32_t bytes,
                            std::uint64_t retracePosition, float gain, bool trace) {
    const char* prefix = mHandheld ? "[lumo-audio]" : "[audio-out]";
    const double bytesPerSecond = mStreamRate * 4.0;
    int queued = device.Queued(mStream);
    const std::uint64_t now = device.TicksNs();
    // Zero on the first push or when the clock has not advanced, which leaves the smoothing and
    // the integral unchanged.
    const double dt =
        mHasPreviousTicks && now > mPreviousTicks ? static_cast<double>(now - mPreviousTicks) / 1e9 : 0.0;

    // Dry means playing, with less than one block queued and nothing ready for the device. A
    // negative count signals an error and is not taken as dry.
    const bool starved = mRunning && queued >= 0 &&
                         static_cast<std::int64_t>(queued) < static_cast<std::int64_t>(bytes) &&
                         device.Available(mStream) == 0;
    if (starved) {
        ++mTimesRanDry;
    }
    if (starved || queued > kMaxBacklogSeconds * bytesPerSecond) {
        const char* reason = starved ? "empty queue" : "excess backlog";
        if (trace) {
            if (mHandheld) {
                Detail::PrintAudioLine("[lumo-audio] rebuffering (%s)\n", reason);
            } else {
                Detail::PrintAudioLine("[audio-out] frame %" PRIu64 " rebuffering (%s)\n", retracePosition,
                                       reason);
            }
        }
        const bool settled = mHandheld || retracePosition > kSettledRetrace;
        // The target grows only if the queue emptied within 0.1 s of the last push. After a longer
        // gap the producer had stalled, and a longer queue would just add delay. From 0.07 it goes
        // to 0.105 and then to the cap of 0.12.
        if (starved && dt < kQuickStarvation && settled && mTarget < kMaxTarget) {
            mTarget = std::min(1.5 * mTarget, kMaxTarget);
            mBaseTarget = std::min(1.5 * mBaseTarget, kMaxTarget);
            if (trace) {
                Detail::PrintAudioLine("%s queue target raised to %.1f ms\n", prefix, mTarget * 1000.0);
            }
        }
        // Stop and empty the stream, so that this block starts a new pre-buffer at normal speed.
        device.Pause(mStream);
        device.Clear(mStream);
        mRunning = false;
        mIntegral = 0.0;
        mRatio = 1.0;
        device.SetFrequencyRatio(mStream, 1.0f);
        queued = 0;
    }
    mPreviousTicks = now;
    mHasPreviousTicks = true;

    if (mRunning) {
        // A long gap counts as 0.1 s at most, so one late push cannot swing the correction.
        const double step = std::min(dt, kQuickStarvation);
        const double level = std::max(queued, 0) / bytesPerSecond;
        // Smooths the measured level: at 60 pushes per second each one closes about 3.3 percent of
        // the gap.
        mLevel += std::min(2.0 * step, 1.0) * (level - mLevel);
        // The integral learns a lasting difference between producer and device clock, up to 3
        // percent. The direct part reacts at once but is held to 0.5 percent: a level of 0.09
        // against a target of 0.07 adds 0.0032.
        mIntegral = std::clamp(mIntegral + 0.01 * (mLevel - mTarget) * step, -0.03, 0.03);
        // Above 1 plays faster and drains the queue.
        mRatio =
            std::clamp(1.0 + mIntegral + std::clamp(0.16 * (mLevel - mTarget), -0.005, 0.005), 0.97, 1.03);
        device.SetFrequencyRatio(mStream, static_cast<float>(mRatio));
    }

    if (gain != mLastGain) {
        device.SetGain(mStream, gain);
        mLastGain = gain;
    }
    device.Put(mStream, pcm, static_cast<int>(bytes));

    // Playback starts only once the pre-buffer is full.
    if (!mRunning && device.Queued(mStream) >= bytesPerSecond * mTarget) {
        mRunning = true;
        // Starts the smoothed level without error, so the first corrections do not react to an old
        // value.
        mLevel = mTarget;
        device.Resume(mStream);
    }
    mTotalBytes += bytes;
    if (trace) {
        TraceStatistics(device, now, retracePosition, queued);
    }
}

// The first call only sets the baseline. After that the handheld stream reports by elapsed time
// and the main one by retraces. The queued value was measured before the current block was added.
void AudioStreamPacer::TraceStatistics(AudioStreamDevice& device, std::uint64_t now,
                                       std::uint64_t retracePosition, int queued) {
    const double bytesPerSecond = mStreamRate * 4.0;
    if (!mHasStatistics) {
        mHasStatistics = true;
        mLastStatisticsTicks = now;
        mLastStatisticsRetrace = retracePosition;
        return;
    }
    if (mHandheld) {
        if (now - mLastStatisticsTicks < kHandheldStatisticsNs) {
            return;
        }
        mLastStatisticsTicks = now;
        Detail::PrintAudioLine(
            "[lumo-audio] queued %.1f ms (avg %.1f, target %.1f) ratio %.4f, ran dry %" PRIu64 " times\n",
            queued / bytesPerSecond * 1000.0, mLevel * 1000.0, mTarget * 1000.0, mRatio, mTimesRanDry);
        return;
    }
    if (retracePosition < mLastStatisticsRetrace + kMainStatisticsRetraces) {
        return;
    }
    const int stillQueued = std::max(device.Queued(mStream), 0);
    // Played bytes are those pushed minus those still waiting; the min keeps the unsigned
    // subtraction from wrapping.
    const std::uint64_t played = mTotalBytes - std::min<std::uint64_t>(mTotalBytes, stillQueued);
    const double seconds =
        now > mLastStatisticsTicks ? static_cast<double>(now - mLastStatisticsTicks) / 1e9 : 0.0;
    // 384000 bytes in 2 s are 96000 frames, or 48000 Hz. Gives 0 if no time passed or the total
    // fell back.
    const double playedHz = seconds > 0.0 && played >= mLastStatisticsPlayed
                                ? (played - mLastStatisticsPlayed) / 4.0 / seconds
                                : 0.0;
    Detail::PrintAudioLine("[audio-out] t %.3f frame %" PRIu64
                           " queued %.1f ms (avg %.1f) ratio %.4f, played %.0f Hz\n",
                           static_cast<double>(now / 1'000'000) / 1000.0, retracePosition,
                           queued / bytesPerSecond * 1000.0, mLevel * 1000.0, mRatio, playedHz);
    mLastStatisticsTicks = now;
    mLastStatisticsRetrace = retracePosition;
    mLastStatisticsPlayed = played;
}

} // namespace Port
