/*
 * Checks the handheld's memory bus by writing at cartridge, RAM and register addresses, then
 * reading the bus back or looking into the emulated machine's state. The mapper tests use
 * cartridge images whose banks carry their own numbers, so a read at 0x4000 tells which bank is
 * mapped. The clock tests set the running clock and the retrace counters by hand and step them, on
 * a cartridge whose RAM is enabled first because clock writes depend on that. The last test reads
 * the tower's tables with the game ROM present and then without it.
 */
#include "LumoFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "support/LumoAssembler.h"

#include "port/runtime/RomImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

// A cartridge whose every bank starts with its own number.
std::vector<std::uint8_t> Cartridge(std::uint8_t type, std::uint8_t romCode, std::uint8_t ramCode = 0) {
    LumoAssembler rom(static_cast<std::size_t>(0x8000) << romCode);
    LumoAssembler::Header header;
    header.type = type;
    header.romSize = romCode;
    header.ramSize = ramCode;
    rom.SetHeader(header);
    std::vector<std::uint8_t> image = rom.Build();
    // Bank 0 is left as Build made it. The largest image here, size code 6, has 128 banks, so
    // every number fits in a byte.
    for (std::size_t bank = 1; bank < image.size() / 0x4000; ++bank) {
        image[bank * 0x4000] = static_cast<std::uint8_t>(bank);
    }
    return image;
}

class LumoBusTest : public LumoTest {
  protected:
    // The order counts, since a later write can replace a bank or combine with the bits set before
    // it.
    void Write(const Writes& writes) {
        for (const auto& [address, value] : writes) {
            LumoBus_Write(address, value);
        }
    }
};

TEST_F(LumoBusTest, MapperWritesSelectTheBanksOfTheirTable) {
    struct Case {
        const char* name;
        std::uint8_t type;
        std::uint8_t romCode;
        Writes writes;
        std::uint32_t bank;
    };
    // Mapper 1 joins two registers in mode 0: 1 << 5 | 2 = 0x22. The result is cut to the banks
    // present, so with four banks 0x27 & 3 = 3. It also keeps five bits of the low register, so
    // 0x20 counts as 0 and gives bank 1. Mapper 5 has no such rule for 0, and 0x85 among 128 banks
    // is 0x05.
    const Case cases[] = {
        {"no mapper ignores writes", LumoType::kRomOnly, 0, {{0x2000, 0x01}, {0x4000, 0x01}}, 1},
        {"1: bank 0 gives 1", LumoType::kMapper1, 6, {{0x2000, 0x03}, {0x2000, 0x00}}, 1},
        {"1: 0x20 gives 1", LumoType::kMapper1, 6, {{0x2000, 0x03}, {0x2000, 0x20}}, 1},
        {"1: upper bits in mode 0", LumoType::kMapper1, 6, {{0x4000, 0x01}, {0x2000, 0x02}}, 0x22},
        {"1: upper bits masked", LumoType::kMapper1, 1, {{0x4000, 0x01}, {0x2000, 0x07}}, 3},
        {"1: mode 1 drops upper bits",
         LumoType::kMapper1,
         6,
         {{0x6000, 0x01}, {0x4000, 0x01}, {0x2000, 0x02}},
         2},
        {"2: low four bits", LumoType::kMapper2, 3, {{0x2100, 0x1F}}, 0x0F},
        {"2: bank 0 gives 1", LumoType::kMapper2, 3, {{0x2000, 0x05}, {0x3FFF, 0x00}}, 1},
        {"2: other ranges ignored",
         LumoType::kMapper2,
         3,
         {{0x0000, 0x05}, {0x4000, 0x05}, {0x6000, 0x05}},
         1},
        {"3: seven bits", LumoType::kMapper3, 6, {{0x2000, 0xFF}}, 0x7F},
        {"3: bank 0 gives 1", LumoType::kMapper3, 6, {{0x2000, 0x05}, {0x2000, 0x00}}, 1},
        {"5: bank 0 allowed", LumoType::kMapper5, 6, {{0x2000, 0x00}}, 0},
        {"5: masked", LumoType::kMapper5, 6, {{0x2FFF, 0x85}}, 0x05},
        {"5: ninth bit ignored", LumoType::kMapper5, 6, {{0x2000, 0x04}, {0x3000, 0x01}}, 0x04},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new load for each case, so that none starts from the bank the case before it selected.
        Load(Cartridge(k.type, k.romCode));
        Write(k.writes);
        EXPECT_EQ(core().romBank, k.bank);
        EXPECT_EQ(LumoBus_Read(0x4000), mBanks[k.bank * 0x4000]) << "the 0x4000 window follows";
        EXPECT_EQ(LumoBus_Read(0x0000), mBanks[0]) << "bank 0 stays at 0x0000";
        EXPECT_EQ(core().missingBank, -1);
    }
}

