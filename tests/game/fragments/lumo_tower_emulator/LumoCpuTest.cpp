#include "LumoFixture.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"
#include "support/LumoAssembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t Z = LUMO_FLAG_Z, N = LUMO_FLAG_N, H = LUMO_FLAG_H, C = LUMO_FLAG_C;

struct Regs {
    std::uint8_t a = 0, f = 0, b = 0, c = 0, d = 0, e = 0, h = 0xC1, l = 0x00;
    std::uint16_t sp = 0xDFF0;
};

// One instruction from 0xC000 with the registers `in`; memory at HL (0xC100 unless set) holds
// `memIn` before and must hold `memOut` after; `pc` 0 means "the next instruction".
struct InstructionCase {
    const char* name;
    std::vector<std::uint8_t> code;
    Regs in;
    Regs out;
    std::uint32_t cycles;
    std::uint16_t pc = 0;
    std::uint8_t memIn = 0;
    std::uint8_t memOut = 0;
};

Regs R(std::uint8_t a, std::uint8_t f) {
    Regs r;
    r.a = a, r.f = f;
    return r;
}
Regs With(Regs r, std::uint8_t Regs::*field, std::uint8_t value) {
    r.*field = value;
    return r;
}
Regs Sp(Regs r, std::uint16_t sp) {
    r.sp = sp;
    return r;
}
Regs Hl(Regs r, std::uint16_t hl) {
    r.h = static_cast<std::uint8_t>(hl >> 8), r.l = static_cast<std::uint8_t>(hl);
    return r;
}

class LumoCpuInstructions : public LumoTest {
  protected:
    void RunCases(const std::vector<InstructionCase>& cases) {
        LoadPlain();
        for (const InstructionCase& k : cases) {
            SCOPED_TRACE(k.name);
            std::size_t at = 0;
            for (std::uint8_t byte : k.code) {
                m().wram[0][at++] = byte;
            }
            LumoCore& c = core();
            c.a = k.in.a, c.f = k.in.f, c.b = k.in.b, c.c = k.in.c, c.d = k.in.d, c.e = k.in.e;
            c.h = k.in.h, c.l = k.in.l, c.sp = k.in.sp, c.pc = 0xC000;
            const std::uint16_t hl = static_cast<std::uint16_t>(k.in.h << 8 | k.in.l);
            LumoBus_Write(hl, k.memIn);
            EXPECT_EQ(LumoCpu_Step(), k.cycles);
            EXPECT_EQ(c.a, k.out.a);
            EXPECT_EQ(c.f, k.out.f);
            EXPECT_EQ(c.b, k.out.b);
            EXPECT_EQ(c.c, k.out.c);
            EXPECT_EQ(c.d, k.out.d);
            EXPECT_EQ(c.e, k.out.e);
            EXPECT_EQ(c.h, k.out.h);
            EXPECT_EQ(c.l, k.out.l);
            EXPECT_EQ(c.sp, k.out.sp);
            EXPECT_EQ(c.pc, k.pc != 0 ? k.pc : 0xC000 + k.code.size());
            EXPECT_EQ(LumoBus_Read(hl), k.memOut);
        }
    }
};

TEST_F(LumoCpuInstructions, AluSetsFlagsFromTheResultAndTheCarriesOutOfBitsThreeAndSeven) {
    const Regs b3a = With(R(0x3A, 0), &Regs::b, 0xC6);
    RunCases({
        {"ADD A,B to zero", {0x80}, b3a, With(R(0x00, Z | H | C), &Regs::b, 0xC6), 4},
        {"ADC A,n with carry in", {0xCE, 0x0F}, R(0xE1, C), R(0xF1, H), 8},
        {"ADC A,n carry out", {0xCE, 0x20}, R(0xE0, C), R(0x01, C), 8},
        {"SUB B to zero", {0x90}, With(R(0x3E, 0), &Regs::b, 0x3E), With(R(0x00, Z | N), &Regs::b, 0x3E), 4},
        {"SBC A,n no borrow", {0xDE, 0x2A}, R(0x3B, C), R(0x10, N), 8},
        {"SBC A,n borrows", {0xDE, 0x4F}, R(0x3B, C), R(0xEB, N | H | C), 8},
        {"AND n sets H", {0xE6, 0x3F}, R(0x5A, C), R(0x1A, H), 8},
        {"XOR A", {0xAF}, R(0x5A, N | H | C), R(0x00, Z), 4},
        {"OR (HL)", {0xB6}, R(0x5A, Z), R(0x5F, 0), 8, 0, 0x0F, 0x0F},
        {"CP n keeps A", {0xFE, 0x40}, R(0x3C, 0), R(0x3C, N | C), 8},
        {"CP H half borrow",
         {0xBC},
         With(R(0x3C, 0), &Regs::h, 0x2F),
         With(R(0x3C, N | H), &Regs::h, 0x2F),
         4},
    });
}

