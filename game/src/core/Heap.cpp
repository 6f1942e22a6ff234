// The game heap. Sections: layout helpers and the lock; taking and returning space; the entry
// points (init, alloc, free, resize, marks, lookups).

#include "game/core/Heap.h"

#include "QueueLock.h"

#include "orro/interpreter/HostRuntimeServices.h"
#include "port/runtime/CodeAddresses.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint64_t kHeaderSize = sizeof(HeapBlockHeader);
constexpr std::uint64_t kMarkSize = sizeof(HeapTagMark);
static_assert(kHeaderSize == 32 && kMarkSize == 64, "the heap's records keep the console's sizes");

GameHeap sHeap;

std::uint8_t* Bytes(const void* pointer) {
    return static_cast<std::uint8_t*>(const_cast<void*>(pointer));
}

HeapBlockHeader* HeaderOf(const void* data) {
    return reinterpret_cast<HeapBlockHeader*>(Bytes(data) - kHeaderSize);
}

std::uint8_t* DataOf(HeapBlockHeader* header) {
    return Bytes(header) + kHeaderSize;
}

// The difference is unsigned, so to must not lie below from: a reversed pair would give a huge
// length instead of a negative one.
std::uint64_t Distance(const void* from, const void* to) {
    return reinterpret_cast<std::uintptr_t>(to) - reinterpret_cast<std::uintptr_t>(from);
}

// The body follows its header directly, so index -1 steps back onto that header. Heap_PushTag
// stores the tag there sign-extended, and the cut to 32 bits restores it, also for a tag with its
// top bit set.
std::int32_t MarkTag(const HeapTagMarkBody* body) {
    return static_cast<std::int32_t>(reinterpret_cast<const HeapBlockHeader*>(body)[-1].userWord);
}

struct HeapLock : Game::QueueLock {
    HeapLock() : QueueLock(&sHeap.lock) {}
};

// In 64 bits: a size near 0xFFFFFFFF must not wrap round to a small block.
std::uint64_t BlockLength(std::uint32_t size) {
    // The size is rounded up to 16 before the header is added: 0 gives 32, 1 and 16 give 48, and
    // 17 gives 64. Addresses thus stay aligned to 16 once the first one is.
    return ((std::uint64_t{size} + 15) & ~std::uint64_t{15}) + kHeaderSize;
}

// One header is held back for the block that would use the space, so the result is the largest
// size an allocation can still get: 960 free bytes report 928, and a request for 928 takes exactly
// 960. Above INT32_MAX the figure is capped.
std::int32_t FreeBytesAsReported(const GameHeap& g) {
    if (g.freeBytes <= kHeaderSize) {
        return 0;
    }
    const std::uint64_t bytes = g.freeBytes - kHeaderSize;
    return bytes > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(bytes);
}

// Takes len bytes (header included) on the side; null when they are not free. The new header
// carries no callback and user word, whatever a block freed there left behind.
HeapBlockHeader* Take(std::uint64_t len, std::int32_t side) {
    GameHeap& g = sHeap;
    // No separate check against the other side is needed: freeBytes already leaves out the 32
    // bytes of the header at bottomCursor, so the next header written below still fits under
    // topHead.
    if (g.freeBytes < len) {
        return nullptr;
    }
    HeapBlockHeader* h;
    if (side == 0) {
        h = g.bottomCursor;
        auto* next = reinterpret_cast<HeapBlockHeader*>(Bytes(h) + len);
        h->forward = next;
        h->freeCallback = nullptr;
        h->userWord = 0;
        *next = HeapBlockHeader{h, nullptr, nullptr, 0};
        g.bottomCursor = next;
    } else {
        // Side 1 grows downwards from the sentinel, so here the newest block has the lowest
        // address and its forward link leads to older ones.
        h = reinterpret_cast<HeapBlockHeader*>(Bytes(g.topHead) - len);
        g.topHead->back = h;
        *h = HeapBlockHeader{nullptr, g.topHead, nullptr, 0};
        g.topHead = h;
    }
    g.freeBytes -= len;
    return h;
}

void* Allocate(std::uint32_t size, std::int32_t side) {
    if (side != 0 && side != 1) {
        return nullptr;
    }
    const std::uint64_t len = BlockLength(size);
    HeapBlockHeader* h = Take(len, side);
    if (h == nullptr) {
        return nullptr;
    }
    std::uint8_t* data = DataOf(h);
    Port_RttForget(data, len);
    Port_VblobForget(data, size);
    return data;
}

