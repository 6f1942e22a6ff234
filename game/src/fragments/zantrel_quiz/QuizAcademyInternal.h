#pragma once

// What the academy's test (fragment45_22AB80.cpp) and its retest (fragment45_2348E0.cpp) share:
// layout 224 as each of them binds it, and the pieces of their steps that are the same.

#include "game/fragments/zantrel_quiz/QuizAcademy.h"

#include <cstdint>

namespace Quiz::Academy {

constexpr const char* kTestSource = "game/src/fragments/zantrel_quiz/fragment45_22AB80.cpp";
constexpr const char* kRetestSource = "game/src/fragments/zantrel_quiz/fragment45_2348E0.cpp";

// The retest binds fewer nodes, leaves others inactive and reports its type checks at its own lines.
void BuildLayout(QuizAcademyState& s, bool retest);
// The panels under the layout, then the tree.
void DrawLayout();

// The frames counted in the current step, this one included.
std::int32_t CountFrame(QuizAcademyState& s);
bool Pressed(std::uint16_t button);
void SetPromptShown(QuizAcademyState& s, bool shown);
// The prompt's A button pulsing.
void PulsePrompt(QuizAcademyState& s);
// The last prompt: A puts it away and fades out (true).
bool ConfirmLeaving(QuizAcademyState& s);
// The question interlude's entry: the jingle, the interlude text (none before the first question)
// and the answers hidden.
void EnterInterlude(QuizAcademyState& s);
// The question built and its answers spread, its text to be revealed from the first character.
void StartQuestion(QuizAcademyState& s);
// One frame of the question's reveal: true once it is whole, the answers then shown and the time
// bar reset.
bool RevealQuestion(QuizAcademyState& s, const char* pause, const char* source, std::int32_t line);
// One frame of answering on controller 1 with the time running: true once answered or out of time.
bool StepAnswering(QuizAcademyState& s);
// The players' markers shown, player 0's as right or wrong.
void ShowResultMarker();
// One frame of the answer's result, the markers pulsing and the result cue at the frame given; true
// after 31 frames, the model back to idle.
bool StepResultShown(QuizAcademyState& s, std::int32_t cueFrame);
void SetAnswerTextsWhite();
// The questions are over: the end text, the answers and the question's text put away.
void ShowEndOfQuestions(QuizAcademyState& s);

} // namespace Quiz::Academy
