#pragma once

/* The game's numbered interface and event sounds: a cue becomes a system sound, a jingle, a stop
 * of a system-sound channel or a code for the cue sequence on player 1. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void Sound_PlayCue(int32_t cue);
/* A menu's sound: 1 cursor, 2 pick, 3 back, 141 accept. */
void Sound_PlayMenuCue(int32_t sound);
/* On a sixth player when the driver has one, else as Sound_PlayCue. */
void Sound_PlayCueOnPlayer5(int32_t cue);
/* Tests only: while a listener is set, Sound_PlayCue hands it every cue instead of playing it; null
 * plays them again. */
void Sound_SetCueListenerForTests(void (*listener)(int32_t cue));

#ifdef __cplusplus
}
#endif
