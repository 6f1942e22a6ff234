// The round screen's step machine over screens of the test's own, frame by frame with the first
// pad's buttons set by the test and the cues logged: the line-up's and the result's way to idle,
// the reveal wait at either video rate, the result menu with its disabled options and continues,
// and the suspend question.

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/round_flow/RoundScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Each test builds a round screen, starts it and then advances RoundSeq_Step frame by frame,
// comparing step numbers, the result, the continues and the cues with expected values. The fixture
// points the game's global hooks at its own members: the screen reads mState and mBlock, suspend
// saves land in mSaves and cues in this list. Screen has to come first, since it wipes
// gRoundScreen; Frame and RunTo then act on that one global. Two tests set the step by hand after
// Screen, to begin at the menu or at the question.
std::vector<std::int32_t> sSeqCues;
std::int32_t sSeqFix;
std::int32_t sSeqLog;

constexpr std::uint16_t kA = 0x8000, kUp = 0x0800, kDown = 0x0400;

class RoundSequence : public ::testing::Test {
  protected:
    RoundSequence() {
        Round_ResetForTests();
        sSeqCues.clear();
        Sound_SetCueListenerForTests([](std::int32_t cue) { sSeqCues.push_back(cue); });
        Video_SetFramesPerSecondForTests(60);
        mFakes.saveSuspend = [this](std::int32_t next, std::int32_t continues) { mSaves.emplace_back(next, continues); };
        Game::Round::SetScreenFakesForTests(&mFakes);
        // Both hooks read the file-level values at each call, so a case can change the fix or the
        // log after the application is installed.
        mApp.Enh_GetContinueGlitchFix = [] { return sSeqFix; };
        mApp.Enh_LogEnabled = [] { return sSeqLog; };
        Game_InstallApplication(&mApp);
        sSeqFix = 0;
        sSeqLog = 0;
        // The menu test writes the same 0xFF into the first two bytes for its rows without a
        // suspended record, so each test starts with none.
        std::memset(mState.continueHeader, 0xFF, sizeof mState.continueHeader);
        mState.block = &mBlock;
        // Side 0 belongs to player 0 and side 1 to the computer; mBlock below repeats this seating
        // in its flat list of four slots.
        for (int s = 0; s < 2; ++s) {
            mState.side[s].players = 1;
            mState.side[s].slot[0] = s == 0 ? 0 : MATCH_PLAYER_COMPUTER;
            mState.side[s].slot[1] = MATCH_PLAYER_NONE;
        }
        mBlock.slot[0] = 0;
        mBlock.slot[1] = MATCH_PLAYER_COMPUTER;
        mBlock.slot[2] = mBlock.slot[3] = MATCH_PLAYER_NONE;
        // Phases of a few frames keep a whole run inside RunTo's limit of 400 frames and let the
        // menu open in the nine frames its test waits.
        gRoundTimings.messageTime = 5;
        gRoundTimings.holdLimit = 3;
        gRoundTimings.lineupDelay = 2;
        gRoundTimings.finaleFadeIn = 2;
        gRoundTimings.finalePulse = 4;
        gRoundTimings.finaleFadeOut = 2;
        gRoundTimings.resultFadeIn = 2;
        gRoundTimings.resultPulse = 4;
        gRoundTimings.resultFadeOut = 2;
        gRoundTimings.menuCloseWait = 2;
        gRoundLeaveFrames = 4;
        gRoundMoveFrames = 4;
    }
    // The fakes and the application are members that die right after this body, so the global
    // pointers to them are taken back here. The pad and the round globals outlive the test and are
    // cleared for the next one.
    ~RoundSequence() override {
        Game::Round::SetScreenFakesForTests(nullptr);
        Sound_SetCueListenerForTests(nullptr);
        Game_InstallApplication(nullptr);
        Video_SetFramesPerSecondForTests(0);
        std::memset(PadStatePtrs[0], 0, sizeof *PadStatePtrs[0]);
        Round_ResetForTests();
    }

