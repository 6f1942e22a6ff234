#pragma once

/* The mini-game mode's three unlock bits in the save's settings block (bank 3): bits 0 and 1 are
 * earned by two 30-press button codes entered on the series screen, bit 2 by a series won alone at
 * computer level 2. Each is written to the flash at once; bits the save could not take then are
 * owed and written with the next bits, or once the front end has given its heap back. Game threads
 * only. */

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

/* The bits (and those owed) ORed into the settings block, the progress record sealed and bank 3
 * written, under the heap tag "MGSF". A bank that cannot be loaded ("[minigame] the save could not
 * be loaded: the unlock is saved once the front end ends") or a failed write (reported to the player,
 * "[minigame] the unlock bits could not be saved") leaves the bits owed. */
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
/* Called once the front end's heap is given back: the owed bits written under "MGSF". A bank that
 * still cannot be loaded is told to the player through the save-failure notice ("The mini-game
 * unlock was not recorded in the game's save: ...") and the bits are owed no more; after a failed
 * write they stay owed. */
void MgUnlock_WriteOwed(void);
/* The bits owed to the save (0 for none). */
uint8_t MgUnlock_GetOwedBits(void);
/* Tests only: the codes from their start and nothing owed. */
void MgUnlock_ResetForTests(void);

#ifdef __cplusplus
}
#endif
