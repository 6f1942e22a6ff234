#pragma once

/* Console function addresses to host functions, and relocatable blobs: host memory given a pseudo
 * console range of its own, one megabyte per slot from 0x30000000, so that 32-bit pointers stored
 * inside a blob can still name its bytes. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host function, or 0; 0 and values above 0xFFFFFFFF come back unchanged. */
uint64_t Port_CodeAddressToHost(uint64_t address);
/* Converts the header's four words at 16..28 to host order once and marks it "STRP". */
void Port_StrpBlobPrepare(uint8_t* blob);
/* Gives the blob a slot, relocates its address words into it and clears its zero-initialised part;
 * the blob's link address, or 0. */
uint32_t Port_StrpBlobLoad(uint8_t* blob);
uint32_t Port_VblobAlloc(void* host, uint32_t size, uint32_t linkBase);
void Port_VblobFree(void* host);
void Port_VblobForget(void* host, uint64_t length);
void* Port_VblobToHost(uint64_t linkAddress);
bool Port_VblobContains(const void* host);
uint32_t Port_VblobOffset(uint64_t linkAddress);
uint32_t Port_VblobHostToLink(const void* blob, uint32_t consoleAddress);

/* Drops every cached translation of display lists (the translation module). */
void Port_InvalidateDisplayListCache(void);

#ifdef __cplusplus
}

namespace Port {
/* The end of the live blob holding the pointer, or null. */
const uint8_t* VblobEnd(const void* host);
/* Frees every slot and forgets the cached trace switches (tests only). */
void ResetVblobsForTests();
} // namespace Port
#endif
