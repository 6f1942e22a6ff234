#include "port/enhancements/TrainerMemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A store of trainers with six cards each, every field in use.
TrainerMemoryStore* FullStore(int trainers) {
    TrainerMemoryStore* store = TrainerMemoryStore_Create();
    for (int t = 0; t < trainers; ++t) {
        const TrainerMemoryKey key = static_cast<TrainerMemoryKey>(t) << 8 | 1;
        TrainerMemoryTeamEntry team[6];
        for (int k = 0; k < 6; ++k) {
            team[k] = {static_cast<uint8_t>(1 + (t + k) % 251), 50, {1, 2, 3, 4}};
        }
        TrainerMemoryStore_SetTeam(store, key, team, 6);
        TrainerMemoryStore_SetName(store, key, "TRAINER");
        for (int k = 0; k < 6; ++k) {
            TrainerMemoryStore_NoteSpeed(store, key, team[k].species, 80, SpeedRange_Make(100, 120), 0, 0xFFFF);
            TrainerMemoryStore_NoteItem(store, key, team[k].species, 10 + k);
        }
    }
    return store;
}

// The whole file written again, as after every learning event (the disk's own flush included).
void BM_TrainerMemorySave(benchmark::State& state) {
    TrainerMemoryStore* store = FullStore(static_cast<int>(state.range(0)));
    const std::string path = (std::filesystem::temp_directory_path() / "korvane-bench.memory").string();
    for (auto _ : state) {
        store->dirty = 1;
        benchmark::DoNotOptimize(TrainerMemoryStore_Save(store, path.c_str()));
    }
    std::remove(path.c_str());
    std::free(store->records);
    std::free(store);
}
BENCHMARK(BM_TrainerMemorySave)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The file image alone, without the disk.
void BM_TrainerMemorySerialize(benchmark::State& state) {
    TrainerMemoryStore* store = FullStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        uint8_t* bytes = nullptr;
        benchmark::DoNotOptimize(TrainerMemoryStore_Serialize(store, &bytes));
        std::free(bytes);
    }
    std::free(store->records);
    std::free(store);
}
BENCHMARK(BM_TrainerMemorySerialize)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Every DV survives and both searches run their full length.
void BM_SpeedModelReproject(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SpeedModel_Reproject(SpeedRange_Make(5, 999), 255, 100, 0, 0xFFFF, 16384, 36863));
    }
}
BENCHMARK(BM_SpeedModelReproject)->Unit(benchmark::kMicrosecond);

} // namespace
