// The icon maker's shrink of a 160 x 160 portrait of varied pixels into a 40 x 40 icon.

#include "game/fragments/mon_display_editor/MonDisplayEditor.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_SpeciesIconShrink(benchmark::State& state) {
    std::vector<std::uint16_t> portrait(160 * 160);
    for (std::size_t i = 0; i < portrait.size(); ++i) {
        portrait[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
    }
    std::vector<std::uint16_t> icon(40 * 40);
    for (auto _ : state) {
        SpeciesDisplayEditor_ShrinkPortrait(portrait.data(), icon.data());
        benchmark::DoNotOptimize(icon.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpeciesIconShrink);

} // namespace
