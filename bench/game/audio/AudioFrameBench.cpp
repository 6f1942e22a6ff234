#include "game/core/Application.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundLoad.h"

#include "support/SeqAssembler.h"
#include "support/SoundDataBuilder.h"
#include "support/SoundFontBuilder.h"

#include "AllocationCounter.h"

#include "BenchRuns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using KorvaneTest::SeqAssembler;
using KorvaneTest::SoundDataBuilder;
using KorvaneTest::SoundEntry;
using KorvaneTest::SoundFontBuilder;

constexpr int kFrameNotes = 24;

std::int32_t TakeBuffer(const void*, std::uint32_t) {
    return 0;
}

// A profile of 24 notes at 32 kHz (three updates a frame) with one reverb. One player plays a
// sequence of 12 channels, each with two layers holding a long note on a looping ADPCM sample in a
// sample bank in memory, so that all 24 notes sound; the channels change volume and pan every tick.
struct AudioFrameBench {
    SoundDataBuilder data;

    AudioFrameBench() {
        Game::ResetSoundDriverForTests();
        GameApplication app{};
        app.Port_QueueAudioBuffer = TakeBuffer;
        Game_InstallApplication(&app);

        // 256 frames of random 4-bit codes at moderate scales.
        std::vector<std::uint8_t> bank(256 * 9);
        std::uint32_t seed = 7;
        for (std::size_t i = 0; i < bank.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            bank[i] = i % 9 == 0 ? static_cast<std::uint8_t>((seed >> 28) % 8 << 4)
                                 : static_cast<std::uint8_t>(seed >> 24);
        }
        SoundFontBuilder f(1);
        const std::uint32_t envelope = f.Envelope();
        const std::uint32_t loop = f.Loop(160, 256 * 16, -1, 256 * 16);
        const std::uint32_t book = f.Book(2, 2);
        const std::uint32_t sample = f.Sample({.codec = 0,
                                               .medium = 0,
                                               .size = static_cast<std::uint32_t>(bank.size()),
                                               .data = 0,
                                               .loop = loop,
                                               .book = book});
        f.SetInstrument(0, f.Instrument(0, 127, 0x40, envelope, {}, {sample, 1.0f}, {}));

        SeqAssembler s;
        s.Op({0xDD, 255, 0xD7}).U16(0x0FFF);
        for (int c = 0; c < 12; ++c) {
            s.Op({0x90 + c}).At("channel");
        }
        s.Label("wait").Op({0xFD}).Var(0x7FFF).Op({0xFB}).At("wait");
        s.Label("channel").Op({0xC1, 0, 0x88}).At("layer").Op({0x89}).At("layer2");
        s.Label("tick").Op({0xDF, 100, 0xDD, 40, 0xFD, 1, 0xDF, 110, 0xDD, 80, 0xFD, 1, 0xFB}).At("tick");
        s.Label("layer").Op({20}).Var(0x7FFF).Op({100, 0, 0xFB}).At("layer");
        s.Label("layer2").Op({27}).Var(0x7FFF).Op({100, 0, 0xFB}).At("layer2");
        data.sequences = {SoundEntry{}};
        data.sequences[0].bytes = s.Bytes();
        data.sequences[0].bytes.resize(data.sequences[0].bytes.size() + 16, 0);
        data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 1, 0, 0, 0)};
        data.banks = {SoundEntry{}};
        data.banks[0].policy = SOUND_POLICY_PERSISTENT;
        data.banks[0].bytes = bank;
        data.seqFonts = {{0}};
        data.profiles[0].noteCount = kFrameNotes;
        data.profiles[0].players = 4;
        data.profiles[0].reverbCount = 0;
        data.heapSize = 0x80000;
        data.Install();
        Audio_StartDriver(nullptr, 0);
        SoundLoad_StartSeqPlayer(0, 0);
        // Into the steady state: every channel started, every layer on its note.
        for (int i = 0; i < 8; ++i) {
            Audio_RunFrame();
        }
    }
    ~AudioFrameBench() {
        Game::ResetSoundDriverForTests();
        Game_InstallApplication(nullptr);
        Port_SetRomImageForTests(nullptr, 0);
    }
    AudioFrameBench(const AudioFrameBench&) = delete;
    AudioFrameBench& operator=(const AudioFrameBench&) = delete;
};

// One audio frame: the output hand-over, the loads, the command queue, the sequences, the notes and
// the command list of three updates.
void BM_AudioRunFrame24Notes(benchmark::State& state) {
    AudioFrameBench bench;
    if (Audio_CountActiveNotes() != kFrameNotes) {
        state.SkipWithError("not every note sounds");
        return;
    }
    std::int64_t commands = 0;
    const std::int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        const AudioTask* task = Audio_RunFrame();
        commands += task != nullptr ? task->dataSize / 8 : 0;
    }
    const std::int64_t allocations = AllocationCount() - allocationsBefore;
    const auto iterations = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations;
    state.counters["commands_per_frame"] = static_cast<double>(commands) / iterations;
    state.counters["active_notes"] = Audio_CountActiveNotes();
}
// 2,000 frames end before the layers' long notes (32,767 ticks) do, so every note sounds to the last
// frame.
BENCHMARK(BM_AudioRunFrame24Notes)->Iterations(KorvaneBench::Iterations(2000))->Unit(benchmark::kMicrosecond);

} // namespace
