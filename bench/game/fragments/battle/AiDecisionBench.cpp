#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattleState.h"
#include "game/core/Random.h"
#include "game/save/CreatureTables.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace {

// The computer's heaviest decision: six members a side of a species that can learn every move, all
// 251 moves damaging, nothing of the opponent known (so every expected move is a search over all
// the learnable moves), switches allowed and the opponent expected to switch (two turns a move).
struct WorstDecision {
    BattleSetup setup{};

    WorstDecision() {
        for (std::int32_t m = 1; m <= CREATURE_MOVE_COUNT; ++m) {
            gMoveData[m - 1] = MoveData{0, static_cast<std::uint8_t>(20 + m % 100), static_cast<std::uint8_t>(m % 28),
                                        200, 10, 30};
        }
        // The own moves are weather moves, whose scorers look for the opponent's expected move too.
        gMoveData[0].effect = 136;
        gMoveData[1].effect = 137;
        gMoveData[2].effect = 30;
        for (std::int32_t s = 0; s < 13; ++s) {
            gBattleStageRatios[2 * s] = gBattleStageRatios[2 * s + 1] = 1;
            gBattleStageRatios[BATTLE_ACCURACY_RATIO_OFFSET + 2 * s] = 1;
            gBattleStageRatios[BATTLE_ACCURACY_RATIO_OFFSET + 2 * s + 1] = 1;
        }
        // What the opponent estimates of a member's stats comes from its species' base stats.
        std::memset(gSpeciesData[234].baseStats, 100, sizeof gSpeciesData[234].baseStats);
        gBattleTypeFactors[0] = 0xFF;
        gTypeChart[0] = CREATURE_TABLE_END;
        gHeldEffectPairs[0] = CREATURE_TABLE_END;
        gAiDamageFactor = 0.9;
        gAiTuning.knockOutWeight = 3;
        for (std::uint8_t& b : gAiTuning.scorers) {
            b = 2;
        }
        gAiTuning.exchange[0] = gAiTuning.exchange[4] = 2;
        gBattle = BattleContext{};
        gBattle.setup = &setup;
        for (std::int32_t s = 0; s < 2; ++s) {
            BattleSide& side = setup.sides[s];
            side.rosterCount = side.memberCount = side.membersAble = 6;
            side.computer = 1;
            std::memset(side.profile, 0x60, sizeof side.profile);
            side.profile[0] = side.profile[1] = side.profile[2] = side.profile[3] = 0;
            for (std::int32_t m = 0; m < 6; ++m) {
                MonRecord& mon = side.roster[m];
                mon.species = 235;
                mon.level = 50;
                // A frail member in play and sturdy ones behind it: the opponent is expected to switch.
                mon.hp = mon.maxHp = m == 0 && s == 0 ? 60 : 200;
                for (std::int32_t k = 0; k < 4; ++k) {
                    mon.moves[k] = static_cast<std::uint8_t>(1 + k + 4 * m);
                    mon.pp[k] = 10;
                }
                for (std::int32_t k = 0; k < 5; ++k) {
                    mon.stats[k] = static_cast<std::uint16_t>(90 + 5 * m + k);
                }
            }
            gBattle.sides[s] = &side;
            gBattle.active[s] = &side.roster[0];
            gBattle.battlers[s] = &side.battler;
            Battler_InitFromMon(&side.battler, &side.roster[0]);
            gBattle.input[s].requestedMenu = 1;
        }
        BattleAi_Reset();
    }
    ~WorstDecision() {
        BattleAi_Reset();
        gBattle = BattleContext{};
        std::memset(gMoveData, 0, sizeof gMoveData);
        std::memset(&gSpeciesData[234], 0, sizeof gSpeciesData[234]);
        gAiTuning = AiTuning{};
        gAiDamageFactor = 0.0;
    }
};

void BM_AiDecideWorstCase(benchmark::State& state) {
    WorstDecision decision;
    Random_SetSeed(1);
    for (auto _ : state) {
        BattleAi_Decide(1);
        benchmark::DoNotOptimize(gBattle.input[1].aiDecision[0]);
    }
    state.counters["predicted_weight"] = gAiPrediction.weight;
}

} // namespace

BENCHMARK(BM_AiDecideWorstCase)->Unit(benchmark::kMicrosecond);
