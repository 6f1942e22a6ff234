// The question engine over a bank of the test's own: the pool of each mode and level, the test's
// paired draw, the script commands, the subject with its shared history, the wrong answers, the
// time bar, the typewriter reveal, the locks, the stick as d-pad and the callers' records.

#include "QuizFixture.h"

#include "game/core/Application.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/graphics/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace KorvaneTest {
namespace {

// Scripts and lists name a text by message group and index, so {kTexts, 2} is "Green".
constexpr std::uint16_t kTexts = 90;

// The texts hold two pairs that read alike under different indices, Blue at 0 and 5 and Red at 1
// and 4, so a check can tell a comparison of texts from a comparison of indices. Changing the
// order of the group breaks the expectations of nearly every test below.
class QuizEngine : public QuizTest {
  protected:
    QuizEngine() {
        // Group 90: the answers' texts; group 57: the questions.
        EXPECT_TRUE(InstallMessageGroup(kTexts, {"Blue", "Red", "Green", "Gold", "Red", "Blue", "Grey"}));
        // The literal is split before B because a hex escape takes in every hex digit that follows
        // it, and B is one. The two bytes 82 A1 are a single character, which the reveal test
        // relies on.
        EXPECT_TRUE(InstallMessageGroup(57, {"Who is it?", "Is it #12?", "A\x82\xA1" "B"}));
    }

