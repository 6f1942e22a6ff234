// The academy flag editor reached as debug item 5 through state 11, driven by scripted
// controllers: a press on a battle row reaches the flash when the tool ends, and a visit without a
// change writes nothing; a save it cannot read leaves it at once.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_editor/AcademyEditor.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class AcademyEditorRun : public DebugToolTest {
  protected:
    AcademyEditorRun() {
        mOverlays.Link(ACADEMY_EDITOR_NAME, gAcademyEditorFragment.entry);
        gAcademyEditorStartRow = 1;
        Save_ResetForTests();
        mFlash.Install();
    }
    ~AcademyEditorRun() override {
        Save_ResetForTests();
        gAcademyEditorStartRow = 0;
        gAcademyEditor = AcademyEditorState{};
    }

    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(AcademyEditorRun, APressReachesTheFlashAndAVisitWithoutOneWritesNothing) {
    // The first visit presses A on row 1 (Battle 1); the second leaves at once and score 0 stays.
    for (const bool press : {true, false}) {
        SCOPED_TRACE(press);
        mOverlays.Script("fragment68", {5, 0});
        ScriptedPads pads(press ? Port1Presses({{0, 20}, {PAD_BUTTON_A, 3}, {PAD_BUTTON_B, 20}})
                                : Port1Presses({{0, 20}, {PAD_BUTTON_B, 20}}));
        const int writes = mFlash.fileWrites;
        EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
        EXPECT_EQ(gAcademyEditor.loopState, ACADEMY_EDITOR_DONE);
        EXPECT_EQ(mFlash.fileWrites > writes, press);

        Save_ResetForTests();
        mFlash.Install();
        std::uint8_t score = 0xEE;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
            ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
            score = Save_GetAcademyScore(0);
            Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        });
        EXPECT_EQ(score, 1);
        Save_ResetForTests();
        mFlash.Install();
    }
}

// A save the editor cannot read leaves it with one line before its screen is shown: nothing is shown
// empty, edited or written.
TEST_F(AcademyEditorRun, ASaveItCannotReadLeavesTheEditorWithOneLine) {
    mOverlays.Script("fragment68", {5, 0});
    ScriptedPads pads(Port1Presses({{0, 20}, {PAD_BUTTON_A, 3}, {PAD_BUTTON_B, 20}}));
    mFlash.failReadSector = 3;
    const int writes = mFlash.fileWrites;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[debug] the save could not be read: the tool is left\n"), std::string::npos) << said;
    EXPECT_NE(gAcademyEditor.loopState, ACADEMY_EDITOR_DONE) << "never shown";
    EXPECT_EQ(mFlash.fileWrites, writes);
}

} // namespace
} // namespace KorvaneTest
