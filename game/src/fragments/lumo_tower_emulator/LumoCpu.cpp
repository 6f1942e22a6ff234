// The handheld's processor interpreter. Sections: register access and the ALU; the CB-prefixed
// operations; the instruction table; interrupts and one loop turn; reset; the run loop; the
// public register and cheat entry points.

#include "game/fragments/lumo_tower_emulator/LumoCpu.h"

#include "LumoBusAccess.h"
#include "LumoTiming.h"

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

LumoCore gLumoCore;

namespace {

// Inlined into the loop turn, and the turn into the run loop: a call per instruction would cost as
// much as the instruction.
#define LUMO_HOT inline __attribute__((always_inline))

constexpr std::uint8_t kZ = LUMO_FLAG_Z, kN = LUMO_FLAG_N, kH = LUMO_FLAG_H, kC = LUMO_FLAG_C;
constexpr std::uint32_t kIe = 0xFF, kIf = 0x0F;

// ---- The loop's own variables -------------------------------------------------------------
//
// What the run loop keeps in variables of its own rather than in the core's fields, which it
// would store and read back at every instruction as the longest chains of the loop: the place in
// the code and the clock's count. The mapped bus (the I/O registers read and move the clock) and
// everything outside the loop see them in the core.
//
// The code is read through a window: a host pointer to the next byte, inside one direct page or
// high RAM, so that a fetch is a single load. The program counter is the pointer's offset from the
// window's origin. An opcode is fetched only where its instruction's bytes all lie in the window;
// anywhere else (the end of a page, a page of the memory map, a jump out of the window) the window
// is opened again at the program counter, and an instruction that no direct window holds is read
// through the memory map into a window of its own.
//
// An instruction's only bookkeeping is one subtraction from `budget`, and it goes on while the
// result is above 0. The budget holds the processor cycles left, times kTurnUnit, less the turns run
// since they were last counted for the iteration limit (fewer than kTurnUnit: a run holds a few
// hundred at most), so that an instruction takes off cycles * kTurnUnit + 1. Everything else that
// ends a run of instructions is folded into that count: the cycles until the hardware's next point
// (the core's untilSync, in processor cycles: every instruction takes a multiple of 4, so the
// conversion is exact at either speed), and the interrupts, halt or EI that need a look before the
// next instruction, which move the budget aside into `held` so that the run stops after the current
// instruction. The cycle total follows from the budget: the two add up to the same sum until the
// hardware catches up. A is the only register the loop keeps: the others are stored and read in
// the core as before, and more live values would not stay in the host's registers.
struct Loop {
    // The host address of the next byte of code.
    std::uintptr_t ip;
    std::uint8_t a;
    // 1 at double speed: processor cycles to normal-speed ones.
    std::uint32_t shift;
    std::int32_t budget;
    std::int32_t held;
    // cycleTotal + untilSync.
    std::uint32_t totalAtSync;
};

constexpr std::int32_t kTurnUnit = 1 << 16;

// The processor cycles of a budget (with what is held) and the turns run against it.
LUMO_HOT std::int32_t CyclesOf(std::int32_t budget) {
    return (budget + (kTurnUnit - 1)) >> 16;
}

LUMO_HOT std::uint32_t TurnsOf(std::int32_t budget) {
    return static_cast<std::uint32_t>(CyclesOf(budget) * kTurnUnit - budget);
}

// The clock's part of the loop from the core's, with `turns` run since they were last counted.
LUMO_HOT void TakeClock(const LumoCore& core, Loop& loop, std::uint32_t turns) {
    loop.shift = core.doubleSpeed != 0 ? 1u : 0u;
    const auto untilSync = static_cast<std::uint32_t>(core.untilSync);
    loop.budget =
        static_cast<std::int32_t>(untilSync << loop.shift) * kTurnUnit - static_cast<std::int32_t>(turns);
    loop.held = 0;
    loop.totalAtSync = core.cycleTotal + untilSync;
}

LUMO_HOT std::uint16_t Pc(const LumoCore& core, const Loop& loop) {
    return static_cast<std::uint16_t>(loop.ip - core.codeOrigin);
}

LUMO_HOT void JumpTo(const LumoCore& core, Loop& loop, std::uint16_t pc) {
    loop.ip = core.codeOrigin + pc;
}

// An empty window at pc: the next fetch opens one. For where the memory map may have moved.
LUMO_HOT void CloseWindow(LumoCore& core, Loop& loop, std::uint16_t pc) {
    const auto bytes = reinterpret_cast<std::uintptr_t>(core.codeBytes);
    core.codeLow = core.codeLimit = bytes;
    core.codeOrigin = bytes - pc;
    loop.ip = bytes;
}

LUMO_HOT Loop LoopOf(LumoCore& core) {
    Loop loop;
    CloseWindow(core, loop, core.pc);
    loop.a = core.a;
    TakeClock(core, loop, 0);
    return loop;
}

LUMO_HOT std::int32_t UntilSync(const Loop& loop) {
    return CyclesOf(loop.budget + loop.held) >> loop.shift;
}

LUMO_HOT void KeepLoop(LumoCore& core, const Loop& loop) {
    core.pc = Pc(core, loop);
    core.a = loop.a;
    core.untilSync = UntilSync(loop);
    core.cycleTotal = loop.totalAtSync - static_cast<std::uint32_t>(core.untilSync);
}

// The processor looks at the interrupts before its next instruction.
LUMO_HOT void NeedAttention(Loop& loop) {
    loop.held += loop.budget;
    loop.budget = 0;
}

// The clock in the core while code outside the loop runs, and back. What runs there may end the
// run (an I/O write that moves the hardware's next point) or ask for the processor's attention; a
// write may also switch a bank under the code's window.
template <bool kMayRemap = false, typename Call>
LUMO_HOT auto OutsideTheLoop(LumoCore& core, Loop& loop, Call call) {
    const std::uint16_t pc = Pc(core, loop);
    const std::uint32_t turns = TurnsOf(loop.budget + loop.held);
    KeepLoop(core, loop);
    const auto result = call();
    TakeClock(core, loop, turns);
    if (core.attention != 0) {
        NeedAttention(loop);
    }
    if (kMayRemap) {
        CloseWindow(core, loop, pc);
    }
    return result;
}

// High RAM and IE (0xFF80 on) are plain memory, and the stack and the variables of interrupt
// handlers often live there: read and written here, not through the memory map.
constexpr std::uint16_t kHighRam = 0xFF80;
// The sound's registers and wave RAM.
constexpr std::uint32_t kFirstSoundRegister = 0xFF10, kLastSoundRegister = 0xFF3F;

LUMO_HOT std::uint8_t Read(LumoCore& core, Loop& loop, std::uint16_t address) {
    const std::uint8_t* page = core.readPages[address >> 12];
    if (page != nullptr) {
        return page[address & 0x0FFF];
    }
    if (address >= kHighRam) {
        return core.machine->io[address & 0xFF];
    }
    return OutsideTheLoop(core, loop, [&] { return LumoBusDetail::ReadMapped(core, address); });
}

LUMO_HOT void Write(LumoCore& core, Loop& loop, std::uint16_t address, std::uint8_t value) {
    std::uint8_t* page = core.writePages[address >> 12];
    if (page != nullptr) {
        page[address & 0x0FFF] = value;
        return;
    }
    if (address >= kHighRam) {
        core.machine->io[address & 0xFF] = value;
        // IE: the processor looks at the interrupts again.
        if (address == 0xFFFF) {
            core.attention = 1;
            NeedAttention(loop);
        }
        return;
    }
    if (address - kFirstSoundRegister <= kLastSoundRegister - kFirstSoundRegister) {
        // The sound's queue takes the write with the processor's time. It moves no clock, no bank
        // and nothing the processor looks at, so the loop's clock and code window stay as they are.
        const auto total = loop.totalAtSync - static_cast<std::uint32_t>(UntilSync(loop));
        LumoApu_PostRegister(address, value, LumoTiming::SoundTimeStamp(core, total));
        return;
    }
    OutsideTheLoop<true>(core, loop, [&] {
        LumoBusDetail::WriteMapped(core, address, value);
        return 0;
    });
}

// ---- Registers and the ALU ------------------------------------------------------------------

// Where register code r (B C D E H L) lives in the core.
constexpr std::size_t kRegisterOffsets[6] = {
    offsetof(LumoCore, b), offsetof(LumoCore, c), offsetof(LumoCore, d),
    offsetof(LumoCore, e), offsetof(LumoCore, h), offsetof(LumoCore, l),
};

// B C D E H L in the core (never A, which the loop keeps: its address is never taken, so that it
// can stay in a host register).
LUMO_HOT std::uint8_t& Reg(LumoCore& core, std::uint32_t code) {
    return reinterpret_cast<std::uint8_t*>(&core)[kRegisterOffsets[code]];
}

LUMO_HOT std::uint8_t GetReg(LumoCore& core, const Loop& loop, std::uint32_t code) {
    return code == LUMO_REG_A ? loop.a : Reg(core, code);
}

LUMO_HOT void SetReg(LumoCore& core, Loop& loop, std::uint32_t code, std::uint8_t value) {
    if (code == LUMO_REG_A) {
        loop.a = value;
    } else {
        Reg(core, code) = value;
    }
}

LUMO_HOT std::uint16_t Pair(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

LUMO_HOT std::uint16_t Hl(const LumoCore& core) {
    return Pair(core.h, core.l);
}

LUMO_HOT void SetHl(LumoCore& core, std::uint16_t value) {
    core.h = static_cast<std::uint8_t>(value >> 8);
    core.l = static_cast<std::uint8_t>(value);
}

LUMO_HOT std::uint8_t Get(LumoCore& core, Loop& loop, std::uint32_t code) {
    return code == LUMO_REG_HL_MEMORY ? Read(core, loop, Hl(core)) : GetReg(core, loop, code);
}

LUMO_HOT void Set(LumoCore& core, Loop& loop, std::uint32_t code, std::uint8_t value) {
    if (code == LUMO_REG_HL_MEMORY) {
        Write(core, loop, Hl(core), value);
    } else {
        SetReg(core, loop, code, value);
    }
}

LUMO_HOT std::uint8_t ZeroFlag(std::uint32_t result) {
    return (result & 0xFF) == 0 ? kZ : 0;
}

LUMO_HOT void Alu(LumoCore& core, Loop& loop, std::uint32_t op, std::uint8_t value) {
    const std::uint32_t a = loop.a;
    const std::uint32_t v = value;
    const std::uint32_t carry = (core.f & kC) ? 1 : 0;
    std::uint32_t r = 0;
    switch (op & 7) {
    case 0:
        r = a + v;
        core.f = ZeroFlag(r) | (((a & 0xF) + (v & 0xF)) > 0xF ? kH : 0) | (r > 0xFF ? kC : 0);
        loop.a = static_cast<std::uint8_t>(r);
        break;
    case 1:
        r = a + v + carry;
        core.f = ZeroFlag(r) | (((a & 0xF) + (v & 0xF) + carry) > 0xF ? kH : 0) | (r > 0xFF ? kC : 0);
        loop.a = static_cast<std::uint8_t>(r);
        break;
    case 2:
    case 7:
        r = a - v;
        core.f = ZeroFlag(r) | kN | ((a & 0xF) < (v & 0xF) ? kH : 0) | (a < v ? kC : 0);
        if ((op & 7) == 2) {
            loop.a = static_cast<std::uint8_t>(r);
        }
        break;
    case 3:
        r = a - v - carry;
        core.f = ZeroFlag(r) | kN | ((a & 0xF) < (v & 0xF) + carry ? kH : 0) | (a < v + carry ? kC : 0);
        loop.a = static_cast<std::uint8_t>(r);
        break;
    case 4:
        loop.a = static_cast<std::uint8_t>(a & v);
        core.f = ZeroFlag(loop.a) | kH;
        break;
    case 5:
        loop.a = static_cast<std::uint8_t>(a ^ v);
        core.f = ZeroFlag(loop.a);
        break;
    default:
        loop.a = static_cast<std::uint8_t>(a | v);
        core.f = ZeroFlag(loop.a);
        break;
    }
}

LUMO_HOT std::uint8_t Inc8(LumoCore& core, std::uint8_t v) {
    const std::uint8_t r = static_cast<std::uint8_t>(v + 1);
    core.f = static_cast<std::uint8_t>((core.f & kC) | ZeroFlag(r) | ((v & 0xF) == 0xF ? kH : 0));
    return r;
}

LUMO_HOT std::uint8_t Dec8(LumoCore& core, std::uint8_t v) {
    const std::uint8_t r = static_cast<std::uint8_t>(v - 1);
    core.f = static_cast<std::uint8_t>((core.f & kC) | ZeroFlag(r) | kN | ((v & 0xF) == 0 ? kH : 0));
    return r;
}

LUMO_HOT void AddHl(LumoCore& core, std::uint16_t value) {
    const std::uint32_t hl = Hl(core);
    const std::uint32_t r = hl + value;
    core.f = static_cast<std::uint8_t>((core.f & kZ) | (((hl & 0xFFF) + (value & 0xFFF)) > 0xFFF ? kH : 0) |
                                       (r > 0xFFFF ? kC : 0));
    SetHl(core, static_cast<std::uint16_t>(r));
}

// SP plus a signed byte; H and C come from the unsigned addition of the low bytes.
LUMO_HOT std::uint16_t SpPlus(LumoCore& core, std::uint8_t offset) {
    const std::uint32_t sp = core.sp;
    core.f = static_cast<std::uint8_t>((((sp & 0xF) + (offset & 0xF)) > 0xF ? kH : 0) |
                                       (((sp & 0xFF) + offset) > 0xFF ? kC : 0));
    return static_cast<std::uint16_t>(sp + static_cast<std::int8_t>(offset));
}

LUMO_HOT void Daa(LumoCore& core, Loop& loop) {
    std::uint32_t a = loop.a;
    std::uint8_t f = core.f;
    if ((f & kN) == 0) {
        if ((f & kC) || a > 0x99) {
            a += 0x60;
            f |= kC;
        }
        if ((f & kH) || (loop.a & 0x0F) > 9) {
            a += 0x06;
        }
    } else {
        if (f & kC) {
            a -= 0x60;
        }
        if (f & kH) {
            a -= 0x06;
        }
    }
    loop.a = static_cast<std::uint8_t>(a);
    core.f = static_cast<std::uint8_t>((f & (kN | kC)) | ZeroFlag(loop.a));
}

// An instruction's next byte (the window holds them all).
LUMO_HOT std::uint8_t Fetch(Loop& loop) {
    return *reinterpret_cast<const std::uint8_t*>(loop.ip++);
}

LUMO_HOT std::uint16_t Fetch16(Loop& loop) {
    const std::uint8_t low = Fetch(loop);
    return Pair(Fetch(loop), low);
}

LUMO_HOT void Push(LumoCore& core, Loop& loop, std::uint16_t value) {
    Write(core, loop, --core.sp, static_cast<std::uint8_t>(value >> 8));
    Write(core, loop, --core.sp, static_cast<std::uint8_t>(value));
}

LUMO_HOT std::uint16_t Pop(LumoCore& core, Loop& loop) {
    const std::uint8_t low = Read(core, loop, core.sp++);
    return Pair(Read(core, loop, core.sp++), low);
}

LUMO_HOT bool Condition(const LumoCore& core, std::uint32_t cc) {
    switch (cc & 3) {
    case 0:
        return (core.f & kZ) == 0;
    case 1:
        return (core.f & kZ) != 0;
    case 2:
        return (core.f & kC) == 0;
    default:
        return (core.f & kC) != 0;
    }
}

// ---- CB prefix ------------------------------------------------------------------------------

LUMO_HOT std::uint32_t ExecuteCb(LumoCore& core, Loop& loop) {
    const std::uint8_t op = Fetch(loop);
    const std::uint32_t code = op & 7;
    const bool memory = code == LUMO_REG_HL_MEMORY;
    std::uint8_t v = Get(core, loop, code);
    const std::uint32_t bit = (op >> 3) & 7;
    switch (op >> 6) {
    case 0: {
        const std::uint8_t carryIn = (core.f & kC) ? 1 : 0;
        std::uint8_t out = 0;
        switch (bit) {
        case 0: // RLC
            out = v >> 7;
            v = static_cast<std::uint8_t>(v << 1 | out);
            break;
        case 1: // RRC
            out = v & 1;
            v = static_cast<std::uint8_t>(v >> 1 | out << 7);
            break;
        case 2: // RL
            out = v >> 7;
            v = static_cast<std::uint8_t>(v << 1 | carryIn);
            break;
        case 3: // RR
            out = v & 1;
            v = static_cast<std::uint8_t>(v >> 1 | carryIn << 7);
            break;
        case 4: // SLA
            out = v >> 7;
            v = static_cast<std::uint8_t>(v << 1);
            break;
        case 5: // SRA
            out = v & 1;
            v = static_cast<std::uint8_t>((v >> 1) | (v & 0x80));
            break;
        case 6: // SWAP
            v = static_cast<std::uint8_t>(v << 4 | v >> 4);
            break;
        default: // SRL
            out = v & 1;
            v = static_cast<std::uint8_t>(v >> 1);
            break;
        }
        core.f = static_cast<std::uint8_t>(ZeroFlag(v) | (out ? kC : 0));
        Set(core, loop, code, v);
        return memory ? 16 : 8;
    }
    case 1: // BIT
        core.f = static_cast<std::uint8_t>((core.f & kC) | kH | ((v >> bit) & 1 ? 0 : kZ));
        return memory ? 12 : 8;
    case 2: // RES
        Set(core, loop, code, static_cast<std::uint8_t>(v & ~(1u << bit)));
        return memory ? 16 : 8;
    default: // SET
        Set(core, loop, code, static_cast<std::uint8_t>(v | 1u << bit));
        return memory ? 16 : 8;
    }
}

// ---- Instructions ---------------------------------------------------------------------------

LUMO_HOT void Stop(LumoCore& core, Loop& loop) {
    ++loop.ip;
    std::uint8_t* io = core.machine->io;
    if (core.colour != 0 && (io[0x4D] & 1) != 0) {
        // The hardware's time so far ran at the old speed.
        OutsideTheLoop<true>(core, loop, [&] {
            LumoTiming::CatchUpAndRecheck(core);
            return 0;
        });
        core.doubleSpeed = !core.doubleSpeed;
        // The catch-up ended the run: the budget is 0 at either speed.
        TakeClock(core, loop, TurnsOf(loop.budget + loop.held));
        io[0x4D] = core.doubleSpeed ? 0xFE : 0x7E;
    }
}

// One instruction, op being a constant: every choice by its bits (registers, ALU operation,
// condition) is made when the interpreter is compiled, and the turn keeps one jump by opcode.
template <std::uint32_t op>
LUMO_HOT std::uint32_t ExecuteOp(LumoCore& core, Loop& loop) {
    switch (op) {
    case 0x00:
        return 4;
    case 0x01:
        core.c = Fetch(loop);
        core.b = Fetch(loop);
        return 12;
    case 0x11:
        core.e = Fetch(loop);
        core.d = Fetch(loop);
        return 12;
    case 0x21:
        core.l = Fetch(loop);
        core.h = Fetch(loop);
        return 12;
    case 0x31:
        core.sp = Fetch16(loop);
        return 12;
    case 0x02:
        Write(core, loop, Pair(core.b, core.c), loop.a);
        return 8;
    case 0x12:
        Write(core, loop, Pair(core.d, core.e), loop.a);
        return 8;
    case 0x0A:
        loop.a = Read(core, loop, Pair(core.b, core.c));
        return 8;
    case 0x1A:
        loop.a = Read(core, loop, Pair(core.d, core.e));
        return 8;
    case 0x22: {
        const std::uint16_t hl = Hl(core);
        Write(core, loop, hl, loop.a);
        SetHl(core, static_cast<std::uint16_t>(hl + 1));
        return 8;
    }
    case 0x32: {
        const std::uint16_t hl = Hl(core);
        Write(core, loop, hl, loop.a);
        SetHl(core, static_cast<std::uint16_t>(hl - 1));
        return 8;
    }
    case 0x2A: {
        const std::uint16_t hl = Hl(core);
        loop.a = Read(core, loop, hl);
        SetHl(core, static_cast<std::uint16_t>(hl + 1));
        return 8;
    }
    case 0x3A: {
        const std::uint16_t hl = Hl(core);
        loop.a = Read(core, loop, hl);
        SetHl(core, static_cast<std::uint16_t>(hl - 1));
        return 8;
    }
    case 0x03:
    case 0x13:
    case 0x23:
    case 0x0B:
    case 0x1B:
    case 0x2B: {
        const std::uint32_t high = (op >> 4) * 2;
        std::uint8_t& hi = Reg(core, high);
        std::uint8_t& lo = Reg(core, high + 1);
        const std::uint16_t value = static_cast<std::uint16_t>(Pair(hi, lo) + ((op & 0x08) ? -1 : 1));
        hi = static_cast<std::uint8_t>(value >> 8);
        lo = static_cast<std::uint8_t>(value);
        return 8;
    }
    case 0x33:
        ++core.sp;
        return 8;
    case 0x3B:
        --core.sp;
        return 8;
    case 0x09:
        AddHl(core, Pair(core.b, core.c));
        return 8;
    case 0x19:
        AddHl(core, Pair(core.d, core.e));
        return 8;
    case 0x29:
        AddHl(core, Hl(core));
        return 8;
    case 0x39:
        AddHl(core, core.sp);
        return 8;
    case 0x04:
    case 0x0C:
    case 0x14:
    case 0x1C:
    case 0x24:
    case 0x2C:
    case 0x3C: {
        SetReg(core, loop, (op >> 3) & 7, Inc8(core, GetReg(core, loop, (op >> 3) & 7)));
        return 4;
    }
    case 0x34:
        Write(core, loop, Hl(core), Inc8(core, Read(core, loop, Hl(core))));
        return 12;
    case 0x05:
    case 0x0D:
    case 0x15:
    case 0x1D:
    case 0x25:
    case 0x2D:
    case 0x3D: {
        SetReg(core, loop, (op >> 3) & 7, Dec8(core, GetReg(core, loop, (op >> 3) & 7)));
        return 4;
    }
    case 0x35:
        Write(core, loop, Hl(core), Dec8(core, Read(core, loop, Hl(core))));
        return 12;
    case 0x06:
    case 0x0E:
    case 0x16:
    case 0x1E:
    case 0x26:
    case 0x2E:
    case 0x3E:
        SetReg(core, loop, (op >> 3) & 7, Fetch(loop));
        return 8;
    case 0x36:
        Write(core, loop, Hl(core), Fetch(loop));
        return 12;
    case 0x07: {
        const std::uint8_t out = loop.a >> 7;
        loop.a = static_cast<std::uint8_t>(loop.a << 1 | out);
        core.f = out ? kC : 0;
        return 4;
    }
    case 0x0F: {
        const std::uint8_t out = loop.a & 1;
        loop.a = static_cast<std::uint8_t>(loop.a >> 1 | out << 7);
        core.f = out ? kC : 0;
        return 4;
    }
    case 0x17: {
        const std::uint8_t out = loop.a >> 7;
        loop.a = static_cast<std::uint8_t>(loop.a << 1 | ((core.f & kC) ? 1 : 0));
        core.f = out ? kC : 0;
        return 4;
    }
    case 0x1F: {
        const std::uint8_t out = loop.a & 1;
        loop.a = static_cast<std::uint8_t>(loop.a >> 1 | ((core.f & kC) ? 0x80 : 0));
        core.f = out ? kC : 0;
        return 4;
    }
    case 0x08: {
        const std::uint16_t address = Fetch16(loop);
        Write(core, loop, address, static_cast<std::uint8_t>(core.sp));
        Write(core, loop, static_cast<std::uint16_t>(address + 1), static_cast<std::uint8_t>(core.sp >> 8));
        return 20;
    }
    case 0x10:
        Stop(core, loop);
        return 4;
    case 0x18: {
        const std::int8_t offset = static_cast<std::int8_t>(Fetch(loop));
        loop.ip += static_cast<std::uintptr_t>(static_cast<std::intptr_t>(offset));
        return 12;
    }
    case 0x20:
    case 0x28:
    case 0x30:
    case 0x38: {
        const std::int8_t offset = static_cast<std::int8_t>(Fetch(loop));
        if (!Condition(core, op >> 3)) {
            return 8;
        }
        loop.ip += static_cast<std::uintptr_t>(static_cast<std::intptr_t>(offset));
        return 12;
    }
    case 0x27:
        Daa(core, loop);
        return 4;
    case 0x2F:
        loop.a = static_cast<std::uint8_t>(~loop.a);
        core.f |= kN | kH;
        return 4;
    case 0x37:
        core.f = static_cast<std::uint8_t>((core.f & kZ) | kC);
        return 4;
    case 0x3F:
        core.f = static_cast<std::uint8_t>((core.f & kZ) | ((core.f & kC) ^ kC));
        return 4;
    case 0x76:
        core.halted = 1;
        core.attention = 1;
        NeedAttention(loop);
        return 4;
    case 0xC0:
    case 0xC8:
    case 0xD0:
    case 0xD8:
        if (!Condition(core, op >> 3)) {
            return 8;
        }
        JumpTo(core, loop, Pop(core, loop));
        return 20;
    case 0xC9:
        JumpTo(core, loop, Pop(core, loop));
        return 16;
    case 0xD9:
        JumpTo(core, loop, Pop(core, loop));
        core.ime = 1;
        return 16;
    case 0xC1: {
        const std::uint16_t v = Pop(core, loop);
        core.b = static_cast<std::uint8_t>(v >> 8);
        core.c = static_cast<std::uint8_t>(v);
        return 12;
    }
    case 0xD1: {
        const std::uint16_t v = Pop(core, loop);
        core.d = static_cast<std::uint8_t>(v >> 8);
        core.e = static_cast<std::uint8_t>(v);
        return 12;
    }
    case 0xE1:
        SetHl(core, Pop(core, loop));
        return 12;
    case 0xF1: {
        const std::uint16_t v = Pop(core, loop);
        loop.a = static_cast<std::uint8_t>(v >> 8);
        core.f = static_cast<std::uint8_t>(v & 0xF0);
        return 12;
    }
    case 0xC5:
        Push(core, loop, Pair(core.b, core.c));
        return 16;
    case 0xD5:
        Push(core, loop, Pair(core.d, core.e));
        return 16;
    case 0xE5:
        Push(core, loop, Hl(core));
        return 16;
    case 0xF5:
        Push(core, loop, Pair(loop.a, core.f));
        return 16;
    case 0xC2:
    case 0xCA:
    case 0xD2:
    case 0xDA: {
        const std::uint16_t target = Fetch16(loop);
        if (!Condition(core, op >> 3)) {
            return 12;
        }
        JumpTo(core, loop, target);
        return 16;
    }
    case 0xC3:
        JumpTo(core, loop, Fetch16(loop));
        return 16;
    case 0xC4:
    case 0xCC:
    case 0xD4:
    case 0xDC: {
        const std::uint16_t target = Fetch16(loop);
        if (!Condition(core, op >> 3)) {
            return 12;
        }
        Push(core, loop, Pc(core, loop));
        JumpTo(core, loop, target);
        return 24;
    }
    case 0xCD: {
        const std::uint16_t target = Fetch16(loop);
        Push(core, loop, Pc(core, loop));
        JumpTo(core, loop, target);
        return 24;
    }
    case 0xC7:
    case 0xCF:
    case 0xD7:
    case 0xDF:
    case 0xE7:
    case 0xEF:
    case 0xF7:
    case 0xFF:
        Push(core, loop, Pc(core, loop));
        JumpTo(core, loop, op & 0x38);
        return 16;
    case 0xE0:
        Write(core, loop, static_cast<std::uint16_t>(0xFF00 | Fetch(loop)), loop.a);
        return 12;
    case 0xF0:
        loop.a = Read(core, loop, static_cast<std::uint16_t>(0xFF00 | Fetch(loop)));
        return 12;
    case 0xE2:
        Write(core, loop, static_cast<std::uint16_t>(0xFF00 | core.c), loop.a);
        return 8;
    case 0xF2:
        loop.a = Read(core, loop, static_cast<std::uint16_t>(0xFF00 | core.c));
        return 8;
    case 0xEA:
        Write(core, loop, Fetch16(loop), loop.a);
        return 16;
    case 0xFA:
        loop.a = Read(core, loop, Fetch16(loop));
        return 16;
    case 0xE8:
        core.sp = SpPlus(core, Fetch(loop));
        return 16;
    case 0xF8:
        SetHl(core, SpPlus(core, Fetch(loop)));
        return 12;
    case 0xF9:
        core.sp = Hl(core);
        return 8;
    case 0xE9:
        JumpTo(core, loop, Hl(core));
        return 4;
    case 0xF3:
        core.ime = 0;
        core.eiPending = 0;
        return 4;
    case 0xFB:
        core.eiPending = 1;
        core.attention = 1;
        NeedAttention(loop);
        return 4;
    case 0xCB:
        return ExecuteCb(core, loop);
    case 0xC6:
    case 0xCE:
    case 0xD6:
    case 0xDE:
    case 0xE6:
    case 0xEE:
    case 0xF6:
    case 0xFE:
        Alu(core, loop, (op >> 3) & 7, Fetch(loop));
        return 8;
    case 0xD3:
    case 0xDB:
    case 0xDD:
    case 0xE3:
    case 0xE4:
    case 0xEB:
    case 0xEC:
    case 0xED:
    case 0xF4:
    case 0xFC:
    case 0xFD:
        return 4;
    default:
        break;
    }
    // 0x40..0x7F (without HALT): loads between registers; 0x80..0xBF: the ALU with a register.
    const std::uint32_t source = op & 7;
    if (op < 0x80) {
        const std::uint32_t destination = (op >> 3) & 7;
        Set(core, loop, destination, Get(core, loop, source));
        return source == LUMO_REG_HL_MEMORY || destination == LUMO_REG_HL_MEMORY ? 8 : 4;
    }
    Alu(core, loop, (op >> 3) & 7, Get(core, loop, source));
    return source == LUMO_REG_HL_MEMORY ? 8 : 4;
}

#define LUMO_OP(n)                                                                                           \
    case n:                                                                                                  \
        return ExecuteOp<n>(core, loop);
#define LUMO_OP4(n) LUMO_OP(n) LUMO_OP(n + 1) LUMO_OP(n + 2) LUMO_OP(n + 3)
#define LUMO_OP16(n) LUMO_OP4(n) LUMO_OP4(n + 4) LUMO_OP4(n + 8) LUMO_OP4(n + 12)
#define LUMO_OP64(n) LUMO_OP16(n) LUMO_OP16(n + 16) LUMO_OP16(n + 32) LUMO_OP16(n + 48)

LUMO_HOT std::uint32_t Execute(LumoCore& core, Loop& loop, std::uint8_t op) {
    switch (op) {
        LUMO_OP64(0x00)
        LUMO_OP64(0x40)
        LUMO_OP64(0x80)
        LUMO_OP64(0xC0)
    }
    return 4;
}

#undef LUMO_OP64
#undef LUMO_OP16
#undef LUMO_OP4
#undef LUMO_OP

// ---- One loop turn --------------------------------------------------------------------------

constexpr std::uint16_t kVectors[5] = {0x40, 0x48, 0x50, 0x58, 0x60};

// Takes the lowest enabled request when interrupts are on: 20 cycles; 0 when none is taken.
LUMO_HOT std::uint32_t Interrupt(LumoCore& core, Loop& loop, std::uint8_t* io, std::uint8_t pending) {
    core.halted = 0;
    if (core.ime == 0) {
        return 0;
    }
    const std::uint32_t bit = static_cast<std::uint32_t>(__builtin_ctz(pending));
    core.ime = 0;
    io[kIf] &= static_cast<std::uint8_t>(~(1u << bit));
    Push(core, loop, Pc(core, loop));
    JumpTo(core, loop, kVectors[bit]);
    return 20;
}

// What a turn does before its instruction: an interrupt taken (20 cycles), a halted turn (4), or
// EI's IME set; 0 when the instruction runs.
LUMO_HOT std::uint32_t Attend(LumoCore& core, Loop& loop) {
    std::uint8_t* io = core.machine->io;
    const std::uint8_t pending = io[kIe] & io[kIf] & 0x1F;
    std::uint32_t cycles = pending != 0 ? Interrupt(core, loop, io, pending) : 0;
    if (cycles == 0 && core.halted != 0) {
        cycles = 4;
    } else if (cycles == 0 && core.eiPending != 0) {
        core.ime = 1;
        core.eiPending = 0;
    }
    core.attention = (io[kIe] & io[kIf] & 0x1F) != 0 || core.halted != 0 || core.eiPending != 0;
    return cycles;
}

LUMO_HOT void Account(Loop& loop, std::uint32_t cycles) {
    loop.budget -= static_cast<std::int32_t>(cycles) * kTurnUnit + 1;
}

// ---- The code's window ----------------------------------------------------------------------

// The bytes an instruction reads from its code: the opcode and its operands (STOP passes over its
// second byte unread).
constexpr std::uint8_t kWordOperands[] = {0x01, 0x08, 0x11, 0x21, 0x31, 0xC2, 0xC3, 0xC4, 0xCA,
                                          0xCC, 0xCD, 0xD2, 0xD4, 0xDA, 0xDC, 0xEA, 0xFA};
constexpr std::uint8_t kByteOperands[] = {0x06, 0x0E, 0x16, 0x1E, 0x26, 0x2E, 0x36, 0x3E, 0x18,
                                          0x20, 0x28, 0x30, 0x38, 0xC6, 0xCE, 0xD6, 0xDE, 0xE6,
                                          0xEE, 0xF6, 0xFE, 0xE0, 0xF0, 0xE8, 0xF8, 0xCB};

constexpr std::array<std::uint8_t, 256> kCodeLengths = [] {
    std::array<std::uint8_t, 256> lengths{};
    lengths.fill(1);
    for (const std::uint8_t op : kByteOperands) {
        lengths[op] = 2;
    }
    for (const std::uint8_t op : kWordOperands) {
        lengths[op] = 3;
    }
    return lengths;
}();

constexpr std::uint32_t kLongestInstruction = 3;

// The instruction at pc read through the memory map, byte by byte as a fetch reads it (the program
// counter past the byte being read), into a window that holds only it.
LUMO_HOT void ReadCode(LumoCore& core, Loop& loop, std::uint16_t pc) {
    std::uint32_t length = 1;
    for (std::uint32_t i = 0; i < length; ++i) {
        CloseWindow(core, loop, static_cast<std::uint16_t>(pc + i + 1));
        const std::uint8_t byte = Read(core, loop, static_cast<std::uint16_t>(pc + i));
        core.codeBytes[i] = byte;
        if (i == 0) {
            length = kCodeLengths[byte];
        }
    }
    CloseWindow(core, loop, pc);
}

// Opens the window at pc: the direct page or high RAM that holds the whole instruction there, or
// else the instruction read through the memory map.
LUMO_HOT void OpenWindow(LumoCore& core, Loop& loop, std::uint16_t pc) {
    const std::uint8_t* page = core.readPages[pc >> 12];
    std::uint32_t first = pc & 0xF000u;
    std::uint32_t size = 0x1000;
    if (page == nullptr && pc >= kHighRam) {
        page = core.machine->io + (kHighRam & 0xFF);
        first = kHighRam;
        size = 0x10000u - kHighRam;
    }
    if (page == nullptr || pc - first + kLongestInstruction > size) {
        ReadCode(core, loop, pc);
        return;
    }
    core.codeLow = reinterpret_cast<std::uintptr_t>(page);
    core.codeOrigin = core.codeLow - first;
    core.codeLimit = core.codeLow + size - (kLongestInstruction - 1);
    JumpTo(core, loop, pc);
}

// An opcode may be fetched at ip: after an instruction that does not jump, ip has only moved on
// from a place in the window.
template <bool kJumped = true>
LUMO_HOT bool InWindow(const LumoCore& core, const Loop& loop) {
    if (kJumped) {
        return loop.ip - core.codeLow < core.codeLimit - core.codeLow;
    }
    return loop.ip < core.codeLimit;
}

LUMO_HOT std::uint8_t FetchOpcode(LumoCore& core, Loop& loop) {
    if (!InWindow(core, loop)) {
        OpenWindow(core, loop, Pc(core, loop));
    }
    return Fetch(loop);
}

// Whether the instruction may move the program counter elsewhere than on: JR, JP, CALL, RET, RETI
// and RST.
constexpr bool Jumps(std::uint32_t op) {
    constexpr std::uint8_t kJumps[] = {0x18, 0x20, 0x28, 0x30, 0x38, 0xC0, 0xC2, 0xC3, 0xC4, 0xC7,
                                       0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xCF, 0xD0, 0xD2, 0xD4, 0xD7,
                                       0xD8, 0xD9, 0xDA, 0xDC, 0xDF, 0xE7, 0xE9, 0xEF, 0xF7, 0xFF};
    for (const std::uint8_t jump : kJumps) {
        if (jump == op) {
            return true;
        }
    }
    return false;
}

// ---- The loop -------------------------------------------------------------------------------

LUMO_HOT std::uint32_t Turn(LumoCore& core, Loop& loop) {
    std::uint32_t cycles = core.attention != 0 ? Attend(core, loop) : 0;
    if (cycles == 0) {
        cycles = Execute(core, loop, FetchOpcode(core, loop));
    }
    Account(loop, cycles);
    return cycles;
}

// Instructions a budget may run at most (4 processor cycles the shortest).
LUMO_HOT std::uint32_t MostTurns(const Loop& loop) {
    return static_cast<std::uint32_t>(CyclesOf(loop.budget + loop.held)) / 4 + 1;
}

// The hardware up to the processor, and the frame's hand-over when the LCD ended one; true after a
// hand-over, whose callbacks may switch banks.
bool CatchUpWithFrame(LumoCore& core) {
    LumoTiming::CatchUp(core);
    if (core.frameDone == 0) {
        return false;
    }
    LumoIo_EndFrame();
    return true;
}

// clang-format off
#define LUMO_OPCODES(X) \
    X(00) X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(0A) X(0B) X(0C) X(0D) X(0E) X(0F) \
    X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(1A) X(1B) X(1C) X(1D) X(1E) X(1F) \
    X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(2A) X(2B) X(2C) X(2D) X(2E) X(2F) \
    X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(3A) X(3B) X(3C) X(3D) X(3E) X(3F) \
    X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(4A) X(4B) X(4C) X(4D) X(4E) X(4F) \
    X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(5A) X(5B) X(5C) X(5D) X(5E) X(5F) \
    X(60) X(61) X(62) X(63) X(64) X(65) X(66) X(67) X(68) X(69) X(6A) X(6B) X(6C) X(6D) X(6E) X(6F) \
    X(70) X(71) X(72) X(73) X(74) X(75) X(76) X(77) X(78) X(79) X(7A) X(7B) X(7C) X(7D) X(7E) X(7F) \
    X(80) X(81) X(82) X(83) X(84) X(85) X(86) X(87) X(88) X(89) X(8A) X(8B) X(8C) X(8D) X(8E) X(8F) \
    X(90) X(91) X(92) X(93) X(94) X(95) X(96) X(97) X(98) X(99) X(9A) X(9B) X(9C) X(9D) X(9E) X(9F) \
    X(A0) X(A1) X(A2) X(A3) X(A4) X(A5) X(A6) X(A7) X(A8) X(A9) X(AA) X(AB) X(AC) X(AD) X(AE) X(AF) \
    X(B0) X(B1) X(B2) X(B3) X(B4) X(B5) X(B6) X(B7) X(B8) X(B9) X(BA) X(BB) X(BC) X(BD) X(BE) X(BF) \
    X(C0) X(C1) X(C2) X(C3) X(C4) X(C5) X(C6) X(C7) X(C8) X(C9) X(CA) X(CB) X(CC) X(CD) X(CE) X(CF) \
    X(D0) X(D1) X(D2) X(D3) X(D4) X(D5) X(D6) X(D7) X(D8) X(D9) X(DA) X(DB) X(DC) X(DD) X(DE) X(DF) \
    X(E0) X(E1) X(E2) X(E3) X(E4) X(E5) X(E6) X(E7) X(E8) X(E9) X(EA) X(EB) X(EC) X(ED) X(EE) X(EF) \
    X(F0) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(FA) X(FB) X(FC) X(FD) X(FE) X(FF)
// clang-format on

// The loop turns of a slice, the code of each instruction ending in the jump to the next one's: a
// jump of its own for every opcode, whose targets the host processor learns as it learns the
// program's sequences, where a single shared jump is guessed far less well. Lines end, and banks
// go missing, only where the hardware catches up; what it did may have raised an interrupt. The
// iteration limit is looked at once a run: only when fewer turns are left than a run may hold does
// the loop go one turn at a time.
void RunTurns(LumoCore& core, std::uint32_t lines) {
#define LUMO_LABEL(n) &&op##n,
    static const void* const kOpcodes[256] = {LUMO_OPCODES(LUMO_LABEL)};
#undef LUMO_LABEL
    std::uint32_t remaining = LUMO_RUN_ITERATION_LIMIT;
    LumoTiming::Schedule(core, lines - core.linesDone);
    core.attention = 1;
    Loop loop = LoopOf(core);
turn:
    if (remaining <= MostTurns(loop)) {
        Turn(core, loop);
        goto ended;
    }
    if (core.attention != 0) {
        if (const std::uint32_t cycles = Attend(core, loop)) {
            Account(loop, cycles);
            goto ended;
        }
        if (core.attention != 0) {
            NeedAttention(loop);
        }
    }
    if (InWindow(core, loop)) {
        goto* kOpcodes[Fetch(loop)];
    }
reopen:
    OpenWindow(core, loop, Pc(core, loop));
    goto* kOpcodes[Fetch(loop)];
#define LUMO_OPCODE(n)                                                                                       \
    op##n : Account(loop, ExecuteOp<0x##n>(core, loop));                                                     \
    if (loop.budget > 0) {                                                                                   \
        if (!InWindow<Jumps(0x##n)>(core, loop)) {                                                           \
            goto reopen;                                                                                     \
        }                                                                                                    \
        goto* kOpcodes[Fetch(loop)];                                                                         \
    }                                                                                                        \
    goto ended;
    LUMO_OPCODES(LUMO_OPCODE)
#undef LUMO_OPCODE
ended:
    loop.budget += loop.held;
    loop.held = 0;
    remaining -= TurnsOf(loop.budget);
    loop.budget = CyclesOf(loop.budget) * kTurnUnit;
    if (loop.budget <= 0) {
        KeepLoop(core, loop);
        if (!LumoTiming::CatchUpTimersAlone(core)) {
            if (CatchUpWithFrame(core)) {
                CloseWindow(core, loop, Pc(core, loop));
            }
            if (core.missingBank >= 0 || core.linesDone >= lines) {
                return;
            }
            LumoTiming::Schedule(core, lines - core.linesDone);
        }
        core.attention = 1;
        TakeClock(core, loop, 0);
    }
    if (remaining != 0) {
        goto turn;
    }
    KeepLoop(core, loop);
}

#undef LUMO_OPCODES

// The TV adapter's mask: a cancelled mask holds for the countdown, then the effective mask follows
// the requested one; a border change waiting for the mask to lift becomes ready.
void StepTvMask(LumoMachine* machine) {
    if (machine->maskCountdown > 0) {
        --machine->maskCountdown;
        return;
    }
    machine->maskEffective = machine->maskRequested;
    if (machine->maskEffective == 0 && machine->borderChangePending != 0) {
        machine->borderChangePending = 0;
        machine->borderReady = 1;
    }
}

void SetPalettes(LumoCore& core) {
    static constexpr std::uint16_t kStartColours[4] = {0x7FFF, 0x7FFF, 0x0000, 0x0000};
    static constexpr std::uint16_t kTvColours[4] = {0x6BFF, 0x4B15, 0x222A, 0x0120};
    for (std::uint32_t i = 0; i < 32; ++i) {
        const std::uint16_t colour = kStartColours[i & 3];
        core.bgPalette[i * 2] = core.objPalette[i * 2] = static_cast<std::uint8_t>(colour);
        core.bgPalette[i * 2 + 1] = core.objPalette[i * 2 + 1] = static_cast<std::uint8_t>(colour >> 8);
    }
    for (auto& palette : core.tvPalettes) {
        std::memcpy(palette, kTvColours, sizeof kTvColours);
    }
}

void SetRegisters(LumoCore& core, LumoMachine* machine) {
    if (core.colour != 0) {
        core.a = 0x11, core.f = 0x80, core.b = 0x00, core.c = 0x00;
        core.d = 0xFF, core.e = 0x56, core.h = 0x00, core.l = 0x00;
    } else {
        core.a = 0xFF, core.f = 0x00, core.b = 0x00, core.c = 0x13;
        core.d = 0x00, core.e = 0xC1, core.h = 0x84, core.l = 0x03;
    }
    core.sp = 0xFFFE;
    core.pc = machine->cartFlags != 0 ? 0x0100 : 0x0000;
    machine->savedPc = core.pc;

    // A restart must not keep a running timer, serial transfer or LY of the program before it.
    std::uint8_t* io = machine->io;
    std::memset(io, 0, 0x80);
    io[0x00] = 0x30; // P1
    io[0x01] = 0xFF; // SB
    io[0x02] = 0x7E; // SC
    io[0x0F] = 0xE0; // IF
    io[0x40] = 0x91; // LCDC
    io[0x41] = 0x80; // STAT
    io[0x47] = 0xFC; // BGP
    io[0x4D] = 0x7E; // KEY1
    io[0x4F] = 0xFE; // VBK
    io[0x56] = 0x3E; // RP
    io[0x70] = 0xF8; // SVBK
    io[kIe] = 0;
    core.tvPlayers = 1;
    core.tvLastP1 = 0x30;
    machine->onePlayerRequest = 0;
    machine->tvPlayerId = 0;
}

} // namespace

extern "C" {

void LumoCpu_Reset(LumoMachine* machine) {
    LumoCore& core = gLumoCore;
    // A screen transfer still scheduled reads this machine's video RAM before the restart.
    if (core.machine == machine && core.ready != 0 && core.tvTransferCountdown != 0) {
        core.tvTransferCountdown = 0;
        LumoTv_Transfer(core.tvTransferCommand, core.tvTransferArgument);
    }
    std::memset(&core, 0, sizeof core);
    core.machine = machine;
    core.missingBank = -1;
    core.colour = (machine->colourMode & 1) == 0;
    LumoBus_Reset(machine);
    SetRegisters(core, machine);
    SetPalettes(core);
    core.ready = 1;
}

void LumoCpu_ResetMachine(LumoMachine* machine) {
    LumoCpu_Reset(machine);
}

uint32_t LumoCpu_Step(void) {
    LumoCore& core = gLumoCore;
    core.attention = 1;
    Loop loop = LoopOf(core);
    const std::uint32_t cycles = Turn(core, loop);
    KeepLoop(core, loop);
    CatchUpWithFrame(core);
    core.syncBudget = core.untilSync = 0;
    return cycles;
}

int32_t LumoCpu_Run(LumoMachine* machine, uint32_t lines) {
    LumoCore& core = gLumoCore;
    if (core.ready == 0 || core.machine != machine) {
        LumoCpu_Reset(machine);
    }
    if (lines == 0) {
        machine->savedPc = core.pc;
        return 0;
    }
    machine->keys = LumoIo_BuildKeyWord(machine->runnerKeys);
    if (core.missingBank >= 0) {
        if (machine->romLoaded[core.missingBank] == 0) {
            return 0;
        }
        core.missingBank = -1;
    } else {
        ++core.framesSinceReset;
        StepTvMask(machine);
    }
    core.linesDone = 0;
    core.cycleTotal = 0;
    RunTurns(core, lines);
    CatchUpWithFrame(core);
    core.syncBudget = core.untilSync = 0;
    LumoBusDetail::HoldVideoRamWrites(core, false);
    machine->savedPc = core.pc;
    return 0;
}

void LumoCpu_Alu(uint32_t op, uint8_t value) {
    Loop loop = LoopOf(gLumoCore);
    Alu(gLumoCore, loop, op, value);
    KeepLoop(gLumoCore, loop);
}

uint8_t LumoCpu_GetReg8(uint32_t code) {
    Loop loop = LoopOf(gLumoCore);
    return Get(gLumoCore, loop, code & 7);
}

void LumoCpu_SetReg8(uint32_t code, uint8_t value) {
    Loop loop = LoopOf(gLumoCore);
    Set(gLumoCore, loop, code & 7, value);
    KeepLoop(gLumoCore, loop);
}

void LumoCheat_Write(uint16_t address, uint8_t value) {
    LumoCore& core = gLumoCore;
    if (core.machine == nullptr || address < 0xC000 || address > 0xDFFF) {
        return;
    }
    const std::uint32_t bank = address < 0xD000 ? 0 : static_cast<std::uint32_t>(core.wramBank);
    core.machine->wram[bank][address & 0x0FFF] = value;
}

} // extern "C"
