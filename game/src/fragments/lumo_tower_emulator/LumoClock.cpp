// The real-time clock of mapper-3 cartridges: resumed from the clock read off the cartridge, then
// advanced once per running step in retraces.

#include "game/fragments/lumo_tower_emulator/LumoBus.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kRetracesPerSecond = 60;
constexpr std::uint32_t kTickPerRetrace = 83;

// DL wrapped: DH counts bit 8 of the day, and a day past 511 sets the carry.
void CarryIntoDh(LumoClockRegs& clock) {
    clock.dh = static_cast<std::uint8_t>(clock.dh + 1);
    if (clock.dh & 0x02) {
        clock.dh = LUMO_DH_CARRY;
    }
}

void AddDays(LumoClockRegs& clock, std::uint32_t days) {
    for (; days > 0; --days) {
        clock.dl = static_cast<std::uint8_t>(clock.dl + 1);
        if (clock.dl == 0) {
            CarryIntoDh(clock);
        }
    }
}

void AdvanceOneSecond(LumoClockRegs& clock) {
    clock.s = (clock.s + 1) & 0x3F;
    if (clock.s != 60) {
        return;
    }
    clock.s = 0;
    clock.m = (clock.m + 1) & 0x3F;
    if (clock.m != 60) {
        return;
    }
    clock.m = 0;
    clock.h = (clock.h + 1) & 0x1F;
    if (clock.h != 24) {
        return;
    }
    clock.h = 0;
    AddDays(clock, 1);
}

} // namespace

extern "C" {

void LumoClock_Resume(LumoMachine* machine) {
    const LumoClockRegs& read = machine->clockRead;
    LumoClockRegs& run = machine->clockRun;
    run = read;
    machine->clockSub = 0;
    machine->clockAccumulator = 0;
    if (read.dh & LUMO_DH_HALT) {
        return;
    }
    // Registers that overflow keep their remainder, so no time is lost across a wrap.
    const std::uint32_t t = machine->retraceClock - machine->clockReadRetrace;
    machine->clockSub = static_cast<std::uint8_t>(t % kRetracesPerSecond);
    machine->clockAccumulator = machine->clockSub * kTickPerRetrace;
    std::uint32_t seconds = read.s + (t % 3600) / kRetracesPerSecond;
    std::uint32_t minutes = read.m + t / 3600 + seconds / 60;
    seconds %= 60;
    std::uint32_t hours = read.h + minutes / 60;
    minutes %= 60;
    const std::uint32_t days = hours / 24;
    hours %= 24;
    run.s = static_cast<std::uint8_t>(seconds);
    run.m = static_cast<std::uint8_t>(minutes);
    run.h = static_cast<std::uint8_t>(hours);
    AddDays(run, days);
}

void LumoClock_Tick(LumoMachine* machine) {
    const std::uint32_t passed = machine->retraceClock - machine->clockLastTick;
    machine->clockLastTick = machine->retraceClock;
    LumoClockRegs& run = machine->clockRun;
    if (run.dh & LUMO_DH_HALT) {
        return;
    }
    if (passed == 1 || passed == 2) {
        machine->clockAccumulator += kTickPerRetrace * passed;
    }
    const std::uint32_t threshold = machine->tvType == 0 ? 4143 : 4965;
    if (machine->clockAccumulator > threshold) {
        machine->clockAccumulator -= threshold + 1;
        AdvanceOneSecond(run);
    }
}

} // extern "C"
