#pragma once

/* The sound front end as the audio thread and the scene switch call it: the start-up, the audio
 * frame wrapper, the per-game-frame update, the output mode, the music, the fade and the scene
 * load. */

#include "port/runtime/AudioTask.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The driver's start-up with the two default player volumes, then the ROM reads' set-up. */
void Sound_Boot(void);
/* The driver's start-up over the caller's heap and the two default volumes only. */
void Sound_InitDriver(void* heap, uint32_t size);
/* One audio frame and its transfers, then the frame tick: the task to submit, or null. */
AudioTask* Sound_RunAudioFrame(void);
/* Once per game frame; hands the queued commands to the driver. */
void Sound_UpdateFrame(void);
uint32_t Sound_GetActiveVoiceCount(void);
void Sound_PlayMusic(int32_t song);
void Sound_FadeOutAll(int32_t frames);
/* The scene switch's three steps. */
void Sound_LoadScene(int32_t scene, int32_t arenaKind, int32_t subKind);
int32_t Sound_IsSceneLoaded(void);
void Sound_ApplyScene(void);

#ifdef __cplusplus
}
#endif
