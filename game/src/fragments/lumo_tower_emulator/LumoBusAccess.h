#pragma once

// The bus as the processor loop reaches it, inlined into the interpreter: ROM, video RAM and work
// RAM through the core's direct pages, the rest through the memory map. LumoBus_Read and
// LumoBus_Write are the same code for the rest of the emulator.

#include "game/fragments/lumo_tower_emulator/LumoCore.h"

#include <cstdint>

namespace LumoBusDetail {

// The full maps, for addresses without a direct page.
std::uint8_t ReadMapped(LumoCore& core, std::uint16_t address);
void WriteMapped(LumoCore& core, std::uint16_t address, std::uint8_t value);
// Points the direct pages at the current ROM windows and video and work RAM banks.
void MapPages(LumoCore& core);
// While a line's drawing is owed, video RAM is written through the memory map, which catches the
// LCD up first.
void HoldVideoRamWrites(LumoCore& core, bool held);

inline std::uint8_t Read(LumoCore& core, std::uint16_t address) {
    const std::uint8_t* page = core.readPages[address >> 12];
    if (page != nullptr) {
        return page[address & 0x0FFF];
    }
    return ReadMapped(core, address);
}

inline void Write(LumoCore& core, std::uint16_t address, std::uint8_t value) {
    std::uint8_t* page = core.writePages[address >> 12];
    if (page != nullptr) {
        page[address & 0x0FFF] = value;
        return;
    }
    WriteMapped(core, address, value);
}

} // namespace LumoBusDetail
