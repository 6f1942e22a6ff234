// The storage PC's select screen over the real Lab widgets and panels: its slides at both video
// rates, choosing a sub-screen (one not built yet comes straight back), leaving, the MAIL option
// with a first-generation cartridge and the veteran's model.

#include "../storage_library/StorageFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabBoxScreen.h"
#include "game/fragments/storage_pc/LabItemScreen.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabMailScreen.h"
#include "game/fragments/storage_pc/LabMonScreen.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Drives the select screen frame by frame and judges it from its global slide offsets, state
// number, cursor and cue list. The fixture records chosen cues in sSelectCues and swaps the
// Cartlink's owned count for sOwnedSpecies. A test enters the screen with LabPc_SelectEnter, waits
// in UntilIdle before pressing anything, then sends presses through Frames. The state is global
// and outlives one entry, so tests that loop over cases free the panel set before entering again.
std::vector<std::int32_t> sSelectCues;
// Kept at file scope because the countDexOwned lambda captures nothing and so cannot reach fixture
// members. The constructor zeroes it so no count carries over from another test.
std::int32_t sOwnedSpecies = 0;

class LabPcSelect : public StorageTest {
  protected:
    LabPcSelect() {
        sSelectCues.clear();
        sOwnedSpecies = 0;
        Sound_SetCueListenerForTests([](int32_t cue) {
            // Other cues are dropped, so the tests can compare the whole list exactly without
            // depending on unrelated sounds.
            if (cue >= 300 || cue == 86) {
                sSelectCues.push_back(cue);
            }
        });
        // Starts from a copy of the table in use, so replacing countDexOwned leaves the other
        // entries as they were.
        mCartlinkTable = *LabStorage_Cartlink();
        mCartlinkTable.countDexOwned = [](int32_t) { return sOwnedSpecies; };
        LabStorage_SetCartlinkForTests(&mCartlinkTable);
        LabPc_SetModelViewsForTests(0);
    }
    ~LabPcSelect() override {
        Sound_SetCueListenerForTests(nullptr);
        Video_SetFramesPerSecondForTests(0);
        LabPanel_FreeSet();
        LabPanel_ResetForTests();
        LabPc_ResetScreenForTests();
        Pad_ResetForTests();
    }
    // Select-screen frames as the loop runs them, pressing the buttons in the first.
    static void Frames(int n, std::uint16_t press = 0) {
        for (int i = 0; i < n; ++i) {
            // Frames(3, 0x8000) is therefore one press followed by two frames without input, not a
            // button pressed three times.
            gPadStates[0].pressed = i == 0 ? press : 0;
            // Once a choice changes gLabPcScreen, further frames only move the widgets. The
            // entered sub-screen's own update is never run from here.
            if (gLabPcScreen == LAB_PC_SCREEN_SELECT) {
                LabPc_SelectUpdate();
            }
            LabLib_UpdateWidgets();
        }
        gPadStates[0].pressed = 0;
    }
    // Frames until the select screen is idle with its help panel open; how many.
    static int UntilIdle() {
        int n = 0;
        // Being idle is not enough, since the help panel may still be opening. The limit of 200
        // makes a screen that never settles fail the later expectations instead of hanging.
        while (!(LabPc_IsSelectIdle() != 0 && gLabPcPanels[0].state == LAB_WIDGET_OPEN) && n < 200) {
            Frames(1);
            ++n;
        }
        return n;
    }

    LabStorageCartlink mCartlinkTable{};
    // The game's heap from here on, with room for the arranging screens' pools.
    FrameList mFrame{0x10000, 0x80000};
};

TEST_F(LabPcSelect, FadesAndSlidesFollowTheVideoRate) {
    struct Case {
        int fps;
        int fade;
        int banner;
        int side;
        int leaving;
    };
    for (const Case& c : {Case{60, 9, 10, 50, 48}, Case{50, 7, 12, 60, 58}}) {
        Video_SetFramesPerSecondForTests(c.fps);
        LabPc_SelectEnter(LAB_PC_SCREEN_LEAVE);
        // The fade and both speeds are checked before any frame runs, so they must already follow
        // from the rate set ahead of the entry.
        EXPECT_EQ(LabPc_FadeFrames(), c.fade);
        EXPECT_EQ(gLabPcBannerSpeed, c.banner);
        EXPECT_EQ(gLabPcSideSpeed, c.side);
        Frames(1);
        // Both rates start at the same place: 6 steps of 10 and 5 steps of 12 each make 60.
        EXPECT_EQ(gLabPcBannerOffset, 60) << "68 rounded down to the speed";
        // That is 6 frames at speed 10 or 5 at speed 12, enough to bring the banner in. The side
        // column starts only then, still at its full 300.
        Frames(60 / c.banner);
        EXPECT_EQ(gLabPcSelectState, 2u) << c.fps;
        EXPECT_EQ(gLabPcSideOffset, 300);
        UntilIdle();
        Frames(1, 0x4000);
        // Leaving uses a slower side speed than entering: 48 against 50 at 60 frames, 58 against
        // 60 at 50.
        EXPECT_EQ(gLabPcSideSpeed, c.leaving);
        for (int i = 0; i < 60 && gLabPcScreen != LAB_PC_SCREEN_LEAVE; ++i) {
            Frames(1);
        }
        EXPECT_EQ(gLabPcScreen, static_cast<std::uint32_t>(LAB_PC_SCREEN_LEAVE)) << c.fps;
        EXPECT_EQ(gLabPcBannerOffset, LAB_PC_BANNER_HIDDEN);
        EXPECT_EQ(sSelectCues, (std::vector<std::int32_t>{303, 304, 86, 306, 305})) << c.fps;
        // Emptied so the second rate is compared with its own five cues and not with ten.
        sSelectCues.clear();
        LabPanel_FreeSet();
    }
}

