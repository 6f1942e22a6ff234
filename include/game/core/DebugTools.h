#pragma once

/* The game's debug tools as the state-11 handler runs them: the overlay of each tool by its slot
 * (the one-megabyte window it runs in), and the slot of each debug item the debug select returns.
 * Items 1..16 are the game's tools, 17 and up the host's own entries (GameApplication). Both tables
 * are resident constants. Game main thread only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An overlay's code and data occupy [romStart, romEnd) of the cartridge image. */
typedef struct DebugToolSlot {
    uint32_t slot;
    uint32_t romStart;
    uint32_t romEnd;
} DebugToolSlot;

#define DEBUG_TOOL_SLOT_COUNT 19
#define DEBUG_ITEM_COUNT 16
/* The first item that is a host entry. */
#define DEBUG_FIRST_HOST_ITEM 17

/* Rows by slot number: rows 11 to 14 are not in slot order. */
extern const DebugToolSlot DebugToolSlotTable[DEBUG_TOOL_SLOT_COUNT];
/* Per item 0..15: the slot of its tool (0: nothing), and 1 for item 4 (the tool that needs a
 * cartridge in port 1) and 0 otherwise. */
extern const uint8_t DebugItemTable[DEBUG_ITEM_COUNT][2];

/* Slots of the rows the handler reaches by name. */
#define DEBUG_SLOT_LAB_LIBRARY 0x70u
#define DEBUG_SLOT_STORAGE_LIBRARY 0x7Au
#define DEBUG_SLOT_ITEM_FILL 0x7Du
#define DEBUG_SLOT_SELECT 0xE0u

/* The slot of an overlay's console base: (base >> 20) - 0x810. */
uint32_t DebugTools_SlotOfBase(uint32_t consoleBase);
/* The row of a slot, or null. */
const DebugToolSlot* DebugTools_FindSlot(uint32_t slot);
/* The debug branch of state 11 for one chosen item: its tool run to its end, or nothing. */
void DebugTools_RunItem(int32_t item);

/* What the debug tools ask of the Cartlink: the game's own calls, or a test's. */
typedef struct DebugToolCartlink {
    uint32_t (*presentMask)(void);
    uint32_t (*requirePort)(int32_t port);
    void (*releasePort)(int32_t port);
    uint32_t (*trainerId)(int32_t port);
    int32_t (*gameId)(int32_t port);
    char* (*trainerName)(int32_t port, char* out);
    int32_t (*loadMainData)(int32_t port);
    int32_t (*loadExtraBlock)(int32_t port);
} DebugToolCartlink;
const DebugToolCartlink* DebugTools_Cartlink(void);
/* Tests only: null puts the game's own calls back. */
void DebugTools_SetCartlinkForTests(const DebugToolCartlink* cartlink);

#ifdef __cplusplus
}
#endif
