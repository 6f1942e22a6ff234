#pragma once

// The time of the hardware beside the processor. The divider, timer, serial port and LCD run behind
// the processor loop and catch up only where one of them has something to do (a line position, a
// timer overflow, a finished serial transfer, the end of a line), before any I/O register is read
// or written, and before a bank switch; in between, the loop only counts cycles. The LCD's
// register side, shared by the I/O registers and the LCD.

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

// Normal-speed cycles the hardware is behind the processor.
inline std::uint32_t Owed(const LumoCore& core) {
    return static_cast<std::uint32_t>(core.syncBudget - core.untilSync);
}

// Brings the timers, serial port and LCD up to the processor (the LCD's frame end is left to the
// loop).
void CatchUp(LumoCore& core);
// The normal-speed cycles until the next point where the hardware has something to do: the loop
// catches up once that many have passed.
void Schedule(LumoCore& core);
// Catches up now and has the loop catch up again after the current instruction: for a write that
// may move the next such point or stop the loop.
inline void CatchUpAndRecheck(LumoCore& core) {
    CatchUp(core);
    core.syncBudget = 0;
    core.untilSync = 0;
}

// The next line position at which the LCD has something to do.
void UpdateNextEvent(LumoCore& core);
// LCD, DMA and colour video registers (0xFF40..0xFF6B): false when the register is not one of them.
bool WriteLcdRegister(LumoCore& core, std::uint32_t reg, std::uint8_t value);
bool ReadLcdRegister(const LumoCore& core, std::uint32_t reg, std::uint8_t& value);

} // namespace LumoTiming
