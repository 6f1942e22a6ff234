// The rules editor's states over the save on the fake flash: an unchanged run, eight new rule sets
// and a refused ninth, deleting the last one, and swapping two and back. Cues recorded.

#include "game/fragments/rules_editor/RulesEditor.h"

#include "../../GameFixtures.h"
#include "../../LoaderFixture.h"
#include "../../save/FakeFlash.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/fragments/naming_screen/LabNameEntry.h"
#include "game/save/SaveBanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The tests play the editor by calling RulesEdit_Step and RulesEdit_AnimateWindows themselves,
// with buttons written straight into gRulesEdit. Each one loads save bank 3 on the game thread and
// then calls RulesEdit_Setup, which reads the stored sets. Press, Leave and Create build on each
// other to reach a state, and some tests set a menu cursor directly to save key presses. Cues
// played on the way gather in this list, which the tests empty just before the action they check.
std::vector<std::int32_t> gCues;
void RecordCue(std::int32_t cue) { gCues.push_back(cue); }

class RulesEditStates : public LoaderTest {
  protected:
    RulesEditStates() {
        Save_ResetForTests();
        mFlash.Install();
        std::memset(&gRulesEditWindowData, 0, sizeof gRulesEditWindowData);
        Sound_SetCueListenerForTests(RecordCue);
    }
    ~RulesEditStates() override {
        Sound_SetCueListenerForTests(nullptr);
        Save_ResetForTests();
        // The editor's state is a global, so it is zeroed to keep sets and cursors out of the next
        // test.
        std::memset(&gRulesEdit, 0, sizeof gRulesEdit);
    }

    // Frames until no window moves, then one with the buttons.
    static void Press(std::uint16_t buttons) {
        // Input counts once inputEnabled is set, so the windows are moved on until then; 300
        // frames bound the wait.
        for (int i = 0; i < 300 && gRulesEditWindows.inputEnabled == 0; ++i) RulesEdit_AnimateWindows();
        gRulesEdit.pressed = gRulesEdit.repeated = buttons;
        RulesEdit_Step();
        // Clearing the buttons here lets later steps, such as those in Leave, run without a press.
        gRulesEdit.pressed = gRulesEdit.repeated = 0;
        RulesEdit_AnimateWindows();
    }
    // B starts the leaving, and the loop lets the windows finish without further input. It may
    // also end by its bound, so the caller checks the state itself.
    static void Leave() {
        Press(PAD_BUTTON_B);
        for (int i = 0; i < 300 && gRulesEdit.state != RULES_EDIT_LEAVE; ++i) {
            RulesEdit_AnimateWindows();
            RulesEdit_Step();
        }
    }
    // From the top menu, the first A chooses New, the second takes the offered slot and B finishes
    // the set. It ends in the list while slots are free, so callers press B once more to get back
    // to the top menu.
    static void Create() {
        gRulesEdit.topCursor = 0;
        Press(PAD_BUTTON_A);
        Press(PAD_BUTTON_A);
        Press(PAD_BUTTON_B);
    }

    FakeFlash mFlash;
};

TEST_F(RulesEditStates, AnUnchangedRunAndASwapBackStoreNothingNew) {
    RunOnGameThread([] {
        Save_EnsureBankLoaded(3);
        RulesEdit_Setup();
        Leave();
        EXPECT_EQ(gRulesEdit.state, RULES_EDIT_LEAVE);
        EXPECT_EQ(RulesEdit_Changed(), 0);
        // Two sets stored, then read again by the next run.
        RulesEdit_Setup();
        Create();
        Press(PAD_BUTTON_B);
        Create();
        EXPECT_EQ(gRulesEdit.sets.count, 2);
        std::memcpy(gRulesEdit.sets.sets[0].name, "Alpha", 6);
        // The two records have to differ, or swapping them would not show as a change.
        gRulesEdit.sets.sets[1].minLevel = 7;
        RulesEdit_WriteSets();
        // Setting up again makes the two stored sets the state that RulesEdit_Changed compares
        // with.
        RulesEdit_Setup();
        ASSERT_EQ(gRulesEdit.sets.count, 2);
        EXPECT_STREQ(gRulesEdit.names[0], "Alpha") << "names copied from the records";
        gRulesEdit.topCursor = 3;
        // The first pass swaps the sets and gives 1, the second swaps them back and gives 0: the
        // contents are compared, not whether an edit took place.
        for (int i = 0; i < 2; ++i) {
            Press(PAD_BUTTON_A);
            Press(PAD_BUTTON_A);
            Press(PAD_BUTTON_A);
            EXPECT_EQ(RulesEdit_Changed(), i == 0 ? 1 : 0);
            Press(PAD_BUTTON_B);
            // Puts the cursor back on the swap entry for the next pass.
            gRulesEdit.topCursor = 3;
        }
    });
}

