#pragma once

/* The game's main thread (id 6, priority 20): its start-up, then one state loop for the rest of the
 * run. GameState says which top-level mode runs next (1..19; any other value idles); each turn
 * selects the mode's sound scene and music and calls its handler, which runs the mode's overlays
 * and sets the next state. The loop runs the intro (17), the title with its attract sequence and
 * debug commands (1) and the debug select screen or the options (11) itself; the handlers of the
 * other states are game/ModeHandlers.h. Game threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    GAME_STATE_TITLE = 1,
    GAME_STATE_MAIN_MENU = 2,
    GAME_STATE_HUB = 3,
    GAME_STATE_TOWER = 4,
    GAME_STATE_LAB = 5,
    GAME_STATE_ACADEMY = 6,
    GAME_STATE_CARTRIDGE_VIEWER = 7,
    GAME_STATE_CUP = 8,
    GAME_STATE_CASTLE = 9,
    GAME_STATE_MINIGAMES = 10,
    GAME_STATE_DEBUG_OR_OPTIONS = 11,
    GAME_STATE_NOTHING = 12,
    GAME_STATE_EVENT = 13,
    GAME_STATE_VERSUS = 14,
    GAME_STATE_FINAL_CHALLENGE = 15,
    GAME_STATE_FREE_BATTLE = 16,
    GAME_STATE_INTRO = 17,
    GAME_STATE_MOBILE = 18,
    GAME_STATE_GIFT = 19,
};

/* 0 when s is the current state; otherwise the current state becomes the previous one, s the
 * current one, and 1. */
int32_t GameState_Set(int32_t s);
int32_t GameState_Get(void);
int32_t GameState_GetPrevious(void);

/* The main thread's body (game/Boot.h): Game_Init, then GameMain_Step forever. */
/* The start-up: floating-point rounding toward zero, the pads, the debug screens' English texts,
 * the ROM asset table, the resident messages, the character set, the model loader, the battle
 * variant masks, state 17 and the heap mark "GAME" that spans the run. */
void Game_Init(void);
/* One turn of the state loop. A turn that runs no handler (state 12, or a value outside 1..19)
 * waits one video frame, so that the other game threads run. */
void GameMain_Step(void);
/* The front end's second start-up step, run the first time only: the species display table, the
 * options bank and, inside the heap region "VRKA", the scan of the Cartlink ports. */
void Game_InitOnce(void);
/* Inside the heap mark "BKUP": the fourteen numbered names, the options bank (bank 3) loaded and
 * checked, and its sound options applied. */
void Options_LoadSaveBank(void);
/* Name n (1..14) of the options, built from message 1 of group 65 with the number. */
#define OPTIONS_NUMBERED_NAMES 14
#define OPTIONS_NUMBERED_NAME_BYTES 32
extern char gOptionsNumberedNames[OPTIONS_NUMBERED_NAMES][OPTIONS_NUMBERED_NAME_BYTES];

/* The fatal-error screen: a blank picture, the Cartlink ports released, the sound stopped, ten
 * video frames, the heap back to its "GAME" mark, then the fatal-error overlay with the argument
 * and pointer. Returns to the caller. */
void GameFlow_RunFatalError(uint32_t argument, void* pointer);
/* Runs the title overlay once; its command. */
uint32_t GameFlow_RunTitle(void);
/* Does nothing (the task scheduler's reset hook). */
void GameFlow_Nothing(void);
/* Bits 16..23 of the last title command. */
int32_t GameFlow_GetTitleArgument(void);

/* Resident game data, filled from the cartridge image when the data images are lifted: the arenas
 * of the attract sequence's demonstration battles. */
#define ATTRACT_ARENA_COUNT 6
extern uint8_t gAttractArenas[ATTRACT_ARENA_COUNT];

/* Tests only: state 0 and previous state 0, the one-time flag and the title argument cleared. */
void GameFlow_ResetForTests(void);

#ifdef __cplusplus
}
#endif
