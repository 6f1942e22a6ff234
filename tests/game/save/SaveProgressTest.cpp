// The accessors of the progress, academy and gift-flag records: bounds, the answers while bank 3
// is not loaded, and the edited bit only on a change.

#include "SaveFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace KorvaneTest {
namespace {

// Drives the setters and getters over a freshly formatted flash of which just bank 3 is loaded by
// the constructor. The tests store through a setter, read back through its getter and often
// compare the raw byte in the record as well, so both the value and its place are held. Sealing a
// record clears its edited bit, which is why tests seal first and then look at what a single call
// did to that bit. Dropping the banks takes the records out of memory and shows what the accessors
// answer then.
class SaveProgress : public SaveTest {
  protected:
    // Format leaves nothing loaded, so the bank is loaded after it. The check is an EXPECT because
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor.
    SaveProgress() {
        Format();
        EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
    }
    // Null while bank 3 is not in memory, so tests index into it only with the bank loaded.
    static std::uint8_t* Progress() { return Save_ProgressAddress(0); }
    // Takes the address function, not a pointer, so one check serves the three records; the flags
    // are in byte 0 of each.
    static bool Edited(std::uint8_t* (*record)(int32_t)) { return (record(0)[0] & SAVE_RECORD_DIRTY) != 0; }
};

TEST_F(SaveProgress, TheClearedRecordsHoldTheirDefaults) {
    // Bit n is bit n % 8 of record byte 12 + n / 8. A cleared record holds 0x80 in byte 14 and
    // 0x1F in byte 15, which gives bit 23 and bits 24 to 28.
    for (int bit = 0; bit < 32; ++bit) {
        EXPECT_EQ(Save_TestProgressBit(bit), bit >= 23 && bit <= 28 ? 1 : 0) << bit;
    }
    std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE];
    Save_GetUnlockFlags(flags);
    EXPECT_EQ(flags[1], 1) << "announcer on";
    EXPECT_EQ(Save_GetAcademyExtra(0), 25);
    EXPECT_EQ(Save_GetAcademyExtra(1), 15);
    EXPECT_EQ(Save_GetAcademyExtra(2), 5);
    EXPECT_EQ(Save_GetGiftFlagB(35), 0);
}

