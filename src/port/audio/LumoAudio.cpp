/*
 * Tracks how much of the handheld's sound the console would still have to play, and optionally
 * sends the same samples to an audio stream and a dump file. The model advances by the retrace
 * count and not by the host's audio device, so the pending count is the same with sound on or off.
 * Queued blocks go through the model first and then to the pacer. Each entry point locks the one
 * shared state before calling its methods, which do no locking themselves.
 */
#include "port/audio/AudioStreamDevice.h"
#include "port/audio/AudioStreamPacer.h"
#include "port/audio/PcmOutput.h"
#include "port/audio/SoundSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

constexpr double kConsoleClockHz = 48681812.0;
constexpr double kRetraceHz = 59.82609785651611;
constexpr double kConsoleFrameSeconds = 0.016715113233665174;
constexpr std::int32_t kDefaultRate = 48000;

// The handheld emulator's sound: a clock model of what it has played, and its own stream.
struct LumoOutput {
    std::mutex mutex;
    std::int32_t rate = 0;
    // Bytes queued that the model has not yet played.
    std::uint64_t pending = 0;
    // Retrace count up to which the model has advanced.
    std::uint64_t position = 0;
    // Bytes already due but short of a whole 4-byte frame, kept for the next Advance.
    double carry = 0.0;
    Port::AudioStreamPacer pacer{true};

    bool switchesRead = false;
    bool enabled = false;
    std::string wavPath;
    bool trace = false;
    bool wavOpened = false;
    std::FILE* wav = nullptr;

    // Reads the environment once until Reset. PORT_LUMO_SOUND wins over PORT_SOUND, and only when
    // neither is set does the kind of run decide.
    void ReadSwitches() {
        if (switchesRead) {
            return;
        }
        switchesRead = true;
        int sound = Port::Detail::ReadSwitchNumber("PORT_LUMO_SOUND");
        if (sound < 0) {
            sound = Port::Detail::ReadSwitchNumber("PORT_SOUND");
        }
        if (sound >= 0) {
            enabled = sound > 0;
        } else {
            // Replays and unthrottled runs are not for listening.
            enabled = Port::Detail::ReadSwitchText("PORT_REPLAY").empty() &&
                      Port::Detail::ReadSwitchText("PORT_SPEED") != "max";
        }
        wavPath = Port::Detail::ReadSwitchText("PORT_LUMO_WAV");
        trace = Port::Detail::ReadSwitchFlag("PORT_TRACE_LUMO_AUDIO");
    }

    std::int32_t RateOrDefault() const { return rate > 0 ? rate : kDefaultRate; }

    // Removes from pending what was played since the last call; does nothing to it if the retrace
    // count has not grown.
    void Advance() {
        const std::uint64_t retrace = Port::Detail::CurrentRetraceCount();
        if (retrace > position) {
            // The rate the console's clock divisor actually gives.
            const double asked = RateOrDefault();
            // For 48000 the quotient 1014.2 rounds to 1014, giving about 48009.7 Hz. One retrace
            // then consumes about 3209.9 bytes: 3208 are taken and 1.9 carried.
            const double divisor = std::max(1.0, std::floor(kConsoleClockHz / asked + 0.5));
            const double played = kConsoleClockHz / divisor;
            double consumed = carry + played * static_cast<double>(retrace - position) / kRetraceHz * 4.0;
            position = retrace;
            const double whole = std::floor(consumed / 4.0) * 4.0;
            carry = consumed - whole;
            // Converting a double too large for the integer type is undefined, so huge values
            // become the maximum. The min below then just empties pending.
            const std::uint64_t take = whole >= 9.0e18 ? UINT64_MAX : static_cast<std::uint64_t>(whole);
            pending -= std::min(pending, take);
        }
        // Time spent with nothing queued must not count against the next block.
        if (pending == 0) {
            carry = 0.0;
        }
    }

    // Keeps an open stream that already has this rate; otherwise closes it and opens another,
    // which has to pre-buffer again.
    void Open(std::int32_t streamRate) {
        if (pacer.IsOpen() && pacer.OpenRate() == streamRate) {
            return;
        }
        Port::AudioStreamDevice& device = Port::Detail::CurrentAudioDevice();
        pacer.Close(device);
        std::string error;
        SDL_AudioStream* stream = device.EnsureAudio(error) ? device.Open(streamRate, error) : nullptr;
        if (stream == nullptr) {
            // Quietly off for the run; the clock model goes on.
            enabled = false;
            return;
        }
        // Used when the device does not report a usable format.
        double target = 0.07;
        int frequency = 0;
        int bufferFrames = 0;
        if (device.GetDeviceFormat(stream, frequency, bufferFrames) && frequency > 0 && bufferFrames > 0) {
            // One device buffer and one console frame of margin is enough for this small stream.
            target =
                std::clamp(static_cast<double>(bufferFrames) / frequency + kConsoleFrameSeconds, 0.023, 0.07);
        }
        target = Port_AdjustQueueTarget(target);
        if (trace) {
            Port::Detail::PrintAudioLine("[lumo-audio] %d Hz, queue target %.1f ms\n", streamRate,
                                         target * 1000.0);
        }
        pacer.Opened(stream, streamRate, target);
    }

