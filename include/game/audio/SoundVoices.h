#pragma once

/* The voices: announcer lines on player 4, monster cries from cry banks on player 1, battle cries
 * from range tables on player 3, event sounds on player 2 channels 0-2, effect sources, and the
 * auxiliary and quiz sounds. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Announcer lines ---- */

/* Arms a line: ids below 266 on channel 0, the others on channel 1 with their bank in bits 12-15;
 * it starts after delay frames (0 counts as 2). */
void Sound_PlayAnnouncerLine(int32_t id, int32_t delay, int32_t third);
/* Once per game frame. */
void Sound_StartAnnouncerLines(void);
void Sound_ClearAnnouncerLines(void);
void Sound_StopAnnouncerLines(void);
int32_t Sound_IsAnnouncerBusy(void);
void Sound_AnnounceSpecies(int32_t species, int32_t kind);
void Sound_AnnounceSpecial(int32_t index);
int32_t Sound_GetSpecialIndex(void);

/* ---- Cries ---- */

void Sound_PlayCry(int32_t species, int32_t form, int32_t mode, int32_t unused, int32_t commentary);
void Sound_StopCry(void);
void Sound_FadeOutCry(int32_t frames);
/* The cry fades over length once frames game frames have passed. */
void Sound_SetCryFadeDelay(int32_t frames, int32_t length);
int32_t Sound_HasCry(int32_t species);
void Sound_StopCryPort(void);

/* ---- Battle cries ---- */

#define SOUND_BATTLE_CRY_INDEX_ROM 0x154F194u
#define SOUND_BATTLE_CRY_INDEX_BIAS 0x154F190u
#define SOUND_BATTLE_CRY_TABLE_BYTES 160

void Sound_LoadBattleCryIndex(void);
void Sound_PlayBattleCry(int32_t slot, int32_t species, int32_t clipIndex, int32_t kind, int32_t level);
void Sound_FadeOutBattleCry(int32_t frames);
void Sound_ResetBattleCries(void);
/* The table slot holding the species: -1 an invalid species, -2 not loaded. */
int32_t Sound_FindBattleCrySlot(int32_t species);
/* The same, loading the species' table when needed. */
int32_t Sound_ClaimBattleCrySlot(int32_t species);

/* ---- Events, sources, auxiliary and quiz sounds ---- */

void Sound_PlayEventSound(int32_t kind, int32_t argument);
/* Tests only: while a listener is set, Sound_PlayEventSound hands it every event sound instead of
 * playing it; null plays them again. */
void Sound_SetEventSoundListenerForTests(void (*listener)(int32_t kind, int32_t argument));
void Sound_StopEventSound(int32_t kind);
/* The sound of a move (1..251, 300 taken as 1) as a species uses it (279 taken as 300, 254..278 as
 * 201), with a variant; other moves play nothing, nor does a move whose table entry is 0. */
void Sound_PlayMoveSound(int32_t move, int32_t species, int32_t variant, int32_t argument);
/* Tests only: the listener takes every move sound that would play, with the move and species as
 * taken; null plays them again. */
void Sound_SetMoveSoundListenerForTests(void (*listener)(int32_t move, int32_t species, int32_t variant));
#define SOUND_EFFECT_SOURCES 8
void Sound_SetEffectSource(int32_t index, float distance, float angle);
/* Word n (active, pan, depth, volume) of a source; 0 outside. */
int32_t Sound_GetSourceWord(int32_t index, int32_t n);
void Sound_PlayAuxSound(int32_t code);
void Sound_SetQuizMusic(int32_t mode);
void Sound_PlayQuizSound(int32_t code, int32_t a, int32_t variant);
/* Tests only: while a listener is set, Sound_PlayQuizSound hands it every quiz sound instead of
 * writing the sequence's ports; null writes them again. */
void Sound_SetQuizSoundListenerForTests(void (*listener)(int32_t code, int32_t a, int32_t variant));

#ifdef __cplusplus
}
#endif
