#pragma once

/* Lifting: the game's initialised data, big-endian and full of 32-bit console pointers, becomes
 * converted host records, and console addresses found in game data become host pointers to the
 * converted objects they name. Addresses no symbol covers get unnamed blocks, converted on first
 * use. One lock guards the shared state; lifting re-enters itself while converting. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A host pointer, or the address itself as an integer when it is not lifted; null for 0. */
void* Port_LiftPointer(uint32_t address);
/* The same with the type the caller will read there (-1: none). */
void* Port_LiftPointerTyped(uint32_t address, int32_t typeHint);
/* (Re)converts every symbol and unnamed block of a segment image (declared in Overlays.h too). */
void Port_BuildLiftImages(int32_t segmentIndex);
/* With PORT_LIFT_AUDIT: lifts every image, prints the audit line and ends the process with 0. */
void Port_LiftAudit(void);
bool Port_LiftTypeIsPlain(int32_t type);
bool Port_LiftTypeHasPointers(int32_t type);
bool Port_IsPlainData(const void* host);
bool Port_IsImageData(const void* host);
uint32_t Port_DataScalarSize(const void* host);
uint32_t Port_HostToGameAddress(const void* host);
/* Host offset of a console offset within an element of the type; -1 in gaps. */
int64_t Port_LiftHostOffset(int32_t type, int64_t offset);
/* Converts console bytes at image + offset into destination, never reading past dataLength. */
void Port_LiftConvertRange(const uint8_t* image, uint64_t dataLength, uint64_t offset, uint64_t consoleSize,
                           uint8_t* destination, int32_t type, uint32_t count);

/* The lowest start and highest end of all symbols' host storage (both 0 without symbols). */
void Port_LiftedStorageRange(const uint8_t** start, const uint8_t** end);

#ifdef __cplusplus
}

#include <cstddef>

namespace Port {
/* Where the word arrays of lifted data (16- or 32-bit words kept in host order) are announced:
 * the renderer's registry (null restores it; tests watch the announcements instead). */
void SetWordArrayRegistrar(void (*registrar)(const void* begin, std::size_t length, int unit));
/* The end of the symbol storage or unnamed block holding the pointer, or null. */
const uint8_t* ImageDataEnd(const void* host);
/* Calls the visitor with every unnamed block's host storage (the arena's release pass scans them). */
void ForEachUnnamedBlock(void (*visit)(const uint8_t* start, const uint8_t* end, void* context), void* context);
/* Frees the unnamed blocks and forgets counters and switches (tests only). */
void ResetLiftingForTests();
} // namespace Port
#endif
