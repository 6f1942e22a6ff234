/*
 * Gives the sound tests an output device without sound hardware, and a fixture that installs it.
 * The device hands out pointers to its own stream records as SDL handles, so what the code under
 * test does to a handle can be read back through Last(). AudioOutputFixture connects the device
 * and the two fake clocks to the outputs through hooks, and takes them away again at the end. Time
 * has two sources that move apart from each other: sFakeRetrace for the emulated clock, and
 * TicksNs() for the nanoseconds that AdvanceSeconds() adds.
 */
#pragma once

#include "port/audio/AudioStreamDevice.h"
#include "port/audio/SoundSettings.h"

#include "support/TempDir.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneTest {

// A scripted stand-in for SDL's streams: a stream holds what was put into it until the test drains
// it, and the clock moves only when the test moves it.
class FakeAudioDevice : public Port::AudioStreamDevice {
  public:
    struct Stream {
        int rate = 0;
        int queued = 0;
        // When set, what Available reports instead of the queued bytes.
        std::optional<int> available;
        bool paused = true;
        bool destroyed = false;
        int pauses = 0;
        int resumes = 0;
        int clears = 0;
        float ratio = 1.0f;
        std::vector<float> gains;
        std::vector<int> puts;
    };

    bool EnsureAudio(std::string& error) override {
        std::lock_guard lock(mMutex);
        ++mInitCalls;
        if (mInitFails) {
            error = "no audio here";
        }
        return !mInitFails;
    }
    SDL_AudioStream* Open(int rate, std::string& error) override {
        std::lock_guard lock(mMutex);
        // Noted before the failure check, so a refused attempt counts too: with mOpenFails set,
        // mOpenedRates grows while StreamCount() stays 0.
        mOpenedRates.push_back(rate);
        if (mOpenFails) {
            error = "no device here";
            return nullptr;
        }
        // Each stream has its own allocation, so handles and references given out earlier stay
        // valid when the vector grows.
        mStreams.push_back(std::make_unique<Stream>());
        mStreams.back()->rate = rate;
        return reinterpret_cast<SDL_AudioStream*>(mStreams.back().get());
    }
    // Only marks the record; the memory stays until the device goes, so a test can still look at a
    // destroyed stream.
    void Destroy(SDL_AudioStream* stream) override { With(stream).destroyed = true; }
    int Queued(SDL_AudioStream* stream) override { return With(stream).queued; }
    int Available(SDL_AudioStream* stream) override {
        Stream& s = With(stream);
        return s.available.value_or(s.queued);
    }
    // The samples are ignored and only their number of bytes is kept; tests that care about
    // content read the dump files instead.
    void Put(SDL_AudioStream* stream, const void*, int bytes) override {
        Stream& s = With(stream);
        s.queued += bytes;
        s.puts.push_back(bytes);
    }
    void Clear(SDL_AudioStream* stream) override {
        Stream& s = With(stream);
        s.queued = 0;
        ++s.clears;
    }
    void Pause(SDL_AudioStream* stream) override {
        Stream& s = With(stream);
        s.paused = true;
        ++s.pauses;
    }
    void Resume(SDL_AudioStream* stream) override {
        Stream& s = With(stream);
        s.paused = false;
        ++s.resumes;
    }
    void SetFrequencyRatio(SDL_AudioStream* stream, float ratio) override { With(stream).ratio = ratio; }
    void SetGain(SDL_AudioStream* stream, float gain) override { With(stream).gains.push_back(gain); }
    bool GetDeviceFormat(SDL_AudioStream*, int& frequency, int& bufferFrames) override {
        if (!mDeviceFormat) {
            return false;
        }
        frequency = mDeviceFrequency;
        bufferFrames = mDeviceFrames;
        return true;
    }
    std::uint64_t TicksNs() override { return mNowNs.load(); }

    // The stream opened last (tests look at one stream at a time).
    Stream& Last() {
        // Needs a stream to have been opened, because back() on an empty vector is undefined; wait
        // loops therefore ask StreamCount() first.
        std::lock_guard lock(mMutex);
        return *mStreams.back();
    }
    std::size_t StreamCount() {
        std::lock_guard lock(mMutex);
        return mStreams.size();
    }
    void AdvanceSeconds(double seconds) { mNowNs += static_cast<std::uint64_t>(seconds * 1e9); }

    bool mInitFails = false;
    bool mOpenFails = false;
    int mInitCalls = 0;
    std::vector<int> mOpenedRates;
    bool mDeviceFormat = false;
    int mDeviceFrequency = 0;
    int mDeviceFrames = 0;
    std::atomic<std::uint64_t> mNowNs{1'000'000'000};

  private:
    Stream& With(SDL_AudioStream* stream) {
        std::lock_guard lock(mMutex);
        return *reinterpret_cast<Stream*>(stream);
    }

    std::mutex mMutex;
    std::vector<std::unique_ptr<Stream>> mStreams;
};

// The emulated clock the output models read.
inline std::atomic<std::uint64_t> sFakeRetrace{0};
// Inline, so that test files including this header share one value; atomic, because tests may move
// the clock on one thread while the outputs read it on another.
inline std::atomic<double> sFakeSpeed{1.0};

inline std::uint64_t FakeRetraceCount() {
    return sFakeRetrace.load();
}
inline double FakeSpeed() {
    return sFakeSpeed.load();
}

// Every switch of the outputs unset, the clock at 0, the fake device in place; all state is
// forgotten before and after.
class AudioOutputFixture {
  public:
    explicit AudioOutputFixture(Port::AudioStreamDevice* device) {
        for (const char* name : {"PORT_SOUND", "PORT_AUDIO_DUMP", "PORT_TRACE_AUDIO_OUT", "PORT_LUMO_SOUND",
                                 "PORT_REPLAY", "PORT_SPEED", "PORT_LUMO_WAV", "PORT_TRACE_LUMO_AUDIO"}) {
            mEnv.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        }
        // Comes after the switches are unset, so whatever the outputs read from here on does not
        // depend on the environment the tests were started in.
        Port::ResetAudioOutput();
        Port::ResetSoundSettings();
        sFakeRetrace = 0;
        sFakeSpeed = 1.0;
        Port::AudioOutputHooks hooks;
        hooks.Device = device;
        hooks.RetraceCount = FakeRetraceCount;
        hooks.Speed = FakeSpeed;
        Port::SetAudioOutputHooks(hooks);
    }
    ~AudioOutputFixture() {
        // Streams are destroyed through the device that opened them.
        Port::ResetAudioOutput();
        // Drops the pointer to the device. The device must be declared before the fixture, so that
        // it is still alive here and in the reset above.
        Port::SetAudioOutputHooks({});
        Port::ResetSoundSettings();
    }
    // A copy would run the teardown a second time, on state that a later fixture may already have
    // set up.
    AudioOutputFixture(const AudioOutputFixture&) = delete;
    AudioOutputFixture& operator=(const AudioOutputFixture&) = delete;

  private:
    // Members go after the destructor's body, so the switches are still unset during its resets.
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
};

} // namespace KorvaneTest
