// The academy's quiz steps over a question bank and a layout 224 of the test's own, with controller 1
// scripted: breaking off with B, answering and running out of time, mode 0's endless questions, the
// tally's marks and sounds and what it leaves to retest, and the layout the test and the retest bind.

#include "QuizAcademyTables.h"
#include "QuizFixture.h"

#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/zantrel_quiz/QuizAcademy.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// C-up, C-right, C-down, C-left: the buttons of answer positions 0..3.
constexpr std::uint16_t kA = 0x8000, kB = 0x4000;

// Drives the quiz's step machine by hand, without the frame loop. The constructor installs the
// bank, texts, image and layout, Begin sets up a mode, and Frame and RunOut then feed a step
// number in and take the next one out. Each test carries that number itself.
class QuizAcademy : public QuizTest {
  protected:
    QuizAcademy() {
        EXPECT_TRUE(InstallMessageGroup(90, {"Blue", "Red", "Green", "Gold"}));
        EXPECT_TRUE(InstallMessageGroup(57, QuizLines("line ", 700)));
        EXPECT_TRUE(InstallMessageGroup(58, QuizLines("prompt ", 40)));
        // Entry 301 gives text 0 of group 90, "Blue", as the right answer, and entry 302 gives the
        // other three as the wrong ones.
        Entry(301, QuizChoices({{90, 0}}));
        Entry(302, QuizChoices({{90, 1}, {90, 2}, {90, 3}}));
        // Every question has the same text and answers, so the tests hold whichever questions are
        // drawn.
        for (std::int32_t e = 330; e <= 597; ++e) {
            Entry(e, {QuizCmd(0), 57, 100, QuizCmd(3), 301, QuizCmd(4), 302, QUIZ_LIST_END});
        }
        EXPECT_TRUE(InstallImageGroup(60, {MakeImage(16, 8, 0, 2)}));
        EXPECT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, QUIZ_ACADEMY_LAYOUT,
                                      QuizLayoutFile(QuizAcademyParts(60, 90))));
    }
    // The pad state is global, so a button left down by a failed test would reach the next one.
    ~QuizAcademy() override { Release(); }

    // The mode's layout, nodes and pool as its set-up leaves them, the screen faded in.
    void Begin(std::int16_t mode) {
        // The course is one less than the mode, and 0 for mode 0. A test that needs another course
        // has to set it after Begin.
        mInfo.course = static_cast<std::uint8_t>(mode > 0 ? mode - 1 : 0);
        Start(mode);
        // A fixed seed makes the draw come out the same in every run. It has to be set before the
        // pool is drawn.
        Random_SetSeed(7);
        if (mode == QUIZ_MODE_RETEST) {
            QuizRetest_BuildLayout();
        } else {
            QuizAcademy_BuildLayout();
        }
        Quiz_BindSharedNodes();
        Quiz_InitQuestionPool();
        Screen_SetFadeState(SCREEN_FADE_CLEAR);
    }
    // The button stays down until Release, so the tests let go after one frame; otherwise later
    // steps would read the same press.
    static void Press(std::uint16_t buttons) { gPadStates[0].pressed = buttons; }
    static void Release() { gPadStates[0] = PadState{}; }
    // One frame of the step machine, as the frame loop runs it; the next step.
    static std::int32_t Frame(std::int32_t step) {
        const std::int32_t next = QuizAcademy_Update(step);
        ++gQuiz.frame;
        return next;
    }
    // Frames until the step is left (at most the limit); the step reached.
    static std::int32_t RunOut(std::int32_t step, int limit = 400) {
        // If the limit is reached, the unchanged step comes back, so a stuck step fails the
        // caller's check instead of hanging. The default of 400 leaves room for a question's full
        // time of 301 frames.
        std::int32_t next = step;
        for (int i = 0; i < limit && next == step; ++i) {
            next = Frame(step);
        }
        return next;
    }
    // A node that was not found counts as inactive.
    static bool Active(const UiNode* node) { return node != nullptr && (node->flags & UI_NODE_ACTIVE) != 0; }
    // The array reference takes names of exactly four characters and their terminator; any other
    // length does not compile.
    static UiNode* Node(const char (&name)[5]) {
        return UiNode_FindByName(gQuiz.root, UI_NAME(name[0], name[1], name[2], name[3]));
    }
};

