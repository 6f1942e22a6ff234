/*
 * Checks how the port shows Japanese and Korean cartridges to the game in the western layout and
 * folds the game's writes back into the stored save. The first tests replace the translation with
 * a table of fakes that logs into sCalls, which tells when an image is built, reused or folded
 * back. The later ones run the real translation on generated saves and compare presented and
 * stored records at their own offsets. The path is the same throughout: plug a ROM, write its save
 * file, open the port, take a handle, then go through the registers and the RAM window. The save
 * file is written before Open, so that the port finds it there.
 */
#include "CartlinkFixture.h"

#include "port/cartlink/RecordOrigins.h"
#include "port/cartlink/RegionTranslation.h"

#include "support/Gen2RegionSave.h"

#include <gmock/gmock.h>

namespace {

using CartlinkTesting::CartlinkTest;
using KorvaneTest::LumoRomOptions;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// A translation that logs its calls: titles "JP1" are Japanese first-generation cartridges, "KR2"
// Korean second-generation ones, "JP3" the Japanese Quartzel kind. The presented image is the
// stored one XOR 0x5A (first generation) or plus 1 (second), and folds back the same way.
std::vector<std::string> sCalls;

// Compares three bytes of the header title at 0x134, so a longer title that begins with the tag
// matches too. The ROM must reach past 0x136.
bool TitleIs(const std::uint8_t* rom, const char* title) {
    return std::memcmp(rom + 0x134, title, 3) == 0;
}

// The entries are matched to the members of CartlinkRegionCalls by position alone, so a member
// added or moved there has to be added or moved here as well.
const Port::CartlinkRegionCalls kFake = {
    [](const std::uint8_t* rom, std::size_t size) {
        sCalls.push_back("isJapaneseGen1 " + std::to_string(size));
        return TitleIs(rom, "JP1");
    },
    [](const LumoBytes& rom) {
        sCalls.push_back("presentGen1Rom");
        // The presented ROM is the stored one twice over, with another cartridge type. Both
        // changes can be seen from outside: 32 KB becomes 64 KB, and type 0x03 becomes 0x13, which
        // the port reports as KVX3.
        LumoBytes presented = rom;
        presented.insert(presented.end(), rom.begin(), rom.end());
        presented[0x147] = 0x13;
        return presented;
    },
    [](const std::uint8_t* rom, std::size_t size) -> std::int32_t {
        sCalls.push_back("detectGen2Kind " + std::to_string(size));
        // The result is the kind later handed to the name and build calls. Zero stands for a
        // cartridge that needs no translation and is used as stored.
        return TitleIs(rom, "KR2") ? 2 : TitleIs(rom, "JP3") ? 3 : 0;
    },
    [](const LumoBytes& rom) {
        sCalls.push_back("presentGen2Rom");
        return rom;
    },
    [](std::int32_t kind) {
        return kind == 2 ? "Korean Aurix/Argolin" : kind == 3 ? "Japanese Quartzel" : "western";
    },
    [](const LumoBytes& ram, LumoBytes& presented, Gen1TranslationState&) {
        sCalls.push_back("buildGen1Image " + std::to_string(presented.size()));
        for (std::size_t i = 0; i < presented.size(); ++i) {
            presented[i] = static_cast<std::uint8_t>(ram[i] ^ 0x5A);
        }
    },
    [](std::int32_t kind, const LumoBytes& ram, LumoBytes& presented, Gen2TranslationState&) {
        sCalls.push_back("buildBoxList " + std::to_string(kind) + " " + std::to_string(ram.size()));
        // The loop is bounded by the presented image and not by the stored RAM, which may be
        // longer: with RAM code 5 the stored RAM is 64 KiB. The same bound when folding back
        // leaves stored bytes past the presented image alone.
        for (std::size_t i = 0; i < presented.size(); ++i) {
            presented[i] = static_cast<std::uint8_t>(ram[i] + 1);
        }
    },
    [](const LumoBytes& presented, LumoBytes& ram, Gen1TranslationState&) {
        sCalls.push_back("decodeGen1Changes");
        for (std::size_t i = 0; i < presented.size(); ++i) {
            ram[i] = static_cast<std::uint8_t>(presented[i] ^ 0x5A);
        }
    },
    [](const LumoBytes& presented, LumoBytes& ram, Gen2TranslationState&) {
        sCalls.push_back("decodeSaveChanges");
        for (std::size_t i = 0; i < presented.size(); ++i) {
            ram[i] = static_cast<std::uint8_t>(presented[i] - 1);
        }
        // True accepts the change for saving. A test further down swaps in an entry that answers
        // false.
        return true;
    },
};

class CartlinkRegion : public CartlinkTest {
  protected:
    // The log is emptied and the fake table installed before a test opens the port, so the calls
    // made while opening are logged from the first one on.
    void SetUp() override {
        CartlinkTest::SetUp();
        sCalls.clear();
        Port::SetCartlinkRegionForTests(&kFake);
    }

