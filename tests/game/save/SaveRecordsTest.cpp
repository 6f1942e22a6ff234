// The record kinds: places, per-kind tables, headers and names, seals, empty states, whole-bank
// formatting and entry counts.

#include "SaveFixture.h"

#include "game/core/GameFlow.h"
#include "game/save/HandheldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace KorvaneTest {
namespace {

// Checks how a kind and an index, with the selected mode for kind 16, lead to a place in one of
// four loaded banks, and what happens to a record there. An edit sets the record's edited bit; a
// seal clears it, renews the footer and marks the bank dirty, and skips a record that is not
// edited. Tests therefore clear the bank's dirty bit by hand before the call whose effect they
// want to see. Resets, formatting and reverting are compared byte by byte with the expected
// record.
class SaveRecords : public LoadedSave {
  protected:
    // The offset of a record inside its bank's working copy.
    static std::ptrdiff_t OffsetIn(int bank, const std::uint8_t* record) {
        // Meaningful only for a record inside this bank's working copy, since pointers into
        // different blocks cannot be subtracted.
        return record - gSaveBanks[bank].working;
    }
};

TEST_F(SaveRecords, EveryKindLiesInItsPlace) {
    struct Case {
        int kind, index, mode, bank;
        std::ptrdiff_t offset;
    };
    // Ten slots of 384 bytes make a page of 3840 per mode, so mode 3, slot 9 is 3 * 3840 + 9 * 384
    // in bank 0. Modes 4 and 5 go to bank 1, followed by box 0 at 7680. Boxes 1 to 13 fill bank 2
    // at 1240 bytes each, box 13 at 12 * 1240 = 0x3A20. In bank 3 each record starts where the one
    // before it ends, such as 1560 + 84 = 1644. Kind 30 has a single record and ignores its index
    // 5.
    const Case cases[] = {
        {16, 0, 0, 0, 0},           {16, 9, 3, 0, 11520 + 3456}, {16, 0, 4, 1, 0},
        {16, 9, 5, 1, 3840 + 3456}, {17, 0, 0, 1, 7680},         {17, 1, 0, 2, 0},
        {17, 13, 0, 2, 0x3A20},     {18, 0, 0, 3, 512},          {18, 1, 0, 3, 1036},
        {19, 0, 0, 3, 1560},        {20, 0, 0, 3, 416},          {21, 0, 0, 3, 0},
        {22, 0, 0, 1, 8920},        {23, 0, 0, 1, 11278},        {24, 0, 0, 3, 1644},
        {25, 0, 0, 3, 2236},        {26, 0, 0, 3, 9164},         {27, 0, 0, 3, 10332},
        {28, 0, 0, 3, 13356},       {29, 0, 0, 3, 14364},        {30, 5, 0, 3, 15972},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index << " mode " << c.mode);
        // Save_GetRecordAddress has no argument for the mode, so it must be selected before the
        // address is taken.
        Save_SelectTeamMode(c.mode);
        const std::uint8_t* w = Save_GetRecordAddress(c.kind, c.index, 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(OffsetIn(c.bank, w), c.offset);
        // The last argument picks the copy: 1 gives the same offset in the bank's backup.
        EXPECT_EQ(Save_GetRecordAddress(c.kind, c.index, 1), gSaveBanks[c.bank].backup + c.offset);
        // For kind 16 the second argument is a mode, for the other kinds an index.
        EXPECT_EQ(Save_GetKindBank(c.kind, c.kind == 16 ? c.mode : c.index), c.bank);
    }
    Save_SelectTeamMode(0);
    // This call names its mode itself, so it reaches mode 5 while mode 0 is selected: slot 2 is 2
    // * 384 = 768 bytes into the second page of bank 1.
    EXPECT_EQ(Save_TeamSlotAddress(1, 5, 2), gSaveBanks[1].backup + 3840 + 768);
    // Bank 2 begins with box 1, so box 3 lies two boxes in, at 2 * 1240.
    EXPECT_EQ(Save_BoxAddress(0, 3), Working(2) + 2480);
    EXPECT_EQ(Save_ItemStorageAddress(0, 1), Working(3) + 1036);
    using Fixed = std::uint8_t* (*)(int32_t);
    const std::pair<Fixed, int> single[] = {
        {Save_AcademyAddress, 19},   {Save_ProgressAddress, 20},  {Save_ContinueAddress, 21},
        {Save_MailAddress, 22},      {Save_MailSlotsAddress, 23}, {Save_RulesAddress, 24},
        {Save_MatchesAddress, 25},   {Save_MatchAddress, 26},     {Save_NamedTeamsAddress, 27},
        {Save_GiftListAAddress, 28}, {Save_GiftListBAddress, 29}, {Save_GiftFlagsAddress, 30},
    };
    for (const auto& [address, kind] : single) {
        EXPECT_EQ(address(0), Save_GetRecordAddress(kind, 0, 0)) << kind;
    }
    // Outside the kinds' records.
    EXPECT_EQ(Save_GetRecordAddress(16, 10, 0), nullptr);
    EXPECT_EQ(Save_GetRecordAddress(17, 14, 0), nullptr);
    EXPECT_EQ(Save_GetRecordAddress(17, -1, 0), nullptr);
    EXPECT_EQ(Save_GetRecordAddress(18, 2, 0), nullptr);
    EXPECT_EQ(Save_GetRecordAddress(31, 0, 0), nullptr);
    EXPECT_EQ(Save_TeamSlotAddress(0, 6, 0), nullptr);
    // Comes last because all checks above need the banks in memory.
    DropBanks();
    EXPECT_EQ(Save_ProgressAddress(0), nullptr) << "a bank not in memory has no records";
}

TEST_F(SaveRecords, TheKindTablesAnswerZeroOutsideTheKinds) {
    const std::uint32_t sizes[] = {384, 1240, 524,  84,   96,   416,  2358, 1418,
                                   592, 6928, 1168, 3024, 1008, 1608, 80};
    const std::uint32_t capacities[] = {6, 20, 250, 45, 0, 0, 50, 30, 8, 6, 1, 8, 50, 100, 70};
    // These are not the sizes of entries inside a record: six times 88 is 528, more than the 384
    // bytes of a whole kind 16 record.
    const std::uint32_t gameSizes[] = {88, 88, 2, 1, 0, 0, 118, 118, 68, 1168, 1168, 544, 20, 16, 1};
    // Runs one kind past either end, where the three tables must answer 0.
    for (int kind = 15; kind <= 31; ++kind) {
        const bool in = kind >= 16 && kind <= 30;
        EXPECT_EQ(Save_GetKindRecordSize(kind), in ? sizes[kind - 16] : 0u) << kind;
        EXPECT_EQ(Save_GetKindEntryCount(kind), in ? capacities[kind - 16] : 0u) << kind;
        EXPECT_EQ(Save_GetKindEntrySize(kind), in ? gameSizes[kind - 16] : 0u) << kind;
    }
    EXPECT_EQ(Save_GetKindBank(16, 5), 1);
    EXPECT_EQ(Save_GetKindBank(17, 0), 1);
    EXPECT_EQ(Save_GetKindBank(17, 5), 2);
    // The answer for no bank is -1 because 0 is a bank of its own.
    EXPECT_EQ(Save_GetKindBank(31, 0), -1);
    EXPECT_EQ(Save_GetKindBank(15, 0), -1);
    // Not a bound for indexes: kind 16 answers 1 though its slots run from 0 to 9, and kind 20
    // answers 0 though it has a record.
    EXPECT_EQ(Save_GetKindRecordCount(16), 1);
    EXPECT_EQ(Save_GetKindRecordCount(17), 14);
    EXPECT_EQ(Save_GetKindRecordCount(20), 0);
}

TEST_F(SaveRecords, ASealedClearedTeamSlotHasTheKnownBytes) {
    Save_SelectTeamMode(2);
    Save_ClearRecord(16, 4);
    std::uint8_t* r = Save_GetRecordAddress(16, 4, 0);
    EXPECT_EQ(r[0], SAVE_RECORD_DIRTY);
    // Clearing has already touched the record, so the bank's bit is taken away to show that the
    // seal sets it. Mode 2 belongs to bank 0.
    gSaveBanks[0].flags &= ~SAVE_BANK_DIRTY;
    Save_SealRecord(16, 4);
    EXPECT_EQ(gSaveBanks[0].flags & SAVE_BANK_DIRTY, SAVE_BANK_DIRTY) << "the seal marks mode 2's bank";
    std::uint8_t expected[384] = {};
    expected[4] = 0x50;
    // The last two bytes are the sum of the 382 before them, low byte first. The empty name adds
    // 0x50 and the four marker bytes add 0x129, together 0x179. Byte 0 adds nothing, so the edited
    // bit is cleared before the sum is taken.
    const std::uint8_t footer[6] = {0x33, 0x50, 0x30, 0x76, 0x79, 0x01};
    std::copy(footer, footer + 6, expected + 378);
    EXPECT_EQ(std::memcmp(r, expected, 384), 0);
}

TEST_F(SaveRecords, AVoidSealParksTheRecordUntilTheNextValidSeal) {
    std::uint8_t* r = Save_RulesAddress(0);
    r[10] = 7;
    // A byte stored directly does not mark the record, and a seal passes over an unmarked one.
    Save_SetRecordFlags(24, 0, SAVE_RECORD_DIRTY);
    Save_SealRecordVoid(24, 0);
    EXPECT_EQ(r[0], SAVE_RECORD_USED | SAVE_RECORD_DIRTY) << "a void record stays edited";
    EXPECT_EQ(std::memcmp(r + 592 - 6, "XXXX", 4), 0);
    // A void footer has another marker and also the sum with its low byte inverted, so neither of
    // the two matches a valid footer. The sum covers the XXXX bytes too.
    const std::uint16_t sum = RecordSum(r, 592) ^ 0x00FF;
    EXPECT_EQ(r[590] | r[591] << 8, sum);
    EXPECT_EQ(Save_CheckFooter(r, 592), 0);

    // Works without a new edit because the void seal left the edited bit set.
    Save_SealRecord(24, 0);
    EXPECT_EQ(r[0], SAVE_RECORD_USED);
    EXPECT_EQ(Save_CheckFooter(r, 592), 1);

    // Sealing a record that is not edited changes nothing, not even the bank's dirty bit.
    const std::vector<std::uint8_t> before(r, r + 592);
    gSaveBanks[3].flags &= ~SAVE_BANK_DIRTY;
    Save_SealRecord(24, 0);
    Save_SealRecordVoid(24, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), r));
    EXPECT_EQ(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u);
}

