/*
 * Fills a cartridge in memory with creatures and times how long EntryPickGrid_Init takes to read
 * them. The heap, the system pool and the slot's game id are globals, so they are set before the
 * cartridge is built and put back after its scope has ended. The timed loop repeats the set-up on
 * the same grid and owner.
 */
#include "CartridgeAreas.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/team_entry/TeamEntry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kPort = 0;

// The grid's set-up over a cartridge whose party and 14 boxes are full: 286 entries read one by one.
void BM_EntryPickGridReadFullCartridge(benchmark::State& state) {
    std::vector<std::uint8_t> heap(1 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    gSystemPool = Pool_Create(0x10000, 1);
    gCartlinkSlots[kPort].gameId = 5;
    {
        KorvaneTest::CartridgeAreas cartridge(kPort);
        std::uint32_t n = 0;
        const auto put = [&](std::int32_t kind, std::int32_t group) {
            MonRecord mon{};
            // Species run from 1 to 251 and then start again: the 252nd entry (n = 251) is species
            // 1.
            mon.species = static_cast<std::uint8_t>(1 + n++ % 251);
            mon.level = 20;
            cartridge.Put(kind, group, &mon);
        };
        for (int i = 0; i < 6; ++i) {
            put(0x20, 0);
        }
        for (int box = 0; box < 14; ++box) {
            for (int i = 0; i < 20; ++i) {
                put(0x21, box);
            }
        }
        auto block = std::make_unique<EntryRecord>();
        auto owner = std::make_unique<TeamEntryState>();
        owner->block = block.get();
        auto* grid = &owner->grid;
        for (auto _ : state) {
            EntryPickGrid_Init(grid, owner.get(), kPort, kPort, nullptr);
            benchmark::DoNotOptimize(grid->pageMask);
        }
        // Takes the count of page 1 for each of the 14 boxes: 6 + 14 * 20 = 286.
        state.counters["entries"] = static_cast<double>(grid->pages[0].count + 14 * grid->pages[1].count);
    }
    gCartlinkSlots[kPort].gameId = 0;
    gSystemPool = nullptr;
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_EntryPickGridReadFullCartridge)->Unit(benchmark::kMicrosecond);

} // namespace
