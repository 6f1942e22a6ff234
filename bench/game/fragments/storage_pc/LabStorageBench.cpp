// The storage PC over a full second-generation set (a party of 6, 14 cartridge boxes and 14
// game-save boxes of 20, 566 creatures): loading the creature storage, the change detection of
// creatures, items and mail with every box marked, and the commit of every box without flash
// writes (the Cartlink's transfer answers at once).

#include "CartridgeAreas.h"
#include "FakeFlash.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/Save.h"
#include "game/save/SaveEntries.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kPort = 1;

const LabStorageCartlink kCartlink{
    [](int32_t, int32_t, uint16_t, int32_t mode) { return mode; },
    [](int32_t, int32_t, char* out) { out[0] = '\0'; },
    [](int32_t, int32_t, const char*) { return 1; },
    [](int32_t) { return 1; },
    [](int32_t) { return 1; },
    [](int32_t) { return 1; },
    [](int32_t) { return 2; },
    [](int32_t) { return 0; },
};

MonRecord Creature(std::uint32_t n) {
    MonRecord mon{};
    mon.species = static_cast<std::uint8_t>(1 + n % 251);
    mon.moves[0] = 33;
    mon.moves[1] = static_cast<std::uint8_t>(1 + n % 160);
    mon.experience = 1000 + n;
    mon.hp = 20;
    std::memcpy(mon.nickname, "STORED", 7);
    return mon;
}

// A formatted save with every bank loaded and 280 creatures in its boxes, and a full cartridge.
class FullSet {
  public:
    FullSet() {
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
        Save_ResetForTests();
        mFlash.Install();
        Save_EnsureAllBanksLoaded();
        gSystemPool = Pool_Create(0x10000, 1);
        LabStorage_SetCartlinkForTests(&kCartlink);
        gCartlinkSlots[kPort].gameId = 5;
        gLabCartridgeCard.port = kPort;
        gLabCartridgeCard.gameId = 5;
        std::uint32_t n = 0;
        for (int i = 0; i < 6; ++i, ++n) {
            const MonRecord mon = Creature(n);
            mCartridge.Put(0x20, 0, &mon);
        }
        for (int box = 0; box < 14; ++box) {
            for (int i = 0; i < 20; ++i, ++n) {
                const MonRecord mon = Creature(n);
                mCartridge.Put(0x21, box, &mon);
                const MonRecord saved = Creature(n + 1000);
                Save_WriteEntry(SAVE_KIND_BOX, box, i, &saved);
            }
            Save_SealRecord(SAVE_KIND_BOX, box);
        }
        Save_WriteAllBanks();
    }
    ~FullSet() {
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        LabLib_ResetForTests();
        Cartlink_ResetSlot(kPort);
        gSystemPool = nullptr;
        Save_ResetForTests();
        Heap_Init(nullptr, nullptr);
    }

    // A fresh pool of the models' size in memory of the bench's own.
    MemPool* Pool() {
        Pool_Init(mPool.data(), static_cast<std::uint32_t>(mPool.size() * sizeof(std::uint64_t)));
        return reinterpret_cast<MemPool*>(mPool.data());
    }

    // Every creature, mail and item loaded, as a sub-screen has them.
    void LoadAll() {
        MemPool* pool = Pool();
        LabPc_LoadMons(pool);
        LabMail_Load(pool);
        LabBoxName_Load(pool);
        LabStorage_Load(pool);
    }

    static void MarkEverything() {
        for (int i = 0; i < LAB_MON_SOURCES; ++i) {
            for (int b = 0; b < gLabMonSources[i].boxCount; ++b) {
                gLabMonSources[i].boxes[b]->changed = 1;
            }
        }
        for (std::int32_t& changed : gLabItemStore->changed) {
            changed = 1;
        }
        for (LabMailList& list : gLabMailLists) {
            list.changed = 1;
        }
    }

  private:
    std::vector<std::uint8_t> mHeap = std::vector<std::uint8_t>(2 << 20);
    std::vector<std::uint64_t> mPool = std::vector<std::uint64_t>(0x18000 / 8);
    KorvaneTest::FakeFlash mFlash;
    KorvaneTest::CartridgeAreas mCartridge{kPort};
};

void BM_LabStorageLoadMons566(benchmark::State& state) {
    FullSet set;
    std::int32_t read = 0;
    for (auto _ : state) {
        read = LabStorage_LoadMons(set.Pool(), &gLabMonSources, &gLabMonBoxes, &gLabMonSlots, 3, kPort);
        benchmark::DoNotOptimize(read);
    }
    state.counters["creatures"] = read;
}
BENCHMARK(BM_LabStorageLoadMons566)->Unit(benchmark::kMicrosecond);

// Every box, item list and mail list marked and found equal to what is stored: the most a
// detection reads.
void BM_LabPcDetectChanges7(benchmark::State& state) {
    FullSet set;
    set.LoadAll();
    for (auto _ : state) {
        FullSet::MarkEverything();
        benchmark::DoNotOptimize(LabPc_DetectChanges(7));
    }
}
BENCHMARK(BM_LabPcDetectChanges7)->Unit(benchmark::kMicrosecond);

// Every box written into the cartridge data and the save banks, the transfer answering at once; no
// bank goes to flash.
void BM_LabPcCommitAllBoxes(benchmark::State& state) {
    FullSet set;
    set.LoadAll();
    for (auto _ : state) {
        FullSet::MarkEverything();
        gLabPcChanges = LAB_PC_CARTRIDGE_MONS;
        benchmark::DoNotOptimize(LabPc_Commit());
    }
}
BENCHMARK(BM_LabPcCommitAllBoxes)->Unit(benchmark::kMicrosecond);

} // namespace