// Each setter: a new value marks its record edited; after a seal, the same value again does not.
TEST_F(SaveProgress, SettersMarkTheRecordOnlyWhenSomethingChanges) {
    // One buffer serves the four block setters and has the size of the longest block, the player
    // entry. A cleared record holds no 9 in the checked places, so the first store is a change.
    std::uint8_t block[SAVE_PLAYER_ENTRY_SIZE];
    std::memset(block, 9, sizeof block);
    using Record = std::uint8_t* (*)(int32_t);
    // The address function and the kind number must name the same record: the kind is what gets
    // sealed, the address is where the edited bit is read.
    struct Case {
        const char* name;
        Record record;
        int kind;
        std::function<void()> set;
        std::function<bool()> holds;
    };
    // Indexed cases use the last index of their field, which pins where the field ends. In the
    // academy record score 15 is byte 47 + 15 = 62, class result 8 is byte 63 + 8 = 71, the extras
    // take 72 to 74 and the level 75.
    const Case cases[] = {
        {"unlock flags", Save_ProgressAddress, 20, [&] { Save_SetUnlockFlags(block); },
         [] {
             std::uint8_t b[16];
             Save_GetUnlockFlags(b);
             return b[15] == 9;
         }},
        {"counters", Save_ProgressAddress, 20, [&] { Save_SetProgressCounters(block); },
         [] {
             std::uint8_t b[8];
             Save_GetProgressCounters(b);
             return b[7] == 9;
         }},
        {"settings", Save_ProgressAddress, 20, [&] { Save_SetSettingsBlock(block); },
         [] {
             std::uint8_t b[8];
             Save_GetSettingsBlock(b);
             return b[0] == 9 && Progress()[76] == 9;
         }},
        {"pair", Save_ProgressAddress, 20, [] { Save_SetProgressPair(1, 4); },
         [] { return Save_GetProgressPair(1) == 4 && Progress()[85] == 4; }},
        {"progress bit", Save_ProgressAddress, 20, [] { Save_SetProgressBit(5); },
         [] { return Save_TestProgressBit(5) == 1; }},
        {"player entry", Save_ProgressAddress, 20, [&] { Save_SetPlayerEntry(block, 1); },
         [] {
             // Entry 1 starts at byte 52, which is entry 0's byte 28 plus the 24 bytes of an
             // entry.
             std::uint8_t b[24] = {};
             Save_GetPlayerEntry(b, 1);
             return b[0] == 9 && Progress()[52] == 9;
         }},
        {"academy state", Save_AcademyAddress, 19, [] { Save_SetAcademyState(3); },
         [] { return Save_GetAcademyState() == 3; }},
        {"score", Save_AcademyAddress, 19, [] { Save_SetAcademyScore(15, 3); },
         [] { return Save_GetAcademyScore(15) == 3 && Save_AcademyAddress(0)[62] == 3; }},
        {"class result", Save_AcademyAddress, 19, [] { Save_SetAcademyClassResult(8, 3); },
         [] { return Save_GetAcademyClassResult(8) == 3 && Save_AcademyAddress(0)[71] == 3; }},
        {"extra", Save_AcademyAddress, 19, [] { Save_SetAcademyExtra(2, 3); },
         [] { return Save_GetAcademyExtra(2) == 3; }},
        {"level", Save_AcademyAddress, 19, [] { EXPECT_EQ(Save_SetAcademyLevel(3), 3); },
         [] { return Save_GetAcademyLevel() == 3 && Save_AcademyAddress(0)[75] == 3; }},
        {"gift flag A", Save_GiftFlagsAddress, 30, [] { Save_SetGiftFlagA(33, 1); },
         [] { return Save_GetGiftFlagA(33) == 1 && Save_GiftFlagsAddress(0)[37] == 1; }},
        {"gift flag B", Save_GiftFlagsAddress, 30, [] { Save_SetGiftFlagB(35, 1); },
         [] { return Save_GetGiftFlagB(35) == 1 && Save_GiftFlagsAddress(0)[73] == 1; }},
    };
    // The rows share the bank and run in order, so each starts with a seal that clears whatever
    // bit the row before left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save_SealRecord(c.kind, 0);
        ASSERT_FALSE(Edited(c.record));
        c.set();
        EXPECT_TRUE(c.holds());
        EXPECT_TRUE(Edited(c.record));
        // The first store left the bit set; without this second seal the check for the repeated
        // value could not tell an old mark from a new one.
        Save_SealRecord(c.kind, 0);
        c.set();
        EXPECT_TRUE(c.holds());
        EXPECT_FALSE(Edited(c.record)) << "the same value again";
    }
    // The table wrote score 15, so score 0 still holds 0: storing 0 is no change and returns 0,
    // storing 1 returns 1.
    EXPECT_EQ(Save_SetAcademyScore(0, 0), 0);
    EXPECT_EQ(Save_SetAcademyScore(0, 1), 1);

    // The academy bytes are marked on every store.
    Save_SetAcademyByte(44, 2);
    EXPECT_EQ(Save_GetAcademyByte(44), 2);
    // The academy bytes begin at record byte 2, so the last of the 45 is 2 + 44 = 46.
    EXPECT_EQ(Save_AcademyAddress(0)[46], 2);
    Save_SealRecord(19, 0);
    Save_SetAcademyByte(44, 2);
    EXPECT_TRUE(Edited(Save_AcademyAddress));
}

