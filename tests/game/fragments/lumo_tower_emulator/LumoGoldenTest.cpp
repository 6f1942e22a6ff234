// Whole-picture and whole-sound references: small handheld programs that keep the LCD and the sound
// busy (scrolling on every line, the window and both tile maps switched at odd moments, moving
// objects, video RAM rewritten while lines are drawn, palettes and sound registers written from a
// timer that drifts against the lines) run for a number of frames, and the frames and the samples
// they give are hashed. The hashes were taken from the straightforward line renderer and the
// sample-by-sample synthesiser; a faster path must give the same bytes.

#include "LumoFixture.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "support/LumoAssembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint64_t kFnvStart = 0xCBF29CE484222325ull;

std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        hash = (hash ^ p[i]) * 0x100000001B3ull;
    }
    return hash;
}

// A fixed sequence of pseudo-random bytes (a 32-bit linear congruential generator).
struct Sequence {
    std::uint32_t state;
    std::uint8_t Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    }
};

// A program's start: the header, a jump to each interrupt handler named, and at 0x150 the switch to
// the colour hardware's double speed when asked for (LD A,1; LDH (KEY1),A; STOP).
LumoAssembler Program(bool colour, bool doubleSpeed,
                      std::initializer_list<std::pair<std::uint16_t, const char*>> handlers) {
    LumoAssembler rom;
    LumoAssembler::Header header;
    header.colour = colour ? 0x80 : 0x00;
    rom.SetHeader(header);
    for (const auto& [vector, label] : handlers) {
        rom.Org(vector).Bytes({0xC3}).Abs(label);
    }
    rom.Org(0x150);
    if (doubleSpeed) {
        rom.Bytes({0x3E, 0x01, 0xE0, 0x4D, 0x10, 0x00});
    }
    return rom;
}

// ---- The picture -------------------------------------------------------------------------------

// Every H-blank moves SCX by 3 (and SCY by 5 every 16 lines); a timer every 720 cycles, which falls
// anywhere in a line, drawing positions included, sets BGP, OBP0, LCDC bits 0 and 2-6, WX and WY
// (and on the colour hardware writes both palette memories); V-blank moves the forty objects and
// copies them to OAM (and on the colour hardware starts an H-blank copy into the tile data); the
// main loop adds to every video RAM byte in turn, switching banks on the colour hardware.
std::vector<std::uint8_t> PictureRom(bool colour, bool doubleSpeed) {
    LumoAssembler rom = Program(colour, doubleSpeed, {{0x40, "vblank"}, {0x48, "stat"}, {0x50, "timer"}});
    rom.Bytes({
        0x3E, 0xE3, 0xE0, 0x40, // LCDC
        0x3E, 0xE4, 0xE0, 0x47, // BGP
        0x3E, 0xD2, 0xE0, 0x48, // OBP0
        0x3E, 0x1B, 0xE0, 0x49, // OBP1
        0x3E, 0x28, 0xE0, 0x4A, // WY 40
        0x3E, 0x57, 0xE0, 0x4B, // WX 87
        0x3E, 0xC1, 0xE0, 0x46, // the objects
        0x3E, 0x08, 0xE0, 0x41, // STAT: H-blank source
        0x3E, 0xD3, 0xE0, 0x06, // TMA: 45 ticks of 16 cycles
        0x3E, 0x05, 0xE0, 0x07, // TAC
        0x3E, 0x07, 0xE0, 0xFF, // IE: V-blank, STAT, timer
        0xFB, 0x21, 0x00, 0x80, // EI; HL 0x8000
    });
    rom.Label("loop").Bytes({0x7E, 0xC6, 0x35, 0x22, 0x7C, 0xFE, 0xA0, 0x20}).Rel("loop");
    rom.Bytes({0x26, 0x80}); // LD H,0x80
    if (colour) {
        rom.Bytes({0xF0, 0x4F, 0xEE, 0x01, 0xE0, 0x4F}); // the other video RAM bank
    }
    rom.Bytes({0x18}).Rel("loop");

    rom.Label("stat")
        .Bytes({0xF5, 0xF0, 0x43, 0xC6, 0x03, 0xE0, 0x43, 0xF0, 0x44, 0xE6, 0x0F, 0x20})
        .Rel("done");
    rom.Bytes({0xF0, 0x42, 0xC6, 0x05, 0xE0, 0x42});
    rom.Label("done").Bytes({0xF1, 0xD9});

    rom.Label("timer").Bytes({
        0xF5, 0xF0, 0x90, 0x3C, 0xE0, 0x90,             // counter += 1
        0xE0, 0x48, 0xEE, 0xE4, 0xE0, 0x47,             // OBP0, BGP
        0xF0, 0x90, 0xE6, 0x7D, 0xF6, 0x82, 0xE0, 0x40, // LCDC
        0xF0, 0x90, 0x07, 0x07, 0xE6, 0x7F, 0xE0, 0x4B, // WX
        0xF0, 0x90, 0x0F, 0xE6, 0x3F, 0xE0, 0x4A,       // WY
    });
    if (colour) {
        rom.Bytes({
            0xF0, 0x90, 0xF6, 0x80, 0xE0, 0x68, 0xF0, 0x90, 0xEE, 0x5A, 0xE0, 0x69, // BCPS, BCPD
            0xF0, 0x90, 0x0F, 0xF6, 0x80, 0xE0, 0x6A, 0xF0, 0x90, 0x2F, 0xE0, 0x6B, // OCPS, OCPD
        });
    }
    rom.Bytes({0xF1, 0xD9});

    rom.Label("vblank").Bytes({0xF5, 0xE5, 0xC5, 0x21, 0x01, 0xC1, 0x06, 0x28});
    rom.Label("objects").Bytes({
        0x7E, 0x80, 0x77,                   // X += B
        0x2D, 0x7E, 0x3C, 0x77, 0x2C,       // Y += 1
        0x2C, 0x2C, 0x2C, 0x2C, 0x05, 0x20, // the next entry
    });
    rom.Rel("objects");
    rom.Bytes({0x3E, 0xC1, 0xE0, 0x46});
    if (colour) {
        // Four H-blank blocks from 0x4000 into 0x8800.
        rom.Bytes({0x3E, 0x40, 0xE0, 0x51, 0xAF, 0xE0, 0x52, 0x3E, 0x08, 0xE0, 0x53, 0xAF, 0xE0, 0x54, 0x3E,
                   0x83, 0xE0, 0x55});
    }
    rom.Bytes({0xC1, 0xE1, 0xF1, 0xD9});

    Sequence bytes{0x1234};
    rom.Org(0x4000);
    std::vector<std::uint8_t> data(0x400);
    for (std::uint8_t& b : data) {
        b = bytes.Next();
    }
    rom.Bytes(data);
    return rom.Build();
}

