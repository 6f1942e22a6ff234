// Identification, loading with the checksum tests and backups, storing with verified writes,
// invalidation, and the mobile parts.

#include "CartlinkFixture.h"

#include "game/core/Application.h"
#include "game/core/Heap.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using KorvaneTest::CartlinkGameTest;
using KorvaneTest::HandheldGeneration;
using KorvaneTest::HandheldSave;

// Each test builds cartridges with Plug, calls Scan, which also loads the main data of a good
// save, and then drives the Cartlink functions on gCartlinkSlots. The battery file or the
// cartridge RAM is read back to see what really reached the save.
class CartlinkSlots : public CartlinkGameTest {
  protected:
    // Starts the ports again with new cartridges (the host opens them once).
    void Reopen() { ResetPorts(); }
    // Frees the loaded main data so that the next Cartlink_LoadMainData has to read the cartridge
    // again. Without it a second load would find the area still there and prove nothing about the
    // save. A port with no main data loaded fails the test here.
    static void FreeMain(int port) {
        ASSERT_NE(gCartlinkSlots[port].mainData, nullptr);
        Heap_Free(gCartlinkSlots[port].mainData);
        ASSERT_EQ(gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN, 0u) << "the free callback forgets the area";
    }
};

// Title, licensee and destination must all match. Id 0 means not recognised, as for a known title
// with licensee "08" or destination 0, or for "ZT_QUAX", which only shares its beginning with a
// known title.
TEST_F(CartlinkSlots, TheHeaderNamesTheHandheldGame) {
    const struct {
        const char* title;
        const char* licensee;
        std::uint8_t destination;
        int id;
    } cases[] = {
        {"ZANTREL MORVIC", "01", 1, 1}, {"ZANTREL PAVRIN", "01", 1, 2}, {"ZANTREL DALVINE", "01", 1, 3},
        {"ZANTREL OSTREL", "01", 1, 4}, {"ZANTREL_AXR", "01", 1, 5},    {"ZANTREL_RZN", "01", 1, 6},
        {"ZT_QUARZEL", "01", 1, 7},     {"ZANTREL MORVIC", "08", 1, 0}, {"ZANTREL MORVIC", "01", 0, 0},
        {"ZANTREL MAGENTA", "01", 1, 0}, {"SYNTHETIC", "01", 1, 0},     {"ZT_QUAX", "01", 1, 0},
    };
    // The RAM is all zero because identification is judged here from the header alone.
    const std::vector<std::uint8_t> ram(0x8000, 0);
    // There are four ports, so the twelve cases run in three rounds, case i sitting in port i -
    // first. Case 6, for example, is in port 2 of the second round.
    for (std::size_t first = 0; first < std::size(cases); first += 4) {
        Reopen();
        for (std::size_t i = first; i < first + 4 && i < std::size(cases); ++i) {
            Plug(static_cast<int>(i - first), cases[i].title, ram, cases[i].licensee, cases[i].destination);
        }
        // All the cartridges of a round are plugged before the one scan that identifies them.
        Scan();
        for (std::size_t i = first; i < first + 4 && i < std::size(cases); ++i) {
            EXPECT_EQ(Cartlink_IdentifyGame(static_cast<int>(i - first)), cases[i].id) << cases[i].title;
        }
    }
}

