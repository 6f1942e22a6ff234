// The evolution chart's family walk over species tables of the test's own: no evolutions, two
// stages, a branched family depth first, and families too large or looping that stop at six.

#include "../../save/CreatureFixture.h"

#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace EvolutionChartCases {
namespace {

struct Family {
    const char* name;
    // Per species: its evolution triples.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> lists;
    std::vector<std::uint16_t> members;
    std::vector<std::uint8_t> methods;
};

TEST(EvolutionChartFamily, CollectsTheMembersDepthFirstAndStopsAtSixEvolved) {
    const std::vector<Family> families = {
        {"none", {}, {}, {}},
        {"two stages", {{10, {1, 16, 11}}}, {11}, {1}},
        // 10 -> 11 (level) -> 12 (item) and 10 -> 13 (trade): 11's own line before 13.
        {"branched", {{10, {1, 16, 11, 4, 0, 13}}, {11, {2, 7, 12}}}, {11, 12, 13}, {1, 2, 4}},
        {"chain of eight", {{10, {1, 1, 11}}, {11, {1, 2, 12}}, {12, {1, 3, 13}}, {13, {1, 4, 14}},
                            {14, {1, 5, 15}}, {15, {1, 6, 16}}, {16, {1, 7, 17}}, {17, {1, 8, 18}}},
         {11, 12, 13, 14, 15, 16}, {1, 1, 1, 1, 1, 1}},
        {"looping", {{10, {3, 0, 11}}, {11, {3, 0, 10}}}, {11, 10, 11, 10, 11, 10}, {3, 3, 3, 3, 3, 3}},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        CreatureData data;
        for (const auto& [species, triples] : f.lists) {
            data.Evolutions(species, triples);
        }
        data.Lift();
        Academy_ResetForTests();
        gEvolutionChart.members[0] = 10;
        EvolutionChart_CollectFamily(10);
        const EvolutionChartState& c = gEvolutionChart;
        ASSERT_EQ(c.members[EVOLUTION_CHART_COUNT_SLOT], f.members.size());
        EXPECT_EQ(c.members[0], 10) << "the first stage stays";
        for (std::size_t k = 0; k < f.members.size(); ++k) {
            EXPECT_EQ(c.members[k + 1], f.members[k]) << k;
            EXPECT_EQ(c.evolutions[k + 1].species, f.members[k]) << k;
            EXPECT_EQ(c.evolutions[k + 1].method, f.methods[k]) << k;
        }
        if (f.members.size() == 6 && f.methods[0] == 1) {
            EXPECT_EQ(c.evolutions[6].parameter, 6);
        }
        Academy_ResetForTests();
    }
}

} // namespace
} // namespace EvolutionChartCases
} // namespace KorvaneTest
