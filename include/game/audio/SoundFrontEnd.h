#pragma once

/* The sound front end: the game's side of the sound driver. It runs on the game's threads and
 * reaches the driver only through queued commands (and a few read-only queries), sent once per
 * game frame. Players have fixed roles: 0 music, 1 the cue sequence or a cry bank, 2 effects,
 * 3 battle cries, auxiliary sounds and the handheld-style engine, 4 the announcer and the quiz.
 * This header holds the start-up, the per-frame step, the music and the scenes; effects and system
 * sounds are in SoundEffects.h, cues in SoundCues.h, voices, cries and events in SoundVoices.h. */

#include "port/runtime/AudioTask.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Start-up and frame ---- */

/* The driver's start-up with the two default player volumes, the announcer lines cleared, the ROM
 * reads' set-up, the battle-cry index and the handheld engine's sample hook. */
void Sound_Boot(void);
/* The driver's start-up over the caller's heap and the two default volumes only. */
void Sound_InitDriver(void* heap, uint32_t size);
/* One audio frame and its transfers, then the frame tick: the task to submit, or null. */
AudioTask* Sound_RunAudioFrame(void);
/* Once per game frame: the resident sequences' first start, the cue and battle-cry tempo, effect
 * aging, announcer lines, the commentary, the delayed cry fade, and the send. */
void Sound_UpdateFrame(void);
uint32_t Sound_GetActiveVoiceCount(void);
/* Asks the driver to stop (a reset to profile 0). */
void Sound_RequestReset(void);

/* ---- Music ---- */

/* Songs 0..104 (100-104 and 90 are remapped); 300 and others are ignored. */
void Sound_PlayMusic(int32_t song);
/* Tests only: while a listener is set, Sound_PlayMusic hands it every song instead of playing it;
 * null plays them again. */
void Sound_SetMusicListenerForTests(void (*listener)(int32_t song));
/* Player 0 fades out over frames x 3. */
void Sound_StopMusic(int32_t frames);
/* The song on player 0, 0 when it plays none. */
int32_t Sound_GetCurrentSong(void);
int32_t Sound_GetSongCount(void);
/* The debug sound test's start: song 1..97 at the plain volume. */
void Sound_PlaySongPlain(int32_t song);
/* The song's volume byte (after the override table), and that byte / 127 in scale when given. */
int32_t Sound_GetSongVolume(int32_t song, float* scale);
void Sound_StartSong1(void);
/* Arms a tempo ramp of kind + 1 (0 disarms with kind -1). */
void Sound_SetTempoRamp(int32_t kind);
void Sound_UpdateTempoRamp(void);
void Sound_DuckMusic(void);
void Sound_RestoreMusic(void);
void Sound_UnmuteMusic(void);
void Sound_MuteAll(int32_t on);
/* Every player fades out over frames x 3; the announcer stops. */
void Sound_FadeOutAll(int32_t frames);
/* The battle music's arena index for an arena kind and sub-kind. */
int32_t Sound_GetBattleMusicIndex(int32_t arenaKind, int32_t subKind);

/* ---- Scenes ---- */

/* The scene switch's three steps. */
void Sound_LoadScene(int32_t scene, int32_t arenaKind, int32_t subKind);
/* Drops the unsent commands first; 1 when no load waits or the driver answered it. */
int32_t Sound_IsSceneLoaded(void);
void Sound_ApplyScene(void);
/* The battle sound-set row of an arena kind and sub-kind, -1 none. */
int32_t Sound_GetArenaSceneRow(int32_t arenaKind, int32_t subKind);
/* The scene value of the current scene (read by the event sounds). */
int32_t Sound_GetSceneValue(void);

#ifdef __cplusplus
}

namespace Game::Sound {
/* Forgets the whole front end's state (tests only). */
void ResetFrontEndForTests();
} // namespace Game::Sound
#endif
