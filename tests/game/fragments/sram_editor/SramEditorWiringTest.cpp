// The SRAM editor reached from the debug select (item 4) through state 11 with a synthetic
// cartridge in port 1, driven by scripted controllers: one byte changed, written with "Write", and
// the tool left with "Exit"; the cartridge's save holds the change.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"
#include "../../cartlink/HandheldSaves.h"

#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/sram_editor/SramEditor.h"

#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class SramEditorRun : public DebugToolTest {
  protected:
    SramEditorRun() {
        mOverlays.Link(DEBUG_SELECT_NAME, gDebugSelectFragment.entry);
        mOverlays.Link(SRAM_EDITOR_NAME, gSramEditorFragment.entry);
        HandheldSave save(HandheldGeneration::Second);
        save.Seal();
        mRam = save.Bytes();
        mDir.Write("cart1.gb", AsString(MakeLumoRom({.size = 0x8000, .title = HandheldTitle(HandheldGeneration::Second),
                                                     .licensee = "01", .cartridgeType = 0x10, .ramSizeCode = 3,
                                                     .destination = 1})));
        mDir.Write("cart1.sav", std::string(mRam.begin(), mRam.end()));
        Port::ResetCartlinkForTests();
        Cartlink_ResetForTests();
        mPresent = 1;
    }
    ~SramEditorRun() override {
        Cartlink_ResetForTests();
        Port::ResetCartlinkForTests();
        gSramEditor = SramEditorState{};
    }

    TempDir mDir;
    ScopedEnv mRom{"PORT_LUMO_ROM", (mDir / "cart1.gb").string()};
    ScopedEnv mRegion{"PORT_LUMO_REGION_COMPAT", "0"};
    std::vector<std::uint8_t> mRam;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(SramEditorRun, AByteEditedAndWrittenReachesTheCartridgeSave) {
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    for (int row = 0; row < 3; ++row) {
        frames.push_back(Port1(PAD_BUTTON_D_DOWN));
        frames.resize(frames.size() + 2, Port1(0));
    }
    frames.push_back(Port1(PAD_BUTTON_A));
    frames.resize(frames.size() + 25, Port1(0));
    // "Edit", the next page, the byte at 0x80 one up in its low digit, back to the menu, "Write",
    // then "Exit".
    const std::uint16_t editor[] = {PAD_BUTTON_A, PAD_BUTTON_C_DOWN,  PAD_BUTTON_A, PAD_BUTTON_D_UP, PAD_BUTTON_A,
                                    PAD_BUTTON_B, PAD_BUTTON_D_RIGHT, PAD_BUTTON_A, PAD_BUTTON_B,    PAD_BUTTON_A};
    for (const std::uint16_t button : editor) {
        frames.push_back(Port1(button));
        frames.resize(frames.size() + 2, Port1(0));
    }
    frames.resize(frames.size() + 25, Port1(0));
    frames.push_back(Port1(PAD_BUTTON_B));
    frames.resize(frames.size() + 20, Port1(0));
    ScriptedPads pads(std::move(frames));
    testing::internal::CaptureStderr();
    const std::int32_t after = RunState11([] {
        // What the scan reads for its summary is not the editor's; the heap is left as the run
        // found it.
        Heap_PushTag(GAME_TAG('S', 'C', 'A', 'N'));
        EXPECT_NE(Cartlink_ScanPorts() & 1u, 0u);
        Heap_PopTag(GAME_TAG('S', 'C', 'A', 'N'));
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(err.find("[sram editor]"), std::string::npos) << err;
    EXPECT_EQ(gSramEditor.leaving, 1);

    port_CartlinkFlush(0);
    const std::string saved = mDir.Read("cart1.sav");
    ASSERT_EQ(saved.size(), mRam.size());
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x80]), static_cast<std::uint8_t>((mRam[0x80] & 0xF0) | ((mRam[0x80] + 1) & 0x0F)));
    EXPECT_EQ(saved.substr(0x100), std::string(mRam.begin() + 0x100, mRam.end()));
}

} // namespace
} // namespace KorvaneTest