TEST_F(LumoCpuInstructions, IncrementsAndDecrementsKeepTheCarry) {
    RunCases({
        {"INC B half carry", {0x04}, With(R(0, C), &Regs::b, 0x0F), With(R(0, H | C), &Regs::b, 0x10), 4},
        {"INC A wraps", {0x3C}, R(0xFF, 0), R(0x00, Z | H), 4},
        {"DEC C half borrow", {0x0D}, With(R(0, 0), &Regs::c, 0x10), With(R(0, N | H), &Regs::c, 0x0F), 4},
        {"DEC (HL)", {0x35}, R(0, C), R(0, Z | N | C), 12, 0, 0x01, 0x00},
        {"INC (HL)", {0x34}, R(0, 0), R(0, 0), 12, 0, 0x41, 0x42},
        {"INC DE wraps, no flags", {0x13}, With(With(R(0, Z), &Regs::d, 0xFF), &Regs::e, 0xFF), R(0, Z), 8},
        {"DEC SP", {0x3B}, Sp(R(0, 0), 0x0000), Sp(R(0, 0), 0xFFFF), 8},
        {"ADD HL,BC keeps Z",
         {0x09},
         With(With(Hl(R(0, Z), 0x8A23), &Regs::b, 0x06), &Regs::c, 0x05),
         With(With(Hl(R(0, Z | H), 0x9028), &Regs::b, 0x06), &Regs::c, 0x05),
         8},
        {"ADD HL,HL", {0x29}, Hl(R(0, N), 0x8A23), Hl(R(0, H | C), 0x1446), 8},
        {"ADD SP,e", {0xE8, 0x02}, Sp(R(0, Z | N), 0xFFF8), Sp(R(0, 0), 0xFFFA), 16},
        {"ADD SP,-1 from low bytes", {0xE8, 0xFF}, Sp(R(0, 0), 0x0001), Sp(R(0, H | C), 0x0000), 16},
        {"LD HL,SP+1 at 0x00FF", {0xF8, 0x01}, Sp(R(0, Z), 0x00FF), Hl(Sp(R(0, H | C), 0x00FF), 0x0100), 12},
    });
}

TEST_F(LumoCpuInstructions, RotatesShiftsAndBitOperations) {
    RunCases({
        {"RLCA", {0x07}, R(0x85, Z), R(0x0B, C), 4},
        {"RLCA of zero clears Z", {0x07}, R(0x00, Z), R(0x00, 0), 4},
        {"RRCA", {0x0F}, R(0x3B, 0), R(0x9D, C), 4},
        {"RLA through carry", {0x17}, R(0x95, C), R(0x2B, C), 4},
        {"RRA to zero", {0x1F}, R(0x01, 0), R(0x00, C), 4},
        {"RLC B", {0xCB, 0x00}, With(R(0, 0), &Regs::b, 0x85), With(R(0, C), &Regs::b, 0x0B), 8},
        {"RR (HL)", {0xCB, 0x1E}, R(0, 0), R(0, 0), 16, 0, 0x8A, 0x45},
        {"SLA E to zero", {0xCB, 0x23}, With(R(0, 0), &Regs::e, 0x80), With(R(0, Z | C), &Regs::e, 0x00), 8},
        {"SRA keeps bit 7", {0xCB, 0x2F}, R(0x8A, 0), R(0xC5, 0), 8},
        {"SWAP clears C", {0xCB, 0x37}, R(0xF0, C), R(0x0F, 0), 8},
        {"SRL to zero", {0xCB, 0x3F}, R(0x01, 0), R(0x00, Z | C), 8},
        {"BIT 7,H keeps C",
         {0xCB, 0x7C},
         With(R(0, C), &Regs::h, 0x80),
         With(R(0, H | C), &Regs::h, 0x80),
         8},
        {"BIT 0,(HL)", {0xCB, 0x46}, R(0, 0), R(0, Z | H), 12, 0, 0xFE, 0xFE},
        {"RES 3,(HL)", {0xCB, 0x9E}, R(0, Z), R(0, Z), 16, 0, 0xFF, 0xF7},
        {"SET 0,C", {0xCB, 0xC1}, R(0, 0), With(R(0, 0), &Regs::c, 0x01), 8},
    });
}

TEST_F(LumoCpuInstructions, DecimalAdjustAndFlagInstructions) {
    RunCases({
        {"DAA after 0x45+0x38", {0x27}, R(0x7D, 0), R(0x83, 0), 4},
        {"DAA carries past 99", {0x27}, R(0x9A, 0), R(0x00, Z | C), 4},
        {"DAA after 0x83-0x38", {0x27}, R(0x4B, N | H), R(0x45, N), 4},
        {"DAA after a borrow", {0x27}, R(0xF0, N | C), R(0x90, N | C), 4},
        {"CPL keeps Z and C", {0x2F}, R(0x35, Z | C), R(0xCA, Z | N | H | C), 4},
        {"SCF", {0x37}, R(0, Z | N | H), R(0, Z | C), 4},
        {"CCF", {0x3F}, R(0, N | H | C), R(0, 0), 4},
    });
}

