/*
 * Checks the handheld's I/O registers from the program's side: values go in through the bus, time
 * passes by an exact number of cycles, and the register is read back through the bus. Where a read
 * can't show the stored value, the tests look into the machine or the core as well. Most cases
 * stop one cycle short of an event and then take the last cycle, which pins down the exact moment.
 * Expected bytes include the bits that read as 1 whatever was written, such as the top three of
 * the interrupt flags.
 */
#include "LumoFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace KorvaneTest {
namespace {

// Console controller buttons as the frame runner hands them over.
constexpr std::uint16_t kPadA = 0x8000, kPadSelect = 0x2000, kPadStart = 0x1000, kPadDown = 0x0400,
                        kPadRight = 0x0100;

// A select line that is low picks its group, and a pressed key reads as 0. For Down with 0x20
// selected, the fixed bits 0xC0, the select bit 0x20 and a low nibble of 0111 give 0xE7. With both
// lines high the nibble is the inverted player id: 2 gives 1101, so 0xFD.
TEST_F(LumoTest, JoypadReadsTheSelectedNibbleOfTheKeyWordInverted) {
    LoadPlain();
    struct Case {
        const char* name;
        std::uint8_t select;
        std::uint16_t runnerKeys;
        std::uint8_t playerId;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"directions: down", 0x20, kPadDown, 0, 0xE7},
        {"directions: down and right", 0x20, kPadDown | kPadRight, 0, 0xE6},
        {"buttons: A", 0x10, kPadA, 0, 0xDE},
        {"buttons: Start and Select", 0x10, kPadStart | kPadSelect, 0, 0xD3},
        {"buttons ignore directions", 0x10, kPadDown, 0, 0xDF},
        {"both lines high: player id", 0x30, kPadA | kPadDown, 2, 0xFD},
        {"both lines low: bits 0-3", 0x00, kPadA | kPadDown, 0, 0xCF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        m().runnerKeys = k.runnerKeys;
        m().tvPlayerId = k.playerId;
        // The keys set above reach the register only through this run. The loaded program just
        // jumps to itself, so it leaves the joypad register alone.
        LumoCpu_Run(&m(), 1); // builds the key word
        // 0xCF sets all bits but the two select lines, so the next check fails if a write stores
        // more than those.
        LumoBus_Write(0xFF00, static_cast<std::uint8_t>(k.select | 0xCF));
        EXPECT_EQ(m().io[0x00], k.select) << "only the select lines are stored";
        EXPECT_EQ(LumoBus_Read(0xFF00), k.expected);
    }
}

// The register shows the high byte of a 16-bit count. The first 1000 cycles leave 0xE8 in the low
// byte: if the write cleared the high byte alone, 255 more cycles would carry into it and read
// 0x01 too early.
TEST_F(LumoTest, DividerCountsProcessorCyclesAndClearsOnAnyWrite) {
    LoadPlain();
    LumoIo_AdvanceTimers(1000);
    LumoBus_Write(0xFF04, 0x55);
    EXPECT_EQ(LumoBus_Read(0xFF04), 0x00);
    LumoIo_AdvanceTimers(255);
    EXPECT_EQ(LumoBus_Read(0xFF04), 0x00);
    LumoIo_AdvanceTimers(1);
    EXPECT_EQ(LumoBus_Read(0xFF04), 0x01);
    // The count stands at 0x0100 here, so adding 0xFF00 brings it to exactly 0x10000, which is 0
    // in 16 bits.
    LumoIo_AdvanceTimers(0xFF00);
    EXPECT_EQ(LumoBus_Read(0xFF04), 0x00) << "wraps at 16 bits";
}

TEST_F(LumoTest, TimerCountsAtEachPeriodAndReloadsWithAnInterrupt) {
    LoadPlain();
    for (const auto& [tac, period] : {std::pair{0x04, 1024u}, {0x05, 16u}, {0x06, 64u}, {0x07, 256u}}) {
        SCOPED_TRACE(tac);
        LumoBus_Write(0xFF07, static_cast<std::uint8_t>(tac));
        LumoBus_Write(0xFF05, 0x00);
        // Cycles left over from the previous period would make the first step come early.
        core().timerAccumulator = 0;
        LumoIo_AdvanceTimers(period - 1);
        EXPECT_EQ(LumoBus_Read(0xFF05), 0x00);
        LumoIo_AdvanceTimers(1);
        EXPECT_EQ(LumoBus_Read(0xFF05), 0x01);
        EXPECT_EQ(LumoBus_Read(0xFF07), 0xF8 | tac);
    }
    // TIMA still holds the 1 from the last period, and 4096 cycles would have moved it at any of
    // the four rates.
    LumoBus_Write(0xFF07, 0x01);
    LumoIo_AdvanceTimers(4096);
    EXPECT_EQ(LumoBus_Read(0xFF05), 0x01) << "stopped while TAC bit 2 is clear";

    LumoBus_Write(0xFF0F, 0x00);
    LumoBus_Write(0xFF05, 0xFF);
    LumoBus_Write(0xFF06, 0x80);
    LumoBus_Write(0xFF07, 0x05);
    core().timerAccumulator = 0;
    // One step of 16 cycles takes TIMA from 0xFF past its end: it restarts from TMA's 0x80, not
    // from 0, and sets interrupt flag bit 2, read as 0xE0 + 0x04.
    LumoIo_AdvanceTimers(16);
    EXPECT_EQ(LumoBus_Read(0xFF05), 0x80);
    EXPECT_EQ(LumoBus_Read(0xFF0F), 0xE4);
}

// A transfer shifts eight bits at 512 cycles each, 4096 in all. With no partner the line reads as
// ones, so the data byte ends as 0xFF; bit 7 of the control register clears and interrupt flag bit
// 3 is set.
TEST_F(LumoTest, SerialTransfersWithTheInternalClockCompleteWithNoPartner) {
    LoadPlain();
    LumoBus_Write(0xFF01, 0x42);
    LumoBus_Write(0xFF0F, 0x00);
    LumoBus_Write(0xFF02, 0x81);
    LumoIo_AdvanceTimers(4000);
    LumoBus_Write(0xFF02, 0x81); // restarts the count
    // Had the 4000 cycles before the second start still counted, the transfer would have ended 96
    // cycles into this step.
    LumoIo_AdvanceTimers(4095);
    EXPECT_EQ(LumoBus_Read(0xFF01), 0x42);
    EXPECT_EQ(LumoBus_Read(0xFF02), 0xFF);
    LumoIo_AdvanceTimers(1);
    EXPECT_EQ(LumoBus_Read(0xFF01), 0xFF);
    EXPECT_EQ(LumoBus_Read(0xFF02), 0x7F);
    EXPECT_EQ(LumoBus_Read(0xFF0F), 0xE8);

    LumoBus_Write(0xFF0F, 0x00);
    LumoBus_Write(0xFF02, 0x80);
    LumoIo_AdvanceTimers(100000);
    EXPECT_EQ(LumoBus_Read(0xFF02), 0xFE) << "an external clock never completes";
    EXPECT_EQ(LumoBus_Read(0xFF0F), 0xE0);
}

TEST_F(LumoTest, ColourOnlyRegistersDoNothingOnTheMonochromeHardware) {
    struct Case {
        std::uint16_t address;
        std::uint8_t write;
        std::uint8_t colourRead;
    };
    // The colour values show which bits are kept: the speed register still reads bit 7 as 0,
    // because asking for a switch doesn't perform it, and 0x0B written to the work RAM bank
    // register selects bank 3, its low three bits.
    const Case cases[] = {
        {0xFF4D, 0xFF, 0x7F}, {0xFF4F, 0xFF, 0xFF}, {0xFF70, 0x0B, 0xFB}, {0xFF68, 0xFF, 0xFF}};
    // Colour goes first on purpose of the check: it leaves banks 3 and 1 selected, and the
    // monochrome pass must find 1 and 0 again after its own load.
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        LoadPlain(colour);
        for (const Case& k : cases) {
            LumoBus_Write(k.address, k.write);
            EXPECT_EQ(LumoBus_Read(k.address), colour ? k.colourRead : 0xFF) << std::hex << k.address;
        }
        EXPECT_EQ(core().wramBank, colour ? 3 : 1);
        EXPECT_EQ(core().vramBank, colour ? 1 : 0);
        EXPECT_EQ(m().io[0x4D] & 1, colour ? 1 : 0);
        EXPECT_EQ(LumoBus_Read(0xFF4B), 0x00) << "WX reads on both";
    }
}

