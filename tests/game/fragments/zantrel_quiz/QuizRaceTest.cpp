// The race's rules with scripted controllers, a question bank and a layout of the test's own: who is
// served first in a frame, the claims and reactions, the locks, closing when nobody can answer, the
// players at nine points, the winner's order, and the after-game menu's retry and quit.

#include "QuizRaceFixture.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {
namespace {

class QuizRace : public QuizRaceLayoutTest {
  protected:
    QuizRace() { Begin(QUIZ_MODE_RACE, 0x0F, &QuizRace_BuildLayout); }
};

TEST_F(QuizRace, OfTwoRightAnswersInOneFrameTheOneServedFirstScoresAndTheOtherMayStillAnswerWrong) {
    for (const std::uint16_t frame : {0, 1, 4, 5}) {
        for (QuizPlayer& p : gQuiz.players) {
            p.score = 0;
            p.otetuki_flg = 0;
        }
        // C-left, tried last, is a wrong answer.
        do {
            AskQuestion();
        } while (gQuiz.correct == 3);
        gQuiz.frame = frame;
        Press(0, Right() | 0x0002);
        Press(1, Right() | 0x0002);
        QuizRace_Answer();
        const int first = frame % 4 == 0 ? 0 : 1;
        const int second = 1 - first;
        EXPECT_EQ(gQuiz.players[first].score, 1) << frame;
        EXPECT_EQ(gQuiz.players[first].result, QUIZ_RESULT_CORRECT);
        EXPECT_EQ(gQuiz.players[second].score, 0);
        EXPECT_EQ(gQuiz.players[second].result, QUIZ_RESULT_WRONG);
        EXPECT_EQ(gQuiz.players[second].otetuki_flg, 1);
        EXPECT_EQ(gQuiz.players[second].button, 0x0002);
        EXPECT_EQ(gQuizRace.closed, 1);
        EXPECT_EQ(gQuizRace.answerers, 4);
        // The claims show who took each answer; the wrong one's player looks taken aback.
        const UiNode* right = gQuizRace.claimNodes[gQuiz.correct];
        EXPECT_TRUE(Shown(right));
        EXPECT_EQ(ImageOf(right), first + 6);
        const UiNode* wrong = gQuizRace.claimNodes[3];
        EXPECT_TRUE(Shown(wrong));
        EXPECT_EQ(ImageOf(wrong), second + 6);
        EXPECT_TRUE(Shown(gQuizRace.reactionNodes[second]));
        EXPECT_EQ(ImageOf(gQuizRace.reactionNodes[second]), 6);
        EXPECT_FALSE(Shown(gQuizRace.reactionNodes[first]));
        for (UiNode* node : gQuizRace.claimNodes) {
            node->flags &= static_cast<std::uint16_t>(~UI_NODE_SHOWN);
        }
        gQuizRace.reactionNodes[second]->flags &= static_cast<std::uint16_t>(~UI_NODE_SHOWN);
        Release();
    }
}

TEST_F(QuizRace, AWrongAnswerSitsOutTheNextQuestionUnlessEverybodyWasWrong) {
    gQuiz.info->players = 0x03;
    gQuiz.players[2].operatorKind = gQuiz.players[3].operatorKind = QUIZ_OPERATOR_ABSENT;
    gQuiz.frame = 0;
    AskQuestion();
    Press(0, Right());
    Press(1, Wrong());
    QuizRace_Answer();
    Quiz_PassLocks(nullptr);
    Release();
    // The next question: player 1 is locked and its presses count for nothing.
    AskQuestion();
    Press(1, Right());
    QuizRace_Answer();
    EXPECT_EQ(gQuiz.players[1].score, 0);
    EXPECT_EQ(gQuizRace.answerers, 1);
    Release();
    Quiz_PassLocks(nullptr);
    EXPECT_EQ(gQuiz.players[1].otetuki_flg, 0) << "free after sitting one out";
    // Both wrong: nobody sits the next one out.
    AskQuestion();
    Press(0, Wrong(1));
    Press(1, Wrong(2));
    QuizRace_Answer();
    EXPECT_EQ(Quiz_PassLocks(nullptr), 1);
    EXPECT_EQ(gQuiz.players[0].otetuki_flg + gQuiz.players[1].otetuki_flg, 0);
}

TEST_F(QuizRace, WhenNobodyCanAnswerTheQuestionClosesWithoutWaitingForTheTime) {
    AskQuestion();
    gQuizRace.current = 26;
    for (QuizPlayer& p : gQuiz.players) {
        p.otetuki_flg = 1;
        p.otetuki_cnt = 1;
    }
    gQuiz.players[2].otetuki_flg = 0;
    gQuiz.players[2].result = QUIZ_RESULT_WRONG;
    EXPECT_EQ(QuizRace_Update(26), 27);
    EXPECT_EQ(gQuiz.segments, QUIZ_TIME_SEGMENTS - 1) << "one frame of the time";
}

TEST_F(QuizRace, NinePointsStartTheReachMusicOnceAndAnnounceEachPlayerOnce) {
    static std::vector<std::int32_t> songs;
    songs.clear();
    Sound_SetMusicListenerForTests([](std::int32_t song) { songs.push_back(song); });
    gQuiz.players[1].score = 9;
    gQuiz.players[2].score = 9;
    AskQuestion();
    ClearCues();
    QuizRace_Answer();
    QuizRace_Answer();
    Sound_SetMusicListenerForTests(nullptr);
    EXPECT_EQ(songs, std::vector<std::int32_t>{104});
    int announcements = 0;
    for (const QuizCueCall& cue : Cues()) {
        announcements += cue.code == 0x10012 ? 1 : 0;
    }
    EXPECT_EQ(announcements, 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_TRUE(Shown(gQuizRace.reactionNodes[p]));
        EXPECT_EQ(ImageOf(gQuizRace.reactionNodes[p]), 5);
    }
    EXPECT_FALSE(Shown(gQuizRace.reactionNodes[0]));
}

TEST_F(QuizRace, TwoPlayersReachingTenInOneFrameMakeTheLowerNumberedTheWinner) {
    gQuiz.players[3].score = QUIZ_RACE_GOAL;
    gQuiz.players[1].score = QUIZ_RACE_GOAL;
    EXPECT_EQ(QuizRace_CheckWinner(26), 30);
    EXPECT_EQ(gQuizRace.winner, 1);
    gQuiz.players[1].score = 9;
    gQuiz.players[3].score = 9;
    EXPECT_EQ(QuizRace_CheckWinner(26), 26);
    // The winner step writes the winner for the caller.
    gQuiz.players[0].score = QUIZ_RACE_GOAL;
    QuizRace_CheckWinner(25);
    QuizRace_Update(30);
    EXPECT_EQ(mInfo.winner, 0);
}

TEST_F(QuizRace, RetryStartsTheRaceAgainAndQuitTellsTheCaller) {
    for (QuizPlayer& p : gQuiz.players) {
        p.score = 7;
        p.announced = 1;
        p.otetuki_flg = 1;
    }
    gQuiz.position = 5;
    gQuiz.wrapTotal = 23;
    gQuizRace.wrapped = 1;
    gQuizRace.all_miss_flg = 1;
    // Retry: item 0, where the menu opens.
    EXPECT_EQ(QuizRace_Update(31), 31);
    EXPECT_EQ(gQuizRace.cursor, 0);
    Press(0, 0x8000);
    EXPECT_EQ(QuizRace_Update(31), 22);
    for (const QuizPlayer& p : gQuiz.players) {
        EXPECT_EQ(p.score, 0);
        EXPECT_EQ(p.announced, 0);
        EXPECT_EQ(p.otetuki_flg, 0);
    }
    EXPECT_EQ(gQuiz.position, 0);
    EXPECT_EQ(gQuiz.wrapTotal, 0);
    EXPECT_EQ(gQuizRace.wrapped, 0);
    EXPECT_EQ(gQuizRace.all_miss_flg, 1) << "kept: the new race's first interlude is the longer one";
    EXPECT_EQ(gQuiz.poolCount, 23);
    EXPECT_EQ(mInfo.quit, 0u);
    Release();
    // Quit: one down on the controlling pad, then A on controller 1; the fade-out ends the quiz.
    gQuizRace.current = 0;
    QuizRace_Update(31);
    gQuiz.pad.pressed = 0x0400;
    EXPECT_EQ(QuizRace_Update(31), 31);
    EXPECT_EQ(gQuizRace.cursor, 1);
    gQuiz.pad.pressed = 0;
    Press(0, 0x8000);
    EXPECT_EQ(QuizRace_Update(31), 20);
    EXPECT_EQ(mInfo.quit, 1u);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_OUT);
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    EXPECT_EQ(QuizRace_Update(20), 0);
}

} // namespace
} // namespace KorvaneTest