TEST_F(LumoCpuInstructions, LoadsStackAndTheHolesThatDoNothing) {
    Regs pushed = With(With(R(0x12, Z | C), &Regs::b, 0xBE), &Regs::c, 0xEF);
    RunCases({
        {"LD B,n", {0x06, 0x77}, R(0, 0), With(R(0, 0), &Regs::b, 0x77), 8},
        {"LD (HL),n", {0x36, 0x5C}, R(0, 0), R(0, 0), 12, 0, 0x00, 0x5C},
        {"LD B,C", {0x41}, With(R(0, 0), &Regs::c, 9), With(With(R(0, 0), &Regs::c, 9), &Regs::b, 9), 4},
        {"LD (HL),A", {0x77}, R(0x66, 0), R(0x66, 0), 8, 0, 0x00, 0x66},
        {"LD A,(HL)", {0x7E}, R(0, 0), R(0x99, 0), 8, 0, 0x99, 0x99},
        {"LD (HL+),A", {0x22}, Hl(R(0x31, 0), 0xC100), Hl(R(0x31, 0), 0xC101), 8, 0, 0x00, 0x31},
        {"LD A,(HL-)", {0x3A}, Hl(R(0, 0), 0xC100), Hl(R(0x44, 0), 0xC0FF), 8, 0, 0x44, 0x44},
        {"LD HL,nn", {0x21, 0x34, 0x12}, R(0, 0), Hl(R(0, 0), 0x1234), 12},
        {"LD SP,HL", {0xF9}, Hl(R(0, 0), 0xD000), Hl(Sp(R(0, 0), 0xD000), 0xD000), 8},
        {"PUSH BC", {0xC5}, pushed, Sp(pushed, 0xDFEE), 16},
        {"hole 0xD3", {0xD3}, R(0x12, Z), R(0x12, Z), 4},
        {"hole 0xFD", {0xFD}, R(0x12, C), R(0x12, C), 4},
    });
}

TEST_F(LumoCpuInstructions, PopAfKeepsOnlyTheHighNibbleOfF) {
    LoadPlain();
    Code({0xF1});
    core().sp = 0xDFF0;
    m().wram[1][0xFF0] = 0xFF;
    m().wram[1][0xFF1] = 0x12;
    EXPECT_EQ(LumoCpu_Step(), 12u);
    EXPECT_EQ(core().a, 0x12);
    EXPECT_EQ(core().f, 0xF0);
    EXPECT_EQ(core().sp, 0xDFF2);
}

TEST_F(LumoCpuInstructions, JumpsCallsAndReturnsTakeTheirTakenOrNotTakenCycles) {
    Regs ret = Sp(R(0, Z), 0xDFF0); // DFF0 holds 0x4321 (set below)
    RunCases({
        {"JR NZ not taken", {0x20, 0x10}, R(0, Z), R(0, Z), 8},
        {"JR Z taken", {0x28, 0x10}, R(0, Z), R(0, Z), 12, 0xC012},
        {"JR back", {0x18, 0xFE}, R(0, 0), R(0, 0), 12, 0xC000},
        {"JP C not taken", {0xDA, 0x00, 0x40}, R(0, 0), R(0, 0), 12},
        {"JP C taken", {0xDA, 0x00, 0x40}, R(0, C), R(0, C), 16, 0x4000},
        {"JP HL", {0xE9}, Hl(R(0, 0), 0x1234), Hl(R(0, 0), 0x1234), 4, 0x1234},
        {"CALL NC taken", {0xD4, 0x00, 0x20}, R(0, 0), Sp(R(0, 0), 0xDFEE), 24, 0x2000},
        {"CALL Z not taken", {0xCC, 0x00, 0x20}, R(0, 0), R(0, 0), 12},
        {"RST 28", {0xEF}, R(0, 0), Sp(R(0, 0), 0xDFEE), 16, 0x0028},
    });
    // Returns to the word at 0xDFF0.
    m().wram[1][0xFF0] = 0x21;
    m().wram[1][0xFF1] = 0x43;
    RunCases({
        {"RET Z taken", {0xC8}, ret, Sp(ret, 0xDFF2), 20, 0x4321},
        {"RET NZ not taken", {0xC0}, ret, ret, 8},
        {"RET", {0xC9}, ret, Sp(ret, 0xDFF2), 16, 0x4321},
    });
}

TEST_F(LumoCpuInstructions, MemoryOperandsAndStackStoresGoThroughTheBus) {
    LoadPlain();
    Code({0x08, 0x10, 0xC2,   // LD (0xC210),SP
          0xE0, 0x80,         // LDH (0x80),A
          0xE2,               // LD (0xFF00+C),A
          0xEA, 0x00, 0xD0,   // LD (0xD000),A
          0xF0, 0x81,         // LDH A,(0x81)
          0xFA, 0x20, 0xC2}); // LD A,(0xC220)
    core().sp = 0xABCD;
    core().a = 0x5A;
    core().c = 0x82;
    m().io[0x81] = 0x77;
    m().wram[0][0x220] = 0x99;
    for (std::uint32_t cycles : {20u, 12u, 8u, 16u, 12u}) {
        EXPECT_EQ(LumoCpu_Step(), cycles);
    }
    EXPECT_EQ(core().a, 0x77);
    EXPECT_EQ(LumoCpu_Step(), 16u);
    EXPECT_EQ(m().wram[0][0x210], 0xCD);
    EXPECT_EQ(m().wram[0][0x211], 0xAB);
    EXPECT_EQ(m().io[0x80], 0x5A);
    EXPECT_EQ(m().io[0x82], 0x5A);
    EXPECT_EQ(m().wram[1][0x000], 0x5A);
    EXPECT_EQ(core().a, 0x99);
}