    // A screen of the kind over the test's state with these panels, started.
    void Screen(std::uint16_t kind, std::uint16_t flags, const std::vector<std::pair<int, int>>& panels) {
        RoundScreen& screen = gRoundScreen;
        // Wipes what an earlier case left, so one test can build several screens in turn; state,
        // kind and flags have to be set after it.
        std::memset(&screen, 0, sizeof screen);
        screen.state = &mState;
        screen.kind = kind;
        screen.flags = static_cast<std::uint16_t>(ROUND_FLAG_ACTIVE | flags);
        for (const auto& [type, index] : panels) {
            // A page panel of index 0 gives a count of 1. With several pages the last one listed
            // decides the count.
            if (type == ROUND_PANEL_PAGE) {
                screen.pageCount = static_cast<std::int16_t>(index + 1);
            }
            RoundScreen_CreatePanel(&screen, type, index);
        }
        ASSERT_EQ(RoundScreen_Start(), 1);
    }

    // One frame with the buttons newly pressed.
    void Frame(std::uint16_t buttons = 0) {
        // The press lasts for one step: both words are zeroed after it, so a following Frame
        // without an argument sees no button.
        PadStatePtrs[0]->pressed = buttons;
        PadStatePtrs[0]->repeated = buttons;
        RoundSeq_Step();
        PadStatePtrs[0]->pressed = 0;
        PadStatePtrs[0]->repeated = 0;
    }

    // Frames until the step is reached (at most limit); the steps passed through.
    std::vector<int> RunTo(int step, int limit = 400) {
        // The starting step heads the list, and a step is added when it differs from the last
        // entry, so one that lasts many frames appears once. If the limit runs out, the list ends
        // on another step than the one asked for, which is what the callers' comparisons catch.
        std::vector<int> steps{gRoundScreen.step};
        for (int i = 0; i < limit && gRoundScreen.step != step; ++i) {
            Frame();
            if (gRoundScreen.step != steps.back()) {
                steps.push_back(gRoundScreen.step);
            }
        }
        return steps;
    }

    RoundRecord mBlock{};
    RoundState mState{};
    GameApplication mApp{};
    Game::Round::ScreenFakes mFakes;
    std::vector<std::pair<std::int32_t, std::int32_t>> mSaves;
};

// Three quarters of a second are 45 frames at 60 per second and 37.5 at 50, where the count
// expected is the next whole frame, 38.
TEST_F(RoundSequence, TheRevealWaitIsThreeQuartersOfASecondAtEitherRate) {
    for (const auto& [fps, frames] : {std::pair{60, 45}, std::pair{50, 38}}) {
        Video_SetFramesPerSecondForTests(fps);
        Screen(ROUND_SCREEN_LINEUP, 0, {{ROUND_PANEL_MODE_BANNER, 0}});
        int n = 0;
        // The frame that leaves step 1 is counted too. The bound of 100 turns a screen that stays
        // there into a failed comparison instead of an endless loop.
        while (gRoundScreen.step == 1 && n < 100) {
            Frame();
            ++n;
        }
        EXPECT_EQ(n, frames) << fps;
    }
}

