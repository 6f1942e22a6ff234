#pragma once

/* Every byte of sound data reaches memory through one DMA hook: a function that copies from the
 * cartridge image and posts a completion message (by default the runtime's ROM DMA, which copies at
 * once). */

#include "port/runtime/SaveDevices.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*SoundDmaHook)(PiHandle* handle, IoRequest* request, int32_t direction);

/* Null restores the runtime's ROM DMA. */
void SoundDma_SetHook(SoundDmaHook hook);
SoundDmaHook SoundDma_GetHook(void);
/* The handle of a medium (2 the cartridge, 3 the second device, which has none here), null for the
 * others. */
PiHandle* SoundDma_HandleFor(int32_t medium);

/* Copies length (rounded up to 16) bytes from the device address in pieces of 1,024 bytes, waiting
 * for each piece it started. Pieces start only from media 2 and 3 with a handle, and not while the
 * driver is stopping (more than 16 frames after the stop). */
void SoundLoad_DmaSync(uint32_t deviceAddress, void* ram, uint32_t length, int32_t medium);

/* At each profile set-up: the sample DMA windows for the notes, and empty load slots, slow loads
 * and flagged-load queue. */
void SampleDma_Init(int32_t noteCount);
void AsyncLoad_ClearSlots(void);
void SlowLoad_Clear(void);
void SoundLoad_InitFlaggedLoadQueue(void);

#ifdef __cplusplus
}
#endif