// The expected states are 0 for usable data, 3 for data that fails with no good backup to take its
// place, and 5 for a wrong marker under a valid checksum.
TEST_F(CartlinkSlots, TheLoadStateFollowsTheChecksumsBackupsAndMarkers) {
    const struct {
        const char* what;
        HandheldGeneration generation;
        std::function<void(HandheldSave&)> change;
        int state;
    } cases[] = {
        {"first generation", HandheldGeneration::First, [](HandheldSave&) {}, 0},
        {"first, checksum one off", HandheldGeneration::First, [](HandheldSave& s) { ++s.Main(4003); }, 3},
        {"first, name without its end", HandheldGeneration::First,
         [](HandheldSave& s) {
             // Fills all 11 name bytes, offsets 24 to 34, leaving no 0x50 to end the name. Seal
             // then makes the checksum right again, so state 3 can only come from the name test.
             std::fill(&s.Main(24), &s.Main(35), 0x80);
             s.Seal();
         },
         3},
        {"second generation", HandheldGeneration::Second, [](HandheldSave&) {}, 0},
        {"second, a marker wrong", HandheldGeneration::Second,
         [](HandheldSave& s) {
             // The marker lies behind the summed range, which ends at 3432, so the checksum stays
             // valid. Seal also copies the wrong marker into the backup, so the backup cannot
             // rescue it.
             s.Main(3435) = 126;
             s.Seal();
         },
         5},
        {"second, main damaged, backup good", HandheldGeneration::Second, [](HandheldSave& s) { s.Main(100) ^= 0xFF; },
         0},
        {"second, main and backup damaged", HandheldGeneration::Second,
         [](HandheldSave& s) {
             s.Main(100) ^= 0xFF;
             // Main offset 100 is backed up in the span that starts at main offset 9 and cartridge
             // address 0x15C7, hence 100 - 9 = 91. Damaging both places leaves no intact source
             // for that byte.
             s.Ram(0x15C7 + 91) ^= 0xFF;
         },
         3},
        {"third edition", HandheldGeneration::Quartzel, [](HandheldSave&) {}, 0},
        {"third, main damaged, copy good", HandheldGeneration::Quartzel, [](HandheldSave& s) { s.Main(100) ^= 0xFF; }, 0},
        {"third, both copies damaged", HandheldGeneration::Quartzel,
         [](HandheldSave& s) {
             s.Main(100) ^= 0xFF;
             // The third edition's second copy is one whole block at 0x1200, so the offset is the
             // same as in the main data.
             s.Ram(0x1200 + 100) ^= 0xFF;
         },
         3},
    };
    for (std::size_t first = 0; first < std::size(cases); first += 4) {
        Reopen();
        std::vector<HandheldSave> saves;
        for (std::size_t i = first; i < first + 4 && i < std::size(cases); ++i) {
            // The damaged save goes into the cartridge, while an undamaged one of the same
            // generation is kept in saves. The constructor fills both alike, so the kept one tells
            // what a repaired load must hold.
            HandheldSave changed(cases[i].generation);
            cases[i].change(changed);
            Plug(static_cast<int>(i - first), changed);
            saves.emplace_back(cases[i].generation);
        }
        // One bit is set for each plugged port, damaged saves included: 15 for a round of four and
        // 3 for the last round of two.
        EXPECT_EQ(Scan(), (1u << saves.size()) - 1);
        for (std::size_t i = first; i < first + 4 && i < std::size(cases); ++i) {
            const int port = static_cast<int>(i - first);
            EXPECT_EQ(Cartlink_GetLoadState(port), cases[i].state) << cases[i].what;
            if (cases[i].state == 0) {
                // The area holds the good data, reassembled from the backup where it had to be.
                const HandheldSave& good = saves[i - first];
                ASSERT_NE(gCartlinkSlots[port].mainData, nullptr) << cases[i].what;
                // Offset 100 is the byte that the damage cases flip, so equality shows that the
                // load took it from the backup and not from the main data.
                EXPECT_EQ(gCartlinkSlots[port].mainData[100], good.Bytes()[good.MainAddress() + 100]) << cases[i].what;
                EXPECT_STREQ(gCartlinkSlots[port].trainerName, "AB") << cases[i].what;
            } else if (cases[i].state == 3) {
                EXPECT_EQ(gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN, 0u) << "a failed area is freed";
            }
        }
    }
}