TEST_F(RoundSequence, TheLineUpRevealsMessagesAndShowsTheTeamsToIdle) {
    std::uint8_t table[4] = {}; // a table without rows
    mState.table = reinterpret_cast<RoundTable*>(table);
    mState.lineupCount = 3;
    mBlock.round = 1;
    Screen(ROUND_SCREEN_LINEUP, ROUND_FLAG_REVEAL,
           {{ROUND_PANEL_PAGE, 0}, {ROUND_PANEL_MODE_BANNER, 0}, {ROUND_PANEL_ROUND_BANNER, 0}, {ROUND_PANEL_TEAM, 0},
            {ROUND_PANEL_TEAM, 1}, {ROUND_PANEL_MESSAGE, 0}});
    // The whole path is compared, so a step skipped, added or visited twice fails as well as a run
    // that does not reach idle.
    EXPECT_EQ(RunTo(0), (std::vector<int>{1, 2, 3, 4, 5, 19, 0}));
    EXPECT_EQ(RoundScreen_IsIdle(), 1);
    EXPECT_EQ(mState.result, 0) << "the line-up decides nothing";
    // Nothing empties the cue log after the constructor in this test, so the counts cover the run
    // from the start of the screen to idle.
    EXPECT_EQ(std::count(sSeqCues.begin(), sSeqCues.end(), 109), 1) << "the box grew once";
    EXPECT_EQ(std::count(sSeqCues.begin(), sSeqCues.end(), 112), 1) << "one pulse";
    EXPECT_EQ(std::count(sSeqCues.begin(), sSeqCues.end(), 104), 1) << "the opponent uncovered once";
    // This goes over the whole panel array, so slots in which no panel was created have to read
    // hidden too.
    for (const RoundPanel& panel : gRoundScreen.panels) {
        EXPECT_EQ(panel.life, ROUND_LIFE_HIDDEN) << panel.type;
    }
    EXPECT_EQ(mState.clearRect.on, 0) << "off again after the finale";
}

TEST_F(RoundSequence, TheResultsBranchesEndIdleWithTheirResult) {
    std::uint8_t table[4] = {}; // a table without rows
    // The rows with a table pass through 8, 9 and 11, the one without takes 10 instead. After 11
    // the banners row adds step 17 and the emblem row step 12, while the row that holds for A goes
    // straight to 19.
    struct Case {
        std::uint16_t mode;
        std::uint8_t outcome;
        std::uint16_t flags;
        bool table;
        std::vector<int> steps;
        std::int32_t result;
    } const cases[] = {
        {0x0100, 1, ROUND_FLAG_HOLD_FOR_A, true, {1, 7, 8, 9, 11, 19, 0}, 2},
        {0x0100, 2, 0, false, {1, 7, 10, 19, 0}, 0},
        {0x0600, 0, ROUND_FLAG_BANNERS, true, {1, 7, 8, 9, 11, 17, 19, 0}, 2},
        {0x0000, 0, ROUND_FLAG_EMBLEM, true, {1, 7, 8, 9, 11, 12, 19, 0}, 2},
    };
    for (const Case& c : cases) {
        mBlock.modeCode = c.mode;
        mBlock.outcome = c.outcome;
        mState.table = c.table ? reinterpret_cast<RoundTable*>(table) : nullptr;
        // The first case ends with 2 and the second expects 0, so a leftover result would fail the
        // second.
        mState.result = 0;
        Screen(ROUND_SCREEN_RESULT, c.flags,
               {{ROUND_PANEL_RESULT_TEAM, 0}, {ROUND_PANEL_RESULT_TEAM, 1}, {ROUND_PANEL_MESSAGE, 0},
                {ROUND_PANEL_EMBLEMS, 0}, {ROUND_PANEL_EMBLEMS, 1}, {ROUND_PANEL_MODE_BANNER, 0},
                {ROUND_PANEL_ROUND_BANNER, 0}});
        std::vector<int> steps{gRoundScreen.step};
        // RunTo presses nothing and would not answer a hold, hence this loop of its own. A comes
        // on every seventh frame, with six empty frames between presses.
        for (int i = 0; i < 600 && gRoundScreen.step != 0; ++i) {
            // A answers every hold.
            Frame(i % 7 == 6 ? kA : 0);
            if (gRoundScreen.step != steps.back()) {
                steps.push_back(gRoundScreen.step);
            }
        }
        EXPECT_EQ(steps, c.steps) << std::hex << c.mode << " outcome " << int{c.outcome};
        EXPECT_EQ(mState.result, c.result) << std::hex << c.mode;
    }
}

