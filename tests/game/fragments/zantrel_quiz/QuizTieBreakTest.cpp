// The tie-break's computer players and rules over the race layout of the test's own: the delays and
// accuracies each level draws, a computer answering while the question is still being revealed,
// its claim, and a question everybody answers wrong.

#include "QuizRaceFixture.h"

#include "game/core/Video.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/zantrel_quiz/QuizTieBreak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace KorvaneTest {
namespace {

// Runs the tie-break with the players byte 0x61: bit 0 makes player 0 a person, and bits 5 and 6
// make players 1 and 2 computers, the high four bits being the computers' counterpart of the low
// four.
class QuizTieBreak : public QuizRaceLayoutTest {
  protected:
    // Player 0 a person, players 1 and 2 computers.
    QuizTieBreak() { Begin(QUIZ_MODE_TIE_BREAK, 0x61, &QuizTieBreak_BuildLayout); }

    // The question step's entry as the interlude leaves it, the computers set as given.
    static void AskWithComputers(std::int16_t delay, std::int16_t accuracy) {
        // The first call enters the interlude; the loop then runs it until it goes to another
        // step, with a cap of 60 calls so that a step that never leaves cannot hang the test.
        QuizTieBreak_Update(39);
        for (int f = 0; f < 60 && QuizTieBreak_Update(39) == 39; ++f) {
        }
        // Set only after the interlude is over, so that nothing written during it can replace the
        // given values.
        for (QuizPlayer& p : gQuiz.players) {
            p.comDelay = delay;
            p.comAccuracy = accuracy;
        }
    }
};

TEST_F(QuizTieBreak, TheSetUpNamesThePeopleAndTheComputers) {
    EXPECT_EQ(gQuiz.players[0].operatorKind, QUIZ_OPERATOR_HUMAN);
    EXPECT_EQ(gQuiz.players[1].operatorKind, QUIZ_OPERATOR_COMPUTER);
    EXPECT_EQ(gQuiz.players[2].operatorKind, QUIZ_OPERATOR_COMPUTER);
    EXPECT_EQ(gQuiz.players[3].operatorKind, QUIZ_OPERATOR_ABSENT);
    EXPECT_EQ(gQuiz.playerCount, 3);
    const UiNode* plates[2] = {AcademyLib_FindNode(gQuiz.root, UI_NAME('p', 'l', 'n', '1')),
                               AcademyLib_FindNode(gQuiz.root, UI_NAME('p', 'l', 'n', '2'))};
    EXPECT_EQ(ImageOf(plates[0]), 0) << "a person's plate as laid out";
    EXPECT_EQ(ImageOf(plates[1]), 4) << "a computer's";
    EXPECT_EQ(mInfo.quit, 0u);
    // -1 stands for no winner yet, because 0 is already player 0.
    EXPECT_EQ(gQuizRace.winner, -1);
}

// Delays in half-seconds and accuracies in percent, smallest and largest over many draws.
TEST_F(QuizTieBreak, EachLevelDrawsItsComputersDelaysAndAccuracies) {
    // Each row holds the lowest and highest values expected. From level 1 to 4 the delays shorten
    // by one half-second a level and the accuracies rise by 10. Levels 0 and 5 lie outside that
    // range and give a fixed 5 and 50, while a game without a person gets level 4's values even at
    // level 1.
    struct Case {
        std::uint8_t level;
        bool person;
        int delayLow, delayHigh, accuracyLow, accuracyHigh;
    };
    const Case cases[] = {
        {1, true, 7, 10, 15, 65}, {2, true, 6, 9, 25, 75}, {3, true, 5, 8, 35, 85},  {4, true, 4, 7, 45, 95},
        {0, true, 5, 5, 50, 50},  {5, true, 5, 5, 50, 50}, {1, false, 4, 7, 45, 95},
    };
    // Delays are kept in frames; dividing by the frames of half a second brings them to the
    // table's unit, and the remainder check below proves that the division loses nothing.
    const int half = Video_GetFramesPerSecond() / 2;
    for (const Case& c : cases) {
        mInfo.level = c.level;
        gQuiz.noHuman = c.person ? 0 : 1;
        // Starting values lie outside every row, so the first draw replaces both ends.
        int delayLow = 1000, delayHigh = -1, accuracyLow = 1000, accuracyHigh = -1;
        // The exact comparisons need both ends of a range to turn up, hence the many draws; the
        // seed set in Begin makes them the same on each run.
        for (int draw = 0; draw < 400; ++draw) {
            // A stale count shows that the set-up clears it.
            gQuizTieBreak.questionFrames = 9;
            QuizTieBreak_InitComPlayers();
            EXPECT_EQ(gQuizTieBreak.questionFrames, 0);
            for (const QuizPlayer& p : gQuiz.players) {
                EXPECT_EQ(p.comDelay % half, 0);
                delayLow = std::min(delayLow, p.comDelay / half);
                delayHigh = std::max(delayHigh, p.comDelay / half);
                accuracyLow = std::min<int>(accuracyLow, p.comAccuracy);
                accuracyHigh = std::max<int>(accuracyHigh, p.comAccuracy);
            }
        }
        const std::string what = "level " + std::to_string(c.level) + (c.person ? "" : " without a person");
        EXPECT_EQ(delayLow, c.delayLow) << what;
        EXPECT_EQ(delayHigh, c.delayHigh) << what;
        EXPECT_EQ(accuracyLow, c.accuracyLow) << what;
        EXPECT_EQ(accuracyHigh, c.accuracyHigh) << what;
    }
}

TEST_F(QuizTieBreak, AComputerPastItsDelayAnswersWhileTheQuestionIsStillRevealedAndWins) {
    AskWithComputers(3, 100);
    // Keeps player 2 out of the way, so that player 1 alone can answer within the ten frames.
    gQuiz.players[2].comDelay = 1000;
    const std::int16_t correct = gQuiz.correct;
    std::int32_t next = 40;
    int frames = 0;
    // The test advances the frame counter itself, once after each update.
    for (; frames < 10 && next == 40; ++frames) {
        next = QuizTieBreak_Update(40);
        ++gQuiz.frame;
    }
    EXPECT_EQ(next, 44);
    EXPECT_EQ(frames, 4) << "its delay of 3 frames has passed in the fourth";
    EXPECT_EQ(gQuizRace.revealDone, 0);
    EXPECT_EQ(gQuiz.players[1].score, 1);
    // A computer's claim picture is its player number plus 2, here 3; a person's is the number
    // plus 6.
    EXPECT_EQ(ImageOf(gQuizRace.claimNodes[correct]), 1 + 2) << "a computer's claim";
    EXPECT_EQ(gQuizTieBreak.someoneRight, 1);
    // The winner goes to the caller, and the computer's own text is shown after a second.
    QuizTieBreak_Update(44);
    EXPECT_EQ(mInfo.winner, 1);
    for (int f = 0; f < 60; ++f) {
        next = QuizTieBreak_Update(44);
    }
    EXPECT_EQ(next, 45);
    EXPECT_EQ(gQuiz.question.group, 57);
    EXPECT_EQ(gQuiz.question.index, 548 + 1 + 4);
}

TEST_F(QuizTieBreak, AQuestionEverybodyAnswersWrongWaitsSixtyFramesAndLocksNobody) {
    gQuiz.info->players = 0x60;
    // The byte alone is not enough here: Begin has already made player 0 a person.
    gQuiz.players[0].operatorKind = QUIZ_OPERATOR_ABSENT;
    AskWithComputers(0, 0);
    std::int32_t step = 40;
    // The question may pass from step 40 to step 41 before it closes, so both count as still open.
    for (int f = 0; f < 400 && (step == 40 || step == 41); ++f) {
        step = QuizTieBreak_Update(step);
        ++gQuiz.frame;
    }
    // Nobody could answer any more: the question closed with the lock pass.
    EXPECT_EQ(step, 42);
    EXPECT_EQ(gQuiz.players[1].result, QUIZ_RESULT_WRONG);
    EXPECT_EQ(gQuiz.players[2].result, QUIZ_RESULT_WRONG);
    EXPECT_EQ(gQuizRace.all_miss_flg, 1);
    EXPECT_EQ(gQuiz.players[1].otetuki_flg + gQuiz.players[2].otetuki_flg, 0);
    EXPECT_FALSE(Shown(gQuizRace.reactionNodes[1])) << "a lifted lock takes its reaction away";
    // Starts at 1 for the update on the next line. The update that leaves the step ends the loop
    // uncounted, so 59 frames stay in the interlude and frames + 1 gives 60.
    int frames = 1;
    EXPECT_EQ(QuizTieBreak_Update(39), 39);
    EXPECT_EQ(gQuiz.question.group, 58) << "everybody was wrong";
    EXPECT_EQ(gQuiz.question.index, 398);
    while (frames < 100 && QuizTieBreak_Update(39) == 39) {
        ++frames;
    }
    EXPECT_EQ(frames + 1, 60) << "the frame that asks the next question is the 60th";
    // One question from AskWithComputers and one from the end of this interlude.
    EXPECT_EQ(gQuiz.asked, 2);
}

} // namespace
} // namespace KorvaneTest
