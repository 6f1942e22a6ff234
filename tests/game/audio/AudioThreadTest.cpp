// The audio thread on the engine core as it runs: the task scheduler's retraces drive its frames,
// its tasks go through the host's task runner to the audio task interpreter, and the output gets
// the buffers; pausing, a reset, a scene switch, the port's audio switch off, and the ROM reads.

#include "../EngineFixture.h"
#include "AdpcmSample.h"

#include "game/core/Application.h"
#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/AudioThread.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Scheduler.h"
#include "game/audio/Sound.h"

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/AudioTaskInterpreter.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RomImage.h"

#include "support/SeqAssembler.h"
#include "support/SoundDataBuilder.h"
#include "support/SoundDmaRecorder.h"
#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace KorvaneTest {
namespace {

using Samples = std::vector<std::int16_t>;

// In the order they happened: the buffers the interpreter filled (on the test's thread) and those
// handed to the output (on the audio thread).
struct BufferEvent {
    bool queued;
    const void* buffer;
    Samples samples;
};
struct BufferLog {
    std::mutex mutex;
    std::vector<BufferEvent> events;
    void Add(bool queued, const void* buffer, const std::int16_t* samples, std::size_t count) {
        std::lock_guard lock(mutex);
        events.push_back({queued, buffer, Samples(samples, samples + count)});
    }
};
BufferLog sBuffers;

std::int32_t QueueBuffer(const void* pcm, std::uint32_t bytes) {
    sBuffers.Add(true, pcm, static_cast<const std::int16_t*>(pcm), bytes / 2);
    return 0;
}

// A client of the body's own, to count retraces on (it gets them during a reset too).
struct RetraceClient {
    SchedClient record{};
    RetraceClient() {
        Sched_InitClient(&record, SCHED_CLIENT_ALWAYS, 4);
        Sched_AddClient(&record);
    }
    ~RetraceClient() { Sched_RemoveClient(&record); }
    void Wait(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Sched_WaitRetrace(&record);
        }
    }
};

// Sequence 0 holds one looped note far longer than any test runs; op 0x82
// (Audio_QueueCmdS32(0x82000000, 0)) starts it. The builder's sequence list has its one entry.
void InstallHeldNote(SoundDataBuilder& data) {
    const AdpcmSample tone(64, 0, 1024, -1);
    SoundFontBuilder f(1);
    const std::uint32_t envelope = f.Here();
    f.bytes.insert(f.bytes.end(), {0x00, 0x01, 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
    const std::uint32_t loop =
        f.Loop(tone.loop.start, tone.loop.end, tone.loop.count, tone.loop.sampleEnd, false);
    f.bytes.insert(f.bytes.end(), tone.loop.state, tone.loop.state + sizeof tone.loop.state);
    const std::uint32_t book = f.Book(2, 1, 0);
    f.bytes.insert(f.bytes.end(), 32, 0);
    const std::uint32_t sample = f.Sample({.codec = 0,
                                           .medium = 0,
                                           .size = static_cast<std::uint32_t>(tone.bytes.size()),
                                           .data = 0,
                                           .loop = loop,
                                           .book = book});
    f.SetInstrument(0, f.Instrument(0, 127, 0, envelope, {}, {sample, 1.0f}, {}));
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 1, 0, 0, 0)};
    data.banks = {SoundEntry{}};
    data.banks[0].policy = SOUND_POLICY_PERSISTENT;
    data.banks[0].bytes = tone.bytes;
    data.noteFrequencies[20] = 0.25f;
    SeqAssembler s;
    s.Op({0xD7}).U16(0x0001).Op({0x90}).At("channel").Op({0xFD}).Var(0x7FFF);
    s.Label("channel").Op({0xC1, 0, 0xC4, 0xDD, 64, 0x88}).At("layer").Op({0xFD}).Var(0x7FFF);
    s.Label("layer").Op({20}).Var(0x7FFF).Op({127, 0, 0xC0}).Var(0x7FFF);
    data.sequences[0].bytes = s.Bytes();
    data.sequences[0].bytes.resize(data.sequences[0].bytes.size() + 16, 0);
    data.seqFonts = {{0}};
    data.profiles[0].noteCount = 4;
    data.profiles[0].sampleRate = 8000;
    data.profiles[0].reverbCount = 0;
}

class AudioThreadTest : public EngineTest {
  protected:
    AudioThreadTest() {
        Game::ResetSoundDriverForTests();
        Audio_ResetThreadForTests();
        Port_ResetAudioAddressesForTests();
        Port_ResetAudioTaskInterpreterForTests();
        {
            std::lock_guard lock(sBuffers.mutex);
            sBuffers.events.clear();
        }
        GameApplication app{};
        app.Port_SetAudioRate = [](std::uint32_t asked) { return static_cast<std::int32_t>(asked); };
        app.Port_QueueAudioBuffer = QueueBuffer;
        Game_InstallApplication(&app);
        data.sequences = {SoundEntry{}};
    }
    ~AudioThreadTest() override {
        Game::ResetSoundDriverForTests();
        Audio_ResetThreadForTests();
        Game_InstallApplication(nullptr);
        Port_ResetAudioTaskInterpreterForTests();
    }

