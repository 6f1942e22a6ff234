// The loading phases with the data thread and the DMA service running: the built-in descriptors, the
// cartridge's table, the full read, the preload, the missing bank, and the ends with result 1.

#include "LumoLinkFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {
namespace {

using Call = AccessoryCall;

constexpr std::uint32_t kLoadingBank = LUMO_ROM_BANK_BYTES;

class LumoLoadingTest : public LumoLinkTest {
  protected:
    // A save with a pattern, read by the Cartlink emulation when the cartridge opens.
    void WriteSave(std::size_t size) {
        mSave.resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The shift adds one for each 512 bytes, so equal offsets in neighbouring blocks
            // differ: byte 0 is 0 and byte 0x200 is 1.
            mSave[i] = static_cast<std::uint8_t>(i * 5 + (i >> 9));
        }
        mDir.Write("cart.sav", std::string(mSave.begin(), mSave.end()));
    }
    // Calls the loading phases as the frame runner would, once a retrace, until the preload, the run
    // or the end; the phases called.
    std::vector<int> DrivePhases() {
        // The phase is noted before it is called, so the list also holds a phase that ends the
        // run. Tests compare it with plain numbers: 5 chooses the source, 2 starts the full read,
        // 3 reads a bank and 4 finishes.
        std::vector<int> called;
        // The limit ends the loop when a phase does not move on; the repeated number in the list
        // then shows which one.
        for (int call = 0; call < 300; ++call) {
            const int phase = gLumoRunner.phase;
            if (phase == LUMO_PHASE_RUN || phase == LUMO_PHASE_ENDED || phase == LUMO_PHASE_PRELOAD) {
                break;
            }
            called.push_back(phase);
            switch (phase) {
            case LUMO_PHASE_CHOOSE_SOURCE:
                LumoRom_ChooseSource(&m());
                break;
            case LUMO_PHASE_FULL_READ:
                LumoRom_StartFullRead(&m());
                break;
            case LUMO_PHASE_READ_ROM:
                LumoRom_ReadNextBank(&m());
                break;
            case LUMO_PHASE_READ_RAM:
                LumoRom_FinishFullRead(&m());
                break;
            default:
                ADD_FAILURE() << "phase " << phase;
                return called;
            }
        }
        return called;
    }
    // Compares with the image last given to Plug, so the bank must exist in that cartridge.
    bool BankIs(std::uint32_t bank) const {
        return std::equal(mBankArea.begin() + bank * kLoadingBank,
                          mBankArea.begin() + (bank + 1) * kLoadingBank,
                          mCartridge.begin() + bank * kLoadingBank);
    }
    bool BankReadFromCartridge(const std::vector<Call>& calls, std::uint32_t bank) {
        // Looks for the write that selects the bank, which shows that the bank was asked for, not
        // that its bytes arrived.
        return std::find(calls.begin(), calls.end(), Call{Call::Register, 0x2100, bank}) != calls.end();
    }
    Bytes mSave;
};