TEST_F(SaveProgress, IndexesOutsideTheFieldsReadZeroAndChangeNothing) {
    // With the three edited bits clear, a refused call that still marked its record would change
    // byte 0 and fail the comparison at the end.
    Save_SealRecord(19, 0);
    Save_SealRecord(20, 0);
    Save_SealRecord(30, 0);
    // The copy spans the whole bank, so a store that strays into a neighbouring record is noticed
    // too.
    const std::vector<std::uint8_t> before(Working(3), Working(3) + Save_GetBankSize(3));
    for (const int i : {-1, 2}) {
        Save_SetProgressPair(i, 1);
        EXPECT_EQ(Save_GetProgressPair(i), 0) << i;
    }
    for (const int n : {-1, 32, 40}) {
        Save_SetProgressBit(n);
        EXPECT_EQ(Save_TestProgressBit(n), 0) << n;
    }
    std::uint8_t entry[24];
    // For an entry that does not exist the getter leaves the buffer as it was; for a bank not in
    // memory, in the next test, it writes zeros.
    std::memset(entry, 0xCC, sizeof entry);
    Save_SetPlayerEntry(entry, 2);
    Save_GetPlayerEntry(entry, 2);
    EXPECT_EQ(entry[0], 0xCC) << "nothing for entry 2";
    // The count is also the first index outside the field. Setters without a result are wrapped to
    // return 0, so one check fits all rows.
    struct Accessor {
        const char* name;
        int count;
        std::function<std::uint8_t(int)> get;
        std::function<int(int)> set;
    };
    const Accessor accessors[] = {
        {"academy byte", 45, Save_GetAcademyByte,
         [](int i) {
             Save_SetAcademyByte(i, 1);
             return 0;
         }},
        {"score", 16, Save_GetAcademyScore, [](int i) { return Save_SetAcademyScore(i, 3); }},
        {"class result", 9, Save_GetAcademyClassResult,
         [](int i) { return Save_SetAcademyClassResult(i, 3); }},
        {"extra", 3, Save_GetAcademyExtra, [](int i) { return Save_SetAcademyExtra(i, 3); }},
        {"gift A", 34, Save_GetGiftFlagA,
         [](int i) {
             Save_SetGiftFlagA(i, 1);
             return 0;
         }},
        {"gift B", 36, Save_GetGiftFlagB,
         [](int i) {
             Save_SetGiftFlagB(i, 1);
             return 0;
         }},
    };
    for (const Accessor& a : accessors) {
        for (const int i : {-1, a.count}) {
            EXPECT_EQ(a.set(i), 0) << a.name << " " << i;
            EXPECT_EQ(a.get(i), 0) << a.name << " " << i;
        }
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Working(3)));
}

TEST_F(SaveProgress, WithoutBankThreeEverythingReadsZeroAndNothingIsStored) {
    // This level reaches memory but not the flash. The 0 read further down shows that nothing of
    // the dropped copy is still used.
    Save_SetAcademyLevel(2);
    DropBanks();
    ASSERT_EQ(Save_EnsureBankLoaded(0), 1) << "another bank in memory changes nothing";
    std::uint8_t block[24];
    // The filler makes a getter that writes nothing visible; the last byte of each block is
    // checked to show that the zeros reach its end.
    std::memset(block, 0xCC, sizeof block);
    Save_GetUnlockFlags(block);
    EXPECT_EQ(block[15], 0);
    std::memset(block, 0xCC, sizeof block);
    Save_GetPlayerEntry(block, 0);
    EXPECT_EQ(block[23], 0);
    Save_SetUnlockFlags(block);
    Save_SetProgressBit(3);
    // Bit 25 is set in a cleared record and extra 0 is 25 there, so a 0 from either comes from the
    // missing bank and not from the defaults.
    EXPECT_EQ(Save_TestProgressBit(25), 0);
    EXPECT_EQ(Save_GetAcademyLevel(), 0);
    // The level setter returns its argument even with nowhere to store it, whereas the state and
    // score setters return 0.
    EXPECT_EQ(Save_SetAcademyLevel(3), 3);
    EXPECT_EQ(Save_SetAcademyState(1), 0);
    EXPECT_EQ(Save_GetAcademyExtra(0), 0);
    EXPECT_EQ(Save_SetAcademyScore(1, 1), 0);
    EXPECT_EQ(Save_GetGiftFlagA(0), 0);
    EXPECT_EQ(Save_IsPlayerEntryFlagSet(0), 0);
    EXPECT_EQ(Save_GetPlayerEntryFlagLevel(), 0);
    EXPECT_EQ(Save_IsPlayerEntryComplete(0), 0);
    EXPECT_EQ(Save_GetPlayerEntryLevel(), 0);
}

