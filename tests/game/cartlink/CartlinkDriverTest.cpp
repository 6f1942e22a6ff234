// The driver over the emulated accessory: RAM across banks, tokens, the clock and the poll.

#include "CartlinkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using KorvaneTest::AccessoryFaults;
using KorvaneTest::CartlinkGameTest;
using KorvaneTest::HandheldGeneration;
using KorvaneTest::HandheldSave;

// Two ways lead to an opened port here: the RAM, token and clock tests open and power port 0 by
// hand through PlugAndPower, while the polling tests go through Scan. The bytes of mSave go into
// the plugged cartridge and also serve as the contents that reads are compared with.
class CartlinkDriver : public CartlinkGameTest {
  protected:
    // A second-generation cartridge in port 0, opened and powered.
    void PlugAndPower() {
        // Plugging comes before the opening because it only writes the files and sets the
        // environment variable by which the cartridge is found.
        Plug(0, mSave);
        ::testing::internal::CaptureStderr();
        Cartlink_OpenAll();
        (void)::testing::internal::GetCapturedStderr();
        ASSERT_EQ(Cartlink_PowerUp(0), 1);
        // Power-up makes transfers of its own; they are dropped so that a test counts only what it
        // causes.
        Faults().transfers[0].clear();
    }
    // The transfers since the last clear, as (write, address, size, first byte) of bank selects and
    // RAM window transfers.
    static std::vector<AccessoryFaults::Transfer> BankAndWindow() {
        std::vector<AccessoryFaults::Transfer> out;
        for (const auto& t : Faults().transfers[0]) {
            // The choice goes by address alone, reads and writes alike. A transfer below 0xA000
            // other than a bank select, such as one to 0x0000, is left out.
            if (t.address == 0x4000 || t.address >= 0xA000) {
                out.push_back(t);
            }
        }
        return out;
    }
    HandheldSave mSave{HandheldGeneration::Second};
};

TEST_F(CartlinkDriver, RamTransfersSplitAtBankEndsAndSelectOnlyChangedBanks) {
    PlugAndPower();
    std::vector<std::uint8_t> bytes(20000, 0);
    ASSERT_EQ(Cartlink_ReadRam(0, bytes.data(), 0, 20000), 0);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), mSave.Bytes().begin()));
    const std::vector<AccessoryFaults::Transfer> split = BankAndWindow();
    ASSERT_EQ(split.size(), 6u);
    // 20000 bytes from address 0 are 8192 + 8192 + 3616, so three banks are touched. Each part is
    // preceded by a 32-byte transfer to 0x4000 that selects its bank.
    const std::uint16_t sizes[] = {32, 8192, 32, 8192, 32, 3616};
    for (std::size_t i = 0; i < split.size(); ++i) {
        EXPECT_EQ(split[i].size, sizes[i]) << i;
        EXPECT_EQ(split[i].address, i % 2 == 0 ? 0x4000 : 0xA000) << i;
        // Entries 0, 2 and 4 are the selects and carry banks 0, 1 and 2 as their first byte.
        if (i % 2 == 0) {
            EXPECT_EQ(split[i].first, i / 2) << "bank";
        }
    }

    // Ending exactly at the bank's end stays in bank 1; the next transfer there selects nothing.
    Faults().transfers[0].clear();
    // The long read ended in bank 2, so this one has to select again. Address 0x3F00 lies in bank
    // 1 at offset 0x1F00, which the window shows at 0xBF00, and 0x100 bytes from there end exactly
    // at 0xBFFF.
    ASSERT_EQ(Cartlink_ReadRam(0, bytes.data(), 0x3F00, 0x100), 0);
    ASSERT_EQ(Cartlink_ReadRam(0, bytes.data(), 0x2000, 0x10), 0);
    const std::vector<AccessoryFaults::Transfer> one = BankAndWindow();
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0].address, 0x4000);
    EXPECT_EQ(one[0].first, 1);
    EXPECT_EQ(one[1].address, 0xBF00);
    EXPECT_EQ(one[1].size, 0x100);
    EXPECT_EQ(one[2].address, 0xA000);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 0x10, mSave.Bytes().begin() + 0x2000));

    // A port the driver does not hold answers 1 without a transfer.
    Faults().transfers[1].clear();
    EXPECT_EQ(Cartlink_ReadRam(1, bytes.data(), 0, 16), 1);
    EXPECT_TRUE(Faults().transfers[1].empty());
}

