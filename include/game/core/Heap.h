#pragma once

/* The game's heap: one buffer, blocks taken from both ends like two stacks growing toward each
 * other (side 0 up from the bottom, side 1 down from the top). A block is freed together with
 * every block taken after it on its side. Regions are bracketed by tagged marks: popping a mark
 * frees everything taken on both sides since it was pushed. Owners of tables that point into the
 * heap attach a free callback to their blocks. Guarded by a one-message queue; callbacks run under
 * it and must not call the locking operations. */

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Four letters, the first in the most significant byte: GAME_TAG('G', 'A', 'M', 'E') is
 * 0x47414D45. */
#define GAME_TAG(a, b, c, d)                                                                                 \
    ((int32_t)(((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) |                             \
               ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d)))

/* Called with the block's data and user word before its space returns. */
typedef void (*HeapFreeCallback)(void* data, uint64_t userWord);

/* 32 bytes in front of every block's data, which is therefore 16-byte aligned. */
typedef struct HeapBlockHeader {
    /* The neighbour at the lower address: on side 0 the block taken before, on side 1 the block
     * taken after (null for the first, respectively the newest). */
    struct HeapBlockHeader* back;
    /* The header at the next higher address; usable size = forward - data. Cleared when freed. */
    struct HeapBlockHeader* forward;
    HeapFreeCallback freeCallback;
    /* A four-letter tag, a mark's tag, an owner code (0x81000000 + overlay slot, 0x82000000 +
     * segment) or 0. */
    uint64_t userWord;
} HeapBlockHeader;

typedef struct HeapTagMarkBody {
    uint64_t savedFreeBytes;
    /* The mark's own header. */
    HeapBlockHeader* savedCursor;
    HeapBlockHeader* savedTopHead;
    /* The mark pushed before, null for the first. */
    struct HeapTagMarkBody* previous;
} HeapTagMarkBody;

/* 64 bytes taken on side 0: a header whose user word is the tag, then the body. */
typedef struct HeapTagMark {
    HeapBlockHeader header;
    HeapTagMarkBody body;
} HeapTagMark;

/* A push that found no room: its tag and how many marks stood below it. */
typedef struct HeapFailedPush {
    int32_t tag;
    uint32_t depth;
} HeapFailedPush;

#define HEAP_FAILED_PUSH_CAPACITY 64

typedef struct GameHeap {
    uint64_t lockSlot;
    MessageQueue lock;
    /* Space between the bottom cursor and the top head; a block of n data bytes costs its
     * rounded size + 32. */
    uint64_t freeBytes;
    /* Pointers below it are not heap blocks. */
    uint8_t* lowestData;
    /* Pointers at or above it are not heap blocks. */
    HeapBlockHeader* topSentinel;
    /* The header where the next side-0 block starts; its back link names the newest one. */
    HeapBlockHeader* bottomCursor;
    /* The newest side-1 block, or the sentinel. */
    HeapBlockHeader* topHead;
    /* The latest mark's body, its tag in the 8 bytes before it; null when none. */
    HeapTagMarkBody* latestMark;
    /* Marks pushed and not popped. */
    uint32_t markDepth;
    /* Pushes that found no room, oldest first: their pops pop nothing. */
    uint32_t failedPushCount;
    HeapFailedPush failedPushes[HEAP_FAILED_PUSH_CAPACITY];
} GameHeap;

/* Lays the heap over [start, end): start rounded up, end down to 16 bytes. */
void Heap_Init(void* start, void* end);
/* Null when it does not fit or the side is neither 0 nor 1. The data is not cleared. */
void* Heap_Alloc(uint32_t size, int32_t side);
void* Heap_AllocTagged(uint32_t size, int32_t side, uint64_t userWord, HeapFreeCallback freeCallback);
/* No lock. */
HeapBlockHeader* Heap_SetFreeCallback(void* data, uint64_t userWord, HeapFreeCallback freeCallback);
/* Frees the block and every later block of its side, newest first; null does nothing. */
void Heap_Free(void* data);
/* Only the newest side-0 block changes size; null when refused, the block unchanged. */
void* Heap_ResizeLast(void* data, uint32_t size);
/* Free bytes less 32, or 0 when that is not positive. */
int32_t Heap_GetFreeBytes(void);
/* Returns the free bytes after the push. */
int32_t Heap_PushTag(int32_t tag);
/* Tag 0: the latest mark; a tag no mark has: the oldest mark. Returns the free bytes after. */
int32_t Heap_PopTag(int32_t tag);
/* The live block whose data holds the pointer, or null; its user word's low 32 bits go to
 * userWord when given. No lock. */
void* Heap_FindBlock(const void* pointer, uint32_t* userWord);
/* Forward minus data, on the low 32 bits. */
uint32_t Heap_GetBlockSize(const void* data);
/* The usable size of the block at the data pointer; 0 outside the heap and for a freed block. */
uint64_t Heap_GetBlockSizeChecked(const void* data);
GameHeap* Heap_GetState(void);
/* The same without the lock; runCallbacks 0 frees without calling them. */
void* Heap_AllocUnlocked(uint32_t size, int32_t side);
void Heap_FreeUnlocked(void* data, int32_t runCallbacks);

#ifdef __cplusplus
}
#endif