TEST_F(LumoBusTest, ASwitchToTheCurrentBankRecordsNothingAgain) {
    Load(Cartridge(LumoType::kMapper1, 1));
    // Marks bank 2 as not loaded, so that selecting it is recorded as missing and wanted.
    m().romLoaded[2] = 0;
    LumoBus_Write(0x2000, 0x02);
    EXPECT_EQ(core().missingBank, 2);
    EXPECT_EQ(m().wantedBank, 2);
    // Both records are cleared by hand while bank 2 stays selected; a repeated record would show
    // up in the checks below.
    core().missingBank = -1;
    m().wantedBank = 0;
    LumoBus_Write(0x2000, 0x02);
    EXPECT_EQ(core().missingBank, -1);
    EXPECT_EQ(m().wantedBank, 0);
    LumoBus_SetRomBankHigh(0x03 | 0x04); // masked to 3
    EXPECT_EQ(core().romBank, 3u);
}

TEST_F(LumoBusTest, CartridgeRamIsWrittenOnlyWhileEnabledButAlwaysRead) {
    Load(Cartridge(LumoType::kMapper1Ram, 1, 3)); // 32 KiB of RAM in 4 banks
    std::fill(std::begin(m().pageState), std::end(m().pageState), LUMO_PAGE_CLEAN);
    LumoBus_Write(0xA000, 0x11);
    EXPECT_EQ(m().cartRam[0], 0x00) << "disabled";
    LumoBus_Write(0x0000, 0x1A); // low nibble 0xA enables mapper 1
    LumoBus_Write(0xA000, 0x11);
    EXPECT_EQ(m().cartRam[0], 0x11);
    EXPECT_EQ(m().pageState[0], LUMO_PAGE_DIRTY);
    // RAM banks are 0x2000 bytes, so 0xA010 in bank 2 is offset 0x4010. A page covers 256 bytes,
    // which makes it page 0x40 and leaves 0x41 clean.
    Write({{0x6000, 0x01}, {0x4000, 0x02}, {0xA010, 0x22}});
    EXPECT_EQ(m().cartRam[0x4010], 0x22) << "RAM bank 2 in mode 1";
    EXPECT_EQ(m().pageState[0x40], LUMO_PAGE_DIRTY);
    EXPECT_EQ(m().pageState[0x41], LUMO_PAGE_CLEAN);
    LumoBus_Write(0x0000, 0x00);
    LumoBus_Write(0xA010, 0x33);
    EXPECT_EQ(LumoBus_Read(0xA010), 0x22) << "reads ignore the enable, writes do not";

    Load(Cartridge(LumoType::kMapper5, 1, 1)); // 2 KiB: offsets wrap at the RAM size
    // Address 0xA800 is offset 0x800, which wraps to 0 in 2 KiB. The byte is cleared so that the
    // check does not depend on what the first half of the test wrote.
    m().cartRam[0] = 0;
    LumoBus_Write(0x0000, 0x1A);
    LumoBus_Write(0xA800, 0x44);
    EXPECT_EQ(m().cartRam[0x000], 0x00) << "mapper 5 enables only on 0x0A itself";
    LumoBus_Write(0x0000, 0x0A);
    LumoBus_Write(0xA800, 0x44);
    EXPECT_EQ(m().cartRam[0x000], 0x44);
}

