#pragma once

/* The user's volumes and sound switches, shared by the game's sound driver, the output streams and
 * the main loop. Every value is an atomic of its own, so any thread may read or write them. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SoundSettings {
    int32_t masterVolume;   /* 0..100 */
    int32_t musicVolume;    /* 0..100 */
    int32_t effectsVolume;  /* 0..100 */
    int32_t voicesVolume;   /* 0..100 */
    int32_t handheldVolume; /* 0..100 */
    bool soundOn;
    bool muteInBackground;
    int32_t delayMode; /* 0 normal, 1 low latency, 2 safe */
} SoundSettings;

/* Stores every field, volumes clamped to 0..100 and the delay mode to 0..2. A null record does
 * nothing. */
void Port_SetSoundSettings(const SoundSettings* settings);
void Port_GetSoundSettings(SoundSettings* settings);
/* Whether the program's first window has the input focus; the main loop reports it every step. */
void Port_SetWindowFocused(bool focused);
/* Q15 gain of a category of the game's sound: 0 music, 1 effects, 2 voices; others unity. */
uint32_t Port_GetCategoryGain(uint32_t category);
/* Gain of an output stream on a squared curve; 0 while muted. */
float Port_GetOutputGain(bool handheld);
/* The output queue target in seconds after the delay mode. */
double Port_AdjustQueueTarget(double seconds);

#ifdef __cplusplus
}

namespace Port {
/* Back to the start-up values: full volumes, sound on, no mute in background, delay mode 0,
 * focused. For tests. */
void ResetSoundSettings();
} // namespace Port
#endif