// An instruction runs the same wherever its bytes lie: inside a page, across the end of one (0xCFFF
// and 0xD000 are in two banks), in echo RAM read through the memory map, or in high RAM up to its
// end. `next` is where the PC goes, from the start or (`absolute`) as an address; `pushed`, the
// return address a call leaves, from the start.
TEST_F(LumoCpuInstructions, AnInstructionRunsTheSameWhereverItsBytesLie) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> code;
        std::int32_t next;
        bool absolute = false;
        std::int32_t pushed = 0;
    };
    const Case cases[] = {
        {"NOP", {0x00}, 1},
        {"LD A,n", {0x3E, 0xA5}, 2},
        {"ADD A,n", {0xC6, 0x81}, 2},
        {"SWAP A", {0xCB, 0x37}, 2},
        {"STOP skips its byte", {0x10, 0x00}, 2},
        {"LD BC,nn", {0x01, 0xCD, 0xAB}, 3},
        {"LD (nn),A", {0xEA, 0x10, 0xC2}, 3},
        {"LD (nn),SP", {0x08, 0x20, 0xC2}, 3},
        {"JR forward", {0x18, 0x05}, 7},
        {"JR NZ back", {0x20, 0xFB}, -3},
        {"CALL", {0xCD, 0x00, 0xC3}, 0xC300, true, 3},
        {"RST 38", {0xFF}, 0x0038, true, 1},
    };
    const std::uint16_t places[] = {0xC100, 0xCFFE, 0xCFFF, 0xDFFF, 0xF100, 0xFF90, 0xFFFD};
    LoadPlain();
    LumoCore& c = core();
    for (const Case& k : cases) {
        std::vector<std::uint32_t> first;
        for (const std::uint16_t at : places) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(at));
            for (std::size_t i = 0; i < k.code.size(); ++i) {
                LumoBus_Write(static_cast<std::uint16_t>(at + i), k.code[i]);
            }
            for (const std::uint16_t address : {0xC210, 0xC211, 0xC220, 0xC221}) {
                LumoBus_Write(address, 0);
            }
            c.a = 0x5A, c.f = 0, c.b = c.c = c.d = c.e = 0, c.h = 0xC1, c.l = 0x00, c.sp = 0xDFF0;
            c.pc = at;
            const std::uint32_t cycles = LumoCpu_Step();
            EXPECT_EQ(c.pc, k.absolute ? k.next : (at + k.next) & 0xFFFF);
            if (k.pushed != 0) {
                ASSERT_EQ(c.sp, 0xDFEE);
                EXPECT_EQ(LumoBus_Read(0xDFEE) | LumoBus_Read(0xDFEF) << 8, (at + k.pushed) & 0xFFFF);
            }
            const std::vector<std::uint32_t> state = {cycles,
                                                      c.a,
                                                      c.f,
                                                      c.b,
                                                      c.c,
                                                      c.sp,
                                                      LumoBus_Read(0xC210),
                                                      LumoBus_Read(0xC211),
                                                      LumoBus_Read(0xC220),
                                                      LumoBus_Read(0xC221)};
            if (first.empty()) {
                first = state;
            }
            EXPECT_EQ(state, first) << "against the run inside a page";
        }
    }
}

// ---- Interrupts and HALT --------------------------------------------------------------------

class LumoInterrupts : public LumoTest {
  protected:
    void SetUp() override {
        LoadPlain();
        core().sp = 0xDFF0;
        m().io[0xFF] = 0x01; // V-blank enabled
    }
    void Pending() { m().io[0x0F] |= 0x01; }
};

TEST_F(LumoInterrupts, EiEnablesOnlyAfterTheNextInstruction) {
    Code({0xFB, 0x00, 0x00});
    Pending();
    LumoCpu_Step();
    EXPECT_EQ(core().pc, 0xC001) << "not taken right after EI";
    LumoCpu_Step();
    EXPECT_EQ(core().pc, 0xC002) << "the next instruction runs first";
    EXPECT_EQ(LumoCpu_Step(), 20u);
    EXPECT_EQ(core().pc, 0x0040);
    EXPECT_EQ(core().ime, 0);
    EXPECT_EQ(m().io[0x0F] & 0x01, 0) << "the taken request is cleared";
    EXPECT_EQ(m().wram[1][0xFEE] | m().wram[1][0xFEF] << 8, 0xC002) << "return address pushed";
}

TEST_F(LumoInterrupts, RetiEnablesAtOnceAndDiCancelsAPendingEi) {
    Code({0xD9});
    m().wram[1][0xFF0] = 0x34;
    m().wram[1][0xFF1] = 0xC0;
    Pending();
    LumoCpu_Step();
    EXPECT_EQ(core().pc, 0xC034);
    EXPECT_EQ(core().ime, 1);
    LumoCpu_Step();
    EXPECT_EQ(core().pc, 0x0040) << "taken before the next instruction";

    core().ime = 0;
    Code({0xFB, 0xF3, 0x00, 0x00});
    Pending();
    for (int i = 0; i < 4; ++i) {
        LumoCpu_Step();
    }
    EXPECT_EQ(core().pc, 0xC004);
    EXPECT_EQ(core().ime, 0);
}

TEST_F(LumoInterrupts, LowestRequestWinsAndOnlyEnabledOnesCount) {
    m().io[0xFF] = 0x1C; // timer, serial, joypad
    m().io[0x0F] = 0x1B; // V-blank (masked), LCD status (masked), serial, joypad
    core().ime = 1;
    Code({0x00});
    EXPECT_EQ(LumoCpu_Step(), 20u);
    EXPECT_EQ(core().pc, 0x0058);
    EXPECT_EQ(m().io[0x0F], 0x13);
}

