// The handheld's memory map. Sections: cartridge description and reset; ROM bank switching; the
// mapper registers; cartridge RAM and the clock registers; the public entry points.

#include "game/fragments/lumo_tower_emulator/LumoBus.h"

#include "LumoBusAccess.h"
#include "LumoTiming.h"

#include "game/fragments/lumo_tower_emulator/LumoIo.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// LumoBus_Reset caps romBankMask at this value, so a bank number masked in SwitchRomBank stays
// below LUMO_ROM_BANK_FLAGS when it indexes romLoaded.
constexpr std::uint32_t kMaxBankMask = LUMO_ROM_BANK_FLAGS - 1;

// What a window shows when the work area has no bank buffers: the open bus.
const std::uint8_t* BlankBank() {
    // Built on first use and kept for the life of the program, so window pointers to it never
    // dangle. Every bank without a buffer shares this one array, hence the const.
    static const std::array<std::uint8_t, LUMO_ROM_BANK_BYTES> blank = [] {
        std::array<std::uint8_t, LUMO_ROM_BANK_BYTES> bytes{};
        bytes.fill(0xFF);
        return bytes;
    }();
    return blank.data();
}

std::uint8_t* BankBuffer(LumoMachine* machine, std::uint32_t bank) {
    return LumoRom_GetBankBuffer(machine, bank);
}

// Never returns null, so MapPages can add page offsets to a window without checking it.
const std::uint8_t* WindowFor(LumoMachine* machine, std::uint32_t bank) {
    const std::uint8_t* buffer = BankBuffer(machine, bank);
    return buffer != nullptr ? buffer : BlankBank();
}

// The tests run in order and the first matching flag wins. Flags of zero, which LumoBus_Reset
// treats as no cartridge, give LUMO_MAPPER_NONE, and WriteMapper then ignores writes.
LumoMapperType MapperOf(std::uint32_t flags) {
    if (flags & LUMO_CART_MAPPER1) {
        return LUMO_MAPPER_1;
    }
    if (flags & LUMO_CART_MAPPER2) {
        return LUMO_MAPPER_2;
    }
    if (flags & LUMO_CART_MAPPER3) {
        return LUMO_MAPPER_3;
    }
    if (flags & LUMO_CART_MAPPER5) {
        return LUMO_MAPPER_5;
    }
    return LUMO_MAPPER_NONE;
}

// Wraps the bank to the ROM size, repoints the upper window and rebuilds the page table. If the
// bank's data is not loaded yet, it records which bank is wanted and where it belongs; the switch
// itself has already taken effect by then.
void SwitchRomBank(LumoCore& core, std::uint32_t bank) {
    // Masking comes before the comparison, so an alias of the current bank costs nothing: with
    // mask 0x3F and bank 5 mapped, a request for 0x45 becomes 5 and returns early.
    bank &= core.romBankMask;
    if (bank == core.romBank) {
        return;
    }
    LumoMachine* machine = core.machine;
    core.romBank = bank;
    // The raw pointer is kept instead of calling WindowFor because wantedBuffer must receive the
    // real buffer, possibly null, and not the shared blank bank.
    std::uint8_t* buffer = BankBuffer(machine, bank);
    core.romWindow1 = buffer != nullptr ? buffer : BlankBank();
    LumoBusDetail::MapPages(core);
    if (machine->romLoaded[bank] == 0) {
        machine->wantedBank = static_cast<std::uint8_t>(bank);
        machine->wantedBuffer = buffer;
        core.missingBank = static_cast<std::int32_t>(bank);
    }
}

// ramSize must not be 0, so callers test hasRam first. Address 0xA123 in bank 2 gives 0x4123 with
// 32 KB of RAM. With only 0x800 bytes, address 0xA900 in bank 0 gives 0x900 % 0x800 = 0x100, so
// small RAM repeats through the window.
std::uint32_t RamOffset(const LumoCore& core, std::uint16_t address) {
    return (address - 0xA000u + core.ramBank * 0x2000u) % core.ramSize;
}