TEST_F(LumoLoadingTest, MatchingDescriptorPreloadsAndBuildsMissingBanksFromTheGameRom) {
    // Bank 3 holds a single value so that the map's 0xFF00 can supply it, while the asset has just
    // one entry, for bank 2.
    const Bytes rom = MakeCartridge(CartridgeSpec().Banks(8).Title(TowerTitle(2)).Fill(3, 0x00));
    const auto bankOf = [&](std::uint32_t b) {
        return Bytes(rom.begin() + b * kLoadingBank, rom.begin() + (b + 1) * kLoadingBank);
    };
    AssetDescriptor descriptor =
        DescriptorFor(rom, 2, {{2, 0}, {3, 0xFF00}}, {0, 1, 0x8003, 0x8002, 0x8001, 0x8000, 4, 6, 0});
    // The first seven list items are banks 0 and 1, the four items from 0x8003 down to 0x8000, and
    // bank 4. Bank 6 is the eighth.
    descriptor.preloadLimit = 7; // bank 6 stays out
    SetAsset(MakeAsset({{bankOf(2)}}, {descriptor}));
    WriteSave(0x8000);
    Plug(rom);
    RunEmulator([&] {
        EXPECT_EQ(DrivePhases(), (std::vector<int>{5, 5}));
        EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_PRELOAD);
        EXPECT_EQ(m().banks.fullSource, 1);
        EXPECT_EQ(m().gameId, 2);
        for (std::uint32_t bank : {0u, 1u, 4u}) {
            EXPECT_EQ(m().romLoaded[bank], 1) << bank;
            EXPECT_TRUE(BankIs(bank)) << bank;
        }
        EXPECT_EQ(m().romLoaded[6], 0) << "past the preload limit";
        EXPECT_EQ(std::memcmp(m().cartRam + 32, mSave.data() + 32, 0x8000 - 32), 0)
            << "the RAM banks, below the RAM test's signature";
        // Take also empties the log, so the read count checked further down covers only the two
        // banks built afterwards.
        EXPECT_EQ(mFake.Take().back(), (Call{Call::Power, 0, 0})) << "powered off after the preload";

        // Missing banks: built from the game's ROM without a read, else fetched by the data thread.
        for (std::uint32_t bank : {2u, 3u}) {
            // Sets the request by hand as the running emulator would: the bank number and the
            // place in the bank area where its bytes belong.
            m().wantedBank = static_cast<std::uint8_t>(bank);
            m().wantedBuffer = mBankArea.data() + bank * kLoadingBank;
            // The result tells the source: 1 for a bank built from the game's ROM, 2 for one
            // fetched by the data thread.
            EXPECT_EQ(LumoRom_FetchMissingBank(&m()), 1) << bank;
            EXPECT_EQ(m().wantedBank, 0);
            EXPECT_EQ(m().romLoaded[bank], 1);
            EXPECT_TRUE(BankIs(bank)) << bank;
        }
        EXPECT_EQ(mFake.RomReads(), 0);
        m().wantedBank = 6;
        m().wantedBuffer = mBankArea.data() + 6 * kLoadingBank;
        // The map sends bank 6 to the cartridge, so the accessory is used again and must be
        // switched off afterwards, as the last call shows.
        EXPECT_EQ(LumoRom_FetchMissingBank(&m()), 2);
        EXPECT_EQ(m().wantedBank, 0);
        EXPECT_EQ(m().romLoaded[6], 1);
        EXPECT_TRUE(BankIs(6));
        const std::vector<Call> calls = mFake.Take();
        EXPECT_TRUE(BankReadFromCartridge(calls, 6));
        EXPECT_EQ(calls.back(), (Call{Call::Power, 0, 0}));
    });
    EXPECT_EQ(link().present, 1);
}

TEST_F(LumoLoadingTest, CartridgeTableServesWhenNoDescriptorMatches) {
    // Size code 5: a descriptor matching in all but the probe bytes does not serve.
    const Bytes rom = MakeCartridge(CartridgeSpec().Banks(64).Title(TowerTitle(6)).WithTable());
    AssetDescriptor almost = DescriptorFor(rom, 6, {}, {});
    // This is the byte at 0x9C003, in bank 39. A 64-bank cartridge is needed for the probe to fall
    // inside the ROM.
    almost.probe[2] ^= 0xFF;
    SetAsset(MakeAsset({}, {almost}));
    Plug(rom);
    RunEmulator([&] { EXPECT_EQ(DrivePhases(), (std::vector<int>{5, 5})); });
    EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_PRELOAD);
    EXPECT_EQ(m().banks.fullSource, 0);
    // The table sits at the end of the ROM, so its bank is the last one, 64 - 1.
    EXPECT_EQ(m().banks.tableBank, 63);
    EXPECT_EQ(m().romSize, 64 * kLoadingBank);
    const auto last = ReferenceSums(rom, 63, 63);
    // Index 126 is 2 * 63, the first of the table bank's two sums.
    EXPECT_EQ(mBankMap[LUMO_BANK_MAP_SUMS + 126], last[0]);
    for (std::uint32_t bank : {0u, 1u, 2u, 3u, 4u}) {
        EXPECT_TRUE(BankIs(bank)) << bank;
    }
}

TEST_F(LumoLoadingTest, WithoutATableTheWholeCartridgeIsReadAndChecked) {
    // The fixture starts without asset 9 and this cartridge has no table, so neither source can
    // serve. The type and colour bytes lead to the clock flag and the colour mode checked below.
    const Bytes rom = MakeCartridge(CartridgeSpec().Banks(4).Title(TowerTitle(2)).Type(0x10).Colour(0x80));
    WriteSave(0x8000);
    Plug(rom);
    RunEmulator([&] {
        // The source is chosen in two calls, then the full read starts, takes one call for each of
        // the four banks and finishes with the RAM.
        EXPECT_EQ(DrivePhases(), (std::vector<int>{5, 5, 2, 3, 3, 3, 3, 4}));
        EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_RUN);
    });
    for (std::uint32_t bank = 0; bank < 4; ++bank) {
        EXPECT_EQ(m().romLoaded[bank], 1);
        EXPECT_TRUE(BankIs(bank)) << bank;
        // Bank 3 counts as the table bank although there is no table, so the expected sums leave
        // out its offsets 0x3FEE, 0x3FEF, 0x3FFE and 0x3FFF.
        const auto sums = ReferenceSums(rom, bank, 3);
        EXPECT_EQ(mBankMap[LUMO_BANK_MAP_SUMS + 2 * bank], sums[0]) << bank;
        EXPECT_EQ(mBankMap[LUMO_BANK_MAP_SUMS + 2 * bank + 1], sums[1]) << bank;
    }
    EXPECT_EQ(std::memcmp(m().cartRam + 0x600, mSave.data() + 0x600, 0x8000 - 0x600), 0);
    EXPECT_TRUE(std::all_of(m().cartRam, m().cartRam + 0x600, [](std::uint8_t b) { return b == 0; }))
        << "a known game's first 0x600 bytes are not read";
    EXPECT_NE(m().cartFlags & LUMO_CART_CLOCK, 0u);
    EXPECT_EQ(m().colourMode, 3) << "colour capable: the TV adapter's mode first";
    // All 16 flags are expected to be set, although the cartridge has only 32 KiB of RAM.
    EXPECT_TRUE(std::all_of(m().ramLoaded, m().ramLoaded + 16, [](std::uint8_t b) { return b == 1; }));
    EXPECT_EQ(link().afterWriteCountdown, 1);
    EXPECT_EQ(mFake.Take().back(), (Call{Call::Power, 0, 0}));
}

