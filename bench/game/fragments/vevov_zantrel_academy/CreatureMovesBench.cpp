// The learnable moves page's lists for a species with 40 level-up entries and 50 machines: the
// level, breeding and machine lists built, their columns shared in the page's six orders and the
// distinct moves counted.

#include "game/fragments/vevov_zantrel_academy/CreatureMoves.h"
#include "game/save/CreatureTables.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kSpecies = 20;

void BM_SpeciesMovesBuildAndShare40LevelsAnd50Machines(benchmark::State& state) {
    std::vector<std::uint8_t> triples;
    for (int i = 0; i < 40; ++i) {
        // Twenty moves twice each, in every edition and bred in both pairs.
        triples.insert(triples.end(),
                       {static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(1 + i % 20), 0x7F});
    }
    triples.push_back(0);
    gSpeciesLines[kSpecies].levelUpMoves = triples.data();
    for (int m = 0; m < CREATURE_MACHINES_GEN2; ++m) {
        gMachineMovesGen2[m] = static_cast<std::uint8_t>(10 + m);
    }
    for (int m = 0; m < CREATURE_MACHINES_GEN1; ++m) {
        gMachineMovesGen1[m] = static_cast<std::uint8_t>(5 + m);
    }
    for (int m = 1; m <= 50; ++m) {
        gSpeciesData[kSpecies - 1].machines[(m - 1) / 8] |= static_cast<std::uint8_t>(1u << ((m - 1) % 8));
        gGen1SpeciesData[kSpecies - 1].machines[(m - 1) / 8] |=
            static_cast<std::uint8_t>(1u << ((m - 1) % 8));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpeciesMoves_BuildAll(kSpecies));
    }
    gSpeciesLines[kSpecies].levelUpMoves = nullptr;
}
BENCHMARK(BM_SpeciesMovesBuildAndShare40LevelsAnd50Machines);

} // namespace
