/*
 * Keeps track of which ROM offset occupies each fragment slot and refreshes the data that goes
 * with it. Assigning a slot records the offset, looks it up in the game's tables, re-lifts the
 * matching images and then lets the game bind its code addresses. The slot queries read what the
 * assignment stored. A separate small table ties 64-bit keys to heap blocks. All of this sits in
 * one state object without a lock; only the replaceable re-lift function is atomic.
 */
#include "port/runtime/Overlays.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/Timers.h"

#include <cstdint>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>


namespace {

constexpr std::uint32_t kSlots = 240;
constexpr std::uint32_t kDataOnlyLibraryRom = 0x15E8B0;

struct BlockPair {
    std::uint64_t key = 0;
    // Null marks a free entry, and the key then has no meaning.
    void* block = nullptr;
};

struct OverlayState {
    std::array<std::uint32_t, kSlots> slotRom{};
    std::array<BlockPair, 256> blocks{};
    LastFragmentRecord last{};
    // -1 means the environment has not been read yet; after that it is 0 or 1.
    int traceFragments = -1;
};

OverlayState& S() {
    static OverlayState state;
    return state;
}

std::atomic<void (*)(std::int32_t)> sRelift{nullptr};

// Walks the registry up to the entry with a null name, which ends it. A missing registry counts as
// an empty one.
const FragmentRegistryEntry* FindRegistered(const GameTables& t, std::uint32_t romOffset) {
    if (t.fragments == nullptr) {
        return nullptr;
    }
    for (const FragmentRegistryEntry* e = t.fragments; e->name != nullptr; ++e) {
        if (e->romOffset == romOffset) {
            return e;
        }
    }
    return nullptr;
}

// The binary search needs the code address table in ascending order of ROM offset; an entry out of
// order could be missed.
bool HasCodeAddresses(const GameTables& t, std::uint32_t romOffset) {
    const CodeAddressEntry* end = t.codeAddresses + t.codeAddressCount;
    const CodeAddressEntry* it = std::lower_bound(
        t.codeAddresses, end, romOffset, [](const CodeAddressEntry& e, std::uint32_t rom) { return e.romOffset < rom; });
    return it != end && it->romOffset == romOffset;
}

// Uses the function set by a test if there is one, else the regular lifting call.
void Relift(std::int32_t segment) {
    if (auto relift = sRelift.load(std::memory_order_acquire)) {
        relift(segment);
    } else {
        Port_BuildLiftImages(segment);
    }
}

// Re-lifts the overlay's image and the data images that belong to it.
void ReliftOverlay(const GameTables& t, std::uint32_t romOffset) {
    // Only the first segment with this offset is taken, together with the data images right behind
    // it.
    for (std::uint32_t i = 0; i < t.segmentCount; ++i) {
        if (t.segments[i].romOffset != romOffset) {
            continue;
        }
        Relift(static_cast<std::int32_t>(i));
        // Data images that belong to the overlay follow it in name order: "<name>_data...".
        const char* name = t.segments[i].name;
        const std::size_t length = std::strlen(name);
        for (std::uint32_t j = i + 1; j < t.segmentCount; ++j) {
            const char* next = t.segments[j].name;
            // For an overlay "abc", "abc_data" and "abc_data2" are lifted too, while "abcd" ends
            // the run. The first comparison must come first: it proves the name is long enough to
            // be read at the offset used by the second.
            if (std::strncmp(next, name, length) != 0 || std::strncmp(next + length, "_data", 5) != 0) {
                break;
            }
            Relift(static_cast<std::int32_t>(j));
        }
        return;
    }
}

bool TraceFragments() {
    int& cached = S().traceFragments;
    if (cached < 0) {
        cached = std::getenv("PORT_TRACE_FRAGMENTS") != nullptr ? 1 : 0;
    }
    return cached == 1;
}

} // namespace