TEST_F(QuizAcademy, BreakingOffAtThePromptOrDuringAQuestionClearsTheRetestItems) {
    struct Case {
        const char* what;
        std::int32_t step;
        std::int32_t broken;
    };
    const Case cases[] = {
        {"the ready prompt", 2, 3}, {"the A prompt", 4, 3}, {"the question's text", 7, 18}, {"the answers", 8, 18}};
    for (const Case& c : cases) {
        Begin(QUIZ_MODE_KENTEI_2);
        // These stand for what an earlier test left. They are written after Begin because drawing
        // the pool fills the items itself.
        std::memset(mInfo.ReTest_koumoku, 4, sizeof mInfo.ReTest_koumoku);
        mInfo.retestCourse = 1;
        std::int32_t step = 2;
        if (c.step >= 4) {
            step = Frame(step);
            ASSERT_EQ(step, 4) << c.what;
        }
        // Step 6 is entered directly, with no A press at step 4; from there the question's text
        // and then its answers come up by themselves.
        if (c.step >= 7) {
            step = RunOut(6);
            ASSERT_EQ(step, 7) << c.what;
        }
        if (c.step == 8) {
            step = RunOut(7);
            ASSERT_EQ(step, 8) << c.what;
        }
        Press(kB);
        step = Frame(step);
        Release();
        EXPECT_EQ(step, c.broken) << c.what;
        // At a prompt, B goes straight to step 3. During a question it passes through step 18
        // first, which puts up the message about breaking off.
        if (step == 18) {
            EXPECT_EQ(RunOut(18), 3) << c.what;
            EXPECT_EQ(std::string(gQuiz.questionBuffer), "prompt 36") << c.what;
        }
        for (const std::uint8_t item : mInfo.ReTest_koumoku) {
            EXPECT_EQ(item, QUIZ_NO_ITEM) << c.what;
        }
        EXPECT_EQ(mInfo.retestCourse, QUIZ_NO_ITEM) << c.what;
        EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_OUT) << c.what;
        // The fade out is already under way at this point. It is set to covered by hand, and the
        // next frame of step 3 then returns 0, which ends the quiz.
        Screen_SetFadeState(SCREEN_FADE_COVERED);
        EXPECT_EQ(Frame(3), 0) << c.what;
    }
}

TEST_F(QuizAcademy, AnAnswerOrTheEndOfTheTimeDecidesTheQuestion) {
    struct Case {
        const char* what;
        int offset;  // from the right answer's position; -1: nothing pressed
        std::int16_t result;
    };
    const Case cases[] = {{"right", 0, QUIZ_RESULT_CORRECT}, {"wrong", 2, QUIZ_RESULT_WRONG},
                          {"out of time", -1, QUIZ_RESULT_WRONG}};
    for (const Case& c : cases) {
        Begin(QUIZ_MODE_KENTEI_1);
        ASSERT_EQ(RunOut(7), 8) << c.what;
        // Positions wrap round the four answers: with the right one at 3, an offset of 2 gives (3
        // + 2) % 4 = 1.
        const int chosen = c.offset < 0 ? -1 : (gQuiz.correct + c.offset) % 4;
        // Starts at 1 for the frame run just below, before the loop counts the rest.
        int frames = 1;
        if (chosen >= 0) {
            Press(kAnswerButton[chosen]);
        }
        std::int32_t step = Frame(8);
        Release();
        if (chosen < 0) {
            for (; step == 8 && frames < 400; ++frames) {
                step = Frame(8);
            }
            // 20 segments of 15 frames make 300, and the question is decided on the frame after
            // them.
            EXPECT_EQ(frames, 5 * 60 + 1) << "20 segments of a quarter second";
        }
        EXPECT_EQ(step, 9) << c.what;
        EXPECT_EQ(gQuiz.players[0].result, c.result) << c.what;
        EXPECT_EQ(gQuiz.players[0].score, c.result == QUIZ_RESULT_CORRECT ? 1 : 0) << c.what;
        // The chosen answer turns yellow and gets its mark whether it was right or wrong.
        if (chosen >= 0) {
            const auto* text = reinterpret_cast<const UiTextNode*>(gQuiz.answerNodes[chosen]);
            EXPECT_EQ(std::vector<std::uint8_t>(text->colour1, text->colour1 + 4),
                      (std::vector<std::uint8_t>{255, 255, 0, 255}))
                << c.what;
            EXPECT_TRUE(Active(gQuiz.markNodes[chosen])) << c.what;
        }
        // The result step files the result under the question.
        Frame(9);
        EXPECT_EQ(gQuizAcademy.results[0].result, c.result) << c.what;
    }
}

