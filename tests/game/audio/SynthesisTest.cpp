#include "AdpcmSample.h"
#include "NoteFixture.h"

#include "game/audio/AudioDma.h"
#include "game/audio/Reverb.h"
#include "game/audio/Synthesis.h"

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/AudioTaskInterpreter.h"

#include "support/AllocationCount.h"
#include "support/ResamplerTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

struct Command {
    std::uint32_t w0;
    std::uint32_t w1;
    bool operator==(const Command&) const = default;
};

class SynthesisTest : public NoteFixture {
  protected:
    SynthesisTest() {
        Port_ResetAudioAddressesForTests();
        Port_ResetAudioTaskInterpreterForTests();
    }
    ~SynthesisTest() override { Port_ResetAudioTaskInterpreterForTests(); }

    // 8 kHz: one update of the whole frame; 32 kHz: three.
    void StartAt(std::uint32_t rate, std::uint8_t notes = 1) {
        StartNotes(notes, rate);
        output.assign(2 * 600, 0);
    }
    static ReverbState& AddReverb(const ReverbSettings& settings) {
        const int index = gSoundDriver.reverbCount;
        Reverb_SetUp(index, &settings, 1);
        gSoundDriver.reverbCount = static_cast<std::uint8_t>(index + 1);
        return gSoundDriver.reverbs[index];
    }
    static ReverbSettings Plain(std::uint8_t rate = 1) {
        ReverbSettings s{};
        s.downsampleRate = rate;
        s.windowSize = 4;
        s.wetVolume = 0x4000;
        s.decayRatio = 0x4000;
        s.feedTarget = -1;
        return s;
    }
    // The note sounds the sample from its start: no layer, so the note pass leaves it alone.
    static NoteSampleState& Sound(int i, const SoundFontSample* sound, std::uint16_t pitch = 0x8000) {
        Note& note = NoteAt(i);
        NoteSampleState& s = note.sampleState;
        s = NoteSampleState{};
        s.flags = NOTE_SAMPLE_ENABLED | NOTE_SAMPLE_NEEDS_INIT;
        s.pitch = pitch;
        s.targetVolLeft = 0x800;
        s.targetVolRight = 0x400;
        s.sound = const_cast<SoundFontSample*>(sound);
        s.surroundIndex = 255;
        return s;
    }
    // One frame into the driver's first command list.
    std::vector<Command> Frame(std::int32_t samples) {
        std::int32_t count = 0;
        AudioListCmd* list = gSoundDriver.commandLists[0];
        Synth_BuildFrame(list, &count, output.data(), samples, gSoundDriver.commandListCapacity);
        lastList = list;
        lastCount = count;
        return Commands(list, count);
    }
    static std::vector<Command> Commands(const AudioListCmd* list, std::int32_t count) {
        std::vector<Command> commands;
        for (std::int32_t i = 0; i < count; ++i) {
            commands.push_back({list[i].w0, list[i].w1});
        }
        return commands;
    }
    void Run() const { Port_RunAudioTask(lastList, static_cast<std::uint32_t>(lastCount) * 8); }
    static std::vector<std::uint32_t> Ops(const std::vector<Command>& commands) {
        std::vector<std::uint32_t> ops;
        for (const Command& c : commands) {
            ops.push_back(c.w0 >> 24);
        }
        return ops;
    }
    // The host memory registered for command i of the last list, with its byte order.
    AudioAddressEntry Host(std::int32_t i) const {
        AudioAddressEntry entry{nullptr, -1};
        Port_LookupAudioAddress(&lastList[i], &entry);
        return entry;
    }
    static std::uint32_t Low(const void* p) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
    }

    std::vector<std::int16_t> output;
    AudioListCmd* lastList = nullptr;
    std::int32_t lastCount = 0;
};

