#pragma once

/* The mini-game mode's three unlock bits in the save's settings block (bank 3): bits 0 and 1 are
 * earned by two 30-press button codes entered on the series screen, bit 2 by a series won alone at
 * computer level 2. Each is written to the flash at once. Game threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_UNLOCK_CODE_LENGTH 30
#define MG_UNLOCK_CODE_EFFECT 53004

/* Front-end data, zeros until a table set gives it: the two codes, one pressed-buttons word a
 * press. */
extern uint16_t gMgUnlockCodeA[MG_UNLOCK_CODE_LENGTH];
extern uint16_t gMgUnlockCodeB[MG_UNLOCK_CODE_LENGTH];
/* How far each code has been entered (0..29). */
extern int32_t gMgUnlockCodePositions[2];

/* The bits ORed into the settings block, the progress record sealed and bank 3 written, under the
 * heap tag "MGSF"; a failed write is reported and the bits stay set in memory. */
void MgUnlock_SetBits(uint8_t bits);
void MgUnlock_SetBit0(void);
void MgUnlock_SetBit1(void);
/* Bit 2, without the heap tag. */
void MgUnlock_SetBit2(void);
/* Once a frame: controller 1's presses against both codes (English text only); a press that is not
 * the code's next one starts that code again. */
void MgUnlock_CheckCodes(void);
/* Both codes from their start, as a fresh load of the overlay has them. */
void MgUnlock_ResetCodes(void);

#ifdef __cplusplus
}
#endif