// Expects a nonzero clockSelect, which WriteMapper3 keeps within 8 to 15. Values 8 to 12 pick the
// five registers in order, and 13 to 15 wrap round to the first three.
std::uint8_t* ClockRegister(LumoClockRegs& clock, std::int32_t selected) {
    switch ((selected - 8) % 5) {
    case 0:
        return &clock.s;
    case 1:
        return &clock.m;
    case 2:
        return &clock.h;
    case 3:
        return &clock.dl;
    default:
        return &clock.dh;
    }
}

// Address bits 13 and 14 choose one of four registers, each covering 0x2000 bytes of the ROM
// range.
void WriteMapper1(LumoCore& core, std::uint16_t address, std::uint8_t value) {
    switch (address >> 13) {
    case 0:
        core.ramEnable = (value & 0x0F) == 0x0A;
        break;
    case 1: {
        // Mode 0 keeps the two upper bank bits set through the next register; mode 1 drops them.
        // In mode 0 with bank 0x45 mapped, writing 0 turns the low part into 1 and selects 0x41.
        // The 0-to-1 replacement happens before the size mask, so with mask 0x0F a write of 0x10
        // still maps bank 0.
        const std::uint32_t upper = core.mapperMode == 0 ? core.romBank & 0x60 : 0;
        SwitchRomBank(core, std::max<std::uint32_t>(value & 0x1F, 1) | upper);
        break;
    }
    case 2:
        // The same two bits serve as RAM bank in mode 1 and as ROM bank bits 5 and 6 in mode 0,
        // where the low five bits of the current bank are kept: value 2 with bank 0x03 mapped
        // selects 0x43.
        if (core.mapperMode == 1) {
            core.ramBank = (value & 3u) & core.ramBankMask;
        } else {
            SwitchRomBank(core, ((value << 5) & 0x60u) | (core.romBank & 0x1F));
        }
        break;
    default:
        core.mapperMode = value & 1;
        break;
    }
}

void WriteMapper3(LumoCore& core, std::uint16_t address, std::uint8_t value) {
    LumoMachine* machine = core.machine;
    switch (address >> 13) {
    case 0:
        core.ramEnable = (value & 0x0F) == 0x0A;
        break;
    case 1:
        SwitchRomBank(core, std::max<std::uint32_t>(value & 0x7F, 1));
        break;
    case 2:
        // Bit 3 chooses between clock and RAM. Writing 0x0B selects a clock register and leaves
        // ramBank alone; writing 2 clears clockSelect, which sends accesses back to RAM, and
        // selects bank 2.
        if (value & 0x08) {
            core.clockSelect = value & 0x0F;
        } else {
            core.clockSelect = 0;
            core.ramBank = (value & 7u) & core.ramBankMask;
        }
        break;
    default:
        // The running clock is copied only when bit 0 goes from 0 to 1. Repeated writes of 1 leave
        // the latched copy steady, so a program can read the registers one by one without the time
        // moving between them.
        if ((value & 1) != 0 && machine->clockLatchBit == 0) {
            machine->clockLatched = machine->clockRun;
        }
        machine->clockLatchBit = value & 1;
        break;
    }
}

// Unlike the other mappers, this one lets bank 0 appear in the upper window, and it enables RAM
// only when the whole byte is 0x0A, not just its low four bits.
void WriteMapper5(LumoCore& core, std::uint16_t address, std::uint8_t value) {
    switch (address >> 13) {
    case 0:
        core.ramEnable = value == 0x0A;
        break;
    case 1:
        // The ninth bank bit at 0x3000 is ignored.
        if (address < 0x3000) {
            SwitchRomBank(core, value);
        }
        break;
    case 2:
        core.ramBank = (value & 0x0Fu) & core.ramBankMask;
        break;
    default:
        break;
    }
}

