// A 256 KiB shader cache hit against reading the same bytes from a plain file.
#include "orro/shaders/ShaderDiskCache.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Both benchmarks move this many bytes per pass, which makes their byte rates comparable.
constexpr std::size_t kPayload = 256 * 1024;
constexpr std::uint64_t kKey = 0x5eed5eed5eed5eedull;

// Fills a temporary folder with one cache entry and one plain file of identical bytes.
struct CacheFolder {
    CacheFolder() {
        char pattern[] = "/tmp/korvane-cache-bench-XXXXXX";
        home = ::mkdtemp(pattern);
        ::setenv("KIT_HOME", home.c_str(), 1);
        ::unsetenv("PORT_NO_SHADER_DISK_CACHE");
        // Comes after KIT_HOME points at the temporary folder, so the cache opens with that home
        // and not the user's.
        cache.Init("opengl");
        std::vector<std::uint8_t> bytes(kPayload);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Keeps the low byte of the product: i = 9 gives 279, stored as 23.
            bytes[i] = static_cast<std::uint8_t>(i * 31);
        }
        cache.Store(kKey, bytes.data(), bytes.size());
        plain = home + "/plain.bin";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before anything reads it.
        std::ofstream(plain, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), kPayload);
    }
    ~CacheFolder() { std::filesystem::remove_all(home); }
    std::string home;
    std::string plain;
    Orro::ShaderDiskCache cache;
};

CacheFolder& Folder() {
    // Filled by whichever benchmark runs first and removed at program exit, so either one can also
    // run alone.
    static CacheFolder folder;
    return folder;
}

void BM_ShaderCacheHit256K(benchmark::State& state) {
    CacheFolder& f = Folder();
    for (auto _ : state) {
        std::vector<std::uint8_t> payload = f.cache.Load(kKey);
        // A payload of any other length counts as a miss, which ends the run with an error instead
        // of timing a failed lookup.
        if (payload.size() != kPayload) {
            state.SkipWithError("cache miss");
            break;
        }
        benchmark::DoNotOptimize(payload.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
}
BENCHMARK(BM_ShaderCacheHit256K);

void BM_PlainRead256K(benchmark::State& state) {
    CacheFolder& f = Folder();
    for (auto _ : state) {
        // Opened at the end so that tellg gives the file size, then moved back to the start.
        // Opening and allocating are timed, as is the cache's own vector above.
        std::ifstream in(f.plain, std::ios::binary | std::ios::ate);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
}
BENCHMARK(BM_PlainRead256K);

} // namespace
