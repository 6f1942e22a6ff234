// The dialog's updates over real cartridges: the lead-in before the write, the cues of a good and a
// failed write, the check through a pulled, swapped and returned cartridge, the wait before the
// next write, and the end of the checking after three failed writes.

#include "SaveBoxFixture.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class SaveBoxUpdates : public SaveBoxTest {
  protected:
    SaveBoxUpdates() { CartlinkSaveBox_Init(&mDialog); }
    ~SaveBoxUpdates() override {
        Screen_ResetForTests();
        gCartlinkSaveScreenBox = CartlinkSaveBoxState{};
    }

    // One frame's update and the sounds it queued.
    int Update(int port) {
        int result = -1;
        mSounds = Sounds([&] { result = CartlinkSaveBox_Update(&mDialog, port); });
        return result;
    }

    // Through a swap back to the same cartridge, checking the dialog's state on the way.
    void SwapBackTheSame(int port) {
        int turn = 0;
        SaveBoxTest::SwapBackTheSame(port, [&] {
            EXPECT_EQ(CartlinkSaveBox_Update(&mDialog, port), 0);
            ++turn;
            if (turn == 2) {
                EXPECT_EQ(mDialog.message, CARTLINK_SAVE_BOX_CARTRIDGE_OUT);
            } else if (turn == 4) {
                EXPECT_EQ(mDialog.state, CARTLINK_SAVE_BOX_WAIT);
                EXPECT_EQ(mDialog.message, CARTLINK_SAVE_BOX_WRITING_AGAIN);
            }
        });
    }

    void LeadIn(int port) {
        for (int call = 1; call <= CARTLINK_SAVE_BOX_LEAD_IN; ++call) {
            EXPECT_EQ(Update(port), 0) << call;
            EXPECT_EQ(mDialog.shown, 1);
            EXPECT_TRUE(mSounds.empty());
            EXPECT_EQ(TakeWrites(port), 0) << "nothing is written before the dialog was seen";
        }
    }

    CartlinkSaveBoxState mDialog{};
    std::vector<QueuedCmd> mSounds;
};

TEST_F(SaveBoxUpdates, AWorkingCartridgeIsWrittenOnTheFourthUpdate) {
    PlugCartridge(1, true);
    EXPECT_EQ(mDialog.port, CARTLINK_SAVE_BOX_NO_PORT);
    EXPECT_EQ(mDialog.shown, 0);
    LeadIn(1);
    EXPECT_EQ(mDialog.port, CARTLINK_SAVE_BOX_NO_PORT) << "remembered only past the lead-in";
    EXPECT_NE(Update(1), 0);
    EXPECT_EQ(mSounds, Cue(17));
    EXPECT_GT(TakeWrites(1), 0);
    EXPECT_EQ(mDialog.port, 1);
    EXPECT_EQ(mDialog.shown, 0);
    EXPECT_EQ(mDialog.message, CARTLINK_SAVE_BOX_NO_PROBLEM);
    EXPECT_EQ(Cartlink_IsPowered(1), 0) << "switched off after the write";
    EXPECT_TRUE(Fatals().empty());
}

