// The transfer layer against the recording accessory in front of the Cartlink emulation: register
// write sequences, ROM, RAM and clock transfers, page writes, the RAM test and the cartridge check.

#include "LumoLinkFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace KorvaneTest {
namespace {

using Call = AccessoryCall;

// Builds a register-write record in the shape the accessory logs, so an expected sequence can be
// compared with the recorded one whole, order included.
Call Reg(std::uint32_t address, std::uint32_t value) {
    return {Call::Register, address, value};
}

class LumoTransfersTest : public LumoLinkTest {
  protected:
    // The cartridge plugged, its handle open, the accessory powered and the mapper set up.
    void PlugAndOpen(const CartridgeSpec& spec) {
        Plug(MakeCartridge(spec));
        OpenForTransfers();
        ASSERT_EQ(LumoLink_InitMapper(&m()), 0);
        // Drops what opening and the mapper set-up recorded, so that a test's first Take sees only
        // the calls it caused itself.
        mFake.Take();
    }
    // Only fills in the transfer request; the caller starts it with LumoLink_ReadRom. The link
    // state keeps a raw pointer, so the vector must outlive the transfer and must not be resized
    // before it.
    void ReadRomAt(std::uint32_t address, std::vector<std::uint8_t>& buffer) {
        link().transferBuffer = buffer.data();
        link().transferAddress = address;
        link().transferLength = static_cast<std::uint32_t>(buffer.size());
    }
};

TEST_F(LumoTransfersTest, MapperRegisterWritesFollowTheBankStateTheyTrack) {
    PlugAndOpen(CartridgeSpec());
    // PlugAndOpen threw away the writes of its own set-up, so it runs again here to be seen. It
    // enables the RAM, selects RAM bank 0 in mode 1 and ends in mode 0 on ROM bank 1, the state
    // the first step below starts from.
    ASSERT_EQ(LumoLink_InitMapper(&m()), 0);
    EXPECT_EQ(mFake.TakeRegisters(), (std::vector<Call>{Reg(0x0000, 0x0A), Reg(0x6000, 1), Reg(0x4000, 0),
                                                        Reg(0x6000, 0), Reg(0x4000, 0), Reg(0x2100, 1)}));
    struct Step {
        bool ram;
        std::uint32_t bank;
        std::vector<Call> writes;
    };
    // Each step depends on the bank state the one before it left, so their order matters. A ROM
    // bank's bits above the low five go to 0x4000 and the whole number to 0x2100: bank 0x21 gives
    // 1 and 0x21. Bank 0x22 shares the upper part, so only 0x2100 is written, and selecting it
    // again writes nothing.
    const Step steps[] = {
        {false, 0x21, {Reg(0x4000, 1), Reg(0x2100, 0x21)}},
        {false, 0x22, {Reg(0x2100, 0x22)}},
        {false, 0x22, {}},
        {true, 2, {Reg(0x6000, 1), Reg(0x4000, 2)}},
        {true, 2, {}},
        {true, 3, {Reg(0x4000, 3)}},
        // The RAM select forgot the ROM bank: both halves again, after leaving the RAM mode.
        {false, 0x22, {Reg(0x6000, 0), Reg(0x4000, 1), Reg(0x2100, 0x22)}},
        {false, 5, {Reg(0x4000, 0), Reg(0x2100, 5)}},
    };
    for (const Step& step : steps) {
        const std::int32_t result =
            step.ram ? LumoLink_SelectRamBank(&m(), step.bank) : LumoLink_SelectRomBank(&m(), step.bank);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(mFake.TakeRegisters(), step.writes) << (step.ram ? "RAM bank " : "ROM bank ") << step.bank;
    }
    // ROM and RAM selects share the register at 0x4000. Writing the upper part of ROM bank 5 there
    // overwrote the RAM bank number, so the tracked RAM bank has to count as unknown.
    EXPECT_EQ(link().romBank, 5);
    EXPECT_EQ(link().ramBank, LUMO_LINK_RAM_BANK_UNKNOWN);
}

TEST_F(LumoTransfersTest, RomReadsSpanBanksAndSumOnlyAfterAGoodStatus) {
    PlugAndOpen(CartridgeSpec().Banks(4));
    // From 0x3FF0, 0x4020 bytes reach up to 0x8010: 0x10 bytes at the end of bank 0, all 0x4000 of
    // bank 1 and 0x10 of bank 2, the last two through the window at 0x4000.
    std::vector<std::uint8_t> buffer(0x4020);
    ReadRomAt(0x3FF0, buffer);
    // A start other than zero shows that the read adds to the sum instead of setting it.
    link().runningSum = 5;
    ASSERT_EQ(LumoLink_ReadRom(&m()), 0);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), mCartridge.begin() + 0x3FF0));
    EXPECT_EQ(link().runningSum, 5u + std::accumulate(buffer.begin(), buffer.end(), 0u));
    EXPECT_EQ(mFake.Take(), (std::vector<Call>{{Call::Read, 0x3FF0, 0x10},
                                               {Call::Read, 0x4000, 0x4000},
                                               Reg(0x2100, 2),
                                               {Call::Read, 0x4000, 0x10},
                                               {Call::Status}}))
        << "bank 1 was current already";

    // Neither a failed read nor a missing cartridge may add to the sum; otherwise the bytes of a
    // bad transfer would count towards it.
    const std::uint32_t before = link().runningSum;
    mFake.failingReads = 1;
    EXPECT_NE(LumoLink_ReadRom(&m()), 0);
    mFake.gone = true;
    ReadRomAt(0x100, buffer);
    EXPECT_NE(LumoLink_ReadRom(&m()), 0) << "cartridge gone";
    EXPECT_EQ(link().runningSum, before);
}

