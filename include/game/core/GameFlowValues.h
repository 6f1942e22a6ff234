#pragma once

/* The values the game flow hands from one mode handler to the next: the continue-pending flag the
 * main menu sets for a resumed cup or castle, and the two mode hand-over values. They live across
 * handlers; the battle modes' match record reads them. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void GameFlow_SetContinuePending(void);
void GameFlow_ClearContinuePending(void);
/* Non-zero while a continue is pending. */
int16_t GameFlow_GetContinuePending(void);

void GameFlow_SetEntryFlag(uint16_t flag);
uint16_t GameFlow_GetEntryFlag(void);
void GameFlow_SetEntryValue(uint16_t value);
uint16_t GameFlow_GetEntryValue(void);

#ifdef __cplusplus
}
#endif
