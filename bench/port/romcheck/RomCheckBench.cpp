/*
 * Times the ROM check on a buffer in memory and on a file, with one pseudo-random image shared by
 * both benchmarks. The image is built on first use, and its temporary file is removed when the
 * static object is destroyed at exit. The file benchmark also times sha1sum on the same file and
 * reports the check's mean time as a ratio to it.
 */
#include "port/RomCheck.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A 64 MiB synthetic image, also written to a temporary file for the file check.
struct Image {
    std::vector<std::uint8_t> bytes;
    std::string path;

    Image() : bytes(Port::kExpectedRomSize) {
        // The fixed seed gives every run the same bytes. It must not be zero, because the shifts
        // and xors below turn zero into zero and the image would stay blank.
        std::uint64_t x = 0x9E3779B97F4A7C15ull;
        // Each state yields eight bytes, lowest first, so the image size has to be a multiple of 8
        // for the inner loop to stay in bounds.
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            for (int b = 0; b < 8; ++b) {
                bytes[i + b] = static_cast<std::uint8_t>(x >> (8 * b));
            }
        }
        path = (std::filesystem::temp_directory_path() / "korvane_romcheck_bench.z64").string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~Image() { std::filesystem::remove(path); }
};

Image& TheImage() {
    static Image image;
    return image;
}

// Seconds sha1sum takes for the same file, warm cache (best of three).
double Sha1sumSeconds() {
    const std::string command = "sha1sum '" + TheImage().path + "' > /dev/null";
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // A non-zero status, as when the command is not found, gives 0.0, which the callers read
        // as "no reference" and then leave out their counters.
        if (std::system(command.c_str()) != 0) {
            return 0.0;
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Report(benchmark::State& state, double reference) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Port::kExpectedRomSize));
    if (reference > 0.0) {
        // Filled in by the caller's manual timing below.
        state.counters["sha1sum_s"] = reference;
    }
}

void BM_CheckRomBuffer(benchmark::State& state) {
    Image& image = TheImage();
    Port::SetAcceptedRomDigestsForTests({});
    for (auto _ : state) {
        benchmark::DoNotOptimize(Port_CheckRomBuffer(image.bytes.data(), image.bytes.size()));
    }
    Report(state, 0.0);
}
BENCHMARK(BM_CheckRomBuffer)->Unit(benchmark::kMillisecond);

void BM_CheckRomFile(benchmark::State& state) {
    Image& image = TheImage();
    Port_CheckRomFile(image.path); // warm the cache
    const double reference = Sha1sumSeconds();
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Port_CheckRomFile(image.path));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, reference);
    if (reference > 0.0) {
        // Mean seconds per check over sha1sum's seconds: 0.5 s over 10 iterations against 0.1 s
        // gives 0.5, and a value below 1 means the check is faster.
        state.counters["ratio_to_sha1sum"] = (total / static_cast<double>(state.iterations())) / reference;
    }
}
BENCHMARK(BM_CheckRomFile)->Unit(benchmark::kMillisecond);

} // namespace