TEST_F(LumoTransfersTest, ClockReadLatchesThenReadsTheRegistersDownwardsAndAgainAtSecondZero) {
    PlugAndOpen(CartridgeSpec().Type(0x10).Ram(3));
    // Set the cartridge's clock: registers 8..12.
    const std::uint8_t values[5] = {33, 44, 5, 200, 0x01};
    // A clock register is selected through 0x4000 and then written at 0xA000. The five values
    // stand for 05:44:33 on day 1 * 256 + 200 = 456, with the halt bit 0x40 clear, so the clock
    // runs.
    for (std::uint8_t i = 0; i < 5; ++i) {
        ASSERT_EQ(LumoLink_WriteRegister(&m(), 0x4000, static_cast<std::uint8_t>(8 + i)), 0);
        ASSERT_EQ(LumoLink_WriteRegister(&m(), 0xA000, values[i]), 0);
    }
    mFake.Take();
    ASSERT_EQ(LumoLink_ReadClock(&m()), 0);
    const LumoClockRegs& read = m().clockRead;
    EXPECT_EQ((std::vector<int>{read.s, read.m, read.h, read.dl, read.dh}),
              (std::vector<int>{33, 44, 5, 200, 1}));
    std::vector<Call> expected{{Call::Write, 0x6000, 32}};
    // The 32-byte write to 0x6000 is the latch; five pairs of select and read follow, with the
    // seconds in register 8 coming last.
    for (std::uint32_t reg = 0x0C; reg >= 0x08; --reg) {
        expected.push_back(Reg(0x4000, reg));
        expected.push_back({Call::Read, 0xA000, 32});
    }
    EXPECT_EQ(mFake.Take(), expected) << Describe(expected);
    // Latch and register selects go to the same addresses as the banking mode and the bank
    // numbers, so both tracked banks are void after a clock read and must be selected anew.
    EXPECT_EQ(link().romBank, LUMO_LINK_BANK_UNKNOWN);
    EXPECT_EQ(link().ramBank, LUMO_LINK_RAM_BANK_UNKNOWN);
    EXPECT_EQ(link().ramBankingMode, 1);

    // Second 0 of a running clock: read once more.
    ASSERT_EQ(LumoLink_WriteRegister(&m(), 0x4000, 8), 0);
    ASSERT_EQ(LumoLink_WriteRegister(&m(), 0xA000, 0), 0);
    mFake.Take();
    ASSERT_EQ(LumoLink_ReadClock(&m()), 0);
    // One pass selects five registers, so ten register writes mean two passes. The latch is
    // recorded as a block write and is not counted here.
    EXPECT_EQ(mFake.TakeRegisters().size(), 10u);
}

TEST_F(LumoTransfersTest, PageWritesVerifyAndMarkOnlyPagesNotWrittenAgain) {
    PlugAndOpen(CartridgeSpec().Ram(3));
    // The factor 3 is odd, so all 256 bytes differ and a shifted byte would show; byte 7 is 22.
    for (std::uint32_t i = 0; i < 256; ++i) {
        link().writeBuffer[i] = static_cast<std::uint8_t>(i * 3 + 1);
    }
    // Page 0x23 lies in RAM bank 1.
    link().transferAddress = 0x23 * 256;
    m().pageState[0x23] = LUMO_PAGE_WRITING;
    ASSERT_EQ(LumoLink_WritePage(&m()), 0);
    EXPECT_EQ(m().pageState[0x23], LUMO_PAGE_CLEAN);
    // Page 0x23 starts at 0x2300, which is offset 0x300 in bank 1 and so 0xA300 in the window. The
    // fetch goes through the mapper and relies on WritePage leaving bank 1 selected.
    EXPECT_EQ(port_CartlinkFetchByte(0, 0xA300 + 7), link().writeBuffer[7]);

    m().pageState[0x23] = LUMO_PAGE_DIRTY; // the program wrote it again meanwhile
    ASSERT_EQ(LumoLink_WritePage(&m()), 0);
    // The write itself succeeded, but only a page still marked as being written becomes clean.
    // Clearing a dirty mark here would lose the newer data.
    EXPECT_EQ(m().pageState[0x23], LUMO_PAGE_DIRTY);
}