    // Until Quiz_ShuffleAnswers runs, buffer 0 holds the correct answer and 1 to 3 the wrong ones.
    static std::string Answer(int i) { return gQuiz.answerBuffers[i]; }
    // Sorts a copy, so the pool itself keeps its drawn order for the shuffle check that follows.
    static std::vector<std::uint16_t> SortedPool() {
        std::vector<std::uint16_t> pool(gQuiz.pool, gQuiz.pool + gQuiz.poolCount);
        std::sort(pool.begin(), pool.end());
        return pool;
    }
};

// One row expects the entries first to first + count - 1. The three ranges adjoin: 456 to 478, 479
// to 525 and 526 to 597.
struct PoolCase {
    std::int16_t mode;
    std::uint8_t level;
    std::uint16_t first;
    std::int16_t count;
};

TEST_F(QuizEngine, EachModeAndLevelDrawsItsQuestionRangeAndTheMultiplayerModesShuffleIt) {
    // The rows also pin the levels outside 1 to 3: level 4 falls back to the first range in a race
    // but takes the last one in a time attack, and level 0 of the tie-break takes the first.
    const PoolCase cases[] = {
        {QUIZ_MODE_RACE, 1, 456, 23},        {QUIZ_MODE_RACE, 2, 479, 47},        {QUIZ_MODE_RACE, 3, 526, 72},
        {QUIZ_MODE_RACE, 4, 456, 23},        {QUIZ_MODE_TIME_ATTACK, 2, 479, 47}, {QUIZ_MODE_TIME_ATTACK, 4, 526, 72},
        {QUIZ_MODE_TIE_BREAK, 3, 526, 72},   {QUIZ_MODE_TIE_BREAK, 0, 456, 23},
    };
    for (const PoolCase& c : cases) {
        Start(c.mode, c.level);
        // Filled with a value other than QUIZ_NO_ITEM, so the check on item 9 shows that building
        // the pool wrote the list.
        std::memset(mInfo.ReTest_koumoku, 7, sizeof mInfo.ReTest_koumoku);
        // A fixed seed keeps the shuffle repeatable; with a free one the drawn order could,
        // however rarely, come out sorted and fail the check.
        Random_SetSeed(1234);
        Quiz_InitQuestionPool();
        ASSERT_EQ(gQuiz.poolCount, c.count) << c.mode << " level " << int{c.level};
        std::vector<std::uint16_t> expected(static_cast<std::size_t>(c.count));
        for (std::int16_t i = 0; i < c.count; ++i) {
            expected[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(c.first + i);
        }
        EXPECT_EQ(SortedPool(), expected) << c.mode << " level " << int{c.level};
        EXPECT_FALSE(std::is_sorted(gQuiz.pool, gQuiz.pool + gQuiz.poolCount)) << "shuffled";
        EXPECT_EQ(mInfo.ReTest_koumoku[9], QUIZ_NO_ITEM);
    }
    // All questions in order; the retest its one question.
    Start(QUIZ_MODE_ALL_QUESTIONS);
    Quiz_InitQuestionPool();
    // 330 to 597 inclusive is 268 entries, which takes in the tests' ranges as well as the three
    // level ranges.
    ASSERT_EQ(gQuiz.poolCount, 268);
    EXPECT_EQ(gQuiz.pool[0], 330);
    EXPECT_EQ(gQuiz.pool[267], 597);
    EXPECT_TRUE(std::is_sorted(gQuiz.pool, gQuiz.pool + 268));
    // Start sets only mode, level and players in the record, so course and question have to be
    // filled in here and stay as they are until changed.
    mInfo.course = 1;
    mInfo.question = 4;
    Start(QUIZ_MODE_RETEST);
    Quiz_InitQuestionPool();
    ASSERT_EQ(gQuiz.poolCount, 1);
    EXPECT_EQ(gQuiz.pool[0], 437);
    mInfo.course = 3;
    Start(QUIZ_MODE_RETEST);
    Quiz_InitQuestionPool();
    EXPECT_EQ(gQuiz.poolCount, 0) << "no course 3";
}

// Each question owns two neighbouring entries, one for each form, counted from the base of its
// test. Entry 375 of mode 2 gives (375 - 370) / 2 + 1 = 3 and a remainder of 1, so it is the
// second form of question 3.
TEST_F(QuizEngine, ATestAsksTenDifferentQuestionsEachInOneOfItsFormsAndNamesThemForTheRetest) {
    const std::pair<std::int16_t, std::uint16_t> tests[] = {{1, 330}, {2, 370}, {3, 392}};
    for (const auto& [mode, base] : tests) {
        std::set<int> formsSeen;
        // One draw need not contain both forms, so they are collected over twenty seeds, while the
        // ten numbers are checked anew for each seed.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Start(mode);
            Random_SetSeed(seed * 7919);
            Quiz_InitQuestionPool();
            std::set<int> numbers;
            for (int j = 0; j < 10; ++j) {
                const int entry = gQuiz.pool[j];
                const int number = (entry - base) / 2 + 1;
                EXPECT_EQ(mInfo.ReTest_koumoku[j], number) << mode;
                EXPECT_GE(number, 1);
                // Mode 1 has 20 questions in entries 330 to 369; modes 2 and 3 have 11 each, in
                // 370 to 391 and 392 to 413.
                EXPECT_LE(number, mode == 1 ? 20 : 11);
                numbers.insert(number);
                formsSeen.insert((entry - base) % 2);
            }
            // The set drops duplicates, so drawing both forms of one question would leave nine
            // numbers or fewer.
            EXPECT_EQ(numbers.size(), 10u) << "ten different questions, mode " << mode;
        }
        EXPECT_EQ(formsSeen.size(), 2u) << "both forms are asked, mode " << mode;
    }
}

// One script with every command, and words that are no commands, in the order the engine reads it.
TEST_F(QuizEngine, AScriptSetsTheQuestionAndEditsItsListsWithEveryCommand) {
    Start(QUIZ_MODE_RACE);
    Entry(301, QuizChoices({{kTexts, 0}, {kTexts, 1}, {kTexts, 2}}));
    Entry(302, QuizChoices({{91, 0}, {91, 1}}));
    // The word 0x0001 is passed over, and the QuizCmd(5) right after QuizCmd(2) does not run as an
    // append, since it would then swallow QuizCmd(3) and 301 as its item and list B would never be
    // loaded. The commands that name slot 7 or 9 change nothing because no list is that long. The
    // text command after QUIZ_LIST_END must not be reached, or the question would read "Is it
    // #12?".
    Entry(460, {0x0001,
                QuizCmd(0), 57, 0,
                QuizCmd(2), QuizCmd(5),
                QuizCmd(3), 301,
                QuizCmd(4), 302,
                QuizCmd(5), 92, 0, QuizCmd(5), 92, 1, QuizCmd(5), 92, 2,
                QuizCmd(8), 1,
                QuizCmd(11), 0, 93, 0,
                QuizCmd(11), 7, 93, 7,
                QuizCmd(6), 94, 0,
                QuizCmd(9), 0,
                QuizCmd(12), 1, 95, 5,
                QuizCmd(7), 96, 0,
                QuizCmd(10), 0,
                QuizCmd(13), 0, 97, 7,
                QuizCmd(8), 9,
                QuizCmd(17), 0,
                QuizCmd(18),
                QUIZ_LIST_END,
                QuizCmd(0), 57, 1});
    Pool({460});
    Quiz_BuildQuestion();
    const auto items = [](const QuizList& list) {
        std::vector<std::pair<int, int>> v;
        for (int i = 0; i < list.count; ++i) {
            v.emplace_back(list.items[i].group, list.items[i].index);
        }
        return v;
    };
    using Items = std::vector<std::pair<int, int>>;
    // A removed item leaves its slot empty until the script ends, so later slot numbers still
    // count from the list as it was. In list B, slot 0 is removed and slot 1 is then replaced by
    // {95, 5}, leaving {95, 5}, {90, 2}, {94, 0}. In list C, slot 0 is removed and then filled
    // again by {97, 7}. Closing the gap at once would give other lists in both cases.
    EXPECT_EQ(items(gQuiz.listA), (Items{{93, 0}, {92, 2}}));
    EXPECT_EQ(items(gQuiz.listB), (Items{{95, 5}, {kTexts, 2}, {94, 0}}));
    EXPECT_EQ(items(gQuiz.listC), (Items{{97, 7}, {91, 1}, {96, 0}}));
    EXPECT_EQ(std::string(gQuiz.questionBuffer), "Who is it?");
    EXPECT_EQ(gQuiz.media, QUIZ_MEDIA_TEXT);
    EXPECT_EQ(gQuiz.portraitFlag, 1);
    EXPECT_EQ(gQuiz.used[0], 1) << "a plain text question is asked once";
    // The correct answer is compared by group and index because groups 91 to 97 have no texts
    // installed here.
    EXPECT_EQ(gQuiz.answers[0].group, gQuiz.listB.items[gQuiz.subject].group);
    EXPECT_EQ(gQuiz.answers[0].index, gQuiz.listB.items[gQuiz.subject].index);
}

TEST_F(QuizEngine, TheSubjectCommandsSetTheMediaStepAndTheSubjectFillsTheQuestion) {
    struct Case {
        std::uint16_t op;
        std::int16_t media;
    };
    for (const Case c : {Case{1, QUIZ_MEDIA_SUBJECT}, Case{14, QUIZ_MEDIA_SILHOUETTE}, Case{15, QUIZ_MEDIA_CRY},
                         Case{16, QUIZ_MEDIA_MODEL}}) {
        Start(QUIZ_MODE_RACE);
        Entry(300, QuizChoices({{kTexts, 6}}));
        Entry(301, QuizChoices({{kTexts, 3}}));
        std::vector<std::uint16_t> script = {QuizCmd(0), 57, 1, QuizCmd(c.op)};
        // Command 1 takes an additional word before the entry number; its 12 is the number of the
        // #12 marker in question text 1, which the subject's text replaces.
        if (c.op == 1) {
            script.push_back(12);
        }
        script.insert(script.end(), {300, QuizCmd(3), 301, QUIZ_LIST_END});
        Entry(460, script);
        Pool({460, 461});
        Quiz_BuildQuestion();
        EXPECT_EQ(gQuiz.media, c.media) << c.op;
        EXPECT_EQ(gQuiz.used[0], 0) << "a question with a subject comes back with another";
        EXPECT_EQ(Answer(0), "Gold") << c.op;
        // The marker is still to be filled after the build; showing the whole question puts the
        // subject's text "Grey" in its place.
        Quiz_ShowWholeQuestion(gQuiz.questionBuffer, "test", 1);
        if (c.op == 1) {
            EXPECT_EQ(std::string(gQuiz.questionBuffer), "Is it Grey?");
        }
        EXPECT_EQ(gQuiz.modelViewState, c.op == 14 || c.op == 16 ? QUIZ_MODEL_RENDER : QUIZ_MODEL_IDLE) << c.op;
        // The expected 6 is the index of the subject's item {kTexts, 6}, not its position in list
        // A, which is 0.
        EXPECT_EQ(gQuiz.cry, c.op == 15 ? 6 : 0);
    }
    // A list of 0xFFFF keeps the items appended before it.
    Start(QUIZ_MODE_RACE);
    // The QUIZ_LIST_END after QuizCmd(14) is that command's operand and not the end of the script:
    // the append to list B behind it still runs, which is where "Green" comes from.
    Entry(460, {QuizCmd(5), kTexts, 1, QuizCmd(14), QUIZ_LIST_END, QuizCmd(6), kTexts, 2, QUIZ_LIST_END});
    Pool({460});
    Quiz_BuildQuestion();
    ASSERT_EQ(gQuiz.listA.count, 1);
    EXPECT_EQ(Answer(0), "Green");
}

TEST_F(QuizEngine, AScriptWithoutASubjectTakesTheFirstCorrectAnswerAndIsNotAskedAgain) {
    Start(QUIZ_MODE_RACE);
    Entry(301, QuizChoices({{kTexts, 2}, {kTexts, 3}}));
    Entry(302, QuizChoices({{kTexts, 1}, {kTexts, 6}, {kTexts, 0}}));
    for (const std::int32_t e : {460, 461}) {
        Entry(e, {QuizCmd(3), 301, QuizCmd(4), 302, QUIZ_LIST_END});
    }
    // Both entries hold the same script, so only the position and the used marks tell which one
    // was asked.
    Pool({460, 461});
    Quiz_BuildQuestion();
    EXPECT_EQ(gQuiz.subject, 0);
    EXPECT_EQ(Answer(0), "Green");
    EXPECT_EQ(gQuiz.used[0], 1);
    // Without moving on, the next question is the next unused position.
    Quiz_BuildQuestion();
    EXPECT_EQ(gQuiz.position, 1);
    EXPECT_EQ(gQuiz.used[1], 1);
    // Every position used: the pool starts over rather than searching for ever.
    Quiz_BuildQuestion();
    // With both positions used, the third build still returns and counts as a question asked.
    EXPECT_EQ(gQuiz.asked, 3);
    EXPECT_EQ(Answer(0), "Green");
}

// The list of subjects and the list of correct answers run in parallel: subject 0 belongs to
// "Gold" and subject 1 to "Grey". With only two subjects, avoiding the first one forces the other.
TEST_F(QuizEngine, ASubjectAskedUnderOneEntryIsAvoidedUnderTheEntriesThatShareItsHistory) {
    Entry(300, QuizChoices({{kTexts, 1}, {kTexts, 2}}));
    Entry(301, QuizChoices({{kTexts, 3}, {kTexts, 6}}));
    for (const std::int32_t e : {470, 474, 475}) {
        Entry(e, {QuizCmd(1), 12, 300, QuizCmd(3), 301, QUIZ_LIST_END});
    }
    std::set<int> unsharedSubjects;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        Start(QUIZ_MODE_RACE);
        Random_SetSeed(seed * 104729);
        Pool({470, 474, 475});
        Quiz_BuildQuestion();
        const std::int16_t first = gQuiz.subject;
        Quiz_AdvancePosition();
        Quiz_BuildQuestion();
        EXPECT_NE(gQuiz.subject, first) << "474 shares 470's history, seed " << seed;
        Quiz_AdvancePosition();
        Quiz_BuildQuestion();
        // Entry 475 may draw either subject, so one run proves nothing; both outcomes have to turn
        // up among the sixteen seeds.
        unsharedSubjects.insert(gQuiz.subject == first ? 0 : 1);
        // Every subject asked: the question is still built.
        Quiz_ResetPosition();
        Quiz_BuildQuestion();
        EXPECT_EQ(Answer(0), gQuiz.subject == 0 ? "Gold" : "Grey");
    }
    EXPECT_EQ(unsharedSubjects.size(), 2u) << "475 keeps its own history";
}

