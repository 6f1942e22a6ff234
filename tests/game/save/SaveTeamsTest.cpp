// Team slots as whole records, finding and closing gaps, box names and the continue record, also
// as the match session saves and resumes a series through it.

#include "SaveFixture.h"

#include "game/core/GameFlowValues.h"
#include "game/save/HandheldText.h"
#include "game/core/MatchSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

// Works on team slots, box names and the continue record with all banks loaded, mostly by calling
// one function and then looking at the bytes in the record. Slot calls act on the selected mode's
// page, so tests select a mode first and often return to mode 0 at the end. The continue record
// lives in bank 3 and holds a state block, a count and up to six members. It is followed through
// sealing, writing and reloading, and finally through a match session that saves a series and
// takes it back.
class SaveTeams : public LoadedSave {
  protected:
    // Marks slot s of the selected mode used, with the tag in its value and first name byte, and
    // seals it.
    static void UseSlot(int slot, std::uint8_t tag) {
        std::uint8_t* r = Save_GetRecordAddress(SAVE_KIND_TEAM, slot, 0);
        // The edited bit has to be set along with the used bit, since the seal that follows skips
        // a record without it.
        r[0] |= SAVE_RECORD_USED | SAVE_RECORD_DIRTY;
        r[2] = tag;
        r[4] = tag;
        Save_SealRecord(SAVE_KIND_TEAM, slot);
    }
    static std::uint8_t* Continue() { return Save_ContinueAddress(0); }
};

TEST_F(SaveTeams, WholeSlotsCopyOnlySlotsZeroToNine) {
    Save_SelectTeamMode(4);
    std::array<std::uint8_t, SAVE_TEAM_SLOT_SIZE> slot{};
    for (std::size_t i = 0; i < slot.size(); ++i) {
        // The pattern does not repeat within 256 bytes, so a copy shifted by a few bytes would not
        // compare equal.
        slot[i] = static_cast<std::uint8_t>(i * 7);
    }
    slot[0] = SAVE_RECORD_USED;
    ASSERT_EQ(Save_WriteTeamSlot(slot.data(), 9), 1);
    EXPECT_EQ(Save_TeamSlotAddress(0, 4, 9)[0], SAVE_RECORD_USED | SAVE_RECORD_DIRTY) << "the caller seals";
    std::array<std::uint8_t, SAVE_TEAM_SLOT_SIZE> back{};
    ASSERT_EQ(Save_ReadTeamSlot(back.data(), 9), 1);
    // Byte 0 is left out because the write added the edited bit to it.
    EXPECT_TRUE(std::equal(slot.begin() + 1, slot.end(), back.begin() + 1));

    for (int bad : {10, -1}) {
        EXPECT_EQ(Save_WriteTeamSlot(slot.data(), bad), 0) << bad;
        EXPECT_EQ(Save_ReadTeamSlot(back.data(), bad), 0) << bad;
    }
    DropBanks();
    EXPECT_EQ(Save_ReadTeamSlot(back.data(), 0), 0) << "no bank in memory";
    Save_SelectTeamMode(0);
}

TEST_F(SaveTeams, TheFirstFreeSlot) {
    EXPECT_EQ(Save_FindFreeTeamSlot(), 0);
    UseSlot(0, 1);
    UseSlot(1, 2);
    UseSlot(3, 3);
    // Slot 3 is in use behind the gap, so the search goes by the first unused slot and not by the
    // number of used ones, which is 3.
    EXPECT_EQ(Save_FindFreeTeamSlot(), 2);
    for (int slot = 0; slot < SAVE_TEAM_SLOTS; ++slot) {
        UseSlot(slot, 9);
    }
    // A full page answers 10, one past the last slot, an index that Save_WriteTeamSlot refuses.
    EXPECT_EQ(Save_FindFreeTeamSlot(), 10);
    EXPECT_EQ(Save_SelectTeamMode(1), 0);
    EXPECT_EQ(Save_FindFreeTeamSlot(), 0) << "another mode's page";
    DropBanks();
    Save_SelectTeamMode(0);
    // The same 0 as for an empty page, so the answer alone does not tell whether the bank is
    // loaded.
    EXPECT_EQ(Save_FindFreeTeamSlot(), 0) << "the bank is not in memory";
}

