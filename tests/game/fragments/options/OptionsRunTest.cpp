// The options screen run by the options state's turn through the program's registry: without the
// bars' image group the list cannot be built, and the pass leaves without saving instead of staying
// open for good; the saver's monster is asked of the model loader meanwhile. With the bars, a sound
// choice saved from the leave dialog reaches the flash and is the sound of the next boot.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"
#include "support/AudioCmdCapture.h"
#include "support/GameGraphicsData.h"

#include "game/audio/SoundData.h"
#include "game/core/GameFlow.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Pads.h"
#include "game/fragments/options/Options.h"
#include "game/graphics/ModelLoader.h"
#include "game/save/SaveBanks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class OptionsRun : public ModeTest {
  protected:
    OptionsRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(OPTIONS_NAME, gOptionsFragment.entry);
        Pad_ResetForTests();
    }
    ~OptionsRun() override {
        Pad_ResetForTests();
        gOptions = OptionsScreen{};
    }

    // One turn of the options state after the boot; the state after it. The model loader's thread
    // runs from the boot on; the saver's monster is asked of it.
    std::int32_t RunOptions() {
        std::int32_t after = 0;
        OnGameThread([&] {
            Pad_Init();
            RomAssetTable_Load();
            ModelLoader_StartThread();
            GameState_Set(0);
            GameState_Set(GAME_STATE_DEBUG_OR_OPTIONS);
            GameMain_Step();
            after = GameState_Get();
            ModelLoader_StopThreadForTests();
        });
        return after;
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(OptionsRun, WithoutTheBarsThePassLeavesWithoutSavingAndTheGameGoesToTheMainMenu) {
    ScriptedPads pads(std::vector<PadFrame>(200, Port1(0)));
    EXPECT_EQ(RunOptions(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gOptions.exitCode, OPTIONS_EXIT_LEAVE);
    EXPECT_EQ(gOptions.flags & OPTIONS_BUILT, 0);
    // The fade-out's five frames, then the end.
    EXPECT_GE(pads.Reads(), 5u);
    EXPECT_LT(pads.Reads(), 60u);
    EXPECT_EQ(Log(), std::vector<std::string>{}) << "no rules editor";
}

// Row 0 moved from choice 0 to 1, B, and the dialog's first choice (save): the game goes to the main
// menu, and after a restart over the same flash the boot's read of the save sets the output mode of
// choice 1.
TEST_F(OptionsRun, ASoundChoiceSavedOnLeavingIsTheSoundOfTheNextBoot) {
    gOptionsChoiceCounts[0] = 3;
    const std::uint8_t modes[4 * SOUND_OUTPUT_MODE_CHOICES] = {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1};
    std::memcpy(gSoundOutputModes, modes, sizeof modes);
    Bytes table(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
    PutBe32(table, 4 * 1, mRom.Add(SparseArchive(248, {{247, ImageGroupFile({MakeImage(16, 16, 0, 2)})}},
                                                 ImageGroupFile({}))));
    mRom.Put(ROM_ASSET_TABLE_ROM_START, table);
    Save_ResetForTests();
    FakeFlash flash;
    flash.Install();
    std::vector<PadFrame> frames(100, Port1(0));
    for (const std::uint16_t button : {PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_A}) {
        frames.push_back(Port1(button));
        frames.resize(frames.size() + 60, Port1(0));
    }
    ScriptedPads pads(std::move(frames));
    EXPECT_EQ(RunOptions(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gOptions.exitCode, OPTIONS_EXIT_SAVE);
    EXPECT_GT(flash.fileWrites, 0) << "the flash was written";

    // The next boot: nothing of the save in memory, the same flash.
    Save_ResetForTests();
    flash.Install();
    std::vector<QueuedCmd> modeCommands;
    RunGame([&] {
        AudioCmdCapture::Mark();
        Options_LoadSaveBank();
        modeCommands = AudioCmdCapture::TakeOp(0xF0);
    });
    EXPECT_EQ(modeCommands, std::vector<QueuedCmd>{QueuedCmd::S32(0xF0000000u, 3)});
    std::memset(gSoundOutputModes, 0, sizeof gSoundOutputModes);
    std::memset(gOptionsChoiceCounts, 0, sizeof gOptionsChoiceCounts);
    Save_ResetForTests();
}

} // namespace
} // namespace KorvaneTest
