#pragma once

/* Sound fonts as host records: instruments, drums and effects with their sample headers, built from
 * a font's bytes in memory. */

#include "game/audio/SoundLoad.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the host records of a loaded font, then preloads its marked samples. */
void SoundFont_Relocate(int32_t fontId, void* fontData, const SampleBankLocation banks[2],
                        int32_t asynchronous);
/* The build alone. */
void SoundFont_Build(int32_t fontId, void* fontData, const SampleBankLocation banks[2]);

#ifdef __cplusplus
}
#endif
