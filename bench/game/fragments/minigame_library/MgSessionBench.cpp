// MgSession_LoadRosters over four second-generation cartridges whose main data and boxes sit
// loaded in their slots: a full party and 14 full boxes each. Six roster species are in the party;
// with argument 1 eleven more lie at the end of boxes 0 to 10 and one in no box at all, with 0 none
// of the other twelve is in a box, so that each of their searches reads all 14.

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pools.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/save/CreatureTables.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kPorts = 4;
constexpr int kBoxes = 14;
constexpr int kBoxSize = 20;
// Roster species 1..18; the creatures that fill the rest are 20..29.
constexpr int kFiller = 20;

MonRecord Creature(int species) {
    MonRecord mon{};
    mon.species = static_cast<std::uint8_t>(species);
    mon.moves[0] = 33;
    mon.experience = 12288;
    mon.level = 30;
    mon.friendship = 70;
    return mon;
}

class LoadedCartridges {
  public:
    explicit LoadedCartridges(bool inBoxes) : mHeap(1 << 20) {
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
        gSystemPool = Pool_Create(0x10000, 1);
        for (int species = 1; species <= 30; ++species) {
            gSpeciesData[species - 1] = SpeciesData{static_cast<std::uint8_t>(species), {45, 49, 49, 45, 65, 65}, 0, 0,
                                                    0, {}, static_cast<std::uint8_t>(species % 6), 0, {}};
        }
        gMoveData[32] = MoveData{0, 40, 0, 100, 35, 0};
        for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
            gMgDefaultSpecies[k] = static_cast<std::uint8_t>(k + 1);
        }
        for (int port = 0; port < kPorts; ++port) {
            mMain[port].assign(3456, 0);
            mBoxData[port].assign(15936, 0);
            CartlinkSlot& slot = gCartlinkSlots[port];
            slot.gameId = 5;
            slot.flags = CARTLINK_FLAG_MAIN | CARTLINK_FLAG_BOXES;
            slot.mainData = mMain[port].data();
            slot.boxes = mBoxData[port].data();
            for (int i = 0; i < 6; ++i) {
                const MonRecord mon = Creature(i + 1);
                Cartlink_WriteKindEntry(0x20, port, 0, i, &mon);
            }
            for (int b = 0; b < kBoxes; ++b) {
                for (int m = 0; m < kBoxSize; ++m) {
                    const bool roster = inBoxes && m == kBoxSize - 1 && b <= 10;
                    const MonRecord mon = Creature(roster ? 7 + b : kFiller + (b + m) % 10);
                    Cartlink_WriteKindEntry(0x21, port, b, m, &mon);
                }
            }
        }
    }
    ~LoadedCartridges() {
        for (CartlinkSlot& slot : gCartlinkSlots) {
            slot = CartlinkSlot{};
        }
        std::memset(gMgDefaultSpecies, 0, sizeof gMgDefaultSpecies);
        gSystemPool = nullptr;
        Heap_Init(nullptr, nullptr);
    }

  private:
    std::vector<std::uint8_t> mHeap;
    std::vector<std::uint8_t> mMain[kPorts];
    std::vector<std::uint8_t> mBoxData[kPorts];
};

void BM_MgSessionLoadRostersFourCartridges(benchmark::State& state) {
    LoadedCartridges cartridges(state.range(0) != 0);
    auto session = std::make_unique<MgSession>();
    std::int64_t found = 0;
    for (auto _ : state) {
        // Cartridge rosters not read yet; the cartridges themselves answer no reload here.
        for (MgPlayer& p : session->players) {
            p.flags = MG_PLAYER_FROM_CARTRIDGE;
        }
        MgSession_LoadRosters(session.get(), 0x0F, 1);
        for (const MgRosterEntry& e : session->players[3].roster) {
            found += e.slot != 0 ? 1 : 0;
        }
    }
    state.counters["found_per_player"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MgSessionLoadRostersFourCartridges)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