TEST_F(QuizAcademy, AllQuestionsGoesOnAskingFromTheSamePlaceUntilBrokenOff) {
    Begin(QUIZ_MODE_ALL_QUESTIONS);
    std::int32_t step = 6;
    int questions = 0;
    while (questions < 12) {
        std::int32_t next = Frame(step);
        // The answer is pressed once step 8 has run a frame and stayed, so the press falls while
        // the answers are open.
        if (step == 8 && next == 8) {
            Press(kAnswerButton[gQuiz.correct]);
            next = Frame(step);
            Release();
        }
        ASSERT_NE(next, 12) << "mode 0 has no end of its own";
        // A question counts as done when step 11 goes back to step 6, so the loop ends with step 6
        // about to ask the thirteenth.
        questions += step == 11 && next == 6 ? 1 : 0;
        step = next;
    }
    EXPECT_EQ(gQuiz.asked, 12);
    // The place in the pool stays at 0 although twelve questions have been asked; the asked count
    // is what moves.
    EXPECT_EQ(gQuiz.position, 0);
    EXPECT_EQ(gQuiz.players[0].score, 12);
    step = RunOut(6);
    Press(kB);
    EXPECT_EQ(Frame(step), 18);
}

TEST_F(QuizAcademy, TheTallyMarksEveryResultInTurnAndLeavesTheWrongQuestionsToRetest) {
    struct Case {
        std::int16_t correct;
        std::int32_t after;
    };
    for (const Case c : {Case{8, 14}, Case{7, 16}}) {
        Begin(QUIZ_MODE_KENTEI_1);
        // The draw has already written the questions' numbers into the retest items. They are
        // copied now because the tally changes the items.
        const std::vector<std::uint8_t> asked(mInfo.ReTest_koumoku, mInfo.ReTest_koumoku + 10);
        mInfo.retestCourse = QUIZ_NO_ITEM;
        // The question steps are skipped, so the score and the single results are both set by hand
        // and have to agree: the first ones right, the rest wrong.
        gQuiz.players[0].score = c.correct;
        for (int i = 0; i < 10; ++i) {
            gQuizAcademy.results[i].result = i < c.correct ? QUIZ_RESULT_CORRECT : QUIZ_RESULT_WRONG;
        }
        ClearCues();
        std::vector<int> markFrames;
        int bannerFrame = 0;
        std::int32_t step = 13;
        // Ten marks, one every 15 frames, end at frame 150 together with the banner; the step then
        // holds for 30 more frames and is left on frame 180.
        for (int frame = 1; frame <= 180; ++frame) {
            const std::int16_t before = gQuizAcademy.shown;
            step = Frame(13);
            if (gQuizAcademy.shown != before) {
                markFrames.push_back(frame);
            }
            if (bannerFrame == 0 && Active(gQuizAcademy.scoreNode)) {
                bannerFrame = frame;
            }
            if (frame < 180) {
                ASSERT_EQ(step, 13) << frame;
            }
        }
        EXPECT_EQ(step, c.after);
        EXPECT_EQ(markFrames, (std::vector<int>{15, 30, 45, 60, 75, 90, 105, 120, 135, 150}));
        EXPECT_EQ(bannerFrame, 150);
        std::vector<std::int32_t> codes;
        for (const QuizCueCall& cue : Cues()) {
            codes.push_back(cue.code);
        }
        // Eleven cues sound in all, and they are the same for a pass and a fail.
        std::vector<std::int32_t> expected{0x1000F};
        expected.insert(expected.end(), 9, 0x10011);
        expected.push_back(0x10010);
        EXPECT_EQ(codes, expected);
        int left = 0;
        for (int i = 0; i < 10; ++i) {
            // With 7 right, items 7, 8 and 9 keep their numbers in their own places. With 8 right
            // the test is passed, so the two wrong questions are cleared too.
            const bool kept = c.correct < 8 && i >= c.correct;
            EXPECT_EQ(mInfo.ReTest_koumoku[i], kept ? asked[i] : QUIZ_NO_ITEM) << c.correct << " right, item " << i;
            left += mInfo.ReTest_koumoku[i] != QUIZ_NO_ITEM ? 1 : 0;
        }
        EXPECT_EQ(left, c.correct < 8 ? 3 : 0);
        EXPECT_EQ(mInfo.retestCourse, c.correct < 8 ? 0 : QUIZ_NO_ITEM);
    }
}