TEST_F(LumoTest, SoundRegistersReadThroughTheirMasksAndStampWritesWithTheCallsCycles) {
    LoadPlain();
    const std::pair<std::uint16_t, std::uint8_t> masks[] = {
        {0xFF10, 0x80}, {0xFF11, 0x3F}, {0xFF12, 0x00}, {0xFF13, 0xFF}, {0xFF14, 0xBF}, {0xFF1A, 0x7F},
        {0xFF1C, 0x9F}, {0xFF20, 0xFF}, {0xFF21, 0x00}, {0xFF23, 0xBF}, {0xFF24, 0x00}, {0xFF2F, 0xFF},
    };
    // Writing 0 leaves just the bits that read as 1 regardless of the value, so each read gives
    // the register's mask itself.
    for (const auto& [address, mask] : masks) {
        LumoBus_Write(address, 0x00);
        EXPECT_EQ(LumoBus_Read(address), mask) << std::hex << address;
    }
    LumoBus_Write(0xFF30, 0x5A);
    EXPECT_EQ(LumoBus_Read(0xFF30), 0x5A) << "wave RAM reads plainly";

    core().cycleTotal = 400;
    m().soundTimeBase = 20;
    // At speed 1 the stamp is 400 / 4 + 20 = 120. Double speed halves the whole sum, base
    // included, to 60, and a factor of 0 counts as 1.
    for (const auto& [speed, stamp] : {std::pair{1, 120u}, {2, 60u}, {0, 120u}}) {
        m().speedFactor = static_cast<std::uint8_t>(speed);
        EXPECT_EQ(LumoIo_SoundTimeStamp(), stamp) << "speed " << speed;
    }
}

