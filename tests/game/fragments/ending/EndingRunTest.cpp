// The ending run whole by name as the program's own entry of "fragment66" on the engine core, and
// from the credits after a stand-in parade: the result follows the chosen player entry.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/ending/Ending.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

class EndingRun : public ModeTest {
  protected:
    EndingRun() { mOverlays.Link(ENDING_NAME, gEndingFragment.entry); }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

TEST_F(EndingRun, RunsByNameThroughEveryScene) {
    EXPECT_EQ(gEndingFragment.romOffset, 0x3365F0u);
    EXPECT_EQ(gEndingFragment.consoleBase, 0x82E00000u);
    ScriptedPads pads(std::vector<PadFrame>(4, Port1(0)));
    std::uint32_t first = 9;
    std::uint32_t second = 9;
    OnGameThread([&] {
        Pad_Init();
        // The second entry has its byte 13 set: its ending answers 0.
        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        Save_EnsureBankLoaded(3);
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
        Save_GetPlayerEntry(entry, 1);
        entry[13] = 1;
        Save_SetPlayerEntry(entry, 1);
        Save_SealRecord(20, 0);
        Save_WriteAllBanks();
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        std::uint16_t flag = 0;
        first = Fragment_RunNamed(ENDING_NAME, 0, &flag);
        flag = 1;
        second = Fragment_RunNamed(ENDING_NAME, 0, &flag);
    });
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 0u);
    // Every scene was loaded and the title ended the run.
    EXPECT_EQ(gEnding.nextScene, ENDING_SCENES);
    EXPECT_EQ(gEnding.sceneNumber, ENDING_TITLE_SCENE);
    EXPECT_EQ(gEnding.scene.endFlag, 1);
}

TEST_F(EndingRun, CreditsRunTheEndingAfterTheParade) {
    ScriptedPads pads(std::vector<PadFrame>(4, Port1(0)));
    std::int32_t credits = 9;
    OnGameThread([&] {
        Pad_Init();
        credits = GameFlow_RunCredits();
    });
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(gEnding.sceneNumber, ENDING_TITLE_SCENE);
}

} // namespace
} // namespace KorvaneTest