// Nothing loaded to write: the write fails. Another cartridge put in keeps the dialog checking with
// its texts; the first one back is written two frames later.
TEST_F(SaveBoxUpdates, AFailedWriteIsCheckedUntilTheSameCartridgeIsBackAndWrittenAgain) {
    PlugCartridge(2, false);
    LeadIn(2);
    EXPECT_EQ(Update(2), 0);
    EXPECT_EQ(mSounds, Cue(5));
    EXPECT_EQ(mDialog.state, CARTLINK_SAVE_BOX_CHECK);
    EXPECT_EQ(mDialog.message, CARTLINK_SAVE_BOX_WRITE_FAILED);
    EXPECT_EQ(mDialog.shown, 1);
    EXPECT_EQ(Cartlink_IsPowered(2), 0);
    TakeWrites(2); // the power-up's new stamp

    const std::vector<std::uint8_t> first = Stamp(2);
    struct Step {
        const char* what;
        std::function<void()> before;
        int message;
    };
    const Step steps[] = {
        {"pulled: the check sees it go", [] { Pull(2); }, CARTLINK_SAVE_BOX_WRITE_FAILED},
        {"out", nullptr, CARTLINK_SAVE_BOX_CARTRIDGE_OUT},
        {"another one in", [] { SetStamp(2, std::vector<std::uint8_t>(32, 0x11)); PutBack(2); },
         CARTLINK_SAVE_BOX_CARTRIDGE_OUT},
        {"it is another", nullptr, CARTLINK_SAVE_BOX_OTHER_CARTRIDGE},
        {"its texts stay", nullptr, CARTLINK_SAVE_BOX_OTHER_CARTRIDGE},
        {"pulled again", [] { Pull(2); }, CARTLINK_SAVE_BOX_OTHER_CARTRIDGE},
        {"out again", nullptr, CARTLINK_SAVE_BOX_CARTRIDGE_OUT},
        {"the first one in, its data loaded",
         [&] {
             SetStamp(2, first);
             PutBack(2);
             ASSERT_EQ(Cartlink_LoadBoxesScanSpecies(2), 1);
             TakeWrites(2);
         },
         CARTLINK_SAVE_BOX_CARTRIDGE_OUT},
        {"it is the same", nullptr, CARTLINK_SAVE_BOX_WRITING_AGAIN},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) {
            step.before();
        }
        EXPECT_EQ(Update(2), 0);
        EXPECT_EQ(mDialog.message, step.message);
        EXPECT_TRUE(mSounds.empty());
        EXPECT_EQ(TakeWrites(2), 0);
    }
    EXPECT_EQ(Update(2), 0);
    EXPECT_EQ(mSounds, Cue(330)) << "one frame before the write";
    EXPECT_NE(Update(2), 0);
    EXPECT_EQ(mSounds, Cue(17));
    EXPECT_GT(TakeWrites(2), 0);
    EXPECT_EQ(mDialog.shown, 0);
    EXPECT_EQ(CartlinkSaveBox_HasFailed(&mDialog), 0);
}

TEST_F(SaveBoxUpdates, ACartridgeThatFailsThreeWritesIsGivenUp) {
    PlugCartridge(3, false, {0});
    ASSERT_EQ(Cartlink_LoadBoxesScanSpecies(0), 1) << "the other port's cartridge, loaded";
    LeadIn(3);
    for (int failure = 1; failure <= CARTLINK_SAVE_BOX_WRITE_ATTEMPTS; ++failure) {
        SCOPED_TRACE(failure);
        if (failure > 1) {
            SwapBackTheSame(3);
        }
        EXPECT_EQ(Update(3), 0);
        EXPECT_EQ(mSounds, Cue(5));
        TakeWrites(3);
        EXPECT_EQ(CartlinkSaveBox_HasFailed(&mDialog), failure == CARTLINK_SAVE_BOX_WRITE_ATTEMPTS ? 1 : 0);
    }
    EXPECT_EQ(mDialog.message, CARTLINK_SAVE_BOX_NO_PROBLEM);
    EXPECT_EQ(mDialog.shown, 0);
    EXPECT_EQ(Cartlink_IsPowered(3), 0);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Update(3), 0);
        EXPECT_TRUE(mSounds.empty());
        EXPECT_EQ(mDialog.shown, 0) << "nothing more is shown or tried";
        EXPECT_EQ(CartlinkSaveBox_HasFailed(&mDialog), 1);
    }
    EXPECT_EQ(TakeWrites(3), 0);

    // Another port's cartridge is a new start.
    EXPECT_NE(Update(0), 0);
    EXPECT_EQ(mSounds, Cue(17));
    EXPECT_EQ(CartlinkSaveBox_HasFailed(&mDialog), 0);
    EXPECT_TRUE(Fatals().empty());
}