TEST_F(SaveProgress, PlayerEntriesTellCompletionAndLevels) {
    struct Bytes {
        std::uint8_t b3, b6, b7, b8, b9;
    };
    const auto entry = [](Bytes b) {
        std::vector<std::uint8_t> e(24, 0);
        e[3] = b.b3;
        e[6] = b.b6;
        e[7] = b.b7;
        e[8] = b.b8;
        e[9] = b.b9;
        return e;
    };
    // Complete takes bit 0 of byte 6, the low four bits of bytes 7 and 8, and a byte 9 that is not
    // 0. 0x1E has four bits set but lacks bit 0, so it fails: the positions matter, not the number
    // of bits.
    const std::pair<Bytes, int> completeness[] = {
        {{0, 1, 0x0F, 0x0F, 1}, 1}, {{0, 1, 0x07, 0x0F, 1}, 0}, {{0, 0xFF, 0xFF, 0xFF, 0xFF}, 1},
        {{0, 2, 0x0F, 0x0F, 1}, 0}, {{0, 1, 0x0F, 0x1E, 1}, 0}, {{0, 1, 0x0F, 0x0F, 0}, 0},
    };
    for (const auto& [b, complete] : completeness) {
        EXPECT_EQ(PlayerEntry_IsComplete(entry(b).data()), complete);
    }

    struct Level {
        Bytes first, second;
        int level, completeFirst, completeSecond;
    };
    // Byte 3 is the mark. In the first entry, mark or completion alone gives level 1 and both give
    // 2; a marked second entry gives 3, or 4 when complete as well, whatever the first holds.
    // Save_IsPlayerEntryComplete wants the mark too, so an unmarked full entry answers 0.
    const Bytes none{}, full{0, 1, 0x0F, 0x0F, 1}, fullMarked{1, 1, 0x0F, 0x0F, 1}, marked{1, 0, 0, 0, 0};
    const Level levels[] = {
        {none, none, 0, 0, 0},       {marked, none, 1, 0, 0},     {full, none, 1, 0, 0},
        {fullMarked, none, 2, 1, 0}, {fullMarked, full, 3, 1, 0}, {none, marked, 3, 0, 0},
        {none, fullMarked, 4, 0, 1},
    };
    // Both entries are written in every row, so nothing of the row before counts towards the
    // level.
    for (const Level& l : levels) {
        SCOPED_TRACE(l.level);
        Save_SetPlayerEntry(entry(l.first).data(), 0);
        Save_SetPlayerEntry(entry(l.second).data(), 1);
        EXPECT_EQ(Save_GetPlayerEntryLevel(), l.level);
        EXPECT_EQ(Save_IsPlayerEntryComplete(0), l.completeFirst);
        EXPECT_EQ(Save_IsPlayerEntryComplete(7), l.completeSecond) << "any non-zero round is entry 1";
    }

    // The flag is byte 10 of an entry, which the rows above left at 0. It is set directly in the
    // record, at 28 + 10 for entry 0 and 52 + 10 for entry 1.
    std::uint8_t* p = Progress();
    EXPECT_EQ(Save_GetPlayerEntryFlagLevel(), 0);
    p[28 + 10] = 1;
    EXPECT_EQ(Save_GetPlayerEntryFlagLevel(), 1);
    EXPECT_EQ(Save_IsPlayerEntryFlagSet(0), 1);
    // A negative round also means entry 1, whose flag is still clear here and set by the next
    // store.
    EXPECT_EQ(Save_IsPlayerEntryFlagSet(-3), 0);
    p[52 + 10] = 1;
    EXPECT_EQ(Save_GetPlayerEntryFlagLevel(), 2);
    EXPECT_EQ(Save_IsPlayerEntryFlagSet(-3), 1);
}

TEST_F(SaveProgress, RoomBitsCountFromZeroInEachRoomGroup) {
    // The groups are rooms 5 to 13, 14 to 15 and 16 to 24, and the bit starts again at 1 in each:
    // room 13 gives 256, room 14 gives 1, room 17 gives 2.
    const std::uint32_t expected[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 1,
                                      2, 1, 2, 4, 8,  16, 32, 64,  128, 256};
    for (int room = 5; room <= 24; ++room) {
        EXPECT_EQ(Save_GetRoomBit(room), expected[room - 5]) << room;
    }
    for (const int room : {-1, 0, 4, 25, 1000}) {
        EXPECT_EQ(Save_GetRoomBit(room), 0u) << room;
    }
}

} // namespace
} // namespace KorvaneTest