struct PictureCase {
    const char* name;
    bool colour;
    bool doubleSpeed;
    std::uint64_t hash;
};

class LumoGoldenTest : public LumoTest {
  protected:
    // Tiles, maps and (colour) attributes of every kind; forty objects of both palettes, flipped
    // or not, some behind the background, in a table at 0xC100.
    // The machine after each of `frames` slices of the cartridge from filled memory, hashed: run as
    // slices, or each as the slice's loop turns would go one at a time.
    std::uint64_t FramesHash(const std::vector<std::uint8_t>& rom, int frames, bool oneByOne);

    void FillMemory() {
        std::memset(m().io, 0, sizeof m().io);
        std::memset(m().oam, 0, sizeof m().oam);
        std::memset(m().wram, 0, sizeof m().wram);
        Sequence bytes{0xBEEF};
        for (auto& bank : m().vram) {
            for (std::uint8_t& b : bank) {
                b = bytes.Next();
            }
        }
        for (std::uint32_t i = 0; i < 40; ++i) {
            std::uint8_t* entry = m().wram[0] + 0x100 + i * 4;
            entry[0] = static_cast<std::uint8_t>(bytes.Next() % 176);
            entry[1] = static_cast<std::uint8_t>(bytes.Next() % 176);
            entry[2] = bytes.Next();
            entry[3] = bytes.Next();
        }
    }
};

TEST_F(LumoGoldenTest, TheLcdGivesTheSameFramesAsThePlainRenderer) {
    const PictureCase cases[] = {
        {"monochrome", false, false, 0x1257B91DDBAE7756},
        {"colour", true, false, 0x75717983A2CF1866},
        {"colour at double speed", true, true, 0x3C06546A79BBC7FB},
    };
    for (const PictureCase& k : cases) {
        SCOPED_TRACE(k.name);
        FillMemory();
        Load(PictureRom(k.colour, k.doubleSpeed));
        std::uint64_t hash = kFnvStart;
        for (int frame = 0; frame < 12; ++frame) {
            LumoCpu_Run(mMachine.get(), 154);
            hash = k.colour ? Fnv(hash, core().frameColour, sizeof core().frameColour)
                            : Fnv(hash, core().frameShades, sizeof core().frameShades);
        }
        EXPECT_EQ(hash, k.hash) << std::hex << "0x" << hash;
    }
}

