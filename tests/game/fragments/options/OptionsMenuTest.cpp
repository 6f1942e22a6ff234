// The options screen's menu over a list of the test's own: the intro, the cursor that never wraps,
// the rows' choices and what they tell the port, leaving with and without the save dialog, and a
// stored sound choice past the row's choices.

#include "../../save/SaveFixture.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/fragments/options/Options.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Plays the options list frame by frame, feeding button masks to Options_UpdateMenu and then
// letting Options_UpdateWidgets advance the animations. One fixture installs an application whose
// lambdas capture nothing and so record into gMenuCalls; the other runs the reset over real save
// banks and compares the flash image. In both, Options_BuildList comes first, then
// Options_StartIntro, then idle frames until state 2, where the rows take input. The choice counts
// and the installed application outlast a single test, so the destructors put them back.
std::vector<std::string> gMenuCalls;
// Read by the application's lambda at each call, so a test sets it before Open to decide how many
// choices the announcer row gets.
int gAnnouncers = 1;

class OptionsMenu : public ::testing::Test {
  protected:
    OptionsMenu() {
        // Row 0 takes choices 0 to 2, which makes a stored 9 out of range.
        gOptionsChoiceCounts[0] = 3;
        mApp.Lang_TextLanguageCount = [] { return 8; };
        mApp.Lang_TextLanguageIndex = [] { return 0; };
        mApp.Lang_SetTextLanguageIndex = [](int32_t i) { gMenuCalls.push_back("text " + std::to_string(i)); };
        mApp.Lang_AnnouncerCount = [] { return gAnnouncers; };
        mApp.Lang_AnnouncerIndex = [] { return 1; };
        mApp.Lang_SetAnnouncerIndex = [](int32_t i) { gMenuCalls.push_back("announcer " + std::to_string(i)); };
        mApp.Subtitles_IsEnabled = [] { return 1; };
        mApp.Subtitles_SetEnabled = [](int32_t on) { gMenuCalls.push_back("subtitles " + std::to_string(on)); };
        Game_InstallApplication(&mApp);
    }
    ~OptionsMenu() override {
        // The installed application is a member of this fixture, so it is taken out while mApp
        // still exists.
        Game_InstallApplication(nullptr);
        std::memset(gOptionsChoiceCounts, 0, sizeof gOptionsChoiceCounts);
        gMenuCalls.clear();
        gAnnouncers = 1;
    }

    // The list built over the block, its intro run until the rows take input; the frames it took.
    int Open(std::uint8_t sound, std::uint8_t announcerOn) {
        mFlags[0] = sound;
        mFlags[1] = announcerOn;
        // An out-of-range sound enters as 0 while the block keeps its byte: Open(9, 1) gives an
        // entry value of 0 beside mFlags[0] == 9.
        mEntry = {0, static_cast<std::int16_t>(sound < 3 ? sound : 0), static_cast<std::int16_t>(announcerOn & 1)};
        Options_BuildList(&mScreen, &mEntry, mFlags);
        Options_StartIntro(&mScreen, 0);
        int frames = 0;
        // The bound of 200 ends the loop if the intro never finishes, and the returned count then
        // shows it.
        while (mScreen.menuState == 1 && frames < 200) {
            Frame(0, 0);
            ++frames;
        }
        return frames;
    }
    void Frame(std::uint16_t pressed, std::uint16_t repeated) {
        Options_UpdateMenu(&mScreen, pressed, repeated);
        Options_UpdateWidgets(&mScreen);
    }
    void Press(std::uint16_t button) { Frame(button, button); }
    // Gives up after 100 idle frames without failing, so a test that depends on the state has to
    // check it afterwards.
    void RunUntilState(int state) {
        for (int i = 0; i < 100 && mScreen.menuState != state; ++i) {
            Frame(0, 0);
        }
    }
    // Steps down only, so a row above the cursor is never reached: from row 5 the cursor can get
    // to 6, 2, 3 and 4, but not back to 1.
    void GoTo(std::int16_t row) {
        for (int i = 0; i < 8 && mScreen.cursorRow != row; ++i) {
            Press(PAD_BUTTON_D_DOWN);
        }
    }
    // The row must be in the list, since Options_FindWidget returns null for a widget it lacks and
    // the result is used unchecked.
    std::int16_t Choice(std::int16_t row) { return Options_FindWidget(&mScreen, OPTION_WIDGET_ROW, row)->choice; }

