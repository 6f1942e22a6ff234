// The handheld's register file at 0xFF00..0xFF7F: joypad, serial port, divider and timer, interrupt
// flags, the sound registers' masks and time-stamped writes, KEY1 and SVBK. The LCD's registers are
// handled with the LCD (LumoLcd.cpp).

#include "game/fragments/lumo_tower_emulator/LumoIo.h"

#include "LumoBusAccess.h"
#include "LumoTiming.h"

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"

#include <cstdint>

namespace {

// OR-ed into reads of 0xFF10..0xFF2F.
constexpr std::uint8_t kSoundReadMasks[32] = {
    0x80, 0x3F, 0x00, 0xFF, 0xBF, 0xFF, 0x3F, 0x00, 0xFF, 0xBF, 0x7F, 0xFF, 0x9F, 0xFF, 0xBF, 0xFF,
    0xFF, 0x00, 0x00, 0xBF, 0x00, 0x00, 0x70, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

constexpr std::uint32_t kP1 = 0x00, kSc = 0x02, kDiv = 0x04, kTima = 0x05, kTac = 0x07, kIf = 0x0F;
constexpr std::uint32_t kLcdc = 0x40, kStat = 0x41, kLy = 0x44, kLyc = 0x45, kHdma5 = 0x55;
// The sixteen registers from 0x30 to 0x3F belong to the sound as well but are read without a mask,
// hence the two upper bounds.
constexpr std::uint32_t kSoundFirst = 0x10, kSoundLast = 0x3F, kMaskedSoundLast = 0x2F;
constexpr std::uint32_t kKey1 = 0x4D, kSvbk = 0x70;
// Reads above this return 0xFF on the monochrome hardware.
constexpr std::uint32_t kLastMonochromeRegister = 0x4B;

// The select bits pick one nibble of a 16-bit word: select 0x00, 0x10, 0x20 and 0x30 shift by 0,
// 4, 8 and 12, so with both select bits set the program reads tvPlayerId instead of keys. The XOR
// turns pressed keys into 0 bits, keeps the select bits and sets bits 6 and 7: select 0x20 with
// nibble 0x1 gives 0x21 ^ 0xCF = 0xEE.
std::uint8_t ReadP1(const LumoCore& core) {
    const LumoMachine* machine = core.machine;
    const std::uint8_t select = machine->io[kP1] & 0x30;
    const std::uint32_t keys = static_cast<std::uint32_t>(machine->tvPlayerId) << 12 | machine->keys;
    return static_cast<std::uint8_t>((((keys >> (select >> 2)) & 0x0F) | select) ^ 0xCF);
}

} // namespace

extern "C" {

uint32_t LumoIo_SoundTimeStamp(void) {
    return LumoTiming::SoundTimeStamp(gLumoCore, gLumoCore.cycleTotal);
}

// Only the upper byte of runnerKeys counts: bits 12..15 index table 0 and bits 8..11 table 1.
uint16_t LumoIo_BuildKeyWord(uint16_t runnerKeys) {
    return static_cast<std::uint16_t>(LumoTowerData_KeyTable(0, runnerKeys >> 12) |
                                      LumoTowerData_KeyTable(1, (runnerKeys >> 8) & 0x0F));
}

uint8_t LumoIo_Read(uint16_t address) {
    LumoCore& core = gLumoCore;
    const std::uint32_t reg = address & 0x7F;
    // These four move with time, and the LCD may lag through quiet line ends, so what is owed must
    // be settled before they are read.
    if (reg == kDiv || reg == kTima || reg == kStat || reg == kLy) {
        LumoTiming::CatchUp(core);
    }
    const std::uint8_t* io = core.machine->io;
    // Being ahead of the switch, this also keeps the colour-only cases below from answering in
    // monochrome.
    if (core.colour == 0 && reg > kLastMonochromeRegister) {
        return 0xFF;
    }
    switch (reg) {
    case kP1:
        return ReadP1(core);
    case kSc:
        return io[kSc] | 0x7E;
    case kDiv:
        return static_cast<std::uint8_t>(core.divider >> 8);
    case kTac:
        return io[kTac] | 0xF8;
    case kIf:
        return io[kIf] | 0xE0;
    case kKey1:
        // Bit 7 comes from the core's current speed, not from the stored byte; bit 0 is the stored
        // request.
        return (io[kKey1] & 1) | (core.doubleSpeed != 0 ? 0xFE : 0x7E);
    case kSvbk:
        return (io[kSvbk] & 7) | 0xF8;
    default:
        break;
    }
    // The sound owns its registers: what it ignores or clears reads so at once.
    if (reg >= kSoundFirst && reg <= kMaskedSoundLast) {
        return LumoApu_ReadRegister(static_cast<std::uint16_t>(0xFF00 | reg)) |
               kSoundReadMasks[reg - kSoundFirst];
    }
    if (reg >= kSoundFirst && reg <= kSoundLast) {
        return LumoApu_ReadRegister(static_cast<std::uint16_t>(0xFF00 | reg));
    }
    std::uint8_t value = 0;
    if (LumoTiming::ReadLcdRegister(core, reg, value)) {
        return value;
    }
    return io[reg];
}

void LumoIo_Write(uint16_t address, uint8_t value) {
    LumoCore& core = gLumoCore;
    std::uint8_t* io = core.machine->io;
    const std::uint32_t reg = address & 0x7F;
    // Time already run must be counted under the old values, so this comes before the store. LCDC,
    // STAT and LYC also decide where Schedule ends a run.
    if (reg == kDiv || reg == kTima || reg == kTac || reg == kSc || reg == kLcdc || reg == kStat ||
        reg == kLyc || reg == kHdma5) {
        LumoTiming::CatchUpAndRecheck(core);
    } else if (LumoTiming::ShownByTheLcd(reg)) {
        // The lines drawn since the last catch-up show what was there before.
        LumoTiming::CatchUp(core);
    }
    switch (reg) {
    case kP1:
        io[kP1] = value & 0x30;
        if (core.colour == 0) {
            LumoTv_ReceivePulse(value & 0x30);
        }
        return;
    case kSc:
        io[kSc] = value;
        core.serialAccumulator = 0;
        return;
    case kDiv:
        // The written value is ignored, and the low bits that reads don't show are cleared too.
        core.divider = 0;
        return;
    case kIf:
        io[kIf] = value & 0x1F;
        core.attention = 1;
        return;
    case kKey1:
        if (core.colour != 0) {
            io[kKey1] = static_cast<std::uint8_t>((io[kKey1] & 0x80) | 0x7E | (value & 1));
        }
        return;
    case kSvbk:
        if (core.colour != 0) {
            io[kSvbk] = value & 7;
            // Bank 0 selects bank 1, yet the register keeps the 0 and reads back as 0xF8.
            core.wramBank = (value & 7) != 0 ? value & 7 : 1;
            LumoBusDetail::MapPages(core);
        }
        return;
    default:
        break;
    }
    if (reg >= kSoundFirst && reg <= kSoundLast) {
        // Nothing is stored in io here, since reads of these registers ask the sound too.
        LumoApu_PostRegister(static_cast<std::uint16_t>(0xFF00 | reg), value, LumoIo_SoundTimeStamp());
        return;
    }
    // True means the write is dealt with, even if dropped as for LY; other registers simply keep
    // the byte.
    if (!LumoTiming::WriteLcdRegister(core, reg, value)) {
        io[reg] = value;
    }
}

// Cycles are at the processor's rate: CatchUp doubles the LCD's count in double speed before it
// advances the timers.
void LumoIo_AdvanceTimers(uint32_t cycles) {
    LumoTiming::AdvanceTimers(gLumoCore, cycles);
}

} // extern "C"
