#pragma once

/* The debugging shortcut of PORT_BOOT_SCENE: straight from the title to a game state, a scene of the
 * title's launcher, a debug-menu row, a mini-game or the credits. The value is parsed once, by the
 * first call of any function here; a value that cannot be used ends the process with status 2.
 * Called from the game's threads (and the retrace manager once before they run). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The canonical text ("state:5", "scene:3:0", "debug:17", "minigame:11", "credits"); empty when
 * none is set. */
const char* BootScene_Get(void);
/* A replay must start from the scene it was recorded from: on a mismatch with this run's scene
 * (null counting as none) the process ends with status 2, unless PORT_BOOT_SCENE_CHECK is 0, which
 * makes the message a warning. `source` names the recording. */
void BootScene_CheckRecorded(const char* source, const char* recorded);

/* The game flow at the title after the opening sequences: the first call enters the boot scene (a
 * game state, an armed title command or debug choice, a mini-game or the credits). */
void BootScene_Enter(void);
/* 1 and the armed title command (scene << 8 | argument << 16 | 2), once; else 0. */
int32_t BootScene_TakeTitleCommand(uint32_t* command);
/* Whether a debug menu choice is armed. */
int32_t BootScene_DebugChoicePending(void);
/* The armed debug menu choice, once; else -1. */
int32_t BootScene_TakeDebugChoice(void);
/* The armed mini-game number once; else the fallback. */
int32_t BootScene_TakeMinigame(int32_t fallback);

#ifdef __cplusplus
}

namespace Port {
/* Parses PORT_BOOT_SCENE again on the next call (tests only). */
void ResetBootSceneForTests();
} // namespace Port
#endif
