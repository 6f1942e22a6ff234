#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include "support/SoundDataBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using KorvaneTest::SoundDataBuilder;
using KorvaneTest::SoundEntry;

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
        benchmark::DoNotOptimize(bank);
        if (bank == nullptr || didLoad == 0) {
            state.SkipWithError("the bank was not loaded");
            break;
        }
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

} // namespace
