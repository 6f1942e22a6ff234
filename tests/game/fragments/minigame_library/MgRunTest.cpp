// A test mini-game on the run pattern, stepped frame by frame with scripted controllers and fades:
// the opening screen's Start and B in single and series games, play ending in the results, playing
// again and the demo's exit by controller 1; the game's countdown step, frame counter, opening
// figures and clear colour.

#include "MgRunSetUp.h"
#include "MgScreenFixture.h"

#include "game/core/EffectPhases.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// The tally of hook calls, reached through the run's user pointer. It flows from the hooks to the
// test except for endPlay, which a test sets so that the next play step returns 1 and play ends.
struct RunCalls {
    int placed = 0;
    int reset = 0;
    int played = 0;
    int counted = 0;
    std::vector<std::int32_t> countStates;
    // The state and next state of each end step.
    std::vector<std::pair<std::int32_t, std::int32_t>> endSteps;
    bool endPlay = false;
};

// The hooks capture nothing, so the run is their way to the tally. It works once Begin has set
// user, which the clearing in MgBeginRun leaves empty.
RunCalls& Calls(MgRun* run) {
    return *static_cast<RunCalls*>(run->user);
}

class MgRunTest : public MgScreenTest {
  protected:
    MgRunTest() {
        mGame.tag = 0x4D59524D;
        mGame.layout = 97;
        mGame.placePlayers = [](MgRun* run) { Calls(run).placed += 1; };
        mGame.reset = [](MgRun* run) { Calls(run).reset += 1; };
        mGame.playStep = [](MgRun* run) {
            Calls(run).played += 1;
            return Calls(run).endPlay ? 1 : 0;
        };
        mGame.winners = [](MgRun*, std::int32_t flags[4], std::int32_t*) { flags[2] = 1; };
        mGame.endStep = [](MgRun* run) { Calls(run).endSteps.emplace_back(run->state, run->next); };
        mGame.countStep = [](MgRun* run) {
            Calls(run).counted += 1;
            Calls(run).countStates.push_back(MgCount_GetState());
        };
    }
    ~MgRunTest() override {
        gPadStates[0] = PadState{};
        gMgPauseState = nullptr;
    }
    // The library set-ups of the entry, without its screen and buffers (the fixture's are used).
    void Begin(std::uint8_t kind) {
        // The session is filled in before the set-ups receive it; user follows them, as MgBeginRun
        // replaces the whole run.
        mSession->kind = kind;
        mSession->humans = 1;
        MgBeginRun(mRun, &mGame, mSession.get());
        mRun.user = &mCalls;
    }
    // One frame with the buttons both newly pressed and held on the first controller. The pad is
    // cleared afterwards, so a press lasts a single step and a plain Step() means no input.
    void Step(std::uint16_t pressed = 0) {
        gPadStates[0].pressed = pressed;
        gPadStates[0].held = pressed;
        MgRun_Step(&mRun);
        gPadStates[0] = PadState{};
    }