// What a reset leaves in each kind; every record ends sealed and the rest of the bank untouched.
TEST_F(SaveRecords, EveryKindResetsToItsEmptyState) {
    // Clearing box 5 takes its name from this table. In handheld characters it reads 0x81, 0x8E,
    // 0x97, 0x7F, 0x85 and the end byte 0x50.
    std::strcpy(gOptionsNumberedNames[5], "BOX F");
    struct Byte {
        std::uint32_t offset;
        std::uint8_t value;
    };
    // An empty name (0x50) at every stride-th byte from first on, count times.
    struct Names {
        // For kind 27, for instance, the eight names start at 4, 380, 756 and so on up to 4 + 7 *
        // 376 = 2636.
        std::uint32_t first, stride, count;
    };
    struct Case {
        int kind, index;
        std::uint8_t flags;
        std::vector<Byte> bytes;
        Names names = {0, 0, 0};
    };
    // Bytes not listed are expected to be 0. Kinds 16 and 18 reset to unused, with flags 0; the
    // others stay in use even when empty.
    const Case cases[] = {
        {16, 3, 0, {{4, 0x50}}},
        {17, 5, 1, {{4, 0x50}, {16, 0x81}, {17, 0x8E}, {18, 0x97}, {19, 0x7F}, {20, 0x85}, {21, 0x50}}},
        {18, 1, 0, {{4, 0x50}}},
        {19, 0, 1, {{72, 25}, {73, 15}, {74, 5}}},
        {20, 0, 1, {{5, 1}, {12, 0}, {13, 0}, {14, 0x80}, {15, 0x1F}}},
        {21, 0, 1, {{2, 0xFF}, {3, 0xFF}}},
        {22, 0, 1, {}},
        {23, 0, 1, {}},
        {24, 0, 1, {}},
        {25, 0, 1, {}},
        {26, 0, 1, {}},
        {27, 0, 1, {}, {4, 376, 8}},
        {28, 0, 1, {}, {10, 20, 50}},
        {29, 0, 1, {}, {6, 16, 100}},
        {30, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // For kind 16 the index 3 is taken as a mode here. That gives the right bank because modes
        // 0 to 3 share bank 0; an index of 4 would give bank 1.
        const int bank = Save_GetKindBank(c.kind, c.index);
        const std::uint32_t size = Save_GetKindRecordSize(c.kind);
        std::uint8_t* r = Save_GetRecordAddress(c.kind, c.index, 0);
        // Scribble over the whole bank, then reset one record.
        std::memset(Working(bank), 0xA5, Save_GetBankSize(bank));
        gSaveBanks[bank].flags &= ~SAVE_BANK_DIRTY;
        Save_ResetRecord(c.kind, c.index);
        EXPECT_EQ(gSaveBanks[bank].flags & SAVE_BANK_DIRTY, SAVE_BANK_DIRTY);
        EXPECT_EQ(r[0], c.flags);
        EXPECT_EQ(Save_CheckFooter(r, size), 1);
        // Leaves out the six footer bytes, which Save_CheckFooter has just covered.
        std::vector<std::uint8_t> expected(size - 6, 0);
        expected[0] = c.flags;
        for (const Byte& b : c.bytes) {
            expected[b.offset] = b.value;
        }
        for (std::uint32_t k = 0; k < c.names.count; ++k) {
            expected[c.names.first + c.names.stride * k] = 0x50;
        }
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), r));
        // Kind 21 starts its bank, so there is no byte before it to look at; the check after the
        // record is guarded in the same way at the end of the bank.
        if (r > Working(bank)) {
            EXPECT_EQ(r[-1], 0xA5) << "the record before";
        }
        if (r + size < Working(bank) + Save_GetBankSize(bank)) {
            EXPECT_EQ(r[size], 0xA5) << "the record after";
        }
    }
}