TEST_F(SynthesisTest, OneUpdateOfOneNoteAndOneReverbIsTheseCommands) {
    StartAt(8000);
    ReverbState& reverb = AddReverb(Plain());
    AdpcmSample sample(20, 64, 320, -1);
    sample.InMemory(DriverBytes(256));
    NoteSampleState& state = Sound(0, &sample.sound);
    state.reverbSend = 0x20;
    ASSERT_EQ(gSoundDriver.updatesPerTask, 1);

    const std::vector<Command> list = Frame(144);
    Note& note = NoteAt(0);
    std::uint8_t* buffer = note.synthesis.synthesisBuffer;
    const std::vector<Command> expected = {
        {0x02000930, 0x00000340},
        // The reverb's ring from position 0, 144 samples, into the wet buffers; wet into dry; decay.
        {0x14120C70, Low(reverb.ringLeft)},
        {0x14120E10, Low(reverb.ringRight)},
        {0x0C344000, 0x0C700930},
        {0x0C34C000, 0x0C700C70},
        // The note: codebook, 9 frames ending at 0x0930, decoded from silence, resampled at 1:1.
        {0x0B000020, Low(sample.Book()->book)},
        {0x140708C0, Low(reinterpret_cast<void*>(sample.header.address))},
        {0x080008C0, 0x05700120},
        {0x01010000, Low(buffer)},
        {0x08000590, 0x03B00120},
        {0x05018000, Low(buffer + 32)},
        // Volumes ramp from 0 to 0x8000 and 0x4000 over 18 steps; the reverb send stays 0x20.
        {0x12400000, 0x071C038E},
        {0x16000000, 0x00000000},
        {0x133B9000, 0x93ADC7E1},
        {0x15120C70, Low(reverb.ringLeft)},
        {0x15120E10, Low(reverb.ringRight)},
        {0x0D1203B0, 0x09300AD0},
        {0x152403B0, Low(output.data())},
    };
    EXPECT_EQ(list, expected);

    // Every command that names host memory is registered, sample data and codebooks big-endian.
    const struct {
        int command;
        const void* pointer;
        int bigEndian;
    } hosts[] = {
        {1, reverb.ringLeft, 0},
        {5, sample.Book()->book, 1},
        {6, reinterpret_cast<void*>(sample.header.address), 1},
        {8, buffer, 0},
        {10, buffer + 32, 0},
        {15, reverb.ringRight, 0},
        {17, output.data(), 0},
    };
    for (const auto& h : hosts) {
        const AudioAddressEntry entry = Host(h.command);
        EXPECT_EQ(entry.pointer, h.pointer) << h.command;
        EXPECT_EQ(entry.bigEndian, h.bigEndian) << h.command;
    }

    // The frame's state moves on.
    EXPECT_EQ(reverb.currentFrame, 1);
    EXPECT_EQ(reverb.resampleFlags, 0);
    EXPECT_EQ(reverb.nextRingPosition, 144);
    EXPECT_EQ(note.synthesis.samplePos, 144);
    EXPECT_EQ(note.synthesis.curVolLeft, 0x071C * 18);
    EXPECT_EQ(note.synthesis.curVolRight, 0x038E * 18);
    EXPECT_EQ(note.sampleState.flags & NOTE_SAMPLE_NEEDS_INIT, 0);

    // Run: the note rises block by block into the dry mix (the ring was silent), and its send (a
    // quarter) reaches the ring.
    Run();
    for (int m = 0; m < 144; ++m) {
        const std::int32_t y = sample.Resampled(m);
        const std::int32_t left = (y * (m / 8 * 0x071C)) >> 16;
        const std::int32_t right = (y * (m / 8 * 0x038E)) >> 16;
        ASSERT_EQ(output[2 * m], left) << m;
        ASSERT_EQ(output[2 * m + 1], right) << m;
        ASSERT_EQ(reverb.ringLeft[m], static_cast<std::int16_t>((left * 0x4000) >> 16)) << m;
        ASSERT_EQ(reverb.ringRight[m], static_cast<std::int16_t>((right * 0x4000) >> 16)) << m;
    }
}

// The sample through its loop, over five frames, run by the interpreter: each output sample is the
// resampler's four taps over the samples played, times the volume.
TEST_F(SynthesisTest, ANoteSoundsItsSampleThroughItsLoopInTheInterpreter) {
    StartAt(8000);
    AdpcmSample sample(20, 64, 320, -1);
    sample.InMemory(DriverBytes(256));
    NoteAt(0).startFlags = 0x80; // at the target volumes from the start
    Sound(0, &sample.sound);

    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        std::fill(output.begin(), output.end(), std::int16_t{0x5555});
        Frame(144);
        Run();
        for (int m = 0; m < 144; ++m) {
            const std::int32_t y = sample.Resampled(frame * 144 + m);
            ASSERT_EQ(output[2 * m], static_cast<std::int16_t>((y * 0x8000) >> 16)) << m;
            ASSERT_EQ(output[2 * m + 1], static_cast<std::int16_t>((y * 0x4000) >> 16)) << m;
        }
    }
    EXPECT_EQ(NoteAt(0).synthesis.samplePos, sample.PositionAfter(5 * 144));
}

