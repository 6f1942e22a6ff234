// The SRAM editor reached from the debug select (item 4) through state 11 with a synthetic
// cartridge in port 1, driven by scripted controllers: one byte changed, written with "Write", and
// the tool left with "Exit"; the cartridge's save holds the change.

#include "../debug_select/DebugToolCartridge.h"
#include "../debug_select/DebugToolScript.h"
#include "../debug_select/DebugToolsFixture.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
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

    // The cartridge's port is reserved while the tool runs.
    EXPECT_EQ(Log(), (std::vector<std::string>{"require 0", "release 0"}));

    const std::vector<std::uint8_t>& ram = mCartridge.Plugged();
    const std::vector<std::uint8_t> saved = mCartridge.Saved();
    ASSERT_EQ(saved.size(), ram.size());
    EXPECT_EQ(saved[0x80], (ram[0x80] & 0xF0) | ((ram[0x80] + 1) & 0x0F));
    EXPECT_TRUE(std::equal(saved.begin() + 0x100, saved.end(), ram.begin() + 0x100));
}

TEST_F(SramEditorRun, WithoutRoomForItsBufferTheToolLeavesAtOnceWithALine) {
    ScriptedPads pads(Port1Presses({{0, 4}}));
    std::int32_t freeBefore = 0;
    std::int32_t freeAfter = -1;
    testing::internal::CaptureStderr();
    OnGameThread([&] {
        Pad_Init();
        DebugToolCartridge::Scan();
        // What the tool's frame takes before its buffer, measured with the same frame; then the heap
        // is left with room for the frame and half the buffer.
        constexpr DebugToolFrame kSame = {
            GAME_TAG('S', 'R', 'E', 'D'), 0x10000, 1, 0, 2, 0, 2, 0, {}, {}, 28, 1, -1};
        if (DebugTool_Open(&kSame) != nullptr) {
            Screen_Close();
        }
        const std::int32_t opened = Heap_GetFreeBytes();
        DebugTool_Close(&kSame);
        void* filler = Heap_Alloc(static_cast<std::uint32_t>(opened - 32 - SRAM_EDITOR_SIZE), 1);
        ASSERT_NE(filler, nullptr);
        freeBefore = Heap_GetFreeBytes();
        EXPECT_EQ(SramEditor_Main(0, nullptr), 0u);
        freeAfter = Heap_GetFreeBytes();
        Heap_Free(filler);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[sram editor] no room for the 65536-byte RAM buffer; leaving\n"), std::string::npos) << err;
    EXPECT_EQ(freeAfter, freeBefore) << "the heap as the tool found it";
    EXPECT_EQ(gSramEditor.buffer, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"require 0", "release 0"}));
}

} // namespace
} // namespace KorvaneTest
