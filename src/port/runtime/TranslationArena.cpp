/*
 * Hands out zeroed memory blocks and frees them once a scan of game memory finds no pointer to
 * them. Port_ArenaAlloc adds to the current arena, and clearing the caches retires that arena
 * under its frame number. Port_ArenaEndFrame moves retired blocks that are old enough to a pending
 * list and from time to time gives that list to ReleasePass, which keeps the blocks still
 * reachable as survivors and frees the others. The translation mutex guards the hand-over between
 * lists; the pass itself runs under the release mutex.
 */
#include "port/runtime/TranslationArena.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/Threads.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace Port {
void ClearTranslationCacheMaps();
}

namespace {

constexpr std::uint64_t kArenaLimit = 0x2000000;   // 32 MiB: retire the current arena
constexpr std::uint64_t kPendingLimit = 0xFFFFFF;  // a release pass above this many pending bytes
constexpr std::uint64_t kHeapScanLimit = 0x6000000;

struct Block {
    std::uint8_t* buffer = nullptr; // size + 16 bytes
    std::uint64_t size = 0;
    std::uint8_t* Start() const {
        // Rounds up to a multiple of 16: a buffer at 0x1008 starts at 0x1010. At most 15 bytes are
        // skipped, so size bytes still fit in the 16 extra ones. The buffer pointer, not this one,
        // is what free needs.
        return reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(buffer) + 15) & ~std::uintptr_t{15});
    }
};

struct Retired {
    std::uint64_t frame;
    std::vector<Block> blocks;
};

struct ArenaState {
    std::vector<Block> current;
    std::uint64_t currentBytes = 0;
    std::deque<Retired> retired;
    std::vector<Block> pending;
    std::uint64_t pendingBytes = 0;
    std::uint64_t lastFlush = 0;
    std::vector<Block> survivors;
    std::uint64_t frame = 0;
    // -1 until Stress first reads the environment, then 0 or 1. Resetting the state makes it read
    // again.
    int stress = -1;
};

ArenaState& A() {
    static ArenaState state;
    return state;
}

// Lets one release pass run at a time, so two passes never work on the survivors together.
std::mutex sReleaseMutex;
std::atomic<bool (*)()> sQuiescent{nullptr};

bool Stress() {
    int& s = A().stress;
    if (s < 0) {
        s = std::getenv("PORT_ARENA_STRESS") != nullptr ? 1 : 0;
    }
    return s == 1;
}

void FreeBlock(Block& b, bool stress) {
    if (stress) {
        // Overwriting the block first makes a read through a stale pointer show up as wrong data
        // sooner.
        std::memset(b.buffer, 0xA5, b.size + 16);
    }
    std::free(b.buffer);
    b.buffer = nullptr;
}

bool MayScanGameMemory() {
    if (auto query = sQuiescent.load(std::memory_order_acquire)) {
        return query();
    }
    // Without the frame runner's own answer: only while no game thread runs or is ready.
    return Port_HasGameCode() == 0 || Port_IsGameIdle();
}

// The address range of one block, with its index in the list being released, because the records
// are sorted by address while marks follow the list's order.
struct Record {
    const std::uint8_t* start;
    const std::uint8_t* end;
    std::size_t index;
};

// A conservative marker: a word whose value falls inside a block counts as a pointer to it,
// whatever the word really means. This may keep a block too long, but needs no knowledge of the
// data's layout.
struct Marker {
    std::vector<Record> records;
    std::vector<bool> marked;
    std::vector<std::size_t> work;
    // These starting bounds form an empty range, so with no records Scan rejects every word.
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;

    void Scan(const std::uint8_t* start, const std::uint8_t* end) {
        // The range shrinks to whole aligned words: 0x1003 to 0x101F becomes 0x1008 to 0x1018, two
        // words. A pointer stored at an unaligned address is not seen.
        auto p = (reinterpret_cast<std::uintptr_t>(start) + 7) & ~std::uintptr_t{7};
        const auto stop = reinterpret_cast<std::uintptr_t>(end) & ~std::uintptr_t{7};
        for (; p < stop; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, reinterpret_cast<const void*>(p), 8);
            if (word < lowest || word >= highest) {
                continue;
            }
            const auto* w = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(word));
            // Finds the first block that starts after the address; the one before it is the only
            // candidate, as blocks do not overlap. Pointers into the middle of a block count too.
            auto it = std::upper_bound(records.begin(), records.end(), w,
                                       [](const std::uint8_t* v, const Record& r) { return v < r.start; });
            if (it == records.begin()) {
                continue;
            }
            --it;
            // Queued on its first mark only, so blocks that point at each other do not loop
            // forever.
            if (w < it->end && !marked[it->index]) {
                marked[it->index] = true;
                work.push_back(it->index);
            }
        }
    }
};