// Writes go to the running clock while ReadCartridgeRam reads the latched copy, so a new value
// becomes readable only after the next latch.
void WriteClockRegister(LumoCore& core, std::uint8_t value) {
    LumoMachine* machine = core.machine;
    LumoClockRegs& clock = machine->clockRun;
    std::uint8_t* reg = ClockRegister(clock, core.clockSelect);
    const std::uint8_t old = *reg;
    *reg = value;
    // Setting this register also clears the partial counts below it, so the new value starts from
    // a fresh unit.
    if (reg == &clock.s) {
        machine->clockSub = 0;
        machine->clockAccumulator = 0;
    }
    // reg points into clock, so these masks also trim the value just stored: writing 0x7F to
    // clock.s leaves 0x3F. An unchanged value does not mark the clock page dirty.
    if (value != old) {
        clock.s &= 0x3F;
        clock.m &= 0x3F;
        clock.h &= 0x1F;
        clock.dh &= 0xC1;
        machine->pageState[LUMO_CLOCK_PAGE] = LUMO_PAGE_DIRTY;
    }
}

std::uint8_t ReadCartridgeRam(LumoCore& core, std::uint16_t address) {
    LumoMachine* machine = core.machine;
    if (core.clockSelect != 0) {
        return *ClockRegister(machine->clockLatched, core.clockSelect);
    }
    if (core.hasRam == 0) {
        return 0xFF;
    }
    if (core.mapperType == LUMO_MAPPER_2) {
        // The 512 cells repeat through the whole window, and the upper four bits read as ones.
        return machine->cartRam[address & 0x1FF] | 0xF0;
    }
    return machine->cartRam[RamOffset(core, address)];
}

void WriteCartridgeRam(LumoCore& core, std::uint16_t address, std::uint8_t value) {
    if (core.ramEnable == 0) {
        return;
    }
    // Tested before hasRam, so the clock registers can be written on a cartridge that has no RAM.
    if (core.clockSelect != 0) {
        WriteClockRegister(core, value);
        return;
    }
    if (core.hasRam == 0 || core.mapperType == LUMO_MAPPER_2) {
        return;
    }
    const std::uint32_t offset = RamOffset(core, address);
    core.machine->cartRam[offset] = value;
    // Dirty state is kept per 256 bytes: offset 0x4123 marks page 0x41.
    core.machine->pageState[offset >> 8] = LUMO_PAGE_DIRTY;
}

void WriteMapper(LumoCore& core, std::uint16_t address, std::uint8_t value) {
    switch (core.mapperType) {
    case LUMO_MAPPER_1:
        WriteMapper1(core, address, value);
        break;
    case LUMO_MAPPER_2:
        // Only 0x2000 to 0x3FFF selects a bank here, since the caller passes addresses below
        // 0x8000.
        if ((address & 0x6000) == 0x2000) {
            SwitchRomBank(core, std::max<std::uint32_t>(value & 0x0F, 1));
        }
        break;
    case LUMO_MAPPER_3:
        WriteMapper3(core, address, value);
        break;
    case LUMO_MAPPER_5:
        WriteMapper5(core, address, value);
        break;
    default:
        break;
    }
}

} // namespace

namespace LumoBusDetail {

// Rebuilds the table of 4 KB pages from the current windows and banks. It must run after any
// change to romWindow0, romWindow1, vramBank, wramBank or videoRamWritesHeld, or the table keeps
// pointing at the old memory. Pages 0xA, 0xB and 0xF are not set here; their accesses depend on
// registers or on finer address ranges.
void MapPages(LumoCore& core) {
    LumoMachine* m = core.machine;
    for (std::uint32_t i = 0; i < 4; ++i) {
        core.readPages[i] = core.romWindow0 + i * 0x1000;
        core.readPages[4 + i] = core.romWindow1 + i * 0x1000;
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        std::uint8_t* page = m->vram[core.vramBank] + i * 0x1000;
        core.readPages[8 + i] = page;
        // While writes are held the write entry is null but the read entry stays, so reads keep
        // their direct pointer.
        core.writePages[8 + i] = core.videoRamWritesHeld != 0 ? nullptr : page;
    }
    core.readPages[0xC] = core.writePages[0xC] = m->wram[0];
    core.readPages[0xD] = core.writePages[0xD] = m->wram[core.wramBank];
    core.readPages[0xE] = core.writePages[0xE] = m->wram[0];
}

void HoldVideoRamWrites(LumoCore& core, bool held) {
    if ((core.videoRamWritesHeld != 0) != held) {
        core.videoRamWritesHeld = held ? 1 : 0;
        MapPages(core);
    }
}

std::uint8_t ReadMapped(LumoCore& core, std::uint16_t address) {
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
        // 0xF000 to 0xFDFF mirrors the switchable work RAM bank, as 0xE000 mirrors bank 0.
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

void WriteMapped(LumoCore& core, std::uint16_t address, std::uint8_t value) {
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
        // A bank switch may leave the processor without its next bank.
        LumoTiming::CatchUpAndRecheck(core);
        WriteMapper(core, address, value);
        return;
    case 0x8:
    case 0x9:
        // The lines drawn since the last catch-up see video RAM as it was.
        LumoTiming::CatchUp(core);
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
            LumoTiming::CatchUp(core);
            m->oam[address - 0xFE00] = value;
        } else if (address < 0xFF00) {
            // Unmapped.
        } else if (address < 0xFF80) {
            LumoIo_Write(address, value);
        } else {
            m->io[address & 0xFF] = value;
            // IE: the processor looks at the interrupts again.
            core.attention |= address == 0xFFFF ? 1 : 0;
        }
        return;
    }
}

} // namespace LumoBusDetail

