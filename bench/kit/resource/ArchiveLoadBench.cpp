/*
 * Builds one temporary zip on first use, then times threads that load its entries through a shared
 * archive object. The zip is a function-local static, so every thread count reads the same file,
 * and its folder is removed at normal process exit. The archive is opened before the timed loop,
 * while starting and joining the threads falls inside it.
 */
#include "kit/resource/archive/VekArchive.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kEntries = 64;
constexpr int kEntrySize = 32 * 1024;

// One zip of kEntries deflated entries of text-like bytes, written once per process.
class BenchZip {
  public:
    BenchZip() {
        std::string folder = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so the string holds the real
        // path only after this call.
        if (mkdtemp(folder.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        mFolder = folder;
        mPath = (mFolder / "bench.vek").string();
        for (int i = 0; i < kEntries; ++i) {
            std::string bytes;
            bytes.reserve(kEntrySize);
            // The numbers differ by entry: i = 1, j = 2 gives 7919 + 62, so "vertex 7981 ". The
            // last word may overshoot kEntrySize, and the resize below cuts the surplus.
            for (int j = 0; bytes.size() < kEntrySize; ++j) {
                bytes += "vertex " + std::to_string(i * 7919 + j * 31) + " ";
            }
            bytes.resize(kEntrySize);
            mNames.push_back("models/entry" + std::to_string(i) + ".bin");
            mContents.push_back(std::move(bytes));
        }
        zip_t* archive = zip_open(mPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        if (archive == nullptr) {
            throw std::runtime_error("cannot create the benchmark zip");
        }
        for (int i = 0; i < kEntries; ++i) {
            // The final 0 leaves the bytes owned by mContents. libzip reads them at zip_close, so
            // the strings must stay alive and unmoved until then.
            zip_source_t* source = zip_source_buffer(archive, mContents[i].data(), mContents[i].size(), 0);
            if (source == nullptr || zip_file_add(archive, mNames[i].c_str(), source, ZIP_FL_OVERWRITE) < 0) {
                // A successful zip_file_add takes over the source; after a failure it still
                // belongs to the caller.
                zip_source_free(source);
                zip_discard(archive);
                throw std::runtime_error("cannot add " + mNames[i] + " to the benchmark zip");
            }
        }
        if (zip_close(archive) != 0) {
            zip_discard(archive);
            throw std::runtime_error("cannot write the benchmark zip");
        }
    }
    ~BenchZip() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

    const std::string& Path() const { return mPath; }
    const std::vector<std::string>& Names() const { return mNames; }

  private:
    std::filesystem::path mFolder;
    std::string mPath;
    std::vector<std::string> mNames;
    std::vector<std::string> mContents;
};

const BenchZip& Zip() {
    static const BenchZip zip;
    return zip;
}

// N threads each load every entry of one zip once per iteration; items are entries loaded. The
// speed-up from 1 to 8 threads shows how well the handle pool lets loads run side by side.
void BM_VekArchiveParallelLoad(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    auto archive = std::make_shared<Kit::VekArchive>(Zip().Path(), nullptr);
    archive->Load();
    if (!archive->IsLoaded()) {
        state.SkipWithError("the benchmark zip did not load");
        return;
    }
    const std::vector<std::string>& names = Zip().Names();
    for (auto _ : state) {
        std::vector<std::thread> workers;
        workers.reserve(threads);
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                for (const std::string& name : names) {
                    benchmark::DoNotOptimize(archive->LoadFile(name));
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
    // With 8 threads an iteration counts 8 * 64 = 512 entries and, at 32 KiB each, 16 MiB of
    // unpacked bytes.
    state.SetItemsProcessed(state.iterations() * threads * static_cast<std::int64_t>(names.size()));
    state.SetBytesProcessed(state.iterations() * threads * static_cast<std::int64_t>(names.size()) *
                            kEntrySize);
}
BENCHMARK(BM_VekArchiveParallelLoad)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
