// Mini-game 10's set-up, data check, states and results over the library's screens with the test's
// table set and scripted controllers: the computer seats' levels and the drop level, the columns and
// timing by frame rate, the data a game needs to end, the opening screen's B and Start through the
// countdown and play to the results and a replay, the pause menu's exits, and the winner rule.

#include "Mg10Fixture.h"
#include "Mg10Tables.h"

#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/pulse_highlights/MgPulse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace KorvaneTest {
namespace {

// Three mixes of session level and human seats are run through the set-up. A computer seat's level
// is 4 minus the session level and a human seat's is 0, so session level 3 with humans = 0x1 gives
// 0, 1, 1, 1. The label is the seat number plus 1 for a computer and plus 5 for a human: 0x6 gives
// 1, 6, 7, 4.
TEST_F(Mg10Test, SeatsWithoutAHumanPlayAtFourLessTheSessionLevelAndTheLastSetsTheDrops) {
    Mg10Data& d = gMg10Data;
    // The two rate tables hold distinct numbers so that the expected rate also tells which entry
    // was read. The erase table has four entries and is read at drop level less one, the avoid
    // table has five and is read at the drop level itself: level 3 gives 13 and 23.
    const std::int32_t erase[4] = {11, 12, 13, 14};
    const std::int32_t avoid[5] = {20, 21, 22, 23, 24};
    std::copy(std::begin(erase), std::end(erase), d.eraseRates);
    std::copy(std::begin(avoid), std::end(avoid), d.avoidRates);
    struct Case {
        std::uint8_t level, humans;
        std::array<std::int32_t, 4> levels, labels;
        std::int32_t drops, allHuman;
    };
    const Case cases[] = {
        {3, 0x1, {0, 1, 1, 1}, {5, 2, 3, 4}, 1, 0},
        {0, 0x6, {4, 0, 0, 4}, {1, 6, 7, 4}, 4, 0},
        {1, 0xF, {0, 0, 0, 0}, {5, 6, 7, 8}, 3, 3},
    };
    // Indexed by drop level less one: the higher the drop level, the smaller the acceleration,
    // from 17 at level 1 to 8 at level 4.
    constexpr float kAccelerations[4] = {17.0f, 13.0f, 10.0f, 8.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.humans);
        mSession->level = c.level;
        mSession->humans = c.humans;
        Begin();
        const Mg10Game& g = gMg10;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(g.players[p].level, c.levels[p]) << p;
            EXPECT_EQ(g.players[p].hudLabel, c.labels[p]) << p;
        }
        EXPECT_EQ(g.dropLevel, c.drops);
        EXPECT_EQ(g.allHuman, c.allHuman);
        EXPECT_EQ(g.bombEraseRate, 10 + c.drops);
        EXPECT_EQ(g.bombAvoidRate, 20 + c.drops);
        EXPECT_FLOAT_EQ(g.acceleration, kAccelerations[c.drops - 1]);
        // With four humans there is no computer seat to be the ace, so it must be -1. With
        // computers present -1 is accepted too, but a seat that is named must have a level other
        // than 0.
        if (c.allHuman != 0) {
            EXPECT_EQ(g.ace, -1);
        } else if (g.ace >= 0) {
            EXPECT_NE(g.players[g.ace].level, 0) << "the ace is a computer seat";
        }
    }
}