TEST_F(SaveTeams, CompactingMovesTheUsedSlotsDownInTheirOrder) {
    struct Case {
        int mode;
        std::vector<int> used;
    };
    // Each row has a mode of its own, so no page carries slots from another row. The used slots
    // are listed in ascending order, which the tags and the check for movement rely on.
    const Case cases[] = {{0, {0, 3, 7}}, {5, {9}}, {2, {4, 5, 6}}, {3, {0, 1}}, {1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Save_SelectTeamMode(c.mode);
        for (std::size_t k = 0; k < c.used.size(); ++k) {
            UseSlot(c.used[k], static_cast<std::uint8_t>(0xA0 + k));
        }
        // Four modes to a bank: 0 to 3 give bank 0, 4 and 5 give bank 1.
        const int bank = c.mode / 4;
        // Sealing the slots above set the bit; cleared here, it tells whether the compacting
        // changed anything.
        gSaveBanks[bank].flags &= ~SAVE_BANK_DIRTY;
        Save_CompactTeamSlots();
        for (int slot = 0; slot < SAVE_TEAM_SLOTS; ++slot) {
            const std::uint8_t* r = Save_GetRecordAddress(SAVE_KIND_TEAM, slot, 0);
            SCOPED_TRACE(slot);
            EXPECT_EQ(Save_CheckFooter(r, SAVE_TEAM_SLOT_SIZE), 1);
            EXPECT_EQ(r[0] & SAVE_RECORD_DIRTY, 0u);
            // For slots 0, 3 and 7 the tags 0xA0, 0xA1 and 0xA2 end up in slots 0, 1 and 2, and
            // slots 3 to 9 are empty.
            if (static_cast<std::size_t>(slot) < c.used.size()) {
                EXPECT_EQ(r[0], SAVE_RECORD_USED);
                EXPECT_EQ(r[2], 0xA0 + slot) << "in their former order";
            } else {
                EXPECT_EQ(r[0], 0);
                EXPECT_EQ(r[4], CARTLINK_TEXT_END) << "an empty slot";
            }
        }
        // Slots without a gap end at count - 1. Slots 0, 3, 7 give 7 + 1 against 3, so they moved;
        // slots 0, 1 give 2 against 2 and leave the bank unmarked, as does an empty page.
        const bool moved = !c.used.empty() && c.used.back() + 1 != static_cast<int>(c.used.size());
        EXPECT_EQ((gSaveBanks[bank].flags & SAVE_BANK_DIRTY) != 0, moved);
    }
    Save_SelectTeamMode(0);
}

TEST_F(SaveTeams, BoxNamesStayInsideTheirField) {
    Save_SetBoxName(3, "ABCDEFGHIJKLMNOPQRST");
    const std::uint8_t* r = Save_BoxAddress(0, 3);
    EXPECT_EQ(r[0] & SAVE_RECORD_DIRTY, SAVE_RECORD_DIRTY);
    EXPECT_EQ(r[30], 0x8E) << "15 characters";
    EXPECT_EQ(r[31], CARTLINK_TEXT_END);
    EXPECT_EQ(r[32], 0) << "the first monster";
    char name[SAVE_BOX_NAME_SIZE];
    Save_GetBoxName(3, name);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNO");

    // A stored name without its end byte decodes to the field's 15 characters.
    std::memset(Save_BoxAddress(0, 4) + 16, 0x81, SAVE_BOX_NAME_SIZE);
    Save_GetBoxName(4, name);
    EXPECT_STREQ(name, "BBBBBBBBBBBBBBB");

    Save_SetBoxName(5, nullptr);
    EXPECT_EQ(Save_BoxAddress(0, 5)[0], SAVE_RECORD_USED) << "nothing for no name";
    // With the used flag gone the box answers an empty name, whatever its name field holds.
    Save_BoxAddress(0, 5)[0] = 0;
    Save_GetBoxName(5, name);
    EXPECT_STREQ(name, "") << "an unused box";
    Save_GetBoxName(14, name);
    EXPECT_STREQ(name, "");
}

TEST_F(SaveTeams, TheContinueRecordKeepsItsStateBlockAndMembersAcrossAReload) {
    std::uint8_t state[SAVE_CONTINUE_STATE_SIZE];
    std::memset(state, 0x11, sizeof state);
    MonRecord none[6];
    // The empty record returns no members but still fills in its state block, which begins with
    // two 0xFF bytes.
    EXPECT_EQ(Save_ReadContinueTeam(state, none), 0);
    EXPECT_EQ(state[0], 0xFF);
    EXPECT_EQ(state[1], 0xFF) << "the cleared state";
    EXPECT_EQ(state[2], 0);

    for (std::size_t i = 0; i < sizeof state; ++i) {
        state[i] = static_cast<std::uint8_t>(0x40 + i);
    }
    const MonRecord party[2] = {Mon(1, 1000, "FIRST"), Mon(2, 8000, "SECOND")};
    Save_WriteContinueTeam(state, party, 2);
    // The order matters: the seal makes the footer valid before the bank is written, and the banks
    // are dropped so that the reload has to come from the flash.
    Save_SealRecord(SAVE_KIND_CONTINUE, 0);
    ASSERT_EQ(Save_WriteBank(3), 1);
    DropBanks();
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);

    std::uint8_t stateBack[SAVE_CONTINUE_STATE_SIZE] = {};
    MonRecord members[6] = {};
    ASSERT_EQ(Save_ReadContinueTeam(stateBack, members), 2);
    EXPECT_EQ(std::memcmp(stateBack, state, sizeof state), 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(members[i].species, party[i].species);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(members[i].nickname)),
                  reinterpret_cast<const char*>(party[i].nickname));
        EXPECT_GT(members[i].maxHp, 0);
        // Current HP comes back equal to the maximum.
        EXPECT_EQ(members[i].hp, members[i].maxHp) << "full HP";
        EXPECT_GT(members[i].level, 2);
    }
    // Only the two stored members are filled in; the array behind them keeps its zeros.
    EXPECT_EQ(members[2].species, 0);

    // A null array: the state block only.
    std::memset(stateBack, 0, sizeof stateBack);
    EXPECT_EQ(Save_ReadContinueTeam(stateBack, nullptr), 2);
    EXPECT_EQ(stateBack[31], state[31]);
}

