/*
 * Times the two steps of frame interpolation on a made-up pair of frames: matching the older
 * frame's matrices with the newer one's, then building overrides from the blends that the match
 * returns. MakeFrames fills both frames outside the timed loops. Each benchmark reports its rate
 * per matrix, so the figures can be compared.
 */
#include "port/interp/FrameMatching.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kMatrices = 2000;
constexpr int kLargestGroup = 96;

// A game frame's worth of matrices in groups of 1 to 96 (the upper end is the largest matched by
// translation); the newer frame moves everything a little and shuffles each group's order, so the
// quadratic path runs on every group.
void MakeFrames(Port::Frame& older, Port::Frame& newer) {
    // The fixed seed gives both benchmarks the same frames.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> groupSize(1, kLargestGroup);
    std::uniform_real_distribution<float> coord(-2000.0f, 2000.0f);
    std::uniform_real_distribution<float> step(-3.0f, 3.0f);
    std::uint64_t address = 0x7000'0000'0000ull;
    std::uint64_t key = 1;
    int made = 0;
    while (made < kMatrices) {
        // Cuts the last group so that the total is exactly kMatrices, which the item counts rely
        // on: with 1950 made and 80 drawn, n is 50.
        const int n = std::min(groupSize(rng), kMatrices - made);
        std::vector<std::array<float, 16>> group(n);
        for (auto& m : group) {
            const float angle = coord(rng) * 0.001f;
            // A rotation about z, with the translation in elements 12 to 14.
            m = {std::cos(angle),
                 std::sin(angle),
                 0,
                 0,
                 -std::sin(angle),
                 std::cos(angle),
                 0,
                 0,
                 0,
                 0,
                 1,
                 0,
                 coord(rng),
                 coord(rng),
                 coord(rng),
                 1};
            older.AddMatrix(address, key, m.data());
            address += 64;
        }
        std::shuffle(group.begin(), group.end(), rng);
        for (auto& m : group) {
            m[12] += step(rng);
            m[13] += step(rng);
            // The address stands still in this loop, so all n newer matrices carry that of the
            // group's first older one: with n = 3 and a start of B, it is B + 192 - 192. The key
            // is shared too, which leaves only the contents to tell them apart.
            newer.AddMatrix(address - 64 * n, key, m.data());
        }
        made += n;
        ++key;
    }
}

void BM_InterpMatchFrames(benchmark::State& state) {
    Port::Frame older(nullptr, 1);
    Port::Frame newer(nullptr, 2);
    MakeFrames(older, newer);
    for (auto _ : state) {
        Port::InterpMatchResult r = Port_InterpMatchFrames(older, newer);
        benchmark::DoNotOptimize(r.blends.data());
    }
    state.SetItemsProcessed(state.iterations() * kMatrices);
}
BENCHMARK(BM_InterpMatchFrames)->Unit(benchmark::kMicrosecond);

void BM_InterpBuildOverrides(benchmark::State& state) {
    Port::Frame older(nullptr, 1);
    Port::Frame newer(nullptr, 2);
    MakeFrames(older, newer);
    // Matched once before the loop, so only the building of the map is timed.
    const Port::InterpMatchResult r = Port_InterpMatchFrames(older, newer);
    for (auto _ : state) {
        Port::MatrixOverrides map = Port_InterpBuildOverrides(r.blends, 0.5f);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kMatrices);
}
BENCHMARK(BM_InterpBuildOverrides)->Unit(benchmark::kMicrosecond);

} // namespace
