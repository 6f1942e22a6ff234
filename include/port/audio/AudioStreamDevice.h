#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct SDL_AudioStream;

namespace Port {

// The SDL calls the game's output streams make, behind one interface so tests can script the
// device: how much it holds, when it runs dry, what time it is.
class AudioStreamDevice {
  public:
    virtual ~AudioStreamDevice() = default;

    // SDL's audio subsystem, initialised when it is not yet; false with SDL's error text.
    virtual bool EnsureAudio(std::string& error) = 0;
    // A paused stream of signed 16-bit little-endian stereo on the default playback device; null
    // with SDL's error text.
    virtual SDL_AudioStream* Open(int rate, std::string& error) = 0;
    virtual void Destroy(SDL_AudioStream* stream) = 0;
    // Bytes queued (SDL's -1 on failure) and bytes of converted data ready.
    virtual int Queued(SDL_AudioStream* stream) = 0;
    virtual int Available(SDL_AudioStream* stream) = 0;
    virtual void Put(SDL_AudioStream* stream, const void* data, int bytes) = 0;
    virtual void Clear(SDL_AudioStream* stream) = 0;
    virtual void Pause(SDL_AudioStream* stream) = 0;
    virtual void Resume(SDL_AudioStream* stream) = 0;
    virtual void SetFrequencyRatio(SDL_AudioStream* stream, float ratio) = 0;
    virtual void SetGain(SDL_AudioStream* stream, float gain) = 0;
    // The device's frequency and buffer size in frames, when SDL can tell.
    virtual bool GetDeviceFormat(SDL_AudioStream* stream, int& frequency, int& bufferFrames) = 0;
    // SDL's clock in nanoseconds.
    virtual std::uint64_t TicksNs() = 0;
};

// What the output models read from outside. An empty member falls back to the real source: SDL for
// the device; the host runtime's Port_GetRetraceCount and Port_GetSpeed for the clock and speed
// (a retrace count of 0 and a speed of 1 while the program has none linked in).
struct AudioOutputHooks {
    AudioStreamDevice* Device = nullptr;
    std::uint64_t (*RetraceCount)() = nullptr;
    double (*Speed)() = nullptr;
};

void SetAudioOutputHooks(const AudioOutputHooks& hooks);

// Destroys both streams, closes the dump files and forgets every state and cached switch, as at
// start-up; the switches are read again on next use. The sound settings are not touched. For tests.
void ResetAudioOutput();

namespace Detail {
AudioStreamDevice& CurrentAudioDevice();
std::uint64_t CurrentRetraceCount();
double CurrentSpeed();
// A diagnostic line, formatted to standard error and flushed.
void PrintAudioLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// -1 when the variable is unset or empty, else 1 when it reads as a non-zero decimal number, 0 when not.
int ReadSwitchNumber(const char* name);
// A diagnostic switch: set to anything but empty or "0".
bool ReadSwitchFlag(const char* name);
// The variable's text, empty when unset.
std::string ReadSwitchText(const char* name);
// A dump file a switch names, emptied, in the stdio mode; null when it is no regular file (a FIFO,
// which is never waited on, a device, a folder) or cannot be made, with `why` saying what it is.
std::FILE* OpenDumpFile(const std::string& path, const char* mode, std::string& why);
void ResetMainOutput();
void ResetLumoOutput();
} // namespace Detail

} // namespace Port
