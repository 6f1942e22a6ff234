#pragma once

/* What the host runtime calls of the game's resident code. The game's code installs it when it is
 * linked into the program; until then every entry is null and the runtime says so where it needs
 * one (the boot reports that there is no game code). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Host memory bound to console segment s (addresses s << 24 | offset). */
typedef struct SegmentEntry {
    void* base;
    uint64_t size;
} SegmentEntry;

/* One one-megabyte overlay window: the loaded image and its size in memory. */
typedef struct FragmentSlot {
    void* base;
    uint64_t size;
} FragmentSlot;

typedef struct GameInterface {
    void (*Pool_InitSystem)(void);
    void (*Video_SetMode)(uint32_t variant, uint32_t index);
    void (*Crash_StartThread)(void);
    void (*Dma_StartThread)(void);
    void (*Sched_StartThread)(void);
    void (*Audio_StartThread)(void);
    void (*Video_StartThread)(void);
    void (*FbErase_StartThread)(void);
    void (*GameFlow_MainThread)(void* argument);
    /* Frees the block and every block allocated after it on the same side of the heap. */
    void (*Heap_Free)(void* block);
    /* Distance to the next block header for a pointer inside the heap, else 0. */
    uint64_t (*Heap_GetBlockSize)(const void* pointer);
    /* A console address or host pointer to a host pointer; above 0xFFFFFFFF means readable. */
    uint64_t (*Addr_ToHost)(uint64_t address);
    /* The overlay slot's host address for 0x81000000..0x8FFFFFFF, else the address unchanged. */
    uint64_t (*Fragment_ToHost)(uint32_t address);
    /* The boot-scene shortcut's two steps of the game's flow: the top-level state (1 if it
     * changed), and the opening, credits and ending sequences (1 when the ending reported 1). */
    int32_t (*GameState_Set)(int32_t state);
    int32_t (*GameFlow_RunCredits)(void);
    /* The state snapshot's members of the mini-game overlay last run, written to the sink; 0 when
     * the game keeps none for it (the snapshot then writes its keys as zeros). */
    int32_t (*Snapshot_MiniGameFields)(const char* fragment, struct SnapshotSink* sink);
    /* The snapshot's members of the mini-game session and, while the front end runs, of its
     * selection record, written to the sink; 0 when the game keeps no session (zeros are written). */
    int32_t (*Snapshot_SessionFields)(struct SnapshotSink* sink);
    int32_t (*Snapshot_SelectionFields)(struct SnapshotSink* sink);
    /* Fills the game's own code-address tables from its data as it is lifted now: called after
     * every slot assignment, once the overlay's data images are lifted again. The tables are
     * searched after the generated one. */
    void (*CodeAddresses_Bind)(void);
    const struct CodeAddressTable* codeTables;
    uint32_t codeTableCount;
    SegmentEntry* segments;   /* 16 */
    FragmentSlot* fragments;  /* 240 */
    uint8_t* heap;
    uint64_t heapSize;
} GameInterface;

/* Installs the game's side (it must live as long as it is installed); null removes it. */
void Port_InstallGameInterface(const GameInterface* game);
/* Never null; every entry is null while no game code is installed. */
const GameInterface* Port_Game(void);
/* Whether the game's code is linked in (its boot entry points are present). */
int32_t Port_HasGameCode(void);

#ifdef __cplusplus
}
#endif