// The tables fill this by position, so the order of the fields matters. next is the step the
// sequence goes to after the choice, and moves counts the presses that really moved the cursor.
struct MenuCase {
    const char* name;
    std::int16_t continues;
    bool suspended;
    std::vector<std::uint16_t> keys;
    std::int32_t result;
    std::int16_t continuesAfter;
    std::size_t saves;
    int next;
    long moves;
};

TEST_F(RoundSequence, TheMenuSkipsDisabledOptionsSpendsContinuesAndSuspends) {
    // Kind 0 (mode group 2): go on, suspend and leave (needs a continue), quit.
    gRoundMenuOptions[0][0] = RoundMenuOption{0, 0, 10, 2, 50};
    // The fourth number is the result the option gives and the fifth its cue, which the checks
    // below rely on: 2 with 50, 7 with 51, 5 with 52.
    gRoundMenuOptions[0][1] = RoundMenuOption{0, 1, 11, 7, 51};
    gRoundMenuOptions[0][2] = RoundMenuOption{0, 0, 12, 5, 52};
    const MenuCase cases[] = {
        {"none left: down stays on the first", 0, false, {kDown, kA}, 2, 0, 0, 19, 0},
        {"none left: the disabled option bars the way to quit", 0, false, {kDown, kDown, kUp, kA}, 2, 0, 0, 19, 0},
        {"suspend writes at once", 1, false, {kDown, kA}, 7, 0, 1, 19, 1},
        {"suspend with a record asks", 1, true, {kDown, kA}, 7, 1, 0, 16, 1},
        {"quit", 1, false, {kDown, kDown, kA}, 5, 1, 0, 19, 2},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        mBlock.modeCode = 0x0200;
        mBlock.outcome = 0;
        mBlock.continuesLeft = c.continues;
        mState.result = 0;
        // A suspended row writes 0x02, 0x00, the two bytes of the mode code set above with the
        // high byte first.
        mState.continueHeader[0] = c.suspended ? 0x02 : 0xFF;
        mState.continueHeader[1] = c.suspended ? 0x00 : 0xFF;
        mSaves.clear();
        sSeqCues.clear();
        Screen(ROUND_SCREEN_RESULT, ROUND_FLAG_MENU | ROUND_FLAG_RECORD, {{ROUND_PANEL_MENU, 0}, {ROUND_PANEL_RECORD, 0}});
        // Begins at the menu directly, without playing the result steps before it.
        gRoundScreen.step = 14;
        for (int i = 0; i < 9; ++i) {
            Frame();
        }
        const RoundPanel* menu = RoundScreen_FindPanel(ROUND_PANEL_MENU, 0, gRoundScreen.panels, ROUND_SCREEN_PANELS);
        ASSERT_EQ(menu->life, ROUND_LIFE_SHOWN);
        // The keys go in on consecutive frames and each row ends with A, so the checks below see
        // the state right after the choice.
        for (const std::uint16_t key : c.keys) {
            Frame(key);
        }
        EXPECT_EQ(mState.result, c.result);
        EXPECT_EQ(mBlock.continuesLeft, c.continuesAfter);
        EXPECT_EQ(mSaves.size(), c.saves);
        if (c.saves != 0) {
            // The continue is spent before the save: with 1 left the count written is 0. When a
            // record already exists, nothing is spent or written until the question is answered.
            EXPECT_EQ(mSaves[0], std::make_pair(1, static_cast<std::int32_t>(c.continuesAfter))) << "won: the next round";
        }
        // Both outcomes pass through step 15 first; the question (16) or the way out (19) is
        // reached by the RunTo below.
        EXPECT_EQ(gRoundScreen.step, 15);
        EXPECT_NE(menu->flags & ROUND_PANEL_FLASH, 0) << "flashed on the choice";
        // A press that is refused is silent: down, down, up with no continues left gives no move
        // cue at all.
        EXPECT_EQ(std::count(sSeqCues.begin(), sSeqCues.end(), 1), c.moves) << "a cue for each move";
        EXPECT_EQ(sSeqCues.back(), 50 + (c.result == 7 ? 1 : c.result == 5 ? 2 : 0)) << "the option's own cue";
        EXPECT_EQ(RunTo(c.next).back(), c.next);
    }
}

