/*
 * Plays the game's PCM buffers through an audio stream while keeping a model of the console's
 * two-deep output queue, driven by the retrace count and not by what the sound device has played.
 * The C calls work under sMain's mutex and let Advance spend the retraces gone by before they look
 * at the queue or change it. Port_QueueAudioBuffer then books the buffer, writes it to the dump if
 * one was asked for, and pushes it to the stream. The sizes and the full flag the game reads back
 * therefore stay the same with the sound off or no device.
 */
#include "port/audio/PcmOutput.h"

#include "port/audio/AudioStreamDevice.h"
#include "port/audio/AudioStreamPacer.h"
#include "port/audio/SoundSettings.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

constexpr double kConsoleClockHz = 48681812.0;
constexpr double kRetraceHz = 59.82609785651611;
// Divisors below this ask more of the output than the console's could give.
constexpr std::uint64_t kMinDivisor = 132;
constexpr std::uint32_t kFifoFull = 0x80000000u;

// The console's output: the buffer playing, the one queued behind it, and where the retrace clock
// was when they were last advanced. One mutex guards all of it and the stream.
struct MainOutput {
    std::mutex mutex;
    std::int32_t rate = 0;
    // Bytes left of the buffer playing; next holds a whole buffer and is nonzero only while
    // current is.
    std::uint32_t current = 0;
    std::uint32_t next = 0;
    std::uint64_t position = 0;
    // Part of a four-byte frame consumed but not yet taken from current, in bytes: 0 or more and
    // below 4.
    double carry = 0.0;
    Port::AudioStreamPacer pacer{false};

    bool switchesRead = false;
    std::string dumpPath;
    bool trace = false;
    // -1 until the first buffer reads it.
    int outputOn = -1;
    bool dumpOpened = false;
    std::FILE* dumpPcm = nullptr;
    std::FILE* dumpFrames = nullptr;

    void ReadSwitches() {
        if (switchesRead) {
            return;
        }
        switchesRead = true;
        dumpPath = Port::Detail::ReadSwitchText("PORT_AUDIO_DUMP");
        trace = Port::Detail::ReadSwitchFlag("PORT_TRACE_AUDIO_OUT");
    }

    bool OutputOn() {
        // Decided once and kept: a later change of speed has no effect, and EnsureStream writes 0
        // here after a failure, which keeps the output off until Reset.
        if (outputOn < 0) {
            const int sound = Port::Detail::ReadSwitchNumber("PORT_SOUND");
            // Sped-up emulation would play the game's sound too fast; unless asked, stay quiet.
            outputOn = sound >= 0 ? sound : (Port::Detail::CurrentSpeed() == 1.0 ? 1 : 0);
        }
        return outputOn > 0;
    }

    void Advance() {
        const std::uint64_t retrace = Port::Detail::CurrentRetraceCount();
        if (retrace > position) {
            // At rate 32006 one retrace uses about 2139.94 bytes: 2136 are taken and 3.94 carried,
            // so the next retrace takes 2140. Without the carry the queue would drain too slowly.
            double consumed = carry;
            if (rate > 0) {
                consumed += rate * static_cast<double>(retrace - position) / kRetraceHz * 4.0;
            }
            position = retrace;
            const double whole = std::floor(consumed / 4.0) * 4.0;
            carry = consumed - whole;
            // Converting a double too large for the integer is undefined, so a huge jump of the
            // retrace count becomes the largest value and empties both buffers.
            std::uint64_t take = whole >= 9.0e18 ? UINT64_MAX : static_cast<std::uint64_t>(whole);
            // With 800 bytes left, 2000 queued and 2136 to take, 1336 come out of the queued
            // buffer and 664 remain. What exceeds both buffers is dropped, since an idle output
            // owes nothing.
            if (take >= current) {
                take -= current;
                current = next;
                next = 0;
                current -= static_cast<std::uint32_t>(std::min<std::uint64_t>(take, current));
            } else {
                current -= static_cast<std::uint32_t>(take);
            }
        }
        // An empty queue starts afresh: a leftover fraction must not shorten the next buffer.
        if (current == 0) {
            carry = 0.0;
        }
    }

    void Dump(const void* pcm, std::uint32_t bytes) {
        if (!dumpOpened) {
            dumpOpened = true;
            if (!dumpPath.empty()) {
                std::string why;
                const std::string framesPath = dumpPath + ".frames";
                dumpPcm = Port::Detail::OpenDumpFile(dumpPath, "wb", why);
                if (dumpPcm == nullptr) {
                    Port::Detail::PrintAudioLine("[audio] cannot write the audio dump %s: it %s\n",
                                                 dumpPath.c_str(), why.c_str());
                } else if (dumpFrames = Port::Detail::OpenDumpFile(framesPath, "w", why);
                           dumpFrames == nullptr) {
                    Port::Detail::PrintAudioLine("[audio] cannot write the audio dump %s: it %s\n",
                                                 framesPath.c_str(), why.c_str());
                }
            }
        }
        if (dumpPcm != nullptr) {
            std::fwrite(pcm, 1, bytes, dumpPcm);
            std::fflush(dumpPcm);
        }
        if (dumpFrames != nullptr) {
            // One line for each buffer: the retrace count at which it was queued and its length in
            // four-byte frames, so 2136 bytes give 534.
            std::fprintf(dumpFrames, "%" PRIu64 " %u\n", position, bytes / 4);
            std::fflush(dumpFrames);
        }
    }