// ---- Time between instructions -----------------------------------------------------------------

// The hardware's time in odd combinations: the main loop halts, starts serial transfers and reads
// DIV, TIMA, LY and STAT into work RAM; the timer interrupt moves SCX and switches the timer between
// periods of 256 and 16,384 cycles; an LYC interrupt at a line that moves every frame turns the LCD
// off for a while every fourth time; serial and V-blank interrupts count.
std::vector<std::uint8_t> TimingRom(bool colour, bool doubleSpeed) {
    LumoAssembler rom =
        Program(colour, doubleSpeed, {{0x40, "vblank"}, {0x48, "stat"}, {0x50, "timer"}, {0x58, "serial"}});
    rom.Bytes({
        0x3E, 0x93, 0xE0, 0x40, 0x3E, 0xE4, 0xE0, 0x47, // LCDC, BGP
        0x3E, 0x40, 0xE0, 0x41, 0x3E, 0x64, 0xE0, 0x45, // STAT: LYC source; LYC 100
        0x3E, 0xF0, 0xE0, 0x06, 0x3E, 0x04, 0xE0, 0x07, // TMA, TAC
        0x3E, 0x0F, 0xE0, 0xFF, 0xFB,                   // IE, EI
        0x21, 0x00, 0xC2,                               // HL 0xC200
    });
    rom.Label("main").Bytes({
        0x3E, 0x81, 0xE0, 0x02, 0x76, 0x00, // a serial transfer; HALT
        0xF0, 0x04, 0x22, 0xF0, 0x05, 0x22, // DIV, TIMA
        0xF0, 0x44, 0x22, 0xF0, 0x41, 0x22, // LY, STAT
        0x7C, 0xFE, 0xD0, 0x20,
    });
    rom.Rel("main").Bytes({0x26, 0xC2, 0x18}).Rel("main");

    rom.Label("stat").Bytes({0xF5, 0xF0, 0x91, 0x3C, 0xE0, 0x91, 0xE6, 0x03, 0x20}).Rel("next");
    rom.Bytes({0xF0, 0x40, 0xE6, 0x7F, 0xE0, 0x40, 0x3E, 0xC8}); // LCD off for 200 turns of a loop
    rom.Label("wait").Bytes({0x3D, 0x20}).Rel("wait");
    rom.Bytes({0xF0, 0x40, 0xF6, 0x80, 0xE0, 0x40});
    rom.Label("next").Bytes({0xF0, 0x45, 0xC6, 0x25, 0xFE, 0x90, 0x38}).Rel("keep");
    rom.Bytes({0xD6, 0x90});
    rom.Label("keep").Bytes({0xE0, 0x45, 0xF1, 0xD9});

    rom.Label("timer").Bytes({0xF5, 0xF0, 0x43, 0xC6, 0x07, 0xE0, 0x43,       // SCX += 7
                              0xF0, 0x07, 0xEE, 0x01, 0xF6, 0x04, 0xE0, 0x07, // the other period
                              0xF1, 0xD9});
    rom.Label("serial").Bytes({0xF5, 0xF0, 0x93, 0x3C, 0xE0, 0x93, 0xF1, 0xD9});
    rom.Label("vblank").Bytes({0xF5, 0xF0, 0x42, 0x3C, 0xE0, 0x42, 0xF1, 0xD9});
    return rom.Build();
}

// Everything of the machine the processor and its hardware leave behind.
std::uint64_t MachineHash(const LumoCore& core, const LumoMachine& machine) {
    std::uint64_t hash = Fnv(kFnvStart, machine.io, sizeof machine.io);
    hash = Fnv(hash, machine.wram, sizeof machine.wram);
    hash = Fnv(hash, machine.vram, sizeof machine.vram);
    hash = core.colour != 0 ? Fnv(hash, core.frameColour, sizeof core.frameColour)
                            : Fnv(hash, core.frameShades, sizeof core.frameShades);
    const std::uint32_t state[] = {core.a,
                                   core.f,
                                   core.b,
                                   core.c,
                                   core.d,
                                   core.e,
                                   core.h,
                                   core.l,
                                   core.sp,
                                   core.pc,
                                   core.divider,
                                   core.timerAccumulator,
                                   core.lineCycles,
                                   core.windowLine,
                                   core.linesSinceFrame,
                                   core.linesDone,
                                   core.cycleTotal,
                                   core.serialAccumulator,
                                   static_cast<std::uint32_t>(core.ime),
                                   static_cast<std::uint32_t>(core.halted)};
    return Fnv(hash, state, sizeof state);
}