// A reload must find the save that was loaded first, not just any valid save. Otherwise data held
// from the old save could be mixed with a cartridge that has been played on since.
TEST_F(CartlinkSlots, AReloadFailsOnceTheSaveChangedOnTheHandheld) {
    HandheldSave save(HandheldGeneration::First);
    Plug(0, save);
    ASSERT_EQ(Scan(), 1u);
    FreeMain(0);
    EXPECT_EQ(Cartlink_LoadMainData(0), 1) << "the same save";
    FreeMain(0);
    // The save stays valid in itself because Seal follows. The fixture byte here goes from 0x1E to
    // 0x11, so the sum falls by 13 and the stored inverted checksum rises by 13; only comparison
    // with the remembered checksum can refuse it.
    save.Main(200) ^= 0x0F;
    save.Seal();
    // Pokes just the main data into the running cartridge, which keeps the port's state from the
    // scan. Plugging a new cartridge would start that state afresh.
    PokeRam(0, save.MainAddress(), {save.Bytes().begin() + save.MainAddress(),
                                    save.Bytes().begin() + save.MainAddress() + save.MainSize()});
    EXPECT_EQ(Cartlink_LoadMainData(0), 0);
    EXPECT_EQ(Cartlink_GetLoadState(0), 3);
    // The state stays at 3 after the failed reload, so a further load gives 0 as well.
    EXPECT_EQ(Cartlink_LoadMainData(0), 0) << "refused while the state is not 0";
    EXPECT_TRUE(Fatals().empty());
}

// Follows one changed byte through load, store and reload. The reload passes only if the store
// updated both the checksum on the cartridge and the one remembered for the port.
TEST_F(CartlinkSlots, StoringWritesChecksumsBackupsAndCopiesThatTheNextLoadAccepts) {
    for (const HandheldGeneration generation :
         {HandheldGeneration::First, HandheldGeneration::Second, HandheldGeneration::Quartzel}) {
        Reopen();
        HandheldSave save(generation);
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u);
        ASSERT_EQ(Cartlink_LoadMainData(0), 1);
        // Offset 100 lies inside the summed range of all three generations, so this change makes
        // the old checksum wrong and the store has to write a new one.
        gCartlinkSlots[0].mainData[100] ^= 0x5A;
        ASSERT_EQ(Cartlink_StoreMainData(0), 1);
        const std::vector<std::uint8_t> file = SaveFile(0);
        EXPECT_EQ(file[save.MainAddress() + 100], gCartlinkSlots[0].mainData[100]);
        EXPECT_TRUE(HandheldSave::ChecksumValid(generation, file, save.MainAddress()));
        if (generation == HandheldGeneration::Second) {
            EXPECT_EQ(file[0x15C7 + 91], gCartlinkSlots[0].mainData[100]) << "the backup span";
            // The checksum has a backup span of its own, apart from the data it covers. A store
            // that left it out would leave a backup that does not fit its checksum.
            EXPECT_EQ(file[0x7E6D], file[save.MainAddress() + 3433]) << "the checksum's span";
        }
        if (generation == HandheldGeneration::Quartzel) {
            EXPECT_TRUE(HandheldSave::ChecksumValid(generation, file, 0x1200)) << "the second copy";
        }
        FreeMain(0);
        EXPECT_EQ(Cartlink_LoadMainData(0), 1) << "the stored checksum is the remembered one";
        EXPECT_EQ(Cartlink_GetLoadState(0), 0);
        EXPECT_EQ(Cartlink_IsPowered(0), 0) << "switched off again";
    }
}

