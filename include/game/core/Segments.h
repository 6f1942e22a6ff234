#pragma once

/* The game's two mapping tables and the conversion of console addresses found in game data.
 * Segmented addresses carry a segment index in the top byte and an offset in the low 24 bits;
 * overlay addresses 0x81000000..0x8FFFFFFF fall in 240 one-megabyte windows, one per overlay slot;
 * resident addresses are 0x80000000 plus a physical address. Each table entry names the host block
 * that stands for the segment or slot; every change of a binding drops the host's translated
 * display lists first. The tables are the host runtime's records (GameInterface.h). */

#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameInterface.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SEGMENT_COUNT 16
#define FRAGMENT_SLOT_COUNT 240
/* Owner codes in a heap block's user word: the block is bound to that segment or slot. */
#define SEGMENT_OWNER_CODE 0x82000000u
#define FRAGMENT_SLOT_OWNER_CODE 0x81000000u

extern SegmentEntry gSegments[SEGMENT_COUNT];
extern FragmentSlot gFragmentSlots[FRAGMENT_SLOT_COUNT];

/* Drops the translated display lists only when base or size changes. */
void Segment_Set(uint32_t index, void* base, uint64_t size);
void* Segment_GetBase(uint32_t index);
/* Always drops the translated display lists. */
void Segment_Clear(uint32_t index);
/* base + offset for an address of a bound segment; any other address unchanged. */
uint64_t SegAddr_ToHost(uint64_t address);
/* index << 24 | offset when the pointer lies in the segment, else 0. */
uint32_t Segment_HostToSegAddr(uint32_t index, const void* pointer);
/* 16 commands that load the segment registers 0..15 with the bases (0 when unbound), at the
 * cursor, which moves on 256 bytes. */
void Gfx_WriteSegmentCommands(DisplayCommand** cursor);

/* Prepares the overlay block's header, then (slot < 240 only) binds it with the size its header
 * gives. */
void FragmentSlot_Bind(uint32_t slot, uint8_t* block);
void FragmentSlot_Set(uint32_t slot, void* base, uint64_t size);
void* FragmentSlot_GetBase(uint32_t slot);
void FragmentSlot_Clear(uint32_t slot);
/* base + offset for an address in a bound slot's window, 0 for an offset past the slot's size; any
 * other address unchanged. */
uint64_t Fragment_ToHost(uint32_t address);
uint32_t FragmentSlot_HostToAddr(uint32_t slot, const void* pointer);
/* The overlay address of a host pointer inside any bound slot, else 0. */
uint32_t Fragment_HostToAddr(const void* pointer);

/* Free callbacks of bound blocks: unbind the segment or slot the user word names when it still
 * has this block as its base. */
void Segment_OnFree(void* block, uint64_t userWord);
void FragmentSlot_OnFree(void* block, uint64_t userWord);

/* The console memory size (8 MiB) and the size less 4 MiB. */
uint32_t Mem_GetSize(void);
uint32_t Mem_GetLowLimit(void);

/* A value above 0xFFFFFFFF is a host pointer already; console addresses become host pointers
 * where something maps them, physical addresses resident ones, unmapped addresses stay console
 * addresses or become 0. */
uint64_t Addr_ToHost(uint64_t value);

#ifdef __cplusplus
}
#endif
