#pragma once

// The JSON document the save codecs build and the save editor edits.
//
// A decoded save is tens of thousands of small values, each one or two heap blocks. With the
// general-purpose heap, allocating and freeing those blocks cost more than all of the codec's own
// work, and a document built from recycled blocks lies scattered over memory, which makes every
// later walk of it slow. So the document takes its small blocks from 64 KiB chunks instead: each
// thread cuts blocks from its current chunk in order, and a chunk counts its live blocks and is cut
// again from its start once they are all freed. A document therefore lies in memory in the order it
// was built, and building the next one after freeing the last reuses the same warm chunks.
//
// Any thread may free a block: the chunk's owner counts its own frees plainly, other threads count
// theirs atomically, and the chunks of a thread that ends pass to whichever thread needs one once
// they are empty. Chunks are kept for reuse, not given back to the system.

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

// GCC says that AddressSanitizer is on by __SANITIZE_ADDRESS__; clang 14, which builds the fuzz
// tree, only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VELODRA_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELODRA_POOL_ASAN 1
#endif
#endif
#if defined(VELODRA_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define VELODRA_POOL_POISON(at, size) ASAN_POISON_MEMORY_REGION((at), (size))
#define VELODRA_POOL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION((at), (size))
#else
#define VELODRA_POOL_POISON(at, size) ((void)(at), (void)(size))
#define VELODRA_POOL_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace velodra_save {

namespace node_pool {

inline constexpr std::size_t kGrain = 16;
// Larger blocks (long arrays, long strings' buffers) go to the heap.
inline constexpr std::size_t kLargest = 256;
inline constexpr std::size_t kChunkBytes = 64 * 1024;
// Far above any count of blocks in a chunk.
inline constexpr std::uint32_t kOwnerEnded = 1u << 31;

struct ThreadCache;

struct alignas(64) Chunk {
    // The thread that cuts blocks from it; null once that thread has ended.
    std::atomic<ThreadCache*> owner{nullptr};
    // Written by the owner only.
    std::uint32_t cut = 0;
    std::uint32_t ownerFrees = 0;
    // Blocks freed by other threads, plus kOwnerEnded once the owner has ended.
    std::atomic<std::uint32_t> foreignFrees{0};
    // The blocks still live when the owner ended.
    std::atomic<std::uint32_t> outstanding{0};
    // The owner's chunks that are neither current nor spare (doubly linked), and its spare ones.
    Chunk* previous = nullptr;
    Chunk* next = nullptr;
    // Every chunk ever made, so that all stay reachable.
    Chunk* nextMade = nullptr;
};
static_assert(sizeof(Chunk) == 64);

struct ThreadCache {
    char* next; // the uncut rest of the current chunk
    char* end;
    Chunk* current;
    Chunk* full;  // chunks with live blocks that are not current
    Chunk* spare; // empty chunks
    bool watched; // the hand-over at thread end is registered
};

// Constant-initialised and trivially destructible, so that reaching it costs no guard. The
// hand-over at thread end runs after the thread's other thread-local objects are destroyed, so
// that their documents may still free blocks and allocate.
extern thread_local constinit ThreadCache tCache;

inline Chunk* ChunkOf(void* at) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(at) & ~(kChunkBytes - 1));
}

// Only the owner may ask.
inline bool IsEmpty(const Chunk* chunk) {
    return chunk->ownerFrees + chunk->foreignFrees.load(std::memory_order_acquire) == chunk->cut;
}

// For an empty chunk, which no other thread can be freeing into.
inline void ResetCounts(Chunk* chunk) {
    chunk->cut = 0;
    chunk->ownerFrees = 0;
    chunk->foreignFrees.store(0, std::memory_order_relaxed);
}

// The current chunk is used up: moves to another one, then cuts.
void* AllocateSlow(std::size_t size);
// The owner's last live block of a chunk that is not current was freed.
void OwnerChunkEmptied(Chunk* chunk);
void ForeignRelease(Chunk* chunk);

inline void* Allocate(std::size_t bytes) {
    if (bytes > kLargest) {
        return ::operator new(bytes);
    }
    const std::size_t size = (bytes + kGrain - 1) & ~(kGrain - 1);
    char* block = tCache.next;
    if (static_cast<std::size_t>(tCache.end - block) < size) {
        return AllocateSlow(size);
    }
    tCache.next = block + size;
    ++tCache.current->cut;
    VELODRA_POOL_UNPOISON(block, size);
    return block;
}

inline void Release(void* at, std::size_t bytes) noexcept {
    if (bytes > kLargest) {
        // The unsized form: the block came from the unsized operator new, and clang declares the
        // sized one only with -fsized-deallocation.
        ::operator delete(at);
        return;
    }
    VELODRA_POOL_POISON(at, (bytes + kGrain - 1) & ~(kGrain - 1));
    Chunk* chunk = ChunkOf(at);
    if (chunk->owner.load(std::memory_order_relaxed) != &tCache) {
        ForeignRelease(chunk);
        return;
    }
    ++chunk->ownerFrees;
    if (!IsEmpty(chunk)) {
        return;
    }
    if (chunk == tCache.current) {
        // Nothing in it is live: cut it again from its start.
        ResetCounts(chunk);
        tCache.next = reinterpret_cast<char*>(chunk + 1);
        return;
    }
    OwnerChunkEmptied(chunk);
}

} // namespace node_pool

// Stateless: every instance draws on the calling thread's chunks, so any may free what another
// allocated.
template <class T>
class NodePoolAllocator {
  public:
    using value_type = T;

    NodePoolAllocator() noexcept = default;
    template <class U>
    NodePoolAllocator(const NodePoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= node_pool::kGrain, "pool blocks are aligned to 16 bytes");
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(node_pool::Allocate(count * sizeof(T)));
    }
    void deallocate(T* at, std::size_t count) noexcept { node_pool::Release(at, count * sizeof(T)); }

    template <class U>
    bool operator==(const NodePoolAllocator<U>&) const noexcept {
        return true;
    }
};

using Document = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                      double, NodePoolAllocator>;

} // namespace velodra_save
