#pragma once

/* What the engine core calls of the game's sound: the per-frame step, the halt, the scenes and the
 * music, pausing and waiting for silence, and the sound options. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The sound front end's step of one game frame, when the port's audio is on. */
void Sound_UpdateIfEnabled(void);
/* Stops the driver and the audio thread's frames; the reset and the fatal-error screen call it. */
void Sound_Halt(void);
/* Frames are made while not paused; the new running flag. */
int32_t Sound_SetPaused(bool paused);
/* Waits retrace by retrace while a voice sounds; the number of waits (0 with the port's audio
 * off). */
uint32_t Sound_WaitUntilSilent(void);
/* The output mode of an options-screen choice, from the game's table (0 outside it). */
int32_t Sound_GetOutputModeForOption(int32_t choice);
/* Fades every sound out over frames times the current screen's frame step. */
void Sound_FadeOutAllScaled(int32_t frames);
/* The next Sound_SetScene loads even the current scene. */
void Sound_ResetScene(void);
/* The next request for scene 2 loads scene 11. */
void Sound_MarkScenePending(void);
/* The next Sound_ChangeMusic starts even the current song. */
void Sound_ResetCurrentSong(void);
/* Switches the sound scene (waiting for silence, the load and its apply) when it differs from the
 * current one: 1 switched, 0 unchanged. */
int32_t Sound_SetScene(int32_t scene, int32_t a, int32_t b);
/* Starts the song unless it is the current one; 0. */
int32_t Sound_ChangeMusic(int32_t song);

/* Modes 0-4 (stereo, headset, plain, mono, surround); others are ignored. */
void Sound_SetOutputMode(int32_t mode);
/* Stores the inverse of the flag; the handheld emulator runs between 1 and 0. */
void Sound_SetAudioFlag(int32_t flag);
/* The battle scene's sound set for a battle category 0..29 (other values use 14). */
void Sound_SelectBattleSoundSet(int32_t category);
/* Forgets the last sound value of the front end. */
void Sound_ResetLastSound(void);
/* The announcer's voice on or off (the options save bank). */
void Sound_SetAnnouncerEnabled(int32_t on);

#ifdef __cplusplus
}
#endif