TEST_F(LumoLoadingTest, FullReadFlagReadsWholeButBuildsWhatTheTableAllows) {
    // The table sets the bit for bank 2 only, so the built-in data may supply that bank and no
    // other.
    const CartridgeSpec spec = CartridgeSpec().Banks(8).Title(TowerTitle(1)).WithTable().Builtin({2});
    const Bytes rom = MakeCartridge(spec);
    AssetDescriptor named = DescriptorFor(rom, 0, {{2, 0}}, {});
    // The descriptor now carries the table's identifying bytes in place of destination and
    // version, which ties it to this cartridge's table.
    named.useTableId = true;
    named.tableId = spec.tableId;
    SetAsset(MakeAsset({{Bytes(rom.begin() + 2 * kLoadingBank, rom.begin() + 3 * kLoadingBank)}}, {named}));
    Plug(rom);
    // Must come after the fixture's constructor, which clears the runner, and before the phases
    // start.
    gLumoRunner.fullRead = 1;
    // Eight read steps for eight banks: bank 2 keeps its step even though it is not read from the
    // cartridge.
    RunEmulator([&] { EXPECT_EQ(DrivePhases(), (std::vector<int>{5, 5, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4})); });
    EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_RUN);
    EXPECT_EQ(m().banks.partialSource, 1);
    // Taken once and kept, because a second Take would return an empty list for the next check.
    const std::vector<Call> calls = mFake.Take();
    EXPECT_TRUE(BankReadFromCartridge(calls, 3));
    EXPECT_FALSE(BankReadFromCartridge(calls, 2)) << "built from the game's ROM";
    for (std::uint32_t bank = 0; bank < 8; ++bank) {
        EXPECT_TRUE(BankIs(bank)) << bank;
    }
}

TEST_F(LumoLoadingTest, CartridgesThatCannotBePlayedEndWithResultOne) {
    struct Case {
        const char* name;
        // Runs after MakeCartridge has stored its checksums, so a changed byte no longer agrees
        // with them. In the first case one flipped bit shifts the sum by 1. In the second, size
        // code 7 claims 2 << 7 = 256 banks, or 4096 KiB, while the image stays at four banks.
        void (*spoil)(Bytes&, FakeAccessory&);
        const char* message;
    };
    const Case cases[] = {
        {"a byte that does not match the global checksum",
         [](Bytes& rom, FakeAccessory&) { rom[3 * kLoadingBank + 5] ^= 1; }, "does not match its checksum"},
        {"more than 2 MiB", [](Bytes& rom, FakeAccessory&) { rom[0x148] = 7; }, "4096 KiB of ROM"},
        {"a cartridge that stops answering", [](Bytes&, FakeAccessory& f) { f.failingReads = 1000; },
         "stopped answering"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes rom = MakeCartridge(CartridgeSpec().Banks(4));
        c.spoil(rom, mFake);
        Plug(rom);
        // The cases share one fixture, so the link and runner state left by the case before is
        // replaced by the constructor's starting values.
        link() = LumoLinkState{};
        link().present = 1;
        gLumoRunner = {};
        gLumoRunner.phase = LUMO_PHASE_CHOOSE_SOURCE;
        ::testing::internal::CaptureStderr();
        RunEmulator([&] { DrivePhases(); });
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_ENDED);
        EXPECT_EQ(gLumoRunner.result, LUMO_RESULT_CARTRIDGE);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // The unused failures would otherwise carry over into a following case.
        mFake.failingReads = 0;
    }
}

} // namespace
} // namespace KorvaneTest
