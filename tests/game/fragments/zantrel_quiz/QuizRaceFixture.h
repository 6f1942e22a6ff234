#pragma once

// The modes on the race's layout (the race, the time attack and the tie-break) over a layout, a
// question bank and controllers of the test's own: every level-1 question asks which colour is the
// first one, with one right answer and three wrong ones.

#include "QuizFixture.h"

#include "game/core/Pads.h"

#include <cstdint>

namespace KorvaneTest {

class QuizRaceLayoutTest : public QuizTest {
  protected:
    QuizRaceLayoutTest();
    ~QuizRaceLayoutTest() override { Release(); }

    // The run of the mode with the players byte, its layout built and the shared nodes bound.
    void Begin(std::int16_t mode, std::uint8_t players, void (*build)());

    static std::uint16_t ImageOf(const UiNode* node) {
        return reinterpret_cast<const UiImageNode*>(node)->index;
    }
    static bool Shown(const UiNode* node) { return (node->flags & UI_NODE_SHOWN) != 0; }
    static void Press(int player, std::uint16_t buttons) { gPadStates[player].pressed = buttons; }
    static void Release();
    // A question built and its answers shuffled, as the question step's entry leaves it.
    static void AskQuestion();
    // The buttons of the right answer and of a wrong one.
    static std::uint16_t Right();
    static std::uint16_t Wrong(int k = 1);
};

} // namespace KorvaneTest
