// The species display editor reached from the debug select (item 8) through state 11, driven by
// scripted controllers: display block 0 edited and written, then a batch of nine icons of the
// patterned species made and written, the tool left with B, and the select's B leading to the main
// menu.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/mon_display_editor/MonDisplayEditor.h"
#include "game/graphics/CreatureDisplay.h"

#include "RomWriteRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class SpeciesDisplayEditorRun : public DebugToolRun {
  protected:
    RomWriteRecorder mRecorder;

    SpeciesDisplayEditorRun() : DebugToolRun(SPECIES_DISPLAY_EDITOR_NAME, gSpeciesDisplayEditorFragment.entry) {
        mRom.Put(SPECIES_BLOCK0_ROM_START,
                 std::vector<std::uint8_t>(SPECIES_BLOCK1_ROM_END - SPECIES_BLOCK0_ROM_START, 0));
    }
    ~SpeciesDisplayEditorRun() override {
        gSpeciesDisplayEditor = SpeciesDisplayEditor{};
    }

    static void Tap(std::vector<PadFrame>& frames, std::uint16_t button, int times = 1, int after = 2) {
        for (int i = 0; i < times; ++i) {
            frames.push_back(Port1(button));
            frames.resize(frames.size() + after, Port1(0));
        }
    }
};

TEST_F(SpeciesDisplayEditorRun, ABlockEditAndABatchOfIconsReachTheCartridgeImage) {
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    Tap(frames, PAD_BUTTON_D_DOWN, 7);
    // Into the tool: the select's fade-out, the tool's blank frames and fade-in.
    Tap(frames, PAD_BUTTON_A, 1, 25);
    Tap(frames, PAD_BUTTON_A); // choice 0: display block 0
    Tap(frames, PAD_BUTTON_D_DOWN);
    frames.resize(frames.size() + 3, Port1(PAD_BUTTON_D_RIGHT)); // x + 3, one a frame
    frames.push_back(Port1(0));
    Tap(frames, PAD_BUTTON_D_DOWN, 6);
    Tap(frames, PAD_BUTTON_A); // row 7: the block written
    Tap(frames, PAD_BUTTON_B);
    Tap(frames, PAD_BUTTON_D_UP); // choice 4, icon option 2
    Tap(frames, PAD_BUTTON_D_RIGHT, 2);
    Tap(frames, PAD_BUTTON_A);
    Tap(frames, PAD_BUTTON_B); // before the last icon: nothing
    frames.resize(frames.size() + 9 * 40, Port1(0));
    Tap(frames, PAD_BUTTON_B);
    Tap(frames, PAD_BUTTON_B, 1, 20); // the menu's B: the tool fades out
    Tap(frames, PAD_BUTTON_B, 1, 20); // the select's B
    ScriptedPads pads(std::move(frames));

    std::uint32_t blockStart = 0;
    std::uint32_t iconStart = 0;
    EXPECT_EQ(RunState11([&] {
                  blockStart = RomAssetTable_GetOffset(9);
                  iconStart = SpeciesDisplayEditor_IconRomOffset(0);
              }),
              GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gSpeciesDisplayEditor.loopState, SPECIES_EDITOR_DONE);
    const std::vector<RomWrite>& writes = mRecorder.Writes();
    ASSERT_EQ(writes.size(), 10u);
    EXPECT_EQ(writes[0].start, blockStart);
    ASSERT_EQ(writes[0].bytes.size(), 3036u);
    // Species 152's entry: x 3 in the top ten bits of its packed offset.
    const std::uint8_t* entry = writes[0].bytes.data() + 12 * 151;
    EXPECT_EQ(std::vector<std::uint8_t>(entry + 4, entry + 8),
              (std::vector<std::uint8_t>{0x00, 0xC0, 0x00, 0x00}));
    for (std::uint32_t i = 1; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writes[i].start, iconStart + 3200 * (i - 1));
        EXPECT_EQ(writes[i].bytes.size(), 3200u);
    }
    EXPECT_EQ(gSpeciesDisplayEditor.species, SPECIES_WITH_PATTERNS);
}

} // namespace
} // namespace KorvaneTest
