// Memory pools (first fit, address-ordered coalescing free list, own lock) and arenas (bump
// allocation, no lock).

#include "game/core/Pools.h"

#include "game/core/Heap.h"
#include "QueueLock.h"

#include "orro/interpreter/HostRuntimeServices.h"
#include "port/runtime/CodeAddresses.h"

#include <cstdint>

MemPool* gSystemPool = nullptr;

namespace {

static_assert(sizeof(MemPool) <= MEM_POOL_HEADER_SIZE, "the pool's record fits its header");
static_assert(sizeof(PoolBlock) <= MEM_POOL_BLOCK_HEADER_SIZE, "a block's record fits its header");
static_assert(sizeof(Arena) == 32, "the arena's record keeps the console's size");

constexpr std::uint64_t kPoolHeader = MEM_POOL_HEADER_SIZE;
constexpr std::uint64_t kBlockHeader = MEM_POOL_BLOCK_HEADER_SIZE;
constexpr std::uint64_t kArenaHeader = sizeof(Arena);
// A split leaves a free block only when more than this remains.
constexpr std::uint64_t kSplitSlack = 16;

// Pool lengths are multiples of 8, not 4: the host's records hold 8-byte pointers.
constexpr std::uint64_t RoundPool(std::uint64_t n) {
    return (n + 7) & ~std::uint64_t{7};
}

std::uint8_t* Bytes(void* pointer) {
    return static_cast<std::uint8_t*>(pointer);
}

PoolBlock* BlockAt(std::uint8_t* address) {
    return reinterpret_cast<PoolBlock*>(address);
}

std::uint8_t* End(PoolBlock* block) {
    return Bytes(block) + block->size;
}

// A heap block for a pool or an arena of total bytes; null when that holds less than its header or
// the heap has no room.
void* TakeHeapBlock(std::uint64_t total, std::uint64_t least, std::int32_t side) {
    if (total < least || total > UINT32_MAX) {
        return nullptr;
    }
    return Heap_Alloc(static_cast<std::uint32_t>(total), side);
}

// The CPU is about to write the block: render targets and blob windows over it go.
void ReportTaken(void* data, std::uint64_t length) {
    Port_RttForget(data, length);
    Port_VblobForget(data, length);
}

} // namespace