// The set-up is repeated at 60 and 50 frames per second. The step, the acceleration and the row
// interval grow together by 1.4 at 50 (5.4 becomes 7.56), while the drop clock has a whole number
// of its own for each rate and the first row's time stays 10.
TEST_F(Mg10Test, TheColumnsStandOnTheirLanesAndTheRoundIsTimedByTheFrameRate) {
    const struct {
        std::int32_t fps;
        float dt, interval;
        std::int32_t clock;
    } cases[] = {{60, 1.0f, 5.4f, 39}, {50, 1.4f, 5.4f * 1.4f, 34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        SetFramesPerSecond(c.fps);
        Begin();
        const Mg10Game& g = gMg10;
        EXPECT_FLOAT_EQ(g.dt, c.dt);
        EXPECT_FLOAT_EQ(g.acceleration, 10.0f * c.dt);
        EXPECT_FLOAT_EQ(g.rowInterval, c.interval);
        EXPECT_FLOAT_EQ(g.dropClock, static_cast<float>(c.clock)) << "the wait, the start offset, less one";
        EXPECT_FLOAT_EQ(g.nextRowTime, 10.0f);
        EXPECT_EQ(g.remaining, 6);
        EXPECT_FLOAT_EQ(g.laneSpacing, 10.0f);
        EXPECT_FLOAT_EQ(g.catchLine, 110.0f);
        // Four lanes 160 apart and centred on 0: lane p stands at -240 + 160 * p.
        const float xs[4] = {-240.0f, -80.0f, 80.0f, 240.0f};
        for (int p = 0; p < 4; ++p) {
            EXPECT_FLOAT_EQ(g.creatures[p].position.x, xs[p]) << p;
            EXPECT_FLOAT_EQ(g.creatures[p].position.y, 40.0f) << p;
            EXPECT_EQ(g.players[p].pose, MG10_POSE_CENTRE) << p;
            EXPECT_EQ(g.players[p].target, -1) << p;
            EXPECT_EQ(g.drops[p][0].kind, MG10_FREE) << p;
        }
        EXPECT_FLOAT_EQ(g.guides[1].position.y, 90.0f);
        // The order is sorted in a copy, so the game's record stays as the set-up left it. After
        // sorting, entry i must be i, which a duplicate or a gap in the shuffle would break.
        std::array<std::int32_t, MG10_ORDER> order{};
        std::copy(std::begin(g.order), std::end(g.order), order.begin());
        std::sort(order.begin(), order.end());
        for (int i = 0; i < MG10_ORDER; ++i) {
            EXPECT_EQ(order[i], i) << "the order is a shuffle of 0..19";
        }
    }
    // Two different fall speeds: the interval parameter wins over the level's once it is not the
    // sentinel.
    gMg10Data.fallInterval = 3.0f;
    // The rate is still 50 from the last case, so the expected 3.0 also shows that the parameter
    // is taken as it stands: scaled by the step it would be 4.2.
    Begin();
    EXPECT_FLOAT_EQ(gMg10.rowInterval, 3.0f);
}

// A game that could not end is not entered.
TEST_F(Mg10Test, TheGameNeedsPatternsWithFruitForEveryKindAFallAScaleAndItsRows) {
    // Each row spoils one thing in a complete table set and gives the answer expected from the
    // data check. The limits are tried from both sides: a time step of 0.0035 is refused and
    // 0.0036 accepted, 999 rows are accepted and 1000 refused.
    const struct {
        const char* what;
        void (*change)();
        std::int32_t runs;
    } cases[] = {
        {"the table set", [] {}, 1},
        {"no patterns", [] { UseMg10Tables(6, 0); }, 0},
        {"a slot of the order missing", [] { gMg10Patterns[7] = nullptr; }, 0},
        {"a slot missing in table order", [] {
             // The same gap as in the case before, but with randomPatterns at 0 the data is
             // accepted: which slots must be filled depends on how the patterns are picked.
             gMg10Patterns[7] = nullptr;
             gMg10Data.randomPatterns = 0;
         }, 1},
        {"a kind that picks slots 40 and up", [] { gMg10Data.patternKinds[2][3] = 2; }, 0},
        {"a pattern cut short", [] { gMg10PatternBytes[4] = 2; }, 0},
        {"bombs only", [] {
             // Static, because the table keeps the pointer and the check reads the bytes after
             // this function has returned. The size is installed with them, so the refusal comes
             // from what the pattern holds and not from its being cut short.
             static const std::uint8_t kBombs[] = {0, 1, 0, 3, 0, 0};
             gMg10Patterns[0] = kBombs;
             gMg10PatternBytes[0] = sizeof kBombs;
         }, 0},
        {"no fall", [] { gMg10Data.fallTimeStep = 0.0f; }, 0},
        {"a fall that would take over a minute", [] { gMg10Data.fallTimeStep = 0.0035f; }, 0},
        {"a fall of under a minute", [] { gMg10Data.fallTimeStep = 0.0036f; }, 1},
        {"no scale", [] { gMg10Data.modelScale = 0.0f; }, 0},
        {"no fruit rows", [] { gMg10Data.fruitRows = 0; }, 0},
        {"fewer than none", [] { gMg10Data.fruitRows = -5; }, 0},
        {"one row", [] { gMg10Data.fruitRows = 1; }, 1},
        {"as many rows as the counter shows", [] { gMg10Data.fruitRows = 999; }, 1},
        {"more rows than the counter shows", [] { gMg10Data.fruitRows = 1000; }, 0},
        {"a million rows", [] { gMg10Data.fruitRows = 1000000; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole set is installed anew before each change. Without this a spoiled value, such
        // as the zero scale, would carry over and refuse the later cases that must run.
        UseMg10Tables(6);
        c.change();
        EXPECT_EQ(Minigame10_HasGameData(), c.runs);
    }
}

// B is held until the opening screen gives way, for 200 frames at most. The state after it waits
// for the fade, so the test has to end that fade itself before the game reports that it is done.
TEST_F(Mg10Test, BOnTheOpeningScreenLeavesWithTheOpeningDrawnWhileItFades) {
    Begin();
    FramesWhile(MG10_STATE_FADE_IN);
    ASSERT_EQ(gMg10.state, MG10_STATE_OPENING);
    FramesWhile(MG10_STATE_OPENING, {PAD_BUTTON_B}, 200);
    ASSERT_EQ(gMg10.state, MG10_STATE_LEAVE);
    EXPECT_EQ(gMg10.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg10.fadeMode, MG_LEAVE_DRAW_OPENING);
    // The whole list is compared: one cue, number 3, and no second one for the frames B stays
    // down.
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{3}));
    Screen_SetFadeState(1);
    Frame();
    EXPECT_EQ(gMg10.state, MG10_STATE_DONE);
}

// Start throws in, the countdown ticks, half a second later play starts with its song; the rows fall,
// the results close into the after-game menu, and its first item plays again from the opening screen.
TEST_F(Mg10Test, StartLeadsThroughTheCountdownAndPlayToTheResultsAndAReplay) {
    Begin();
    FramesWhile(MG10_STATE_FADE_IN);
    FramesWhile(MG10_STATE_OPENING, {PAD_BUTTON_START}, 200);
    ASSERT_EQ(gMg10.state, MG10_STATE_THROW_IN);
    EXPECT_EQ(Effects({53003}).size(), 1u);
    // No real fade runs here. Fade state 1 stands for a finished fade-out, which the throw-in
    // waits for before it goes on to the countdown.
    Screen_SetFadeState(1);
    Frame();
    ASSERT_EQ(gMg10.state, MG10_STATE_COUNTDOWN);
    EXPECT_NE(gMg10.creatures[0].node.firstChild, nullptr) << "the creatures are in place";
    // The fade is put back and the recorded sounds are dropped before the countdown, so that the
    // counts below hold the countdown's own effects and not the one Start played.
    Screen_SetFadeState(0);
    ClearSounds();
    FramesWhile(MG10_STATE_COUNTDOWN);
    ASSERT_EQ(gMg10.state, MG10_STATE_WAIT);
    // The tick 32515 must come at least three times, and the last of the two effects must be
    // 32516, so no tick may follow the closing sound.
    EXPECT_GE(Effects({32515}).size(), 3u);
    EXPECT_EQ(Effects({32515, 32516}).back(), 32516);
    // The song belongs to the start of play: the list is still empty after the countdown and holds
    // exactly one song once the wait of 31 frames, about half a second at 60 a second, is over.
    EXPECT_TRUE(mSongs.empty());
    EXPECT_EQ(FramesWhile(MG10_STATE_WAIT), 31);
    EXPECT_EQ(mSongs, (std::vector<std::int32_t>{MG10_SONG}));
    ASSERT_EQ(gMg10.state, MG10_STATE_PLAY);
    FramesWhile(MG10_STATE_PLAY);
    ASSERT_EQ(gMg10.state, MG10_STATE_RESULTS);
    EXPECT_EQ(gMg10.remaining, 0);
    EXPECT_GT(gMg10.players[0].score, 0) << "the centre's fruits were caught";
    EXPECT_NE(gMg10.panel.flags & MG_RESULT_SHOWN, 0u);

    // A is pressed only from the 101st frame on, after the results have stood for a while. The
    // limit of 400 keeps a panel that never closes from hanging the test; the state check after
    // the loop then fails.
    int f = 0;
    while (gMg10.state == MG10_STATE_RESULTS && f++ < 400) {
        Frame({}, {static_cast<std::uint16_t>(f > 100 ? PAD_BUTTON_A : 0)});
    }
    ASSERT_EQ(gMg10.state, MG10_STATE_END_MENU);
    FramesWhile(MG10_STATE_END_MENU, {PAD_BUTTON_A}, 10);
    ASSERT_EQ(gMg10.state, MG10_STATE_REPLAY);
    EXPECT_EQ(gMg10.fadeMode, MG_LEAVE_DRAW_END_MENU);
    Screen_SetFadeState(1);
    Frame();
    EXPECT_EQ(gMg10.state, MG10_STATE_REPLAY_IN);
    // The reset is done in the frame that ends the fade-out, before the opening screen is seen
    // again: scores, poses and the six rows to come are back at their starting values.
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg10.players[p].score, 0) << p;
        EXPECT_EQ(gMg10.players[p].pose, MG10_POSE_CENTRE) << p;
    }
    EXPECT_EQ(gMg10.remaining, 6);
    // The way back takes two steps: one frame goes on to the fade-in with the screen still dark,
    // and only when the fade state is 0 does the next frame reach the opening screen.
    Frame();
    EXPECT_EQ(gMg10.state, MG10_STATE_FADE_IN);
    Screen_SetFadeState(0);
    Frame();
    EXPECT_EQ(gMg10.state, MG10_STATE_OPENING);
}

