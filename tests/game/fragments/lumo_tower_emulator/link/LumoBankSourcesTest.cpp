// The ROM bank sources: half-bank sums, the table's CRC, the cartridge's checksum table, preload
// lists, the slot cache and the banks built from asset 9.

#include "LumoLinkFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/core/RomAssetTable.h"

#include "support/BlockEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace KorvaneTest {
namespace {

// The literal offsets below rely on this being 0x4000: page 0x3F, offset 0xFF is taken as a bank's
// last byte.
constexpr std::uint32_t kBank = LUMO_ROM_BANK_BYTES;

// Sets up by hand the state that the bank sources read, so each source can be called directly and
// compared with reference sums, a reference CRC or the ROM image itself. The table, the preload
// list and the built-in bank entries all meet in mBankMap, while bank contents land in mBankArea,
// one kBank-sized slot after another. Tests that read assets must call RomAssetTable_Load before
// ReadHead, and do both on a game thread.
class LumoBankSourcesTest : public LumoLinkTest {
  protected:
    // The machine as phase 5 leaves it for the table: the ROM's last bytes and the header.
    void TakeTable(const Bytes& rom) {
        // The image must be at least LUMO_TABLE_TAIL_BYTES long, since the copy counts back from
        // its end.
        std::copy(rom.end() - LUMO_TABLE_TAIL_BYTES, rom.end(), mTableTail.begin());
        m().romSize = static_cast<std::uint32_t>(rom.size());
        // The header stores this checksum high byte first, so bytes 0x12 0x34 become 0x1234.
        link().header.globalChecksum = static_cast<std::uint16_t>(rom[0x14E] << 8 | rom[0x14F]);
        link().header.ramSizeCode = rom[0x149];
        link().header.cartridgeType = rom[0x147];
    }
    // A failed ASSERT here returns from this helper but does not stop the test that called it.
    void ReadHead() { ASSERT_EQ(LumoRom_ReadAsset(0, mAssetHead.data(), LUMO_ASSET_HEAD_BYTES), 0); }
    std::uint8_t* Slot(std::uint32_t slot) { return mBankArea.data() + slot * kBank; }
    // Reads the list up to its zero terminator. The first entry is bank 0, which looks the same as
    // the terminator, so the size test lets that one zero through. The terminator is then put
    // back, so expected lists are written with a closing 0: a list of banks 0 and 1 reads as {0,
    // 1, 0}.
    std::vector<std::uint16_t> PreloadList() const {
        std::vector<std::uint16_t> list;
        for (std::uint32_t i = LUMO_BANK_MAP_PRELOAD; mBankMap[i] != 0 || list.size() < 1; ++i) {
            list.push_back(mBankMap[i]);
        }
        list.push_back(0);
        return list;
    }
};

TEST_F(LumoBankSourcesTest, HalfBankSumsLeaveOutTheChecksumAndTheTableBytes) {
    Bytes rom = MakeCartridge(CartridgeSpec().Banks(4).WithTable());
    for (std::uint32_t bank = 0; bank < 4; ++bank) {
        // Table bank 0 stands for a cartridge without a table: bank 0 still leaves out its global
        // checksum, and bank 3's tail counts like other data. With table bank 3, some bytes at the
        // end of that bank drop out.
        for (std::uint32_t tableBank : {0u, 3u}) {
            std::uint16_t sums[2];
            LumoRom_HalfBankSums(&rom[bank * kBank], bank, tableBank, sums);
            const auto expected = ReferenceSums(rom, bank, tableBank);
            EXPECT_EQ(sums[0], expected[0]) << bank << " " << tableBank;
            EXPECT_EQ(sums[1], expected[1]) << bank << " " << tableBank;
        }
    }
    // One flipped byte and whether it may show in the sums. The rows for bank 3 pin the excluded
    // bytes exactly: 0x3FFE and 0x3FEE (0x3FFA - 12) are left out while 0x3FFC still counts. The
    // same 0x3FFE counts in bank 2, or when the table bank is 0.
    struct Change {
        std::uint32_t bank, offset, tableBank;
        bool counts;
    };
    const Change changes[] = {{0, 0x14E, 0, false},  {0, 0x14F, 3, false},       {0, 0x150, 0, true},
                              {3, 0x3FFE, 3, false}, {3, 0x3FFA - 12, 3, false}, {3, 0x3FFE, 0, true},
                              {3, 0x3FFC, 3, true},  {2, 0x3FFE, 3, true}};
    for (const Change& c : changes) {
        std::uint16_t before[2];
        std::uint16_t after[2];
        Bytes changed = rom;
        LumoRom_HalfBankSums(&changed[c.bank * kBank], c.bank, c.tableBank, before);
        // XOR with a nonzero value changes the byte whatever it held, so a byte that counts cannot
        // keep its old value by chance.
        changed[c.bank * kBank + c.offset] ^= 0x5A;
        LumoRom_HalfBankSums(&changed[c.bank * kBank], c.bank, c.tableBank, after);
        // The byte may lie in either half, so a change in one of the two sums is enough.
        EXPECT_EQ(before[0] != after[0] || before[1] != after[1], c.counts)
            << "bank " << c.bank << " offset " << std::hex << c.offset;
    }
}

TEST_F(LumoBankSourcesTest, TableCrcIsTheReflectedCrcOfTheBytes) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    Bytes bytes(4 * 128 + 3);
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    // The lengths cover an empty input, a single byte, 24 bytes as in the block before the table's
    // marker, and 515 bytes, which is not a multiple of four.
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{24}, bytes.size()}) {
        EXPECT_EQ(LumoRom_TableCrc(bytes.data(), static_cast<std::uint32_t>(length)),
                  ReferenceCrc(bytes.data(), length))
            << length;
    }
}