std::uint64_t LumoGoldenTest::FramesHash(const std::vector<std::uint8_t>& rom, int frames, bool oneByOne) {
    std::uint64_t hash = kFnvStart;
    FillMemory();
    Load(rom);
    for (int frame = 0; frame < frames; ++frame) {
        if (oneByOne) {
            core().linesDone = 0;
            core().cycleTotal = 0;
            while (core().linesDone < 154) {
                LumoCpu_Step();
            }
            m().savedPc = core().pc;
        } else {
            LumoCpu_Run(mMachine.get(), 154);
        }
        const std::uint64_t machine = MachineHash(core(), m());
        hash = Fnv(hash, &machine, sizeof machine);
    }
    return hash;
}

TEST_F(LumoGoldenTest, ASliceRunsAsItsInstructionsOneByOne) {
    const PictureCase cases[] = {
        {"monochrome", false, false, 0},
        {"colour at double speed", true, true, 0},
    };
    for (const PictureCase& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<std::uint8_t> rom = TimingRom(k.colour, k.doubleSpeed);
        const std::uint64_t sliced = FramesHash(rom, 20, false);
        // The same frames, each as the slice's loop turns would go one at a time.
        const std::uint64_t stepped = FramesHash(rom, 20, true);
        EXPECT_EQ(sliced, stepped);
        EXPECT_NE(m().io[0x93], 0) << "serial transfers completed";
    }
}

// A line is drawn after its drawing position, at the next catch-up: a program that keeps writing
// the scroll, a palette, the window's place, video RAM and OAM, and reads nothing that catches up,
// must leave the frames that its instructions one at a time leave.
TEST_F(LumoGoldenTest, EveryLineShowsTheVideoStateAtItsDrawing) {
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        LumoAssembler rom = Program(colour, false, {});
        rom.Bytes({0x3E, 0xF3, 0xE0, 0x40,              // LCDC: window, objects, background
                   0x21, 0x00, 0x80, 0x11, 0x00, 0xFE}) // HL 0x8000, DE 0xFE00
            .Label("main")
            .Bytes({0x3C, 0xE0, 0x43, 0xE0, 0x47, 0xE0, 0x4B, 0xE0, 0x69, // SCX, BGP, WX, BCPD
                    0x22, 0x12, 0x1C, 0x47,                               // (HL+), (DE), E
                    0x7C, 0xE6, 0x97, 0x67, 0x78, 0x18})                  // HL inside the tiles
            .Rel("main");
        const std::vector<std::uint8_t> image = rom.Build();
        EXPECT_EQ(FramesHash(image, 3, false), FramesHash(image, 3, true));
    }
}

// The timer's overflows stop the processor without the LCD, which catches up later: a program whose
// timer, taken as an interrupt or only polled in IF, moves the scroll and the palette and rewrites
// the tile map at points that drift against the lines must leave the frames and the machine that
// its instructions one at a time leave.
TEST_F(LumoGoldenTest, TheTimerKeepsTimeWithTheLcdWithAndWithoutItsInterrupt) {
    struct TimerCase {
        const char* name;
        bool colour;
        bool doubleSpeed;
        bool interrupt;
    };
    const TimerCase cases[] = {
        {"monochrome, interrupt", false, false, true},
        {"monochrome, polled", false, false, false},
        {"colour at double speed, interrupt", true, true, true},
        {"colour at double speed, polled", true, true, false},
    };
    for (const TimerCase& k : cases) {
        SCOPED_TRACE(k.name);
        LumoAssembler rom = Program(k.colour, k.doubleSpeed, {{0x50, "timer"}});
        rom.Bytes({0x3E, 0xF3,
                   0xE0, 0x40, // LCDC: window, objects, background
                   0x3E, 0xE4,
                   0xE0, 0x06,
                   0xE0, 0x05, // TMA, TIMA: 28 steps
                   0x3E, 0x05,
                   0xE0, 0x07, // TAC: a step every 16 cycles
                   0x3E, k.interrupt ? std::uint8_t{0x04} : std::uint8_t{0x00},
                   0xE0, 0xFF,
                   0xFB, // IE, EI
                   0x21, 0x00,
                   0x98}); // HL: the tile map
        rom.Label("main");
        if (k.interrupt) {
            rom.Bytes({0x04, 0x18}).Rel("main"); // INC B
        } else {
            rom.Bytes({0xF0, 0x0F, 0xE6, 0x04, 0x28}).Rel("main"); // until IF's timer bit
            rom.Bytes({0xAF, 0xE0, 0x0F, 0xCD}).Abs("tick").Bytes({0x18}).Rel("main");
        }
        rom.Label("timer").Bytes({0xF5, 0xCD}).Abs("tick").Bytes({0xF1, 0xD9});
        rom.Label("tick").Bytes({0xF0, 0x43, 0xC6, 0x03, 0xE0, 0x43, 0xE0, 0x47, // SCX += 3, BGP
                                 0x22, 0x7C, 0xE6, 0x9B, 0x67, 0xC9});           // (HL+) in the map
        const std::vector<std::uint8_t> image = rom.Build();
        EXPECT_EQ(FramesHash(image, 3, false), FramesHash(image, 3, true));
        EXPECT_NE(m().io[0x43], 0) << "the timer ticked";
    }
}

