// The registered-team editor reached as debug item 11 through state 11, driven by scripted
// controllers: the save row writes the mode's teams compacted, the leave row ends the tool, and the
// flash holds the result for the next boot; a save it cannot read leaves it at once.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/registered_team_editor/RegisteredEditor.h"
#include "game/save/Monsters.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class RegisteredEditorRun : public DebugToolTest {
  protected:
    RegisteredEditorRun() {
        mOverlays.Link(REGISTERED_EDITOR_NAME, gRegisteredEditorFragment.entry);
        mOverlays.Script("fragment68", {11, 0});
        // Row 0 saves, row 1 below it leaves.
        gRegisteredEditorRows[0].field = REGISTERED_FIELD_SAVE;
        gRegisteredEditorRows[0].neighbours[1] = 1;
        gRegisteredEditorRows[1].field = REGISTERED_FIELD_LEAVE;
        Save_ResetForTests();
        mFlash.Install();
    }
    ~RegisteredEditorRun() override {
        Save_ResetForTests();
        std::memset(gRegisteredEditorRows, 0, sizeof gRegisteredEditorRows);
        gRegisteredEditor = RegisteredEditorState{};
    }

    // On the game thread: bank 0 loaded with fn run on it inside a scope of the test's own.
    template <typename F>
    void WithBank0(F&& fn) {
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
            ASSERT_EQ(Save_EnsureBankLoaded(0), 1);
            Save_SelectTeamMode(0);
            fn();
            Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        });
    }

    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(RegisteredEditorRun, TheSaveRowWritesTheTeamsCompactedAndTheLeaveRowEndsTheTool) {
    // A team of one in slot 3 of mode 0, whose rules are not in this table set: short teams stay.
    WithBank0([] {
        std::uint8_t slot[SAVE_TEAM_SLOT_SIZE] = {};
        MonRecord mon{};
        mon.species = 7;
        mon.experience = 1000;
        Mon_PackToSaveEntry(&mon, reinterpret_cast<SaveMonEntry*>(slot + 16));
        Save_WriteTeamSlot(slot, 3);
        Save_SetRecordHeader(SAVE_KIND_TEAM, 3, 0, nullptr, 1234);
        Save_SealRecord(SAVE_KIND_TEAM, 3);
        ASSERT_NE(Save_WriteBank(0), -1);
    });
    Save_ResetForTests();
    mFlash.Install();

    ScriptedPads pads(Port1Presses({{0, 30}, {PAD_BUTTON_A, 3}, {PAD_BUTTON_D_DOWN, 3}, {PAD_BUTTON_A, 3}}));
    const int writes = mFlash.fileWrites;
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gRegisteredEditor.editState, REGISTERED_LEAVING);
    EXPECT_GT(mFlash.fileWrites, writes);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment68 0", "fragment68 11"}));

    Save_ResetForTests();
    mFlash.Install();
    WithBank0([] {
        EXPECT_EQ(Save_GetRecordValue(SAVE_KIND_TEAM, 0), 1234);
        EXPECT_EQ(Save_IsRecordUsed(SAVE_KIND_TEAM, 3), 0);
        std::uint8_t slot[SAVE_TEAM_SLOT_SIZE] = {};
        Save_ReadTeamSlot(slot, 0);
        EXPECT_EQ(slot[16], 7);
    });
}

// A save the editor cannot read leaves it with one line before its screen is shown: no team is shown
// missing, compacted or written.
TEST_F(RegisteredEditorRun, ASaveItCannotReadLeavesTheEditorWithOneLine) {
    ScriptedPads pads(Port1Presses({{0, 30}, {PAD_BUTTON_D_DOWN, 3}, {PAD_BUTTON_A, 3}}));
    mFlash.failReadSector = 0;
    const int writes = mFlash.fileWrites;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[debug] the save could not be read: the tool is left\n"), std::string::npos) << said;
    EXPECT_NE(gRegisteredEditor.editState, REGISTERED_LEAVING) << "never shown";
    EXPECT_EQ(mFlash.fileWrites, writes);
}

} // namespace
} // namespace KorvaneTest
