#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundLoad.h"

#include "support/SeqAssembler.h"
#include "support/SoundDataBuilder.h"
#include "support/SoundFontBuilder.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

using KorvaneTest::SeqAssembler;
using KorvaneTest::SoundDataBuilder;
using KorvaneTest::SoundEntry;
using KorvaneTest::SoundFontBuilder;

// Five players play one sequence at 32 kHz (three updates a frame), a tick every update: each of
// its 16 channels changes its volume and pan every tick and starts two layers that play a note
// every second tick. The driver has 64 layers, so 32 channels get theirs and the others run their
// scripts without; 32 notes are shared and stolen.
struct SequenceBench {
    SoundDataBuilder data;

    SequenceBench() {
        Game::ResetSoundDriverForTests();
        SoundFontBuilder f(1);
        const std::uint32_t envelope = f.Envelope();
        const std::uint32_t loop = f.Loop(0, 4096, -1, 4096, false);
        const std::uint32_t sample = f.Sample({.medium = 2, .size = 0x1000, .data = 0x100000, .loop = loop});
        f.SetInstrument(0, f.Instrument(0, 127, 0x40, envelope, {}, {sample, 1.0f}, {}));

        SeqAssembler s;
        s.Op({0xDD, 255, 0xD7}).U16(0xFFFF);
        for (int c = 0; c < 16; ++c) {
            s.Op({0x90 + c}).At("channel");
        }
        s.Op({0xFD}).Var(0x7FFF);
        s.Label("channel").Op({0xC1, 0, 0x88}).At("layer").Op({0x89}).At("layer2");
        s.Label("tick").Op({0xDF, 100, 0xDD, 40, 0xDF, 110, 0xDD, 80, 0xFD, 1, 0xFB}).At("tick");
        s.Label("layer").Op({0x20, 2, 0x24, 2, 0xFB}).At("layer");
        s.Label("layer2").Op({0x27, 2, 0x2B, 2, 0xFB}).At("layer2");
        data.sequences = {SoundEntry{}};
        data.sequences[0].bytes = s.Bytes();
        data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 1, 0, 0)};
        data.seqFonts = {{0}};
        data.profiles[0].noteCount = 32;
        data.profiles[0].players = 5;
        data.profiles[0].reverbCount = 0;
        data.Install();
        Audio_StartDriver(nullptr, 0);
        for (int p = 0; p < 5; ++p) {
            SoundLoad_StartSeqPlayer(p, 0);
        }
        // Into the steady state: every channel started, the layers on their notes.
        for (int i = 0; i < 64; ++i) {
            Audio_ProcessSequences(i % 3);
        }
    }
    ~SequenceBench() {
        Game::ResetSoundDriverForTests();
        Port_SetRomImageForTests(nullptr, 0);
    }
    SequenceBench(const SequenceBench&) = delete;
    SequenceBench& operator=(const SequenceBench&) = delete;

    static int BusyLayers() {
        int n = 0;
        for (const SeqLayer& layer : gSoundDriver.layers) {
            n += (layer.flags & SEQ_LAYER_ENABLED) != 0 ? 1 : 0;
        }
        return n;
    }
};

// One update of every player, channel and layer and of the note pass.
void BM_AudioProcessSequences5Players16Channels(benchmark::State& state) {
    SequenceBench bench;
    if (bench.BusyLayers() != SEQ_LAYER_COUNT) {
        state.SkipWithError("the layers are not all playing");
        return;
    }
    int update = 0;
    const std::int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        Audio_ProcessSequences(update);
        update = (update + 1) % 3;
    }
    const std::int64_t allocations = AllocationCount() - allocationsBefore;
    state.counters["allocs_per_update"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["busy_layers"] = SequenceBench::BusyLayers();
}
BENCHMARK(BM_AudioProcessSequences5Players16Channels)->Unit(benchmark::kMicrosecond);

} // namespace