void RunCallback(HeapBlockHeader* h) {
    if (h->freeCallback != nullptr) {
        h->freeCallback(DataOf(h), h->userWord);
    }
}

// Frees the block and every newer one on its side, as each side is a stack: with A, B and C taken
// in that order on side 0, freeing A runs the callbacks of C, B and A. The pointer must be the
// start of a live block, since the walk on side 0 stops only at exactly that header.
void Release(void* data, bool runCallbacks) {
    if (data == nullptr) {
        return;
    }
    GameHeap& g = sHeap;
    if (g.bottomCursor == nullptr) {
        return; // no heap laid yet
    }
    HeapBlockHeader* h = HeaderOf(data);
    // Side 0 lies wholly below the cursor. A header at the cursor or in the gap beyond it belongs
    // to neither side, and then the loop for side 1 ends before its first turn.
    if (h < g.bottomCursor) {
        // Side 0: newest first down to the block itself, each callback before its space returns.
        HeapBlockHeader* cursor = g.bottomCursor;
        do {
            cursor = cursor->back;
            g.bottomCursor = cursor;
            if (runCallbacks) {
                RunCallback(cursor);
            }
            g.freeBytes += Distance(cursor, cursor->forward);
            cursor->forward = nullptr;
        } while (cursor != h);
        return;
    }
    while (g.topHead <= h) {
        HeapBlockHeader* old = g.topHead;
        if (runCallbacks) {
            RunCallback(old);
        }
        HeapBlockHeader* next = old->forward;
        g.topHead = next;
        g.freeBytes += Distance(old, next);
        next->back = nullptr;
    }
}

char Printable(std::uint32_t letter) {
    return std::isprint(static_cast<unsigned char>(letter)) ? static_cast<char>(letter) : '?';
}

// A push that finds no room is remembered, so that its pop pops nothing instead of walking down to
// the oldest mark and freeing what the whole game still uses.
void RememberFailedPush(std::int32_t tag) {
    GameHeap& g = sHeap;
    const auto t = static_cast<std::uint32_t>(tag);
    std::fprintf(stderr, "[heap] no room for mark %c%c%c%c\n", Printable(t >> 24),
                 Printable((t >> 16) & 0xFF), Printable((t >> 8) & 0xFF), Printable(t & 0xFF));
    // The depth says which mark the failed push came after: 2 means that two marks were standing.
    // Once the list is full, a further failure leaves only the message.
    if (g.failedPushCount < HEAP_FAILED_PUSH_CAPACITY) {
        g.failedPushes[g.failedPushCount++] = HeapFailedPush{tag, g.markDepth};
    }
}

void ForgetFailedPush(std::uint32_t index) {
    GameHeap& g = sHeap;
    std::memmove(&g.failedPushes[index], &g.failedPushes[index + 1],
                 (g.failedPushCount - index - 1) * sizeof(HeapFailedPush));
    --g.failedPushCount;
}

} // namespace

extern "C" {

// Drops all earlier state without running a callback. The bounds are pulled inwards to 16, then a
// header goes at each end: an aligned area of 1024 bytes keeps 1024 - 32 - 32 = 960 free.
void Heap_Init(void* start, void* end) {
    GameHeap& g = sHeap;
    g = GameHeap{};
    Game::CreateQueueLock(&g.lock, &g.lockSlot);
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + 15) & ~std::uintptr_t{15};
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~std::uintptr_t{15};
    if (last < first || last - first < 2 * kHeaderSize) {
        return; // too small for its two headers: every request is refused
    }
    g.bottomCursor = reinterpret_cast<HeapBlockHeader*>(first);
    *g.bottomCursor = HeapBlockHeader{};
    g.lowestData = Bytes(g.bottomCursor) + kHeaderSize;
    g.topSentinel = reinterpret_cast<HeapBlockHeader*>(last - kHeaderSize);
    *g.topSentinel = HeapBlockHeader{};
    g.topHead = g.topSentinel;
    g.freeBytes = Distance(g.bottomCursor, g.topSentinel) - kHeaderSize;
}

void* Heap_Alloc(uint32_t size, int32_t side) {
    HeapLock lock;
    return Allocate(size, side);
}