// A cartridge that stays in its port after a failed write: after a short wait of checks it is
// written again unswapped, and a third failure gives it up, so that its caller's wait ends.
TEST_F(SaveBoxUpdates, ACartridgeLeftInItsPortIsWrittenAgainAfterAShortWait) {
    PlugCartridge(1, false, {2});
    Heap_Free(gCartlinkSlots[2].mainData);
    LeadIn(1);
    EXPECT_EQ(Update(1), 0);
    EXPECT_EQ(mSounds, Cue(5));
    for (int check = 1; check < CARTLINK_SAVE_BOX_STILL_IN_CHECKS; ++check) {
        EXPECT_EQ(Update(1), 0);
        ASSERT_EQ(mDialog.state, CARTLINK_SAVE_BOX_CHECK) << check;
        EXPECT_EQ(mDialog.message, CARTLINK_SAVE_BOX_WRITE_FAILED);
    }
    EXPECT_EQ(Update(1), 0);
    EXPECT_EQ(mDialog.state, CARTLINK_SAVE_BOX_WAIT);
    EXPECT_EQ(mDialog.message, CARTLINK_SAVE_BOX_WRITING_AGAIN);
    EXPECT_EQ(Update(1), 0);
    EXPECT_EQ(mSounds, Cue(330));
    // Its data is there now: the second write goes through.
    ASSERT_EQ(Cartlink_LoadBoxesScanSpecies(1), 1);
    TakeWrites(1);
    EXPECT_NE(Update(1), 0);
    EXPECT_EQ(mSounds, Cue(17));
    EXPECT_GT(TakeWrites(1), 0);

    // One that never takes a write is given up on its third failure, still in its port.
    int failures = 0;
    for (int frame = 0; frame < 4 * CARTLINK_SAVE_BOX_STILL_IN_CHECKS && CartlinkSaveBox_HasFailed(&mDialog) == 0;
         ++frame) {
        EXPECT_EQ(Update(2), 0);
        failures += mSounds == Cue(5) ? 1 : 0;
    }
    EXPECT_EQ(CartlinkSaveBox_HasFailed(&mDialog), 1);
    EXPECT_EQ(failures, CARTLINK_SAVE_BOX_WRITE_ATTEMPTS);
    EXPECT_TRUE(Fatals().empty());
}

// The save screen's steps: saving starts once the fade-in is over, a written or given-up cartridge
// starts the fade-out, and the screen is done once it is covered.
TEST_F(SaveBoxUpdates, TheSaveScreenSavesBetweenItsFades) {
    Screen_Adopt(Screen_Create(0, 1, 2, 0, 2, 0));
    PlugCartridge(0, true);
    CartlinkSaveBox_Init(&gCartlinkSaveScreenBox);
    CartlinkSaveBox_Close(&gCartlinkSaveScreenBox);
    Screen_SetFadeState(2);
    EXPECT_EQ(CartlinkSaveScreen_Step(CARTLINK_SAVE_SCREEN_FADE_IN), CARTLINK_SAVE_SCREEN_FADE_IN);
    Screen_SetFadeState(0);
    EXPECT_EQ(CartlinkSaveScreen_Step(CARTLINK_SAVE_SCREEN_FADE_IN), CARTLINK_SAVE_SCREEN_SAVE);
    for (int call = 0; call < CARTLINK_SAVE_BOX_LEAD_IN; ++call) {
        EXPECT_EQ(CartlinkSaveScreen_Step(CARTLINK_SAVE_SCREEN_SAVE), CARTLINK_SAVE_SCREEN_SAVE);
    }
    EXPECT_EQ(CartlinkSaveScreen_Step(CARTLINK_SAVE_SCREEN_SAVE), CARTLINK_SAVE_SCREEN_FADE_OUT);
    EXPECT_GT(TakeWrites(0), 0);
    EXPECT_EQ(Screen_GetFadeState(), 3) << "fading out";
    EXPECT_EQ(CartlinkSaveScreen_Step(CARTLINK_SAVE_SCREEN_FADE_OUT), CARTLINK_SAVE_SCREEN_FADE_OUT);
    Screen_SetFadeState(1);
    EXPECT_EQ(CartlinkSaveScreen_Step(CARTLINK_SAVE_SCREEN_FADE_OUT), CARTLINK_SAVE_SCREEN_DONE);

    // A cartridge the dialog gave up on leaves the screen too.
    gCartlinkSaveScreenBox.state = CARTLINK_SAVE_BOX_GAVE_UP;
    gCartlinkSaveScreenBox.port = 0;
    Screen_SetFadeState(0);
    EXPECT_EQ(CartlinkSaveScreen_Step(CARTLINK_SAVE_SCREEN_SAVE), CARTLINK_SAVE_SCREEN_FADE_OUT);
    EXPECT_EQ(TakeWrites(0), 0);
}

} // namespace
} // namespace KorvaneTest
