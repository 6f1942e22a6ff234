#pragma once

/* The handlers the state loop (game/GameFlow.h) calls for the game states it does not run itself.
 * Each takes no argument, brackets its work with heap marks, runs its mode's overlays and sets the
 * next state before it returns. The battle modes share one round machine around the match record
 * (game/BattleModeHandlers.h); the mini-games are game/MgSession.h. */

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
void GameFlow_RunNothing(void);         /* 12 */
void GameFlow_RunEvent(void);           /* 13 */
void GameFlow_RunVersus(void);          /* 14 */
void GameFlow_RunFinalChallenge(void);  /* 15 */
void GameFlow_RunFreeBattle(void);      /* 16 */
void GameFlow_RunMobile(void);          /* 18 */
void GameFlow_RunGift(void);            /* 19 */
/* The gift screen started on its own (nothing in the game calls it): music 68, then state 2. */
void GameFlow_RunGiftDirect(void);

/* The credits (fragment67 mode 2) and the ending (fragment66); 1 when the ending answered
 * non-zero. */
int32_t GameFlow_RunCredits(void);
/* Sound scene 12 and the epilogue overlay: GameFlow_RunPresent with the match record's round flag. */
void GameFlow_RunEpilogue(void);
/* The present's scene for the round flag (fragment64 mapped, fragment58 run with a pointer to the
 * flag); without its overlay the present is recorded all the same (Present_RecordWon). */
void GameFlow_RunPresent(int16_t roundFlag);

/* The hub's cursor: its last result, given back to it; handlers that return to the hub set it. */
void GameFlow_SetHubCursor(int32_t cursor);
int32_t GameFlow_GetHubCursor(void);
/* The main menu's cursor: its last result; it starts at 0 when the previous state was 1. */
int32_t GameFlow_GetMainMenuCursor(void);
/* The Lab's next screen: 0 storage, 1 book, 5 exchange, 6 port change, 7 front, 8 the Lab ends. The
 * book's overlay leaves its choice here. */
void GameFlow_SetLabScreen(int32_t screen);
int32_t GameFlow_GetLabScreen(void);

/* The cartridge-port screen's 8-byte argument blocks. */
typedef struct PortScreenArgs {
    uint32_t words[2];
} PortScreenArgs;
enum PortScreenUse {
    PORT_SCREEN_TOWER = 0,
    PORT_SCREEN_LAB = 1,
    /* The port change inside the Lab. */
    PORT_SCREEN_LAB_CHANGE = 2,
    PORT_SCREEN_CARTRIDGE_VIEWER = 3,
    PORT_SCREEN_GIFT = 4,
    PORT_SCREEN_USES = 5,
};
/* Resident game data, filled from the cartridge image when the data images are lifted. */
extern PortScreenArgs gPortScreenArgs[PORT_SCREEN_USES];

/* Tests only: the cursors, the Lab's screen and the told-once messages back to their start. */
void GameFlow_ResetHandlersForTests(void);

#ifdef __cplusplus
}
#endif