TEST_F(SaveRecords, ALongDefaultBoxNameStaysInsideItsField) {
    // 31 letters for a field of 16 bytes, 16 to 31: fifteen letters fit, the last being O as 0x8E
    // in byte 30, and the end byte takes the sixteenth place.
    std::strcpy(gOptionsNumberedNames[2], "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE");
    Save_ClearRecord(17, 2);
    const std::uint8_t* r = Save_BoxAddress(0, 2);
    EXPECT_EQ(r[16], 0x80);
    EXPECT_EQ(r[30], 0x8E) << "15 characters";
    EXPECT_EQ(r[31], 0x50);
    EXPECT_EQ(r[32], 0) << "the first monster entry";
}

TEST_F(SaveRecords, FormattingTouchesOnlyTheLoadedBanksAndSelectsModeZero) {
    DropBanks();
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    Save_SetProgressBit(2);
    Save_SealRecord(20, 0);
    Save_SelectTeamMode(4);
    Save_ResetAllBanks();
    // A mode of -1 is refused, so the call only reports the current mode; after the formatting
    // that is 0, no longer the 4 selected above.
    EXPECT_EQ(Save_SelectTeamMode(-1), 0);
    EXPECT_EQ(Save_TestProgressBit(2), 0);
    // Compared as a whole: the bank stays loaded and waits to be written, with no other flag left.
    EXPECT_EQ(gSaveBanks[3].flags, SAVE_BANK_LOADED | SAVE_BANK_DIRTY);
    for (int bank = 0; bank < 3; ++bank) {
        EXPECT_EQ(gSaveBanks[bank].working, nullptr);
    }
}

