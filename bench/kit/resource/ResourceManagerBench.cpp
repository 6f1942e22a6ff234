#include "AllocationCounter.h"

#include "kit/resource/ResourceLoader.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A "Json" resource file: the 64-byte header, then the zero-terminated document.
std::string JsonFile(int i) {
    std::string file(64, '\0');
    const std::uint32_t type = Kit::kResourceTypeJson;
    for (int b = 0; b < 4; ++b) {
        file[4 + b] = static_cast<char>(type >> (8 * b));
    }
    file += R"({"index": )" + std::to_string(i) + R"(, "name": "entry )" + std::to_string(i) + "\"}";
    file += '\0';
    return file;
}

// A zip image in memory with the given entries, made through libzip's buffer source.
std::vector<std::uint8_t> ZipImage(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create the benchmark zip");
    }
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, 0) < 0) {
            throw std::runtime_error("cannot add " + name + " to the benchmark zip");
        }
    }
    if (zip_close(archive) != 0 || zip_source_open(buffer) != 0) {
        throw std::runtime_error("cannot finish the benchmark zip");
    }
    zip_source_seek(buffer, 0, SEEK_END);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    if (zip_source_read(buffer, image.data(), image.size()) != static_cast<zip_int64_t>(image.size())) {
        throw std::runtime_error("cannot read the benchmark zip");
    }
    zip_source_close(buffer);
    zip_source_free(buffer);
    return image;
}

// A started manager over one in-memory zip of `files` small Json resources "data/<i>.json".
class Manager {
  public:
    Manager(int files, std::size_t workers) {
        spdlog::set_level(spdlog::level::warn);
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < files; ++i) {
            entries.emplace_back(Path(i), JsonFile(i));
        }
        entries.emplace_back(kLongPath, JsonFile(files));
        mImage = ZipImage(entries);
        mPool = std::make_shared<Kit::ThreadPool>(workers);
        mManager = std::make_shared<Kit::ResourceManager>(mPool);
        mManager->SetBuiltInArchive("bench.vek (in memory)", mImage.data(), mImage.size());
        mManager->Init({{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
    }
    ~Manager() { mPool->GetThreadPool()->Wait(); }

    static std::string Path(int i) { return "data/" + std::to_string(i) + ".json"; }
    // A path of the length the renderer asks for, too long for a string's inline buffer.
    static constexpr const char* kLongPath = "shaders/opengl/default.shader.glsl";
    Kit::ResourceManager& operator*() { return *mManager; }
    Kit::ResourceManager* operator->() { return mManager.get(); }

  private:
    std::vector<std::uint8_t> mImage;
    std::shared_ptr<Kit::ThreadPool> mPool;
    std::shared_ptr<Kit::ResourceManager> mManager;
};

// The synchronous load most callers make, answered from the cache: a lock and a map lookup through
// the borrowed path, with no pool task and no allocation.
void BM_ResourceCacheHitByPath(benchmark::State& state) {
    Manager manager(1, 1);
    const std::string path = Manager::kLongPath;
    if (!manager->LoadResourceByPath(path)) {
        state.SkipWithError("the resource did not load");
        return;
    }
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->LoadResourceByPath(path));
    }
    state.counters["allocs/load"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ResourceCacheHitByPath);

// The same hit in the calling thread, as the display-list interpreter loads.
void BM_ResourceCacheHitProcessByPath(benchmark::State& state) {
    Manager manager(1, 1);
    const std::string path = Manager::kLongPath;
    if (!manager->LoadResourceProcessByPath(path)) {
        state.SkipWithError("the resource did not load");
        return;
    }
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->LoadResourceProcessByPath(path));
    }
    state.counters["allocs/load"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ResourceCacheHitProcessByPath);

// The game's look-up by a C string, as the resource bridge makes it.
void BM_ResourceCacheHitByName(benchmark::State& state) {
    Manager manager(1, 1);
    if (manager->GetResourceDataByName(Manager::kLongPath) == nullptr) {
        state.SkipWithError("the resource did not load");
        return;
    }
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->GetResourceDataByName(Manager::kLongPath));
    }
    state.counters["allocs/load"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ResourceCacheHitByName);

// A miss: the alias look-up, the entry inflated from the in-memory zip, the header read and the
// document parsed, through a pool task as LoadResource does. Wall time: the work runs on a worker.
void BM_ResourceMissInMemoryZip(benchmark::State& state) {
    Manager manager(64, 1);
    int i = 0;
    for (auto _ : state) {
        const std::string path = Manager::Path(i);
        manager->UnloadResourceByPath(path);
        benchmark::DoNotOptimize(manager->LoadResourceByPath(path));
        i = (i + 1) % 64;
    }
}
BENCHMARK(BM_ResourceMissInMemoryZip)->UseRealTime();

// LoadResources of 1,000 small files after each was unloaded; the argument is the pool's worker count.
// One bulk load runs its loads in its own task, so more workers do not split it.
void BM_LoadResources1000(benchmark::State& state) {
    constexpr int kFiles = 1000;
    Manager manager(kFiles, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        manager->UnloadResources("data/*");
        state.ResumeTiming();
        const auto loaded = manager->LoadResources("data/*");
        if (loaded->size() != kFiles || !loaded->front()) {
            state.SkipWithError("not every file loaded");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_LoadResources1000)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