extern "C" {

// Must run before LumoBus_Reset, which derives the mapper, masks and RAM size from these three
// fields.
void LumoBus_DescribeCartridge(LumoMachine* machine, uint8_t typeCode, uint8_t romSizeCode,
                               uint8_t ramSizeCode) {
    machine->cartFlags = LumoTowerData_CartridgeFlags(typeCode);
    machine->romSize = LumoTowerData_RomSize(romSizeCode);
    machine->ramSize = LumoTowerData_RamSize(ramSizeCode);
}

void LumoBus_Reset(LumoMachine* machine) {
    LumoCore& core = gLumoCore;
    const std::uint32_t flags = machine->cartFlags;
    core.mapperType = MapperOf(flags);
    // A 256 KB ROM holds 16 banks and gives mask 15. Sizes below one bank give 0 instead of
    // wrapping below zero. The mask wraps bank numbers evenly only when the bank count is a power
    // of two.
    core.romBankMask = std::min(machine->romSize >= 0x4000 ? machine->romSize / 0x4000 - 1 : 0, kMaxBankMask);
    core.ramSize = std::min(machine->ramSize, LUMO_CART_RAM_MAX);
    core.ramBankMask = core.ramSize >= 0x2000 ? core.ramSize / 0x2000 - 1 : 0;
    // A type with RAM whose size code gives none has no RAM (an offset modulo 0 is undefined).
    core.hasRam = (flags & LUMO_CART_RAM) != 0 && core.ramSize != 0;
    core.romBank = 1;
    core.romWindow1 = WindowFor(machine, 1);
    // Without a cartridge the lower window shows startBank, which lives inside the core itself. It
    // is filled with 0xFF first, so it reads as open bus if there is no start program.
    if (flags != 0) {
        core.romWindow0 = WindowFor(machine, 0);
    } else {
        std::memset(core.startBank, 0xFF, sizeof core.startBank);
        const std::uint8_t* program = LumoTowerData_StartProgram(core.colour);
        if (program != nullptr) {
            std::memcpy(core.startBank, program, LUMO_START_PROGRAM_BYTES);
        }
        core.romWindow0 = core.startBank;
    }
    core.wramBank = 1;
    // Comes after both windows and wramBank are set, since the page table is computed from them.
    LumoBusDetail::MapPages(core);
    machine->romBankMask = core.romBankMask;
    machine->ramBankMask = core.ramBankMask;
    machine->romBankFlagCount = LUMO_ROM_BANK_FLAGS;
}

uint8_t LumoBus_Read(uint16_t address) {
    return LumoBusDetail::Read(gLumoCore, address);
}

void LumoBus_Write(uint16_t address, uint8_t value) {
    LumoBusDetail::Write(gLumoCore, address, value);
}

// Takes a whole bank number that replaces the current one, with the usual wrap: with mask 0x7F,
// 0x85 maps bank 5.
void LumoBus_SetRomBankHigh(uint32_t bank) {
    SwitchRomBank(gLumoCore, bank);
}

} // extern "C"