TEST_F(SynthesisTest, ASampleOnTheCartridgeSoundsAsTheSameSampleInMemory) {
    AdpcmSample sample(20, 64, 320, -1);
    data.banks = {SoundEntry{}};
    data.banks[0].bytes = sample.bytes;
    const auto play = [this](const SoundFontSample* sound) {
        std::vector<std::vector<std::int16_t>> frames;
        Sound(0, sound);
        for (int frame = 0; frame < 3; ++frame) {
            Frame(144);
            // The sample DMA brings the windows' bytes in after the frame, before its list runs.
            SampleDma_IssueRequests();
            Run();
            frames.push_back(output);
        }
        return frames;
    };
    StartAt(8000);
    sample.InMemory(DriverBytes(256));
    const std::vector<std::vector<std::int16_t>> memory = play(&sample.sound);

    Game::ResetSoundDriverForTests();
    StartAt(8000);
    sample.header.address = data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 0);
    SampleHeader_SetMedium(&sample.header, SOUND_MEDIUM_CARTRIDGE);
    EXPECT_EQ(play(&sample.sound), memory);
    EXPECT_NE(memory[2][100], 0);
}

TEST_F(SynthesisTest, AFrameWithoutNotesRunsItsReverbsOverARingThatWraps) {
    StartAt(8000);
    ReverbState& reverb = AddReverb(Plain());
    ReverbSettings off = Plain();
    ReverbState& unused = AddReverb(off);
    unused.useFlag = 0;
    ASSERT_EQ(reverb.ringSize, 256);
    for (int i = 0; i < 256; ++i) {
        reverb.ringLeft[i] = static_cast<std::int16_t>(4 * i);
        reverb.ringRight[i] = static_cast<std::int16_t>(-4 * i);
    }
    reverb.nextRingPosition = 200;

    const std::vector<Command> list = Frame(144);
    // 56 samples to the end of the ring, then 88 from its start.
    const std::vector<Command> expected = {
        {0x02000930, 0x00000340},
        {0x14070C70, Low(reverb.ringLeft + 200)},
        {0x14070E10, Low(reverb.ringRight + 200)},
        {0x140B0CE0, Low(reverb.ringLeft)},
        {0x140B0E80, Low(reverb.ringRight)},
        {0x0C344000, 0x0C700930},
        {0x0C34C000, 0x0C700C70},
        {0x15070C70, Low(reverb.ringLeft + 200)},
        {0x15070E10, Low(reverb.ringRight + 200)},
        {0x150B0CE0, Low(reverb.ringLeft)},
        {0x150B0E80, Low(reverb.ringRight)},
        {0x0D1203B0, 0x09300AD0},
        {0x152403B0, Low(output.data())},
    };
    EXPECT_EQ(list, expected);
    EXPECT_EQ(reverb.nextRingPosition, 88);
    // A reverb that does not run still changes frames.
    EXPECT_EQ(unused.currentFrame, 1);
    EXPECT_EQ(reverb.currentFrame, 1);

    // The ring's samples at half the wet volume in the output, and halved in the ring.
    Run();
    for (int m = 0; m < 144; ++m) {
        const int at = (200 + m) % 256;
        EXPECT_EQ(output[2 * m], 2 * at) << m;
        EXPECT_EQ(output[2 * m + 1], -2 * at) << m;
    }
    for (int i = 0; i < 256; ++i) {
        const bool inSlice = i >= 200 || i < 88;
        EXPECT_EQ(reverb.ringLeft[i], inSlice ? 2 * i : 4 * i) << i;
        EXPECT_EQ(reverb.ringRight[i], inSlice ? -2 * i : -4 * i) << i;
    }
}