TEST_F(QuizEngine, WrongAnswersNeverRepeatATextOrTheCorrectOneAndMissingOnesAreEmpty) {
    struct Case {
        std::vector<std::uint16_t> wrong;
        // A multiset, because the order of the wrong answers depends on the seed and the empty
        // text may occur several times.
        std::multiset<std::string> expected;
    };
    // Texts: 0 Blue, 1 Red, 2 Green, 3 Gold, 4 Red (another message), 5 Blue (another message).
    const Case cases[] = {
        {QuizChoices({{kTexts, 0}, {kTexts, 1}, {kTexts, 1}, {kTexts, 2}, {kTexts, 4}, {kTexts, 3}, {kTexts, 5}}),
         {"Red", "Green", "Gold"}},
        {QuizChoices({{kTexts, 1}, {kTexts, 4}, {kTexts, 1}, {kTexts, 5}, {kTexts, 2}}), {"Red", "Green", ""}},
        {QuizChoices({{kTexts, 0}, {kTexts, 5}, {99, 0}}), {"", "", ""}},
        {{}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            Start(QUIZ_MODE_RACE);
            Random_SetSeed(seed);
            Entry(301, QuizChoices({{kTexts, 0}}));
            Entry(302, c.wrong);
            Entry(460, {QuizCmd(3), 301, QuizCmd(4), 302, QUIZ_LIST_END});
            Pool({460});
            // Stale texts of an earlier question do not stay.
            std::strcpy(gQuiz.answerBuffers[3], "old");
            Quiz_BuildQuestion();
            EXPECT_EQ(Answer(0), "Blue");
            EXPECT_EQ((std::multiset<std::string>{Answer(1), Answer(2), Answer(3)}), c.expected) << "seed " << seed;
        }
    }
}

