/*
 * Provides the SDL playback device behind the AudioStreamDevice interface, and the helpers the
 * sound outputs share. The Current functions look up their hook on every call and fall back to SDL
 * or the port's timers when it is null. The rest reads environment switches, prints trace lines
 * and opens dump files.
 */
#include "port/audio/AudioStreamDevice.h"
#include "port/runtime/Timers.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace Port {

namespace {

class SdlAudioStreamDevice final : public AudioStreamDevice {
  public:
    // Counts only the initialisations made here, so QuitAudio leaves alone an audio subsystem that
    // other code started.
    bool EnsureAudio(std::string& error) override {
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
            return true;
        }
        if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
            error = SDL_GetError();
            return false;
        }
        mInitialized.fetch_add(1);
        return true;
    }

    // Signed 16-bit stereo makes 4 bytes per frame, which the pacer's byte arithmetic depends on.
    // SDL opens such a stream paused, so nothing plays until Resume.
    SDL_AudioStream* Open(int rate, std::string& error) override {
        SDL_AudioSpec spec{};
        spec.format = SDL_AUDIO_S16LE;
        spec.channels = 2;
        spec.freq = rate;
        SDL_AudioStream* stream =
            SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, nullptr, nullptr);
        if (stream == nullptr) {
            error = SDL_GetError();
        }
        return stream;
    }

    void Destroy(SDL_AudioStream* stream) override { SDL_DestroyAudioStream(stream); }
    int Queued(SDL_AudioStream* stream) override { return SDL_GetAudioStreamQueued(stream); }
    int Available(SDL_AudioStream* stream) override { return SDL_GetAudioStreamAvailable(stream); }
    void Put(SDL_AudioStream* stream, const void* data, int bytes) override {
        SDL_PutAudioStreamData(stream, data, bytes);
    }
    void Clear(SDL_AudioStream* stream) override { SDL_ClearAudioStream(stream); }
    void Pause(SDL_AudioStream* stream) override { SDL_PauseAudioStreamDevice(stream); }
    void Resume(SDL_AudioStream* stream) override { SDL_ResumeAudioStreamDevice(stream); }
    void SetFrequencyRatio(SDL_AudioStream* stream, float ratio) override {
        SDL_SetAudioStreamFrequencyRatio(stream, ratio);
    }
    void SetGain(SDL_AudioStream* stream, float gain) override { SDL_SetAudioStreamGain(stream, gain); }

    // The outputs are written only on success, so the caller's defaults survive a failure.
    bool GetDeviceFormat(SDL_AudioStream* stream, int& frequency, int& bufferFrames) override {
        SDL_AudioSpec spec{};
        int frames = 0;
        if (!SDL_GetAudioDeviceFormat(SDL_GetAudioStreamDevice(stream), &spec, &frames)) {
            return false;
        }
        frequency = spec.freq;
        bufferFrames = frames;
        return true;
    }

    std::uint64_t TicksNs() override { return SDL_GetTicksNS(); }

    // Gives back the initialisations made here (tests start each case without an audio subsystem).
    void QuitAudio() {
        // Taking the count and zeroing it in one step keeps a second call from releasing the same
        // initialisations again.
        for (int n = mInitialized.exchange(0); n > 0; --n) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

  private:
    std::atomic<int> mInitialized{0};
};

SdlAudioStreamDevice sSdlDevice;
std::atomic<AudioStreamDevice*> sDevice{nullptr};
std::atomic<std::uint64_t (*)()> sRetraceCount{nullptr};
std::atomic<double (*)()> sSpeed{nullptr};

} // namespace

// A null member restores the fallback. The device is not owned and must outlive its use. Change it
// only while no stream is open, since outputs close their streams through whichever device is
// current.
void SetAudioOutputHooks(const AudioOutputHooks& hooks) {
    sDevice.store(hooks.Device);
    sRetraceCount.store(hooks.RetraceCount);
    sSpeed.store(hooks.Speed);
}

void ResetAudioOutput() {
    // Streams must be closed before the audio subsystem they belong to is shut down.
    Detail::ResetMainOutput();
    Detail::ResetLumoOutput();
    sSdlDevice.QuitAudio();
}

namespace Detail {

AudioStreamDevice& CurrentAudioDevice() {
    AudioStreamDevice* device = sDevice.load();
    return device != nullptr ? *device : sSdlDevice;
}

std::uint64_t CurrentRetraceCount() {
    if (std::uint64_t(*hook)() = sRetraceCount.load()) {
        return hook();
    }
    return Port_GetRetraceCount();
}

double CurrentSpeed() {
    if (double (*hook)() = sSpeed.load()) {
        return hook();
    }
    return Port_GetSpeed();
}

void PrintAudioLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

// Gives -1 for unset or empty, otherwise 0 or 1: "5" and "-2" give 1, "0" and "abc" give 0. The -1
// lets a caller fall back to another switch.
int ReadSwitchNumber(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') {
        return -1;
    }
    return std::strtoll(value, nullptr, 10) != 0 ? 1 : 0;
}

// Any text except exactly "0" counts as on, so "off" and "00" do too.
bool ReadSwitchFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

// Unset and empty look the same to the caller.
std::string ReadSwitchText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The caller owns the returned file and must close it. On failure the result is null and why holds
// the reason.
std::FILE* OpenDumpFile(const std::string& path, const char* mode, std::string& why) {
    Kit::RegularFileRead found;
    const int fd = Kit::OpenRegularFileForWriting(path, /*truncate=*/true, found);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
    if (file == nullptr) {
        // A failed fdopen leaves the descriptor with us. errno is saved before close, which could
        // overwrite it.
        if (fd >= 0) {
            found.status = Kit::RegularFileStatus::CannotOpen;
            found.error = errno;
            ::close(fd);
        }
        why = found.Clause();
    }
    return file;
}

} // namespace Detail

} // namespace Port