    // Controller 1 with a 32 KiB save whose byte i is i * 7 (mod 256).
    std::string Plug(const char* title, std::uint8_t type = 0x03, std::uint8_t ramCode = 3) {
        LumoRomOptions options;
        options.title = title;
        // Destination 0 is the header's code for Japan. The tests with the real translation check
        // that the presented header says 1 instead.
        options.destination = 0;
        options.cartridgeType = type;
        options.ramSizeCode = ramCode;
        PlugRom(1, options);
        // Only code 5 gets 64 KiB. Codes 2 and 4 also get a 32 KiB file, which is enough because
        // their cases end after checking that nothing was translated.
        mRam.assign(ramCode == 5 ? 0x10000 : 0x8000, 0);
        for (std::size_t i = 0; i < mRam.size(); ++i) {
            mRam[i] = static_cast<std::uint8_t>(i * 7);
        }
        // Valid checksums, so that the carried-over validity changes no presented byte.
        Seal(0x2598, 0x3593, 0x3594, true);
        // Each sum is kept in the byte right after its range, outside all three ranges, so the
        // order of the Seal calls does not matter.
        Seal(0x4000, 0x5597, 0x5598, true);
        Seal(0x6000, 0x7597, 0x7598, true);
        // This sets the path but writes no contents. A test can still change mRam between Plug and
        // WriteSave.
        mSave = SetSave(1, "region.sav");
        return mSave;
    }
    // The handheld game's checksum of [first, last], stored at `at`; a wrong one when not valid.
    void Seal(std::size_t first, std::size_t last, std::size_t at, bool valid) {
        // The sum wraps at 8 bits and its complement is stored. With a sum of 0x34 the valid byte
        // is 0xCB, and the wrong one differs in bit 0 alone: 0xCA.
        std::uint8_t sum = 0;
        for (std::size_t i = first; i <= last; ++i) {
            sum = static_cast<std::uint8_t>(sum + mRam[i]);
        }
        mRam[at] = static_cast<std::uint8_t>(~sum ^ (valid ? 0 : 1));
    }
    void WriteSave() { mDir.Write(mSave, KorvaneTest::AsString(mRam)); }
    // Reads one byte at a flat RAM offset: the upper bits pick the 8 KiB bank, the lower 13 the
    // place in the window. Offset 0x6011 becomes bank 3, address 0xA011. RAM must have been
    // enabled by writing 0x0A to 0x0000, and the bank stays selected afterwards, which later
    // writes through 0xA000 have to reckon with.
    std::uint8_t ReadRam(CartlinkDriverPort& handle, std::size_t offset) {
        WriteRegister(handle, 0x4000, static_cast<std::uint8_t>(offset >> 13));
        return Read(handle, static_cast<std::uint16_t>(0xA000 + (offset & 0x1FFF)), 1)[0];
    }