TEST_F(QuizEngine, TheShuffleMovesTheCorrectAnswerWithItsText) {
    Entry(301, QuizChoices({{kTexts, 0}}));
    Entry(302, QuizChoices({{kTexts, 1}, {kTexts, 2}, {kTexts, 3}}));
    Entry(460, {QuizCmd(3), 301, QuizCmd(4), 302, QUIZ_LIST_END});
    std::set<int> positions;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        Start(QUIZ_MODE_RACE);
        Random_SetSeed(seed * 31);
        Pool({460});
        Quiz_BuildQuestion();
        // Both values differ from what the shuffle must leave behind, so the checks below show
        // that it also refills the time bar and clears the players' results.
        gQuiz.segments = 3;
        gQuiz.players[2].result = QUIZ_RESULT_WRONG;
        Quiz_ShuffleAnswers();
        positions.insert(gQuiz.correct);
        // Looks the text up through the new index; moving the index without the buffer, or the
        // buffer without the index, would fail here.
        EXPECT_EQ(Answer(gQuiz.correct), "Blue");
        EXPECT_EQ(gQuiz.segments, QUIZ_TIME_SEGMENTS);
        EXPECT_EQ(gQuiz.players[2].result, QUIZ_RESULT_NONE);
    }
    EXPECT_EQ(positions.size(), 4u);
}