TEST_F(LumoBankSourcesTest, CartridgeTableIsAcceptedOnlyWhenMarkerCrcAndGlobalSumHold) {
    const CartridgeSpec spec = CartridgeSpec().Banks(8).Type(0x10).Ram(3).WithTable().Builtin({2, 5});
    const Bytes rom = MakeCartridge(spec);
    // This descriptor comes first in the asset and has another table id, so the accepted case
    // passes only if the parser goes on to the second one.
    AssetDescriptor other = DescriptorFor(rom, 0, {}, {});
    other.useTableId = true;
    other.tableId = {'O', 'T', 'H', 'E', 'R', '!'};
    AssetDescriptor named = DescriptorFor(rom, 0, {{2, 0xFF11}, {5, 0xFF22}}, {});
    named.useTableId = true;
    named.tableId = spec.tableId;
    for (std::uint32_t i = LUMO_BANK_MAP_SUMS; i < LUMO_BANK_MAP_ENTRIES; ++i) {
        named.map[i] = 0x1234; // replaced by the cartridge's own sums
    }
    SetAsset(MakeAsset({}, {other, named}));

    // The image ends with four bytes of sums per bank, and the marker starts eight bytes before
    // them. For 8 banks that is 0x20000 - 32 - 8 = 0x1FFD8. The 24-byte block that names the
    // built-in data ends where the marker starts.
    const std::size_t markerAt = rom.size() - 4 * 8 - 8;
    // A result of 0 means the table was accepted and 1 that it was refused. The partial field is
    // separate: a table whose 24-byte block fails its CRC is still accepted for its sums, but
    // partialSource stays 0.
    struct Case {
        const char* name;
        std::size_t corruptAt; // 0: nothing
        bool badGlobal;
        std::int32_t result;
        std::uint8_t partial;
    };
    const Case cases[] = {
        {"accepted, naming the built-in data", 0, false, 0, 1},
        {"no marker", markerAt + 2, false, 1, 0},
        {"sums that fail the CRC", rom.size() - 5, false, 1, 0},
        {"another global checksum", 0, true, 1, 0},
        {"block that fails its CRC", markerAt - 24 + 9, false, 0, 0},
    };
    RunOnGameThread([&] {
        RomAssetTable_Load();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Bytes image = rom;
            if (c.corruptAt != 0) {
                image[c.corruptAt] ^= 0x01;
            }
            TakeTable(image);
            if (c.badGlobal) {
                // Only the header's copy changes, so the marker and the CRC over the table still
                // hold and the global checksum alone must cause the refusal.
                link().header.globalChecksum ^= 0x0100;
            }
            // An accepted case leaves bank entries and partialSource set, which would otherwise
            // let a later case pass or fail on old values.
            std::fill(mBankMap.begin(), mBankMap.end(), 0);
            m().banks.partialSource = 0;
            ReadHead();
            EXPECT_EQ(LumoRom_ParseTable(&m(), 2), c.result);
            EXPECT_EQ(m().banks.partialSource, c.partial);
            if (c.result != 0) {
                continue;
            }
            for (std::uint32_t bank = 0; bank < 8; ++bank) {
                // The sums come from the unchanged image, with bank 7, the last of eight, as the
                // table bank. They also prove that the descriptor's 0x1234 placeholders were
                // overwritten.
                const auto sums = ReferenceSums(rom, bank, 7); // the table's, as built
                EXPECT_EQ(mBankMap[LUMO_BANK_MAP_SUMS + 2 * bank], sums[0]) << bank;
                EXPECT_EQ(mBankMap[LUMO_BANK_MAP_SUMS + 2 * bank + 1], sums[1]) << bank;
            }
            EXPECT_EQ(mBankMap[2], c.partial != 0 ? 0xFF11 : 0) << "the descriptor's bank entries";
            if (c.partial != 0) {
                // One bit per bank: banks 2 and 5 give 0x04 + 0x20 = 0x24.
                EXPECT_EQ(m().banks.cartridgeBanks[0], 0x24);
            }
            // The list follows from the header: type 0x10 brings the clock entry 0xFEFE, and RAM
            // size code 3 brings four RAM banks, 0x8003 down to 0x8000.
            EXPECT_EQ(PreloadList(),
                      (std::vector<std::uint16_t>{0, 1, 0xFEFE, 0x8003, 0x8002, 0x8001, 0x8000, 2, 3, 4, 0}));
        }
    });
}