void ReleasePass(std::vector<Block>& list) {
    ArenaState& a = A();
    // Earlier survivors are judged again, since the pointers that kept them may be gone by now.
    list.insert(list.end(), a.survivors.begin(), a.survivors.end());
    a.survivors.clear();

    Marker m;
    m.marked.assign(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].size == 0) {
            continue;
        }
        const std::uint8_t* start = list[i].buffer;
        // The padding belongs to the range, so a pointer just past the last usable byte still
        // keeps its block.
        const std::uint8_t* end = list[i].buffer + list[i].size + 16;
        m.records.push_back({start, end, i});
        m.lowest = std::min(m.lowest, reinterpret_cast<std::uintptr_t>(start));
        m.highest = std::max(m.highest, reinterpret_cast<std::uintptr_t>(end));
    }
    std::sort(m.records.begin(), m.records.end(), [](const Record& x, const Record& y) { return x.start < y.start; });

    // Roots: the game heap (never past its size), the data symbols and the unnamed lifted blocks.
    const GameInterface* game = Port_Game();
    if (game->heap != nullptr) {
        m.Scan(game->heap, game->heap + std::min(game->heapSize, kHeapScanLimit));
    }
    const GameTables& t = *Port_GetGameTables();
    for (std::uint32_t i = 0; i < t.symbolCount; ++i) {
        const DataImageSymbol& s = t.symbols[i];
        if (s.hostStorage != nullptr) {
            const auto* start = static_cast<const std::uint8_t*>(s.hostStorage);
            m.Scan(start, start + static_cast<std::uint64_t>(t.types[s.type].hostElementSize) * s.count);
        }
    }
    Port::ForEachUnnamedBlock([](const std::uint8_t* start, const std::uint8_t* end, void* context) {
        static_cast<Marker*>(context)->Scan(start, end);
    }, &m);
    // A marked block can hold pointers to further blocks, so its contents are scanned in turn
    // until no new ones appear.
    while (!m.work.empty()) {
        const std::size_t i = m.work.back();
        m.work.pop_back();
        m.Scan(list[i].buffer, list[i].buffer + list[i].size + 16);
    }

    const bool stress = Stress();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (m.marked[i]) {
            a.survivors.push_back(list[i]);
        } else {
            FreeBlock(list[i], stress);
        }
    }
}

} // namespace

namespace Port {

// Recursive because Port_ArenaEndFrame calls Port_ClearTranslationCaches with the mutex already
// held.
std::recursive_mutex& TranslationMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void SetGameQuiescentQuery(bool (*query)()) {
    sQuiescent.store(query, std::memory_order_release);
}

ArenaStatistics GetArenaStatistics() {
    std::lock_guard lock(TranslationMutex());
    const ArenaState& a = A();
    return {a.current.size(),   a.retired.size(), a.pending.size(),
            a.survivors.size(), a.frame,          a.currentBytes};
}

void ResetArenaForTests() {
    std::lock_guard lock(TranslationMutex());
    ArenaState& a = A();
    for (Block& b : a.current) FreeBlock(b, false);
    for (Retired& r : a.retired) for (Block& b : r.blocks) FreeBlock(b, false);
    for (Block& b : a.pending) FreeBlock(b, false);
    for (Block& b : a.survivors) FreeBlock(b, false);
    a = ArenaState{};
    ClearTranslationCacheMaps();
}

} // namespace Port

extern "C" {

// The memory is zeroed, so bytes the caller has not filled in hold no old pointers that a scan
// could follow. The caller gets an address aligned to 16 bytes.
void* Port_ArenaAlloc(std::uint64_t size) {
    std::lock_guard lock(Port::TranslationMutex());
    Block b;
    b.buffer = static_cast<std::uint8_t*>(std::calloc(1, size + 16));
    b.size = size;
    A().current.push_back(b);
    A().currentBytes += size + 16;
    return b.Start();
}

void Port_ClearTranslationCaches(void) {
    std::lock_guard lock(Port::TranslationMutex());
    Port::ClearTranslationCacheMaps();
    ArenaState& a = A();
    if (!a.current.empty()) {
        // The blocks are set aside rather than freed, because pointers to them may still be in use
        // in the next frames.
        a.retired.push_back({a.frame, std::move(a.current)});
        a.current.clear();
    }
    a.currentBytes = 0;
}

void Port_InvalidateDisplayListCache(void) {
    // Frame interpolation counts every change of translated memory.
    Port_ApplicationHooks()->interpBumpGeneration();
    Port_ClearTranslationCaches();
}

void Port_ArenaEndFrame(void) {
    std::vector<Block> list;
    {
        std::lock_guard lock(Port::TranslationMutex());
        ArenaState& a = A();
        const std::uint64_t frame = ++a.frame;
        const std::uint64_t delay = Stress() ? 1 : 4;
        const std::uint64_t interval = Stress() ? 8 : 600;
        // The frame number only grows, so the front is the oldest and the loop can stop at the
        // first arena that is too young. With a delay of 4, an arena retired in frame 10 becomes
        // pending in frame 14.
        while (!a.retired.empty() && a.retired.front().frame + delay <= frame) {
            for (Block& b : a.retired.front().blocks) {
                a.pendingBytes += b.size + 16;
                a.pending.push_back(b);
            }
            a.retired.pop_front();
        }
        if (a.currentBytes > kArenaLimit) {
            Port_ClearTranslationCaches();
        }
        // The pass reads game memory without the mutex: only while no game thread can run game
        // code; otherwise it waits for a later frame like a busy release mutex.
        if ((a.pendingBytes > kPendingLimit || (a.pendingBytes != 0 && frame >= a.lastFlush + interval)) &&
            MayScanGameMemory()) {
            // Taking the list under the mutex lets the slow pass run without it, while other
            // threads go on allocating.
            list.swap(a.pending);
            a.pendingBytes = 0;
            a.lastFlush = frame;
        }
    }
    if (list.empty()) {
        return;
    }
    // A frame never waits for a running pass: the blocks return to the pending list with their
    // bytes counted again, for a later frame to try.
    std::unique_lock release(sReleaseMutex, std::try_to_lock);
    if (!release.owns_lock()) {
        std::lock_guard lock(Port::TranslationMutex());
        for (Block& b : list) {
            A().pendingBytes += b.size + 16;
            A().pending.push_back(b);
        }
        return;
    }
    ReleasePass(list);
}

} // extern "C"
