/*
 * Tests CartlinkPort on its own, without files or environment: ports are built in memory, driven
 * with WriteByte and checked with ReadByte or through their fields. The first half covers ROM and
 * RAM banking and the dirty flag, using contents that reveal which bank a byte came from. The
 * second half covers the clock of mapper 3, whose registers are selected through 0x4000, latched
 * through 0x6000 and accessed at 0xA000. Time comes from a variable that the tests advance by
 * hand, so no test waits or depends on the real clock.
 */
#include "port/cartlink/CartlinkPort.h"
#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using KorvaneTest::LumoRomByte;

// Tests move time by adding seconds to this variable; SetUp puts it back to 1'000'000, so an
// advance does not carry over into the next test.
std::int64_t sNow = 0;
std::int64_t TestClock() {
    return sNow;
}

class CartlinkPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Port::ResetCartlinkForTests();
        sNow = 1'000'000;
        Port::SetCartlinkClockForTests(TestClock);
    }
    void TearDown() override { Port::ResetCartlinkForTests(); }

    // Builds a loaded port with its registers at their defaults. The clock base time is taken from
    // sNow, so SetUp must have run first.
    static CartlinkPort MakePort(int mapper, std::size_t romSize, std::size_t ramSize) {
        CartlinkPort port;
        port.loaded = 1;
        port.mapper = mapper;
        port.rom.resize(romSize);
        for (std::size_t i = 0; i < romSize; ++i) {
            port.rom[i] = LumoRomByte(i);
        }
        port.ram.resize(ramSize);
        for (std::size_t i = 0; i < ramSize; ++i) {
            // The high digit is the 8 KiB bank and the low digit the last four address bits:
            // offset 0x4005 holds 0x25, bank 2 and byte 5. Sixteen banks fit before the value
            // would overflow a byte.
            port.ram[i] = static_cast<std::uint8_t>((i >> 13) * 16 + (i & 0x0F));
        }
        port.clockBaseTime = sNow;
        return port;
    }
};

// One banking scenario: the writes are made in order on a fresh port, then one byte is read at the
// address and compared with the ROM byte, the RAM byte or 0xFF.
struct MapperCase {
    const char* name;
    int mapper;
    std::size_t romSize;
    std::size_t ramSize;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> writes;
    std::uint32_t address;
    int romOffset; // the byte read is rom[romOffset]; -1: see ramOffset
    int ramOffset; // ram[ramOffset]; -1 with romOffset -1: 0xFF
};