TEST_F(LumoInterrupts, HaltWithInterruptsOffWakesOnARequestWithoutTakingIt) {
    Code({0x76, 0x00, 0x00});
    EXPECT_EQ(LumoCpu_Step(), 4u);
    EXPECT_EQ(core().halted, 1);
    EXPECT_EQ(LumoCpu_Step(), 4u);
    EXPECT_EQ(core().pc, 0xC001) << "idles while nothing is requested";
    Pending();
    LumoCpu_Step();
    EXPECT_EQ(core().halted, 0);
    EXPECT_EQ(core().pc, 0xC002) << "goes on with the next instruction";
    EXPECT_NE(m().io[0x0F] & 0x01, 0) << "the request stays";
}

TEST_F(LumoInterrupts, HaltedTimerOverflowWakesIntoTheTimerVector) {
    m().io[0xFF] = 0x04;
    m().io[0x05] = 0xFE; // TIMA
    m().io[0x06] = 0x80; // TMA
    m().io[0x07] = 0x05; // on, 16 cycles
    core().ime = 1;
    Code({0x76});
    const std::uint32_t cycles = StepUntil(0x0050);
    // HALT plus 4-cycle idle steps up to the second increment at 32 cycles, then the 20-cycle entry.
    EXPECT_EQ(cycles, 32u + 20u);
    EXPECT_EQ(m().io[0x05], 0x81) << "reloaded from TMA, then counted once in the 20-cycle entry";
}

TEST_F(LumoInterrupts, TimerInterruptsOfAProgramArriveAtTheProgrammedRate) {
    LumoAssembler rom;
    rom.SetHeader({});
    // The handler counts in high RAM 0xFF90.
    rom.Org(0x50).Bytes({0xF5, 0xF0, 0x90, 0x3C, 0xE0, 0x90, 0xF1, 0xD9}); // PUSH AF; inc; POP AF; RETI
    rom.Org(0x150)
        .Bytes({0x3E, 0xE0, 0xE0, 0x06, // TMA 0xE0: 32 increments
                0xE0, 0x05,             // TIMA likewise
                0x3E, 0x05, 0xE0, 0x07, // TAC: on, 16 cycles -> an overflow every 512
                0x3E, 0x04, 0xE0, 0xFF, // IE timer
                0xFB})                  // EI
        .Label("idle")
        .Bytes({0x76, 0x18})
        .Rel("idle");
    Load(rom.Build());
    LumoCpu_Run(&m(), 154);
    // 72 cycles of set-up, then an overflow every 512: the 137th comes at 70,216 of the 70,224
    // cycles, too late for its handler to count it.
    EXPECT_EQ(m().io[0x90], 136);
}

// A line whose end raises nothing is not a point the loop stops at, yet LY and STAT read as at
// every line's start, and LYC written late in a line still raises its interrupt on time.
TEST_F(LumoInterrupts, QuietLineEndsStillShowInLyStatAndALateLycWrite) {
    LumoAssembler rom;
    rom.SetHeader({});
    // STAT and LY in the handler, into 0xFF91 and 0xFF92.
    rom.Org(0x48).Bytes({0xF0, 0x41, 0xE0, 0x91, 0xF0, 0x44, 0xE0, 0x92, 0xD9});
    rom.Org(0x150)
        .Bytes({0x3E, 0x40, 0xE0, 0x41,  // STAT: LYC source
                0x3E, 0x02, 0xE0, 0xFF}) // IE: STAT
        .Label("line")
        .Bytes({0xF0, 0x44, 0xFE, 0x05, 0x20}) // wait for LY 5
        .Rel("line")
        .Bytes({0xF0, 0x41, 0xE0, 0x90}) // STAT as LY turned 5, into 0xFF90
        .Label("hblank")
        .Bytes({0xF0, 0x41, 0xE6, 0x03, 0x20}) // wait for H-blank
        .Rel("hblank")
        .Bytes({0x3E, 0x06, 0xE0, 0x45, // LYC 6
                0xAF, 0xE0, 0x0F,       // IF 0
                0xFB})                  // EI
        .Label("idle")
        .Bytes({0x18})
        .Rel("idle");
    Load(rom.Build());
    LumoCpu_Run(&m(), 20);
    EXPECT_EQ(m().io[0x90] & 3, 2) << "OAM search right after line 4 ended";
    EXPECT_EQ(m().io[0x91] & 3, 2) << "the LYC interrupt at line 6's start";
    EXPECT_EQ(m().io[0x92], 6);
}

// ---- STOP and double speed ------------------------------------------------------------------

TEST_F(LumoTest, StopSwitchesSpeedOnTheColourHardwareWhenKey1AsksForIt) {
    LoadPlain(true);
    LumoBus_Write(0xFF4D, 0x01);
    EXPECT_EQ(LumoBus_Read(0xFF4D), 0x7F);
    Code({0x10, 0x00, 0x00, 0x10, 0x00});
    LumoCpu_Step();
    EXPECT_EQ(core().pc, 0xC002) << "STOP skips the byte after it";
    EXPECT_EQ(core().doubleSpeed, 1);
    EXPECT_EQ(LumoBus_Read(0xFF4D), 0xFE);
    // In double speed an instruction's cycles count half for the LCD, whole for the divider.
    const std::uint32_t line = core().lineCycles;
    const std::uint16_t divider = core().divider;
    const std::uint32_t total = core().cycleTotal;
    LumoCpu_Step();
    EXPECT_EQ(core().lineCycles - line, 2u);
    EXPECT_EQ(core().divider - divider, 4);
    EXPECT_EQ(core().cycleTotal - total, 2u);
    LumoCpu_Step();
    EXPECT_EQ(core().doubleSpeed, 1) << "KEY1 bit 0 was cleared by the switch";
    LumoBus_Write(0xFF4D, 0x01);
    core().pc = 0xC003;
    LumoCpu_Step();
    EXPECT_EQ(core().doubleSpeed, 0);
    EXPECT_EQ(LumoBus_Read(0xFF4D), 0x7E);
}

