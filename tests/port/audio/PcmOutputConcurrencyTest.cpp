#include "port/audio/PcmOutput.h"
#include "port/audio/SoundSettings.h"

#include "FakeAudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using KorvaneTest::AudioOutputFixture;
using KorvaneTest::FakeAudioDevice;
using KorvaneTest::sFakeRetrace;

// The game's audio thread, the retrace clock, the main thread and the handheld emulator all at
// once: nothing deadlocks (the rate call hands on to the handheld stream outside its lock) and the
// model never holds more than its two buffers.
TEST(PcmOutputConcurrency, TheOutputsServeEveryThreadAtOnce) {
    FakeAudioDevice device;
    AudioOutputFixture fixture(&device);
    constexpr int kBuffers = 2000;
    constexpr std::uint32_t kBytes = 2136;
    std::atomic<bool> done{false};
    const std::vector<std::uint8_t> pcm(kBytes, 0x33);

    std::thread audio([&] {
        for (int i = 0; i < kBuffers; ++i) {
            if (i % 500 == 0) {
                EXPECT_GT(Port_SetAudioRate(i % 1000 == 0 ? 32000 : 48000), 0);
            }
            while (Port_QueueAudioBuffer(pcm.data(), kBytes) != 0) {
                std::this_thread::yield();
            }
        }
        done = true;
    });
    std::thread retrace([&] {
        while (!done) {
            ++sFakeRetrace;
            std::this_thread::yield();
        }
    });
    std::thread lumo([&] {
        while (!done) {
            Port_QueueLumoAudio(pcm.data(), 1600);
            (void)Port_GetLumoAudioPending();
            (void)Port_GetAudioStatus();
        }
    });
    bool focused = false;
    while (!done) {
        EXPECT_LE(Port_GetAudioBufferRemaining(), kBytes);
        Port_SetWindowFocused(focused = !focused);
        SoundSettings settings{focused ? 100 : 40, 100, 100, 100, 80, true, true, focused ? 0 : 1};
        Port_SetSoundSettings(&settings);
        (void)Port_LumoSoundEnabled();
        std::this_thread::yield();
    }
    audio.join();
    retrace.join();
    lumo.join();
    EXPECT_GE(device.StreamCount(), 2u);
}

} // namespace