TEST_F(SaveRecords, HeadersAndNamesOfTheListKinds) {
    Save_SelectTeamMode(1);
    EXPECT_EQ(Save_GetRecordValue(16, 0), 0xFFFF) << "unused";
    // Starts as "x" so that the empty string must have been written by the getter.
    char name[SAVE_RECORD_NAME_SIZE] = "x";
    Save_GetRecordName(16, 0, name);
    EXPECT_STREQ(name, "");

    EXPECT_EQ(Save_SetRecordHeader(16, 0, 0, "TEAM A", 0x1234), 0);
    std::uint8_t* r = Save_GetRecordAddress(16, 0, 0);
    EXPECT_EQ(r[0], SAVE_RECORD_USED | SAVE_RECORD_DIRTY);
    EXPECT_EQ(Save_IsRecordUsed(16, 0), 1);
    EXPECT_EQ(Save_TestRecordFlags(16, 0, SAVE_RECORD_DIRTY), 1);
    EXPECT_EQ(Save_GetRecordValue(16, 0), 0x1234);
    Save_GetRecordName(16, 0, name);
    EXPECT_STREQ(name, "TEAM A");
    EXPECT_EQ(Save_SetRecordHeader(16, 0, 0, nullptr, 7), 0);
    Save_GetRecordName(16, 0, name);
    EXPECT_STREQ(name, "TEAM A") << "a null name keeps the stored one";

    // A long name keeps to the 12-byte field; the first monster entry behind it is untouched.
    r[16] = 0xEE;
    Save_SetRecordHeader(16, 0, 0, "ABCDEFGHIJKLMNOPQRST", 1);
    EXPECT_EQ(r[14], 0x8A);
    EXPECT_EQ(r[15], 0x50);
    EXPECT_EQ(r[16], 0xEE);
    // A field edited outside the game, without an end byte, decodes to at most 11 characters.
    std::fill_n(r + 4, 12, 0x81);
    // On the heap at exactly the size of a name, so a memory checker can catch a write past its
    // end.
    auto bounded = std::make_unique<char[]>(SAVE_RECORD_NAME_SIZE);
    Save_GetRecordName(16, 0, bounded.get());
    EXPECT_EQ(std::string(bounded.get()), std::string(11, 'B'));

    // Other kinds have no header.
    EXPECT_EQ(Save_GetRecordValue(20, 0), 0xFFFF);
    Save_GetRecordName(20, 0, name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Save_SetRecordFlags(31, 0, 1), 0);
    EXPECT_EQ(Save_IsRecordUsed(31, 0), 0);
    // 0xFFFF is the word for nothing stored, the value an unused slot also answers; 0 counts as
    // set.
    const std::uint16_t words[2] = {0xFFFF, 0};
    EXPECT_EQ(Save_IsWordSet(&words[0]), 0);
    EXPECT_EQ(Save_IsWordSet(&words[1]), 1);
}

