#pragma once

/* The decoder of the game's JPEG pictures. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes the stream into 16-bit pixel blocks at out (512 bytes per 16 x 16 block); the bytes
 * written, or 0 when the stream cannot be decoded or out is too small. */
uint32_t Jpeg_Decode(void* out, uint32_t outSize, const void* stream);

#ifdef __cplusplus
}
#endif
