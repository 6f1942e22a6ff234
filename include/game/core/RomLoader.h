#pragma once

/* Everything the game reads from its ROM goes through one loader that tells three file forms apart
 * by their first eight bytes (multi-byte fields big-endian in the ROM):
 *  - a JPEG picture: "PRES" "JPEG", u32 offset of the stream, u32 decoded size;
 *  - a compressed file: "PERS" "-SZP", u32 offset of the compressed block, u32 expanded size,
 *    u32 size in memory (expanded size plus a zero tail), u32 patch count n, then n patches of
 *    4 value bytes and a 4-byte offset into the expanded data;
 *  - anything else is raw.
 * Results go to a heap block on the side asked for or into an Arena; temporaries go to the other
 * heap side and are gone again when a load returns, whatever its outcome. A range outside the
 * cartridge image (below the other regions' images at 0x04000000), a file whose header does not fit
 * it, or a stream that would expand past the size in memory loads nothing. */

#include "game/core/Pools.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ROM_OTHER_REGIONS_BASE 0x04000000u

/* Null when the file cannot be loaded. */
void* Rom_LoadFile(uint32_t romStart, uint32_t romEnd, int32_t side, uint32_t ignored);
/* The same into the arena (16-byte aligned); temporaries on heap side 1. */
void* Rom_LoadFileToArena(Arena* arena, uint32_t romStart, uint32_t romEnd);

/* Expands a compressed file whose header is already in host order into out, which holds its size
 * in memory: the block, the patches, the zero tail. 0, or -1 when the file is refused (nothing
 * useful is in out then). Patches outside the size in memory are skipped. */
int32_t Rom_ExpandPers(const void* file, void* out);
/* The same for a file of fileLength bytes into out of capacity bytes: nothing past either is
 * touched. */
int32_t Rom_ExpandPersBounded(const void* file, uint64_t fileLength, void* out, uint64_t capacity);
/* Decodes a JPEG stream of streamBytes bytes with the loader's decoder; the bytes written, 0 on
 * failure. */
uint32_t Rom_DecodeJpegStream(void* out, uint32_t outSize, const void* stream, uint64_t streamBytes);
/* Converts the four header words at 8..23 of a compressed file to host order (once). */
void Rom_PersSwapHeader(void* file);
/* Converts the words at 8 and 12 of a JPEG file to host order (once). */
void Rom_JpegSwapHeader(void* file);
/* Decoded size + 256: what the decoder is given. */
uint32_t Rom_JpegOutputSize(const void* file);

/* The steps of the loader, each taking its output from the arena (when given) or the heap side.
 * A JPEG file in the staging block (header in host order; headerSource gives the sizes) decodes
 * into a block that is trimmed to the bytes written; the staging block is freed. */
void* Rom_DecodeJpegInto(Arena* arena, void* file, const void* headerSource, int32_t side);
/* The compressed file in the staging block, expanded into a block of the size in memory that the
 * header in file gives (both headers in host order). */
void* Rom_ExpandPersInto(Arena* arena, void* staging, const void* file, int32_t side);
/* [romStart, romEnd) read into a new block of size bytes (at most size bytes are read). */
void* Rom_ReadRangeInto(Arena* arena, uint32_t romStart, uint32_t romEnd, uint32_t dmaType, uint32_t size,
                        int32_t side);

uint16_t Mem_ReadBE16(const void* pointer);

typedef uint32_t (*JpegDecodeFunction)(void* out, uint32_t outSize, const void* stream);
/* Tests only: the decoder the loader calls; null restores Jpeg_Decode. */
void Rom_SetJpegDecoderForTests(JpegDecodeFunction decode);

#ifdef __cplusplus
}
#endif