TEST_F(QuizEngine, TwentySegmentsRunOutAfterFiveSecondsWithATickEveryHalfSecond) {
    for (const std::int32_t fps : {60, 50}) {
        SetFramesPerSecond(fps);
        for (const std::int32_t closed : {0, 1}) {
            Start(QUIZ_MODE_RACE);
            Quiz_ResetTimeBar();
            ClearCues();
            std::int32_t frame = 0;
            // The call returns nonzero in the frame that empties the bar, and frame then holds
            // that number. The limit of 1000 keeps a bar that never empties from hanging the test.
            while (Quiz_TickTimeBar(frame, closed) == 0 && frame < 1000) {
                ++frame;
            }
            // A segment lasts a quarter of the frame rate in whole frames: 60 / 4 = 15 and 20 * 15
            // = 300, but 50 / 4 = 12 and 20 * 12 = 240, which is 4.8 seconds.
            EXPECT_EQ(frame, fps == 60 ? 300 : 240) << fps;
            EXPECT_EQ(gQuiz.segments, 0);
            std::vector<QuizCueCall> expected;
            // One cue falls on every second segment, counting down from 10. The last one, 0, is
            // left out when closed is 1.
            for (int n = 10; n >= 1; --n) {
                expected.push_back({101, n, 1});
            }
            if (closed == 0) {
                expected.push_back({101, 0, 1});
            }
            EXPECT_EQ(Cues(), expected) << fps << " closed " << closed;
            // The bar stays empty and silent.
            ClearCues();
            // The end of the time is reported once: a call one second later returns 0 again.
            EXPECT_EQ(Quiz_TickTimeBar(frame + fps, 0), 0);
            EXPECT_EQ(Cues(), std::vector<QuizCueCall>{});
        }
    }
}

