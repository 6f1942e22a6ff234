#pragma once

/* The handlers the state loop (game/GameFlow.h) calls for the game states it does not run itself.
 * Each takes no argument, brackets its work with heap marks, runs its mode's overlays and sets the
 * next state before it returns. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void GameFlow_RunMainMenu(void);        /* 2 */
void GameFlow_RunHub(void);             /* 3 */
void GameFlow_RunTower(void);           /* 4 */
void GameFlow_RunLab(void);             /* 5 */
void GameFlow_RunAcademy(void);         /* 6 */
void GameFlow_RunCartridgeViewer(void); /* 7 */
void GameFlow_RunCup(void);             /* 8 */
void GameFlow_RunCastle(void);          /* 9 */
void GameFlow_RunEvent(void);           /* 13 */
void GameFlow_RunVersus(void);          /* 14 */
void GameFlow_RunFinalChallenge(void);  /* 15 */
void GameFlow_RunFreeBattle(void);      /* 16 */
void GameFlow_RunMobile(void);          /* 18 */
void GameFlow_RunGift(void);            /* 19 */
/* The mini-games (state 10, mode 0) and the attract sequence's demonstration (mode 1). */
void MgSession_Dispatch(int32_t mode);

#ifdef __cplusplus
}
#endif
