#pragma once

// What the quiz's tests share: the library screens' frame and asset set, a question bank of the
// test's own installed as the entry leaves it (host order), the caller's record, and every quiz
// sound the code asks for recorded instead of written to the sequence.

#include "../minigame_library/MgScreenFixture.h"

#include "game/fragments/zantrel_quiz/Quiz.h"

#include "QuizTables.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace KorvaneTest {

// Controller 1's buttons for answers 1 to 4: C up, C right, C down, C left.
inline constexpr std::uint16_t kAnswerButton[4] = {0x0008, 0x0001, 0x0004, 0x0002};

struct QuizCueCall {
    std::int32_t code, argument, players;
    bool operator==(const QuizCueCall&) const = default;
};

class QuizTest : public MgScreenTest {
  protected:
    QuizTest();
    ~QuizTest() override;

    // The state reset for a run of the mode with the record's level and players; the bank installed.
    void Start(std::int16_t mode, std::uint8_t level = 1, std::uint8_t players = 1);
    // Bank entry n (kept by the fixture, installed into the state at once).
    void Entry(std::int32_t n, std::vector<std::uint16_t> words);
    // The pool holds these entries from position 0.
    static void Pool(std::initializer_list<std::int16_t> entries);

    static std::vector<QuizCueCall> Cues();
    static void ClearCues();

    QuizInfo mInfo{};

  private:
    void InstallBank();
    std::vector<std::vector<std::uint16_t>> mBank;
};

} // namespace KorvaneTest
