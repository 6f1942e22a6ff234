#pragma once

/* Two small allocators inside heap blocks. A MemPool is a locked first-fit free list for short-lived
 * blocks freed in any order (the system pool holds the DMA requests and other small records); an
 * Arena is an unlocked bump allocator for data loaded piece by piece and released at once, which
 * can be shrunk to the bytes used once filled. */

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* In front of every pool block: free or taken, the length it spans, header included. */
typedef struct PoolBlock {
    struct PoolBlock* next;
    uint32_t size;
} PoolBlock;

#define MEM_POOL_HEADER_SIZE 80
#define MEM_POOL_BLOCK_HEADER_SIZE 16

/* The first 80 bytes of its heap block; the data area follows. */
typedef struct MemPool {
    uint64_t lockSlot;
    MessageQueue lock;
    /* Bytes of the data area. */
    int32_t capacity;
    uint8_t* dataStart;
    /* Free blocks in address order, no two of them adjacent; null when none. */
    PoolBlock* freeHead;
} MemPool;

/* The first 32 bytes of its buffer; the data area follows. */
typedef struct Arena {
    int32_t capacity;
    int64_t used;
    uint8_t* base;
    /* base + used */
    uint8_t* cursor;
} Arena;

/* The 64 KiB pool the boot creates; null before. */
extern MemPool* gSystemPool;

/* A pool in a heap block of that size on the side; null when the heap has no room. */
MemPool* Pool_Create(uint32_t size, int32_t side);
/* The same in the caller's memory. */
void Pool_Init(void* buffer, uint32_t size);
void* Pool_Alloc(MemPool* pool, uint32_t size);
/* Null is ignored. */
void Pool_Free(MemPool* pool, void* pointer);
void* Pool_AllocSystem(uint32_t size);
void Pool_FreeSystem(void* pointer);

/* An arena in a heap block of that size on the side; null when the heap has no room. */
Arena* Arena_Create(uint32_t size, int32_t side);
/* An arena over the caller's buffer. */
void Arena_Init(void* buffer, uint32_t size);
/* Aligned to alignment (a power of two; 0 or less: none); null for nothing or too much. */
void* Arena_Alloc(Arena* arena, uint32_t size, int32_t alignment);
/* Moves the cursor to base + used; values beyond the capacity are ignored. */
void Arena_SetUsed(Arena* arena, int64_t used);
/* The arena must be the newest side-0 heap block: its block shrinks to the bytes used. */
void Arena_ShrinkToFit(Arena* arena);
void Arena_Reset(Arena* arena);

#ifdef __cplusplus
}
#endif