// From the item the menu opens on, one press down and one press up reach two different exits,
// which A then confirms. Each case starts a new round.
TEST_F(Mg10Test, ThePauseMenuHoldsPlayAndItsExitsLeaveWithOutcomeZeroOrOne) {
    const struct {
        std::uint16_t move;
        std::int32_t outcome;
    } cases[] = {{PAD_BUTTON_D_DOWN, MG_OUTCOME_LEFT}, {PAD_BUTTON_D_UP, MG_OUTCOME_OTHER_EXIT}};
    for (const auto& c : cases) {
        BeginPlay();
        Frame({}, {PAD_BUTTON_START});
        EXPECT_EQ(gMg10.paused, 1);
        // Read after the frame that paused. The comparison below is exact, since a paused frame
        // must not move the clock at all.
        const float clock = gMg10.dropClock;
        Frame({}, {c.move});
        EXPECT_EQ(gMg10.dropClock, clock) << "play stands still";
        Frame({}, {PAD_BUTTON_A});
        EXPECT_EQ(gMg10.state, MG10_STATE_LEAVE);
        EXPECT_EQ(gMg10.fadeMode, MG_LEAVE_DRAW_PAUSED);
        EXPECT_EQ(gMg10.outcome, c.outcome);
        Screen_SetFadeState(1);
        Frame();
        EXPECT_EQ(gMg10.state, MG10_STATE_DONE);
        // Back to no fade, or the next case would begin its round with the last one's finished
        // fade-out.
        Screen_SetFadeState(0);
    }
}

