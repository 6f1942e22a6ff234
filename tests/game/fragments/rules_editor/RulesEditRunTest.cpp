// The editor run whole by name as the program's "fragment82" on the engine core, with scripted
// controllers and the save on the fake flash: leaving once the windows have opened stores nothing
// new (0); a new rule set, then leaving, does (1).

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/rules_editor/RulesEditor.h"
#include "game/save/SaveBanks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class RulesEditRun : public ModeTest {
  protected:
    RulesEditRun() {
        mOverlays.Link(RULES_EDIT_NAME, gRulesEditorFragment.entry);
        Pad_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
        std::memset(&gRulesEditWindowData, 0, sizeof gRulesEditWindowData);
    }
    ~RulesEditRun() override {
        Save_ResetForTests();
        Pad_ResetForTests();
        std::memset(&gRulesEdit, 0, sizeof gRulesEdit);
    }

    // The editor run from a calling screen of the test's own, as the options screen runs it.
    std::vector<std::uint32_t> Run(std::vector<std::vector<PadFrame>> scripts) {
        std::vector<std::uint32_t> results;
        for (auto& frames : scripts) {
            ScriptedPads pads(frames);
            OnGameThread([&] {
                Pad_Init();
                Heap_PushTag(GAME_TAG('C', 'A', 'L', 'L'));
                Gfx_CreateDynamicBuffers(0x20000, 0);
                GameScreen* screen = Screen_Create(0, 0, 3, 1, 2, 1);
                Screen_Activate(screen);
                results.push_back(Fragment_RunNamed(RULES_EDIT_NAME, 0, nullptr));
                Screen_Close();
                Gfx_FreeDynamicBuffers();
                Heap_PopTag(GAME_TAG('C', 'A', 'L', 'L'));
            });
        }
        return results;
    }

    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

TEST_F(RulesEditRun, LeavingUnchangedGivesZeroAndANewSetOne) {
    const std::vector<std::uint32_t> results =
        Run({Port1Presses({{0, 20}, {PAD_BUTTON_B, 10}}),
             // New, its slot, done, back to the top menu, save and leave.
             Port1Presses({{0, 20}, {PAD_BUTTON_A, 10}, {PAD_BUTTON_A, 10}, {PAD_BUTTON_B, 10}, {PAD_BUTTON_B, 10},
                           {PAD_BUTTON_B, 10}}),
             Port1Presses({{0, 20}, {PAD_BUTTON_B, 10}})});
    // The third run starts from the flash again: the options screen, not the editor, writes it.
    EXPECT_EQ(results, (std::vector<std::uint32_t>{0, 1, 0}));
    EXPECT_EQ(gRulesEdit.sets.count, 0);
}

} // namespace
} // namespace KorvaneTest