// The clock goes through the same WritePage as the save pages, but without a transfer address: its
// values come from clockWritten. 0x41 holds the halt bit and the day's ninth bit, so the clock
// stands still at day 355 and reads back exactly.
TEST_F(LumoTransfersTest, ClockPageIsHaltedWrittenAndVerified) {
    PlugAndOpen(CartridgeSpec().Type(0x10).Ram(3));
    m().clockWriteFlag = 1;
    m().clockWritten = {12, 34, 17, 99, 0x41};
    m().pageState[LUMO_CLOCK_PAGE] = LUMO_PAGE_WRITING;
    ASSERT_EQ(LumoLink_WritePage(&m()), 0);
    EXPECT_EQ(m().pageState[LUMO_CLOCK_PAGE], LUMO_PAGE_CLEAN);
    const LumoClockRegs& read = m().clockRead;
    EXPECT_EQ((std::vector<int>{read.s, read.m, read.h, read.dl, read.dh}),
              (std::vector<int>{12, 34, 17, 99, 0x41}));
}

TEST_F(LumoTransfersTest, ClockThatRefusesTheHaltIsLeftAloneButItsPageIsDone) {
    PlugAndOpen(CartridgeSpec().Type(0x10).Ram(3));
    mFake.dropHalt = true;
    m().clockWriteFlag = 1;
    m().clockWritten = {1, 2, 3, 4, 0};
    // The second attempt must fail with the same code but print nothing. The page is put back to
    // writing each time because the failed attempt marks it clean.
    for (int attempt = 0; attempt < 2; ++attempt) {
        m().pageState[LUMO_CLOCK_PAGE] = LUMO_PAGE_WRITING;
        mFake.Take();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LumoLink_WritePage(&m()), LUMO_LINK_CLOCK_NOT_HALTED);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, attempt == 0 ? "[lumoemu] clock did not halt; not written\n" : "");
        EXPECT_EQ(m().pageState[LUMO_CLOCK_PAGE], LUMO_PAGE_CLEAN) << "the runner would pick it every frame";
        // 0xC1, with the halt bit set, is the one value allowed at 0xA000. Any other would mean
        // that a time value reached a clock still running.
        for (const Call& c : mFake.TakeRegisters()) {
            EXPECT_FALSE(c.address == 0xA000 && c.value != 0xC1) << "a clock register was written";
        }
    }
}