TEST_F(QuizEngine, TheRevealAddsACharacterEverySecondFrameAndKnowsTwoByteCharacters) {
    Start(QUIZ_MODE_RACE);
    Quiz_SetQuestionText(57, 2);
    std::strcpy(gQuizPauseChars.race, "\x82\xA1");
    char buffer[QUIZ_TEXT_BYTES];
    std::vector<std::string> shown;
    std::int32_t done = 0;
    // The reveal takes its timing from gQuiz.frame, so the loop has to advance it. Characters
    // appear at frames 0, 1 and 3, and the call at frame 5 finds nothing left to add and returns
    // 1.
    for (gQuiz.frame = 0; gQuiz.frame < 10 && done == 0; ++gQuiz.frame) {
        done = Quiz_RevealQuestion(buffer, gQuizPauseChars.race, "test", 1);
        shown.emplace_back(buffer);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "A\x82\xA1", "A\x82\xA1", "A\x82\xA1" "B", "A\x82\xA1" "B",
                                               "A\x82\xA1" "B"}));
    EXPECT_EQ(done, 1);
    // Each new character brings one cue. The middle one differs because that character equals the
    // pause character set above, which also shows that its two bytes are compared as a whole.
    EXPECT_EQ(Cues(), (std::vector<QuizCueCall>{{0x1000C, 0, 1}, {0x1000D, 0, 1}, {0x1000C, 0, 1}}));
}

TEST_F(QuizEngine, AWrongAnswerCostsTheNextQuestionUnlessEveryoneWasWrong) {
    Start(QUIZ_MODE_RACE, 1, 0x07);
    for (int p = 0; p < 3; ++p) {
        gQuiz.players[p].operatorKind = QUIZ_OPERATOR_HUMAN;
    }
    const auto lockWrong = [](int p) {
        gQuiz.players[p].result = QUIZ_RESULT_WRONG;
        gQuiz.players[p].otetuki_flg = 1;
        gQuiz.players[p].otetuki_cnt = 1;
    };
    // Player 1 wrong, player 0 right: still locked for the next question.
    lockWrong(1);
    // A wrong result in the question just finished keeps the lock, so this pass frees nobody.
    gQuiz.players[0].result = QUIZ_RESULT_CORRECT;
    std::uint32_t unlocked = 0;
    EXPECT_EQ(Quiz_PassLocks(&unlocked), 0);
    EXPECT_EQ(unlocked, 0u);
    EXPECT_EQ(gQuiz.players[1].otetuki_flg, 1);
    // The next question: player 1 sits it out and is free after it.
    for (QuizPlayer& p : gQuiz.players) {
        p.result = QUIZ_RESULT_NONE;
    }
    EXPECT_EQ(Quiz_PassLocks(&unlocked), 0);
    EXPECT_EQ(unlocked, 0x2u);
    EXPECT_EQ(gQuiz.players[1].otetuki_flg, 0);
    // Everyone wrong: no lock carries over.
    for (int p = 0; p < 3; ++p) {
        lockWrong(p);
    }
    EXPECT_EQ(Quiz_PassLocks(&unlocked), 1);
    EXPECT_EQ(unlocked, 0x7u);
}

TEST_F(QuizEngine, TheMarksShowWhoAnsweredAndTheScoreCountsOnlyAFirstAnswer) {
    Start(QUIZ_MODE_RACE, 1, 0x3);
    gQuiz.playerCount = 2;
    gQuiz.correct = 2;
    Quiz_MarkWrong(1, 3);
    EXPECT_EQ(gQuiz.players[1].result, QUIZ_RESULT_WRONG);
    Quiz_MarkCorrect(0);
    // The repeated call plays its cue again but leaves the score at 1, because the player already
    // has a result.
    Quiz_MarkCorrect(0);
    EXPECT_EQ(gQuiz.players[0].score, 1);
    EXPECT_EQ(gQuiz.players[0].result, QUIZ_RESULT_CORRECT);
    EXPECT_EQ(Cues(), (std::vector<QuizCueCall>{{2, 1, 2}, {1, 0, 2}, {1, 0, 2}}));
}

