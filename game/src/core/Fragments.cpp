// Loading overlays into their slots and data files into segments.

#include "game/core/Fragments.h"

#include "BigEndian.h"

#include "game/core/Heap.h"
#include "game/core/RomLoader.h"
#include "game/core/Segments.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// While nonzero, each successful bind also relocates the block through Port_StrpBlobLoad.
uint8_t gFragmentRelocate = 0;

namespace {

std::uint64_t sEntriesRun = 0;

// The jump word, the runtime's marker and the four header words end here.
constexpr std::uint32_t kFragmentHeaderBytes = 32;

// The last of the header words, at bytes 28 to 31, so a block must hold the full 32-byte header
// before this is called.
std::uint32_t SizeInMemory(const std::uint8_t* block) {
    return Game::HostWord(block, 28);
}

void RelocateWhenAsked(std::uint8_t* block) {
    if (gFragmentRelocate != 0) {
        Port_StrpBlobLoad(block);
    }
}

// Loads and binds; the block, or null with nothing bound and nothing left taken.
std::uint8_t* LoadAndBind(std::uint32_t defaultSlot, std::uint32_t romStart, std::uint32_t romEnd) {
    auto* block = static_cast<std::uint8_t*>(Rom_LoadFile(romStart, romEnd, 0, 0));
    if (block == nullptr) {
        std::fprintf(stderr, "[fragment] the overlay at ROM 0x%X could not be loaded\n", romStart);
        return nullptr;
    }
    // A failed bind leaves the block with this function, which must free it.
    if (Fragment_Bind(defaultSlot, block) != 0) {
        Heap_Free(block);
        return nullptr;
    }
    // The slot is worked out just as Fragment_Bind does it, so both name the same one. The ROM
    // start is the key by which the entry function is looked up later.
    Port_FragmentAssignSlot(Port_JumpSlot(block, defaultSlot), romStart);
    Port_ObjectMapSet(romStart, block);
    return block;
}

} // namespace

