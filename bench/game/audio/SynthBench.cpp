#include "game/audio/Notes.h"
#include "game/audio/Reverb.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/Synthesis.h"

#include "port/runtime/AudioTaskInterpreter.h"

#include "support/SoundDataBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using KorvaneTest::SoundDataBuilder;
using KorvaneTest::SoundEntry;

constexpr int kNotes = 24;
constexpr int kFrames = 20;

// The driver at 32 kHz (three updates a frame) with 24 notes sounding and three reverbs: one at
// full rate, one at half rate, one with a second tap. Each note loops an ADPCM sample in memory at
// its own pitch, some in two parts, through one of the reverbs.
struct SynthBench {
    SoundDataBuilder data;
    SampleHeader header{};
    SampleLoop loop{};
    alignas(16) std::uint8_t book[sizeof(AdpcmBook) + 64]{};
    SoundFontSample sound{};
    std::vector<std::int16_t> output = std::vector<std::int16_t>(2 * 600);

    SynthBench() {
        Game::ResetSoundDriverForTests();
        data.sequences = {SoundEntry{}};
        data.profiles[0].noteCount = kNotes;
        data.profiles[0].reverbCount = 0;
        data.heapSize = 0x80000;
        data.Install();
        Audio_StartDriver(nullptr, 0);
        SoundDriverState& s = gSoundDriver;
        for (int r = 0; r < 3; ++r) {
            ReverbSettings settings{};
            settings.downsampleRate = r == 1 ? 2 : 1;
            settings.windowSize = 40;
            settings.wetVolume = 0x3000;
            settings.decayRatio = 0x5000;
            settings.secondTapDelay = r == 2 ? 8 : 0;
            settings.secondTapVolume = 0x1000;
            settings.leakRightToLeft = 0x800;
            settings.feedTarget = -1;
            Reverb_SetUp(r, &settings, 1);
        }
        s.reverbCount = 3;

        // 256 frames of 9 bytes, random codes at moderate scales.
        const std::uint32_t frames = 256;
        auto* bytes = static_cast<std::uint8_t*>(SoundHeap_AllocZeroed(&s.miscPool, frames * 9));
        std::uint32_t seed = 7;
        for (std::uint32_t i = 0; i < frames * 9; ++i) {
            seed = seed * 1664525u + 1013904223u;
            bytes[i] = i % 9 == 0 ? static_cast<std::uint8_t>((seed >> 28) % 8 << 4)
                                  : static_cast<std::uint8_t>(seed >> 24);
        }
        auto* b = reinterpret_cast<AdpcmBook*>(book);
        b->order = 2;
        b->predictorCount = 2;
        for (int i = 0; i < 32; ++i) {
            SoundDataBuilder::Be16(b->book + 2 * i, static_cast<std::uint16_t>(i % 8 == 0 ? 0x400 : 0x80));
        }
        loop = SampleLoop{160, frames * 16, -1, frames * 16, {}};
        header.flags = (frames * 9) << SAMPLE_FLAG_SIZE_SHIFT;
        header.address = reinterpret_cast<std::uintptr_t>(bytes);
        header.loop = &loop;
        header.book = b;
        sound = SoundFontSample{&header, 1.0f};
        for (int i = 0; i < kNotes; ++i) {
            NoteSampleState& state = s.notes[i].sampleState;
            state = NoteSampleState{};
            state.flags = NOTE_SAMPLE_ENABLED | NOTE_SAMPLE_NEEDS_INIT;
            state.mode = static_cast<std::uint8_t>(i % 3 | (i % 5 == 0 ? NOTE_MODE_TWO_PARTS : 0));
            state.pitch = static_cast<std::uint16_t>(0x6000 + 0x600 * (i % 10));
            state.targetVolLeft = static_cast<std::uint16_t>(0x400 + 0x40 * i);
            state.targetVolRight = static_cast<std::uint16_t>(0xA00 - 0x40 * i);
            state.reverbSend = static_cast<std::uint8_t>(0x10 + i);
            state.sound = &sound;
            state.surroundIndex = 255;
        }
        // Warm-up: the registry learns every slot of both lists.
        for (int f = 0; f < kFrames; ++f) {
            Build(f);
        }
    }
    ~SynthBench() {
        Game::ResetSoundDriverForTests();
        Port_SetRomImageForTests(nullptr, 0);
    }
    SynthBench(const SynthBench&) = delete;
    SynthBench& operator=(const SynthBench&) = delete;

    // One frame into the list of the frame's parity, as the audio frame alternates them.
    std::int32_t Build(int frame) {
        std::int32_t count = 0;
        Synth_BuildFrame(gSoundDriver.commandLists[frame & 1], &count, output.data(), 544,
                         gSoundDriver.commandListCapacity);
        return count;
    }
};

void BM_SynthBuildFrame24Notes3Reverbs(benchmark::State& state) {
    SynthBench bench;
    int frame = 0;
    std::int32_t count = 0;
    for (auto _ : state) {
        count = bench.Build(frame++);
        benchmark::DoNotOptimize(count);
    }
    state.counters["commands"] = static_cast<double>(count);
}
BENCHMARK(BM_SynthBuildFrame24Notes3Reverbs)->Unit(benchmark::kMicrosecond);

// The frame's list run by the host's audio task interpreter; audio_seconds: seconds of audio (544
// samples at 32 kHz a frame) made per second of processor time, the times real time.
void BM_SynthFrameThroughInterpreter(benchmark::State& state) {
    SynthBench bench;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::int32_t count = bench.Build(frame);
        state.ResumeTiming();
        Port_RunAudioTask(gSoundDriver.commandLists[frame & 1], static_cast<std::uint32_t>(count) * 8);
        frame += 1;
    }
    state.counters["audio_seconds"] =
        benchmark::Counter(544.0 / 32000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SynthFrameThroughInterpreter)->Unit(benchmark::kMicrosecond);

} // namespace
