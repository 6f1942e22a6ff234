#pragma once

// What the quiz's files share: the source paths its type checks report, node ids, the node helpers
// every step uses and the message helpers of the question engine.

#include "game/fragments/zantrel_quiz/Quiz.h"

#include <cstdint>

namespace Quiz {

// The paths the type checks name, file by file of the overlay.
constexpr const char* kMainSource = "game/src/fragments/zantrel_quiz/fragment45_2251A0.cpp";
constexpr const char* kRaceSource = "game/src/fragments/zantrel_quiz/fragment45_22D220.cpp";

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

} // namespace Quiz