    // Opens the stream for the current rate when there is none; false when the output went off.
    bool EnsureStream(Port::AudioStreamDevice& device) {
        if (pacer.IsOpen() && pacer.OpenRate() != rate) {
            pacer.Close(device);
        }
        if (pacer.IsOpen()) {
            return true;
        }
        std::string error;
        if (!device.EnsureAudio(error)) {
            Port::Detail::PrintAudioLine("[audio] SDL audio init failed: %s\n", error.c_str());
            outputOn = 0;
            return false;
        }
        SDL_AudioStream* stream = device.Open(rate, error);
        if (stream == nullptr) {
            Port::Detail::PrintAudioLine("[audio] no audio device: %s\n", error.c_str());
            outputOn = 0;
            return false;
        }
        // The delay mode applies once to the target before it, so reopening does not shrink it.
        const double target = Port_AdjustQueueTarget(pacer.BaseTarget());
        pacer.Opened(stream, rate, target);
        if (trace) {
            Port::Detail::PrintAudioLine("[audio-out] queue target %.1f ms\n", target * 1000.0);
        }
        return true;
    }

    // The caller holds the mutex. The stream is closed before the pacer is replaced, as the new
    // pacer knows nothing of it; the switches are read again at the next use.
    void Reset() {
        pacer.Close(Port::Detail::CurrentAudioDevice());
        pacer = Port::AudioStreamPacer(false);
        if (dumpPcm != nullptr) {
            std::fclose(dumpPcm);
        }
        if (dumpFrames != nullptr) {
            std::fclose(dumpFrames);
        }
        rate = 0;
        current = 0;
        next = 0;
        position = 0;
        carry = 0.0;
        switchesRead = false;
        dumpPath.clear();
        trace = false;
        outputOn = -1;
        dumpOpened = false;
        dumpPcm = nullptr;
        dumpFrames = nullptr;
    }
};

MainOutput sMain;

} // namespace

extern "C" {

int32_t Port_SetAudioRate(uint32_t asked) {
    if (asked == 0) {
        return -1;
    }
    // Rounds to the nearest divisor: 32000 gives 1521, and the whole-number division below then
    // gives a rate of 32006. Up to 370203 the divisor is still at least 132; 370204 gives 131 and
    // is refused.
    const auto divisor = static_cast<std::uint64_t>(kConsoleClockHz / asked + 0.5);
    if (divisor < kMinDivisor) {
        return -1;
    }
    std::int32_t rate = 0;
    {
        std::lock_guard lock(sMain.mutex);
        sMain.ReadSwitches();
        // Retraces already gone by must be charged at the old rate, before it is replaced.
        sMain.Advance();
        rate = static_cast<std::int32_t>(static_cast<std::uint64_t>(kConsoleClockHz) / divisor);
        sMain.rate = rate;
        if (!sMain.dumpPath.empty()) {
            Port::Detail::PrintAudioLine("[audio] rate %d (asked %u) at frame %" PRIu64 "\n", rate, asked,
                                         Port::Detail::CurrentRetraceCount());
        }
    }
    // The handheld stream has its own lock and never takes this one.
    Port_SetLumoAudioRate(static_cast<std::int32_t>(asked));
    return rate;
}

int32_t Port_QueueAudioBuffer(const void* pcm, uint32_t bytes) {
    std::lock_guard lock(sMain.mutex);
    sMain.ReadSwitches();
    sMain.Advance();
    // Tested before the arguments, so a full queue answers -1 even for a null or tiny buffer.
    if (sMain.next != 0) {
        return -1;
    }
    if (bytes < 8 || pcm == nullptr) {
        return 0;
    }
    bytes &= ~7u;
    if (sMain.current == 0) {
        sMain.current = bytes;
    } else {
        sMain.next = bytes;
    }
    sMain.Dump(pcm, bytes);

    if (!sMain.OutputOn() || sMain.rate == 0) {
        return 0;
    }
    Port::AudioStreamDevice& device = Port::Detail::CurrentAudioDevice();
    if (!sMain.EnsureStream(device)) {
        return 0;
    }
    sMain.pacer.Push(device, pcm, bytes, sMain.position, Port_GetOutputGain(false), sMain.trace);
    return 0;
}

uint32_t Port_GetAudioBufferRemaining(void) {
    std::lock_guard lock(sMain.mutex);
    sMain.Advance();
    return sMain.current;
}

uint32_t Port_GetAudioStatus(void) {
    std::lock_guard lock(sMain.mutex);
    sMain.Advance();
    return sMain.next != 0 ? kFifoFull : 0;
}

} // extern "C"

namespace Port::Detail {

void ResetMainOutput() {
    std::lock_guard lock(sMain.mutex);
    sMain.Reset();
}

} // namespace Port::Detail
