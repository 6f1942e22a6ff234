/*
 * Keeps three small values for the game flow behind plain setters and getters; they start at 0 and
 * hold what was last stored until another call changes them.
 */
#include "game/core/GameFlowValues.h"

namespace {

int16_t sContinuePending = 0;
uint16_t sEntryFlag = 0;
uint16_t sEntryValue = 0;

} // namespace

extern "C" {

void GameFlow_SetContinuePending(void) {
    sContinuePending = 1;
}

void GameFlow_ClearContinuePending(void) {
    sContinuePending = 0;
}

int16_t GameFlow_GetContinuePending(void) {
    return sContinuePending;
}

void GameFlow_SetEntryFlag(uint16_t flag) {
    sEntryFlag = flag;
}

uint16_t GameFlow_GetEntryFlag(void) {
    return sEntryFlag;
}

void GameFlow_SetEntryValue(uint16_t value) {
    sEntryValue = value;
}

uint16_t GameFlow_GetEntryValue(void) {
    return sEntryValue;
}

} // extern "C"
