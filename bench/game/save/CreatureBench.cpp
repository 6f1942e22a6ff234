// The monster arithmetic and the can-learn test over synthetic tables: the rebuild of one record's
// level and stats, and every species-move pair of a table whose species form evolution chains.

#include "CreatureFixture.h"

#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using KorvaneTest::CreatureData;

// 251 species in chains of three (the second by level, the third by another method), each with
// 20 level-up entries of mixed sources and a few machines; moves with base PP. Fixed seed.
class SyntheticTables {
  public:
    SyntheticTables() {
        std::mt19937 random(58);
        const auto byte = [&random](int low, int high) {
            return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(low, high)(random));
        };
        for (int move = 1; move <= CREATURE_MOVE_COUNT; ++move) {
            mData.Move(move, {0, byte(0, 150), byte(0, 27), 100, byte(5, 40), 0});
        }
        std::vector<std::uint8_t> machines;
        for (int m = 0; m < CREATURE_MACHINES_GEN2; ++m) {
            machines.push_back(byte(1, 251));
        }
        mData.Put(CreatureData::kMachinesGen2, machines);
        for (int species = 1; species <= CREATURE_SPECIES_COUNT; ++species) {
            SpeciesData row{};
            row.dexNumber = static_cast<std::uint8_t>(species);
            for (std::uint8_t& stat : row.baseStats) {
                stat = byte(20, 200);
            }
            row.growthRate = byte(0, 5);
            row.machines[byte(0, 6)] = byte(0, 255);
            mData.Species(species, row);
            const int stage = (species - 1) % 3;
            const int base = species - stage;
            mData.Lines(species, static_cast<std::uint8_t>(stage == 0 ? 0 : species - 1), static_cast<std::uint8_t>(base));
            if (stage < 2 && species < CREATURE_SPECIES_COUNT) {
                const std::uint8_t method = stage == 0 ? 1 : 2;
                mData.Evolutions(species, {method, byte(10, 40), static_cast<std::uint8_t>(species + 1)});
            }
            std::vector<std::uint8_t> learnset;
            for (int k = 0; k < 20; ++k) {
                learnset.push_back(static_cast<std::uint8_t>(1 + k * 5));
                learnset.push_back(byte(1, 251));
                learnset.push_back(byte(0, 255));
            }
            mData.LevelUp(species, learnset);
        }
        mData.Lift();
    }

  private:
    CreatureData mData;
};

void BM_Mon_RecalcLevelAndStats(benchmark::State& state) {
    const SyntheticTables tables;
    std::mt19937 random(7);
    std::vector<MonRecord> records(256);
    for (MonRecord& mon : records) {
        mon = MonRecord{};
        mon.species = static_cast<std::uint8_t>(1 + random() % CREATURE_SPECIES_COUNT);
        mon.experience = random() % 1300000;
        mon.dvWord = static_cast<std::uint16_t>(random());
        for (std::uint16_t& statExperience : mon.statExperience) {
            statExperience = static_cast<std::uint16_t>(random());
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        MonRecord& mon = records[i++ % records.size()];
        Mon_RecalcLevelAndStats(&mon);
        benchmark::DoNotOptimize(mon);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Mon_RecalcLevelAndStats);

// All 251 x 251 species-move pairs at level 50 from every source, once per iteration.
void BM_Species_CanLearnMoveAllPairs(benchmark::State& state) {
    const SyntheticTables tables;
    for (auto _ : state) {
        std::int32_t learnable = 0;
        for (int species = 1; species <= CREATURE_SPECIES_COUNT; ++species) {
            for (int move = 1; move <= CREATURE_MOVE_COUNT; ++move) {
                learnable += Species_CanLearnMove(species, move, 50, 0xFF);
            }
        }
        benchmark::DoNotOptimize(learnable);
        state.counters["learnable"] = learnable;
    }
}
BENCHMARK(BM_Species_CanLearnMoveAllPairs)->Unit(benchmark::kMillisecond);

} // namespace