TEST_F(CartlinkDriver, TheStampLeavesRandomBytesThatOnlyThisCartridgeHolds) {
    PlugAndPower();
    std::uint8_t token[32] = {};
    ASSERT_EQ(Cartlink_StampCartridge(0, token), 1);
    const std::vector<std::uint8_t> file = SaveFile(0);
    EXPECT_TRUE(std::equal(token, token + 32, file.begin())) << "the token is written back at once";
    // It is enough that one of the 32 bytes is neither test pattern; a token made of nothing but
    // 0x55 and 0xAA would mean that a pattern was left behind.
    EXPECT_FALSE(std::all_of(token, token + 32, [](std::uint8_t b) { return b == 0x55 || b == 0xAA; }));
    std::vector<std::uint8_t> patterns;
    for (const auto& t : Faults().transfers[0]) {
        // The token lies at RAM address 0, so each pass of the stamp shows as a 32-byte write at
        // the start of the window.
        if (t.write && t.address == 0xA000 && t.size == 32) {
            patterns.push_back(t.first);
        }
    }
    // Three writes are expected: the two patterns, then the token. The third one's first byte is
    // random, so only its presence is checked.
    ASSERT_EQ(patterns.size(), 3u);
    EXPECT_EQ(patterns[0], 0x55);
    EXPECT_EQ(patterns[1], 0xAA);

    EXPECT_EQ(Cartlink_CheckToken(0, token), 1);
    // One flipped bit in the very last byte must be noticed, so a comparison that stops short of
    // 32 bytes fails here.
    token[31] ^= 1;
    EXPECT_EQ(Cartlink_CheckToken(0, token), 0);
    EXPECT_EQ(Cartlink_StampCartridge(1, nullptr), 0) << "no cartridge";
}

TEST_F(CartlinkDriver, TheClockDayIsTakenModulo140) {
    PlugAndPower();
    const struct {
        std::uint16_t set;
        std::uint16_t read;
    } cases[] = {{0, 0}, {140, 0}, {280, 0}, {141, 1}, {139, 139}};
    // Multiples of 140 come back as 0 and 141 as 1, while 139 is the largest day that comes back
    // unchanged.
    for (const auto& c : cases) {
        ASSERT_EQ(Cartlink_SetClock(0, c.set, 23, 59, 30), 0);
        // The chip shows the clock as last latched (0, then 1 at 0x6000).
        port_CartlinkStoreByte(0, 0x6000, 0);
        port_CartlinkStoreByte(0, 0x6000, 1);
        // No case expects 999, so a read that leaves the day untouched cannot pass.
        std::uint16_t day = 999;
        std::uint8_t hours = 0, minutes = 0, seconds = 0;
        ASSERT_EQ(Cartlink_ReadClock(0, &day, &hours, &minutes, &seconds), 0);
        EXPECT_EQ(day, c.read) << c.set;
        EXPECT_EQ(hours, 23);
        EXPECT_EQ(minutes, 59);
        // 255 stands for no remembered RAM bank, as ThroughChip in the fixture also takes it. The
        // clock access must leave the cache so, or a later RAM read would skip its select.
        EXPECT_EQ(Cartlink_GetBankCache(0), 255);
    }
}