TEST_F(SynthesisTest, UpdatesSplitTheFrameByTheNominalSizeAndItsLimits) {
    StartAt(32000);
    ASSERT_EQ(gSoundDriver.updatesPerTask, 3);
    ASSERT_EQ(gSoundDriver.samplesPerUpdate, 176);
    struct Case {
        std::int32_t samples;
        std::int32_t chunks[3];
    };
    const Case cases[] = {{528, {176, 176, 176}}, {544, {176, 184, 184}}, {560, {184, 184, 192}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        const std::vector<Command> list = Frame(c.samples);
        ASSERT_EQ(list.size(), 9u);
        std::int32_t offset = 0;
        for (int u = 0; u < 3; ++u) {
            EXPECT_EQ(list[3 * u + 1].w0, 0x0D0003B0u | std::uint32_t(c.chunks[u] >> 3) << 16);
            EXPECT_EQ(list[3 * u + 2].w0, 0x150003B0u | std::uint32_t(c.chunks[u] >> 2) << 16);
            EXPECT_EQ(Host(3 * u + 2).pointer, output.data() + 2 * offset);
            offset += c.chunks[u];
        }
    }
}

TEST_F(SynthesisTest, ASampleThatEndsIsPaddedWithSilenceAndFallsSilentForTheFrame) {
    StartAt(32000);
    AdpcmSample sample(13, 0, 200, 0);
    sample.InMemory(DriverBytes(128));
    NoteAt(0).startFlags = 0x80;
    Sound(0, &sample.sound);
    std::fill(output.begin(), output.end(), std::int16_t{0x5555});
    Frame(544);
    Run();
    // 176 samples in the first update, 24 in the second, then silence: the resampler's taps reach
    // four samples back.
    EXPECT_NE(output[2 * 200], 0);
    for (int m = 204; m < 544; ++m) {
        ASSERT_EQ(output[2 * m], 0) << m;
        ASSERT_EQ(output[2 * m + 1], 0) << m;
    }
    EXPECT_NE(NoteAt(0).sampleState.flags & NOTE_SAMPLE_FINISHED, 0);
    const NoteSampleState* records = gSoundDriver.noteSynthesisRecords;
    EXPECT_NE(records[1].flags & NOTE_SAMPLE_ENABLED, 0);
    EXPECT_EQ(records[2].flags & NOTE_SAMPLE_ENABLED, 0);
    // The third update renders no note at all.
    const std::vector<Command> tail = Commands(lastList + lastCount - 3, 3);
    EXPECT_EQ(Ops(tail), (std::vector<std::uint32_t>{0x02, 0x0D, 0x15}));
}

TEST_F(SynthesisTest, TheCodebookIsLoadedOnlyWhenItChangesWithinAFrame) {
    StartAt(8000, 3);
    AdpcmSample a(20, 64, 320, -1);
    AdpcmSample b(20, 64, 320, -1);
    a.InMemory(DriverBytes(256));
    b.InMemory(DriverBytes(256));
    Sound(0, &a.sound);
    Sound(1, &a.sound);
    Sound(2, &b.sound);
    const auto books = [](const std::vector<Command>& list) {
        return std::count_if(list.begin(), list.end(), [](const Command& c) { return c.w0 >> 24 == 0x0B; });
    };
    EXPECT_EQ(books(Frame(144)), 2);
    // A new frame loads again.
    EXPECT_EQ(books(Frame(144)), 2);
    // The built-in codebook, in host order.
    Sound(2, &a.sound).mode = 1 << NOTE_MODE_BOOK_SHIFT;
    const std::vector<Command> list = Frame(144);
    ASSERT_EQ(books(list), 2);
    const auto at =
        std::find_if(list.rbegin(), list.rend(), [](const Command& c) { return c.w0 >> 24 == 0x0B; });
    const AudioAddressEntry entry = Host(static_cast<std::int32_t>(list.rend() - at - 1));
    EXPECT_EQ(entry.pointer, gSoundDriver.defaultCodebook);
    EXPECT_EQ(entry.bigEndian, 0);
}

TEST_F(SynthesisTest, ANoteWhoseDataCannotBeHadNowSkipsTheUpdateOnly) {
    StartAt(8000);
    AdpcmSample sample(20, 64, 320, -1);
    sample.InMemory(DriverBytes(256));
    Sound(0, &sample.sound);
    struct Case {
        const char* what;
        void (*arrange)(AdpcmSample&);
    };
    const Case cases[] = {
        {"a device the driver does not serve",
         [](AdpcmSample& s) { SampleHeader_SetMedium(&s.header, SOUND_MEDIUM_UNSERVED); }},
        {"the driver stopping",
         [](AdpcmSample& s) {
             SampleHeader_SetMedium(&s.header, SOUND_MEDIUM_CARTRIDGE);
             gSoundDriver.stopCounter = SOUND_STOP_FRAMES_WITH_TRANSFERS + 1;
         }},
        {"data outside the driver's memory",
         [](AdpcmSample& s) { s.header.address = reinterpret_cast<std::uintptr_t>(s.bytes.data()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdpcmSample copy(20, 64, 320, -1);
        copy.InMemory(reinterpret_cast<std::uint8_t*>(sample.header.address));
        c.arrange(copy);
        NoteSampleState& state = Sound(0, &copy.sound);
        const std::vector<Command> list = Frame(144);
        // The clear, the codebook, and the update's end: nothing of the note after the codebook.
        EXPECT_EQ(Ops(list), (std::vector<std::uint32_t>{0x02, 0x0B, 0x0D, 0x15}));
        EXPECT_NE(state.flags & NOTE_SAMPLE_ENABLED, 0);
        EXPECT_EQ(NoteAt(0).sampleState.flags & NOTE_SAMPLE_FINISHED, 0);
        gSoundDriver.stopCounter = 0;
    }
}

void* sHookSamples = nullptr;
void* Hook(SampleHeader* /*sample*/, std::int32_t /*count*/, std::int32_t /*first*/, std::int32_t /*note*/,
           std::uint32_t /*flags*/, std::int32_t /*gained*/) {
    return sHookSamples;
}

TEST_F(SynthesisTest, TheGamesOwnSamplesComeFromItsHook) {
    StartAt(8000);
    alignas(16) static std::int16_t samples[400];
    AdpcmSample sample(1, 0, 16, 0);
    sample.header.flags = 4u << SAMPLE_FLAG_CODEC_SHIFT;
    Sound(0, &sample.sound);

    // Without a hook the sample has ended.
    std::vector<Command> list = Frame(144);
    EXPECT_EQ(list[1], (Command{0x02000570, 288}));
    EXPECT_NE(NoteAt(0).sampleState.flags & NOTE_SAMPLE_FINISHED, 0);

    gSoundDriverHooks.sampleData = reinterpret_cast<void*>(&Hook);
    sHookSamples = nullptr;
    Sound(0, &sample.sound);
    EXPECT_EQ(Ops(Frame(144)), (std::vector<std::uint32_t>{0x02, 0x0D, 0x15}));

    sHookSamples = samples;
    Sound(0, &sample.sound);
    list = Frame(144);
    EXPECT_EQ(list[1], (Command{0x14140570, Low(samples)}));
    EXPECT_EQ(list[2], (Command{0x08000570, 0x03B00120}));
    EXPECT_EQ(Host(1).bigEndian, 0);
}

TEST_F(SynthesisTest, TheStereoDelayDelaysOneSide) {
    StartAt(8000);
    AdpcmSample sample(20, 64, 320, -1);
    sample.InMemory(DriverBytes(256));
    NoteSampleState& state = Sound(0, &sample.sound);
    state.mode = NOTE_MODE_STEREO_DELAY;
    state.leftDelay = 32;
    std::uint8_t* tail = NoteAt(0).synthesis.synthesisBuffer + NOTE_BUFFER_DELAY_TAIL;

    // First update: the delayed side's dry mix lands at 0x05B0 and is moved behind the delay; the
    // delay's last 32 bytes are kept, and the side is added to the dry left.
    std::vector<Command> list = Frame(144);
    const std::vector<Command> first = {
        {0x020005B0, 0x01A0},     {0x12000000, 0x071C038E}, {0x16000000, 0},
        {0x133B9000, 0x5BADC7E1}, {0x0A0005B0, 0x03B00120}, {0x020005B0, 32},
        {0x0A0003B0, 0x05D00120}, {0x150206D0, Low(tail)},  {0x04147FFF, 0x05B00930},
    };
    std::vector<Command> mix(list.end() - 11, list.end() - 2);
    EXPECT_EQ(mix, first);

    // The delay grows by 16: the side is stretched, the last tail put in front.
    Sound(0, &sample.sound).mode = NOTE_MODE_STEREO_DELAY;
    NoteAt(0).sampleState.leftDelay = 48;
    NoteAt(0).sampleState.flags = NOTE_SAMPLE_ENABLED;
    list = Frame(144);
    const std::vector<Command> later = {
        {0x080005B0, 0x03B00130}, {0x06007A10, 0},         {0x140205B0, Low(tail)},
        {0x0A0003B0, 0x05D00130}, {0x150306D0, Low(tail)}, {0x04147FFF, 0x05B00930},
    };
    mix.assign(list.end() - 8, list.end() - 2);
    EXPECT_EQ(mix, later);

    // Switched off with a delay kept: nothing is routed to the delay any more.
    NoteAt(0).sampleState.mode = 0;
    list = Frame(144);
    EXPECT_EQ(list[list.size() - 3].w1, 0x93ADC7E1u);
    EXPECT_EQ(list[list.size() - 3].w0 >> 24, 0x13u);
    EXPECT_EQ(NoteAt(0).synthesis.prevLeftDelay, 0);
}

TEST_F(SynthesisTest, SurroundModeFeedsANoteThroughItsDelayLine) {
    for (std::size_t i = 0; i < data.surroundCurve.size(); ++i) {
        data.surroundCurve[i] = static_cast<float>(i) / 128.0f;
    }
    StartAt(8000);
    gSoundDriver.soundMode = 4;
    AdpcmSample sample(20, 64, 320, -1);
    sample.InMemory(DriverBytes(256));
    NoteSampleState& state = Sound(0, &sample.sound);
    state.surroundIndex = 32;
    state.reverbSend = 64;
    std::uint8_t* line = NoteAt(0).synthesis.synthesisBuffer + NOTE_BUFFER_SURROUND;

    std::vector<Command> list = Frame(144);
    std::vector<Command> path(list.end() - 9, list.end() - 5);
    EXPECT_EQ(path, (std::vector<Command>{{0x0A0003B0, 0x05B00120},
                                          {0x020004B0, 0x0100},
                                          {0x151005D0, Low(line)},
                                          {0x0A0005B0, 0x03B00120}}));
    // The targets through the curve at the index: 0x8000 x 32/128 over 18 steps.
    EXPECT_EQ(list[list.size() - 5].w1, (0x2000u / 18) << 16 | (0x1000u / 18));
    // Gain: (min(1, (0x800 + 0x400) / 8192) x curve[95] x 32767 + 0) / 2.
    const auto gain = static_cast<std::uint16_t>(
        static_cast<int>((3072.0f / 8192.0f * (95.0f / 128.0f) * 32767.0f + 0.0f) * 0.5f));
    EXPECT_EQ(NoteAt(0).synthesis.surroundGain, gain);

    NoteAt(0).sampleState.flags = NOTE_SAMPLE_ENABLED;
    list = Frame(144);
    path.assign(list.end() - 13, list.end() - 6);
    const std::uint32_t wet = (64u * gain) >> 7;
    EXPECT_EQ(path, (std::vector<Command>{{0x0A0003B0, 0x05B00120},
                                          {0x141004B0, Low(line)},
                                          {0x0C120000u | gain, 0x04B00930},
                                          {0x0C120000u | (~gain & 0xFFFF), 0x04B00AD0},
                                          {0x0C120000u | wet, 0x04B00C70},
                                          {0x0C120000u | (~wet & 0xFFFF), 0x04B00E10},
                                          {0x151005D0, Low(line)}}));
}

TEST_F(SynthesisTest, AnUnalignedSaveKeepsTheHostBytesAroundIt) {
    StartAt(8000);
    struct Case {
        std::uint32_t offset;
        std::uint32_t bytes;
        std::vector<std::uint32_t> ops;
    };
    const Case cases[] = {
        {0, 32, {0x15}},
        {6, 26, {0x14, 0x0A, 0x15}},
        {0, 22, {0x14, 0x0A, 0x0A, 0x15}},
        {6, 40, {0x14, 0x0A, 0x0A, 0x14, 0x0A, 0x15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset * 100 + c.bytes);
        alignas(16) std::uint8_t source[64];
        alignas(16) std::uint8_t host[96];
        for (int i = 0; i < 64; ++i) {
            source[i] = static_cast<std::uint8_t>(0x80 + i);
        }
        for (std::uint32_t i = 0; i < sizeof host; ++i) {
            host[i] = static_cast<std::uint8_t>(i);
        }
        AudioListCmd* list = gSoundDriver.commandLists[0];
        AudioListCmd* end = list;
        end->w0 = 0x14040710;
        end->w1 = Port_RegisterAudioAddress(end, source, 1);
        ++end;
        end = Synth_SaveUnaligned(end, 0x0710, c.bytes, host + 16 + c.offset);
        const std::vector<Command> commands = Commands(list + 1, static_cast<std::int32_t>(end - list - 1));
        EXPECT_EQ(Ops(commands), c.ops);
        Port_RunAudioTask(list, static_cast<std::uint32_t>(end - list) * 8);
        for (std::uint32_t i = 0; i < sizeof host; ++i) {
            const bool written = i >= 16 + c.offset && i < 16 + c.offset + c.bytes;
            // Native order: each 16-bit sample's bytes swap on the way out.
            const std::uint32_t k = i - 16 - c.offset;
            ASSERT_EQ(host[i], written ? source[k ^ 1] : i) << i;
        }
    }
}

TEST_F(SynthesisTest, ADownsampledReverbIsLoadedUpAndSavedDown) {
    StartAt(8000);
    struct Case {
        std::uint8_t rate;
        int halvings;
    };
    for (const Case c : {Case{2, 1}, Case{4, 2}, Case{8, 3}}) {
        SCOPED_TRACE(int{c.rate});
        Game::ResetSoundDriverForTests();
        StartAt(8000);
        ReverbSettings settings = Plain(c.rate);
        settings.windowSize = 32;
        ReverbState& reverb = AddReverb(settings);
        ASSERT_EQ(reverb.downsampleRate, c.rate);
        const std::vector<Command> list = Frame(144);
        const std::vector<std::uint32_t> ops = Ops(list);
        // Aligned block loads, a resample into each wet buffer.
        EXPECT_EQ(std::vector<std::uint32_t>(ops.begin() + 1, ops.begin() + 7),
                  (std::vector<std::uint32_t>{0x14, 0x14, 0x08, 0x05, 0x08, 0x05}));
        EXPECT_EQ(list[1].w0, 0x141A03D0u);
        EXPECT_EQ(list[4].w0, 0x05010000u | (0x8000u / c.rate));
        // Then every rate-th sample kept, by halving in place.
        const auto halved =
            std::count_if(list.begin(), list.end(), [](const Command& x) { return x.w0 >> 24 == 0x11; });
        EXPECT_EQ(halved, 2 * c.halvings);
        EXPECT_EQ(reverb.nextRingPosition, 144 / c.rate);
    }
}

TEST_F(SynthesisTest, TheResampleEffectStretchesTheRingByExactCounts) {
    StartAt(32000);
    ReverbState& reverb = AddReverb(Plain());
    Reverb_Change(0, REVERB_CHANGE_RESAMPLE_EFFECT, 3, 0);
    ASSERT_EQ(reverb.resampleEffectOn, 1);
    for (int frame = 0; frame < 4; ++frame) {
        for (int u = 0; u < 3; ++u) {
            const std::int32_t chunk = 176 + 8 * (u % 2);
            const std::uint16_t forward = reverb.resamplePhaseForward;
            const std::uint16_t back = reverb.resamplePhaseBack;
            Synth_PrepareReverbSlice(chunk, u, 0);
            const ReverbRingSlice& slice = reverb.slices[reverb.currentFrame][u];
            EXPECT_EQ(slice.resampledCount, chunk + 3);
            EXPECT_EQ((forward + std::int64_t{slice.forwardPitch} * chunk * 2) >> 16, chunk + 3);
            EXPECT_EQ((back + std::int64_t{slice.backPitch} * (chunk + 3) * 2) >> 16, chunk);
            EXPECT_EQ(slice.count, chunk + 3);
        }
    }
}

TEST_F(SynthesisTest, SecondTapLeaksFeedsAndFiltersRunInTheirOrder) {
    StartAt(8000);
    ReverbSettings first = Plain();
    first.secondTapDelay = 1;
    first.secondTapVolume = 0x1000;
    first.leakRightToLeft = 0x100;
    first.leakLeftToRight = 0x200;
    first.feedTarget = 1;
    first.feedStrength = 0x300;
    first.filterLeft = 2;
    AddReverb(first);
    ReverbSettings second = Plain();
    second.feedTarget = 5; // not a reverb: skipped
    AddReverb(second);
    const std::vector<std::uint32_t> expected = {
        0x02,                               // clear
        0x14, 0x14, 0x0C, 0x0A, 0x0C,       // load, wet into dry, copy for the second tap, decay
        0x0A, 0x0C, 0x0C,                   // cross-leak
        0x14, 0x14, 0x0C, 0x15, 0x15,       // feed reverb 1
        0x15, 0x15,                         // save
        0x14, 0x14, 0x0C,                   // second tap loaded and the copy mixed back
        0x07, 0x07,                         // the left filter
        0x15, 0x15,                         // the wet mix into the second tap
        0x14, 0x14, 0x0C, 0x0C, 0x15, 0x15, // reverb 1: load, wet into dry, decay, save
        0x0D, 0x15,
    };
    EXPECT_EQ(Ops(Frame(144)), expected);
    // Mono leaves out the cross-leak (from the rings' starts again, so that no slice wraps).
    gSoundDriver.soundMode = 3;
    gSoundDriver.reverbs[0].nextRingPosition = 0;
    gSoundDriver.reverbs[1].nextRingPosition = 0;
    std::vector<std::uint32_t> mono = expected;
    mono.erase(mono.begin() + 6, mono.begin() + 9);
    EXPECT_EQ(Ops(Frame(144)), mono);
}

TEST_F(SynthesisTest, AFrameNeverWritesPastTheListsCapacity) {
    StartAt(32000, 8);
    AddReverb(Plain());
    AdpcmSample sample(20, 64, 320, -1);
    sample.InMemory(DriverBytes(256));
    for (int i = 0; i < 8; ++i) {
        Sound(i, &sample.sound);
    }
    std::vector<AudioListCmd> list(200, AudioListCmd{0xEEEEEEEE, 0});
    std::int32_t count = 0;
    AudioListCmd* end = Synth_BuildFrame(list.data(), &count, output.data(), 544, 120);
    EXPECT_LE(count, 120);
    EXPECT_EQ(end, list.data() + count);
    EXPECT_EQ(list[120].w0, 0xEEEEEEEEu);
    // Every update still ends with its interleave and save.
    int saves = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        saves += list[static_cast<std::size_t>(i)].w0 >> 24 == 0x15 &&
                 (list[static_cast<std::size_t>(i)].w0 & 0xFFFF) == 0x03B0;
    }
    EXPECT_EQ(saves, 3);
}

// The registry keeps one entry per command slot: once the lists' slots are known, frames take
// nothing from the host.
TEST_F(SynthesisTest, FramesAllocateNothingOnceTheRegistryHasGrown) {
    if (!AllocationCount::Available()) {
        GTEST_SKIP() << "allocations are counted only under a sanitizer";
    }
    StartAt(32000, 4);
    AddReverb(Plain());
    AddReverb(Plain(2));
    AdpcmSample sample(20, 64, 320, -1);
    sample.InMemory(DriverBytes(256));
    for (int i = 0; i < 4; ++i) {
        Sound(i, &sample.sound, static_cast<std::uint16_t>(0x6000 + 0x2000 * i)).mode =
            static_cast<std::uint8_t>(i % 3);
    }
    for (int frame = 0; frame < 8; ++frame) {
        Frame(544);
        Run();
    }
    AllocationCount count;
    for (int frame = 0; frame < 8; ++frame) {
        std::int32_t commands = 0;
        Synth_BuildFrame(gSoundDriver.commandLists[frame & 1], &commands, output.data(), 544,
                         gSoundDriver.commandListCapacity);
        Port_RunAudioTask(gSoundDriver.commandLists[frame & 1], static_cast<std::uint32_t>(commands) * 8);
    }
    EXPECT_EQ(count.Count(), 0);
}

// The frames the driver writes mix the same through every form of the host's interpreter: one
// sample at a time, 128-bit blocks, and 256-bit blocks where the processor has them. Eight notes
// at pitches on both sides of 1, some in two parts (which resample into their own input) and on a
// codebook that predicts, into a filtered full-rate reverb, a downsampled one and one with a second
// tap.
TEST_F(SynthesisTest, FramesMixTheSameThroughEveryFormOfTheInterpreter) {
    std::vector<std::int16_t> mixed[3];
    for (int form = 0; form < 3; ++form) {
        Game::ResetSoundDriverForTests();
        Port_ResetAudioAddressesForTests();
        Port_ResetAudioTaskInterpreterForTests();
        Port_SetAudioTaskScalarOnlyForTests(form == 0 ? 1 : 0);
        Port_SetAudioTaskWideFormsForTests(form == 2 ? 1 : 0);
        StartAt(32000, 8);
        for (int r = 0; r < 3; ++r) {
            ReverbSettings settings = Plain(r == 1 ? 2 : 1);
            settings.windowSize = 40;
            settings.wetVolume = 0x3000;
            settings.decayRatio = 0x5000;
            settings.secondTapDelay = r == 2 ? 8 : 0;
            settings.secondTapVolume = 0x1000;
            settings.leakRightToLeft = 0x800;
            settings.filterLeft = r == 0 ? 2 : 0;
            AddReverb(settings);
        }
        AdpcmSample sample(20, 64, 320, -1);
        sample.Book()->predictorCount = 1;
        for (int i = 0; i < 16; ++i) {
            SoundDataBuilder::Be16(sample.Book()->book + 2 * i,
                                   static_cast<std::uint16_t>(i == 8 ? 0x900 : i % 8 == 0 ? -0x300 : 0x40 * i));
        }
        sample.InMemory(DriverBytes(512));
        for (int i = 0; i < 8; ++i) {
            NoteSampleState& s = Sound(i, &sample.sound, static_cast<std::uint16_t>(0x5800 + 0xC00 * i));
            s.mode = static_cast<std::uint8_t>(i % 3 | (i % 3 == 1 ? NOTE_MODE_TWO_PARTS : 0));
            s.targetVolLeft = static_cast<std::uint16_t>(0x1800 + 0x300 * i);
            s.reverbSend = static_cast<std::uint8_t>(0x20 + 0x10 * i);
        }
        for (int frame = 0; frame < 12; ++frame) {
            std::int32_t commands = 0;
            Synth_BuildFrame(gSoundDriver.commandLists[frame & 1], &commands, output.data(), 544,
                             gSoundDriver.commandListCapacity);
            Port_RunAudioTask(gSoundDriver.commandLists[frame & 1], static_cast<std::uint32_t>(commands) * 8);
            mixed[form].insert(mixed[form].end(), output.begin(), output.begin() + 2 * 544);
        }
    }
    ASSERT_EQ(mixed[0].size(), 12u * 2 * 544);
    EXPECT_NE(std::count(mixed[0].begin(), mixed[0].end(), std::int16_t{0}), static_cast<long>(mixed[0].size()));
    EXPECT_EQ(mixed[1], mixed[0]) << "128-bit blocks";
    EXPECT_EQ(mixed[2], mixed[0]) << "256-bit blocks";
}

} // namespace
} // namespace KorvaneTest