TEST_F(LumoBusTest, CartridgesWithoutUsableRamReadOpenBus) {
    struct Case {
        const char* name;
        std::uint8_t type;
        std::uint8_t ramCode;
    };
    for (const Case& k : {Case{"no RAM in the type", LumoType::kRomOnly, 3},
                          Case{"RAM in the type, size code 0", LumoType::kMapper1Ram, 0}}) {
        SCOPED_TRACE(k.name);
        Load(Cartridge(k.type, 1, k.ramCode));
        // Put there past the bus: a read that reached the RAM would return 0x12, and a write that
        // did would replace it.
        m().cartRam[0] = 0x12;
        LumoBus_Write(0x0000, 0x0A);
        LumoBus_Write(0xA000, 0x34);
        EXPECT_EQ(LumoBus_Read(0xA000), 0xFF);
        EXPECT_EQ(LumoBus_Read(0xBFFF), 0xFF);
        EXPECT_EQ(m().cartRam[0], 0x12);
    }
}

TEST_F(LumoBusTest, Mapper2RamReadsNibblesAndIsNeverWritten) {
    Load(Cartridge(LumoType::kMapper2, 1, 1));
    m().cartRam[0x05] = 0x03;
    EXPECT_EQ(LumoBus_Read(0xA205), 0xF3) << "0x1FF mask, high nibble set";
    LumoBus_Write(0x0000, 0x0A);
    LumoBus_Write(0xA005, 0x0C);
    EXPECT_EQ(m().cartRam[0x05], 0x03);
}

TEST_F(LumoBusTest, WorkRamEchoOamAndHighRam) {
    LoadPlain(true);
    LumoBus_Write(0xC123, 0x5A);
    EXPECT_EQ(LumoBus_Read(0xE123), 0x5A);
    LumoBus_Write(0xFF70, 0x02);
    // The area from 0xD000 shows the bank chosen through 0xFF70, so this is offset 0xDFF of bank
    // 2, and its mirror lies 0x2000 higher at 0xFDFF.
    LumoBus_Write(0xDDFF, 0x6B);
    EXPECT_EQ(m().wram[2][0xDFF], 0x6B);
    EXPECT_EQ(LumoBus_Read(0xFDFF), 0x6B) << "0xE000..0xFDFF mirrors 0xC000..0xDDFF";
    LumoBus_Write(0xFF70, 0x00);
    EXPECT_EQ(core().wramBank, 1) << "bank 0 counts as 1";
    // The last byte of OAM, offset 159; the address after it takes no write and reads 0xFF.
    LumoBus_Write(0xFE9F, 0x7C);
    EXPECT_EQ(m().oam[159], 0x7C);
    LumoBus_Write(0xFEA0, 0x01);
    EXPECT_EQ(LumoBus_Read(0xFEA0), 0xFF);
    LumoBus_Write(0xFF80, 0x8D);
    LumoBus_Write(0xFFFF, 0x1F);
    EXPECT_EQ(m().io[0x80], 0x8D);
    EXPECT_EQ(m().io[0xFF], 0x1F);
    LumoBus_Write(0xFF4F, 0x01);
    LumoBus_Write(0x8000, 0x9E);
    EXPECT_EQ(m().vram[1][0], 0x9E);
    EXPECT_EQ(m().vram[0][0], 0x00);
}

// ---- The real-time clock --------------------------------------------------------------------

class LumoClockTest : public LumoBusTest {
  protected:
    // The enable is part of the setup because clock registers, like cartridge RAM, ignore writes
    // without it.
    void SetUp() override {
        Load(Cartridge(LumoType::kMapper3, 1, 3));
        LumoBus_Write(0x0000, 0x0A);
    }
};

TEST_F(LumoClockTest, LatchCopiesTheRunningClockOnceForEachRisingWrite) {
    m().clockRun = LumoClockRegs{10, 11, 12, 13, 0x01};
    LumoBus_Write(0x4000, 0x08);
    Write({{0x6000, 0x00}, {0x6000, 0x01}});
    EXPECT_EQ(LumoBus_Read(0xA000), 10);
    // Moves the running clock on while the bus keeps showing the latched copy.
    m().clockRun.s = 20;
    LumoBus_Write(0x6000, 0x01);
    EXPECT_EQ(LumoBus_Read(0xA000), 10) << "no second copy without a 0 between";
    Write({{0x6000, 0x00}, {0x6000, 0x01}});
    EXPECT_EQ(LumoBus_Read(0xA000), 20);
    // The five registers come round again after 0x0C, so 0x0D is the seconds, 0x0E the minutes and
    // 0x0F the hours.
    const std::pair<std::uint8_t, std::uint8_t> registers[] = {
        {0x09, 11}, {0x0A, 12}, {0x0B, 13}, {0x0C, 0x01}, {0x0D, 20}, {0x0E, 11}, {0x0F, 12}};
    for (const auto& [reg, value] : registers) {
        LumoBus_Write(0x4000, reg);
        EXPECT_EQ(LumoBus_Read(0xA000), value) << "register " << int{reg};
    }
    LumoBus_Write(0x4000, 0x01);
    EXPECT_EQ(core().clockSelect, 0);
    EXPECT_EQ(core().ramBank, 1u) << "deselects the clock and picks a RAM bank";
}

