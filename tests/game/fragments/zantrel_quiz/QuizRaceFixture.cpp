/*
 * Builds the small world the race-layout tests play in: message groups, choice lists, one picture
 * and a layout, all installed by the constructor before Begin starts a mode and builds its nodes
 * over them. Begin seeds the random generator, so the shuffles repeat from run to run. Right and
 * Wrong follow the current question's correct position.
 */
#include "QuizRaceFixture.h"

#include "game/core/Random.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

namespace KorvaneTest {

namespace {

// C-up, C-right, C-down, C-left: the buttons of answer positions 0..3.

} // namespace

QuizRaceLayoutTest::QuizRaceLayoutTest() {
    EXPECT_TRUE(InstallMessageGroup(90, {"Blue", "Red", "Green", "Gold"}));
    EXPECT_TRUE(InstallMessageGroup(91, {"Which of these colours is the first one?"}));
    Entry(301, QuizChoices({{90, 0}}));
    Entry(302, QuizChoices({{90, 1}, {90, 2}, {90, 3}}));
    for (std::int32_t e = 456; e <= 478; ++e) {
        Entry(e, {QuizCmd(0), 91, 0, QuizCmd(3), 301, QuizCmd(4), 302, QUIZ_LIST_END});
    }
    EXPECT_TRUE(InstallImageGroup(60, {MakeImage(16, 8, 0, 2)}));
    EXPECT_TRUE(
        InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, QUIZ_RACE_LAYOUT, QuizLayoutFile(QuizRaceParts(60, 90))));
}

void QuizRaceLayoutTest::Begin(std::int16_t mode, std::uint8_t players, void (*build)()) {
    Start(mode, 1, players);
    // The low four bits mark the people: 0x61 gives 0 here, 0x60 gives 1.
    gQuiz.noHuman = (players & 0x0F) == 0 ? 1 : 0;
    Random_SetSeed(99);
    build();
    Quiz_BindSharedNodes();
    Quiz_InitQuestionPool();
}

void QuizRaceLayoutTest::Release() {
    for (PadState& pad : gPadStates) {
        pad = PadState{};
    }
}

void QuizRaceLayoutTest::AskQuestion() {
    Quiz_BuildQuestion();
    Quiz_ShuffleAnswers();
    gQuizRace.claimed = 0;
}

std::uint16_t QuizRaceLayoutTest::Right() {
    return kAnswerButton[gQuiz.correct];
}

std::uint16_t QuizRaceLayoutTest::Wrong(int k) {
    // Keep k within 1 to 3, as 4 wraps round to the right answer.
    return kAnswerButton[(gQuiz.correct + k) % 4];
}

} // namespace KorvaneTest
