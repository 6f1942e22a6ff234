// The opponent record editor reached from the debug select (item 6) through state 11 with a
// synthetic item table, driven by scripted controllers: one byte of record 1 raised and the record
// saved into the cartridge image, then the tool left on its exit item.

#include "AiEditorRom.h"

#include "../debug_select/DebugToolScript.h"
#include "../debug_select/DebugToolsFixture.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/ai_editor/AiEditor.h"
#include "game/fragments/debug_select/DebugSelect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

class AiEditorRun : public DebugToolRun {
  protected:
    AiEditorRun() : DebugToolRun(AI_EDITOR_NAME, gAiEditorFragment.entry) {
        gAiEditorData = AiEditorData{};
        gAiEditorData.maxColumn = 20;
        gAiEditorData.maxRow = 20;
        const AiEditItem items[] = {AiItem(AI_ITEM_LABEL, 5, 2),
                                    AiItem(AI_ITEM_RECORD, 5, 3, 0, 200, AI_EDITOR_RECORD_NUMBER_ADDRESS),
                                    AiItem(AI_ITEM_SAVE, 5, 4),
                                    AiItem(AI_ITEM_BYTE, 5, 5, 0, 255, AI_EDITOR_BUFFER_ADDRESS + 5)};
        for (std::size_t i = 0; i < 4; ++i) {
            gAiEditorData.items[i] = items[i];
        }
        gAiEditorData.items[4].kind = AI_ITEM_END;
    }
    ~AiEditorRun() override {
        gAiEditorData = AiEditorData{};
        gAiEditor = AiEditorState{};
    }

    AiEditorFakeRom mAiRom;
};

TEST_F(AiEditorRun, AnEditedRecordIsSavedAtItsPlaceInTheCartridgeImage) {
    const std::uint16_t down = PAD_BUTTON_D_DOWN;
    ScriptedPads pads(DebugToolScript({down, down, down, down, down},
                                      {down, down, down, PAD_BUTTON_C_UP, PAD_BUTTON_D_UP, PAD_BUTTON_A,
                                       PAD_BUTTON_D_UP, PAD_BUTTON_D_UP, PAD_BUTTON_A}));
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gAiEditor.running, 0);
    ASSERT_EQ(mAiRom.accesses.size(), 2u);
    EXPECT_EQ(mAiRom.accesses[0].start, AI_RECORD_ROM + 68u);
    ASSERT_TRUE(mAiRom.accesses[1].write);
    EXPECT_EQ(mAiRom.accesses[1].start, AI_RECORD_ROM + 68u);
    EXPECT_EQ(mAiRom.accesses[1].bytes[5],
              static_cast<std::uint8_t>(AiEditorFakeRom::ByteOf(AI_RECORD_ROM + 68 + 5) + 1));
}

} // namespace
} // namespace KorvaneTest