TEST_F(LumoTest, SoundRegistersReadAsTheSoundHoldsThemOnAndOff) {
    LoadPlain();
    LumoApu_Start(nullptr, 1);
    LumoBus_Write(0xFF26, 0x80);
    LumoBus_Write(0xFF12, 0xF3);
    LumoBus_Write(0xFF25, 0x0F);
    // Reads back 0x0F and adds the high nibble; a stale read would lose the low one and give
    // something other than 0xFF.
    LumoBus_Write(0xFF25, LumoBus_Read(0xFF25) | 0xF0);
    EXPECT_EQ(LumoBus_Read(0xFF12), 0xF3) << "a write reads back before the sound renders it";
    EXPECT_EQ(LumoBus_Read(0xFF25), 0xFF) << "so a read-modify-write keeps what was written";

    // Switching the sound off clears its channel registers at once; they ignore writes until it is
    // on again, while the mixer and the wave memory still take them.
    LumoBus_Write(0xFF26, 0x00);
    const std::pair<std::uint16_t, std::uint8_t> cleared[] = {
        {0xFF10, 0x80}, {0xFF11, 0x3F}, {0xFF12, 0x00}, {0xFF14, 0xBF}, {0xFF17, 0x00}, {0xFF23, 0xBF},
    };
    for (const auto& [address, mask] : cleared) {
        EXPECT_EQ(LumoBus_Read(address), mask) << std::hex << address;
    }
    EXPECT_EQ(LumoBus_Read(0xFF26) & 0x0F, 0x00) << "every channel reads off";
    LumoBus_Write(0xFF12, 0xF0);
    LumoBus_Write(0xFF24, 0x55);
    LumoBus_Write(0xFF30, 0xAB);
    EXPECT_EQ(LumoBus_Read(0xFF12), 0x00) << "ignored while off";
    EXPECT_EQ(LumoBus_Read(0xFF24), 0x55);
    EXPECT_EQ(LumoBus_Read(0xFF30), 0xAB);

    LumoBus_Write(0xFF26, 0x80);
    // The same value sent while the sound was off was dropped, so it has to be written again.
    LumoBus_Write(0xFF12, 0xF0);
    EXPECT_EQ(LumoBus_Read(0xFF12), 0xF0);
    // Until here the value read back was a write still waiting to be rendered; afterwards the bus
    // and the sound's own status must agree on it.
    LumoApu_Render(800, nullptr);
    EXPECT_EQ(LumoBus_Read(0xFF12), 0xF0) << "the same after the render";
    EXPECT_EQ(LumoApu_ReadStatus(0xFF12), 0xF0);
}

// The upper three bits aren't stored but read as 1, so 0x1F reads as 0xFF. A write replaces the
// flags instead of adding to them: 0x04 after 0x1F leaves 0x04, read as 0xE4.
TEST_F(LumoTest, InterruptFlagsKeepFiveBits) {
    LoadPlain();
    LumoBus_Write(0xFF0F, 0xFF);
    EXPECT_EQ(m().io[0x0F], 0x1F);
    EXPECT_EQ(LumoBus_Read(0xFF0F), 0xFF);
    LumoBus_Write(0xFF0F, 0x04);
    EXPECT_EQ(LumoBus_Read(0xFF0F), 0xE4);
}

} // namespace
} // namespace KorvaneTest