    MgRunGame mGame{};
    MgRun mRun{};
    RunCalls mCalls;
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

TEST_F(MgRunTest, TheOpeningScreensStartSetsTheGameUpAndBLeavesOnlyASingleGame) {
    struct Case {
        std::uint8_t kind;
        std::uint16_t button;
        std::int32_t state, next, outcome;
    };
    const Case cases[] = {
        {0, PAD_BUTTON_B, MG_RUN_FADE_OUT, MG_RUN_LEAVE, MG_OUTCOME_LEFT},
        {1, PAD_BUTTON_B, MG_RUN_OPENING, MG_RUN_FADE_IN, MG_OUTCOME_UNSET},
        {0, PAD_BUTTON_START, MG_RUN_SET_UP, MG_RUN_FADE_IN, MG_OUTCOME_UNSET},
        {1, PAD_BUTTON_START, MG_RUN_SET_UP, MG_RUN_FADE_IN, MG_OUTCOME_UNSET},
    };
    // A Start row has to come last: the checks after the loop carry on from its MG_RUN_SET_UP.
    // Each row begins its own run, but the fade state is global and is set again for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.kind} << " " << c.button);
        Begin(c.kind);
        Screen_SetFadeState(SCREEN_FADE_IN);
        Step();
        EXPECT_EQ(mRun.state, MG_RUN_FADE_IN) << "the fade-in still runs";
        EXPECT_NE(mRun.drawFlags & MG_RUN_DRAW_OPENING, 0u);
        Screen_SetFadeState(SCREEN_FADE_CLEAR);
        Step();
        ASSERT_EQ(mRun.state, MG_RUN_OPENING);
        Step(c.button);
        EXPECT_EQ(mRun.state, c.state);
        EXPECT_EQ(mRun.next, c.next);
        EXPECT_EQ(mRun.outcome, c.outcome);
        if (c.state != MG_RUN_OPENING) {
            EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_OUT);
        }
    }
    // Behind the cover the players are placed and the countdown starts with the fade-in.
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    // Begin does not reset the tally, so the count is compared with the one just before the step,
    // not with a fixed number.
    const int placed = mCalls.placed;
    Step();
    EXPECT_EQ(mCalls.placed, placed + 1);
    EXPECT_EQ(mRun.state, MG_RUN_COUNTDOWN);
    Step();
    EXPECT_EQ(mRun.drawFlags & MG_RUN_DRAW_OPENING, 0u) << "the countdown clears the opening screen";
}

TEST_F(MgRunTest, PlayRunsUnderThePauseMenuEndsInTheResultsAndPlayingAgainReturnsToTheOpening) {
    Begin(0);
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    mRun.state = MG_RUN_PLAY;
    Step();
    EXPECT_EQ(mCalls.played, 1);
    Step(PAD_BUTTON_START);
    EXPECT_EQ(MgPause_IsOpen(), 1);
    Step();
    EXPECT_EQ(mCalls.played, 1) << "no play while the menu is open";
    Step(PAD_BUTTON_START);
    mCalls.endPlay = true;
    // Play need not resume on the step that closes the menu, so the loop allows five. It stops at
    // the first step that leaves play, before the results are stepped.
    for (int f = 0; f < 5 && mRun.state == MG_RUN_PLAY; ++f) {
        Step();
    }
    EXPECT_EQ(mRun.state, MG_RUN_RESULTS);

    // Play again: the fade to black ends in the opening screen with the game reset, no outcome.
    MgRun_FadeOutTo(&mRun, MG_RUN_FADE_IN, 0, 10);
    Step();
    EXPECT_EQ(mRun.state, MG_RUN_FADE_OUT);
    // The fade's progress is scripted: the run waits in MG_RUN_FADE_OUT and moves to its next
    // state on the step that finds the screen covered.
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    Step();
    EXPECT_EQ(mRun.state, MG_RUN_FADE_IN);
    EXPECT_EQ(mCalls.reset, 1);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_IN);
    EXPECT_EQ(mRun.outcome, MG_OUTCOME_UNSET);
}

TEST_F(MgRunTest, QuittingFromThePauseMenuLeavesWithItsOutcomeAndASeriesGameEndsWhenItsResultsClose) {
    struct Case {
        std::int32_t state;
        std::uint16_t move;
        std::int32_t outcome;
    };
    // One move and then A choose a menu entry. From the countdown 0x0400 ends in MG_OUTCOME_LEFT,
    // from play 0x0800 in MG_OUTCOME_OTHER_EXIT; both go through the fade-out with MG_RUN_LEAVE
    // next.
    for (const Case& c : {Case{MG_RUN_COUNTDOWN, 0x0400, MG_OUTCOME_LEFT}, Case{MG_RUN_PLAY, 0x0800, MG_OUTCOME_OTHER_EXIT}}) {
        SCOPED_TRACE(c.state);
        Begin(0);
        Screen_SetFadeState(SCREEN_FADE_CLEAR);
        mRun.state = c.state;
        Step(PAD_BUTTON_START);
        ASSERT_EQ(MgPause_IsOpen(), 1);
        Step(c.move);
        Step(PAD_BUTTON_A);
        EXPECT_EQ(mRun.state, MG_RUN_FADE_OUT);
        EXPECT_EQ(mRun.next, MG_RUN_LEAVE);
        EXPECT_EQ(mRun.outcome, c.outcome);
    }

    // A series game of computers: the results close by themselves, and no after-game menu follows.
    Begin(1);
    mSession->humans = 0;
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    mRun.state = MG_RUN_PLAY;
    mCalls.endPlay = true;
    Step();
    ASSERT_EQ(mRun.state, MG_RUN_RESULTS);
    // No button is pressed here. The bound of 600 steps turns results that never close into a
    // failed check rather than an endless loop.
    for (int f = 0; f < 600 && mRun.state == MG_RUN_RESULTS; ++f) {
        Step();
    }
    EXPECT_EQ(mRun.state, MG_RUN_FADE_OUT);
    EXPECT_EQ(mRun.next, MG_RUN_LEAVE);
    EXPECT_EQ(mRun.outcome, MG_OUTCOME_SERIES_DONE);
}