TEST_F(LumoTest, StopOnTheMonochromeHardwareOnlySkipsItsByte) {
    LoadPlain(false);
    LumoBus_Write(0xFF4D, 0x01);
    Code({0x10, 0x00});
    EXPECT_EQ(LumoCpu_Step(), 4u);
    EXPECT_EQ(core().pc, 0xC002);
    EXPECT_EQ(core().doubleSpeed, 0);
}

// ---- Reset and the run loop -----------------------------------------------------------------

TEST_F(LumoTest, ResetGivesEachHardwareItsStartRegisters) {
    struct Expected {
        bool colour;
        std::uint8_t a, f, b, c, d, e, h, l;
    };
    for (const Expected& x : {Expected{true, 0x11, 0x80, 0x00, 0x00, 0xFF, 0x56, 0x00, 0x00},
                              Expected{false, 0xFF, 0x00, 0x00, 0x13, 0x00, 0xC1, 0x84, 0x03}}) {
        SCOPED_TRACE(x.colour ? "colour" : "monochrome");
        LoadPlain(x.colour);
        const LumoCore& k = core();
        EXPECT_EQ(k.colour, x.colour ? 1 : 0);
        EXPECT_EQ(k.a, x.a);
        EXPECT_EQ(k.f, x.f);
        EXPECT_EQ(k.b, x.b);
        EXPECT_EQ(k.c, x.c);
        EXPECT_EQ(k.d, x.d);
        EXPECT_EQ(k.e, x.e);
        EXPECT_EQ(k.h, x.h);
        EXPECT_EQ(k.l, x.l);
        EXPECT_EQ(k.sp, 0xFFFE);
        EXPECT_EQ(k.pc, 0x0100);
        EXPECT_EQ(m().savedPc, 0x0100);
        EXPECT_EQ(k.missingBank, -1);
        EXPECT_EQ(m().io[0x40], 0x91);
        EXPECT_EQ(m().io[0x47], 0xFC);
        EXPECT_EQ(LumoBus_Read(0xFF0F), 0xE0);
        EXPECT_EQ(LumoBus_Read(0xFF41), 0x80);
        EXPECT_EQ(k.bgPalette[0] | k.bgPalette[1] << 8, 0x7FFF);
        EXPECT_EQ(k.objPalette[62] | k.objPalette[63] << 8, 0x0000);
        EXPECT_EQ(k.tvPalettes[3][1], 0x4B15);
        EXPECT_EQ(k.tvPlayers, 1);
        EXPECT_EQ(k.ready, 1);
    }
}

TEST_F(LumoTest, AnUnknownCartridgeRunsTheBuiltInStartProgramOfItsHardware) {
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        LumoAssembler rom;
        LumoAssembler::Header header;
        header.type = LumoType::kUnknown;
        header.colour = colour ? 0x80 : 0x00;
        rom.SetHeader(header);
        Load(rom.Build());
        EXPECT_EQ(m().cartFlags, 0u);
        EXPECT_EQ(core().pc, 0x0000);
        LumoCpu_Run(&m(), 10);
        EXPECT_EQ(m().savedPc, 0x0100) << "the start program ends at 0x0100";
        EXPECT_EQ(m().wram[0][0], colour ? kColourStartMark : kMonoStartMark);
        EXPECT_EQ(LumoBus_Read(0x0150), 0xFF) << "the start program covers only 0x0000..0x014F";
    }
}

TEST_F(LumoTest, RunStopsAtItsLineBudgetAndResetsForAnotherMachine) {
    LoadPlain();
    LumoCpu_Run(&m(), 154);
    EXPECT_EQ(core().linesDone, 154u);
    EXPECT_EQ(m().savedPc, 0x0150);
    EXPECT_EQ(core().framesSinceReset, 1u);

    LumoCpu_Run(&m(), 0);
    EXPECT_EQ(core().framesSinceReset, 1u) << "lines 0 only stores the PC";

    LumoMachine other{};
    other.cartFlags = m().cartFlags;
    other.romSize = m().romSize;
    other.romBanks = mBanks.data();
    other.romLoaded[0] = other.romLoaded[1] = 1;
    other.colourMode = 1;
    LumoCpu_Run(&other, 1);
    EXPECT_EQ(core().machine, &other);
    EXPECT_EQ(core().framesSinceReset, 1u) << "a fresh reset for the other machine";
}

TEST_F(LumoTest, RunEndsAfterTheIterationLimitWhenTheLinesNeverComeDue) {
    LoadPlain();
    LumoCpu_Run(&m(), 0xFFFFFFFF);
    // NOP and JP (20 cycles), then JR loops of 12 cycles each.
    const std::uint64_t cycles = 20 + (LUMO_RUN_ITERATION_LIMIT - 2) * 12ull;
    EXPECT_EQ(core().linesDone, cycles / 456);
}