// The 2000 bytes are checked in pieces of 1024 and 976. A piece whose read-back differs is tried
// again, up to four attempts, and after that the write returns 0.
TEST_F(CartlinkSlots, AVerifiedWriteTriesAgainAndReadsBackIntoItsOwnBuffer) {
    Plug(0, HandheldSave(HandheldGeneration::Second));
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_PowerUp(0), 1);
    const std::vector<std::uint8_t> data(2000, 0x3C);
    const std::vector<std::uint8_t> before = data;

    Faults().transfers[0].clear();
    // Spoils one read, so the first comparison fails although the data was written correctly.
    Faults().spoilReads[0] = 1;
    EXPECT_EQ(Cartlink_WriteVerified(0, data.data(), 0x100, 2000), 1);
    // The read-back must not land in the caller's data: the last read is longer than the bytes
    // left, and a spoiled read would damage the source of the next attempt.
    EXPECT_EQ(data, before);
    std::vector<std::uint16_t> reads;
    int writes = 0;
    for (const auto& t : Faults().transfers[0]) {
        // Only transfers from 0xA000 up, where the cartridge RAM is reached, are counted; others
        // would upset the expected numbers.
        if (t.address >= 0xA000) {
            // The comma expression gives the second arm the value 0, since push_back returns void
            // and both arms of the conditional need a common type.
            t.write ? ++writes : (reads.push_back(t.size), 0);
        }
    }
    EXPECT_EQ(writes, 2);
    // The first 1024 appears twice because of the spoiled read. The rest, 2000 - 1024 = 976, is
    // read as 992, the next multiple of 32.
    EXPECT_EQ(reads, (std::vector<std::uint16_t>{1024, 1024, 992})) << "976 bytes read as 992";

    Faults().spoilReads[0] = 4;
    EXPECT_EQ(Cartlink_WriteVerified(0, data.data(), 0x100, 2000), 0) << "four attempts";
    Faults().spoilReads[0] = 3;
    EXPECT_EQ(Cartlink_WriteVerified(0, data.data(), 0x100, 2000), 1) << "the fourth succeeds";
}

// The disk refuses the battery save (files may not grow past 4 KiB; the save is 32 KiB): a store
// fails with the save file byte for byte as it was and no error screen, the cartridge being there
// and answering, so that its caller takes its retry; a load still works, the new token being no
// data; once the disk takes the file again, the store succeeds.
TEST_F(CartlinkSlots, AStoreTheDiskRefusesFailsUntilTheDiskTakesTheSave) {
    const HandheldSave save(HandheldGeneration::Second);
    Plug(0, save);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadMainAndBoxes(0), 1);
    // Makes the loaded boxes differ from the file, so that a partly written save would show in the
    // comparison with before.
    gCartlinkSlots[0].boxes[5] ^= 0x01;
    const std::vector<std::uint8_t> before = SaveFile(0);
    ::testing::internal::CaptureStderr();
    {
        // The limit holds only to the end of this block, so the second Cartlink_StoreAll below
        // runs without it.
        const KorvaneTest::ScopedFileSizeLimit limit(4096);
        EXPECT_EQ(Cartlink_StoreAll(0), 0);
        EXPECT_EQ(SaveFile(0), before);
        EXPECT_EQ(Cartlink_IsPowered(0), 0) << "switched off again";
        EXPECT_EQ(Cartlink_LoadMainData(0), 1) << "powered up and stamped again";
    }
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Fatals().empty());
    EXPECT_FALSE(Port::TakeSaveFailure().empty()) << "told";
    ASSERT_EQ(Cartlink_StoreAll(0), 1);
    // The boxes start at 0x4000 in the cartridge RAM. The change made before the refused store is
    // still in the heap and reaches the file with the retry, without a new load.
    EXPECT_EQ(SaveFile(0).at(0x4000 + 5), gCartlinkSlots[0].boxes[5]);
}

// Invalidation has to spoil every copy that a load would accept, as a good backup alone is enough
// to bring a save back to state 0.
TEST_F(CartlinkSlots, AnInvalidatedSaveFailsItsNextLoadInEveryGeneration) {
    for (const HandheldGeneration generation :
         {HandheldGeneration::First, HandheldGeneration::Second, HandheldGeneration::Quartzel}) {
        SCOPED_TRACE(static_cast<int>(generation));
        Reopen();
        HandheldSave save(generation);
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u);
        ASSERT_EQ(Cartlink_LoadMainData(0), 1);
        EXPECT_EQ(Cartlink_InvalidateMainData(0), 1);
        const std::vector<std::uint8_t> file = SaveFile(0);
        EXPECT_FALSE(HandheldSave::ChecksumValid(generation, file, save.MainAddress()));
        if (generation == HandheldGeneration::Quartzel) {
            // With this copy left valid, the load below would succeed from it despite the damaged
            // main data.
            EXPECT_FALSE(HandheldSave::ChecksumValid(generation, file, 0x1200));
            EXPECT_TRUE(std::equal(file.begin() + 0x7F00, file.begin() + 0x7F20, save.Bytes().begin() + 0x7F00))
                << "nothing written at 0x7F00";
        }
        FreeMain(0);
        // For the second generation this is also the test of the backup spans, which ChecksumValid
        // does not look at.
        EXPECT_EQ(Cartlink_LoadMainData(0), 0);
        EXPECT_EQ(Cartlink_GetLoadState(0), 3);
    }
}