TEST_F(SaveRecords, EntryCountsKeepBelowTheCapacity) {
    struct Case {
        int kind;
        int count;
    };
    // These kinds store no count: the first five answer their capacity and the last three 0.
    const Case fixed[] = {{19, 45}, {23, 30}, {28, 50}, {29, 100}, {30, 70}, {20, 0}, {21, 0}, {31, 0}};
    for (const Case& c : fixed) {
        EXPECT_EQ(Save_GetEntryCount(c.kind, 0), c.count) << c.kind;
    }
    // Setting takes counts from 0 to 7 here, while incrementing can still go from 7 to the full 8.
    Save_SetEntryCount(24, 0, 8);
    EXPECT_EQ(Save_GetEntryCount(24, 0), 0) << "the capacity itself is refused";
    // A refused count must not mark the record either.
    EXPECT_EQ(Save_TestRecordFlags(24, 0, SAVE_RECORD_DIRTY), 0);
    Save_SetEntryCount(24, 0, -1);
    EXPECT_EQ(Save_GetEntryCount(24, 0), 0);
    Save_SetEntryCount(24, 0, 7);
    EXPECT_EQ(Save_GetEntryCount(24, 0), 7);
    EXPECT_EQ(Save_TestRecordFlags(24, 0, SAVE_RECORD_DIRTY), 1);
    Save_IncrementEntryCount(24, 0);
    Save_IncrementEntryCount(24, 0);
    EXPECT_EQ(Save_GetEntryCount(24, 0), 8) << "stops at the capacity";
    Save_SetEntryCount(24, 0, 0);
    EXPECT_EQ(Save_GetEntryCount(24, 0), 0);

    // Sealed first so that the edited bit seen below comes from setting the count, which marks the
    // record although its number stays 70.
    Save_SealRecord(30, 0);
    Save_SetEntryCount(30, 0, 3);
    EXPECT_EQ(Save_GetEntryCount(30, 0), 70) << "a fixed kind keeps its number";
    EXPECT_EQ(Save_TestRecordFlags(30, 0, SAVE_RECORD_DIRTY), 1);
    Save_IncrementEntryCount(19, 0);
    // Byte 1 of the academy record holds its state, so an increment that wrote there would alter
    // it.
    EXPECT_EQ(Save_GetRecordAddress(19, 0, 0)[1], 0) << "the academy state is not a count";
}