TEST_F(MgRunTest, InDemoPlayAOnTheFirstControllerEndsTheGameWithOutcomeThree) {
    Begin(MG_KIND_DEMO);
    MgDemo_Start(&mRun.demo, 20);
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    mRun.state = MG_RUN_PLAY;
    Step();
    Step(PAD_BUTTON_A);
    // A starts the fade without leaving yet; the run reaches MG_RUN_LEAVE on the step that finds
    // the screen covered.
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_OUT);
    EXPECT_NE(mRun.state, MG_RUN_LEAVE);
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    Step();
    EXPECT_EQ(mRun.state, MG_RUN_LEAVE);
    EXPECT_EQ(mRun.outcome, MG_OUTCOME_DEMO_ENDED);
}

TEST_F(MgRunTest, TheCountdownStepRunsUnlessPausedAndTheFrameCounterRestartsWithTheResults) {
    Begin(0);
    // The countdown is started after Begin because MgBeginRun calls MgCount_Init.
    MgCount_Start();
    mRun.state = MG_RUN_COUNTDOWN;
    // While the screen still fades in, Start opens no menu and the game steps all the same.
    Screen_SetFadeState(SCREEN_FADE_IN);
    Step(PAD_BUTTON_START);
    EXPECT_EQ(MgPause_IsOpen(), 0);
    EXPECT_EQ(mCalls.counted, 1);
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    Step(PAD_BUTTON_START);
    ASSERT_EQ(MgPause_IsOpen(), 1);
    const std::int32_t held = gMgCountState->ticks;
    Step();
    EXPECT_EQ(mCalls.counted, 1) << "the game stands still under the menu";
    EXPECT_EQ(gMgCountState->ticks, held) << "and so does the countdown";
    Step(PAD_BUTTON_START);
    // Four steps have run by now: two with Start, one under the menu and one with the Start that
    // closes it. The loop adds its own, so 100 more would leave steps at 104, and frame must have
    // reached the same number.
    int steps = 4;
    for (; steps < 200 && mRun.state == MG_RUN_COUNTDOWN; ++steps) {
        Step();
    }
    ASSERT_EQ(mRun.state, MG_RUN_PLAY);
    // The step of the countdown's last frame ran before play began.
    EXPECT_EQ(mCalls.countStates.back(), MG_COUNT_LAST_STEP);
    const int counted = mCalls.counted;
    EXPECT_EQ(mRun.frame, steps) << "one a step, paused or not";
    mCalls.endPlay = true;
    // The step that ends play also restarts the counter, so the results begin at 0 and their first
    // step makes it 1.
    Step();
    ASSERT_EQ(mRun.state, MG_RUN_RESULTS);
    EXPECT_EQ(mRun.frame, 0);
    EXPECT_EQ(mCalls.counted, counted) << "no countdown step in play";
    Step();
    EXPECT_EQ(mRun.frame, 1);
}