// Checks the order: banks 0 and 1, the clock, RAM banks from the highest down, then further ROM
// banks. RAM is counted in units of 0x2000, so 0x10000 bytes give 0x8007 to 0x8000, and 0x800
// bytes give no entry. With that much RAM only bank 2 follows, where the other 1 MiB case lists 2,
// 3 and 4.
TEST_F(LumoBankSourcesTest, PreloadListFollowsClockRamAndRomSize) {
    struct Case {
        std::uint32_t rom, ram;
        bool clock;
        std::vector<std::uint16_t> list;
    };
    const Case cases[] = {
        {0x8000, 0, false, {0, 1, 0}},
        {0x10000, 0x2000, true, {0, 1, 0xFEFE, 0x8000, 0}},
        {0x100000, 0x8000, false, {0, 1, 0x8003, 0x8002, 0x8001, 0x8000, 2, 3, 4, 0}},
        {0x100000,
         0x10000,
         true,
         {0, 1, 0xFEFE, 0x8007, 0x8006, 0x8005, 0x8004, 0x8003, 0x8002, 0x8001, 0x8000, 2, 0}},
        {0x200000, 0x800, false, {0, 1, 2, 3, 4, 0}},
    };
    for (const Case& c : cases) {
        LumoRom_BuildPreloadList(&m(), c.rom, c.ram, c.clock ? 1 : 0);
        EXPECT_EQ(PreloadList(), c.list) << std::hex << c.rom << " " << c.ram;
    }
}