TEST_F(SaveTeams, TheContinueCountNeverReachesPastTheSixEntries) {
    const std::uint8_t state[SAVE_CONTINUE_STATE_SIZE] = {};
    MonRecord party[9];
    for (MonRecord& mon : party) {
        mon = Mon(1, 500, "MEMBER");
    }
    std::uint8_t* r = Continue();
    // The sixth entry ends at byte 396 and the record at 416. The footer is within this range and
    // also stays the same, since the write leaves sealing to the caller.
    const std::vector<std::uint8_t> after(r + 396, r + 416);
    Save_WriteContinueTeam(state, party, 9);
    EXPECT_EQ(r[34] | r[35] << 8, 6) << "at most six stored";
    EXPECT_TRUE(std::equal(after.begin(), after.end(), r + 396)) << "nothing behind the sixth entry";
    // A negative count is stored as 0.
    Save_WriteContinueTeam(state, party, -2);
    EXPECT_EQ(r[34] | r[35] << 8, 0);

    // A count forged in the file reads as the entries there are.
    MonRecord members[6];
    // The count is read as a signed 16-bit number and limited to 0 to 6: 200 gives 6, 0xFFFD is -3
    // and gives 0, and 4 stays 4.
    for (const auto& [stored, read] : {std::pair{200, 6}, std::pair{0xFFFD, 0}, std::pair{4, 4}}) {
        r[34] = static_cast<std::uint8_t>(stored);
        r[35] = static_cast<std::uint8_t>(stored >> 8);
        EXPECT_EQ(Save_ReadContinueTeam(nullptr, members), read) << stored;
    }
}

TEST_F(SaveTeams, WithoutBankThreeTheContinueRecordIsLeftAlone) {
    DropBanks();
    // Unlike Save_EnsureBankLoaded this only brings the bytes into memory. The record has an
    // address then, but reading and writing the team still need a checked bank.
    ASSERT_EQ(Save_ReadBank(3), 1) << "in memory, but not checked";
    std::uint8_t state[SAVE_CONTINUE_STATE_SIZE];
    std::memset(state, 0x5A, sizeof state);
    MonRecord members[6] = {};
    EXPECT_EQ(Save_ReadContinueTeam(state, members), 0);
    // The state block is not even cleared, unlike for an empty record in a loaded bank.
    EXPECT_EQ(state[0], 0x5A);
    const MonRecord party[1] = {Mon(1, 500, "A")};
    const std::vector<std::uint8_t> before(Continue(), Continue() + 416);
    Save_WriteContinueTeam(state, party, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Continue()));
}

// The match session stores a series it leaves and resumes it once.
TEST_F(SaveTeams, AMatchSessionResumesTheSeriesItSaved) {
    MatchSession* s = MatchSession_CreateSimple(0);
    ASSERT_NE(s, nullptr);
    MatchSession_SetMode(0x0102);
    MatchSession_SetRoom(3);
    s->entry->teams[0][0].mon = Mon(2, 3000, "LEADER");
    // Place 1 is left empty between the two members.
    s->entry->teams[0][2].mon = Mon(1, 200, "THIRD");
    MatchSession_SaveContinue(1, 0);
    EXPECT_EQ(Save_CheckFooter(Continue(), 416), 1) << "sealed";

    // The pending mark is set before the session is created from the record, and cleared again at
    // the end.
    GameFlow_SetContinuePending();
    ContinueHeader header{};
    MonRecord members[6] = {};
    ASSERT_NE(MatchSession_CreateFromContinue(0, &header, members), nullptr);
    EXPECT_EQ(header.mode, 0x0102);
    EXPECT_EQ(header.room, 3);
    EXPECT_EQ(members[0].species, 2);
    // The gap is closed on the way: the member from place 2 comes back in place 1.
    EXPECT_EQ(members[1].species, 1);
    EXPECT_EQ(members[1].hp, members[1].maxHp);

    EXPECT_EQ(Save_ReadContinueTeam(&header, members), 0) << "taken once";
    EXPECT_EQ(header.mode, 0xFFFF);
    // Looks at the flash itself, so the clearing must have been written and not just made in
    // memory.
    EXPECT_EQ(mFlash.image[Primary(3) + 2], 0xFF) << "and the cleared record written";
    // The session and the pending mark are not members of the fixture, so they are cleared here
    // and do not carry over into later tests.
    MatchSession_Clear();
    GameFlow_ClearContinuePending();
}

} // namespace
} // namespace KorvaneTest