    std::vector<std::uint8_t> mRam;
    std::string mSave;
};

// Follows one cartridge through its whole life: detection on opening, the first read that builds
// the image, a write that folds back, and a second, raw handle that bypasses the translation.
TEST_F(CartlinkRegion, AJapaneseFirstGenerationCartridgeIsSeenThroughTheWesternImage) {
    Plug("JP1");
    WriteSave();
    const std::string text = Open();
    EXPECT_THAT(text,
                HasSubstr("[lumopak] controller 1: Japanese cartridge, presented as a western one (64 KB ROM "
                          "image, save in the western layout; PORT_LUMO_REGION_COMPAT=0 to turn off)\n"));
    EXPECT_THAT(text, HasSubstr(", KVX3, ROM 64 KB, RAM 32 KB\n")) << "type 0x13 in the presented ROM";
    // Once the first-generation check says yes, the second-generation one is not asked. The save
    // image is not built yet either; that waits for the first RAM access.
    EXPECT_THAT(sCalls, ElementsAre("isJapaneseGen1 32768", "presentGen1Rom"));

    CartlinkDriverPort handle = Handle(0);
    WriteRegister(handle, 0x0000, 0x0A);
    // Drops the calls made by opening, so that the check below counts only what the two reads
    // cause.
    sCalls.clear();
    // Stored byte 0x10 is 0x10 * 7 = 0x70, so the game sees 0x70 ^ 0x5A = 0x2A.
    EXPECT_EQ(ReadRam(handle, 0x0010), mRam[0x10] ^ 0x5A);
    EXPECT_EQ(ReadRam(handle, 0x6011), mRam[0x6011] ^ 0x5A);
    EXPECT_THAT(sCalls, ElementsAre("buildGen1Image 32768")) << "built once, on first use";

    // A write into the presented image is folded back once per transfer and saved.
    sCalls.clear();
    // The last ReadRam left bank 3 selected. Without going back to bank 0, address 0xA020 would be
    // offset 0x6020 and not 0x20.
    WriteRegister(handle, 0x4000, 0);
    Write(handle, 0xA020, {0x01, 0x02, 0x03});
    EXPECT_THAT(sCalls, ElementsAre("decodeGen1Changes"));
    // The file must hold the stored form and not what the game wrote: 0x01 is saved as 0x5B. All
    // other bytes stay as they were.
    std::vector<std::uint8_t> expected = mRam;
    expected[0x20] = 0x01 ^ 0x5A;
    expected[0x21] = 0x02 ^ 0x5A;
    expected[0x22] = 0x03 ^ 0x5A;
    EXPECT_EQ(FileBytes(mSave), expected);
    // One that folds back to the same stored bytes writes no file.
    fs::remove(mSave);
    Write(handle, 0xA020, {0x01});
    // The file was removed before the write, so even a write-back of identical bytes would show by
    // bringing it back.
    EXPECT_FALSE(fs::exists(mSave));

    // The raw handle sees and writes the stored image; its write makes the image stale.
    CartlinkDriverPort raw = Handle(0);
    // Both handles name channel 0. Registering one as raw changes the view for that handle alone,
    // and the other goes on seeing the presented image.
    port_CartlinkRegisterRawHandle(&raw);
    EXPECT_EQ(ReadRam(raw, 0x0021), 0x02 ^ 0x5A);
    // A byte fetched by channel, without a handle, is a stored one too: 0x03 ^ 0x5A = 0x59.
    EXPECT_EQ(port_CartlinkFetchByte(0, 0xA022), 0x03 ^ 0x5A);
    sCalls.clear();
    WriteRegister(raw, 0x4000, 0);
    Write(raw, 0xA030, {0xEE});
    // The raw write reaches the save unchanged, with no XOR applied.
    expected[0x30] = 0xEE;
    EXPECT_EQ(FileBytes(mSave), expected);
    EXPECT_EQ(ReadRam(handle, 0x0030), 0xEE ^ 0x5A);
    // The raw write itself calls no translation. The next presented read rebuilds the image once
    // and then sees 0xEE ^ 0x5A = 0xB4.
    EXPECT_THAT(sCalls, ElementsAre("buildGen1Image 32768"));
}

// A stored save whose checksum is wrong must look damaged in the presented image as well, or the
// game would accept data it should reject. The port does this by altering the presented checksum
// byte, which the fake's plain XOR makes easy to spot.
TEST_F(CartlinkRegion, ChecksumValidityOfTheStoredSaveCarriesOver) {
    struct Case {
        bool mainValid;
        bool boxesInUse; // bit 7 of 0x2842
        bool box1Valid;
        bool box2Valid;
    };
    const Case cases[] = {
        {true, false, false, false}, {false, false, false, false}, {true, true, true, true},
        {true, true, false, true},   {false, true, true, false},
    };
    for (const Case& c : cases) {
        // Each round starts over as SetUp would: port state forgotten, log emptied and fake table
        // installed again before the cartridge is plugged.
        Forget();
        sCalls.clear();
        Port::SetCartlinkRegionForTests(&kFake);
        Plug("JP1");
        // Offset 0x2842 lies inside the main range 0x2598 to 0x3593, so it has to be set before
        // the main checksum is sealed again below.
        mRam[0x2842] = c.boxesInUse ? 0x81 : 0x01;
        Seal(0x2598, 0x3593, 0x3594, c.mainValid);
        Seal(0x4000, 0x5597, 0x5598, c.box1Valid);
        Seal(0x6000, 0x7597, 0x7598, c.box2Valid);
        WriteSave();
        Open();
        CartlinkDriverPort handle = Handle(0);
        WriteRegister(handle, 0x0000, 0x0A);
        // Undoing the fake's XOR gives the stored byte back unless the port itself changed the
        // presented one. True therefore means the port altered this byte.
        const auto flipped = [&](std::size_t offset) {
            return (ReadRam(handle, offset) ^ 0x5A) != mRam[offset];
        };
        EXPECT_EQ(flipped(0x3523), !c.mainValid);
        // The box checksums count only once the boxes are in use, so the first case has both wrong
        // and flips nothing. In the last case 0x3523 and 0x7A4C flip while 0x5A4C does not.
        EXPECT_EQ(flipped(0x5A4C), c.boxesInUse && !c.box1Valid);
        EXPECT_EQ(flipped(0x7A4C), c.boxesInUse && !c.box2Valid);
        // The byte after the main checksum is a control: the alteration must stay within one byte.
        EXPECT_FALSE(flipped(0x3524));
    }
}

// The RAM code decides which questions are asked at all. Code 3 fits both generations and asks
// both in turn, code 5 goes straight to the second-generation check, and codes 2 and 4 ask
// nothing, even with a title the fake would recognise.
TEST_F(CartlinkRegion, SecondGenerationKindsUseTheBoxList) {
    struct Case {
        const char* title;
        std::uint8_t ramCode;
        std::vector<std::string> calls;
        const char* kindName; // null: used as stored
        int kind;
    };
    const Case cases[] = {
        {"KR2",
         3,
         {"isJapaneseGen1 32768", "detectGen2Kind 32768", "presentGen2Rom"},
         "Korean Aurix/Argolin",
         2},
        {"JP3", 5, {"detectGen2Kind 32768", "presentGen2Rom"}, "Japanese Quartzel", 3},
        {"KR2", 2, {}, nullptr, 0},
        {"KR2", 4, {}, nullptr, 0},
        {"XYZ", 3, {"isJapaneseGen1 32768", "detectGen2Kind 32768"}, nullptr, 0},
    };
    for (const Case& c : cases) {
        Forget();
        sCalls.clear();
        Port::SetCartlinkRegionForTests(&kFake);
        Plug(c.title, 0x10, c.ramCode);
        WriteSave();
        const std::string text = Open();
        EXPECT_EQ(sCalls, c.calls) << c.title << " RAM code " << int(c.ramCode);
        if (c.kindName == nullptr) {
            EXPECT_THAT(text, ::testing::Not(HasSubstr("presented as a western one"))) << c.title;
            // A cartridge used as stored has no image to build or fold back, so the rest applies
            // to the translated kinds alone.
            continue;
        }
        EXPECT_THAT(text, HasSubstr("[lumopak] controller 1: " + std::string(c.kindName) +
                                    " cartridge, presented as a western one (save in the western layout; "
                                    "PORT_LUMO_REGION_COMPAT=0 to turn off)\n"));
        CartlinkDriverPort handle = Handle(0);
        WriteRegister(handle, 0x0000, 0x0A);
        sCalls.clear();
        // Stored byte 0x2001 is 0x07 after wrapping, so 0x08 is shown. This read also leaves bank
        // 1 selected, which makes the write to 0xA001 below land on offset 0x2001.
        EXPECT_EQ(ReadRam(handle, 0x2001), static_cast<std::uint8_t>(mRam[0x2001] + 1)) << c.title;
        Write(handle, 0xA001, {0x40});
        // The build gets the whole stored RAM, 32768 bytes for kind 2 and 65536 for kind 3. One
        // build serves both the read and the write.
        EXPECT_THAT(sCalls,
                    ElementsAre("buildBoxList " + std::to_string(c.kind) + " " + std::to_string(mRam.size()),
                                "decodeSaveChanges"));
        // The fake folds back by subtracting 1, so the 0x40 written by the game is stored as 0x3F.
        EXPECT_EQ(static_cast<std::uint8_t>(FileBytes(mSave).at(0x2001)), 0x3F) << c.title;
    }
}

// A change the translation refuses never reaches the save: the write answers so, as a write the
// disk refused.
TEST_F(CartlinkRegion, AChangeTheTranslationRefusesIsAnsweredAsNotSaved) {
    Port::CartlinkRegionCalls refusing = kFake;
    // Only the fold-back is replaced. Detection and building still work, so the write gets as far
    // as the refusal.
    refusing.decodeSaveChanges = [](const LumoBytes&, LumoBytes&, Gen2TranslationState&) { return false; };
    Port::SetCartlinkRegionForTests(&refusing);
    Plug("KR2", 0x10, 3);
    WriteSave();
    Open();
    CartlinkDriverPort handle = Handle(0);
    WriteRegister(handle, 0x0000, 0x0A);
    WriteRegister(handle, 0x4000, 1);
    std::uint8_t byte = 0x40;
    // The driver call is made directly, because its answer is what the test is about.
    EXPECT_EQ(port_CartlinkReadWrite(&handle, 1, 0xA001, &byte, 1), PORT_CARTLINK_NOT_SAVED);
    EXPECT_EQ(FileBytes(mSave), mRam) << "the save as it was";
}

// With the switch at 0 the port does not even ask whether the cartridge is Japanese: the log stays
// empty, and ROM size, type and RAM are those of the stored cartridge.
TEST_F(CartlinkRegion, CompatOffUsesTheCartridgeAsStored) {
    SetEnv("PORT_LUMO_REGION_COMPAT", "0");
    Plug("JP1");
    WriteSave();
    EXPECT_THAT(Open(), HasSubstr(", KVX1, ROM 32 KB, RAM 32 KB\n"));
    CartlinkDriverPort handle = Handle(0);
    WriteRegister(handle, 0x0000, 0x0A);
    EXPECT_EQ(Read(handle, 0xA005, 1)[0], mRam[5]);
    EXPECT_TRUE(sCalls.empty());
}

// Japanese and Korean second-generation cartridges through the real translation, as the game's
// driver uses them.
TEST_F(CartlinkTest, ASecondGenerationCartridgeIsPresentedAndTheGamesWritesFoldBack) {
    using namespace KorvaneTest;
    struct Case {
        int kind;
        std::string title;
        std::uint8_t ramCode;
        const char* kindName;
    };
    // The titles hold zero bytes in the middle, so their length of 15 is given. Without it the
    // string would end at the first zero and lose the closing K or J.
    const Case cases[] = {
        {2, std::string("ZANTREL_AXR\0\0\0K", 15), 3, "Korean Aurix/Argolin"},
        {3, std::string("ZT_QUARTZL\0\0\0\0J", 15), 5, "Japanese Quartzel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindName);
        Forget();
        // Record origins are cleared for each kind, so that records noted for one cannot be
        // matched with those of the other.
        port_CartlinkClearOrigins();
        PlugRom(1, {.size = 0x80000,
                    .title = c.title,
                    .cartridgeType = 0x10,
                    .ramSizeCode = c.ramCode,
                    .destination = 0});
        Gen2RegionSave save(c.kind);
        save.SetParty(Gen2Monsters(c.kind, 2, 10));
        save.SetCurrentBox(0, Gen2Monsters(c.kind, 3, 20));
        save.Seal();
        const std::string path = SetSave(1, "gen2-" + std::to_string(c.kind) + ".sav");
        mDir.Write(path, AsString(save.Bytes()));
        EXPECT_THAT(Open(), HasSubstr("[lumopak] controller 1: " + std::string(c.kindName) +
                                      " cartridge, presented as a western one (save in the western layout; "
                                      "PORT_LUMO_REGION_COMPAT=0 to turn off)\n"));
        CartlinkDriverPort handle = Handle(0);
        LumoCartHeader header{};
        std::uint8_t status = 0;
        ASSERT_EQ(port_CartlinkReadHeader(&handle, &header, &status), 0);
        EXPECT_EQ(header.destination, 1);

        // The same records lie at different offsets in the two layouts: shown is used for what the
        // game reads and writes, stored for what the file must hold.
        const Gen2Places& shown = Gen2ShownPlaces(c.kind);
        const Gen2Places& stored = save.Places();
        std::vector<std::uint8_t> ram = ReadBatteryRam(handle);
        // The game sees 32 KiB for both kinds, although the Quartzel cartridge stores 64 KiB.
        ASSERT_EQ(ram.size(), 0x8000u);
        EXPECT_TRUE(Gen2MainHolds(ram, shown));
        EXPECT_EQ(ReadGen2Entries(ram, shown.currentBox, shown.box).size(), 3u);
        std::vector<Gen2Entry> party = ReadGen2Entries(ram, shown.party, shown.partyShape);
        ASSERT_EQ(party.size(), 2u);

        // The game heals the second monster and seals its save, as it writes: bank 1 in one transfer.
        party[1].data[34] ^= 0x3C;
        PutGen2Entries(ram, shown.party, shown.partyShape, party);
        // Sealing comes after the record is put back, since the checksum has to cover the changed
        // byte.
        SealGen2Main(ram, shown);
        WriteRamBank(handle, ram, 1);

        // The expected file is the original save with the same bit change at the stored offset of
        // the second record, sealed again. Comparing whole files also catches a stray change
        // elsewhere.
        Gen2RegionSave expected = save;
        expected.Bytes()[stored.party + stored.partyShape.Data(1) + 34] ^= 0x3C;
        expected.Seal();
        EXPECT_EQ(FileBytes(path), expected.Bytes())
            << "names, backup and the bytes past 32 KiB as they were";
        EXPECT_EQ(ReadBatteryRam(handle), ram) << "the presented image is not rebuilt by a write";
    }
}

// Japanese first-generation cartridges through the real translation, as the game's driver uses them.
class JapaneseCartridge : public CartlinkTest {
  protected:
    void SetUp() override {
        CartlinkTest::SetUp();
        port_CartlinkClearOrigins();
    }
    // Clears the origins after the test as well as before it, so that records noted here are not
    // left for tests of other fixtures.
    void TearDown() override {
        port_CartlinkClearOrigins();
        CartlinkTest::TearDown();
    }
};

TEST_F(JapaneseCartridge, IsPresentedAsAWesternOneAndTheGamesWritesFoldBack) {
    using namespace KorvaneTest;
    JapaneseGen1Save save;
    save.SetParty(Gen1Monsters(2, 70));
    save.SetBox(0, Gen1Monsters(25));
    save.SetCurrentBox(0, true, Gen1Monsters(25));
    const std::string path = PlugJapanese(1, save.Seal());
    const std::string text = Open();
    EXPECT_THAT(
        text, HasSubstr("[lumopak] controller 1: Japanese cartridge, presented as a western one (1024 KB ROM "
                        "image, save in the western layout; PORT_LUMO_REGION_COMPAT=0 to turn off)\n"));
    EXPECT_THAT(text, HasSubstr(", KVX3, ROM 1024 KB, RAM 32 KB\n"));

    CartlinkDriverPort handle = Handle(0);
    LumoCartHeader header{};
    std::uint8_t status = 0;
    ASSERT_EQ(port_CartlinkReadHeader(&handle, &header, &status), 0);
    EXPECT_EQ(header.destination, 1);
    EXPECT_EQ(header.cartridgeType, 0x13);

    std::vector<std::uint8_t> ram = ReadBatteryRam(handle);
    ASSERT_EQ(ram.size(), 0x8000u);
    EXPECT_TRUE(Gen1MainHolds(ram, kWesternPlaces));
    EXPECT_TRUE(Gen1BankHolds(ram, kWesternPlaces, 0));
    // The 25 monsters of one Japanese box do not fit a western one. They are split across two: the
    // first 20 in box 0 and the other 5 in box 8.
    EXPECT_EQ(ReadGen1List(ram, kWesternPlaces.Box(0), kWesternBox).size(), 20u);
    EXPECT_EQ(ReadGen1List(ram, kWesternPlaces.Box(8), kWesternBox).size(), 5u);
    std::vector<Gen1Entry> party = ReadGen1List(ram, kWesternPlaces.party, kWesternParty);
    ASSERT_EQ(party.size(), 2u);

    // The game heals the second monster and seals its save, as it writes: bank 1 in one transfer.
    party[1].data[1] ^= 0x3C;
    PutGen1Entries(ram, kWesternPlaces.party, kWesternParty, party);
    SealGen1(ram, kWesternPlaces);
    WriteRamBank(handle, ram, 1);

    std::vector<std::uint8_t> expected = save.Bytes();
    // Finds byte 1 of the second record by hand: 8 bytes of list head come before the records, and
    // the first record takes 44.
    expected[kJapanesePlaces.party + 8 + 44 + 1] ^= 0x3C;
    // Computed after the change above. The last argument is a length that stops just before the
    // checksum byte, so the sum does not include itself.
    expected[kJapanesePlaces.mainChecksum] =
        static_cast<std::uint8_t>(~Gen1Sum(expected, 0x2598, kJapanesePlaces.mainChecksum - 0x2598));
    EXPECT_EQ(FileBytes(path), expected);
    EXPECT_EQ(ReadBatteryRam(handle), ram) << "the presented image is not rebuilt by a write";
}

TEST_F(JapaneseCartridge, ADamagedSaveStaysDamagedWhenTheGameWrites) {
    using namespace KorvaneTest;
    JapaneseGen1Save save;
    save.SetCurrentBox(0, true, Gen1Monsters(3));
    save.Seal();
    // The damage is done after sealing, and the save is plugged without another Seal, which would
    // repair it.
    save.Bytes()[kJapanesePlaces.mainChecksum] ^= 0x01;
    save.Bytes()[kJapanesePlaces.BankChecksum(1)] ^= 0x10;
    const std::string path = PlugJapanese(1, save);
    Open();
    CartlinkDriverPort handle = Handle(0);
    std::vector<std::uint8_t> ram = ReadBatteryRam(handle);
    // Main and second bank checksums were damaged and the first was not, and the western image
    // must show exactly that.
    EXPECT_FALSE(Gen1MainHolds(ram, kWesternPlaces));
    EXPECT_TRUE(Gen1BankHolds(ram, kWesternPlaces, 0));
    EXPECT_FALSE(Gen1BankHolds(ram, kWesternPlaces, 1));

    // The game stamps a byte of its own and writes the bank without repairing anything.
    ram[0x2610] ^= 0x40;
    WriteRamBank(handle, ram, 1);
    const std::vector<std::uint8_t> stored = FileBytes(path);
    ASSERT_EQ(stored.size(), 0x8000u);
    // The byte the game changed at 0x2610 is stored ten bytes earlier, at 0x2606, because the
    // layouts differ there.
    EXPECT_EQ(stored[0x2606], save.Bytes()[0x2606] ^ 0x40);
    // Folding back must not seal a save the game itself left damaged, or the damage would go
    // unnoticed from then on.
    EXPECT_FALSE(Gen1MainHolds(stored, kJapanesePlaces));
    EXPECT_TRUE(Gen1BankHolds(stored, kJapanesePlaces, 0));
    EXPECT_FALSE(Gen1BankHolds(stored, kJapanesePlaces, 1));
}

// The western record that the game copies between cartridges does not hold the Japanese names in
// their stored form. They have to come from the origins noted when controller 1's save was
// presented.
TEST_F(JapaneseCartridge, ARecordMovedToAnotherPortKeepsItsJapaneseNames) {
    using namespace KorvaneTest;
    JapaneseGen1Save first(1);
    first.SetParty(Gen1Monsters(3, 10));
    JapaneseGen1Save second(2);
    second.SetParty(Gen1Monsters(1, 50));
    PlugJapanese(1, first.Seal());
    const std::string secondPath = PlugJapanese(2, second.Seal());
    Open();
    CartlinkDriverPort one = Handle(0);
    CartlinkDriverPort two = Handle(1);
    const std::vector<Gen1Entry> moving =
        ReadGen1List(ReadBatteryRam(one), kWesternPlaces.party, kWesternParty);

    // The game takes the third monster of controller 1 into controller 2's party.
    std::vector<std::uint8_t> ram = ReadBatteryRam(two);
    std::vector<Gen1Entry> party = ReadGen1List(ram, kWesternPlaces.party, kWesternParty);
    // Appended in its western form, just as the game read it from the other cartridge.
    party.push_back(moving[2]);
    PutGen1Entries(ram, kWesternPlaces.party, kWesternParty, party);
    SealGen1(ram, kWesternPlaces);
    WriteRamBank(two, ram, 1);

    const std::vector<Gen1Entry> stored =
        ReadGen1List(FileBytes(secondPath), kJapanesePlaces.party, kJapaneseParty);
    const std::vector<Gen1Entry> source = ReadGen1List(first.Bytes(), kJapanesePlaces.party, kJapaneseParty);
    ASSERT_EQ(stored.size(), 2u);
    // The whole entry is compared with its source in the first save, names included. The check
    // after it makes sure the monster already in the party did not change.
    EXPECT_EQ(stored[1], source[2]);
    EXPECT_EQ(stored[0], ReadGen1List(second.Bytes(), kJapanesePlaces.party, kJapaneseParty)[0]);
}

} // namespace
