#pragma once

// The bus as the processor loop reaches it: the read and write maps inlined into the interpreter.
// LumoBus_Read and LumoBus_Write are the same code for the rest of the emulator.

#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"

#include <cstdint>

namespace LumoBusDetail {

std::uint8_t ReadCartridgeRam(LumoCore& core, std::uint16_t address);
void WriteCartridgeRam(LumoCore& core, std::uint16_t address, std::uint8_t value);
void WriteMapper(LumoCore& core, std::uint16_t address, std::uint8_t value);

inline std::uint8_t Read(LumoCore& core, std::uint16_t address) {
    LumoMachine* m = core.machine;
    switch (address >> 12) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
        return core.romWindow0[address];
    case 0x4:
    case 0x5:
    case 0x6:
    case 0x7:
        return core.romWindow1[address - 0x4000];
    case 0x8:
    case 0x9:
        return m->vram[core.vramBank][address - 0x8000];
    case 0xA:
    case 0xB:
        return ReadCartridgeRam(core, address);
    case 0xC:
    case 0xE:
        return m->wram[0][address & 0x0FFF];
    case 0xD:
        return m->wram[core.wramBank][address & 0x0FFF];
    default:
        if (address < 0xFE00) {
            return m->wram[core.wramBank][address & 0x0FFF];
        }
        if (address < 0xFEA0) {
            return m->oam[address - 0xFE00];
        }
        if (address < 0xFF00) {
            return 0xFF;
        }
        if (address < 0xFF80) {
            return LumoIo_Read(address);
        }
        return m->io[address & 0xFF];
    }
}

inline void Write(LumoCore& core, std::uint16_t address, std::uint8_t value) {
    LumoMachine* m = core.machine;
    switch (address >> 12) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x4:
    case 0x5:
    case 0x6:
    case 0x7:
        WriteMapper(core, address, value);
        return;
    case 0x8:
    case 0x9:
        m->vram[core.vramBank][address - 0x8000] = value;
        return;
    case 0xA:
    case 0xB:
        WriteCartridgeRam(core, address, value);
        return;
    case 0xC:
    case 0xE:
        m->wram[0][address & 0x0FFF] = value;
        return;
    case 0xD:
        m->wram[core.wramBank][address & 0x0FFF] = value;
        return;
    default:
        if (address < 0xFE00) {
            m->wram[core.wramBank][address & 0x0FFF] = value;
        } else if (address < 0xFEA0) {
            m->oam[address - 0xFE00] = value;
        } else if (address < 0xFF00) {
            // Unmapped.
        } else if (address < 0xFF80) {
            LumoIo_Write(address, value);
        } else {
            m->io[address & 0xFF] = value;
        }
        return;
    }
}

} // namespace LumoBusDetail