    void Reset() {
        // Close comes first because the assignment below forgets the stream pointer without
        // destroying the stream.
        pacer.Close(Port::Detail::CurrentAudioDevice());
        pacer = Port::AudioStreamPacer(true);
        if (wav != nullptr) {
            std::fclose(wav);
        }
        rate = 0;
        pending = 0;
        position = 0;
        carry = 0.0;
        switchesRead = false;
        enabled = false;
        wavPath.clear();
        trace = false;
        wavOpened = false;
        wav = nullptr;
    }
};

LumoOutput sLumo;

} // namespace

extern "C" {

void Port_SetLumoAudioRate(int32_t rate) {
    std::lock_guard lock(sLumo.mutex);
    sLumo.ReadSwitches();
    if (!sLumo.wavPath.empty()) {
        Port::Detail::PrintAudioLine("[lumosound] rate %d\n", rate);
    }
    // Zero and negative rates are traced but leave the current rate in place.
    if (rate <= 0) {
        return;
    }
    // What played so far played at the old rate.
    sLumo.Advance();
    sLumo.rate = rate;
    // Only a stream that is already open is reopened here; otherwise the first queued block opens
    // one.
    if (sLumo.enabled && sLumo.pacer.IsOpen()) {
        sLumo.Open(rate);
    }
}

// Opens the stream ahead of the first block and leaves the model's rate as it is.
void Port_OpenLumoAudioStream(int32_t rate) {
    std::lock_guard lock(sLumo.mutex);
    sLumo.ReadSwitches();
    if (sLumo.enabled && rate > 0) {
        sLumo.Open(rate);
    }
}

void Port_QueueLumoAudio(const void* pcm, uint32_t bytes) {
    std::lock_guard lock(sLumo.mutex);
    sLumo.ReadSwitches();
    if (!sLumo.wavOpened) {
        // Set before the attempt, so a failure is reported once and not for every block.
        sLumo.wavOpened = true;
        if (!sLumo.wavPath.empty()) {
            std::string why;
            sLumo.wav = Port::Detail::OpenDumpFile(sLumo.wavPath, "wb", why);
            if (sLumo.wav == nullptr) {
                Port::Detail::PrintAudioLine("[lumosound] cannot write the sound dump %s: it %s\n",
                                             sLumo.wavPath.c_str(), why.c_str());
            }
        }
    }
    if (pcm == nullptr || bytes == 0) {
        return;
    }
    if (sLumo.wav != nullptr) {
        std::fwrite(pcm, 1, bytes, sLumo.wav);
        // Flushed per block, so the dump is current even if the process ends abruptly.
        std::fflush(sLumo.wav);
    }
    // Elapsed retraces must be charged before the new bytes are added, or this block would count
    // as partly played on arrival.
    sLumo.Advance();
    sLumo.pending += bytes;
    if (!sLumo.enabled) {
        return;
    }
    if (!sLumo.pacer.IsOpen()) {
        sLumo.Open(sLumo.RateOrDefault());
        // Open clears enabled when it fails, and Push needs an open stream.
        if (!sLumo.enabled) {
            return;
        }
    }
    sLumo.pacer.Push(Port::Detail::CurrentAudioDevice(), pcm, bytes, sLumo.position, Port_GetOutputGain(true),
                     sLumo.trace);
}

// Advances first, so the answer is current even if nothing was queued lately; a larger count is
// capped at the 32-bit maximum.
uint32_t Port_GetLumoAudioPending(void) {
    std::lock_guard lock(sLumo.mutex);
    sLumo.Advance();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sLumo.pending, UINT32_MAX));
}

bool Port_LumoSoundEnabled(void) {
    std::lock_guard lock(sLumo.mutex);
    sLumo.ReadSwitches();
    return sLumo.enabled;
}

} // extern "C"

namespace Port::Detail {

void ResetLumoOutput() {
    std::lock_guard lock(sLumo.mutex);
    sLumo.Reset();
}

} // namespace Port::Detail