extern "C" {

MemPool* Pool_Create(uint32_t size, int32_t side) {
    const std::uint64_t total = RoundPool(size);
    void* block = TakeHeapBlock(total, kPoolHeader + kBlockHeader, side);
    if (block != nullptr) {
        Pool_Init(block, static_cast<std::uint32_t>(total));
    }
    return static_cast<MemPool*>(block);
}

void Pool_Init(void* buffer, uint32_t size) {
    auto* pool = static_cast<MemPool*>(buffer);
    *pool = MemPool{};
    Game::CreateQueueLock(&pool->lock, &pool->lockSlot);
    pool->dataStart = Bytes(buffer) + kPoolHeader;
    // Rounded down: the pool never reaches past the caller's memory.
    const std::uint64_t total = size & ~std::uint64_t{7};
    if (total < kPoolHeader + kBlockHeader) {
        return; // room for no block: every request is refused
    }
    pool->capacity = static_cast<std::int32_t>(total - kPoolHeader);
    pool->freeHead = BlockAt(pool->dataStart);
    *pool->freeHead = PoolBlock{nullptr, static_cast<std::uint32_t>(pool->capacity)};
}

void* Pool_Alloc(MemPool* pool, uint32_t size) {
    if (pool == nullptr) {
        return nullptr;
    }
    // In 64 bits: a size near 0xFFFFFFFF must not wrap round to a small block.
    const std::uint64_t len = RoundPool(size) + kBlockHeader;
    if (len > static_cast<std::uint64_t>(pool->capacity)) {
        return nullptr;
    }
    PoolBlock* taken = nullptr;
    {
        Game::QueueLock lock(&pool->lock);
        PoolBlock** link = &pool->freeHead;
        while (*link != nullptr && (*link)->size < len) {
            link = &(*link)->next;
        }
        taken = *link;
        if (taken == nullptr) {
            return nullptr;
        }
        if (taken->size - len > kSplitSlack) {
            PoolBlock* rest = BlockAt(Bytes(taken) + len);
            *rest = PoolBlock{taken->next, static_cast<std::uint32_t>(taken->size - len)};
            taken->size = static_cast<std::uint32_t>(len);
            *link = rest;
        } else {
            *link = taken->next;
        }
    }
    std::uint8_t* data = Bytes(taken) + kBlockHeader;
    ReportTaken(data, len);
    return data;
}

void Pool_Free(MemPool* pool, void* pointer) {
    if (pool == nullptr || pointer == nullptr) {
        return;
    }
    PoolBlock* s = BlockAt(Bytes(pointer) - kBlockHeader);
    Game::QueueLock lock(&pool->lock);
    PoolBlock* head = pool->freeHead;
    if (head == nullptr || s < head) {
        s->next = head;
        if (head != nullptr && End(s) == Bytes(head)) {
            s->size += head->size;
            s->next = head->next;
        }
        pool->freeHead = s;
        return;
    }
    PoolBlock* r = head;
    while (r->next != nullptr && r->next < s) {
        r = r->next;
    }
    PoolBlock* joined;
    if (End(r) == Bytes(s)) {
        r->size += s->size;
        joined = r;
    } else {
        s->next = r->next;
        r->next = s;
        joined = s;
    }
    if (joined->next != nullptr && End(joined) == Bytes(joined->next)) {
        joined->size += joined->next->size;
        joined->next = joined->next->next;
    }
}

void* Pool_AllocSystem(uint32_t size) {
    return Pool_Alloc(gSystemPool, size);
}

void Pool_FreeSystem(void* pointer) {
    Pool_Free(gSystemPool, pointer);
}

Arena* Arena_Create(uint32_t size, int32_t side) {
    const std::uint64_t total = (std::uint64_t{size} + 3) & ~std::uint64_t{3};
    void* block = TakeHeapBlock(total, kArenaHeader, side);
    if (block != nullptr) {
        Arena_Init(block, static_cast<std::uint32_t>(total));
    }
    return static_cast<Arena*>(block);
}

void Arena_Init(void* buffer, uint32_t size) {
    auto* arena = static_cast<Arena*>(buffer);
    const std::uint64_t total = size & ~std::uint64_t{3};
    arena->capacity = total > kArenaHeader ? static_cast<std::int32_t>(total - kArenaHeader) : 0;
    arena->used = 0;
    arena->base = Bytes(buffer) + kArenaHeader;
    arena->cursor = arena->base;
}

void* Arena_Alloc(Arena* arena, uint32_t size, int32_t alignment) {
    const auto cursor = reinterpret_cast<std::uintptr_t>(arena->cursor);
    std::uintptr_t start = cursor;
    if (alignment > 0) {
        const auto a = static_cast<std::uintptr_t>(alignment);
        start = (cursor + a - 1) / a * a;
    }
    // In 64 bits: a size near 0xFFFFFFFF must not wrap round to a small allocation.
    const std::uint64_t n = std::uint64_t{size} + (start - cursor);
    if (n == 0 || n > static_cast<std::uint64_t>(arena->capacity - arena->used)) {
        return nullptr;
    }
    arena->cursor += n;
    arena->used += static_cast<std::int64_t>(n);
    return reinterpret_cast<void*>(start);
}

void Arena_SetUsed(Arena* arena, int64_t used) {
    if (used < 0 || used > arena->capacity) {
        return;
    }
    arena->used = used;
    arena->cursor = arena->base + used;
}

void Arena_ShrinkToFit(Arena* arena) {
    const std::uint64_t block =
        (static_cast<std::uint64_t>(arena->used) + kArenaHeader + 15) & ~std::uint64_t{15};
    if (Heap_ResizeLast(arena, static_cast<std::uint32_t>(block)) != nullptr) {
        arena->capacity = static_cast<std::int32_t>(block - kArenaHeader);
    }
}

void Arena_Reset(Arena* arena) {
    Port_VblobForget(arena->base, static_cast<std::uint64_t>(arena->used));
    arena->used = 0;
    arena->base = Bytes(arena) + kArenaHeader;
    arena->cursor = arena->base;
}

} // extern "C"
