/*
 * Copies the table of the game's archives from the ROM into a static array of host-order words,
 * then lets the application's optional hook patch that array. Lookups give 0 until
 * RomAssetTable_Load has run.
 */
#include "game/core/RomAssetTable.h"

#include "BigEndian.h"

#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/core/RomLoader.h"

#include <cstdint>
#include <cstdio>

namespace {
std::uint32_t sTable[ROM_ASSET_TABLE_COUNT] = {};
} // namespace

extern "C" {

void RomAssetTable_Load(void) {
    Heap_PushTag(GAME_TAG('R', 'O', 'M', 'T'));
    const auto* words = static_cast<const std::uint8_t*>(
        Rom_LoadFile(ROM_ASSET_TABLE_ROM_START, ROM_ASSET_TABLE_ROM_END, 0, 0));
    if (words != nullptr) {
        for (std::uint32_t i = 0; i < ROM_ASSET_TABLE_COUNT; ++i) {
            sTable[i] = Game::ReadBe32(words + 4 * i);
        }
        // The hook runs after the byte swap, so it sees and edits host-order values.
        if (auto patch = Game_Application()->Lang_PatchRomAssetTable) {
            patch(sTable, ROM_ASSET_TABLE_COUNT);
        }
    } else {
        std::fprintf(stderr, "[rom] the table of the game's archives could not be read\n");
    }
    Heap_PopTag(GAME_TAG('R', 'O', 'M', 'T'));
}

// An index past the end gives 0 instead of reading beyond the array.
uint32_t RomAssetTable_GetOffset(uint32_t i) {
    return i < ROM_ASSET_TABLE_COUNT ? sTable[i] : 0;
}

} // extern "C"