TEST_F(LumoClockTest, ClockWritesGoToTheRunningClockMaskedAndMarkTheClockPage) {
    m().clockRun = LumoClockRegs{10, 11, 12, 13, 0x00};
    m().clockSub = 30;
    m().pageState[LUMO_CLOCK_PAGE] = LUMO_PAGE_CLEAN;
    LumoBus_Write(0x4000, 0x08);
    // Seconds keep six bits, and writing them also drops the part of a second already counted, the
    // 30 in clockSub.
    LumoBus_Write(0xA000, 0x7F);
    EXPECT_EQ(m().clockRun.s, 0x3F);
    EXPECT_EQ(m().clockSub, 0);
    EXPECT_EQ(m().pageState[LUMO_CLOCK_PAGE], LUMO_PAGE_DIRTY);
    LumoBus_Write(0x4000, 0x0C);
    LumoBus_Write(0xA000, 0xFF);
    // The high day register keeps bits 0, 6 and 7, so 0xFF & 0xC1 remains.
    EXPECT_EQ(m().clockRun.dh, 0xC1);
    LumoBus_Write(0x0000, 0x00);
    LumoBus_Write(0xA000, 0x00);
    EXPECT_EQ(m().clockRun.dh, 0xC1) << "disabled: ignored";
}

TEST_F(LumoClockTest, TicksAdvanceOneSecondPerRetraceRateOfTheTvType) {
    for (std::uint8_t tv : {0, 1}) {
        SCOPED_TRACE(tv);
        m().tvType = tv;
        m().clockRun = LumoClockRegs{0, 0, 0, 0, 0};
        m().clockAccumulator = 0;
        m().clockLastTick = m().retraceClock;
        const int retracesPerSecond = tv == 0 ? 50 : 60;
        for (int i = 1; i < retracesPerSecond; ++i) {
            ++m().retraceClock;
            LumoClock_Tick(&m());
        }
        EXPECT_EQ(m().clockRun.s, 0);
        ++m().retraceClock;
        LumoClock_Tick(&m());
        EXPECT_EQ(m().clockRun.s, 1);
    }
    // The TV type is still 1 from the loop, where a retrace adds 83: 59 * 83 = 4897 is short of a
    // second and 60 * 83 = 4980 completes it.
    const std::uint32_t before = m().clockAccumulator;
    m().retraceClock += 3;
    LumoClock_Tick(&m());
    EXPECT_EQ(m().clockAccumulator, before) << "three retraces at once add nothing";
    // The skipped jump is not made up later: this tick adds 2 * 83 = 166 and not 5 * 83.
    m().retraceClock += 2;
    LumoClock_Tick(&m());
    EXPECT_EQ(m().clockAccumulator, before + 166);
    m().clockRun.dh = LUMO_DH_HALT;
    ++m().retraceClock;
    LumoClock_Tick(&m());
    EXPECT_EQ(m().clockAccumulator, before + 166) << "a halted clock stands";
}