TEST_F(LabPcSelect, ChoosingASubScreenComesBackToTheChosenOption) {
    // A sub-screen that hands straight back.
    gLabPcSubScreens[3] = {[] {
                               // The argument tells where the player comes from. With 3 the banner
                               // stays in place, while LAB_PC_SCREEN_LEAVE makes the banner slide
                               // in as well.
                               LabPc_SelectEnter(3);
                               gLabPcScreen = LAB_PC_SCREEN_SELECT;
                           },
                           nullptr, nullptr};
    LabPc_SelectEnter(LAB_PC_SCREEN_LEAVE);
    UntilIdle();
    // The first press wraps from option 0 to 4, the second goes on to 3.
    Frames(1, 0x0800);
    Frames(1, 0x0800);
    EXPECT_EQ(gLabPcCursor, 3) << "up wraps to the last options";
    Frames(3, 0x8000);
    EXPECT_EQ(gLabPcSelectState, 3u) << "the help panel closes first";
    EXPECT_EQ(gLabPcChosen, 3u);
    for (int i = 0; i < 40 && gLabPcSelectState != 4; ++i) {
        Frames(1);
    }
    EXPECT_EQ(gLabPcSideOffset, LAB_PC_SIDE_HALF);
    Frames(2);
    // The screen number was SELECT before the choice too, so it proves little alone. The return
    // shows in the state going from 4 back to 2 with the banner offset at 0.
    EXPECT_EQ(gLabPcScreen, static_cast<std::uint32_t>(LAB_PC_SCREEN_SELECT));
    Frames(1);
    EXPECT_EQ(gLabPcSelectState, 2u) << "only the side column slides in again";
    EXPECT_EQ(gLabPcBannerOffset, 0);
    UntilIdle();
    EXPECT_EQ(gLabPcCursor, 3);
    // The screen was entered twice, yet 303 and 304 appear once: coming back does not repeat them.
    EXPECT_EQ(sSelectCues, (std::vector<std::int32_t>{303, 304, 307, 306}));
}

TEST_F(LabPcSelect, TheArrangingOptionsEnterTheirScreens) {
    struct Case {
        int downs;
        std::uint32_t screen;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}}) {
        LabPc_SelectEnter(LAB_PC_SCREEN_LEAVE);
        UntilIdle();
        // Moves by presses until the cursor stands on the option, with a frame free of input after
        // each press.
        while (gLabPcCursor != c.downs) {
            Frames(1, 0x0400);
            Frames(1);
        }
        Frames(3, 0x8000);
        for (int i = 0; i < 80 && gLabPcScreen == LAB_PC_SCREEN_SELECT; ++i) {
            Frames(1);
        }
        // An ASSERT, because the branches below call the exit of one particular screen and need
        // that screen to have been entered.
        ASSERT_EQ(gLabPcScreen, c.screen);
        // Option numbers and screen numbers coincide, so the number picks the model pointer to
        // check. The screen is then left at once through its own exit, without running a frame of
        // it.
        if (c.screen == 0) {
            ASSERT_NE(gLabListScreen, nullptr);
            LabListScreen_OnExit();
        } else if (c.screen == 1) {
            ASSERT_NE(gLabMonScreen, nullptr);
            LabMonScreen_OnExit();
        } else if (c.screen == 2) {
            ASSERT_NE(gLabBoxScreen, nullptr);
            LabBoxScreen_OnExit();
        } else if (c.screen == 3) {
            ASSERT_NE(gLabItemScreen, nullptr);
            LabItemScreen_OnExit();
        } else {
            ASSERT_NE(gLabMailScreen, nullptr);
            LabMailScreen_OnExit();
        }
        EXPECT_EQ(gLabPcScreen, static_cast<std::uint32_t>(LAB_PC_SCREEN_SELECT)) << "leaving comes back";
        LabPanel_FreeSet();
        LabPc_ResetScreenForTests();
    }
}

TEST_F(LabPcSelect, FirstGenerationCartridgesSkipMailAndEveryoneIsAVeteran) {
    UseGame(1);
    LabPc_SelectEnter(LAB_PC_SCREEN_LEAVE);
    // The option is already disabled on entry, so the game has to be chosen before
    // LabPc_SelectEnter.
    EXPECT_EQ(gLabPcDisabled.inUse, 1u);
    EXPECT_EQ(gLabPcVeteran, 1);
    UntilIdle();
    Frames(1, 0x0800);
    // Up from 0 would land on 4, which is disabled, so the cursor goes on to 3. Down from 3 passes
    // 4 in the same way and wraps to 0.
    EXPECT_EQ(gLabPcCursor, 3) << "up from the first option skips MAIL";
    Frames(1, 0x0400);
    EXPECT_EQ(gLabPcCursor, 0) << "and so does down";
    LabPanel_FreeSet();

    UseGame(5);
    // The two sides of the limit: 149 owned species are not enough, 150 are. The first-generation
    // case above passed with none owned.
    for (const auto& [owned, veteran] : {std::pair{149, 0}, std::pair{150, 1}}) {
        sOwnedSpecies = owned;
        LabPc_SelectEnter(LAB_PC_SCREEN_LEAVE);
        EXPECT_EQ(gLabPcVeteran, veteran) << owned;
        EXPECT_EQ(gLabPcDisabled.inUse, 0u);
        LabPanel_FreeSet();
    }
}

} // namespace
} // namespace KorvaneTest
