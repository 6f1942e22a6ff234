// ROM bank buffers in the work area's bank area, the two DMA reads of the bank sources, and the
// cartridge's description from its header.

#include "LumoRomAccess.h"

#include "game/core/Dma.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/core/RomAssetTable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr std::uint32_t kFixedSlots = 2;

std::uint8_t* Slot(LumoMachine* machine, std::uint32_t slot) {
    return machine->romBanks + static_cast<std::size_t>(slot) * LUMO_ROM_BANK_BYTES;
}

} // namespace

namespace LumoRomDetail {

std::uint32_t HeaderRomSize(const LumoMachine* machine) {
    return LumoTowerData_RomSize(machine->link.header.romSizeCode);
}

std::uint32_t HeaderRamSize(const LumoMachine* machine) {
    return std::min(LumoTowerData_RamSize(machine->link.header.ramSizeCode), LUMO_CART_RAM_MAX);
}

bool HeaderHasClock(const LumoMachine* machine) {
    return (LumoTowerData_CartridgeFlags(machine->link.header.cartridgeType) & LUMO_CART_CLOCK) != 0;
}

} // namespace LumoRomDetail

extern "C" {

// Banks 0 and 1 keep slots 0 and 1; the others share the rest, the bank switched to least recently
// giving its slot up (and its loaded flag) when none is free.
uint8_t* LumoRom_GetBankBuffer(LumoMachine* machine, uint32_t bank) {
    if (machine == nullptr || machine->romBanks == nullptr) {
        return nullptr;
    }
    const std::uint32_t slots = std::min<std::uint32_t>(machine->romBankSlots, kFixedSlots + 128);
    if (bank < kFixedSlots || slots == 0) {
        return Slot(machine, bank);
    }
    if (bank >= LUMO_ROM_BANK_FLAGS || slots <= kFixedSlots) {
        return nullptr;
    }
    LumoBankSources& banks = machine->banks;
    std::uint32_t* lru = banks.lru;
    std::uint32_t* end = lru + banks.lruCount;
    // Searched from the most recent end: a program switches among a few banks at a time.
    std::uint32_t* found = end;
    for (std::uint32_t* at = end; at != lru;) {
        if (*--at >> 16 == bank) {
            found = at;
            break;
        }
    }
    std::uint32_t slot = 0;
    if (found != end) {
        slot = *found & 0xFFFF;
        std::rotate(found, found + 1, end);
    } else {
        banks.slotsInUse = std::max(banks.slotsInUse, kFixedSlots);
        if (banks.slotsInUse < slots && banks.lruCount < std::size(banks.lru)) {
            slot = banks.slotsInUse++;
        } else {
            slot = lru[0] & 0xFFFF;
            machine->romLoaded[lru[0] >> 16] = 0;
            std::rotate(lru, lru + 1, end);
            --banks.lruCount;
        }
        ++banks.lruCount;
    }
    lru[banks.lruCount - 1] = bank << 16 | slot;
    return Slot(machine, slot);
}

int32_t LumoRom_ReadAsset(uint32_t offset, void* buffer, uint32_t length) {
    const std::uint32_t base = RomAssetTable_GetOffset(LUMO_ROM_ASSET);
    if (base == 0) {
        return -1; // the game ROM's table has no such asset
    }
    return LumoRom_ReadGameRom(base + offset, buffer, length);
}

int32_t LumoRom_ReadGameRom(uint32_t address, void* buffer, uint32_t length) {
    if (length == 0) {
        return 0;
    }
    return Dma_ReadRom(buffer, address, address + length, 0) == 0 ? 0 : -1;
}

} // extern "C"
