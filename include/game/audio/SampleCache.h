#pragma once

/* Sample caches and sample-bank relocation: samples of loaded banks and single cached samples are
 * pointed at their copies in memory, and back at the cartridge image when the copy goes. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Points the samples of every loaded font that uses the bank at its copy in memory. */
void SampleBank_Apply(int32_t bankId);
/* Points them back at the bank's place in the cartridge image. */
void SampleBank_Discard(int32_t bankId);
/* At each profile set-up, with the profile's two sample cache sizes. */
void SampleCache_Init(uint32_t persistentSize, uint32_t temporarySize);
/* Before a profile change: the permanent fonts' samples leave the sample caches. */
void SampleCache_UnapplyPermanentFonts(void);
/* At each profile set-up: empty preload stack and used-sample list. */
void SamplePreload_Clear(void);
/* At each profile set-up: caches the preload samples of every permanent font. */
void SamplePreload_CachePermanentFonts(void);

#ifdef __cplusplus
}
#endif