extern "C" {

void* Segment_LoadRom(uint32_t index, uint32_t romStart, uint32_t romEnd, int32_t side) {
    void* block = Rom_LoadFile(romStart, romEnd, side, 0);
    // Index 0 means a plain load with no segment set. Otherwise the free callback carries the
    // index in its owner code, tying the segment to the block's lifetime.
    if (block != nullptr && index > 0) {
        Segment_Set(index, block, Heap_GetBlockSize(block));
        Heap_SetFreeCallback(block, SEGMENT_OWNER_CODE + index, Segment_OnFree);
    }
    return block;
}

int32_t Fragment_Bind(uint32_t defaultSlot, uint8_t* block) {
    if (block == nullptr || Heap_GetBlockSize(block) < kFragmentHeaderBytes) {
        std::fprintf(stderr, "[fragment] an overlay block too small for its header is not bound\n");
        return -1;
    }
    Port_StrpBlobPrepare(block);
    const std::uint32_t slot = Port_JumpSlot(block, defaultSlot);
    Heap_SetFreeCallback(block, FRAGMENT_SLOT_OWNER_CODE + slot, FragmentSlot_OnFree);
    const std::uint32_t size = SizeInMemory(block);
    // A 0x2000-byte block whose size in memory is 0x3000 must grow before relocation, which clears
    // up to that size.
    if (Heap_GetBlockSize(block) < size) {
        // Only the newest side-0 block can grow, and the heap may lack the room: then the overlay
        // cannot be used at all.
        if (Heap_ResizeLast(block, size) == nullptr) {
            std::fprintf(stderr, "[fragment] no room to grow the overlay for slot %u to 0x%X bytes\n", slot,
                         size);
            return -1;
        }
        FragmentSlot_Bind(slot, block);
        RelocateWhenAsked(block);
    } else {
        FragmentSlot_Bind(slot, block);
        RelocateWhenAsked(block);
        // A block larger than its size in memory is trimmed only after relocation, while the tail
        // of the loaded file is still there. The result needs no check, as the block already holds
        // enough bytes.
        Heap_ResizeLast(block, size);
    }
    return 0;
}

int32_t Fragment_BindInArena(Arena* arena, uint32_t defaultSlot, uint8_t* block) {
    // The block must already lie in the arena; its distance from the base decides how much of the
    // arena it takes.
    if (arena == nullptr || block == nullptr || block < arena->base) {
        return -1;
    }
    const auto offset = static_cast<std::uint64_t>(block - arena->base);
    // Checked before the header is read, since the size word lies inside it.
    if (offset + kFragmentHeaderBytes > static_cast<std::uint64_t>(arena->capacity)) {
        return -1;
    }
    Port_StrpBlobPrepare(block);
    const std::uint32_t slot = Port_JumpSlot(block, defaultSlot);
    // A size word smaller than the header still counts as 32 bytes: at offset 0x100 a size of 0x10
    // gives an end of 0x120.
    const std::uint64_t end = offset + std::max(SizeInMemory(block), kFragmentHeaderBytes);
    // Relocation clears the fragment up to its size in memory: that must stay inside the arena.
    if (end > static_cast<std::uint64_t>(arena->capacity)) {
        std::fprintf(stderr, "[fragment] the data fragment for slot %u does not fit its arena\n", slot);
        return -1;
    }
    FragmentSlot_Bind(slot, block);
    RelocateWhenAsked(block);
    // The used mark moves only on success and ends right behind the fragment, including the part
    // relocation cleared.
    Arena_SetUsed(arena, static_cast<std::int64_t>(end));
    return 0;
}

// Returns the entry without calling it and keeps the object map entry. Null means either a failed
// load or an overlay with no entry function.
FragmentEntryFunction Fragment_Load(uint32_t defaultSlot, uint32_t romStart, uint32_t romEnd) {
    return LoadAndBind(defaultSlot, romStart, romEnd) != nullptr ? Port_FragmentEntryForRom(romStart)
                                                                 : nullptr;
}

uint32_t Fragment_Run(uint32_t defaultSlot, uint32_t romStart, uint32_t romEnd, uint32_t argument,
                      void* pointer) {
    if (LoadAndBind(defaultSlot, romStart, romEnd) == nullptr) {
        return FRAGMENT_ABSENT;
    }
    // Null for an overlay whose code is not linked into this build (the runtime said so).
    const FragmentEntryFunction entry = Port_FragmentEntryForRom(romStart);
    std::uint32_t result = FRAGMENT_ABSENT;
    if (entry != nullptr) {
        // Counts only entries really called, not loads or overlays without code.
        ++sEntriesRun;
        result = entry(argument, pointer);
    }
    // Released even when there was no entry to call, to match the set in LoadAndBind. The heap
    // block is not freed here.
    Port_ObjectMapRelease(romStart);
    return result;
}

uint64_t Fragment_GetEntriesRun(void) {
    return sEntriesRun;
}

int32_t Fragment_Find(const char* name, FragmentLocation* location) {
    const GameTables& t = *Port_GetGameTables();
    if (name == nullptr || t.fragments == nullptr) {
        return 0;
    }
    for (std::uint32_t i = 0; i < t.fragmentCount; ++i) {
        const FragmentRegistryEntry& e = t.fragments[i];
        if (e.name != nullptr && std::strcmp(e.name, name) == 0) {
            // A null location just asks whether the overlay exists. The slot comes from bits 20 to
            // 27 of the console base less 16: 0x81200000 gives 0x12, which is 18, and so slot 2.
            if (location != nullptr) {
                *location = FragmentLocation{e.romOffset, e.romEnd, ((e.consoleBase >> 20) & 0xFFu) - 16};
            }
            return 1;
        }
    }
    return 0;
}

// Loads and binds without running anything; 1 on success, 0 for an unknown name or a failed load.
int32_t Fragment_LoadNamed(const char* name) {
    FragmentLocation where{};
    if (Fragment_Find(name, &where) == 0) {
        std::fprintf(stderr, "[fragment] this build has no overlay %s\n", name);
        return 0;
    }
    return LoadAndBind(where.defaultSlot, where.romStart, where.romEnd) != nullptr ? 1 : 0;
}

uint32_t Fragment_RunNamed(const char* name, uint32_t argument, void* pointer) {
    FragmentLocation where{};
    if (Fragment_Find(name, &where) == 0) {
        std::fprintf(stderr, "[fragment] this build has no overlay %s\n", name);
        // The same value that Fragment_Run gives for a failed load or a missing entry, so the
        // result alone does not tell these cases apart.
        return FRAGMENT_ABSENT;
    }
    return Fragment_Run(where.defaultSlot, where.romStart, where.romEnd, argument, pointer);
}

} // extern "C"
