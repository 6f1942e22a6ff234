// The battle record editor reached from the debug select (item 12) through state 11 with a
// synthetic item table, driven by scripted controllers: side A's opponent number raised by two and
// the tool left on its leave item. Without its item table the tool does not start at all.

#include "../debug_select/DebugToolScript.h"
#include "../debug_select/DebugToolsFixture.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/battle_record_editor/BattleRecordEditor.h"
#include "game/fragments/debug_select/DebugSelect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kUp = PAD_BUTTON_D_UP;

class BattleRecordEditorRun : public DebugToolRun {
  protected:
    BattleRecordEditorRun() : DebugToolRun(BATTLE_RECORD_EDITOR_NAME, gBattleRecordEditorFragment.entry) {
        gBattleRecordEditor = BattleRecordEditorState{};
        gBattleRecordEditorData = BattleRecordEditorData{};
    }
    ~BattleRecordEditorRun() override {
        gBattleRecordEditor = BattleRecordEditorState{};
        gBattleRecordEditorData = BattleRecordEditorData{};
    }
};

TEST_F(BattleRecordEditorRun, AnOpponentNumberIsEditedAndTheLeaveItemEndsTheTool) {
    BattleRecordEditorData& d = gBattleRecordEditorData;
    d.inputSwitch = 1;
    d.items[0] = {BATTLE_ITEM_LEAVE, 1, {}, 100, 100, {1, 1, 0, 0}, 0};
    d.items[1] = {
        BATTLE_ITEM_OPPONENT, 2, {}, 100, 140, {0, 0, 1, 1}, BATTLE_RECORD_EDITOR_NUMBER_ADDRESS(0)};
    ScriptedPads pads(
        DebugToolScript({kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp},
                        {PAD_BUTTON_D_DOWN, PAD_BUTTON_A, kUp, kUp, PAD_BUTTON_A, kUp, PAD_BUTTON_A}));
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gBattleRecordEditor.mode, BATTLE_RECORD_LEAVING);
    EXPECT_EQ(gBattleRecordEditor.sides[0].opponent, 2);
    EXPECT_EQ(gBattleRecordEditor.status, 3) << "an empty record";
}

TEST_F(BattleRecordEditorRun, WithoutItsItemTableTheToolDoesNotStart) {
    ScriptedPads pads(DebugToolScript({kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp}, {}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[battle record editor] no item table"), std::string::npos) << err;
}

} // namespace
} // namespace KorvaneTest
