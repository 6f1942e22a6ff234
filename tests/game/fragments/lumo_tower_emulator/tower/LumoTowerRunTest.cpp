// The tower's emulator as the engine core runs it: LumoEmu_Start on threads 8 and 10 with the
// scheduler's retraces, the video thread and the DMA service, a synthetic game ROM with the tower's
// tables and blocks, and synthetic cartridges with checksum tables and saves in the Cartlink
// emulation behind a fake accessory. The test's thread plays the retrace driver and watches each
// run between retraces. Every scenario runs in a child process, which prints its failures.

#include "LumoTowerRunFixture.h"

#include "game/core/Heap.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// A cartridge whose table serves runs through the preload to a picture with the default border,
// fetches a bank it lacks, writes its save back and quits from the menu; a cartridge without a table
// is then read whole and ends when it is pulled out. The second run starts from nothing, although
// the first one's heap region now holds other data.
TEST_F(LumoTowerRunTest, TwoRunsEndWithTheirResults) {
    Plug(0, MakeCartridge(Runnable(2, 8, 5).WithTable()));
    Plug(1, MakeCartridge(Runnable(1, 4, 3)));
    InChild([&] {
        std::uint16_t screen = 0, border = 0;
        const Outcome first = RunTower(0, 0x0100, [&] {
            if (gLumoRunner.phase == LUMO_PHASE_RUN && gLumoCore.framesSinceReset >= 70 &&
                gLumoRunner.menuState == LUMO_MENU_CLOSED) {
                screen = ShownPixel(62, 48);
                border = ShownPixel(14, 8);
                gLumoRunner.menuState = LUMO_MENU_QUIT;
            }
        });
        EXPECT_EQ(first.result, LUMO_RESULT_OK);
        EXPECT_EQ(first.phases, (std::vector<int>{5, 6, 0, 1}));
        EXPECT_EQ(first.back.buttons, 0x0000) << "Start and Select both from L become START and L";
        EXPECT_EQ(screen, 0xF801) << "the program's red, at full brightness";
        EXPECT_EQ(border, mBlocks.border[0] << 8 | mBlocks.border[1]) << "the tower's default border";
        const Bytes save = Save(0);
        ASSERT_GE(save.size(), 0x802u);
        EXPECT_EQ(save[0x800], 0x5A) << "written back";
        EXPECT_EQ(save[0x801], mCartridges[0][5 * LUMO_ROM_BANK_BYTES]) << "the fetched bank's first byte";

        // The first run's memory goes to other hands meanwhile, as the game's next mode would take it.
        constexpr std::uint32_t kReused = 3800000;
        void* reused = Heap_Alloc(kReused, 0);
        ASSERT_NE(reused, nullptr);
        std::memset(reused, 0xA5, kReused);
        int frames = 0;
        const Outcome second = RunTower(1, 0x0401, [&] {
            if (gLumoRunner.phase == LUMO_PHASE_RUN && ++frames == 5) {
                mFake.gone = true;
            }
        });
        EXPECT_EQ(second.result, LUMO_RESULT_CARTRIDGE);
        EXPECT_EQ(second.phases, (std::vector<int>{5, 2, 3, 4, 0, 1}));
        EXPECT_EQ(second.back.buttons, 0x0401) << "C-down and R are kept";
        Heap_Free(reused);
    });
}

// The processor waits for a bank when the cartridge is pulled out: the fetch fails, the run ends
// with result 1, and the save written before stays written.
TEST_F(LumoTowerRunTest, ACartridgePulledDuringABankWaitEndsTheRun) {
    Plug(0, MakeCartridge(Runnable(3, 8, 5).WithTable()));
    mFake.pullAtBank = 5;
    InChild([&] {
        int waited = -1;
        const Outcome outcome = RunTower(0, 0x0001, [&] {
            const LumoMachine* machine = gLumoTower.area.machine;
            if (gLumoRunner.phase == LUMO_PHASE_ENDED && waited < 0) {
                waited = machine->wantedBank;
            }
        });
        EXPECT_EQ(outcome.result, LUMO_RESULT_CARTRIDGE);
        EXPECT_EQ(waited, 5) << "the processor was waiting for bank 5";
        EXPECT_TRUE(mFake.gone);
        const Bytes save = Save(0);
        ASSERT_GE(save.size(), 0x801u);
        EXPECT_EQ(save[0x800], 0x5A);
    });
}

} // namespace
} // namespace KorvaneTest