TEST_F(LumoBankSourcesTest, FullSlotCacheEvictsTheBankSwitchedToLeastRecently) {
    // A 1 MiB cartridge with 16 slots beside those of banks 0 and 1.
    m().romBankSlots = 18;
    m().romSize = 0x100000;
    m().cartFlags = LUMO_CART_MAPPER5 | LUMO_CART_RAM;
    m().romLoaded[0] = m().romLoaded[1] = 1;
    mRom.Install();
    LumoCpu_Reset(&m());
    // Switches the upper ROM window to a bank and returns where the window now points, which shows
    // the slot that bank was given.
    const auto select = [&](std::uint32_t bank) {
        LumoBus_SetRomBankHigh(bank);
        return gLumoCore.romWindow1;
    };
    std::vector<const std::uint8_t*> windows(64);
    // Sixteen banks fill slots 2 to 17 in order, leaving bank 2 as the one switched to longest
    // ago.
    for (std::uint32_t bank = 2; bank < 18; ++bank) {
        windows[bank] = select(bank);
        EXPECT_EQ(m().wantedBank, bank);
        // The test plays the part of the fetch: it marks the bank as loaded and clears the missing
        // bank before the next switch.
        m().romLoaded[bank] = 1; // fetched
        gLumoCore.missingBank = -1;
    }
    EXPECT_EQ(windows[2], Slot(2));
    EXPECT_EQ(windows[17], Slot(17));
    // This moves bank 3 behind bank 17, so the order from oldest is 2, 4, 5 and so on. Bank 18
    // therefore takes slot 2, and the return of bank 2 takes slot 4; without this switch it would
    // take slot 3.
    select(3); // now the most recent
    EXPECT_EQ(select(18), Slot(2)) << "bank 2 gives its slot up";
    EXPECT_EQ(m().romLoaded[2], 0);
    EXPECT_EQ(m().romLoaded[3], 1);
    m().romLoaded[18] = 1;
    EXPECT_EQ(select(2), Slot(4)) << "bank 2 is fetched again into bank 4's slot";
    EXPECT_EQ(m().wantedBank, 2);
    EXPECT_EQ(m().romLoaded[4], 0);
    EXPECT_EQ(LumoRom_GetBankBuffer(&m(), 3), Slot(3));
    EXPECT_EQ(LumoRom_GetBankBuffer(&m(), 1), Slot(1));
    m().romBankSlots = 0;
    EXPECT_EQ(LumoRom_GetBankBuffer(&m(), 40), Slot(40)) << "without slots every bank has its own place";
}