TEST_F(RulesEditStates, EightNewSetsGoStraightBackToTheTopMenuAndANinthIsRefused) {
    RunOnGameThread([] {
        Save_EnsureBankLoaded(3);
        RulesEdit_Setup();
        for (int i = 0; i < RULES_EDIT_SETS; ++i) {
            Create();
            // After the eighth set no slot is left and the editor is already at the top menu, so
            // the extra B is for the first seven.
            if (i + 1 < RULES_EDIT_SETS) {
                EXPECT_EQ(gRulesEdit.state, RULES_EDIT_LIST) << i;
                EXPECT_EQ(gRulesEdit.listCursor, i + 1) << "the next free slot";
                Press(PAD_BUTTON_B);
            }
        }
        EXPECT_EQ(gRulesEdit.state, RULES_EDIT_TOP);
        EXPECT_EQ(gRulesEdit.sets.count, RULES_EDIT_SETS);
        EXPECT_EQ(gRulesEdit.sets.sets[7].freeBattleRow, 14);
        // Drops the cues of the eight creations, leaving the refusal's cue 5 as the one expected.
        gCues.clear();
        gRulesEdit.topCursor = 0;
        Press(PAD_BUTTON_A);
        EXPECT_EQ(gRulesEdit.state, RULES_EDIT_MESSAGE);
        EXPECT_EQ(gRulesEdit.helpMessage, 24);
        EXPECT_EQ(gCues, std::vector<std::int32_t>{5});
    });
}

TEST_F(RulesEditStates, DeletingTheLastSetReturnsToTheTopMenu) {
    RunOnGameThread([] {
        Save_EnsureBankLoaded(3);
        RulesEdit_Setup();
        Create();
        Press(PAD_BUTTON_B);
        gRulesEdit.topCursor = 2;
        Press(PAD_BUTTON_A);
        Press(PAD_BUTTON_A);
        EXPECT_EQ(gRulesEdit.state, RULES_EDIT_DELETE);
        EXPECT_EQ(gRulesEdit.helpChoice, 1) << "the question starts on no";
        // Moves the answer from no to yes; its own cue is then cleared so that the list holds what
        // the deletion plays.
        Press(PAD_BUTTON_D_LEFT);
        gCues.clear();
        Press(PAD_BUTTON_A);
        EXPECT_EQ(gRulesEdit.sets.count, 0);
        // With no set left to list, the editor skips the list and goes to the top menu.
        EXPECT_EQ(gRulesEdit.state, RULES_EDIT_TOP);
        EXPECT_EQ(gCues, (std::vector<std::int32_t>{3, 67}));
    });
}