// The highest score wins; four equal scores (0 included) are a round without a winner in which all
// four lose, and every 100 is highlighted.
TEST_F(Mg10Test, TheHighestScoresWinUnlessAllFourAreEqualAndEachHundredIsHighlighted) {
    struct Case {
        std::array<std::int32_t, 4> scores, winners;
    };
    const Case cases[] = {
        {{5, 5, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{100, 100, 3, 0}, {1, 1, 0, 0}},
        {{0, 2, 7, 1}, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        // A number that tells the four cases apart in a failure: 5005, 0, 100003 and 7.
        SCOPED_TRACE(c.scores[0] * 1000 + c.scores[2]);
        BeginPlay();
        for (int p = 0; p < 4; ++p) {
            gMg10.players[p].score = c.scores[p];
        }
        // The results are entered directly with the scores just written, so no round has to be
        // played to reach a tie or an exact 100.
        Mg10_Results();
        EXPECT_EQ(gMg10.state, MG10_STATE_RESULTS);
        EXPECT_NE(gMg10.panel.flags & MG_RESULT_SHOWN, 0u);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(gMg10.players[p].winner, c.winners[p]) << p;
            EXPECT_EQ(gMg10.players[p].pose, c.winners[p] != 0 ? MG10_POSE_WIN : MG10_POSE_LOSE) << p;
            EXPECT_EQ(gMgPulse.shown[p], c.scores[p] == 100 ? 1 : 0) << p;
        }
        // The highlights outlive the round. Those of the two scores of 100 would otherwise still
        // be shown in the last case, which expects none.
        MgPulse_StopAll();
    }
}

// The session names four humans, yet in demo play they count as computers: at session level 1 all
// seats get 4 - 1 = 3. One frame then leads to the countdown without an opening screen.
TEST_F(Mg10Test, DemoPlayStartsAtTheCountdownAndItsEndOfPlayFadesTheDemoOut) {
    mSession->kind = MG_KIND_DEMO;
    mSession->humans = 0x0F;
    mSession->level = 1;
    Begin();
    for (const Mg10Player& pl : gMg10.players) {
        EXPECT_EQ(pl.level, 3) << "every seat is a computer's";
    }
    Frame();
    EXPECT_EQ(gMg10.state, MG10_STATE_COUNTDOWN);
    // The state is set by hand so that the end of play can be tested without running a round.
    gMg10.state = MG10_STATE_PLAY;
    Mg10_Results();
    EXPECT_EQ(gMg10.state, MG10_STATE_RESULTS);
    EXPECT_EQ(gMg10.panel.flags & MG_RESULT_SHOWN, 0u) << "no results panel in demo play";
    EXPECT_NE(gMg10.demo.flags & MG_DEMO_FADING, 0u);
    // The results hold while the demo's fade is under way; only the finished fade state set below
    // lets the next frame end the game.
    Frame();
    EXPECT_EQ(gMg10.state, MG10_STATE_RESULTS);
    Screen_SetFadeState(1);
    Frame();
    EXPECT_EQ(gMg10.state, MG10_STATE_DONE);
    EXPECT_EQ(gMg10.outcome, MG_OUTCOME_DEMO_ENDED);
}

} // namespace
} // namespace KorvaneTest