TEST_F(RoundSequence, TheQuestionSuspendsOrGoesOnWithTheContinueFixAlone) {
    // The table is filled again in full, so this test does not depend on the menu test having run.
    gRoundMenuOptions[0][0] = RoundMenuOption{0, 1, 10, 2, 50};
    gRoundMenuOptions[0][1] = RoundMenuOption{0, 1, 11, 7, 51};
    gRoundMenuOptions[0][2] = RoundMenuOption{0, 0, 12, 5, 52};
    struct Case {
        const char* name;
        // This is the button pressed before A, not an index: 0 leaves the cursor on the first row,
        // kDown takes it to the second.
        std::uint16_t row;
        std::int32_t fix, log;
        std::int16_t continues;
        std::int32_t result;
        std::int16_t after;
        std::size_t saves;
        int next;
        const char* logged;
    } const cases[] = {
        {"row 0 suspends again", 0, 0, 0, 2, 7, 1, 1, 19, ""},
        {"row 1 without the fix", kDown, 0, 1, 2, 2, 2, 0, 18, ""},
        {"row 1 with the fix", kDown, 1, 0, 2, 2, 1, 0, 18, ""},
        {"row 1 with the fix and the log", kDown, 1, 1, 2, 2, 1, 0, 18,
         "[enh] continue w/o suspending: continues left 1\n"},
        {"row 1 with the fix and none left", kDown, 1, 0, 0, 2, 0, 0, 18, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sSeqFix = c.fix;
        sSeqLog = c.log;
        mBlock.modeCode = 0x0200;
        mBlock.continuesLeft = c.continues;
        // Starts from the suspend result 7, so going on has to change it to 2 while suspending
        // again keeps it.
        mState.result = 7;
        mState.continueHeader[0] = 0x02;
        mState.continueHeader[1] = 0x00;
        mSaves.clear();
        sSeqCues.clear();
        Screen(ROUND_SCREEN_RESULT, ROUND_FLAG_MENU, {{ROUND_PANEL_MENU, 0}, {ROUND_PANEL_CONTINUE, 0}});
        RoundPanel* menu = RoundScreen_FindPanel(ROUND_PANEL_MENU, 0, gRoundScreen.panels, ROUND_SCREEN_PANELS);
        // Puts the menu on its second option, the suspend one, as if it had just been chosen.
        menu->part.menu.cursor = 1;
        gRoundScreen.step = 16;
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
        EXPECT_EQ(sSeqCues.front(), 169);
        // Capturing starts once the question is open and ends before the comparison, so each case
        // sees just the text its own answer printed. The text is expected when fix and log are
        // both on.
        testing::internal::CaptureStderr();
        if (c.row != 0) {
            Frame(c.row);
        }
        Frame(kA);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged);
        EXPECT_EQ(mState.result, c.result);
        // With the fix, going on costs a continue, 2 to 1, but a count of 0 stays 0 and does not
        // go negative. Without it the 2 remain.
        EXPECT_EQ(mBlock.continuesLeft, c.after);
        EXPECT_EQ(mSaves.size(), c.saves);
        EXPECT_EQ(gRoundScreen.step, c.next);
        EXPECT_EQ(sSeqCues.back(), 167);
        EXPECT_NE(std::find(sSeqCues.begin(), sSeqCues.end(), c.row == 0 ? 131 : 147), sSeqCues.end());
        EXPECT_EQ(RunTo(0).back(), 0);
        // Going on through step 18 ends with a draw count of 0, suspending through 19 with 1.
        EXPECT_EQ(gRoundScreen.drawCount, c.next == 18 ? 0 : 1);
    }
}

} // namespace
} // namespace KorvaneTest