    // The sound data into the resident arrays and the cartridge image, beside the engine's.
    void InstallSound() {
        data.Install();
        Bytes image = data.Rom();
        const Bytes& engine = mRom.Image();
        std::copy(engine.begin(), engine.end(), image.begin());
        mRom.Image() = image;
    }
    // The body runs with the audio thread started (it starts the driver before the body goes on).
    void RunWithAudio(const std::function<void()>& body) {
        InstallSound();
        RunGame(
            [&] {
                Audio_StartThread();
                body();
                Audio_StopThreadForTests();
            },
            kScheduler);
    }
    int AudioTasks() const {
        int n = 0;
        for (const std::string& e : Events()) {
            n += e.rfind("audio ", 0) == 0 ? 1 : 0;
        }
        return n;
    }

    SoundDataBuilder data;
};

// A sequence started by op 0x82 from a game thread plays: its frames run through the scheduler and
// the host's task runner into the interpreter, and each buffer the interpreter filled reaches the
// output as it was left, two frames later.
TEST_F(AudioThreadTest, ASequenceStartedByCommandReachesTheOutput) {
    InstallHeldNote(data);

    // The frame that made the task is the audio thread's last: its buffer is the one filled.
    int ran = 0;
    mAudioTask = [&](const AudioListCmd* list, std::uint32_t bytes) {
        Port_RunAudioTask(list, bytes);
        const SoundDriverState& d = gSoundDriver;
        const std::int16_t* buffer = d.aiBuffers[d.aiBufferIndex];
        sBuffers.Add(false, buffer, buffer, 2 * static_cast<std::size_t>(d.aiBufferLengths[d.aiBufferIndex]));
        ++ran;
    };
    RunWithAudio([] {
        ASSERT_EQ(gSoundDriver.started, 1) << "the thread started the driver";
        RetraceClient retraces;
        Audio_QueueCmdS32(0x82000000u, 0);
        Sound_UpdateIfEnabled();
        retraces.Wait(8);
        EXPECT_NE(SoundDriver_Player(0)->flags & SEQ_PLAYER_ENABLED, 0);
    });

    EXPECT_GE(ran, 6);
    std::lock_guard lock(sBuffers.mutex);
    std::map<const void*, const Samples*> filled;
    int handed = 0;
    int sounding = 0;
    for (const BufferEvent& e : sBuffers.events) {
        if (!e.queued) {
            filled[e.buffer] = &e.samples;
            continue;
        }
        const auto left = filled.find(e.buffer);
        if (left == filled.end()) {
            continue; // not rendered yet: the first frames hand over the start-up's silence
        }
        ++handed;
        ASSERT_EQ(e.samples, *left->second) << "handed over as the interpreter left it";
        sounding +=
            std::any_of(e.samples.begin(), e.samples.end(), [](std::int16_t v) { return v != 0; }) ? 1 : 0;
    }
    EXPECT_GE(handed, 4);
    EXPECT_GE(sounding, 3) << "the note sounds in the buffers handed over";
}

// Paused, the loop keeps turning but makes no frame; during a reset frames stop once the
// scheduler's reset counter passes 20.
TEST_F(AudioThreadTest, PausedOrLateInAResetTheThreadMakesNoFrames) {
    std::vector<std::pair<std::int16_t, std::int32_t>> seen;
    RunWithAudio([&] {
        RetraceClient retraces;
        retraces.Wait(2);
        const std::int32_t turns = Audio_GetThreadFrameCount();
        const std::int32_t frames = gSoundDriver.frameCounter;
        EXPECT_EQ(Sound_SetPaused(true), 0);
        retraces.Wait(3);
        EXPECT_EQ(Audio_GetThreadFrameCount(), turns + 3);
        EXPECT_EQ(gSoundDriver.frameCounter, frames);

        port_osSendMesg(Sched_GetQueue(), SCHED_MSG_RESET, 0);
        EXPECT_EQ(Audio_IsRunning(), 0) << "the reset halts the sound";
        EXPECT_EQ(gSoundDriver.stopCounter, 1);
        EXPECT_EQ(Sound_SetPaused(false), 1);
        for (int i = 0; i < 24; ++i) {
            const std::int32_t before = gSoundDriver.frameCounter;
            retraces.Wait();
            seen.emplace_back(Sched_GetResetCounter(), gSoundDriver.frameCounter - before);
        }
    });
    ASSERT_EQ(seen.size(), 24u);
    for (const auto& [counter, frames] : seen) {
        EXPECT_EQ(frames, counter <= 20 ? 1 : 0) << "reset counter " << counter;
    }
    EXPECT_GT(AudioTasks(), 0);
}