TEST_F(QuizAcademy, TheTestShowsItsCourseAndTheRetestLeavesTheTestsOwnNodesOut) {
    Begin(QUIZ_MODE_KENTEI_3);
    ASSERT_NE(gQuiz.root, nullptr);
    EXPECT_EQ(reinterpret_cast<const UiImageNode*>(Node("moj1"))->index, 3);
    EXPECT_EQ(gQuizAcademy.scoreCopy.colour, 0xFF0000C8u);
    EXPECT_FALSE(Active(gQuizAcademy.scoreNode));
    // These names are plain pointers, which Node does not accept, so the look-up is written out.
    for (const auto* name : {"moj0", "moj1", "sen2"}) {
        EXPECT_TRUE(Active(UiNode_FindByName(gQuiz.root, UI_NAME(name[0], name[1], name[2], name[3])))) << name;
    }
    EXPECT_EQ(gQuiz.playerCount, 1);
    Begin(QUIZ_MODE_RETEST);
    ASSERT_NE(gQuiz.root, nullptr);
    for (const auto* name : {"moj0", "moj1", "sen2", "sen3", "sen4", "scor"}) {
        EXPECT_FALSE(Active(UiNode_FindByName(gQuiz.root, UI_NAME(name[0], name[1], name[2], name[3])))) << name;
    }
    EXPECT_TRUE(Active(Node("sen1")));
    EXPECT_EQ(gQuizRetest.scoreCopy.colour, 0xFFFFFFFFu) << "the binding's white";
    EXPECT_EQ(gQuizRetest.idlePieces[0], nullptr);
}

TEST_F(QuizAcademy, ARetestWhoseQuestionIsNotInTheBankLeavesAtOnce) {
    for (const std::uint8_t course : {1, 3}) {
        // The question is set before Begin, but Begin overwrites the course, so the course is set
        // afterwards and the pool drawn again to match it.
        mInfo.question = 2;
        Begin(QUIZ_MODE_RETEST);
        mInfo.course = course;
        Quiz_InitQuestionPool();
        // Course 1's question is emptied after the draw and before the update reads it; for course
        // 3 the bank is left as it is.
        if (course == 1) {
            Entry(435, {});
        }
        EXPECT_EQ(QuizRetest_Update(61), 0) << int{course};
        EXPECT_EQ(gQuiz.cancelled, 1) << int{course};
    }
}

} // namespace
} // namespace KorvaneTest