// A 64 KiB cartridge without a mapper whose program at 0x0100 switches the LCD off and on again
// within 56 cycles, so that the LCD never completes a line: LDH (LCDC),A; LD A,0xFF; LDH (LCDC),A;
// LD A,0x01; then (with `count`) INC BC; JP back. With `doubleSpeed` it first switches to the
// colour hardware's double speed and clears BC.
std::vector<std::uint8_t> FlickeringLcdRom(std::uint8_t colour, bool doubleSpeed, bool count) {
    LumoAssembler rom(0x10000);
    LumoAssembler::Header header;
    header.type = LumoType::kRomOnly;
    header.romSize = 1;
    header.colour = colour;
    rom.SetHeader(header).Org(0x100);
    if (doubleSpeed) {
        rom.Bytes({0x3E, 0x01, 0xE0, 0x4D, 0x10, 0x00, 0x01, 0x00, 0x00}); // KEY1, STOP; LD BC,0
    }
    rom.Label("flicker").Bytes({0xE0, 0x40, 0x3E, 0xFF, 0xE0, 0x40, 0x3E, 0x01});
    if (count) {
        rom.Bytes({0x03});
    }
    rom.Bytes({0xC3}).Abs("flicker");
    return rom.Build();
}

TEST_F(LumoTest, ACallRunsOneFrameOfCyclesWhileTheLcdFlickers) {
    struct FlickerCase {
        const char* name;
        std::uint8_t colour;
        std::uint8_t tvType;
    };
    for (const FlickerCase& k :
         {FlickerCase{"monochrome, 60 Hz", 0x00, 1}, FlickerCase{"monochrome, 50 Hz", 0x00, 0},
          FlickerCase{"colour, 60 Hz", 0x80, 1}, FlickerCase{"colour, 50 Hz", 0xC0, 0}}) {
        SCOPED_TRACE(k.name);
        m().tvType = k.tvType;
        m().pictureAvailable = 0;
        Load(FlickeringLcdRom(k.colour, false, false));
        ASSERT_EQ(core().colour, k.colour != 0 ? 1 : 0);
        const std::uint32_t lines = k.tvType == 0 ? 184 : 154;
        for (int call = 0; call < 4; ++call) {
            LumoCpu_Run(&m(), lines);
            // The calls follow each other on the lines of time: each ends within an instruction of
            // where its last line does.
            EXPECT_GT(core().cycleTotal, lines * 456 - 16) << "call " << call;
            EXPECT_LE(core().cycleTotal, lines * 456 + 16) << "call " << call;
        }
        // A third of the time is LCD-off time, and it adds up to a frame across the switches.
        EXPECT_EQ(m().pictureAvailable, 1) << "the flickering LCD still ends its frames";
    }
}

TEST_F(LumoTest, ADoubleSpeedFrameRunsTwiceTheProcessorCycles) {
    Load(FlickeringLcdRom(0x80, true, true));
    LumoCpu_Run(&m(), 154);
    ASSERT_EQ(core().doubleSpeed, 1);
    // 64 processor cycles a turn of the loop: 140,448 cycles make 2,194 turns.
    const std::uint32_t turns = static_cast<std::uint32_t>(core().b) << 8 | core().c;
    EXPECT_GE(turns, 2193u);
    EXPECT_LE(turns, 2195u);
    EXPECT_LE(core().cycleTotal, 154u * 456 + 8);
}

// The LCD switched off and on in the middle of a line drops the line it was in, but not the call's
// time: the call still ends after its 154 lines of cycles. The next V-blank puts the calls back on
// the LCD's own lines.
TEST_F(LumoTest, AnLcdSwitchedOffAndOnMidLineKeepsTheCallsCycles) {
    LumoAssembler rom;
    rom.SetHeader({}).Org(0x150);
    // 4 x 200 turns of 16 cycles: past line 28, so that the LCD restarted there ends its frame in
    // the second call.
    rom.Bytes({0x0E, 0x04}).Label("outer").Bytes({0x06, 0xC8}).Label("wait").Bytes({0x05, 0x20}).Rel("wait");
    rom.Bytes({0x0D, 0x20}).Rel("outer");
    rom.Bytes({0xF0, 0x40, 0xE6, 0x7F, 0xE0, 0x40, 0x00, 0x00, 0xF6, 0x80, 0xE0, 0x40}); // LCD off, on
    rom.Label("loop").Bytes({0x18}).Rel("loop");
    Load(rom.Build());
    LumoCpu_Run(&m(), 154);
    EXPECT_LE(core().cycleTotal, 154u * 456 + 12);
    EXPECT_GT(core().lineCycles, 12u) << "the call ended where the LCD's line does not";
    LumoCpu_Run(&m(), 154); // the LCD's V-blank: back on its lines
    LumoCpu_Run(&m(), 154);
    EXPECT_GE(core().cycleTotal, 154u * 456 - 12);
    EXPECT_LE(core().cycleTotal, 154u * 456 + 12);
    EXPECT_LT(core().lineCycles, 12u);
}

// A 64 KiB cartridge with mapper 1: four banks.
LumoAssembler Mapper1Rom() {
    LumoAssembler rom(0x10000);
    LumoAssembler::Header header;
    header.type = LumoType::kMapper1;
    header.romSize = 1;
    rom.SetHeader(header);
    return rom;
}

