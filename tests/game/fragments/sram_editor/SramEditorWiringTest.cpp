// The SRAM editor reached from the debug select (item 4) through state 11 with a synthetic
// cartridge in port 1, driven by scripted controllers: one byte changed, written with "Write", and
// the tool left with "Exit"; the cartridge's save holds the change.

#include "../debug_select/DebugToolCartridge.h"
#include "../debug_select/DebugToolScript.h"
#include "../debug_select/DebugToolsFixture.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/sram_editor/SramEditor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class SramEditorRun : public DebugToolRun {
  protected:
    SramEditorRun() : DebugToolRun(SRAM_EDITOR_NAME, gSramEditorFragment.entry) {
        mPresent = 1;
    }
    ~SramEditorRun() override { gSramEditor = SramEditorState{}; }

    DebugToolCartridge mCartridge{SealedSave()};
};

TEST_F(SramEditorRun, AByteEditedAndWrittenReachesTheCartridgeSave) {
    // "Edit", the next page, the byte at 0x80 one up in its low digit, back to the menu, "Write",
    // then "Exit".
    ScriptedPads pads(
        DebugToolScript({PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN},
                        {PAD_BUTTON_A, PAD_BUTTON_C_DOWN, PAD_BUTTON_A, PAD_BUTTON_D_UP, PAD_BUTTON_A,
                         PAD_BUTTON_B, PAD_BUTTON_D_RIGHT, PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_A}));
    testing::internal::CaptureStderr();
    const std::int32_t after = RunState11(DebugToolCartridge::Scan);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(err.find("[sram editor]"), std::string::npos) << err;
    EXPECT_EQ(gSramEditor.leaving, 1);

    const std::vector<std::uint8_t>& ram = mCartridge.Plugged();
    const std::vector<std::uint8_t> saved = mCartridge.Saved();
    ASSERT_EQ(saved.size(), ram.size());
    EXPECT_EQ(saved[0x80], (ram[0x80] & 0xF0) | ((ram[0x80] + 1) & 0x0F));
    EXPECT_TRUE(std::equal(saved.begin() + 0x100, saved.end(), ram.begin() + 0x100));
}

} // namespace
} // namespace KorvaneTest