    GameApplication mApp{};
    OptionsScreen mScreen{};
    OptionsEntryValues mEntry{};
    std::uint8_t mFlags[16]{};
};

TEST_F(OptionsMenu, TheIntroShowsTheRowsInScreenOrderAndTheCursorNeverWraps) {
    EXPECT_LT(Open(1, 1), 60);
    EXPECT_EQ(mScreen.menuState, 2);
    EXPECT_NE(mScreen.flags & OPTIONS_INPUT, 0);
    EXPECT_EQ(mScreen.cursorRow, 0);
    Press(PAD_BUTTON_D_UP);
    EXPECT_EQ(mScreen.cursorRow, 0) << "row 0 is the top";
    std::vector<int> rows;
    // Seven rows need six steps; the seventh press pushes against the bottom, which is why 4
    // appears twice. The numbers are row ids, not positions on the screen.
    for (int i = 0; i < 7; ++i) {
        Press(PAD_BUTTON_D_DOWN);
        rows.push_back(mScreen.cursorRow);
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 5, 6, 2, 3, 4, 4})) << "row 4 is the bottom";
}

TEST_F(OptionsMenu, ChangingOnlyThePortsRowsLeavesWithoutTheDialog) {
    Open(1, 1);
    GoTo(5);
    Press(PAD_BUTTON_A);
    GoTo(6);
    Press(PAD_BUTTON_A);
    // Each press tells the port at once, text from 0 to 1 and subtitles from 1 to 0, so nothing is
    // left for the dialog to save.
    EXPECT_EQ(gMenuCalls, (std::vector<std::string>{"text 1", "subtitles 0"}));
    Press(PAD_BUTTON_B);
    EXPECT_EQ(mScreen.exitCode, OPTIONS_EXIT_LEAVE);
    // B also carries the cursor from row 6 to row 4.
    EXPECT_EQ(mScreen.cursorRow, 4);
}

TEST_F(OptionsMenu, ASoundChangeAsksAndDontSaveRestoresTheRowAtOnce) {
    Open(1, 1);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(Choice(0), 2);
    Press(PAD_BUTTON_B);
    EXPECT_EQ(mScreen.menuState, 9) << "the dialog comes in";
    EXPECT_EQ(mFlags[0], 2) << "committed into the working block";
    RunUntilState(10);
    ASSERT_EQ(mScreen.menuState, 10);
    EXPECT_EQ(mScreen.dialogChoice, 0);
    // The dialog opens on choice 0, save; one step down is choice 1, leaving without saving.
    Press(PAD_BUTTON_D_DOWN);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(mScreen.exitCode, OPTIONS_EXIT_LEAVE);
    EXPECT_EQ(Choice(0), 1) << "read back from the block as the pass began";
}

TEST_F(OptionsMenu, AfterTheRulesEditorChangedSomethingLeavingAlwaysAsks) {
    Open(0, 1);
    // Set after the list was built, and Options_UpdateMenu receives only the screen, so the screen
    // has to keep using mEntry itself rather than a copy.
    mEntry.rulesEdited = 1;
    Press(PAD_BUTTON_B);
    EXPECT_EQ(mScreen.menuState, 9);
    RunUntilState(10);
    Press(PAD_BUTTON_B);
    EXPECT_EQ(mScreen.menuState, 11) << "B is the third choice: back to the list";
    RunUntilState(2);
    EXPECT_EQ(mScreen.menuState, 2);
}

TEST_F(OptionsMenu, AStoredSoundChoicePastTheRowsChoicesReadsAsTheFirstAndIsKept) {
    Open(9, 1);
    EXPECT_EQ(Choice(0), 0);
    // With no row changed, B must not commit the displayed 0 over the stored 9.
    Press(PAD_BUTTON_B);
    EXPECT_EQ(mScreen.exitCode, OPTIONS_EXIT_LEAVE) << "nothing changed: no dialog";
    EXPECT_EQ(mFlags[0], 9) << "the stored byte stays until a choice is saved";
}

