#pragma once

/* The boot scene chosen with PORT_BOOT_SCENE (read once); the empty text when none. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

const char* BootScene_GetName(void);
/* A replay must start from the scene it was recorded from: on a mismatch with this run's scene
 * (null counting as none) the process ends with status 2, unless PORT_BOOT_SCENE_CHECK is 0, which
 * makes the message a warning. */
void BootScene_CheckReplay(const char* replayFile, const char* recordedScene);

/* The game's main thread after its intro, once per process: enters the configured scene (a game
 * state, an armed title command or debug choice, a mini-game or the credits). */
void BootScene_Enter(void);
/* 1 and the armed title command (scene << 8 | value << 16 | 2), once; else 0. */
int32_t BootScene_TakeTitleCommand(uint32_t* command);
/* Whether a debug menu choice is armed. */
int32_t BootScene_DebugChoicePending(void);
/* The armed debug menu choice, once; else -1. */
int32_t BootScene_TakeDebugChoice(void);
/* The armed mini-game number once (saying so on standard error); else the fallback. */
int32_t BootScene_TakeMinigame(int32_t fallback);

#ifdef __cplusplus
}
#endif
