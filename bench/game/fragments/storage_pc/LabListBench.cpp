// The creature list's rebuild over a full second-generation set (566 creatures, every box listed):
// all eleven groupings at once with values that keep most creatures, and each sort key alone.

#include "game/core/BattleRules.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/CreatureTables.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kCreatures = 566;
constexpr std::int32_t kBoxes = 29;

// 29 boxes (a party of 6 and 28 of 20) of varied creatures, every box listed; the list loaded.
class ListSet {
  public:
    // Fills the global tables by formula, so every run filters and sorts the same creatures.
    // Slots, boxes and globals hold pointers into this object, which must therefore stay where it
    // was built and outlive the timed loop.
    ListSet() {
        gLabCartridgeCard.gameId = 5;
        for (std::int32_t s = 1; s <= CREATURE_SPECIES_COUNT; ++s) {
            SpeciesData& row = gSpeciesData[s - 1];
            row.type1 = static_cast<std::uint8_t>(s % 17);
            row.type2 = static_cast<std::uint8_t>(s % 5);
            row.genderRatio = static_cast<std::uint8_t>(s % 3 == 0 ? 255 : 127);
            row.dexNumber = static_cast<std::uint8_t>(s);
        }
        std::memset(mRules.allowedSpecies, 0xFF, sizeof mRules.allowedSpecies);
        for (std::int32_t b = 0; b < kBoxes; ++b) {
            // Box 0 is the party; boxes 1 to 14 and 15 to 28 are each numbered 0 to 13 within
            // their own source.
            mBoxes[b].number = static_cast<std::uint8_t>(b == 0 ? 0 : (b - 1) % 14);
            mBoxes[b].listed = 1;
            mBoxes[b].source = &mSources[b == 0 ? 0 : b <= 14 ? 1 : 2];
            mBoxes[b].entries = mEntries[b];
        }
        for (std::int32_t i = 0; i < LAB_MON_SOURCES; ++i) {
            mSources[i].index = static_cast<std::uint8_t>(i);
        }
        for (std::int32_t n = 0; n < kCreatures; ++n) {
            // Creatures 0 to 5 go to box 0, then 20 to a box: 25 gives 1 + 19 / 20 = 1, 26 gives
            // 2, and the last, 565, gives 28.
            const std::int32_t b = n < 6 ? 0 : 1 + (n - 6) / 20;
            LabMonBox& box = mBoxes[b];
            LabMonSlot& slot = mSlots[n];
            slot.box = &box;
            // Read before the next line raises count, so it is the slot's index in entries.
            slot.position = box.count;
            box.entries[box.count++] = &slot;
            MonRecord& mon = slot.mon;
            // 37 shares no factor with 251, so any 251 creatures in a row cover species 1 to 251
            // once each; n = 1 gives 38.
            mon.species = static_cast<std::uint8_t>(1 + (n * 37) % 251);
            mon.level = static_cast<std::uint8_t>(1 + (n * 13) % 100);
            mon.moves[0] = 33;
            mon.moves[1] = static_cast<std::uint8_t>(1 + n % 200);
            // The product wraps as unsigned 32-bit and its low half is kept. The factor is odd, so
            // all 566 words differ; n = 1 gives 0x79B1.
            mon.dvWord = static_cast<std::uint16_t>(n * 2654435761u);
            mon.heldItem = static_cast<std::uint8_t>(n % 7 == 0 ? 181 : n % 50);
            // Also cut to 16 bits: n = 9 gives 71271, stored as 5735.
            mon.trainerId = static_cast<std::uint16_t>(n * 7919);
            mon.friendship = static_cast<std::uint8_t>(n * 31);
            mon.maxHp = static_cast<std::uint16_t>(10 + (n * 17) % 400);
            for (std::int32_t s = 0; s < 5; ++s) {
                mon.stats[s] = static_cast<std::uint16_t>(10 + (n * (s + 3) * 11) % 500);
            }
            for (std::int32_t c = 0; c < 10; ++c) {
                // The nickname depends only on n % 10, so there are just ten different ones and
                // many creatures share each; that of n = 1 begins with d, C, a.
                mon.nickname[c] = static_cast<std::uint8_t>("AaBbCcDdEe"[(n * (c + 1) * 7) % 10]);
                mon.trainerName[c] = static_cast<std::uint8_t>("ZzYyXx"[(n + c) % 6]);
            }
            mon.flags = n % 41 == 0 ? 1 : 0;
        }
        gLabMonSlots = mSlots.data();
        gLabMonCount = kCreatures;
        // As the list's load leaves it, without the game save's registered rules.
        gLabListEntries = mListEntries.data();
        mListRules.standard[0] = &mRules;
        gLabListRules = &mListRules;
        LabList_ResetFilterAndSort();
        LabList_BuildEntries(0);
        // Takes the count, so it follows the building of the entries.
        LabLib_ListInit(&gLabList, gLabListCount, LAB_LIST_VISIBLE_ROWS, 147, 20, 10, 8, 56, 56, 0xF0C, 70);
        gLabPcCurrentMon = &mSlots[300];
    }
    // The globals are cleared while the vectors they point into still exist, and the species table
    // is zeroed for whatever runs next.
    ~ListSet() {
        LabList_ResetForTests();
        LabPc_ResetForTests();
        LabLib_ResetForTests();
        gLabMonSlots = nullptr;
        std::memset(gSpeciesData, 0, sizeof gSpeciesData);
    }