TEST_F(CartlinkPortTest, BankWritesAndReadsFollowEachMapper) {
    constexpr std::size_t k32K = 0x8000, k2M = 0x200000, k8M = 0x800000;
    // Some values worked through: for type 1, 0xE7 keeps its five low bits and selects bank 7,
    // while upper bits 2 with low bits 0 give (2 << 5) | 1 = 0x41. For type 5, 0x34 and then 0x01
    // at 0x3000 join to bank 0x134. With 2 KiB of RAM, 0xA805 is offset 0x805, which wraps to 5.
    const MapperCase cases[] = {
        {"bank 0 area", 1, k2M, 0, {{0x2000, 5}}, 0x0123, 0x0123, -1},
        {"bank 0 area wraps at the ROM size", 0, k32K, 0, {}, 0x3FFF, 0x3FFF, -1},
        {"registers start at zero", 1, k2M, 0, {}, 0x4010, 0x0010, -1},
        {"type 1: bank 0 selects 1", 1, k2M, 0, {{0x2000, 0}}, 0x4010, 0x4010, -1},
        {"type 1: bank 1", 1, k2M, 0, {{0x2000, 1}}, 0x4010, 0x4010, -1},
        {"type 1: five low bits", 1, k2M, 0, {{0x2000, 0xE7}}, 0x4000, 7 * 0x4000, -1},
        {"type 1: upper bits kept", 1, k2M, 0, {{0x4000, 2}, {0x2000, 0}}, 0x4000, 0x41 * 0x4000, -1},
        {"type 1: mode 1 selects RAM banks",
         1,
         k2M,
         k32K,
         {{0x0000, 0x0A}, {0x6000, 1}, {0x4000, 2}},
         0xA005,
         -1,
         0x4005},
        {"type 1: mode 0 keeps RAM bank 0", 1, k2M, k32K, {{0x0000, 0x0A}, {0x4000, 2}}, 0xA005, -1, 0x0005},
        {"type 3: 0x80 selects bank 1", 3, k2M, 0, {{0x2000, 0x80}}, 0x4000, 0x4000, -1},
        {"type 3: seven bits", 3, k2M, 0, {{0x2000, 0xFF}}, 0x4000, 0x7F * 0x4000, -1},
        {"type 3: RAM bank 7 of 64 KiB",
         3,
         k2M,
         0x10000,
         {{0x0000, 0x0A}, {0x4000, 7}},
         0xA001,
         -1,
         7 * 0x2000 + 1},
        {"type 3: two bits with 32 KiB",
         3,
         k2M,
         k32K,
         {{0x0000, 0x0A}, {0x4000, 7}},
         0xA001,
         -1,
         3 * 0x2000 + 1},
        {"type 5: bank 0 allowed", 5, k8M, 0, {{0x2000, 5}, {0x2000, 0}}, 0x4000, 0, -1},
        {"type 5: bit 8 from 0x3000",
         5,
         k8M,
         0,
         {{0x2000, 0x34}, {0x3000, 0x01}},
         0x4000,
         0x134 * 0x4000,
         -1},
        {"type 5: 0x3000 keeps the low byte",
         5,
         k8M,
         0,
         {{0x3000, 0x01}, {0x2FFF, 0x02}},
         0x4000,
         0x102 * 0x4000,
         -1},
        {"type 5: four RAM bank bits",
         5,
         k8M,
         0x20000,
         {{0x0000, 0x0A}, {0x4000, 0xFF}},
         0xA003,
         -1,
         15 * 0x2000 + 3},
        {"type 0: no bank switching", 0, k2M, 0, {{0x2000, 5}}, 0x4000, 0, -1},
        {"RAM disabled", 3, k2M, k32K, {}, 0xA000, -1, -1},
        {"0x0A enables the RAM", 3, k2M, k32K, {{0x1FFF, 0x0A}}, 0xA000, -1, 0},
        {"0x1A enables the RAM too", 0, k32K, 0x2000, {{0x0100, 0x1A}}, 0xA000, -1, 0},
        {"0x0B disables it again", 1, k2M, k32K, {{0x0000, 0x0A}, {0x1000, 0x0B}}, 0xA000, -1, -1},
        {"RAM bank 3 of 8 KiB wraps to bank 0", 3, k2M, 0x2000, {{0x0000, 0x0A}, {0x4000, 3}}, 0xA007, -1, 7},
        {"2 KiB RAM wraps inside its window", 1, k2M, 0x800, {{0x0000, 0x0A}}, 0xA805, -1, 5},
        {"no RAM", 1, k2M, 0, {{0x0000, 0x0A}}, 0xA000, -1, -1},
        {"0x8000-0x9FFF", 1, k2M, k32K, {{0x0000, 0x0A}}, 0x8000, -1, -1},
        {"0xC000 and above", 1, k2M, k32K, {{0x0000, 0x0A}}, 0xC000, -1, -1},
        {"beyond 0xFFFF", 1, k2M, k32K, {{0x0000, 0x0A}}, 0x10005, -1, -1},
    };
    for (const MapperCase& c : cases) {
        CartlinkPort port = MakePort(c.mapper, c.romSize, c.ramSize);
        for (const auto& [address, value] : c.writes) {
            port.WriteByte(address, value, false);
        }
        // The ROM offset is looked at first, so a case that expects RAM must leave it at -1.
        const std::uint8_t expected = c.romOffset >= 0   ? port.rom[static_cast<std::size_t>(c.romOffset)]
                                      : c.ramOffset >= 0 ? port.ram[static_cast<std::size_t>(c.ramOffset)]
                                                         : 0xFF;
        EXPECT_EQ(port.ReadByte(c.address, false), expected) << c.name;
        // Selecting banks and enabling RAM must not count as a change to the save.
        EXPECT_EQ(port.dirty, 0) << c.name;
    }
}