TEST_F(RulesEditStates, TheGridEasesToTheCursorRowAndRefillsItsRingRows) {
    RunOnGameThread([] {
        Save_EnsureBankLoaded(3);
        RulesEdit_Setup();
        gRulesEdit.topCursor = 0;
        Press(PAD_BUTTON_A);
        Press(PAD_BUTTON_A);
        gRulesEdit.editCursor = 1;
        Press(PAD_BUTTON_A);
        ASSERT_EQ(gRulesEdit.state, RULES_EDIT_GRID);
        // Number order: list row k holds species 6k + 1 .. 6k + 6.
        Press(PAD_BUTTON_C_RIGHT);
        Press(PAD_BUTTON_C_RIGHT);
        const RulesViewState& g = gRulesEditGrid;
        // The rows are kept in a ring, so the i-th row from the top lies i places after firstRing,
        // wrapping at RULES_VIEW_RING. The first species is enough to tell which list row it
        // holds.
        const auto ringRow = [&g](int i) { return g.rows[(g.firstRing + i) % RULES_VIEW_RING].species[0]; };
        EXPECT_EQ(ringRow(0), 1);
        EXPECT_EQ(ringRow(5), 31);
        for (int i = 0; i < 6; ++i) Press(PAD_BUTTON_D_DOWN);
        ASSERT_EQ(gRulesEdit.cell.row, 6);
        // Rows are 61 apart, and with the cursor on row 6 the view starts at row 2: 2 x 61 = 122.
        EXPECT_EQ(gRulesEdit.scrollTarget, 2 * 61);
        EXPECT_GT(g.scrollPosition, 0) << "eased, not jumped";
        EXPECT_LT(g.scrollPosition, 2 * 61);
        // Steps without a button let the scrolling reach its target; 122 then divides into first
        // row 2 and offset 0.
        for (int i = 0; i < 20; ++i) Press(0);
        EXPECT_EQ(g.scrollPosition, 2 * 61);
        EXPECT_EQ(g.firstRow, 2);
        EXPECT_EQ(g.rowOffset, 0);
        // For example, the top row now begins with species 6 x 2 + 1 = 13.
        for (int i = 0; i < RULES_VIEW_RING; ++i) EXPECT_EQ(ringRow(i), 6 * (2 + i) + 1) << i;
        // Back to the top: the rows coming in above are filled again.
        for (int i = 0; i < 6; ++i) Press(PAD_BUTTON_D_UP);
        for (int i = 0; i < 20; ++i) Press(0);
        EXPECT_EQ(g.firstRow, 0);
        for (int i = 0; i < RULES_VIEW_RING; ++i) EXPECT_EQ(ringRow(i), 6 * i + 1) << i;
    });
}

TEST_F(RulesEditStates, TheNamingScreenRenamesTheSetAndABlankNameKeepsTheOldOne) {
    RunOnGameThread([] {
        Save_EnsureBankLoaded(3);
        RulesEdit_Setup();
        gRulesEdit.topCursor = 0;
        Press(PAD_BUTTON_A);
        Press(PAD_BUTTON_A);
        // Kept as a copy, since the working name is overwritten later in the test.
        const std::string old = reinterpret_cast<const char*>(gRulesEdit.working.name);
        // Each naming visit ends as the naming screen ends it: the typed text in the buffer, then
        // the done callback.
        const auto name = [](const char* typed) {
            gRulesEdit.editCursor = 0;
            Press(PAD_BUTTON_A);
            ASSERT_EQ(gRulesEdit.state, RULES_EDIT_NAMING);
            ASSERT_NE(gLabNameEntry, nullptr) << "the naming screen is open";
            std::memset(gRulesEdit.nameBuffer, 0, sizeof gRulesEdit.nameBuffer);
            // The copy leaves out the ending zero and relies on the buffer cleared above for it.
            // Text as long as the buffer or longer therefore leaves no zero at all.
            std::memcpy(gRulesEdit.nameBuffer, typed, std::min(std::strlen(typed), sizeof gRulesEdit.nameBuffer));
            RulesEdit_OnNameDone();
            EXPECT_EQ(gRulesEdit.state, RULES_EDIT_MENU);
            EXPECT_EQ(gLabNameEntry, nullptr) << "closed";
        };
        name("   ");
        EXPECT_EQ(reinterpret_cast<const char*>(gRulesEdit.working.name), old);
        name("");
        EXPECT_EQ(reinterpret_cast<const char*>(gRulesEdit.working.name), old);
        name("Cup");
        EXPECT_STREQ(reinterpret_cast<const char*>(gRulesEdit.working.name), "Cup");
        // An accepted name has to reach both the working record and the list's own copy for the
        // slot.
        EXPECT_STREQ(gRulesEdit.names[gRulesEdit.selectedSlot], "Cup");
        // A buffer filled to its end still gives an ended name.
        name("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        // Of the 26 letters the first 19 remain, A to S.
        EXPECT_STREQ(gRulesEdit.names[gRulesEdit.selectedSlot], "ABCDEFGHIJKLMNOPQRS");
        // Reading is bounded to 20 bytes, so the check does not count on an ending zero in the
        // record's field.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(gRulesEdit.working.name),
                              strnlen(reinterpret_cast<const char*>(gRulesEdit.working.name), 20)),
                  "ABCDEFGHIJKLMNOPQRS");
    });
}

} // namespace
} // namespace KorvaneTest
