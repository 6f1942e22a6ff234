// The time attack's rules over the race layout of the test's own and a save of its own: the clock
// running out in a question, the penalty of an all-miss question, the first answer closing a
// question, and the best score kept in the academy record only when beaten.

#include "QuizRaceFixture.h"

#include "../../save/FakeFlash.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Video.h"
#include "game/fragments/zantrel_quiz/QuizTimeAttack.h"
#include "game/graphics/AssetSet.h"
#include "game/save/Save.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> sEffects;

class QuizTimeAttack : public QuizRaceLayoutTest {
  protected:
    QuizTimeAttack() {
        Save_ResetForTests();
        mFlash.Install();
        EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
        sEffects.clear();
        Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t) { sEffects.push_back(id); });
        Begin(QUIZ_MODE_TIME_ATTACK, 0x01, &QuizTimeAttack_BuildLayout);
    }
    ~QuizTimeAttack() override {
        Sound_SetEffectListenerForTests(nullptr);
        Save_ResetForTests();
    }

    // The step run from its entry until it leaves, at most the frames; the step it went to.
    static std::int32_t RunStep(std::int32_t step, int frames, int* used = nullptr) {
        gQuizRace.current = -1;
        std::int32_t next = step;
        int n = 0;
        while (next == step && n < frames) {
            next = QuizTimeAttack_Update(step);
            ++gQuiz.frame;
            ++n;
        }
        if (used != nullptr) {
            *used = n;
        }
        return next;
    }
    static int Beeps() {
        int n = 0;
        for (const std::int32_t id : sEffects) {
            n += id == 52992 ? 1 : 0;
        }
        return n;
    }

    FakeFlash mFlash;
};

TEST_F(QuizTimeAttack, TheClockBeepsOnceAValueFromThreeAndItsEndInTheRevealEndsTheGame) {
    const int half = Video_GetFramesPerSecond() / 2;
    gQuizTimeAttack.clock = gQuizTimeAttack.announced = 5;
    gQuiz.frame = 1;
    // Nothing between the half-seconds.
    EXPECT_EQ(QuizTimeAttack_ClockTick(52), 52);
    EXPECT_EQ(gQuizTimeAttack.clock, 5);
    gQuiz.frame = static_cast<std::uint16_t>(half);
    QuizTimeAttack_ClockTick(52);
    QuizTimeAttack_ClockTick(52);
    EXPECT_EQ(gQuizTimeAttack.clock, 3);
    EXPECT_EQ(Beeps(), 1) << "at 3, not at 4";
    // The question is being revealed with nobody's answer in yet: the clock's end ends the game.
    gQuizTimeAttack.clock = 1;
    gQuiz.frame = static_cast<std::uint16_t>(2 * half);
    EXPECT_EQ(RunStep(52, 1), 57);
    EXPECT_EQ(gQuizTimeAttack.clock, 0);
    EXPECT_EQ(mInfo.winner, 0);
    EXPECT_EQ(gQuizRace.revealDone, 0);
}

TEST_F(QuizTimeAttack, AnAllMissQuestionCostsTenUnitsFromTheTwentiethFrameOfTheInterlude) {
    for (const std::int16_t clock : {50, 6}) {
        gQuizTimeAttack.clock = gQuizTimeAttack.announced = clock;
        // An odd frame: no half-second tick in it.
        gQuiz.frame = 1;
        gQuizRace.current = -1;
        QuizTimeAttack_Update(52);
        Press(0, Wrong());
        EXPECT_EQ(QuizTimeAttack_Update(52), 54) << "a wrong answer closes the question";
        Release();
        EXPECT_EQ(gQuizRace.all_miss_flg, 1);
        EXPECT_EQ(gQuiz.players[0].otetuki_flg, 0) << "nobody sits out after an all-miss";
        EXPECT_EQ(gQuizTimeAttack.penaltyUnits, QUIZ_TIME_ATTACK_PENALTY);
        std::vector<std::int16_t> clocks;
        gQuizRace.current = -1;
        std::int32_t next = 51;
        for (int f = 0; f < 60 && next == 51; ++f) {
            next = QuizTimeAttack_Update(51);
            clocks.push_back(gQuizTimeAttack.clock);
        }
        if (clock == 50) {
            EXPECT_EQ(next, 52) << "after 60 frames";
            EXPECT_EQ(clocks.size(), 60u);
            EXPECT_EQ(clocks[18], 50);
            EXPECT_EQ(clocks[19], 49) << "the 20th frame";
            EXPECT_EQ(clocks[28], 40);
            EXPECT_EQ(clocks.back(), 40);
            EXPECT_EQ(gQuizTimeAttack.penalty, 0);
        } else {
            EXPECT_EQ(next, 57) << "the penalty emptied the clock";
            EXPECT_EQ(clocks.size(), 25u);
            EXPECT_EQ(mInfo.winner, 0);
        }
    }
}