extern "C" {

FragmentEntryFunction Port_FragmentEntryForRom(std::uint32_t romOffset) {
    if (const FragmentRegistryEntry* e = FindRegistered(*Port_GetGameTables(), romOffset)) {
        return e->entry;
    }
    // This offset is expected to have no entry, so its lookup returns null without a message.
    if (romOffset != kDataOnlyLibraryRom) {
        std::fprintf(stderr, "[fragment] no statically linked fragment at ROM 0x%X\n", romOffset);
    }
    return nullptr;
}

// Returns 0 for an empty slot as well as for a slot number out of range.
std::uint32_t Port_FragmentSlotRom(std::uint32_t slot) {
    return slot < kSlots ? S().slotRom[slot] : 0;
}

void Port_FragmentAssignSlot(std::uint32_t slot, std::uint32_t romOffset) {
    const GameTables& t = *Port_GetGameTables();
    const FragmentRegistryEntry* entry = FindRegistered(t, romOffset);
    const std::uint64_t retraces = Port_GetRetraceCount();
    if (TraceFragments()) {
        std::fprintf(stderr, "[fragment] slot %u: %s (ROM 0x%X) @frame %llu\n", slot, entry ? entry->name : "?",
                     romOffset, static_cast<unsigned long long>(retraces));
    }
    // A slot number out of range is not recorded, but the re-lift and the binding below still take
    // place.
    if (slot < kSlots) {
        S().slotRom[slot] = romOffset;
    }
    // An offset that is not in the registry leaves the previous record standing.
    if (entry != nullptr) {
        S().last = LastFragmentRecord{romOffset, entry->name, retraces};
    }
    // Offsets known to neither table have nothing to re-lift.
    if (entry != nullptr || HasCodeAddresses(t, romOffset)) {
        ReliftOverlay(t, romOffset);
    }
    // The game's tables take the callbacks' addresses from the data just lifted.
    if (const auto bind = Port_Game()->CodeAddresses_Bind) {
        bind();
    }
}

// Returns 1 when the slot holds an offset that is in neither the registry nor the code address
// table, and 0 for an empty slot.
std::int32_t Port_FragmentSlotIsUnlinked(std::uint32_t slot) {
    const std::uint32_t rom = Port_FragmentSlotRom(slot);
    if (rom == 0) {
        return 0;
    }
    const GameTables& t = *Port_GetGameTables();
    return FindRegistered(t, rom) == nullptr && !HasCodeAddresses(t, rom) ? 1 : 0;
}

// Works out a slot from the first two bytes of an image, so a non-null image must have at least
// two. Any other first byte gives the default.
std::uint32_t Port_JumpSlot(const std::uint8_t* image, std::uint32_t defaultSlot) {
    if (image == nullptr || image[0] < 0x08 || image[0] > 0x0B) {
        return defaultSlot;
    }
    // The low two bits of the first byte go above the top six of the second. Bytes 0x08 0x40 give
    // 16 and so slot 0; 0x0A 0x04 give 129 and slot 113. The largest value, 255, gives 239, the
    // last valid slot.
    const std::uint32_t megabyte = static_cast<std::uint32_t>((image[0] & 3) << 6) | (image[1] >> 2);
    return megabyte >= 0x10 ? megabyte - 16 : defaultSlot;
}

void Port_ObjectMapSet(std::uint64_t key, void* block) {
    for (BlockPair& pair : S().blocks) {
        if (pair.block == nullptr || pair.key == key) {
            pair = BlockPair{key, block};
            return;
        }
    }
}

// Gives the block back to the game's heap if the game provides a free function, and empties the
// entry either way. An unknown key does nothing.
void Port_ObjectMapRelease(std::uint64_t key) {
    for (BlockPair& pair : S().blocks) {
        if (pair.block != nullptr && pair.key == key) {
            if (auto free = Port_Game()->Heap_Free) {
                free(pair.block);
            }
            pair.block = nullptr;
            return;
        }
    }
}

LastFragmentRecord Port_LastFragment(void) {
    return S().last;
}

} // extern "C"

namespace Port {
void SetReliftFunctionForTests(void (*relift)(std::int32_t)) {
    // Passing null brings the regular lifting call back.
    sRelift.store(relift, std::memory_order_release);
}
// Also makes the trace switch be read again, but leaves a test's re-lift function in place.
void ResetOverlaysForTests() {
    S() = OverlayState{};
}
} // namespace Port