// Invalidation can be undone by writing the checksum block alone, since the data it covers has not
// changed in between.
TEST_F(CartlinkSlots, TheChecksumBlockWrittenAfterAnInvalidationMakesTheSaveValidAgain) {
    for (const HandheldGeneration generation :
         {HandheldGeneration::First, HandheldGeneration::Second, HandheldGeneration::Quartzel}) {
        SCOPED_TRACE(static_cast<int>(generation));
        Reopen();
        HandheldSave save(generation);
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u);
        EXPECT_EQ(Cartlink_WriteChecksumBlock(0), 0) << "no main data loaded";
        ASSERT_EQ(Cartlink_LoadMainData(0), 1);
        ASSERT_EQ(Cartlink_InvalidateMainData(0), 1);
        ASSERT_FALSE(HandheldSave::ChecksumValid(generation, SaveFile(0), save.MainAddress()));
        // Cartlink_WriteChecksumBlock is called between PowerOn and PowerOff, whereas
        // Cartlink_InvalidateMainData above is called without powering the cartridge up first.
        ASSERT_NE(Cartlink_PowerOn(0), 0);
        EXPECT_EQ(Cartlink_WriteChecksumBlock(0), 1);
        Cartlink_PowerOff(0);
        const std::vector<std::uint8_t> file = SaveFile(0);
        EXPECT_TRUE(HandheldSave::ChecksumValid(generation, file, save.MainAddress()));
        if (generation == HandheldGeneration::Quartzel) {
            EXPECT_TRUE(HandheldSave::ChecksumValid(generation, file, 0x1200));
        }
        if (generation == HandheldGeneration::Second) {
            // The value is stored low byte first. It must equal the checksum of the untouched save
            // object, because neither the test nor the port changed the main data.
            EXPECT_EQ(file[0x7E6D] | file[0x7E6E] << 8, save.StoredChecksum()) << "the backup copy of the checksum";
        }
        FreeMain(0);
        EXPECT_EQ(Cartlink_LoadMainData(0), 1) << "the next load passes";
    }
}

// When bit 7 of main offset 716 is clear, the box area of the cartridge holds nothing usable. The
// load then presents empty boxes and sets the bit, and the next store writes both out.
TEST_F(CartlinkSlots, UnusedFirstGenerationBoxesLoadEmptyAndAreWrittenByTheNextStore) {
    HandheldSave save(HandheldGeneration::First);
    save.Main(716) = 0x01;
    save.Seal();
    Plug(0, save);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadMainAndBoxes(0), 1);
    const std::uint8_t* boxes = gCartlinkSlots[0].boxes;
    ASSERT_NE(boxes, nullptr);
    for (int n = 0; n < 12; ++n) {
        // A box takes 1122 bytes and a bank holds six. In the heap the second bank starts after 20
        // bytes of padding, so box index 6 is at 6 * 1122 + 20 = 6752.
        const int at = n * 1122 + (n >= 6 ? 20 : 0);
        // An empty box begins with the count 0 followed by the end mark 0xFF.
        EXPECT_EQ(boxes[at], 0) << n;
        EXPECT_EQ(boxes[at + 1], 0xFF) << n;
    }
    EXPECT_EQ(gCartlinkSlots[0].mainData[716], 0x81) << "the boxes-in-use bit";
    ASSERT_EQ(Cartlink_StoreAll(0), 1);
    const std::vector<std::uint8_t> file = SaveFile(0);
    // The fixture pattern puts 0x40 at this address and 0x60 at 0x6000, so the zeros can only come
    // from the store.
    EXPECT_EQ(file[0x4000], 0);
    EXPECT_EQ(file[0x6000], 0) << "box 7 starts the second bank";
    EXPECT_EQ(file[save.MainAddress() + 716], 0x81);
}

