#include "game/audio/AudioDma.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include "support/SoundDataBuilder.h"
#include "support/SoundFontBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using KorvaneTest::FontSampleRef;
using KorvaneTest::SoundDataBuilder;
using KorvaneTest::SoundEntry;
using KorvaneTest::SoundFontBuilder;

// The driver started over synthetic data with a persistent bank cache of 512 KiB.
struct BenchDriver {
    explicit BenchDriver(const SoundDataBuilder& data) {
        Game::ResetSoundDriverForTests();
        data.Install();
        Audio_StartDriver(nullptr, 0);
    }
    ~BenchDriver() {
        Game::ResetSoundDriverForTests();
        Port_SetRomImageForTests(nullptr, 0);
    }
};

SoundDataBuilder BankData(std::uint32_t bankSize, std::uint8_t policy) {
    SoundDataBuilder data;
    data.sequences = {SoundEntry{}};
    data.banks.assign(10, SoundEntry{});
    data.banks[0].size = bankSize;
    data.banks[0].policy = policy;
    data.heapSize = 0x180000;
    data.profiles[0].caches[2] = 0x80000;
    data.profiles[0].caches[5] = 0x40000;
    return data;
}

// A 256 KiB bank copied from the cartridge image in 1 KiB pieces, then dropped for the next round.
void BM_SoundLoadSyncLoad256KiB(benchmark::State& state) {
    BenchDriver driver(BankData(256 * 1024, SOUND_POLICY_PERSISTENT));
    for (auto _ : state) {
        std::int32_t didLoad = 0;
        void* bank = SoundLoad_SyncLoad(SOUND_TABLE_SAMPLE_BANKS, 0, &didLoad);
        // Checked before DoNotOptimize: GCC at -O1 with ASan's fake stacks can lose a value that
        // passed through Google Benchmark 1.7's "+m,r" constraint.
        if (bank == nullptr || didLoad == 0) {
            state.SkipWithError("the bank was not loaded");
            break;
        }
        benchmark::DoNotOptimize(bank);
        SoundHeap_PopPersistent(SOUND_TABLE_SAMPLE_BANKS);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 256 * 1024);
}
BENCHMARK(BM_SoundLoadSyncLoad256KiB)->Unit(benchmark::kMicrosecond);

// Temporary allocations over ten ids with the loader's status store, so that each call chooses a
// side and evicts its occupant.
void BM_SoundHeapAllocCached(benchmark::State& state) {
    BenchDriver driver(BankData(0x100, SOUND_POLICY_TEMPORARY));
    std::int32_t id = 0;
    for (auto _ : state) {
        void* block = SoundHeap_AllocCached(SOUND_TABLE_SAMPLE_BANKS, 0x1000, SOUND_CACHE_TEMPORARY, id);
        benchmark::DoNotOptimize(block);
        SoundLoad_SetSampleBankStatus(id, SOUND_LOAD_DONE);
        id = id == 9 ? 0 : id + 1;
    }
}
BENCHMARK(BM_SoundHeapAllocCached);

// A font of 126 instruments whose low, normal and high samples are spread over 300 sample headers,
// each with a loop and a codebook of order 2 with 4 predictors: the build finds every shared header
// in its pair table and makes each record in the font's arena.
void BM_SoundFontBuild(benchmark::State& state) {
    SoundFontBuilder f(126);
    const std::uint32_t envelope = f.Envelope();
    const std::uint32_t book = f.Book(2, 4);
    std::vector<std::uint32_t> samples;
    for (std::uint32_t i = 0; i < 300; ++i) {
        const std::uint32_t loop = f.Loop(0, 0x100, 1, 0x100);
        samples.push_back(
            f.Sample({.medium = 0, .size = 0x100, .data = 0x100 * i, .loop = loop, .book = book}));
    }
    for (int i = 0; i < 126; ++i) {
        auto ref = [&](int k) { return FontSampleRef{samples[static_cast<std::size_t>(k % 300)], 1.0f}; };
        f.SetInstrument(i, f.Instrument(30, 90, 0, envelope, ref(3 * i), ref(3 * i + 1), ref(3 * i + 2)));
    }
    SoundDataBuilder data;
    data.sequences = {SoundEntry{}};
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 126, 0, 0, 0)};
    data.banks = {SoundEntry{}};
    data.profiles[0].caches[1] = 0x10000;
    BenchDriver driver(data);
    void* font = SoundLoad_SyncLoadFont(0);
    if (font == nullptr) {
        state.SkipWithError("the font was not loaded");
        return;
    }
    const SampleBankLocation banks[2] = {{0, 2, 0x00100000}, {SOUND_NO_ID, 0, 0}};
    for (auto _ : state) {
        SoundFont_Build(0, font, banks);
        benchmark::DoNotOptimize(SoundLoad_GetFontInfo(0)->instruments);
    }
    Game::ResetSoundFontsForTests();
}
BENCHMARK(BM_SoundFontBuild)->Unit(benchmark::kMicrosecond);

// The synthesis's common case: a note reading on inside the window it already has.
void BM_SampleDmaFetchHit(benchmark::State& state) {
    SoundDataBuilder data;
    data.sequences = {SoundEntry{}};
    data.profiles[0].noteCount = 16;
    BenchDriver driver(data);
    std::uint8_t index = 0;
    SampleDma_Fetch(0x10000, 0x40, 0, &index, SOUND_MEDIUM_CARTRIDGE);
    std::uint32_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SampleDma_Fetch(0x10000 + offset, 0x40, 0, &index, SOUND_MEDIUM_CARTRIDGE));
        offset = (offset + 0x10) & 0xFF;
    }
}
BENCHMARK(BM_SampleDmaFetchHit);

} // namespace