TEST_F(CartlinkPortTest, RamWritesMarkDirtyOnlyWhenAByteChanges) {
    CartlinkPort port = MakePort(3, 0x8000, 0x8000);
    port.WriteByte(0xA010, 0x42, false);
    // MakePort put 0x00 at offset 0x10, so 0x42 there would mean the write got through.
    EXPECT_EQ(port.ram[0x10], 0x00) << "RAM still disabled";
    port.WriteByte(0x0000, 0x0A, false);
    port.WriteByte(0x4000, 2, false);
    // Bank 2 is selected, so 0xA010 is offset 2 * 0x2000 + 0x10 = 0x4010, and the byte written is
    // the one already there.
    port.WriteByte(0xA010, port.ram[0x4010], false);
    EXPECT_EQ(port.dirty, 0) << "the same byte again";
    port.WriteByte(0xA010, 0x42, false);
    EXPECT_EQ(port.ram[0x4010], 0x42);
    EXPECT_EQ(port.dirty, 1);

    // Writes outside the RAM window change no byte of it.
    const std::vector<std::uint8_t> before = port.ram;
    // The list takes both sides of the window's edges, and 0x1A010 would hit 0xA010 if the address
    // were cut to 16 bits. The value 0x99 occurs nowhere in this RAM, so a stray write would show.
    for (std::uint32_t address : {0x8000u, 0x9FFFu, 0xC000u, 0xFFFFu, 0x1A010u}) {
        port.WriteByte(address, 0x99, false);
    }
    EXPECT_EQ(port.ram, before);
}

// ---- Clock ----

std::array<std::uint8_t, 5> ReadClock(CartlinkPort& port) {
    // Selects 8 to 12 are seconds, minutes, hours, the low eight day bits, and a last register
    // with day bit 8, halt (0x40) and carry (0x80). The values are those of the last latch, so
    // call Latch first. Register 12 is left selected.
    std::array<std::uint8_t, 5> registers{};
    for (int r = 0; r < 5; ++r) {
        port.WriteByte(0x4000, static_cast<std::uint8_t>(8 + r), false);
        registers[static_cast<std::size_t>(r)] = port.ReadByte(0xA000, false);
    }
    return registers;
}

// Writing 0x00 first guarantees the change to 0x01 that triggers the latch, whatever was written
// before. The register selected through 0x4000 stays selected.
void Latch(CartlinkPort& port) {
    port.WriteByte(0x6000, 0x00, false);
    port.WriteByte(0x6000, 0x01, false);
}

// Makes a mapper 3 port whose clock stands at `base` seconds when sNow has its present value;
// later additions to sNow make it run on.
CartlinkPort ClockPort(std::int64_t base, std::uint8_t control = 0) {
    CartlinkPort port;
    port.loaded = 1;
    port.mapper = 3;
    port.rom.assign(0x8000, 0);
    // A uniform 0x77 makes a clock write that lands in RAM by mistake visible.
    port.ram.assign(0x8000, 0x77);
    port.clockBase = base;
    port.clockBaseTime = sNow;
    port.clockControl = control;
    // The clock registers are reachable only while RAM is enabled.
    port.WriteByte(0x0000, 0x0A, false);
    return port;
}

TEST_F(CartlinkPortTest, LatchedRegistersSplitTheClockValue) {
    struct Case {
        std::int64_t value;
        std::uint8_t control;
        std::array<std::uint8_t, 5> registers;
    };
    // Day 300 is 0x12C, split into 0x2C and day bit 8. The day count has nine bits: 511 still
    // fits, 512 wraps to 0 and sets the carry, and 700 leaves 0xBC with bit 8 clear and the carry
    // set. A negative value reads as zero.
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0, 0}},
        {3661, 0, {1, 1, 1, 0, 0}},
        {86400 * 300 + 23 * 3600 + 59 * 60 + 58, 0, {58, 59, 23, 300 & 0xFF, 0x01}},
        {86400LL * 511, 0, {0, 0, 0, 0xFF, 0x01}},
        {86400LL * 512 + 5, 0, {5, 0, 0, 0, 0x80}},
        {86400LL * 700, 0, {0, 0, 0, 700 & 0xFF, 0x80 | ((700 >> 8) & 1)}},
        {60, 0x80, {0, 1, 0, 0, 0x80}},
        {60, 0x40, {0, 1, 0, 0, 0x40}},
        {-5, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CartlinkPort port = ClockPort(c.value, c.control);
        Latch(port);
        EXPECT_EQ(ReadClock(port), c.registers) << "value " << c.value << " control " << int(c.control);
    }
}

