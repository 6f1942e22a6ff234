#pragma once

/* The battle screen's loop on the game's main thread: one pass per game frame from the fade-in to
 * the fade-out. It plays the rules' events, takes both sides' commands, keeps the clocks, drives
 * the screen elements and the scene, and decides when the battle is over; the phase byte chooses
 * what a frame does. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum BattlePhase {
    /* Commands are taken; the idle messages show. */
    BATTLE_PHASE_COMMAND = 1,
    /* The queued events play; with none left the rules are woken. */
    BATTLE_PHASE_PLAY = 2,
    /* Both commands are in: the turn goes to the rules once the screen is ready. */
    BATTLE_PHASE_COMMIT = 3,
    /* The rules ask for commands: the menus open once the screen is ready. */
    BATTLE_PHASE_MENU_OPEN = 4,
    /* The computer's decisions and the command clock start. */
    BATTLE_PHASE_COMMAND_START = 5,
    /* The last events play and the commentary finishes. */
    BATTLE_PHASE_FINISH = 6,
    /* The loop ends once the screen is ready. */
    BATTLE_PHASE_EXIT = 7,
} BattlePhase;

/* Message frames of the screen-less path: how long a new event holds, and the signals it gets. */
#define BATTLE_SCENELESS_HOLD 44
#define BATTLE_SCENELESS_SIGNALS 5

/* A frame of the shown event without its picture: a new event holds for the fixed time, then
 * counts as shown. */
void Battle_HoldShownWithoutPicture(void);

/* Until the battle is over; the thread is started before the first frame and destroyed after the
 * last. */
void Battle_RunLoop(void);
void Battle_StepPhase(void);
/* Phase 1's idle messages in the shown event. */
void Battle_PostIdleMessage(void);
/* Fades the screen and the closing wipe out over n frames; phase 7. */
void Battle_StartExit(int32_t frames);

#ifdef __cplusplus
}
#endif