TEST_F(LumoTransfersTest, RamTestLeavesTheCountSignatureInTheCartridge) {
    PlugAndOpen(CartridgeSpec().Ram(3));
    link().testAddress = 0x2010; // RAM bank 1, offset 0x10
    ASSERT_EQ(LumoLink_TestRam(&m()), 0);
    EXPECT_EQ(link().ramTested, 1);
    // The signature is 32 bytes made of two equal halves, each with twelve zero bytes followed by
    // four bytes of the count.
    const std::uint8_t* signature = link().signature;
    EXPECT_TRUE(std::all_of(signature, signature + 12, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::memcmp(signature + 12, signature + 28, 4), 0);
    EXPECT_EQ(std::memcmp(signature, signature + 16, 12), 0);
    // The fetches below see whichever bank is mapped, so bank 1 is selected first; offset 0x10
    // then appears at 0xA010.
    ASSERT_EQ(LumoLink_SelectRamBank(&m(), 1), 0);
    for (std::uint32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(port_CartlinkFetchByte(0, static_cast<std::uint16_t>(0xA010 + i)), signature[i]) << i;
    }
    EXPECT_EQ(LumoLink_CompareSignature(&m()), 0);
    mFake.changedSignature = true;
    EXPECT_NE(LumoLink_CompareSignature(&m()), 0);
}

TEST_F(LumoTransfersTest, CartridgeCheckRunsOnlyUnpoweredAndCatchesEveryKindOfChange) {
    struct Case {
        const char* name;
        void (*arrange)(FakeAccessory&, LumoLinkState&);
        bool succeeds;
        std::uint8_t ramTestedAfter;
    };
    const Case cases[] = {
        {"same cartridge", [](FakeAccessory&, LumoLinkState&) {}, true, 1},
        {"no power", [](FakeAccessory& f, LumoLinkState&) { f.powerFails = true; }, false, 1},
        {"another header", [](FakeAccessory& f, LumoLinkState&) { f.swappedHeader = true; }, false, 1},
        {"changed signature", [](FakeAccessory& f, LumoLinkState&) { f.changedSignature = true; }, false, 1},
        {"never tested", [](FakeAccessory&, LumoLinkState& l) { l.ramTested = 0; }, true, 0},
    };
    // The accessory outlives each case, so its switches are cleared first. Plugging in and testing
    // the RAM again gives every case a fresh signature to start from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mFake.powerFails = mFake.swappedHeader = mFake.changedSignature = false;
        PlugAndOpen(CartridgeSpec().Ram(3));
        ASSERT_EQ(LumoLink_TestRam(&m()), 0);
        const std::vector<std::uint8_t> oldSignature(link().signature, link().signature + 32);

        // Powered: the check was done.
        mFake.Take();
        EXPECT_EQ(LumoLink_CheckCartridge(&m()), 0);
        EXPECT_TRUE(mFake.Take().empty());

        // Bit 0 is clear in 0x88, so the accessory counts as unpowered and the next check does its
        // work instead of returning at once.
        link().status = 0x88;
        c.arrange(mFake, link());
        const std::int32_t result = LumoLink_CheckCartridge(&m());
        EXPECT_EQ(result == 0, c.succeeds) << result;
        if (std::string(c.name) == "no power") {
            EXPECT_EQ(result, LUMO_LINK_NO_POWER);
            EXPECT_TRUE(mFake.TakeRegisters().empty()) << "the mapper is left alone";
        }
        // Only a check that succeeds leaves the powered bit set; after a failure it stays clear,
        // so the next call checks again.
        EXPECT_EQ(link().status & LUMO_LINK_STATUS_POWERED, c.succeeds ? 1 : 0);
        EXPECT_EQ(link().ramTested, c.ramTestedAfter);
        // A successful check of tested RAM also renews the signature. RAM that was never tested
        // has none to compare, and the check does not start a test of its own.
        if (c.succeeds && c.ramTestedAfter != 0) {
            EXPECT_NE(std::memcmp(oldSignature.data(), link().signature, 32), 0) << "a new signature";
        }
    }
}

TEST_F(LumoTransfersTest, TitlesAreKnownFromTheTowerTablesAndTwoGamesGetTheirPatches) {
    // The titles are looked up in the game ROM's tables, so the synthetic ROM must be installed
    // first.
    mRom.Install();
    for (std::uint32_t id = 1; id <= 7; ++id) {
        EXPECT_EQ(LumoLink_IdentifyTitle(reinterpret_cast<const std::uint8_t*>(TowerTitle(id).c_str())), id);
    }
    EXPECT_EQ(LumoLink_IdentifyTitle(reinterpret_cast<const std::uint8_t*>("LUMO TITLE8")), 0);

    struct Case {
        std::uint8_t gameId, destination, version;
        std::uint32_t bank;
        std::uint32_t threeAt, tailPiece, tailLength; // 0: untouched
    };
    // Game, destination, version and bank decide together: game 5 is patched in bank 0x23 as
    // version 0, but as version 1 in bank 10 and not in 0x23. The rows with zeros must leave the
    // bank untouched.
    const Case cases[] = {
        {5, 0, 0, 0x23, 4146, 84, 15}, {6, 0, 1, 13, 1306, 112, 15}, {5, 0, 1, 10, 9995, 100, 9},
        {5, 0, 1, 0x23, 0, 0, 0},      {4, 0, 0, 13, 0, 0, 0},       {6, 1, 0, 13, 0, 0, 0},
        {6, 0, 2, 10, 0, 0, 0},        {5, 0, 0, 12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << int(c.gameId) << " bank " << c.bank);
        m().gameId = c.gameId;
        link().header.destination = c.destination;
        link().header.version = c.version;
        std::vector<std::uint8_t> bank(LUMO_ROM_BANK_BYTES, 0x11);
        LumoLink_PatchBank(&m(), c.bank, bank.data());
        std::vector<std::uint8_t> expected(LUMO_ROM_BANK_BYTES, 0x11);
        if (c.threeAt != 0) {
            std::memcpy(&expected[c.threeAt], kPatchShared, 3);
            const Bytes piece = PatchPiece(c.tailPiece, c.tailLength);
            // The tail goes into the bank's last 16 bytes, and the longest piece here, 15 bytes,
            // ends at 0x3FFE. The whole bank is compared, so a stray write anywhere else fails
            // too.
            std::memcpy(&expected[0x3FF0], piece.data(), piece.size());
        }
        EXPECT_TRUE(bank == expected);
    }
}

} // namespace
} // namespace KorvaneTest
