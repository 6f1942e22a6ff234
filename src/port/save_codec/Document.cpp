#include "port/save_codec/Document.h"

#include <pthread.h>

#include <mutex>

namespace velodra_save::node_pool {

thread_local constinit ThreadCache tCache{};

namespace {

std::mutex gMutex;
Chunk* gMade = nullptr;  // every chunk, for the leak checker
Chunk* gEmpty = nullptr; // empty chunks of ended threads, linked by `next`

void LinkFull(Chunk* chunk) {
    chunk->previous = nullptr;
    chunk->next = tCache.full;
    if (tCache.full != nullptr) {
        tCache.full->previous = chunk;
    }
    tCache.full = chunk;
}

void UnlinkFull(Chunk* chunk) {
    if (chunk->previous != nullptr) {
        chunk->previous->next = chunk->next;
    } else {
        tCache.full = chunk->next;
    }
    if (chunk->next != nullptr) {
        chunk->next->previous = chunk->previous;
    }
}

void HandOn(Chunk* chunk) {
    const std::lock_guard lock(gMutex);
    chunk->next = gEmpty;
    gEmpty = chunk;
}

// Runs at thread end, after the thread's C++ thread-local objects are gone.
void ThreadEnded(void*) {
    for (Chunk* chunk = tCache.spare; chunk != nullptr;) {
        Chunk* next = chunk->next;
        chunk->owner.store(nullptr, std::memory_order_relaxed);
        HandOn(chunk);
        chunk = next;
    }
    // From here on other threads count every free of these chunks as foreign. One atomic step
    // marks the owner ended and tells how many of the live blocks others have freed meanwhile, so
    // that exactly one side, this one or the free of the last block, hands the chunk on.
    const auto orphan = [](Chunk* chunk) {
        const std::uint32_t live = chunk->cut - chunk->ownerFrees;
        chunk->owner.store(nullptr, std::memory_order_relaxed);
        chunk->outstanding.store(live, std::memory_order_relaxed);
        if (chunk->foreignFrees.fetch_add(kOwnerEnded, std::memory_order_acq_rel) == live) {
            HandOn(chunk);
        }
    };
    for (Chunk* chunk = tCache.full; chunk != nullptr;) {
        Chunk* next = chunk->next;
        orphan(chunk);
        chunk = next;
    }
    if (tCache.current != nullptr) {
        orphan(tCache.current);
    }
    tCache = ThreadCache{};
}

void Watch() {
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        if (pthread_key_create(&made, &ThreadEnded) != 0) {
            throw std::bad_alloc();
        }
        return made;
    }();
    // Any value but null makes the thread's end call ThreadEnded.
    pthread_setspecific(key, &tCache);
    tCache.watched = true;
}

Chunk* NewChunk() {
    void* memory = ::operator new (kChunkBytes, std::align_val_t{kChunkBytes});
    auto* chunk = new (memory) Chunk();
    VELODRA_POOL_POISON(chunk + 1, kChunkBytes - sizeof(Chunk));
    const std::lock_guard lock(gMutex);
    chunk->nextMade = gMade;
    gMade = chunk;
    return chunk;
}

Chunk* TakeChunk() {
    if (Chunk* chunk = tCache.spare; chunk != nullptr) {
        tCache.spare = chunk->next;
        return chunk;
    }
    // Chunks that other threads' frees emptied.
    for (Chunk* chunk = tCache.full; chunk != nullptr; chunk = chunk->next) {
        if (IsEmpty(chunk)) {
            UnlinkFull(chunk);
            ResetCounts(chunk);
            return chunk;
        }
    }
    Chunk* chunk = nullptr;
    {
        const std::lock_guard lock(gMutex);
        if (gEmpty != nullptr) {
            chunk = gEmpty;
            gEmpty = chunk->next;
        }
    }
    if (chunk != nullptr) {
        ResetCounts(chunk);
    } else {
        chunk = NewChunk();
    }
    chunk->owner.store(&tCache, std::memory_order_relaxed);
    return chunk;
}

} // namespace

void* AllocateSlow(std::size_t size) {
    if (!tCache.watched) {
        Watch();
    }
    Chunk* chunk = tCache.current;
    if (chunk != nullptr && IsEmpty(chunk)) {
        ResetCounts(chunk);
    } else {
        if (chunk != nullptr) {
            LinkFull(chunk);
        }
        chunk = TakeChunk();
        tCache.current = chunk;
    }
    tCache.end = reinterpret_cast<char*>(chunk) + kChunkBytes;
    char* block = reinterpret_cast<char*>(chunk + 1);
    tCache.next = block + size;
    chunk->cut = 1;
    VELODRA_POOL_UNPOISON(block, size);
    return block;
}

void OwnerChunkEmptied(Chunk* chunk) {
    UnlinkFull(chunk);
    ResetCounts(chunk);
    chunk->next = tCache.spare;
    tCache.spare = chunk;
}

void ForeignRelease(Chunk* chunk) {
    const std::uint32_t before = chunk->foreignFrees.fetch_add(1, std::memory_order_acq_rel);
    // Once the owner has ended, the free of its last live block hands the chunk on.
    if (before >= kOwnerEnded &&
        before - kOwnerEnded + 1 == chunk->outstanding.load(std::memory_order_relaxed)) {
        HandOn(chunk);
    }
}

} // namespace velodra_save::node_pool