TEST_F(LumoClockTest, TheLastSecondOfDay511RollsOverIntoTheDayCarry) {
    struct Case {
        LumoClockRegs before;
        LumoClockRegs after;
    };
    // The day is dl plus 256 when bit 0 of dh is set, so 255 with 0x01 is day 511. One second
    // later the count is back at 0 and the carry bit 0x80 is set.
    const Case cases[] = {
        {{59, 59, 23, 255, 0x01}, {0, 0, 0, 0, 0x80}},
        {{59, 59, 23, 255, 0x00}, {0, 0, 0, 0, 0x01}},
        {{59, 59, 22, 7, 0x00}, {0, 0, 23, 7, 0x00}},
        {{63, 5, 0, 0, 0x00}, {0, 5, 0, 0, 0x00}}, // an out-of-range second wraps without a carry
    };
    m().tvType = 1;
    for (const Case& k : cases) {
        m().clockRun = k.before;
        // One retrace adds 83 and makes 5048, past the 4980 that already completes a second, so a
        // single tick is enough.
        m().clockAccumulator = 4965;
        m().clockLastTick = m().retraceClock - 1;
        LumoClock_Tick(&m());
        const LumoClockRegs& r = m().clockRun;
        EXPECT_EQ(r.s, k.after.s);
        EXPECT_EQ(r.m, k.after.m);
        EXPECT_EQ(r.h, k.after.h);
        EXPECT_EQ(r.dl, k.after.dl);
        EXPECT_EQ(r.dh, k.after.dh);
    }
}

TEST_F(LumoClockTest, ResumeAddsTheRetracesSinceTheReadWithCarries) {
    m().clockRead = LumoClockRegs{50, 59, 23, 255, 0x00};
    m().clockReadRetrace = 100;
    // 907 retraces at 60 a second are 15 seconds and 7 left over. 50 + 15 = 65 leaves 5 seconds,
    // and the carry runs through minutes and hours into day 256, which is dl 0 with bit 0 of dh
    // set.
    m().retraceClock = 100 + 15 * 60 + 7;
    LumoClock_Resume(&m());
    const LumoClockRegs& r = m().clockRun;
    EXPECT_EQ(r.s, 5);
    EXPECT_EQ(r.m, 0);
    EXPECT_EQ(r.h, 0);
    EXPECT_EQ(r.dl, 0);
    EXPECT_EQ(r.dh, 0x01);
    EXPECT_EQ(m().clockSub, 7);

    m().clockRead = LumoClockRegs{50, 59, 23, 255, LUMO_DH_HALT};
    LumoClock_Resume(&m());
    EXPECT_EQ(m().clockRun.s, 50) << "a halted clock resumes as read";
    EXPECT_EQ(m().clockRun.dh, LUMO_DH_HALT);
}

// ---- The tower tables -----------------------------------------------------------------------

TEST_F(LumoTest, TowerTablesAreReadFromTheGameRomAndNeutralWithoutIt) {
    EXPECT_EQ(LumoTowerData_CartridgeFlags(LumoType::kMapper3),
              LUMO_CART_MAPPER3 | LUMO_CART_CLOCK | LUMO_CART_RAM);
    // The size doubles with each code: 0x8000 << 2 = 0x20000. Codes past the table fall back to
    // its smallest ROM, or to no RAM at all.
    EXPECT_EQ(LumoTowerData_RomSize(2), 0x20000u);
    EXPECT_EQ(LumoTowerData_RomSize(8), 0x8000u) << "codes above 7";
    EXPECT_EQ(LumoTowerData_RamSize(4), 0x20000u);
    EXPECT_EQ(LumoTowerData_RamSize(6), 0u) << "codes above 5";
    EXPECT_EQ(LumoTowerData_KeyTable(1, 4), 0x0800) << "down";
    EXPECT_EQ(LumoTowerData_StartProgram(1)[1], kColourStartMark);

    // Without a ROM image the lookups still answer, as for a 32 KiB cartridge with no mapper flags
    // and no RAM, and the tables are null.
    Port_SetRomImageForTests(nullptr, 0);
    EXPECT_EQ(LumoTowerData_CartridgeFlags(LumoType::kMapper3), 0u);
    EXPECT_EQ(LumoTowerData_RomSize(2), 0x8000u);
    EXPECT_EQ(LumoTowerData_RamSize(4), 0u);
    EXPECT_EQ(LumoTowerData_KeyTable(1, 4), 0);
    EXPECT_EQ(LumoTowerData_StartProgram(0), nullptr);
    // Starts at 1, so the 0 checked below has to be stored by the call itself.
    std::uint32_t size = 1;
    EXPECT_EQ(LumoTowerData_Table(LUMO_TOWER_LOGO, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

} // namespace
} // namespace KorvaneTest
