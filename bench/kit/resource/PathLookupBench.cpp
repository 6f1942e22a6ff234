#include "AllocationCounter.h"

#include "kit/resource/archive/ArchiveManager.h"
#include "kit/utils/Crc64.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kFiles = 20000;

struct Registered {
    Registered() : manager(nullptr) {
        for (int i = 0; i < kFiles; ++i) {
            paths.push_back("textures/area" + std::to_string(i % 97) + "/tile_" + std::to_string(i) + ".png");
            hashes.push_back(Kit::Crc64String(paths.back().c_str()));
            manager.RegisterFile(hashes.back(), paths.back(), nullptr);
        }
    }
    Kit::ArchiveManager manager;
    std::vector<std::string> paths;
    std::vector<std::uint64_t> hashes;
};

Registered& Files() {
    static Registered files;
    return files;
}

// Runs one lookup an iteration over every registered file in turn, and counts what it allocates.
template <typename Lookup>
void RunLookups(benchmark::State& state, Lookup lookup) {
    Registered& files = Files();
    if (AllocationCount() == 0) {
        state.SkipWithError("the allocation counter is not installed");
        return;
    }
    std::size_t i = 0;
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(files, i));
        i = i + 1 == files.paths.size() ? 0 : i + 1;
    }
    state.counters["allocs/lookup"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                         static_cast<double>(state.iterations()));
}

// The hash of a path to its registered path, as the resource bridge and the loader's messages do.
void BM_ArchiveManagerHashToString(benchmark::State& state) {
    RunLookups(state,
               [](Registered& files, std::size_t i) { return files.manager.HashToString(files.hashes[i]); });
}
BENCHMARK(BM_ArchiveManagerHashToString);

// A lookup by path: the path hash and one table lookup.
void BM_ArchiveManagerHasFileByPath(benchmark::State& state) {
    RunLookups(state, [](Registered& files, std::size_t i) { return files.manager.HasFile(files.paths[i]); });
}
BENCHMARK(BM_ArchiveManagerHasFileByPath);

} // namespace
