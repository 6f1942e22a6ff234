#pragma once

// The time of the hardware beside the processor. The divider, timer, serial port and LCD run behind
// the processor loop and catch up only where one of them has something to do (an H-blank that raises
// an interrupt or copies, a timer overflow, a finished serial transfer, the end of a line that
// raises an interrupt or ends the call), and before the processor reads or moves what changes in
// between: the divider, the timer's counter and clock, the serial clock, the LCD's place in its line,
// LY, and its mode, which passes to H-blank unseen unless H-blank raises an interrupt or copies, and
// on to the next line unless the line's end raises one. The lines whose drawing the LCD passed are
// drawn at the catch-up, and before the processor writes what they show: video RAM (written through
// the memory map meanwhile), OAM and the LCD's drawing registers. Everything else they touch changes
// only at those points, so an access to it sees the same as if the hardware had kept step. A stop
// for the timer or the serial port alone brings only them up: the LCD follows at the next catch-up.
// The LCD's register side, shared by the I/O registers and the LCD.

#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"

#include <cstdint>

namespace LumoTiming {

inline constexpr std::uint32_t kTimerPeriods[4] = {1024, 16, 64, 256};
inline constexpr std::uint32_t kSerialCycles = 4096;

inline constexpr std::uint32_t kTimerShifts[4] = {10, 4, 6, 8};

inline void AdvanceTimers(LumoCore& core, std::uint32_t cycles) {
    std::uint8_t* io = core.machine->io;
    core.divider = static_cast<std::uint16_t>(core.divider + cycles);
    const std::uint8_t tac = io[0x07];
    if (tac & 0x04) {
        const std::uint32_t shift = kTimerShifts[tac & 3];
        core.timerAccumulator += cycles;
        if (core.timerAccumulator >> shift != 0) {
            // The counter's steps at once: up to its overflow, which reloads it from TMA, and on.
            std::uint32_t steps = core.timerAccumulator >> shift;
            core.timerAccumulator -= steps << shift;
            const std::uint32_t toOverflow = 256u - io[0x05];
            if (steps < toOverflow) {
                io[0x05] = static_cast<std::uint8_t>(io[0x05] + steps);
            } else {
                steps -= toOverflow;
                io[0x05] = static_cast<std::uint8_t>(io[0x06] + steps % (256u - io[0x06]));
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

// The sound's time stamp of a write at the processor's `cycleTotal`: the sound's cycles (a
// quarter of the clock's) since the call began, slowed by the speed factor.
inline std::uint32_t SoundTimeStamp(const LumoCore& core, std::uint32_t cycleTotal) {
    const std::uint32_t speed = core.machine->speedFactor > 1 ? core.machine->speedFactor : 1;
    return (cycleTotal / 4 + core.machine->soundTimeBase) / speed;
}

// Normal-speed cycles the hardware is behind the processor.
inline std::uint32_t Owed(const LumoCore& core) {
    return static_cast<std::uint32_t>(core.syncBudget - core.untilSync);
}

// The normal-speed cycles, from 1 to `limit`, until the timer's overflow or the serial transfer's
// end, rounded up from processor cycles: the instruction that reaches them.
inline std::uint32_t TimersPoint(const LumoCore& core, std::uint32_t limit) {
    const std::uint8_t* io = core.machine->io;
    const std::uint32_t shift = core.doubleSpeed != 0 ? 1 : 0;
    auto atLeast = [&](std::int64_t processorCycles) {
        const std::int64_t normal = (processorCycles + shift) >> shift;
        limit = static_cast<std::uint32_t>(normal < 1 ? 1 : normal < limit ? normal : limit);
    };
    if (io[0x07] & 0x04) {
        const std::uint32_t period = kTimerPeriods[io[0x07] & 3];
        atLeast(static_cast<std::int64_t>(256 - io[0x05]) * period - core.timerAccumulator);
    }
    if ((io[0x02] & 0x81) == 0x81) {
        atLeast(static_cast<std::int64_t>(kSerialCycles) - core.serialAccumulator);
    }
    return limit;
}

// A stop short of the LCD's next point is the timer's or the serial port's: they alone catch up,
// the LCD stays behind, and the run goes on to the next point. False where the LCD's point was
// reached or must be looked for again: then everything catches up and the run is scheduled anew.
// Inlined: it is the processor loop's most frequent stop.
[[gnu::always_inline]] inline bool CatchUpTimersAlone(LumoCore& core) {
    const std::uint32_t owed = Owed(core);
    if (static_cast<std::int32_t>(owed) >= core.lcdAhead) {
        return false;
    }
    AdvanceTimers(core, owed << (core.doubleSpeed != 0 ? 1 : 0));
    core.lcdBehind += owed;
    core.lcdAhead -= static_cast<std::int32_t>(owed);
    core.syncBudget = static_cast<std::int32_t>(TimersPoint(core, static_cast<std::uint32_t>(core.lcdAhead)));
    core.untilSync = core.syncBudget;
    return true;
}

// Brings the timers, serial port and LCD up to the processor (the LCD's frame end is left to the
// loop).
void CatchUp(LumoCore& core);
// The normal-speed cycles until the next point where the hardware has something to do, with
// `linesLeft` lines still to end in the current call: the loop catches up once that many have passed.
void Schedule(LumoCore& core, std::uint32_t linesLeft);
// Catches up now and has the loop catch up again after the current instruction: for a write that
// moves what the hardware counts, may move the next point where it has something to do, or stops
// the loop.
inline void CatchUpAndRecheck(LumoCore& core) {
    CatchUp(core);
    core.syncBudget = 0;
    core.untilSync = 0;
    core.lcdAhead = 0;
}

// A register the LCD draws with (scroll, palettes, window place, the OAM copy and the colour
// palettes' data), besides LCDC, whose write catches up anyway: a write catches up first, so that
// the lines owed are drawn as they were.
inline bool ShownByTheLcd(std::uint32_t reg) {
    return (reg >= 0x42 && reg <= 0x4B && reg != 0x44 && reg != 0x45) || reg == 0x69 || reg == 0x6B;
}

// H-blank's start is a point where the hardware has something to do: it raises the STAT interrupt
// or copies a block. Without either, only STAT's mode bits change there.
bool HblankMatters(const LumoCore& core);
// LCD, DMA and colour video registers (0xFF40..0xFF6B): false when the register is not one of them.
bool WriteLcdRegister(LumoCore& core, std::uint32_t reg, std::uint8_t value);
bool ReadLcdRegister(const LumoCore& core, std::uint32_t reg, std::uint8_t& value);

} // namespace LumoTiming