TEST_F(MgRunTest, TheOpeningFiguresMoveOnlyOnTheOpeningScreenAndBehindItsFadeOut) {
    // Static so that the captureless callback can reach it, and set to 0 separately because the
    // initializer runs once per process.
    static int moves = 0;
    moves = 0;
    MgObj slot{};
    MgObjPool figures{};
    MgObj_InitPool(&figures, &slot, 1);
    ASSERT_NE(MgObj_Alloc(&figures, [] { moves += 1; }), nullptr);
    Begin(0);
    mRun.figures = &figures;
    Screen_SetFadeState(SCREEN_FADE_IN);
    Step();
    EXPECT_EQ(moves, 0) << "not while the opening fades in";
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    Step();
    ASSERT_EQ(mRun.state, MG_RUN_OPENING);
    Step();
    EXPECT_EQ(moves, 1);
    Step(PAD_BUTTON_START);
    EXPECT_EQ(moves, 2);
    ASSERT_EQ(mRun.state, MG_RUN_SET_UP);
    Step();
    EXPECT_EQ(moves, 3);
    // The covered step brings the fourth move: it still belongs to the opening screen though it
    // ends in the countdown. The step after it adds none, so moves stays at 4.
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    Step();
    ASSERT_EQ(mRun.state, MG_RUN_COUNTDOWN);
    Step();
    EXPECT_EQ(moves, 4) << "the figures go with the opening screen";
    MgObj_DestroyPool(&figures);
}

TEST_F(MgRunTest, TheEndStepRunsUnderTheAfterGameMenuAndThroughTheFadeOutThatFollows) {
    using Steps = std::vector<std::pair<std::int32_t, std::int32_t>>;
    Begin(0);
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    mRun.state = MG_RUN_PLAY;
    mCalls.endPlay = true;
    Step();
    ASSERT_EQ(mRun.state, MG_RUN_RESULTS);
    Step();
    EXPECT_EQ(mCalls.endSteps, Steps{}) << "not in play or the results";
    mRun.state = MG_RUN_END_MENU;
    Step();
    // A plays again: the menu's step, then the fade-out's toward the opening until it covers.
    Step(PAD_BUTTON_A);
    ASSERT_EQ(mRun.state, MG_RUN_FADE_OUT);
    Step();
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    Step();
    ASSERT_EQ(mRun.state, MG_RUN_FADE_IN);
    Step();
    // One pair a step: the plain menu step, the A step, the fade-out step and the covered step.
    // The A step still records MG_RUN_END_MENU and the covered one MG_RUN_FADE_OUT, so the hook
    // sees the state from before that step's change. The last step, in MG_RUN_FADE_IN, adds
    // nothing.
    EXPECT_EQ(mCalls.endSteps, (Steps{{MG_RUN_END_MENU, MG_RUN_FADE_IN},
                                      {MG_RUN_END_MENU, MG_RUN_FADE_IN},
                                      {MG_RUN_FADE_OUT, MG_RUN_FADE_IN},
                                      {MG_RUN_FADE_OUT, MG_RUN_FADE_IN}}));
}

TEST_F(MgRunTest, TheFrameIsClearedToTheGamesColourAndTheEffectClockStandsStillUnderThePauseMenu) {
    mGame.clearColour = 0x0401;
    Begin(0);
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    mRun.state = MG_RUN_PLAY;
    // The clock is 16 bits wide, so the expected value is cast to wrap with it: 65535 + 1 is 0.
    const std::uint16_t clock = gEffectClock;
    Mark();
    MgRun_DrawFrame(&mRun);
    const std::vector<DisplayCommand> fills = OpsOf(Written(), 0xF7);
    ASSERT_FALSE(fills.empty());
    // A fill colour holds two 16-bit pixels, so 0x0401 stands in both halves of the word.
    EXPECT_EQ(fills.front().w1, 0x04010401u);
    EXPECT_EQ(gEffectClock, static_cast<std::uint16_t>(clock + 1));
    Step(PAD_BUTTON_START);
    ASSERT_EQ(MgPause_IsOpen(), 1);
    MgRun_DrawFrame(&mRun);
    EXPECT_EQ(gEffectClock, static_cast<std::uint16_t>(clock + 1));
}

} // namespace
} // namespace KorvaneTest