void* Heap_AllocTagged(uint32_t size, int32_t side, uint64_t userWord, HeapFreeCallback freeCallback) {
    HeapLock lock;
    void* data = Allocate(size, side);
    if (data != nullptr) {
        HeaderOf(data)->freeCallback = freeCallback;
        HeaderOf(data)->userWord = userWord;
    }
    return data;
}

HeapBlockHeader* Heap_SetFreeCallback(void* data, uint64_t userWord, HeapFreeCallback freeCallback) {
    HeapBlockHeader* h = HeaderOf(data);
    h->freeCallback = freeCallback;
    h->userWord = userWord;
    return h;
}

void Heap_Free(void* data) {
    HeapLock lock;
    Release(data, true);
}

void* Heap_ResizeLast(void* data, uint32_t size) {
    GameHeap& g = sHeap;
    if (Bytes(data) < g.lowestData || Bytes(data) >= Bytes(g.topSentinel)) {
        return nullptr;
    }
    HeapLock lock;
    HeapBlockHeader* h = HeaderOf(data);
    if (h->forward != g.bottomCursor) {
        return nullptr;
    }
    // For a block of 64 data bytes resized to 100, wanted is 112 and current 64, so only 48
    // further bytes must be free.
    const std::uint64_t wanted = BlockLength(size) - kHeaderSize;
    const std::uint64_t current = Distance(data, h->forward);
    if (wanted > current && g.freeBytes < wanted - current) {
        return nullptr;
    }
    // Take clears both fields in the header it lays, so they are kept here and put back
    // afterwards.
    const HeapFreeCallback callback = h->freeCallback;
    const std::uint64_t userWord = h->userWord;
    g.freeBytes += Distance(h, h->forward);
    h->forward = nullptr;
    g.bottomCursor = h;
    // With the block's space returned first, the cursor is back on its header and Take hands out
    // the same address. It cannot fail, as the growth was checked above.
    Take(wanted + kHeaderSize, 0);
    h->freeCallback = callback;
    h->userWord = userWord;
    Port_RttForget(data, wanted + kHeaderSize);
    // Bytes the block grows into are freshly taken, as in an allocation.
    if (wanted > current) {
        Port_VblobForget(Bytes(data) + current, wanted - current);
    }
    return data;
}

int32_t Heap_GetFreeBytes(void) {
    return FreeBytesAsReported(sHeap);
}

int32_t Heap_PushTag(int32_t tag) {
    HeapLock lock;
    GameHeap& g = sHeap;
    if (g.freeBytes < kMarkSize) {
        RememberFailedPush(tag);
        return FreeBytesAsReported(g);
    }
    // Read before the mark is taken, so that a pop returns the mark's own 64 bytes as well.
    const std::uint64_t before = g.freeBytes;
    HeapBlockHeader* h = Take(kMarkSize, 0);
    h->userWord = static_cast<std::uint64_t>(static_cast<std::int64_t>(tag));
    auto* body = reinterpret_cast<HeapTagMarkBody*>(DataOf(h));
    *body = HeapTagMarkBody{before, h, g.topHead, g.latestMark};
    g.latestMark = body;
    ++g.markDepth;
    Port_RttForget(body, kMarkSize);
    Port_VblobForget(body, sizeof *body);
    return FreeBytesAsReported(g);
}

