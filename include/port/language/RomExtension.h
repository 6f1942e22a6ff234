#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Serves ROM DMA at offsets 0x04000000 and above from other regions' cartridge images. True when
 * the request was served; false sends it to the game's own image. */
bool Lang_ReadRomExtension(uint64_t romOffset, void* destination, uint64_t size);

#ifdef __cplusplus
}
#endif
