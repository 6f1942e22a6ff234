#pragma once

// What the processor loop does after every instruction, inlined: the divider, timer and serial
// port, and the LCD clock's fast path (no line position reached). The LCD's register side, shared
// by the I/O registers and the LCD.

#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"

#include <cstdint>

namespace LumoTiming {

inline constexpr std::uint32_t kTimerPeriods[4] = {1024, 16, 64, 256};
inline constexpr std::uint32_t kSerialCycles = 4096;

inline void AdvanceTimers(LumoCore& core, std::uint32_t cycles) {
    std::uint8_t* io = core.machine->io;
    core.divider = static_cast<std::uint16_t>(core.divider + cycles);
    const std::uint8_t tac = io[0x07];
    if (tac & 0x04) {
        const std::uint32_t period = kTimerPeriods[tac & 3];
        core.timerAccumulator += cycles;
        while (core.timerAccumulator >= period) {
            core.timerAccumulator -= period;
            if (++io[0x05] == 0) {
                io[0x05] = io[0x06];
                io[0x0F] |= 0x04;
            }
        }
    }
    if ((io[0x02] & 0x81) == 0x81) {
        core.serialAccumulator += cycles;
        if (core.serialAccumulator >= kSerialCycles) {
            // Nothing is connected: the partner's byte reads as all ones.
            io[0x01] = 0xFF;
            io[0x02] &= 0x7F;
            io[0x0F] |= 0x08;
        }
    }
}

inline void AdvanceLcd(LumoCore& core, std::uint32_t cycles) {
    if ((core.machine->io[0x40] & 0x80) != 0 && core.lineCycles + cycles < core.lcdNextEvent) {
        core.lineCycles += cycles;
        return;
    }
    LumoIo_AdvanceLcd(cycles);
}

// The next line position at which the LCD has something to do.
void UpdateNextEvent(LumoCore& core);
// LCD, DMA and colour video registers (0xFF40..0xFF6B): false when the register is not one of them.
bool WriteLcdRegister(LumoCore& core, std::uint32_t reg, std::uint8_t value);
bool ReadLcdRegister(const LumoCore& core, std::uint32_t reg, std::uint8_t& value);

} // namespace LumoTiming
