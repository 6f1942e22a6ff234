#pragma once

/* Sound effects on player 2 (sequence 9, 16 effect channels chosen by mask, priority and
 * round-robin; 15 source slots keep effects alive that are requested every frame), the fixed-
 * channel system sounds, the jingles on player 4 and the effect sets. An effect id holds its bank
 * in bits 12-15, a source slot in bits 8-11 (15: none) and its index in the bank in bits 0-7. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Ids that control the effects instead of playing one. */
#define SOUND_EFFECT_RESET_ENABLE 4093
#define SOUND_EFFECT_RESET 4094
#define SOUND_EFFECT_ENABLE 4095

/* What a request carries down to the channel. */
typedef struct SoundEffectRequest {
    uint8_t bank;
    uint16_t number;
    uint8_t slot;
    uint8_t holdFrames;
    uint16_t mask;
    uint8_t count;
    /* A signed pan offset -64..63. */
    const int8_t* source;
    float pitch;
    uint8_t defaultPan;
} SoundEffectRequest;

/* One effect channel's shared data, which its script reads. */
typedef struct SoundEffectChannel {
    uint8_t code;
    uint8_t second;
    uint8_t pan;
    float pitch;
    /* Port 2 of the channel as last seen: 1 playing. */
    uint8_t busy;
    uint8_t priority;
} SoundEffectChannel;

void Sound_PlayEffect(int32_t id);
/* The effect ids of the cut-scenes' sound effects 1..12, from the game's data (zeros until the data
 * is lifted; tests set their own). */
#define SOUND_SCENE_EFFECTS 12
extern uint16_t gSoundSceneEffects[SOUND_SCENE_EFFECTS];
/* Scene effect n (1..12) as an effect by id; other numbers, and one the data leaves 0, play
 * nothing. */
void Sound_PlaySceneEffect(int32_t n);
/* Tests only: while a listener is set, every effect requested by id (control ids too) goes to it
 * instead of playing; null plays them again. */
void Sound_SetEffectListenerForTests(void (*listener)(int32_t id, int32_t holdFrames));
void Sound_PlayEffectWithArg(int32_t id, int32_t holdFrames);
/* Variant clamped to 3; the control ids act. */
void Sound_PlayEffectAt(int32_t id, int32_t variant, const int8_t* source);
void Sound_PlayEffectFrom(int32_t id, const int8_t* source);
void Sound_PlayEffectPitched(int32_t id, int32_t variant, const int8_t* source, float pitch);
/* The source from the bank's pan presets. */
void Sound_PlayEffectVariant(int32_t id, int32_t variant);
void Sound_PlayEffectEx(int32_t id, int32_t variant, SoundEffectRequest* request);
void Sound_StopEffect(int32_t id);
void Sound_EnableEffects(void);
void Sound_DisableEffects(void);
void Sound_ResetEffects(void);
/* Once per game frame while effects are enabled: the tempo ramp and the slots' aging. */
void Sound_AgeEffects(void);
/* Custom function 0 of the driver: the channel takes its record's pitch. */
int32_t Sound_EffectPitchHook(int32_t value, struct SeqChannel* channel);

/* Codes 1..127 and 65537..65557. */
void Sound_PlaySystemSound(int32_t code, int32_t side, int32_t argument);
void Sound_StopSystemSound(int32_t code);
/* 1..18 on player 4. */
void Sound_PlayJingle(int32_t n);
void Sound_PlayEffectSet(int32_t set);
void Sound_StopEffectSet(int32_t set);
void Sound_PlayEffectByKind(int32_t kind, int32_t a, int32_t b);
/* The last system sound code is forgotten. */
void Sound_ResetLastSound(void);

/* The state the tests look at. */
const SoundEffectChannel* Sound_GetEffectChannel(int32_t channel);
int32_t Sound_EffectsEnabled(void);

#ifdef __cplusplus
}
#endif
