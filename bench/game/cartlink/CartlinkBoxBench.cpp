// A full second-generation box read through the box kind (twenty members converted and repaired)
// and written back, over loaded blocks put straight into a slot.

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/save/CreatureTables.h"
#include "game/cartlink/HandheldMonsters.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Owns the bytes that slot 0 points to while the benchmark runs. The destructor's body clears the
// slot before the vectors are freed, so the global keeps no pointer into them.
class LoadedBox {
  public:
    LoadedBox() : mMain(3456, 0), mBoxes(15936, 0) {
        for (int species = 1; species <= 20; ++species) {
            gSpeciesData[species - 1] = SpeciesData{static_cast<std::uint8_t>(species), {45, 49, 49, 45, 65, 65}, 0, 0,
                                                    0, {}, static_cast<std::uint8_t>(species % 6), 0, {}};
        }
        // The table is indexed from zero, so index 32 serves move 33, which each member has in
        // form[2].
        gMoveData[32] = MoveData{0, 40, 0, 100, 35, 0};
        CartlinkSlot& slot = gCartlinkSlots[0];
        slot.gameId = 5;
        slot.flags = CARTLINK_FLAG_MAIN | CARTLINK_FLAG_BOXES;
        slot.mainData = mMain.data();
        slot.boxes = mBoxes.data();
        // Box 3 starts at 3 * 1104 = 3312 and must match the 3 passed to the read and write calls.
        // Inside it the count is at 0, the species list at 1, the 32-byte forms at 22, and two
        // tables of 11-byte entries at 662 (22 + 20 * 32) and 882, ending at 1102.
        std::uint8_t* box = mBoxes.data() + 1104 * 3;
        box[0] = 20;
        for (int m = 0; m < 20; ++m) {
            std::uint8_t* form = box + 22 + 32 * m;
            form[0] = static_cast<std::uint8_t>(m + 1);
            form[2] = 33;
            form[9] = 0x30; // 12,288 experience
            form[21] = 0xAB;
            form[23] = 35;
            form[31] = 25;
            box[1 + m] = form[0];
            std::memset(box + 662 + 11 * m, 0x50, 11);
            std::memset(box + 882 + 11 * m, 0x50, 11);
        }
    }
    ~LoadedBox() { gCartlinkSlots[0] = CartlinkSlot{}; }

  private:
    std::vector<std::uint8_t> mMain, mBoxes;
};

void BM_Gen2BoxReadRepairAndWriteBack(benchmark::State& state) {
    LoadedBox loaded;
    MonRecord members[20];
    for (auto _ : state) {
        for (int m = 0; m < 20; ++m) {
            benchmark::DoNotOptimize(Cartlink_ReadKindEntry(0x21, 0, 3, m, &members[m]));
        }
        // Writing starts only after all twenty reads. The box is not rebuilt between rounds, so a
        // later round reads what the previous write-back left there.
        for (int m = 0; m < 20; ++m) {
            benchmark::DoNotOptimize(Cartlink_WriteKindEntry(0x21, 0, 3, m, &members[m]));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_Gen2BoxReadRepairAndWriteBack);

} // namespace