// ---- The sound ---------------------------------------------------------------------------------

// A timer interrupt writes the next two (register, value) pairs of a table at 0x1000..0x1FFF to
// 0xFF00 + register; the table wraps.
std::vector<std::uint8_t> SoundRom(bool colour, bool doubleSpeed, const std::vector<std::uint8_t>& table) {
    LumoAssembler rom = Program(colour, doubleSpeed, {{0x50, "timer"}});
    rom.Bytes({
        0x3E, 0x80, 0xE0, 0x26, 0x3E, 0x77, 0xE0, 0x24, 0x3E, 0xFF, 0xE0, 0x25, // on, mixer
        0x3E, 0x00, 0xE0, 0x92, 0x3E, 0x10, 0xE0, 0x93,                         // table pointer
        0x3E, 0x9F, 0xE0, 0x06, 0x3E, 0x05, 0xE0, 0x07,                         // timer: 97 ticks
        0x3E, 0x04, 0xE0, 0xFF, 0xFB,                                           // IE, EI
    });
    rom.Label("loop").Bytes({0x18}).Rel("loop");
    rom.Label("timer").Bytes({
        0xF5, 0xC5, 0xE5,                   // PUSH AF, BC, HL
        0xF0, 0x92, 0x6F, 0xF0, 0x93, 0x67, // HL = the pointer
        0x2A, 0x4F, 0x2A, 0xE2,             // LD A,(HL+); LD C,A; LD A,(HL+); LDH (C),A
        0x2A, 0x4F, 0x2A, 0xE2,             // the second pair
        0x7C, 0xFE, 0x20, 0x20,             // past the table?
    });
    rom.Rel("keep").Bytes({0x26, 0x10});
    rom.Label("keep").Bytes({0x7D, 0xE0, 0x92, 0x7C, 0xE0, 0x93, 0xE1, 0xC1, 0xF1, 0xD9});
    rom.Org(0x1000).Bytes(table);
    return rom.Build();
}

