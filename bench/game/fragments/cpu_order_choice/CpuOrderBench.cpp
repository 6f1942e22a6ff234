/*
 * Times CpuOrder_Choose for side 0 on made-up creature data. The data comes first: 251 moves,
 * twelve species with their learnsets, and a type chart, put in place by Lift. Two sides of six
 * are then filled in and handed to CpuOrder_Seed once, with the rules. Each timed pass restores
 * side 0 and the random seed before choosing, so the passes all do the same work.
 */
#include "../../../../tests/game/save/CreatureFixture.h"

#include "game/core/BattleRules.h"
#include "game/core/Random.h"
#include "game/fragments/cpu_order_choice/CpuOrderChoice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Six against six, every species learning 40 damaging moves by level 5: each member value scans
// the opponents' learnsets from move 252 down.
void BM_CpuOrderChooseSixAgainstSix(benchmark::State& state) {
    KorvaneTest::CreatureData data;
    for (int m = 1; m <= 251; ++m) {
        // The second value runs from 40 to 99 and the third from 0 to 17; move 125 gets 45 and 17.
        data.Move(m, MoveData{0, static_cast<std::uint8_t>(40 + m % 60), static_cast<std::uint8_t>(m % 18), 230, 10, 30});
    }
    for (int s = 1; s <= 12; ++s) {
        SpeciesData row = {};
        row.type1 = static_cast<std::uint8_t>(s % 18);
        row.type2 = static_cast<std::uint8_t>((s * 7) % 18);
        data.Species(s, row);
        std::vector<std::uint8_t> triples;
        for (int k = 0; k < 40; ++k) {
            // The step k * 6 reaches at most 234, below 251, so a species never lists a move
            // twice. Species 1 begins with moves 14, 20 and 26.
            triples.insert(triples.end(), {1, static_cast<std::uint8_t>(1 + (s * 13 + k * 6) % 251), 0x04});
        }
        data.LevelUp(s, triples);
    }
    data.Chart({0, 5, 20, 1, 6, 5, 2, 7, 20, 3, 8, 5});
    data.Lift();
    auto setup = std::make_unique<BattleSetup>();
    std::memset(setup.get(), 0, sizeof(BattleSetup));
    BattleRules rules = {};
    rules.levelSumCap = 1000;
    gCpuOrderTuning = CpuOrderTuning{100, 100, 100, 4, 4, 4, 4, 4, 4};
    CpuProfile profile = {};
    std::memset(profile.bytes, 60, sizeof profile.bytes);
    for (int side = 0; side < 2; ++side) {
        BattleSide& s = setup->sides[side];
        s.rosterCount = 6;
        s.memberCount = 3;
        s.computer = CPU_PROFILE_KEEP;
        std::memcpy(s.profile, &profile, sizeof profile);
        for (int i = 0; i < 6; ++i) {
            MonRecord& m = s.roster[i];
            // Side 0 takes species 1 to 6 and side 1 takes 7 to 12, which uses up the twelve rows
            // defined above.
            m.species = static_cast<std::uint8_t>(1 + side * 6 + i);
            m.level = 50;
            m.hp = 150;
            for (int k = 0; k < 4; ++k) {
                m.moves[k] = static_cast<std::uint8_t>(1 + (i * 31 + k * 17) % 251);
            }
            for (auto& stat : m.stats) {
                stat = static_cast<std::uint16_t>(80 + i * 5);
            }
        }
    }
    // Copied once the side is complete, because each pass starts by writing it back.
    const BattleSide original = setup->sides[0];
    CpuOrder_Seed(setup.get(), &rules);
    for (auto _ : state) {
        setup->sides[0] = original;
        Random_SetSeed(1234);
        CpuOrder_Choose(0);
        benchmark::DoNotOptimize(setup->sides[0].roster[0].species);
    }
    // The tuning is global, so it is cleared for whatever runs next in this process.
    gCpuOrderTuning = CpuOrderTuning{};
}
BENCHMARK(BM_CpuOrderChooseSixAgainstSix)->Unit(benchmark::kMillisecond);

} // namespace