TEST_F(OptionsMenu, TheAnnouncerRowOffersOnAndOffOrEachLanguageAndOff) {
    struct Case {
        int languages;
        std::int16_t count;
        std::int16_t startChoice;
        std::vector<std::string> calls;
    };
    // One language gives on and off, so the press goes from 0 to off and tells nothing. Three
    // languages give choices 0 to 2 plus off at 3; the press goes from the current 1 to 2, which
    // is told, and the next press reaches off.
    const Case cases[] = {{1, 2, 0, {}}, {3, 4, 1, {"announcer 2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages);
        gAnnouncers = c.languages;
        // Cleared before Open, so a call made while building or during the intro would also fail
        // the comparison.
        gMenuCalls.clear();
        Open(0, 1);
        EXPECT_EQ(Options_ChoiceCount(1), c.count);
        EXPECT_EQ(Choice(1), c.startChoice) << "on: the current language";
        GoTo(1);
        Press(PAD_BUTTON_A);
        EXPECT_EQ(gMenuCalls, c.calls);
        // Stepping on to off tells the port nothing more.
        while (Choice(1) != c.count - 1) {
            Press(PAD_BUTTON_A);
        }
        EXPECT_EQ(gMenuCalls, c.calls);
    }
}

// Resetting asks twice; two yeses reset every bank, write them and read the rows from the fresh
// block.
class OptionsReset : public KorvaneTest::SaveTest {
  protected:
    OptionsReset() { gOptionsChoiceCounts[0] = 3; }
    ~OptionsReset() override { std::memset(gOptionsChoiceCounts, 0, sizeof gOptionsChoiceCounts); }

    void Frame(std::uint16_t pressed) {
        Options_UpdateMenu(&mScreen, pressed, pressed);
        Options_UpdateWidgets(&mScreen);
    }
    void RunUntilState(int state) {
        for (int i = 0; i < 100 && mScreen.menuState != state; ++i) {
            Frame(0);
        }
    }

    OptionsScreen mScreen{};
    OptionsEntryValues mEntry{};
    std::uint8_t mFlags[16]{};
};

TEST_F(OptionsReset, TwoYesesResetAndWriteEveryBank) {
    Format();
    ASSERT_NE(Save_EnsureAllBanksLoaded(), 0);
    std::uint8_t stored[SAVE_UNLOCK_FLAGS_SIZE]{};
    // Differs from the fresh block's 0, so the reset shows both in the row and in the flash image.
    stored[0] = 2;
    Save_SetUnlockFlags(stored);
    Save_SealRecord(20, 0);
    ASSERT_NE(Save_WriteAllBanks(), 0);
    Save_GetUnlockFlags(mFlags);
    mEntry = {0, 2, 0};
    Options_BuildList(&mScreen, &mEntry, mFlags);
    Options_StartIntro(&mScreen, 0);
    RunUntilState(2);
    // Five steps from row 0 pass 1, 5, 6 and 2 and end on 3, the reset row.
    for (int i = 0; i < 5; ++i) {
        Frame(PAD_BUTTON_D_DOWN);
    }
    ASSERT_EQ(mScreen.cursorRow, 3);
    Frame(PAD_BUTTON_A);
    RunUntilState(4);
    EXPECT_EQ(mScreen.answer, 1) << "no is offered first";
    // Yes is answer 0, above no, so each question needs a deliberate step up; pressing A twice
    // alone resets nothing.
    Frame(PAD_BUTTON_D_UP);
    Frame(PAD_BUTTON_A);
    EXPECT_EQ(mScreen.menuState, 5);
    EXPECT_EQ(mScreen.answer, 1) << "and again for the second question";
    Frame(PAD_BUTTON_D_UP);
    Frame(PAD_BUTTON_A);
    EXPECT_EQ(mScreen.menuState, 6);
    // Copied in state 6, before the frames that write the banks; taken any later it would already
    // hold the reset data.
    const std::vector<std::uint8_t> before = mFlash.image;
    RunUntilState(-1);
    EXPECT_EQ(mScreen.exitCode, OPTIONS_EXIT_RESET);
    EXPECT_EQ(mFlags[0], 0) << "the fresh block";
    EXPECT_EQ(Options_FindWidget(&mScreen, OPTION_WIDGET_ROW, 0)->choice, 0);
    EXPECT_NE(mFlash.image, before) << "the reset banks written over the stored choice";
}

} // namespace
