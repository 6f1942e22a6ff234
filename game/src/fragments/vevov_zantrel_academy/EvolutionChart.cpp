// The academy's evolution chart (page 12): the family walk.

#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"

#include "AcademyAccess.h"
#include "game/save/CreatureTables.h"

#include <cstdint>

EvolutionChartState gEvolutionChart = {};

namespace AcademyDetail {

void ResetEvolutionChart() {
    gEvolutionChart = EvolutionChartState{};
}

} // namespace AcademyDetail

extern "C" {

void EvolutionChart_CollectFamily(int32_t species) {
    EvolutionChartState& c = gEvolutionChart;
    const std::uint8_t* entry = Species_GetEvolutions(species);
    // A list ends with a method byte 0. The members have room for six evolved species; a larger
    // family (or one whose evolutions loop back) from other data stops there.
    for (; entry != nullptr && entry[0] != 0; entry += 3) {
        std::uint16_t& count = c.members[EVOLUTION_CHART_COUNT_SLOT];
        if (count >= EVOLUTION_CHART_MAX_EVOLVED) {
            return;
        }
        ++count;
        c.members[count] = entry[2];
        c.evolutions[count] = EvolutionChartStep{entry[0], entry[1], entry[2]};
        EvolutionChart_CollectFamily(entry[2]);
    }
}

} // extern "C"