// A tool's read latches the chip itself and keeps the whole 9-bit day; the game's read goes on
// showing what was latched last.
TEST_F(CartlinkDriver, TheLatchedReadTakesTheClockAsItIsNowWithItsWholeDay) {
    PlugAndPower();
    // The days lie on both sides of 140 and go up to 511, the largest 9-bit value. Day 300 is read
    // whole here and as 20 by the game's read; 511 becomes 91.
    for (const std::uint16_t set : {139, 140, 300, 511}) {
        SCOPED_TRACE(set);
        ASSERT_EQ(Cartlink_SetClock(0, set, 21, 43, 5), 0);
        std::uint16_t day = 999;
        std::uint8_t hours = 0, minutes = 0, seconds = 0;
        ASSERT_EQ(Cartlink_ReadClockLatched(0, &day, &hours, &minutes, &seconds), 0);
        EXPECT_EQ(day, set);
        EXPECT_EQ(hours, 21);
        EXPECT_EQ(minutes, 43);
        EXPECT_EQ(seconds, 5);
        // No store to 0x6000 comes first, unlike in the test above: the latched read has just
        // latched the chip, and this read shows that same moment.
        ASSERT_EQ(Cartlink_ReadClock(0, &day, &hours, &minutes, &seconds), 0);
        EXPECT_EQ(day, set % 140) << "the game's read, of the same latch";
    }
}

TEST_F(CartlinkDriver, ThreeFailedProbesInARowDropAnUnrequiredPort) {
    Plug(0, mSave);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_GetPollMask(), 1);
    // One call polls one of the four ports in turn, so four calls give port 0 exactly one probe.
    const auto pollPortZero = [] {
        for (int i = 0; i < 4; ++i) {
            Cartlink_PollNextPort();
        }
    };
    // Two failures, one success and two more failures make four in all but never three in a row.
    // Without the reset on success the port would be gone before the checks below.
    Faults().failStatus[0] = 2;
    pollPortZero();
    pollPortZero();
    pollPortZero(); // succeeds: the count starts again
    Faults().failStatus[0] = 2;
    pollPortZero();
    pollPortZero();
    EXPECT_EQ(Cartlink_GetPresentMask(), 1u);
    EXPECT_EQ(Cartlink_GetPollMask(), 1);
    // This is the third failure in a row, and it drops the port from the masks. The port is not
    // required, so no error screen is asked for.
    Faults().failStatus[0] = 1;
    pollPortZero();
    EXPECT_EQ(Cartlink_GetPresentMask(), 0u);
    EXPECT_EQ(Cartlink_GetPollMask(), 0);
    EXPECT_EQ(Cartlink_GetDriverPresentMask(), 0);
    EXPECT_EQ(Cartlink_GetPortStatus(0), 1) << "a failed status call takes the accessory too";
    EXPECT_EQ(Cartlink_GetGameId(0), 0);
    EXPECT_TRUE(Fatals().empty());
}

TEST_F(CartlinkDriver, LosingARequiredPortRaisesTheCartridgeError) {
    Plug(0, mSave);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_RequirePort(0), 1u);
    Faults().failStatus[0] = 3;
    // Twelve calls are three rounds over four ports, which uses up the three failures set for port
    // 0.
    for (int i = 0; i < 12; ++i) {
        Cartlink_PollNextPort();
    }
    // The error is raised once, with port 0 and code 1, and the port also leaves the required
    // mask.
    ASSERT_EQ(Fatals().size(), 1u);
    EXPECT_EQ(Fatals()[0], std::make_pair(0, 1));
    EXPECT_EQ(Cartlink_GetRequiredMask(), 0);
    EXPECT_EQ(Cartlink_RequirePort(1), 0u) << "only a present port can be required";
}

TEST_F(CartlinkDriver, PowerOffAllSwitchesEveryOpenedAccessoryOff) {
    Plug(0, mSave);
    Plug(2, mSave);
    ::testing::internal::CaptureStderr();
    Cartlink_OpenAll();
    (void)::testing::internal::GetCapturedStderr();
    // Ports 0 and 2 give 1 + 4 = 5.
    ASSERT_EQ(Cartlink_GetAccessoryMask(), 5);
    Cartlink_ReleasePorts();
    EXPECT_EQ(Cartlink_IsPowered(0), 0);
    EXPECT_EQ(Cartlink_IsPowered(2), 0);
    // The counters run from the fixture's reset, so a value of 1 also shows that the opening
    // itself made no power call. Port 1 was not opened and gets none.
    EXPECT_EQ(Faults().sets[0], 1);
    EXPECT_EQ(Faults().sets[1], 0);
    EXPECT_EQ(Faults().sets[2], 1);
}

} // namespace
