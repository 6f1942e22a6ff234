// The save screen run whole on the engine core: a cartridge in port 0 of the host's emulated
// Cartlink is written between the fades, and the screen gives back everything it took.

#include "../../ModeFixture.h"
#include "../../cartlink/HandheldSaves.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"

#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The fatal hook is a lambda without captures, so what it records has to live at file scope; the
// constructor empties it before each test.
std::vector<std::pair<int, int>> sScreenFatals;

class SaveScreen : public ModeTest {
  protected:
    // Builds the cartridge and its save as files, then points port 0's variables at them. The
    // variables of the other ports are cleared, so that settings of the machine running the tests
    // can't add cartridges to the scan.
    SaveScreen() {
        // The segment the screen loads lies in the image.
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        const std::vector<std::uint8_t> rom =
            MakeLumoRom({.size = 0x8000, .title = HandheldTitle(HandheldGeneration::Second), .cartridgeType = 0x10,
                         .ramSizeCode = 3});
        HandheldSave save(HandheldGeneration::Second);
        // Sealed before its bytes are taken, so that the file holds the sealed save.
        save.Seal();
        mDir.Write("cart1.gb", std::string(rom.begin(), rom.end()));
        mDir.Write("cart1.sav", std::string(save.Bytes().begin(), save.Bytes().end()));
        for (const char* name : {"PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4", "PORT_LUMO_SAVE",
                                 "PORT_LUMO_SAVE2", "PORT_LUMO_SAVE3", "PORT_LUMO_SAVE4", "PORT_LUMO_RTC"}) {
            mEnv.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        }
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_ROM", (mDir / "cart1.gb").string()));
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_REGION_COMPAT", "0"));
        Port::ResetCartlinkForTests();
        Cartlink_ResetForTests();
        sScreenFatals.clear();
        Cartlink_SetFatalHookForTests([](std::int32_t port, std::int32_t code) { sScreenFatals.emplace_back(port, code); });
    }
    // The body runs before the members go, so the resets still see the variables and the files.
    // mEnv is declared after mDir and therefore destroyed first, while the directory its path
    // points into still exists.
    ~SaveScreen() override {
        Cartlink_ResetForTests();
        Cartlink_SetFatalHookForTests(nullptr);
        Port::ResetCartlinkForTests();
        gCartlinkSaveScreenBox = CartlinkSaveBoxState{};
    }

    TempDir mDir;
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
};

TEST_F(SaveScreen, TheCartridgeInPortZeroIsWrittenBetweenTheFadesAndTheScreenEnds) {
    OnGameThread([] {
        // The scan keeps the cartridge's main data on the heap.
        Heap_PushTag(GAME_TAG('S', 'C', 'A', 'N'));
        testing::internal::CaptureStderr();
        // The mask has one bit a port: 1 means port 0 alone.
        ASSERT_EQ(Cartlink_ScanPorts(), 1u);
        (void)testing::internal::GetCapturedStderr();
        // Measured after the scan, so that the main data it keeps isn't taken for something the
        // screen failed to give back.
        const std::int32_t free = Heap_GetFreeBytes();
        EXPECT_EQ(CartlinkSaveScreen_Main(0, nullptr), 0u);
        EXPECT_EQ(Heap_GetFreeBytes(), free);
        Heap_PopTag(GAME_TAG('S', 'C', 'A', 'N'));
    });
    // The lead-in updates write nothing and the next one writes. A failed write would need further
    // updates and raise the count.
    EXPECT_EQ(gCartlinkSaveScreenBox.calls, CARTLINK_SAVE_BOX_LEAD_IN + 1) << "written on the first try";
    EXPECT_EQ(gCartlinkSaveScreenBox.port, 0);
    EXPECT_EQ(CartlinkSaveBox_HasFailed(&gCartlinkSaveScreenBox), 0);
    EXPECT_EQ(Cartlink_IsPowered(0), 0);
    EXPECT_TRUE(sScreenFatals.empty());
    int frames = 0;
    for (const std::string& event : Events()) {
        // rfind from position 0 matches only at the start, so this counts the events that begin
        // with "list".
        frames += event.rfind("list", 0) == 0 ? 1 : 0;
    }
    // A lower bound, as steps spent waiting in the fades add frames of their own.
    EXPECT_GE(frames, 2 + CARTLINK_SAVE_BOX_LEAD_IN + 1) << "the blank frames, then one a step";
}

} // namespace
} // namespace KorvaneTest
