// The segment table, the overlay slot table and Addr_ToHost.

#include "game/core/Segments.h"

#include "game/core/DisplayBuffers.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/Overlays.h"

#include <cstdint>
#include <cstring>

// Turns 32-bit console addresses into host pointers and back through two tables of base and size,
// one for segments and one for overlay slots. Changing an entry drops the display-list cache, so
// that nothing kept under an old base is used again. The functions called on a free clear an entry
// whose block goes away. Addr_ToHost is the general way in: it tries host pointers, blobs,
// overlays, lifted symbols, physical memory and segments in a fixed order, and gives 0 when
// nothing matches.
SegmentEntry gSegments[SEGMENT_COUNT];
FragmentSlot gFragmentSlots[FRAGMENT_SLOT_COUNT];

namespace {

constexpr std::uint32_t kOverlayFirst = 0x81000000u;
constexpr std::uint32_t kOverlayLast = 0x8FFFFFFFu;
constexpr std::uint32_t kResidentBase = 0x80000000u;
constexpr std::uint32_t kLowLimitDistance = 0x400000u;
// A value too large for 32 bits is taken to be a host pointer already, which relies on host
// objects lying above this limit.
constexpr std::uint64_t kHostPointerFloor = 0xFFFFFFFFu;

bool IsOverlayAddress(std::uint64_t address) {
    return address >= kOverlayFirst && address <= kOverlayLast;
}

std::uint32_t SlotOf(std::uint32_t address) {
    // Each slot covers one megabyte: 0x81000000 is slot 0 and 0x81200000 is slot 2. Callers must
    // check for the overlay range first, as a lower address would wrap below zero.
    return ((address >> 20) & 0xFF) - 16;
}

std::uint64_t Offset(const void* base, const void* pointer) {
    // A pointer below the base wraps to a huge number, so the callers' single comparison with the
    // size rejects both sides of the block.
    return reinterpret_cast<std::uintptr_t>(pointer) - reinterpret_cast<std::uintptr_t>(base);
}

// The slot's fragment has host code of its own, so its addresses are the linked image's.
bool SlotIsLinked(std::uint32_t slot) {
    return Port_FragmentSlotRom(slot) != 0 && Port_FragmentSlotIsUnlinked(slot) == 0;
}

} // namespace