TEST_F(CartlinkPortTest, ReadsSeeTheLatchNotTheRunningClock) {
    CartlinkPort port = ClockPort(10);
    // Seconds stay selected through the reads that follow, since latching does not touch the
    // selection.
    port.WriteByte(0x4000, 8, false);
    EXPECT_EQ(port.ReadByte(0xA000, false), 0) << "nothing latched yet";
    Latch(port);
    sNow += 5;
    EXPECT_EQ(port.ReadByte(0xA000, false), 10) << "the clock ran on, the latch did not";

    // Only a 0x00 -> 0x01 write latches; a second 0x01 does not.
    port.WriteByte(0x6000, 0x01, false);
    EXPECT_EQ(port.ReadByte(0xA000, false), 10);
    port.WriteByte(0x6000, 0x00, false);
    port.WriteByte(0x6000, 0x01, false);
    EXPECT_EQ(port.ReadByte(0xA000, false), 15);

    // Register selects above 12 read 0xFF and write nothing, to the clock or the RAM.
    port.WriteByte(0x4000, 13, false);
    EXPECT_EQ(port.ReadByte(0xA000, false), 0xFF);
    port.WriteByte(0xA000, 0x12, false);
    EXPECT_EQ(port.ram[0], 0x77);
    EXPECT_EQ(port.dirty, 0);
    // Without RAM enabled the clock registers read 0xFF and writes do not reach them.
    port.WriteByte(0x0000, 0x00, false);
    port.WriteByte(0x4000, 8, false);
    EXPECT_EQ(port.ReadByte(0xA000, false), 0xFF);
    port.WriteByte(0xA000, 40, false);
    port.WriteByte(0x0000, 0x0A, false);
    Latch(port);
    // Time has not moved since the last latch, so 15 shows that the 40 written while RAM was
    // disabled was dropped; otherwise the new latch would have picked it up.
    EXPECT_EQ(port.ReadByte(0xA000, false), 15);
}

TEST_F(CartlinkPortTest, ClockRegisterWritesRebaseTheClock) {
    // The start value differs from the expected result in each register, so a write that had no
    // effect would be noticed.
    CartlinkPort port = ClockPort(86400 * 3 + 3600 * 5 + 60 * 6 + 7);
    struct Write {
        int reg;
        std::uint8_t value;
    };
    // 75 seconds become 15 and 25 hours become 1, with nothing carried into the next register.
    const Write writes[] = {{0, 75}, {1, 59}, {2, 25}, {3, 0x34}, {4, 0x01}};
    for (const Write& w : writes) {
        port.WriteByte(0x4000, static_cast<std::uint8_t>(8 + w.reg), false);
        port.WriteByte(0xA000, w.value, false);
    }
    EXPECT_EQ(port.clockBaseTime, sNow);
    Latch(port);
    // Seconds and minutes modulo 60, hours modulo 24, days 0x134 from both day registers.
    EXPECT_EQ(ReadClock(port), (std::array<std::uint8_t, 5>{15, 59, 1, 0x34, 0x01}));
    EXPECT_EQ(port.dirty, 0) << "clock writes are no RAM writes";

    // The halt bit freezes the clock where it is; clearing it lets it run on from there.
    port.WriteByte(0x4000, 12, false);
    // 0x41 is halt together with day bit 8; leaving bit 8 out would also change the day.
    port.WriteByte(0xA000, 0x41, false);
    sNow += 100;
    Latch(port);
    EXPECT_EQ(ReadClock(port)[0], 15);
    EXPECT_EQ(ReadClock(port)[4], 0x41);
    port.WriteByte(0x4000, 12, false);
    port.WriteByte(0xA000, 0x01, false);
    sNow += 20;
    Latch(port);
    // The clock resumes from 15 and gains only the 20 seconds since the halt ended: 15 + 20 = 35.
    // The 100 halted seconds are not made up.
    EXPECT_EQ(ReadClock(port)[0], 35);

    // The carry bit, once written, shows in every latch below 512 days.
    port.WriteByte(0x4000, 12, false);
    // This write also clears day bit 8, so the day falls from 0x134 to 0x34, well under 512, and
    // the carry seen below can only come from the write.
    port.WriteByte(0xA000, 0x80, false);
    Latch(port);
    EXPECT_EQ(ReadClock(port)[4], 0x80);
    EXPECT_EQ(ReadClock(port)[3], 0x34);
}

TEST_F(CartlinkPortTest, AFixedClockStandsStill) {
    CartlinkPort port = ClockPort(3600);
    port.clockFixed = 1;
    sNow += 10'000;
    Latch(port);
    // A running clock would show 13600 seconds, or 3:46:40; the fixed one still latches its base
    // of one hour.
    EXPECT_EQ(ReadClock(port), (std::array<std::uint8_t, 5>{0, 0, 1, 0, 0}));
}

} // namespace
