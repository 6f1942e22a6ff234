#pragma once

/* The round screen the round flow shows before and after each battle: its opening over the round
 * state, its start, its step machine and its drawing. Until the screen is built these are stand-ins
 * (game/src/fragments/round_flow/RoundScreenStandIn.cpp) that answer as a screen that never becomes
 * active: nothing opens, starts, steps or draws. */

#include "game/fragments/round_flow/RoundFlow.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the screen of the kind (0 the line-up, 1 the result) over the state; its active flag. */
int32_t RoundScreen_Open(RoundState* state, int32_t kind);
/* Starts an active, idle screen: 1, else 0. */
int32_t RoundScreen_Start(void);
/* The screen is active and its steps have ended. */
int32_t RoundScreen_IsIdle(void);
/* One frame of the step machine: 0 while the screen is inactive, else 1. */
int32_t RoundSeq_Step(void);
/* The screen's drawing of the frame: 0 while the screen is inactive, else 1. */
int32_t RoundScreen_Draw(void);

#ifdef __cplusplus
}

#include <functional>

namespace Game::Round {
// What a test plays in place of the stand-ins; an empty member keeps the stand-in's own answer.
struct ScreenFakes {
    std::function<int32_t(RoundState* state, int32_t kind)> open;
    std::function<int32_t()> start;
    std::function<int32_t()> isIdle;
    std::function<int32_t()> step;
    std::function<int32_t()> draw;
};
// Null plays the stand-ins' own answers again.
void SetScreenFakesForTests(const ScreenFakes* fakes);
} // namespace Game::Round
#endif
