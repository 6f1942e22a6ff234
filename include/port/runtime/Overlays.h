#pragma once

/* The statically linked overlays: the registry found by ROM offset, the 240 one-megabyte slots of
 * the overlay address space, the last-fragment record and the table of loaded overlay blocks.
 * Called by game threads, one at a time. */

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The overlay's entry, or null ("[fragment] no statically linked fragment ..." unless it is the
 * data-only library overlay at 0x15E8B0). */
FragmentEntryFunction Port_FragmentEntryForRom(uint32_t romOffset);
/* 0 for an empty slot or a slot above 239. */
uint32_t Port_FragmentSlotRom(uint32_t slot);
/* Records the overlay in the slot, re-lifts its data images and has the game bind its own
 * code-address tables from them. */
void Port_FragmentAssignSlot(uint32_t slot, uint32_t romOffset);
/* 1 when the slot holds an overlay without statically linked code. */
int32_t Port_FragmentSlotIsUnlinked(uint32_t slot);
/* The slot of the jump at the image's start, or the default. */
uint32_t Port_JumpSlot(const uint8_t* image, uint32_t defaultSlot);
void Port_ObjectMapSet(uint64_t key, void* block);
void Port_ObjectMapRelease(uint64_t key);

typedef struct LastFragmentRecord {
    uint32_t romOffset;
    const char* name;
    uint64_t retraceCount;
} LastFragmentRecord;
LastFragmentRecord Port_LastFragment(void);

/* Re-converts a segment's data image from the ROM (the pointer-lifting module). */
void Port_BuildLiftImages(int32_t segmentIndex);

#ifdef __cplusplus
}

namespace Port {
/* Re-lifting goes through this function (tests observe it); null restores Port_BuildLiftImages. */
void SetReliftFunctionForTests(void (*relift)(int32_t segmentIndex));
/* Empties the slots, the block table and the record (tests only). */
void ResetOverlaysForTests();
} // namespace Port
#endif