// Writes of every sound register: mostly new frequencies and settings of notes that go on sounding
// (triggers are rare, so that envelopes, lengths, sweeps and the wave's fade run their course),
// wave memory, the mixer, the timer's reload so that the writes drift against the frames, and once
// the sound switched off and on.
std::vector<std::uint8_t> SoundTable() {
    Sequence random{0x5EED};
    std::vector<std::uint8_t> table;
    auto put = [&](std::uint8_t reg, std::uint8_t value) {
        table.push_back(reg);
        table.push_back(value);
    };
    while (table.size() < 0x1000) {
        if (table.size() == 0x800) {
            put(0x26, 0x00);
            put(0x26, 0x80);
        }
        const std::uint8_t pick = random.Next();
        const std::uint8_t value = random.Next();
        const std::uint8_t channel = random.Next() % 3;
        const std::uint8_t frequencyLow[3] = {0x13, 0x18, 0x1D};
        const std::uint8_t frequencyHigh[3] = {0x14, 0x19, 0x1E};
        const std::uint8_t envelopes[3] = {0x12, 0x17, 0x21};
        const std::uint8_t wave[3] = {0x1A, 0x1B, 0x1C};
        if (pick < 90) {
            put(frequencyLow[channel], value);
        } else if (pick < 94) {
            put(frequencyHigh[channel], static_cast<std::uint8_t>(value | 0x80));
        } else if (pick < 96) {
            put(0x23, static_cast<std::uint8_t>(value | 0x80));
        } else if (pick < 116) {
            // Envelope steps of one or two frames, mostly.
            put(envelopes[channel], static_cast<std::uint8_t>((value & 0xF8) | ((value & 7) % 3)));
        } else if (pick < 122) {
            put(0x10, value);
        } else if (pick < 137) {
            put(channel == 0 ? 0x11 : channel == 1 ? 0x16 : 0x20, value);
        } else if (pick < 152) {
            put(wave[channel],
                channel == 0 && value >= 0x40 ? static_cast<std::uint8_t>(value | 0x80) : value);
        } else if (pick < 167) {
            put(0x22, value);
        } else if (pick < 192) {
            put(static_cast<std::uint8_t>(0x30 + (value & 15)), random.Next());
        } else if (pick < 210) {
            put(channel == 0 ? 0x24 : 0x25, value);
        } else if (pick < 220) {
            put(0x06, static_cast<std::uint8_t>(0x80 | (value & 0x70)));
        } else {
            put(frequencyHigh[channel], static_cast<std::uint8_t>(value & 0x7F));
        }
    }
    table.resize(0x1000);
    return table;
}

// The handheld sound stream: the buffers it is handed, hashed, and a backlog that changes from
// frame to frame so that the buffers take every size the step allows.
struct Stream {
    std::uint64_t hash = kFnvStart;
    std::uint32_t buffers = 0;
    std::uint32_t frames = 0;
    std::uint32_t sounding = 0;
    std::uint32_t held = 0;
};
Stream gGoldenStream;

void HashBuffer(const void* pcm, uint32_t bytes) {
    gGoldenStream.hash = Fnv(gGoldenStream.hash, pcm, bytes);
    ++gGoldenStream.buffers;
    gGoldenStream.frames += bytes / 4;
    const auto* samples = static_cast<const std::int16_t*>(pcm);
    for (uint32_t i = 0; i < bytes / 4; ++i) {
        gGoldenStream.sounding += samples[i * 2] != 0 && samples[i * 2 + 1] != 0 ? 1 : 0;
    }
}
uint32_t Held() {
    return gGoldenStream.held;
}

struct SoundCase {
    const char* name;
    std::uint32_t tvType;
    bool colour;
    bool doubleSpeed;
    std::uint64_t hash;
};

TEST_F(LumoGoldenTest, TheSoundGivesTheSameSamplesAsThePlainSynthesiser) {
    std::vector<std::uint8_t> noise(LUMO_APU_NOISE_TABLE_BYTES);
    Sequence bytes{0xCAFE};
    for (std::uint8_t& b : noise) {
        b = bytes.Next();
    }
    const std::vector<std::uint8_t> table = SoundTable();
    const SoundCase cases[] = {
        {"60 Hz, monochrome", 1, false, false, 0x27F36CC1979515D4},
        {"50 Hz, colour at double speed", 0, true, true, 0x151C2B0A295B6C42},
    };
    for (const SoundCase& k : cases) {
        SCOPED_TRACE(k.name);
        gGoldenStream = Stream{};
        GameApplication application{};
        application.Port_QueueLumoAudio = HashBuffer;
        application.Port_GetLumoAudioPending = Held;
        Game_InstallApplication(&application);
        m().tvType = static_cast<std::uint8_t>(k.tvType);
        LumoApu_Init(k.tvType);
        LumoApu_Start(noise.data(), k.tvType);
        LumoApu_SetClockScale(0);
        Load(SoundRom(k.colour, k.doubleSpeed, table));
        const std::uint32_t lines = k.tvType == 0 ? 184 : 154;
        for (std::uint32_t frame = 0; frame < 40; ++frame) {
            gGoldenStream.held = (frame * 211) % 1400;
            LumoCpu_Run(mMachine.get(), lines);
            LumoApu_PostFrame();
        }
        EXPECT_EQ(gGoldenStream.buffers, 40u);
        EXPECT_GT(gGoldenStream.sounding, gGoldenStream.frames / 4) << "the program keeps the sound busy";
        EXPECT_EQ(gGoldenStream.hash, k.hash) << std::hex << "0x" << gGoldenStream.hash;
    }
}

} // namespace
} // namespace KorvaneTest
