// The event selection run by the event mode's own turn as its "fragment24", with scripted
// controllers, image and message archives of the test's own (every group present, all empty), the
// save on the fake flash and the rules viewer scripted: a missing second controller allows only
// leaving; with both controllers and no cartridges an event ends in the error panel, B returns to
// the grid, R shows the rules of the cell under the cursor and the grid is rebuilt on that cell.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/audio/SoundCues.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleRules.h"
#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/event_select/EventSelect.h"
#include "game/save/SaveBanks.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> gRunCues;
void RecordRunCue(std::int32_t cue) {
    // The panels' slides are not what these flows are about.
    if (cue < 165 || cue > 168) gRunCues.push_back(cue);
}

class EventSelectRun : public ModeTest {
  protected:
    EventSelectRun() : mTable(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0) {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        PutBe32(mTable, 4 * 1, mRom.Add(SparseArchive(400, {}, ImageGroupFile({}))));
        PutBe32(mTable, 4 * 2, mRom.Add(SparseArchive(64, {}, MessageTableFile({"m"}))));
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
        mOverlays.Link(EVENT_SELECT_NAME, gEventSelectFragment.entry);
        Pad_ResetForTests();
        EventSelect_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
        gRunCues.clear();
        Sound_SetCueListenerForTests(RecordRunCue);
        gEventSelectData.enterFrames = 4;
        gEventSelectData.leaveFrames = 4;
        gEventSelectData.moveFrames = 4;
        gEventSelectData.fadeFrames = 4;
    }
    ~EventSelectRun() override {
        Sound_SetCueListenerForTests(nullptr);
        Save_ResetForTests();
        Pad_ResetForTests();
        EventSelect_ResetForTests();
    }

    std::int32_t RunEvents() {
        std::int32_t after = 0;
        OnGameThread([&] {
            Pad_Init();
            RomAssetTable_Load();
            GameState_Set(GAME_STATE_MAIN_MENU);
            GameState_Set(GAME_STATE_EVENT);
            GameMain_Step();
            after = GameState_Get();
        });
        return after;
    }

    Bytes mTable;
    FakeFlash mFlash;
    ControllerServer mControllers;
};

TEST_F(EventSelectRun, AMissingControllerShowsTheErrorAndOnlyBLeaves) {
    ScopedEnv pads("PORT_PADS", "1");
    ScriptedPads script(Port1Presses({{0, 30}, {PAD_BUTTON_A, 10}, {PAD_BUTTON_R, 10}, {PAD_BUTTON_B, 40}}));
    EXPECT_EQ(RunEvents(), GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(gRunCues, (std::vector<std::int32_t>{5, 3}));
    const EventPanel* error = EventPanel_Find(EVENT_PANEL_ERROR, 0);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->data.error.status[0], 0);
    EXPECT_EQ(error->data.error.status[1], 2);
    EXPECT_EQ(gEventSelect.sides[0].status, 1) << "connected, no cartridge";
}

TEST_F(EventSelectRun, AnEventWithoutCartridgesErrsAndRShowsTheCellsRulesAndComesBack) {
    ScopedEnv pads("PORT_PADS", "2");
    BattleRules rules{};
    gEventSelectData.eventModeCodes[1] = 0x101;
    gEventSelectData.rulesViewable[1] = 1;
    const std::int32_t kind = BattleMode_GetKind(0x101, 1, 0);
    ASSERT_GE(kind, 0);
    ASSERT_LT(kind, BATTLE_RULE_SETS);
    BattleRules* saved = gBattleRulesTable[kind];
    gBattleRulesTable[kind] = &rules;
    std::vector<PadFrame> frames =
        Port1Presses({{0, 30}, {PAD_BUTTON_A, 20}, {PAD_BUTTON_B, 20}, {PAD_BUTTON_D_RIGHT, 10}, {PAD_BUTTON_R, 40}});
    for (int i = 0; i < 100; ++i) frames.push_back(Port1(i % 2 == 0 ? PAD_BUTTON_B : 0));
    ScriptedPads script(frames);
    EXPECT_EQ(RunEvents(), GAME_STATE_MAIN_MENU);
    gBattleRulesTable[kind] = saved;
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment83 256"}));
    // A on event 0, the warning, B back to the grid; right, R for the viewer; B leaves.
    EXPECT_EQ(gRunCues, (std::vector<std::int32_t>{140, 5, 3, 1, 210, 3}));
    EXPECT_EQ(gEventSelect.cursor, 1) << "rebuilt on the same cell";
    EXPECT_EQ(gEventSelect.chosenCell, -1);
}

} // namespace
} // namespace KorvaneTest