TEST_F(AudioThreadTest, ASceneSwitchWaitsForTheAudioThreadAndScene11CountsAsScene2) {
    RunWithAudio([] {
        const std::int32_t turns = Audio_GetThreadFrameCount();
        Sound_MarkScenePending();
        EXPECT_EQ(Sound_SetScene(2, 0, 0), 1);
        EXPECT_GT(Audio_GetThreadFrameCount(), turns) << "it waited for a frame";
        EXPECT_EQ(Sound_SetScene(2, 0, 0), 0) << "scene 11 was recorded as 2";
        Sound_ResetScene();
        EXPECT_EQ(Sound_SetScene(2, 0, 0), 1);
        EXPECT_EQ(Sound_WaitUntilSilent(), 0u) << "nothing sounds";
    });
}

// Paused, or halted as a reset and the fatal-error path halt it, the driver makes no frames, so a
// note that sounds goes on sounding and no scene load ever completes: the silence wait and the scene
// switch return at once instead of waiting for ever (the run would end at its retrace limit).
TEST_F(AudioThreadTest, WithoutDriverFramesTheSilenceWaitAndTheSceneSwitchReturn) {
    InstallHeldNote(data);
    RunWithAudio([] {
        RetraceClient retraces;
        Audio_QueueCmdS32(0x82000000u, 0);
        Sound_UpdateIfEnabled();
        retraces.Wait(8);
        ASSERT_NE(Sound_GetActiveVoiceCount(), 0u) << "the note sounds";

        EXPECT_EQ(Sound_SetPaused(true), 0);
        EXPECT_EQ(Sound_WaitUntilSilent(), 0u);
        EXPECT_EQ(Sound_SetScene(4, 0, 0), 1);
        EXPECT_EQ(Sound_SetScene(4, 0, 0), 0) << "recorded";
        EXPECT_NE(Sound_GetActiveVoiceCount(), 0u) << "nothing ran while paused";

        EXPECT_EQ(Sound_SetPaused(false), 1);
        Sound_Halt();
        EXPECT_EQ(Audio_IsRunning(), 0);
        EXPECT_EQ(Sound_WaitUntilSilent(), 0u);
        Sound_MarkScenePending();
        EXPECT_EQ(Sound_SetScene(2, 0, 0), 1);
        EXPECT_EQ(Sound_SetScene(2, 0, 0), 0) << "scene 11 recorded as 2";
        const std::int32_t turns = Audio_GetThreadFrameCount();
        retraces.Wait(2);
        EXPECT_EQ(Audio_GetThreadFrameCount(), turns + 2) << "the loop still turns";
    });
}

// With the port's audio off the thread turns every retrace but starts no driver and makes no task;
// commands are discarded and the waits end at once.
TEST_F(AudioThreadTest, WithThePortsAudioOffNothingPlays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PORT_AUDIO", "0", 1);
            Port::ResetConsoleLibraryForTests();
            RunWithAudio([] {
                RetraceClient retraces;
                retraces.Wait(4);
                EXPECT_EQ(gSoundDriver.started, 0);
                EXPECT_GE(Audio_GetThreadFrameCount(), 4);
                EXPECT_EQ(Sound_SetPaused(false), 0) << "nothing to run";
                Audio_QueueCmdS32(0x82000000u, 0);
                EXPECT_EQ(Audio_SendCmdQueue(), 0);
                EXPECT_EQ(gSoundDriver.cmdQueue.sentIndex, gSoundDriver.cmdQueue.writeIndex);
                EXPECT_EQ(gSoundDriver.cmdQueue.messages.validCount, 0);
                EXPECT_EQ(Audio_CountActiveNotes(), 1u);
                EXPECT_EQ(Sound_WaitUntilSilent(), 0u);
                EXPECT_EQ(Sound_SetScene(4, 0, 0), 1);
                EXPECT_EQ(Sound_SetScene(4, 0, 0), 0);
                retraces.Wait(2);
            });
            EXPECT_EQ(AudioTasks(), 0);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AudioRomReads, ReadsGoInPiecesOf16384Bytes) {
    Bytes rom(0x20000);
    for (std::size_t i = 0; i < rom.size(); ++i) {
        rom[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    Port::SetRomImageForTests(rom);
    Audio_ResetThreadForTests();
    RecordedDmaPieces().clear();
    SoundDma_SetHook(RecordingDmaHook);
    Audio_InitRomDma(2);
    Bytes out(40000);
    Audio_ReadRom(0x1000, out.data(), 40000);
    Audio_ReadRom(0x1000, out.data(), 0);
    SoundDma_SetHook(nullptr);
    Port::SetRomImageForTests({});

    ASSERT_EQ(RecordedDmaPieces().size(), 3u);
    const std::uint64_t sizes[3] = {16384, 16384, 7232};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RecordedDmaPieces()[i].size, sizes[i]);
        EXPECT_EQ(RecordedDmaPieces()[i].device, 0x1000u + 16384u * i);
    }
    EXPECT_TRUE(std::equal(out.begin(), out.end(), rom.begin() + 0x1000));
    Audio_ResetThreadForTests();
}

} // namespace
} // namespace KorvaneTest
