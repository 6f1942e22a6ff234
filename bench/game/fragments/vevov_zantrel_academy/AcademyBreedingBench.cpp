// The breeding partners of a species over 251 species, each sharing a group with it and each with
// a family of three, so that every species is weighed against the set, the group and the family.

#include "game/fragments/vevov_zantrel_academy/AcademyBreeding.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/save/CreatureTables.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_AcademyBreedListPartnersOf251Species(benchmark::State& state) {
    for (int s = 1; s <= 251; ++s) {
        gSpeciesOrder[s - 1] = static_cast<std::uint8_t>(s);
        gSpeciesData[s - 1].breedGroups = static_cast<std::uint8_t>(0x10 | (s % 14));
        gSpeciesData[s - 1].genderRatio = 127;
        gSpeciesLines[s].preEvolution = static_cast<std::uint8_t>(s % 3 == 0 ? 0 : s - 1);
    }
    gSpeciesDataLink.species = 1;
    std::int16_t out[ACADEMY_BREED_LIST_ENTRIES];
    for (auto _ : state) {
        AcademyBreed_ListPartners(out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_AcademyBreedListPartnersOf251Species);

} // namespace