TEST_F(QuizEngine, TheStickHeldUpOrDownIsOnePressOnTheControllingPad) {
    // Static, so the lambda below can reach it without a capture; it outlives the test body and is
    // therefore cleared before use.
    static std::vector<std::uint32_t> suspended;
    GameApplication app{};
    app.Enh_SuspendAnalogToDigital = [](std::uint32_t mask) { suspended.push_back(mask); };
    Game_InstallApplication(&app);
    struct Frame {
        std::int16_t rawY;
        std::uint16_t held, pressed;
    };
    // The stick counts from 6 in either direction and no longer at 5. Falling from 40 to 6 keeps
    // the button held without a new press, and a press is seen only in the frame where the
    // direction begins.
    const Frame frames[] = {{0, 0, 0},
                            {40, PAD_BUTTON_D_UP, PAD_BUTTON_D_UP},
                            {40, PAD_BUTTON_D_UP, 0},
                            {6, PAD_BUTTON_D_UP, 0},
                            {5, 0, 0},
                            {-6, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN},
                            {-50, PAD_BUTTON_D_DOWN, 0}};
    // The controlling pad is the lowest human: controller 3.
    Start(QUIZ_MODE_RACE, 1, 0x0C);
    suspended.clear();
    for (const Frame& f : frames) {
        // The pad is blank but for the stick, so held and pressed can come from rawY alone, and
        // telling a press from a hold depends on what the quiz remembers of the previous frame.
        gPadStates[2] = PadState{};
        gPadStates[2].rawY = f.rawY;
        Quiz_ReadPads();
        EXPECT_EQ(gQuiz.padNumber, 2);
        EXPECT_EQ(gQuiz.pad.held, f.held) << f.rawY;
        EXPECT_EQ(gQuiz.pad.pressed, f.pressed) << f.rawY;
    }
    // Every one of the seven reads asks for the suspension, not just the frames with the stick
    // deflected.
    EXPECT_EQ(suspended, std::vector<std::uint32_t>(std::size(frames), 3u));
    // The tie-break reads no stick.
    Start(QUIZ_MODE_TIE_BREAK, 1, 0x01);
    gPadStates[0] = PadState{};
    gPadStates[0].rawY = 40;
    Quiz_ReadPads();
    EXPECT_EQ(gQuiz.pad.held, 0);
    // The pad states are global and would otherwise carry the deflected stick into later tests.
    gPadStates[0] = gPadStates[2] = PadState{};
}

TEST(QuizInfo, TheDispatchersRequestsAreTheQuizRecordBothWays) {
    auto session = std::make_unique<MgSession>();
    session->seriesMode = 4;
    session->humans = 0x05;
    session->placing[3] = 1;
    QuizRequest* race = MgSession_BuildQuizRequest(session.get());
    // The same memory is read under both types, so a field moved in either one shows up as a wrong
    // value here.
    auto* info = reinterpret_cast<QuizInfo*>(race);
    EXPECT_EQ(info->mode, QUIZ_MODE_RACE);
    EXPECT_EQ(info->level, 2);
    EXPECT_EQ(info->players, 0x05);
    info->winner = 2;
    info->quit = 1;
    EXPECT_EQ(race->answer, 2);
    EXPECT_EQ(race->quit, 1u);

    // A tie of players 1 (human) and 3 (computer) after game 7.
    session->humans = 0x03;
    session->level = 2;
    session->game = 7;
    session->entries[1].flags = MG_FLAG_LEADER;
    session->entries[3].flags = MG_FLAG_LEADER;
    QuizRequest tie{};
    MgSession_BuildTiebreakRequest(session.get(), &tie, 2);
    const auto* tieInfo = reinterpret_cast<const QuizInfo*>(&tie);
    EXPECT_EQ(tieInfo->mode, QUIZ_MODE_TIE_BREAK);
    EXPECT_EQ(tieInfo->level, 3);
    // Humans take bits 0 to 3 and computers bits 4 to 7: player 1 gives 0x02 and player 3 gives
    // 0x80. Player 0 is human but no leader and stays out.
    EXPECT_EQ(tieInfo->players, 0x82);
    EXPECT_EQ(tieInfo->context, 7);
}

} // namespace
} // namespace KorvaneTest