// The question step's argument 2 is one past the questions asked, its own build included.
TEST_F(QuizTimeAttack, TheQuestionsNumberIsOnePastTheQuestionsAsked) {
    gQuiz.asked = 4;
    gQuizRace.current = -1;
    QuizTimeAttack_Update(52);
    EXPECT_EQ(gQuiz.asked, 5);
    EXPECT_EQ(Assets_Get()->arguments[2].number, 6u);
}

TEST_F(QuizTimeAttack, TheFirstAnswerTakenClosesTheQuestionForEveryone) {
    gQuiz.info->players = 0x03;
    gQuiz.players[1].operatorKind = QUIZ_OPERATOR_HUMAN;
    AskQuestion();
    gQuiz.frame = 3;
    Press(0, Wrong());
    Press(1, Right());
    QuizTimeAttack_Answer();
    EXPECT_EQ(gQuizRace.closed, 1);
    EXPECT_EQ(gQuiz.players[0].result, QUIZ_RESULT_WRONG);
    EXPECT_EQ(gQuiz.players[1].result, QUIZ_RESULT_NONE) << "player 0 is served first in every frame";
    EXPECT_EQ(gQuiz.players[1].score, 0);
    const UiNode* claim = gQuizRace.claimNodes[(gQuiz.correct + 1) % 4];
    EXPECT_TRUE(Shown(claim));
    EXPECT_EQ(ImageOf(claim), 6);
}

// The score against the level's best: an equal score is no new best and writes nothing; a higher
// one is kept and written once, and the menu follows.
TEST_F(QuizTimeAttack, OnlyABeatenBestScoreIsWrittenAndItIsWrittenOnce) {
    Save_SetAcademyExtra(0, 7);
    Save_WriteBank(3);
    gQuiz.players[0].score = 7;
    const int runs = mFlash.programRuns;
    EXPECT_EQ(RunStep(59, 200), 58);
    EXPECT_EQ(mFlash.programRuns, runs);
    EXPECT_EQ(Save_GetAcademyExtra(0), 7);

    gQuiz.players[0].score = 8;
    EXPECT_EQ(RunStep(59, 200), 60);
    int frames = 0;
    EXPECT_EQ(RunStep(60, 400, &frames), 58);
    EXPECT_EQ(frames, 150);
    EXPECT_EQ(Save_GetAcademyExtra(0), 8);
    EXPECT_GT(mFlash.programRuns, runs);
    const int afterWrite = mFlash.programRuns;
    EXPECT_EQ(RunStep(58, 5), 58);
    EXPECT_EQ(mFlash.programRuns, afterWrite) << "written once";
    // The flash holds it: the bank read again from there.
    Save_ResetForTests();
    mFlash.Install();
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    EXPECT_EQ(Save_GetAcademyExtra(0), 8);
}

// A new best the save cannot be read for is told as not recorded, and nothing goes to the flash.
TEST_F(QuizTimeAttack, ABestScoreTheSaveCannotBeReadForIsToldAsNotRecorded) {
    Port::ResetSaveFileWriterForTests();
    Save_ResetForTests();
    mFlash.Install();
    mFlash.failReadSector = 3;
    gQuiz.players[0].score = 8;
    const int runs = mFlash.programRuns;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunStep(59, 200), 60);
    EXPECT_EQ(RunStep(60, 400), 58);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mFlash.programRuns, runs);
    EXPECT_EQ(Port::TakeSaveFailure(),
              "This best score was not recorded in the game's save: the save could not "
              "be read from the flash memory.");
}

} // namespace
} // namespace KorvaneTest
