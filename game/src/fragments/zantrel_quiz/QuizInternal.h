#pragma once

// What the quiz's files share: the source paths its type checks report, node ids, the node helpers
// every step uses and the message helpers of the question engine.

#include "game/fragments/zantrel_quiz/Quiz.h"

#include <cstdint>

namespace Quiz {

// The paths the type checks name, file by file of the overlay.
constexpr const char* kMainSource = "game/src/fragments/zantrel_quiz/fragment45_2251A0.cpp";
constexpr const char* kRaceSource = "game/src/fragments/zantrel_quiz/fragment45_22D220.cpp";
constexpr const char* kTimeAttackSource = "game/src/fragments/zantrel_quiz/fragment45_22FAD0.cpp";
constexpr const char* kTieBreakSource = "game/src/fragments/zantrel_quiz/fragment45_2324B0.cpp";

constexpr std::uint32_t Id(const char (&name)[5]) {
    return UI_NAME(name[0], name[1], name[2], name[3]);
}

// The n-th (0-based) of four ids counting up in the last character from the first.
constexpr std::uint32_t IdAt(const char (&first)[5], std::int32_t n) {
    return Id(first) + static_cast<std::uint32_t>(n);
}

constexpr QuizMessageRef kNoMessage{QUIZ_LIST_END, QUIZ_LIST_END};

// Text colours: plain, and of an answer taken or a menu item chosen.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kChosen = 0xFFFF00FFu;
// The environment colours of the right and wrong answers' marks.
constexpr std::uint32_t kCorrectColour = 0x800050FFu;
constexpr std::uint32_t kWrongColour = 0x80FF821Eu;

// Modes drawn on the race layout: the race, the time attack and the tie-break.
inline bool UsesRaceLayout(std::int32_t mode) {
    return mode == QUIZ_MODE_RACE || mode == QUIZ_MODE_TIME_ATTACK || mode == QUIZ_MODE_TIE_BREAK;
}

// The node as a text (image) node, or null; a node of another type is reported at the line, and
// its fields, which the other record does not have, are left alone.
UiTextNode* TextNodeAt(UiNode* node, const char* source, std::int32_t line);
UiImageNode* ImageNodeAt(UiNode* node, const char* source, std::int32_t line);

void SetActive(UiNode* node, bool active);
void SetShown(UiNode* node, bool shown);
// Both colour words of a text node (R in the top byte), without a type check.
void SetTextColours(UiTextNode* node, std::uint32_t rgba);
// The node's first colour bytes (an image's primitive colour, a text's colour 1, a box's fill),
// null for a node without one.
const std::uint8_t* NodeColour(const UiNode* node);
// A bound copy's picture and environment colour, and the live node shown.
void SetMark(UiNode* node, AcademyStripImage& copy, std::uint16_t image, std::uint32_t colour);

// Binds the node of the current tree to the copy and resets the copy to the node's place and scale 1;
// the node, or null.
UiNode* BindCopy(std::uint32_t name, AcademyStripImage* copy);
UiNode* FindNode(std::uint32_t name);
// The node's callback and value, by host address.
void SetCallback(UiNode* node, UiNodeCallback callback, const void* value);

// The message's text ("" when there is none) and its expansion into a buffer of QUIZ_TEXT_BYTES.
const char* MessageText(QuizMessageRef ref);
void ExpandMessage(char* buffer, QuizMessageRef ref);

// The start countdown at the node's place (the default place without one), the number at 3 and the
// music fading out.
void StartCountdown(const UiNode* at, std::int16_t& number);
// One frame of the start countdown: each step cues its number and counts it down, the last starts
// the song; true once it has finished.
bool StepCountdown(std::int16_t& number, std::int32_t song);

// ---- The race layout's pieces, shared by the race, the time attack and the tie-break ----------

// The answers' buttons in the order they are tried: C-up, C-right, C-down, C-left.
constexpr std::uint16_t kAnswerButtons[QUIZ_ANSWERS] = {PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT,
                                                        PAD_BUTTON_C_DOWN, PAD_BUTTON_C_LEFT};
// A claim marker shows a human player's picture at player + 6 (a computer's at player + 2).
constexpr std::uint16_t kHumanClaimImage = 6;
constexpr std::uint16_t kComputerClaimImage = 2;

// Where a mode's file checks the type of the reaction and claim marker set for answer a (a line of
// 0: the picture is set only on an image node, unreported).
struct AnswerCheckLines {
    const char* source;
    std::int32_t reaction[QUIZ_ANSWERS];
    std::int32_t claim[QUIZ_ANSWERS];
};

// Layout 225 built and bound into gQuizRace, the human players counted, quit 0, no winner; false
// (and the quiz cancelled, naming the mode) when the cartridge image has no such screen.
bool BuildRaceLayout(const char* name);
// The playing players' icons active, the others' not.
void ShowPlayerIcons();
void DrawRaceLayout(std::int32_t step, std::int32_t countdownStep);

void SetNodeImage(UiNode* node, std::uint16_t image, const char* source, std::int32_t line);
void ShowReaction(std::int32_t player, std::uint16_t image, const char* source, std::int32_t line);
void HideReactions();
void HideClaims();
void ShowMenu(bool shown);
// Fade-out 5; the music stops unless it is the song that plays on after the quiz.
void FadeOutLeaving();
// The race layout's countdown with its text; after a prompt's A, the prompt and rules put away first.
void StartRaceCountdown();
void StartCountdownAfterPrompt();
bool StepRaceCountdown();
struct PromptSteps {
    std::int32_t prompt, countdown, leaving;
};
// One frame of the rules prompt, its A-button prompt pulsing: A (in the pressed bits) starts the
// countdown, B leaves with the fade-out; the next step.
std::int32_t StepRulesPrompt(std::uint16_t pressed, const PromptSteps& steps);
// Each player who may answer served (the order turns every frame) and counted in the answerers, the
// answerers and the closing first reset.
void ServeAnswerers(void (*serve)(std::int32_t player, QuizPlayer& p));
void ShowRulesPrompt(QuizMessageRef prompt, QuizMessageRef rules);
// The question's entry on the race layout: built, shuffled, the reveal started, the answers shown in
// white, no all-miss, no lock pass yet.
void EnterQuestionOfRaceLayout();
// The answers, the reveal and the claims hidden, window style 1.
void EnterInterludeOfRaceLayout();
// The lock pass of a question that closed; a lifted lock hides its player's reaction (unless
// keepReach and the player stands at nine points).
void PassLocks(bool keepReach);
// The first answer the pressed bits take for the player, not yet claimed: marked, the player locked
// after a wrong one, claimed with the image and shown in yellow. A QUIZ_RESULT_* (NONE: none taken).
std::int32_t TakeAnswer(std::int32_t player, std::uint16_t pressed, std::uint16_t claimImage,
                        const AnswerCheckLines& lines);
void ResetPlayersForRetry();
// The after-game menu: its entry; the cursor by the controlling pad's copy; the highlight; retry's
// first half (the menu away, the position and the players reset); quit (or back) with the fade-out.
void EnterAfterGameMenu();
void MoveMenuCursor();
void HighlightMenu();
void StartRetry();
void LeaveByMenu(bool quit);
// Where a mode's file checks the question node's type: in the reveal, and when the whole text is shown
// at once (one or two checks; 0: none).
struct RevealCheckLines {
    const char* source;
    std::int32_t reveal;
    std::int32_t whole[2];
};
enum class QuestionFrame { kRevealing, kRevealed, kClosed };
// One frame of a question being revealed: the mode's answering, then the reveal. kRevealed when it
// has just completed (the answer time starts); kClosed when an answer closed the question (the
// mode's lock pass has run and the whole text shows).
QuestionFrame StepRevealedQuestion(void (*answer)(), const char* pause, const RevealCheckLines& lines,
                                   void (*passLocks)());
// The step a question frame leads to.
inline std::int32_t StepAfter(QuestionFrame frame, std::int32_t stay, std::int32_t revealed,
                              std::int32_t closed) {
    return frame == QuestionFrame::kClosed ? closed : frame == QuestionFrame::kRevealed ? revealed : stay;
}
// A player who plays and can still answer the question: no answer yet, not locked out.
inline bool MayAnswer(const QuizPlayer& p) {
    return p.result == QUIZ_RESULT_NONE && p.otetuki_flg == 0 && p.operatorKind != QUIZ_OPERATOR_ABSENT;
}
// One frame of the answer time: the cry again, the mode's answering, the time bar; true once the
// question has closed or nobody can answer any more.
bool StepAnswerTime(void (*answer)());
// The 31 frames after a question closed (the stop cue at a quarter second); then next.
std::int32_t StepQuestionClosed(std::int32_t step, std::int32_t next);
// The 10 frames before the next question; true on the last, which moves the position on.
bool StepBeforeNextQuestion();
// The after-game menu's steps; retry's own part (its rules prompt) after the players, the position
// and the pool were reset.
struct MenuSteps {
    std::int32_t menu, prompt, leaving;
    void (*retry)();
};
// One frame of the after-game menu, confirmed when its A was pressed; the next step.
std::int32_t StepAfterGameMenu(bool confirmed, const MenuSteps& steps);
// A winner decided: written for the caller, announced (57/389), the game-over sounds.
void EnterWinnerOfRaceLayout();
// The frames counted in gQuizRace.frames: the next step once they reach the count.
std::int32_t WaitFrames(std::int32_t step, std::int32_t frames, std::int32_t next);
// True (the frame count restarted) when the step has not run before.
bool EnteringStep(std::int32_t step);
void AnimateIcons();

} // namespace Quiz
