#pragma once

/* The profile's reverbs: ring-buffer echoes run by the synthesis every update. */

#include "game/audio/SoundDriver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* At each profile set-up: the three reverb records unused, then the row's reverbs set up for the
 * first time from its settings. */
void Reverb_SetUpProfile(const SoundProfileParams* row);

#ifdef __cplusplus
}
#endif