// Frees everything taken on both sides since the chosen mark, and the mark itself. Tag 0 matches
// the newest entry, be it a mark or a failed push; a tag found nowhere falls back to the oldest
// mark.
int32_t Heap_PopTag(int32_t tag) {
    HeapLock lock;
    GameHeap& g = sHeap;
    // Newest to oldest through the marks and, above each, the pushes that found no room.
    HeapTagMarkBody* mark = g.latestMark;
    HeapTagMarkBody* oldest = nullptr;
    std::uint32_t depth = g.markDepth;
    std::int64_t failed = static_cast<std::int64_t>(g.failedPushCount) - 1;
    HeapTagMarkBody* chosen = nullptr;
    for (;;) {
        // Failed pushes at the current depth are younger than the mark of that depth, so they are
        // tried first. With marks A and B and a failed C at depth 2, popping C only drops its
        // entry, while popping A passes over C and B.
        for (; failed >= 0 && g.failedPushes[failed].depth == depth; --failed) {
            if (tag == 0 || g.failedPushes[failed].tag == tag) {
                ForgetFailedPush(static_cast<std::uint32_t>(failed));
                return FreeBytesAsReported(g);
            }
        }
        if (mark == nullptr) {
            break;
        }
        if (tag == 0 || MarkTag(mark) == tag) {
            chosen = mark;
            break;
        }
        oldest = mark;
        mark = mark->previous;
        --depth;
    }
    if (chosen == nullptr) {
        if (oldest == nullptr) {
            return FreeBytesAsReported(g); // no mark at all: nothing to pop
        }
        chosen = oldest;
        depth = 1;
    }

    g.latestMark = chosen->previous;
    // The total goes back before the callbacks run, but both ends of the heap move only after
    // them, so the walks can still start from the newest blocks.
    g.freeBytes = chosen->savedFreeBytes;
    for (HeapBlockHeader* h = g.topHead; h < chosen->savedTopHead; h = h->forward) {
        RunCallback(h);
    }
    HeapBlockHeader* const markHeader = chosen->savedCursor;
    for (HeapBlockHeader* h = g.bottomCursor->back; h != nullptr && h >= markHeader; h = h->back) {
        RunCallback(h);
    }
    g.bottomCursor = markHeader;
    g.topHead = chosen->savedTopHead;
    g.markDepth = depth - 1;
    // Pushes that failed above the popped marks are gone with them.
    while (g.failedPushCount > 0 && g.failedPushes[g.failedPushCount - 1].depth >= depth) {
        --g.failedPushCount;
    }
    return FreeBytesAsReported(g);
}

// Accepts a pointer anywhere inside a block's data, its end excluded. A block of size 0 contains
// no address, and a pointer into a header matches nothing. The cost grows with the number of live
// blocks.
void* Heap_FindBlock(const void* pointer, uint32_t* userWord) {
    const GameHeap& g = sHeap;
    if (g.bottomCursor == nullptr) {
        return nullptr;
    }
    const std::uint8_t* p = Bytes(pointer);
    HeapBlockHeader* found = nullptr;
    for (HeapBlockHeader* h = g.bottomCursor->back; h != nullptr && found == nullptr; h = h->back) {
        if (DataOf(h) <= p && p < Bytes(h->forward)) {
            found = h;
        }
    }
    for (HeapBlockHeader* h = g.topHead; found == nullptr && h->forward != nullptr; h = h->forward) {
        if (DataOf(h) <= p && p < Bytes(h->forward)) {
            found = h;
        }
    }
    if (found == nullptr) {
        return nullptr;
    }
    if (userWord != nullptr) {
        *userWord = static_cast<std::uint32_t>(found->userWord);
    }
    return DataOf(found);
}

// The result is the rounded size: a block asked for with 20 bytes reports 32. Subtracting the low
// halves still gives the right length when the addresses lie above 4 GiB.
uint32_t Heap_GetBlockSize(const void* data) {
    const auto forward = reinterpret_cast<std::uintptr_t>(HeaderOf(data)->forward);
    return static_cast<std::uint32_t>(forward) -
           static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data));
}

uint64_t Heap_GetBlockSizeChecked(const void* data) {
    const GameHeap& g = sHeap;
    const std::uint8_t* p = Bytes(data);
    // From lowestData on, a full header fits before the pointer, so the read below stays inside
    // the heap. After a refused Heap_Init both bounds are null and every pointer ends here.
    if (p < g.lowestData || p >= Bytes(g.topSentinel)) {
        return 0;
    }
    // Any pointer may come here, so the link is read as bytes; one that does not lie between the
    // pointer and the sentinel is no block's.
    std::uint8_t* forward = nullptr;
    std::memcpy(&forward, p - kHeaderSize + offsetof(HeapBlockHeader, forward), sizeof forward);
    if (forward <= p || forward > Bytes(g.topSentinel)) {
        return 0;
    }
    return Distance(p, forward);
}

GameHeap* Heap_GetState(void) {
    return &sHeap;
}

void* Heap_AllocUnlocked(uint32_t size, int32_t side) {
    return Allocate(size, side);
}

void Heap_FreeUnlocked(void* data, int32_t runCallbacks) {
    Release(data, runCallbacks != 0);
}

} // extern "C"