TEST_F(SaveRecords, RevertingUndoesEveryEditSinceTheLastWrite) {
    std::uint8_t* r = Save_MatchAddress(0);
    const std::vector<std::uint8_t> stored(r, r + 1168);
    r[1] = 1;
    r[100] = 9;
    // The seal renews the footer in memory only; the bytes that the revert returns to are
    // unaffected, so the whole record compares equal, footer included.
    Save_SealRecord(26, 0);
    Save_RevertRecord(26, 0);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), r));
}

TEST_F(SaveRecords, SealingABankSealsEveryEditedRecordOfIt) {
    // The slot is edited under mode 3 and mode 0 is selected again before the seal, so sealing has
    // to reach the pages of modes that are not selected.
    Save_SelectTeamMode(3);
    Save_SetRecordHeader(16, 9, 0, "T", 1);
    Save_SelectTeamMode(0);
    Save_SetProgressBit(1);
    Save_SetAcademyByte(0, 1);
    Save_SetRecordFlags(18, 1, SAVE_RECORD_DIRTY);
    Save_SealAllBanks();
    EXPECT_EQ(Save_CheckFooter(Save_TeamSlotAddress(0, 3, 9), 384), 1);
    EXPECT_EQ(Save_TeamSlotAddress(0, 3, 9)[0], SAVE_RECORD_USED);
    // Index 1 picks the second item storage for kind 18; kinds 19 and 20 have one record and
    // ignore it.
    for (int kind : {18, 19, 20}) {
        const std::uint8_t* r = Save_GetRecordAddress(kind, 1, 0);
        EXPECT_EQ(Save_CheckFooter(r, Save_GetKindRecordSize(kind)), 1) << kind;
        EXPECT_EQ(r[0] & SAVE_RECORD_DIRTY, 0) << kind;
    }
    // Sealing goes through other modes' pages, yet mode 0 must still be the selected one
    // afterwards.
    EXPECT_EQ(Save_SelectTeamMode(-1), 0);
}

TEST_F(SaveRecords, TheSelectedModeChangesOnlyToAModeThatExists) {
    // The result is the mode selected before the call. Mode 7 does not exist and changes nothing,
    // so the next call still reports 0; mode 5 is taken, as the third call shows.
    EXPECT_EQ(Save_SelectTeamMode(7), 0);
    EXPECT_EQ(Save_SelectTeamMode(5), 0);
    EXPECT_EQ(Save_SelectTeamMode(0), 5);
    // Box 13 is the last one and has an empty default name; past it the answer is null, not an
    // empty string.
    EXPECT_STREQ(Save_GetDefaultBoxName(13), "");
    EXPECT_EQ(Save_GetDefaultBoxName(14), nullptr);
}

} // namespace
} // namespace KorvaneTest
