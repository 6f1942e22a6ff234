#pragma once

/* What the engine core calls of the game's sound front end. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The sound front end's step of one game frame. */
void Sound_FrameUpdate(void);
/* Stops every sound the game plays. */
void Sound_StopAll(void);

/* Switches the sound scene (kind 0..30) when it differs from the current one; the two values are
 * passed through. */
void Sound_SetScene(int32_t kind, int32_t first, int32_t second);
/* Starts the song unless it is the current one. */
void Sound_ChangeMusic(int32_t song);
/* The next Sound_ChangeMusic starts even the current song. */
void Sound_ForgetMusic(void);
/* The next Sound_SetScene loads its banks even for the current scene. */
void Sound_ForgetScene(void);
/* The next request for scene 2 loads scene 11. */
void Sound_SetScenePending(void);
/* Waits retrace by retrace until no voice sounds; the retraces waited. */
int32_t Sound_WaitSilence(void);
/* Fades every sound out over frames times the current scene's frame step. */
void Sound_FadeOutAllScaled(int32_t frames);
/* Stores the inverse of the flag; the handheld emulator runs between 1 and 0. */
void Sound_SetAudioFlag(int32_t flag);
/* The battle scene's sound set for a battle category 0..29 (other values use 14). */
void Sound_SelectBattleSoundSet(int32_t category);
/* Forgets the last sound value of the front end. */
void Sound_ResetLastSound(void);
/* The sound options of the save: the output mode, the mode of an option byte, the announcer. */
void Sound_SetOutputMode(int32_t mode, int32_t zero);
int32_t Sound_GetOutputModeForOption(int32_t option);
void Sound_SetAnnouncerEnabled(int32_t on);

#ifdef __cplusplus
}
#endif
