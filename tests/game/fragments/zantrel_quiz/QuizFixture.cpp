/*
 * Builds and tears down the global quiz state around each test and collects the sound cues the
 * quiz asks for. The question bank lives in the fixture while gQuiz holds bare pointers into it,
 * so both Start and Entry install it again after a change. The destructor resets the quiz before
 * the bank's memory goes.
 */
#include "QuizFixture.h"

#include "game/audio/SoundVoices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {

namespace {

std::vector<QuizCueCall> sCues;

void RecordCue(std::int32_t code, std::int32_t argument, std::int32_t players) {
    sCues.push_back({code, argument, players});
}

} // namespace

QuizTest::QuizTest() : MgScreenTest(0x40000), mBank(QUIZ_BANK_ENTRIES) {
    Quiz_ResetForTests();
    sCues.clear();
    Sound_SetQuizSoundListenerForTests(&RecordCue);
}

QuizTest::~QuizTest() {
    Sound_SetQuizSoundListenerForTests(nullptr);
    sCues.clear();
    Quiz_ResetForTests();
}

void QuizTest::Start(std::int16_t mode, std::uint8_t level, std::uint8_t players) {
    mInfo.mode = mode;
    mInfo.level = level;
    mInfo.players = players;
    Quiz_ResetState(&mInfo);
    // One player whatever the mask says; a test with more sets the count after Start.
    gQuiz.playerCount = 1;
    InstallBank();
}

void QuizTest::Entry(std::int32_t n, std::vector<std::uint16_t> words) {
    mBank.at(static_cast<std::size_t>(n)) = std::move(words);
    InstallBank();
}

void QuizTest::InstallBank() {
    for (std::size_t i = 0; i < mBank.size(); ++i) {
        // An empty entry becomes a null pointer with zero words.
        gQuiz.bank[i] = mBank[i].empty() ? nullptr : mBank[i].data();
        gQuiz.bankWords[i] = static_cast<std::uint32_t>(mBank[i].size());
    }
    gQuiz.bankEntries = QUIZ_BANK_ENTRIES;
}

void QuizTest::Pool(std::initializer_list<std::int16_t> entries) {
    std::int16_t n = 0;
    for (const std::int16_t e : entries) {
        gQuiz.pool[n++] = e;
    }
    gQuiz.poolCount = n;
    gQuiz.position = 0;
}

std::vector<QuizCueCall> QuizTest::Cues() {
    return sCues;
}

void QuizTest::ClearCues() {
    sCues.clear();
}

} // namespace KorvaneTest