extern "C" {

void Segment_Set(uint32_t index, void* base, uint64_t size) {
    if (index >= SEGMENT_COUNT) {
        return;
    }
    SegmentEntry& e = gSegments[index];
    // Setting the same base and size again keeps the cache, which matters because
    // Screen_BeginDisplayList sets segment 0 for each list.
    if (e.base != base || e.size != size) {
        Port_InvalidateDisplayListCache();
    }
    e.base = base;
    e.size = size;
}

void* Segment_GetBase(uint32_t index) {
    return index < SEGMENT_COUNT ? gSegments[index].base : nullptr;
}

void Segment_Clear(uint32_t index) {
    if (index >= SEGMENT_COUNT) {
        return;
    }
    Port_InvalidateDisplayListCache();
    gSegments[index] = SegmentEntry{};
}

uint64_t SegAddr_ToHost(uint64_t address) {
    if (address > 0x0FFFFFFFu) {
        return address;
    }
    // 0x06001234 is offset 0x1234 in segment 6. The segment's size is not checked, and an address
    // in an unset segment comes back unchanged.
    const SegmentEntry& e = gSegments[address >> 24];
    if (e.base == nullptr) {
        return address;
    }
    return reinterpret_cast<std::uintptr_t>(e.base) + (address & 0xFFFFFF);
}

uint32_t Segment_HostToSegAddr(uint32_t index, const void* pointer) {
    if (index >= SEGMENT_COUNT) {
        return 0;
    }
    const SegmentEntry& e = gSegments[index];
    const std::uint64_t offset = Offset(e.base, pointer);
    // Zero means outside the segment, but the first byte of segment 0 gives 0 as well.
    return offset < e.size ? (index << 24 | static_cast<std::uint32_t>(offset)) : 0;
}

void Gfx_WriteSegmentCommands(DisplayCommand** cursor) {
    DisplayCommand* c = *cursor;
    // The commands are written all together or not at all, and the cursor moves only after the
    // last one.
    if (Gfx_CursorHasRoom(c, SEGMENT_COUNT) == 0) {
        return;
    }
    for (std::uint32_t i = 0; i < SEGMENT_COUNT; ++i) {
        c[i] = DisplayCommand{0xDB060000u + 4 * i, reinterpret_cast<std::uintptr_t>(gSegments[i].base)};
    }
    *cursor = c + SEGMENT_COUNT;
}

void FragmentSlot_Set(uint32_t slot, void* base, uint64_t size) {
    // The block is written back before the code cache is invalidated, so that instructions are
    // fetched again from the new bytes.
    port_CacheWriteback(base, static_cast<std::int32_t>(size));
    port_CacheInvalidateCode(base, static_cast<std::int32_t>(size));
    if (slot >= FRAGMENT_SLOT_COUNT) {
        return;
    }
    // The cache is dropped even for an unchanged base, since a different fragment may have been
    // loaded into the same block.
    Port_InvalidateDisplayListCache();
    gFragmentSlots[slot] = FragmentSlot{base, size};
    Port_XcheckFragmentLoad(slot);
}

void FragmentSlot_Bind(uint32_t slot, uint8_t* block) {
    // The header's words at 16..31 come in host order from here on; the size is the last.
    Port_StrpBlobPrepare(block);
    std::uint32_t size = 0;
    // The size can be read only after the preparation above has put the header in host order; the
    // copy makes no demand on the block's alignment.
    std::memcpy(&size, block + 28, sizeof size);
    FragmentSlot_Set(slot, block, size);
}

void* FragmentSlot_GetBase(uint32_t slot) {
    return slot < FRAGMENT_SLOT_COUNT ? gFragmentSlots[slot].base : nullptr;
}

void FragmentSlot_Clear(uint32_t slot) {
    if (slot >= FRAGMENT_SLOT_COUNT) {
        return;
    }
    Port_InvalidateDisplayListCache();
    gFragmentSlots[slot] = FragmentSlot{};
}

uint64_t Fragment_ToHost(uint32_t address) {
    if (!IsOverlayAddress(address)) {
        return address;
    }
    // 0x81201234 looks up slot 2 with offset 0x01234. An empty slot returns the address unchanged,
    // while an offset past the block returns 0.
    const FragmentSlot& s = gFragmentSlots[SlotOf(address)];
    if (s.base == nullptr) {
        return address;
    }
    // Past the slot's block lies other memory: such an address names nothing.
    const std::uint32_t offset = address & 0xFFFFF;
    return offset < s.size ? reinterpret_cast<std::uintptr_t>(s.base) + offset : 0;
}

uint32_t FragmentSlot_HostToAddr(uint32_t slot, const void* pointer) {
    if (slot >= FRAGMENT_SLOT_COUNT) {
        return 0;
    }
    const FragmentSlot& s = gFragmentSlots[slot];
    const std::uint64_t offset = Offset(s.base, pointer);
    // The reverse of Fragment_ToHost: offset 0x1234 in slot 2 gives 0x81201234. The two parts join
    // without overlap as long as the block is no larger than one megabyte.
    return offset < s.size ? ((kOverlayFirst + (slot << 20)) | static_cast<std::uint32_t>(offset)) : 0;
}

uint32_t Fragment_HostToAddr(const void* pointer) {
    for (std::uint32_t slot = 0; slot < FRAGMENT_SLOT_COUNT; ++slot) {
        const FragmentSlot& s = gFragmentSlots[slot];
        if (s.base == nullptr) {
            continue;
        }
        const std::uint64_t offset = Offset(s.base, pointer);
        if (offset < s.size) {
            return (kOverlayFirst + (slot << 20)) | static_cast<std::uint32_t>(offset);
        }
    }
    return 0;
}

void Segment_OnFree(void* block, uint64_t userWord) {
    const auto word = static_cast<std::uint32_t>(userWord);
    const std::uint32_t index = word & 0xFFFFFF;
    // The top byte of the word names the kind of owner and the low 24 bits the index. The base is
    // compared too, so a segment since pointed at another block is not cleared.
    if ((word >> 24) == (SEGMENT_OWNER_CODE >> 24) && index < SEGMENT_COUNT &&
        gSegments[index].base == block) {
        Segment_Clear(index);
    }
}

void FragmentSlot_OnFree(void* block, uint64_t userWord) {
    const auto word = static_cast<std::uint32_t>(userWord);
    const std::uint32_t slot = word & 0xFFFFFF;
    if ((word >> 24) == (FRAGMENT_SLOT_OWNER_CODE >> 24) && slot < FRAGMENT_SLOT_COUNT &&
        gFragmentSlots[slot].base == block) {
        FragmentSlot_Clear(slot);
    }
}

uint32_t Mem_GetSize(void) {
    return port_MemorySize();
}

uint32_t Mem_GetLowLimit(void) {
    // With 8 MB of memory the limit is 4 MB; the memory size must be at least the distance, or the
    // subtraction wraps.
    return port_MemorySize() - kLowLimitDistance;
}

uint64_t Addr_ToHost(uint64_t value) {
    // 1-2: host pointers, then the relocatable-blob windows, which win over everything else.
    if (value > kHostPointerFloor) {
        return value;
    }
    if (void* blob = Port_VblobToHost(value)) {
        return reinterpret_cast<std::uintptr_t>(blob);
    }
    bool resident = false;
    // 3: a statically linked overlay's addresses are its image's; 4: resident and unlinked overlay
    // addresses are lifted through the data images' symbols when they can be.
    if (value >= kResidentBase) {
        // This comes before lifting, so a linked overlay's address is resolved through its slot
        // and not through a symbol of the data images.
        if (IsOverlayAddress(value) && SlotIsLinked(SlotOf(static_cast<std::uint32_t>(value)))) {
            return Fragment_ToHost(static_cast<std::uint32_t>(value));
        }
        const auto lifted =
            reinterpret_cast<std::uintptr_t>(Port_LiftPointer(static_cast<std::uint32_t>(value)));
        // A result that still fits in 32 bits means the address was not lifted, and the later
        // steps get their try.
        if (lifted > kHostPointerFloor) {
            return lifted;
        }
        resident = true;
    }
    // 5-7: a physical address is never looked up in the segment table.
    const std::uint32_t memorySize = port_MemorySize();
    // Low values are physical addresses even though they look like segment 0: 0x1000 becomes
    // 0x80001000.
    if (value < memorySize) {
        return value | kResidentBase;
    }
    if (value <= 0x0FFFFFFFu) {
        return SegAddr_ToHost(value);
    }
    if (IsOverlayAddress(value)) {
        return Fragment_ToHost(static_cast<std::uint32_t>(value));
    }
    // 8
    if (resident && value < std::uint64_t{kResidentBase} + memorySize) {
        return value;
    }
    return 0;
}

} // extern "C"