// The gift bits occupy 10 bytes, which makes 80 bits. Loading the parts carries them over into
// event flags of the main data, with a shift that is not the same for all of them.
TEST_F(CartlinkSlots, GiftBitsBecomeEventFlagsOfTheMainData) {
    HandheldSave save(HandheldGeneration::Second);
    std::fill(&save.Ram(0x0600 + 1520), &save.Ram(0x0600 + 1530), 0);
    save.Ram(0x0600 + 1520) = 0x02; // bit 1
    // Bit 41 is in byte 41 / 8 = 5, at position 41 % 8 = 1, hence the mask 0x02.
    save.Ram(0x0600 + 1525) = 0x02; // bit 41
    // Clears flags 672 to 735, the range that holds the target flags, so that a set flag found
    // later must have come from a gift bit.
    std::fill(&save.Main(1567 + 84), &save.Main(1567 + 92), 0);
    save.Seal();
    Plug(0, save);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadPartsScanSpecies(0), 1);
    EXPECT_EQ(Cartlink_TestGiftBit(0, 1), 1);
    EXPECT_EQ(Cartlink_TestGiftBit(0, 2), 0);
    // Only bits 0 to 79 exist, and an index past them reads as 0. The event flags do the opposite
    // and read as 1 past their end.
    EXPECT_EQ(Cartlink_TestGiftBit(0, 80), 0);
    // Gift bit 1 becomes flag 1 + 676 = 677, which is byte 84, bit 5.
    EXPECT_EQ(Cartlink_TestSaveBit(0, 677), 1);
    // Gift bit 41 lands three flags further on than the plain shift gives: 41 + 3 + 676 = 720,
    // byte 90, bit 0.
    EXPECT_EQ(Cartlink_TestSaveBit(0, 41 + 3 + 676), 1);
    EXPECT_EQ(Cartlink_TestSaveBit(0, 678), 0);
    EXPECT_EQ(Cartlink_TestSaveBit(0, 2048), 1) << "beyond the flags";
    Cartlink_SetSaveBit(0, 678);
    EXPECT_EQ(Cartlink_TestSaveBit(0, 678), 1);
}

TEST_F(CartlinkSlots, TheGiftBlockIsStoredOnlyOnceLoaded) {
    HandheldSave save(HandheldGeneration::Second);
    save.Seal();
    Plug(0, save);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadMainData(0), 1);
    EXPECT_EQ(Cartlink_StoreGiftBlock(0), 0) << "no gift block in the heap";
    ASSERT_EQ(Cartlink_LoadExtraBlock(0), 1);
    // The complement differs from the old byte whatever its value was, so a store that wrote
    // nothing cannot pass.
    gCartlinkSlots[0].giftBlock[7] = static_cast<std::uint8_t>(~gCartlinkSlots[0].giftBlock[7]);
    ASSERT_EQ(Cartlink_StoreGiftBlock(0), 1);
    EXPECT_EQ(PeekRam(0, 0x0600, 8)[7], gCartlinkSlots[0].giftBlock[7]);
}

// Text source for the renaming test: in group 65, index 4 is the name to look for and index 3 the
// name to put in its place. Other requests get nullptr.
const char* EggMessages(int32_t group, int32_t index) {
    return group != 65 ? nullptr : index == 4 ? "EGG" : index == 3 ? "ABC" : nullptr;
}