TEST_F(LumoTest, ASwitchToAnUnloadedBankEndsTheCallUntilTheBankArrives) {
    LumoAssembler rom = Mapper1Rom();
    rom.Org(0x150)
        .Bytes({0x3E, 0x02, 0xEA, 0x00, 0x20}) // LD A,2; LD (0x2000),A
        .Label("after")
        .Bytes({0xFA, 0x00, 0x40}) // LD A,(0x4000)
        .Label("loop")
        .Bytes({0x18})
        .Rel("loop");
    rom.Org(0x8000).Bytes({0xB2});
    const std::vector<std::uint8_t> image = rom.Build();
    Load(image);
    m().romLoaded[2] = 0;
    LumoCpu_Run(&m(), 154);
    const std::uint16_t after = rom.AddressOf("after");
    EXPECT_EQ(m().savedPc, after) << "stops right after the switching instruction";
    EXPECT_EQ(core().missingBank, 2);
    EXPECT_EQ(m().wantedBank, 2);
    EXPECT_EQ(m().wantedBuffer, mBanks.data() + 2 * 0x4000);
    EXPECT_LT(core().linesDone, 154u);

    LumoCpu_Run(&m(), 154);
    EXPECT_EQ(m().savedPc, after) << "still missing: the call returns without running";

    m().romLoaded[2] = 1;
    LumoCpu_Run(&m(), 154);
    EXPECT_EQ(core().missingBank, -1);
    EXPECT_EQ(core().a, 0xB2);
    EXPECT_EQ(core().linesDone, 154u);
}

// A bank switched under the running code: the next instruction comes from the new bank, the ROM's
// through the mapper or work RAM's through SVBK.
TEST_F(LumoTest, CodeRunsOnFromTheBankSwitchedUnderIt) {
    LumoAssembler rom = Mapper1Rom();
    rom.Org(0x150).Bytes({0xC3, 0x00, 0x40});            // JP 0x4000
    rom.Org(0x4000).Bytes({0x3E, 0x02, 0xEA, 0x00, 0x20, // LD A,2; LD (0x2000),A
                           0x06, 0x11, 0x18, 0xFE});     // LD B,0x11; JR here
    rom.Org(0x8005).Bytes({0x06, 0x22, 0x18, 0xFE});     // bank 2: LD B,0x22; JR here
    Load(rom.Build());
    LumoCpu_Run(&m(), 2);
    EXPECT_EQ(core().romBank, 2u);
    EXPECT_EQ(core().b, 0x22) << "ROM bank";

    LoadPlain(true);
    const std::uint8_t bank1[] = {0x3E, 0x02, 0xE0, 0x70, 0x06, 0x11, 0x18, 0xFE}; // LDH (SVBK),A
    const std::uint8_t bank2[] = {0x06, 0x22, 0x18, 0xFE};
    std::memcpy(m().wram[1], bank1, sizeof bank1);
    std::memcpy(m().wram[2] + 4, bank2, sizeof bank2);
    core().pc = 0xD000;
    LumoCpu_Run(&m(), 2);
    EXPECT_EQ(core().wramBank, 2);
    EXPECT_EQ(core().b, 0x22) << "work RAM bank";
}

// ---- Public register access and the cheat writer -------------------------------------------

TEST_F(LumoTest, RegisterCodesReachRegistersAndMemoryAtHl) {
    LoadPlain();
    for (std::uint32_t code = 0; code < 8; ++code) {
        LumoCpu_SetReg8(code, static_cast<std::uint8_t>(0xC0 + code));
    }
    EXPECT_EQ(core().b, 0xC0);
    EXPECT_EQ(core().l, 0xC5);
    EXPECT_EQ(core().a, 0xC7);
    EXPECT_EQ(m().wram[0][0x4C5], 0xC6) << "code 6 is the memory at HL (0xC4C5)";
    EXPECT_EQ(LumoCpu_GetReg8(LUMO_REG_HL_MEMORY), 0xC6);
    LumoCpu_Alu(7, 0xC7);
    EXPECT_EQ(core().f, Z | N);
}

int sCheatCalls = 0;
std::int32_t sCheatSlot = -1;

void FakeApplyCodes(LumoCheatWriter writer, std::int32_t slot) {
    ++sCheatCalls;
    sCheatSlot = slot;
    writer(0xC123, 0x42);
    writer(0xD010, 0x77);
    writer(0xE000, 0x11); // outside work RAM: dropped
    writer(0x8000, 0x11);
}

TEST_F(LumoTest, CheatCodesOfTheMachinesSlotAreWrittenIntoWorkRamAtEveryFrameEnd) {
    sCheatCalls = 0;
    GameApplication application{};
    application.Cheats_ApplyLumoCodes = FakeApplyCodes;
    Game_InstallApplication(&application);
    LoadPlain(true);
    m().port = 2;
    LumoBus_Write(0xFF70, 3);
    LumoCpu_Run(&m(), 154 * 2);
    EXPECT_EQ(sCheatCalls, 2);
    EXPECT_EQ(sCheatSlot, 2);
    EXPECT_EQ(m().wram[0][0x123], 0x42);
    EXPECT_EQ(m().wram[3][0x010], 0x77);
    EXPECT_EQ(m().wram[0][0], 0) << "0xE000 is not a work RAM address for cheats";
    EXPECT_EQ(m().vram[0][0], 0);
}

} // namespace
} // namespace KorvaneTest
