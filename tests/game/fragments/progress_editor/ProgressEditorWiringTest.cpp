// The progress record editor reached from the debug select (item 7) through state 11, driven by
// scripted controllers: two fields changed, B stores and writes them, and the select's B leads to
// the main menu; the flash holds the change for the next boot. A save it cannot read leaves it at once.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/progress_editor/ProgressEditor.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class ProgressEditorRun : public DebugToolRun {
  protected:
    ProgressEditorRun() : DebugToolRun(PROGRESS_EDITOR_NAME, gProgressEditorFragment.entry) {
        Save_ResetForTests();
        mFlash.Install();
    }
    ~ProgressEditorRun() override {
        Save_ResetForTests();
        gProgressEditor = ProgressEditor{};
    }

    FakeFlash mFlash;
};

TEST_F(ProgressEditorRun, AnEditReachesTheFlashAndTheSelectLeadsBackToTheMainMenu) {
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    for (int row = 0; row < 6; ++row) {
        frames.push_back(Port1(PAD_BUTTON_D_DOWN));
        frames.resize(frames.size() + 2, Port1(0));
    }
    const std::uint16_t editor[] = {PAD_BUTTON_A,      PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN,
                                    PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN,
                                    PAD_BUTTON_A,      PAD_BUTTON_B};
    // Into the editor: the select's fade-out, the editor's blank frames and fade-in.
    frames.push_back(Port1(PAD_BUTTON_A));
    frames.resize(frames.size() + 25, Port1(0));
    for (const std::uint16_t button : editor) {
        frames.push_back(Port1(button));
        frames.resize(frames.size() + 2, Port1(0));
    }
    frames.resize(frames.size() + 25, Port1(0));
    frames.push_back(Port1(PAD_BUTTON_B));
    frames.resize(frames.size() + 20, Port1(0));
    ScriptedPads pads(std::move(frames));
    const int writesBefore = mFlash.fileWrites;
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_GT(mFlash.fileWrites, writesBefore);
    EXPECT_EQ(gProgressEditor.loopState, PROGRESS_EDITOR_DONE);

    // The next boot reads the edited record from the flash.
    Save_ResetForTests();
    mFlash.Install();
    std::uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE] = {};
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
    OnGameThread([&] {
        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        Save_GetProgressCounters(counters);
        Save_GetPlayerEntry(entry, 0);
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
    });
    EXPECT_EQ(counters[0], 1);
    EXPECT_EQ(entry[6], 15);
}

// A save the editor cannot read leaves it with one line before its screen is shown: nothing is shown
// empty, edited or written, and the select goes on to the main menu.
TEST_F(ProgressEditorRun, ASaveItCannotReadLeavesTheEditorWithOneLine) {
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    for (int row = 0; row < 6; ++row) {
        frames.push_back(Port1(PAD_BUTTON_D_DOWN));
        frames.resize(frames.size() + 2, Port1(0));
    }
    frames.push_back(Port1(PAD_BUTTON_A));
    frames.resize(frames.size() + 25, Port1(0));
    // The select's leave; a second one for an editor that was shown.
    for (int b = 0; b < 2; ++b) {
        frames.push_back(Port1(PAD_BUTTON_B));
        frames.resize(frames.size() + 25, Port1(0));
    }
    ScriptedPads pads(std::move(frames));
    mFlash.failReadSector = 3;
    const int writesBefore = mFlash.fileWrites;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[debug] the save could not be read: the tool is left\n"), std::string::npos) << said;
    EXPECT_NE(gProgressEditor.loopState, PROGRESS_EDITOR_DONE) << "never shown";
    EXPECT_EQ(mFlash.fileWrites, writesBefore);
}

} // namespace
} // namespace KorvaneTest
