#pragma once

/* Overlays ("fragments") and segment files. Every overlay's code is linked into the program, so
 * loading one reads its ROM range into a heap block on side 0, binds the block to the overlay's
 * slot (so that console addresses in its window reach its data), tells the host runtime which
 * overlay the slot holds and looks up its host entry. An overlay block starts with a big-endian
 * jump into its own window, which names the slot; header words 16..31 (big-endian in the ROM, host
 * order once prepared) give the relocation table's offset (20) and the size in memory (28). Data
 * fragments inside asset archives carry "FRAG" "MENT" at 8 and 12 and are relocated when bound. */

#include "game/core/Pools.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 only while an asset archive binds a data fragment: binding then relocates the block. */
extern uint8_t gFragmentRelocate;

/* Loads the range on the side; index 1..15 also binds the block to that segment (unbound again
 * when the block is freed). Index 0 only loads. Null when nothing could be loaded. */
void* Segment_LoadRom(uint32_t index, uint32_t romStart, uint32_t romEnd, int32_t side);

/* Binds a loaded overlay block to the slot its jump names (else the default), growing it to its
 * size in memory first or shrinking it to that size after. 0, or -1 when the block cannot hold
 * its header or the heap has no room to grow it: nothing is bound then and the caller frees it. */
int32_t Fragment_Bind(uint32_t defaultSlot, uint8_t* block);
/* The same for a block inside the arena, whose used size then ends at the block's size in memory;
 * -1 (nothing bound) when that end lies past the arena. */
int32_t Fragment_BindInArena(Arena* arena, uint32_t defaultSlot, uint8_t* block);
/* The overlay's host entry, or null (also when it is loaded but has no linked code: it stays
 * loaded). */
FragmentEntryFunction Fragment_Load(uint32_t defaultSlot, uint32_t romStart, uint32_t romEnd);
/* The answer of an overlay that could not be loaded, has no linked code or is not in the registry:
 * an answer no overlay gives, so that a caller never takes it for a choice. */
#define FRAGMENT_ABSENT 0x80000000u

/* Loads the overlay, calls its entry and frees its block again (with every side-0 block taken
 * after it); the entry's result, or FRAGMENT_ABSENT when the overlay could not be loaded or has no
 * linked code. */
uint32_t Fragment_Run(uint32_t defaultSlot, uint32_t romStart, uint32_t romEnd, uint32_t argument,
                      void* pointer);

/* How many overlay entries Fragment_Run has called so far: a mode loop whose turn called none has
 * nothing that waits for the screen, and waits a frame itself. */
uint64_t Fragment_GetEntriesRun(void);

/* Where an overlay of the program's registry lies, by its name ("fragment15"). */
typedef struct FragmentLocation {
    uint32_t romStart;
    uint32_t romEnd;
    /* The slot of its console base: ((base >> 20) & 0xFF) - 16. */
    uint32_t defaultSlot;
} FragmentLocation;
/* 1 and the location when the registry has the name, else 0. */
int32_t Fragment_Find(const char* name, FragmentLocation* location);
/* The overlay of that name loaded into the slot of its console base and left there (Fragment_Load);
 * 1 when it was loaded. */
int32_t Fragment_LoadNamed(const char* name);
/* The overlay of that name run in the slot of its console base (Fragment_Run); its result, or
 * FRAGMENT_ABSENT when the registry has no such name. */
uint32_t Fragment_RunNamed(const char* name, uint32_t argument, void* pointer);

#ifdef __cplusplus
}
#endif