TEST_F(LumoBankSourcesTest, BuiltinBanksExpandApplyTheirListsAndMustMatchTheirSums) {
    const Bytes rom = MakeCartridge(CartridgeSpec().Banks(8).Fill(4, 0x5A));
    const auto bankOf = [&](std::uint32_t b) {
        return Bytes(rom.begin() + b * kBank, rom.begin() + (b + 1) * kBank);
    };
    // Bank 3 as an older release had it: three runs differ, two lists XOR them back.
    Bytes older = bankOf(3);
    Bytes lists;
    // Adds one record to the lists and makes the matching change in the older bank. A record is
    // page, offset, count and then that many XOR bytes; a page value of 0xFF ends a list. XOR
    // undoes itself, so applying the same bytes again restores the bank: byte 0 is changed by 0x11
    // here and by 0x11 again on load.
    const auto differ = [&](std::uint32_t page, std::uint32_t offset, std::uint32_t count) {
        lists.insert(lists.end(), {static_cast<std::uint8_t>(page), static_cast<std::uint8_t>(offset),
                                   static_cast<std::uint8_t>(count)});
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t x = static_cast<std::uint8_t>(0x11 + i);
            older[page * 256 + offset + i] ^= x;
            lists.push_back(x);
        }
    };
    differ(0, 0, 4);
    differ(0x3F, 0xF8, 8); // up to the bank's last byte
    lists.push_back(0xFF);
    differ(0x20, 0x10, 1);
    lists.push_back(0xFF);
    Bytes wrong = bankOf(5);
    wrong[100] ^= 1;
    // Lists that break a bound.
    const Bytes pastBank = {0x3F, 0xF8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF};
    Bytes endless;
    while (endless.size() < 0x8010) {
        // A record with count 0 writes nothing and no 0xFF ever follows, so only the check against
        // the bytes read can end the walk.
        endless.insert(endless.end(), {0x00, 0x00, 0x00});
    }
    Bytes big = bankOf(6);
    // The first kBank bytes are the right ones for bank 6, so the expanded length is all that is
    // wrong with this block.
    big.resize(kBank + 16, 0);

    const std::vector<AssetEntry> entries = {
        {older, lists, 2},          // 0
        {wrong},                    // 1
        {bankOf(6), pastBank, 1},   // 2
        {bankOf(6), {}, 0, 0x8002}, // 3: more than the work buffer holds
        {big},                      // 4: expands past the bank
        {bankOf(6), endless, 1},    // 5: runs past the bytes read
        {bankOf(6)},                // 6
    };
    AssetDescriptor descriptor = DescriptorFor(rom, 0, {}, {});
    SetAsset(MakeAsset(entries, {descriptor}));
    // The descriptor's map is copied straight in, without parsing a table, to supply the sums that
    // each built bank must match.
    std::copy(descriptor.map.begin(), descriptor.map.end(), mBankMap.begin());

    // The built field is the outcome with a full source; the partial pass narrows it further. An
    // entry such as 0xFF5A fills the bank with its low byte, 0x5A, and the small values are
    // indexes into the asset's entries, where 7 is one past the last.
    struct Case {
        const char* name;
        std::uint32_t bank;
        std::uint16_t entry;
        bool built;
    };
    const Case cases[] = {
        {"XOR lists", 3, 0, true},
        {"a fill", 4, 0xFF5A, true},
        {"a fill of the wrong byte", 4, 0xFF5B, false},
        {"sums that do not match", 5, 1, false},
        {"a record past the bank", 6, 2, false},
        {"a block larger than the work buffer", 6, 3, false},
        {"a block expanding past the bank", 6, 4, false},
        {"lists past the bytes read", 6, 5, false},
        {"an entry not in the asset", 6, 7, false},
        {"a plain block", 6, 6, true},
        {"bank 0", 0, 6, false},
    };
    RunOnGameThread([&] {
        RomAssetTable_Load();
        ReadHead();
        for (const bool partial : {false, true}) {
            m().banks.fullSource = partial ? 0 : 1;
            m().banks.partialSource = partial ? 1 : 0;
            std::memset(m().banks.cartridgeBanks, 0, sizeof m().banks.cartridgeBanks);
            // Bit 3 is 0x08. The mask is set in both passes, and the full pass must ignore it,
            // since banks 4 and 6 still build there.
            m().banks.cartridgeBanks[0] = 0x08; // bank 3 only
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << c.name << (partial ? " (partial)" : ""));
                mBankMap[c.bank] = c.entry;
                // The 0xEE pattern covers slots 0 to 8, so the slot after the highest one tested,
                // bank 6, is still inside it and shows any overrun.
                std::fill(mBankArea.begin(), mBankArea.begin() + 9 * kBank, 0xEE);
                const bool expected = c.built && (!partial || c.bank == 3);
                // Success returns the bank's own number and failure returns 0, which is why the
                // bank 0 case expects 0 although its entry holds a plain block.
                EXPECT_EQ(LumoRom_LoadBuiltinBank(&m(), Slot(c.bank), c.bank), expected ? c.bank : 0u);
                if (expected) {
                    EXPECT_TRUE(std::equal(Slot(c.bank), Slot(c.bank) + kBank, rom.begin() + c.bank * kBank));
                }
                EXPECT_TRUE(std::all_of(Slot(c.bank + 1), Slot(c.bank + 2), [](std::uint8_t b) {
                    return b == 0xEE;
                })) << "the next slot is untouched";
            }
        }
    });
}

} // namespace
} // namespace KorvaneTest