  private:
    BattleRules mRules{};
    LabMonSource mSources[LAB_MON_SOURCES] = {};
    LabMonBox mBoxes[kBoxes] = {};
    LabMonSlot* mEntries[kBoxes][20] = {};
    std::vector<LabMonSlot> mSlots = std::vector<LabMonSlot>(kCreatures);
    std::vector<LabMonSlot*> mListEntries = std::vector<LabMonSlot*>(kCreatures);
    LabListRules mListRules{};
};

// Every grouping on, each with a value many creatures pass, sorted by level.
void BM_LabListRebuildAllGroupings(benchmark::State& state) {
    ListSet set;
    LabListFilter& f = gLabListState.filter;
    f.levelLow = 1;
    f.levelHigh = 100;
    f.cup = 0;
    f.gender = 1;
    f.transferClass = 2;
    LabList_SetSort(LAB_SORT_LEVEL, 1);
    // The narrow groupings alone would leave almost nothing to sort; measured apart below.
    LabList_SetFilterBits(0x7FF, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LabList_Rebuild());
    }
    // Entries left after the last rebuild, which shows how many the filter let through.
    state.counters["entries"] = gLabListCount;
}
BENCHMARK(BM_LabListRebuildAllGroupings)->Unit(benchmark::kMicrosecond);

// Each grouping alone (its bit's index as the argument), then sorted by level.
void BM_LabListRebuildOneGrouping(benchmark::State& state) {
    ListSet set;
    LabListFilter& f = gLabListState.filter;
    f.moves[0] = 33;
    f.types[0] = 3;
    f.typePair[0] = 3;
    f.typePair[1] = 3;
    // Three creatures are of species 38: n = 1, 252 and 503.
    f.species = 38;
    f.gender = 1;
    f.virus = 1;
    LabList_SetSort(LAB_SORT_LEVEL, 1);
    // The values above are set on every run; the argument picks the one bit passed here, 0 giving
    // 0x1 and 10 giving 0x400.
    LabList_SetFilterBits(1u << state.range(0), 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LabList_Rebuild());
    }
    state.counters["entries"] = gLabListCount;
}
BENCHMARK(BM_LabListRebuildOneGrouping)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

// No grouping, all 566 entries sorted by each key.
void BM_LabListRebuildSorted(benchmark::State& state) {
    ListSet set;
    LabList_SetSort(static_cast<std::int32_t>(state.range(0)), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LabList_Rebuild());
    }
    state.counters["entries"] = gLabListCount;
}
// Both ends of the range are included, so this registers 17 runs, keys 0 to 16.
BENCHMARK(BM_LabListRebuildSorted)->DenseRange(0, 16)->Unit(benchmark::kMicrosecond);

} // namespace