// A third-edition party egg still named as an egg gets the proper name once the key item marks
// the repair as due; the item goes.
TEST_F(CartlinkSlots, TheThirdEditionRenamesHatchedEggsOnce) {
    GameApplication app{};
    app.Enh_GetMentorText = EggMessages;
    Game_InstallApplication(&app);
    HandheldSave save(HandheldGeneration::Quartzel);
    // The item list has a count at 1098 and its entries from 1099. Item 129 triggers the repair
    // and is taken out; item 7 behind it must move up.
    save.Main(1098) = 2;
    save.Main(1099) = 129;
    save.Main(1100) = 7;
    save.Main(2149) = 2;
    save.Main(2150) = 253;
    save.Main(2151) = 253;
    // "EGG" in the handheld's character set, where 0x80 is A, closed by the end byte 0x50.
    const std::uint8_t egg[] = {0x84, 0x86, 0x86, 0x50};
    // Two names of 11 bytes each, at 2445 and 2456, are emptied before the test writes its own.
    std::fill(&save.Main(2445), &save.Main(2445 + 22), 0x50);
    std::copy(egg, egg + 4, &save.Main(2445));
    save.Main(2456) = 0x80; // the second is named otherwise
    save.Seal();
    Plug(0, save);
    ASSERT_EQ(Scan(), 1u);
    const std::uint8_t* main = gCartlinkSlots[0].mainData;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(main + 2445, main + 2449), (std::vector<std::uint8_t>{0x80, 0x81, 0x82, 0x50}));
    // Both party entries hold the same value, so it is the name that decides, and a name other
    // than "EGG" stays as it is.
    EXPECT_EQ(main[2456], 0x80);
    EXPECT_EQ(main[1098], 1);
    EXPECT_EQ(main[1099], 7);
    // Takes the hooks out again so that later tests do not run with them.
    Game_InstallApplication(nullptr);
}

int32_t MobileOn() {
    return 1;
}

// Loads the two parts first with no mobile file and then again from a saved one, to tell fresh
// data from stored data.
TEST_F(CartlinkSlots, TheMobilePartsComeFromTheMobileFileWhenItIsThere) {
    GameApplication app{};
    app.Enh_GetMobileVelodra = MobileOn;
    Game_InstallApplication(&app);
    Plug(0, HandheldSave(HandheldGeneration::Quartzel));
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadSaveParts(0, 8 | 16), 1);
    EXPECT_EQ(gCartlinkSlots[0].flags & 0x18u, 0x18u);
    EXPECT_EQ(Cartlink_MobileDataIsNew(0), 1) << "no file yet";
    std::vector<std::uint8_t> data(4096, 0x11), party(544, 0x22);
    port_CartlinkSaveMobile(0, data.data(), 4096, party.data(), 544, 7);
    // Loaded together, the two parts share one heap block, which starts at whichever of them has
    // the lower address. Freeing that one pointer clears both flags.
    Heap_Free(gCartlinkSlots[0].mobileParty < gCartlinkMobileData[0] ? gCartlinkSlots[0].mobileParty
                                                                     : gCartlinkMobileData[0]);
    EXPECT_EQ(gCartlinkSlots[0].flags & 0x18u, 0u);
    // Now each part is loaded by itself, which also shows that neither depends on the joint load.
    ASSERT_EQ(Cartlink_LoadMobileDataPart(0), 1);
    ASSERT_EQ(Cartlink_LoadMobilePartyPart(0), 1);
    // The last of the 4096 bytes shows that the whole length was stored and read back.
    EXPECT_EQ(gCartlinkMobileData[0][4095], 0x11);
    EXPECT_EQ(gCartlinkSlots[0].mobileParty[0], 0x22);
    EXPECT_EQ(gCartlinkMobileByte[0], 7);
    EXPECT_EQ(Cartlink_MobileDataIsNew(0), 0);
    Game_InstallApplication(nullptr);
}

// Parts that do not apply to the cartridge are passed over, not treated as errors: the call
// returns 1 and leaves both flags clear, so a caller must test the flags before using the data.
TEST_F(CartlinkSlots, MobilePartsNeedTheSwitchAndTheThirdEdition) {
    Plug(0, HandheldSave(HandheldGeneration::Second));
    ASSERT_EQ(Scan(), 1u);
    EXPECT_EQ(Cartlink_LoadSaveParts(0, 8 | 16), 1) << "nothing asked that applies";
    EXPECT_EQ(gCartlinkSlots[0].flags & 0x18u, 0u);
}

} // namespace
