// The shared model overlay's placement, the resident battle set-up routine and the reading of the
// game data its routines are handed.

#include "game/graphics/ModelOverlay.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/core/Segments.h"
#include "game/graphics/Text.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Lifting.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

uint64_t gModelOverlayDisplayList;
uint8_t gSharedModelTint[4];
float gSharedModelScale;

namespace {

constexpr const char* kOverlayName = "fragment26";
constexpr std::uint32_t kBattleSegment = 1;
constexpr std::uint32_t kBattleSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kBattleSegmentRomEnd = 0x447D00u;
constexpr std::uint32_t kBattleDisplayListBytes = 0x30000u;

} // namespace

extern "C" {

int32_t ModelOverlay_Load(void) {
    // Where the program's registry lists the overlay, else its fixed range.
    FragmentLocation where{MODEL_OVERLAY_ROM_START, MODEL_OVERLAY_ROM_END, MODEL_OVERLAY_SLOT};
    Fragment_Find(kOverlayName, &where);
    // The overlay has no entry, so a null answer says nothing; its slot tells whether it is mapped.
    Fragment_Load(where.defaultSlot, where.romStart, where.romEnd);
    return gFragmentSlots[where.defaultSlot].base != nullptr ? 1 : 0;
}

int32_t Battle_SetUpResident(void) {
    const std::int32_t tag = GAME_TAG('B', 'A', 'T', 'L');
    Heap_PushTag(tag);
    if (Screen_OpenWithBuffers(kBattleDisplayListBytes, 0, 1, 3, 1, 2) == nullptr) {
        std::fputs("[battle] no room for its screen: the battle's resident set-up is skipped\n", stderr);
        Heap_PopTag(tag);
        return 0;
    }
    Text_Init(7, 0);
    Segment_LoadRom(kBattleSegment, kBattleSegmentRomStart, kBattleSegmentRomEnd, 0);
    ModelOverlay_Load();
    Text_Free();
    Gfx_FreeDynamicBuffers();
    // Popping the region releases the screen, the segment and the overlay with it.
    Heap_PopTag(tag);
    return 0;
}

int32_t Port_GameDataIsConsoleOrder(const void* pointer) {
    if (pointer == nullptr) {
        return 0;
    }
    if (Port_VblobContains(pointer) || Port_IsPlainData(pointer)) {
        return 1;
    }
    return Port_IsImageData(pointer) && Port_DataScalarSize(pointer) != 4 ? 1 : 0;
}

void Port_ReadGameWords(const void* source, uint64_t* destination, int32_t n) {
    if (source == nullptr) {
        for (std::int32_t i = 0; i < n; ++i) {
            destination[i] = 0;
        }
        return;
    }
    const bool swap = Port_GameDataIsConsoleOrder(source) != 0;
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes + 4 * i, 4);
        destination[i] = swap ? __builtin_bswap32(word) : word;
    }
}

void Port_ReadGameWords10(const void* source, uint64_t* destination) {
    Port_ReadGameWords(source, destination, 10);
}

void* Port_ToPhysical(void* pointer) {
    return pointer;
}

void* ModelOverlay_ToHost(uint64_t address) {
    if (address == 0) {
        return nullptr;
    }
    const std::uint64_t host = Addr_ToHost(address);
    return host > 0xFFFFFFFFull ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(host)) : nullptr;
}

} // extern "C"
