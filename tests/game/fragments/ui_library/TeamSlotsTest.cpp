// A team between the party panel and the team slots of an in-memory flash save: the round trip
// through a slot, the monsters read alone, and deleting a slot in whatever mode was selected.

#include "../../save/SaveFixture.h"

#include "game/fragments/ui_library/UiLibrary.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class TeamSlots : public LoadedSave {
  protected:
    TeamSlots() { UiLib_ResetForTests(); }
    ~TeamSlots() override {
        UiLib_ResetForTests();
        Save_SelectTeamMode(0);
    }

    // A panel of the given monsters (species 0 for an empty slot), named, with a value.
    std::unique_ptr<UiPartyPanel> Panel(const std::vector<MonRecord>& team, const char* name,
                                        std::int16_t value) {
        auto panel = std::make_unique<UiPartyPanel>();
        std::memset(panel.get(), 0, sizeof *panel);
        for (std::size_t i = 0; i < team.size(); ++i) {
            panel->slots[i].monster = team[i];
            panel->slots[i].identity = 77;
        }
        std::strncpy(panel->teamName, name, sizeof panel->teamName - 1);
        panel->teamValue = value;
        return panel;
    }
    // The value of each team slot of the mode, 0xFFFF for an unused one.
    static std::vector<std::uint16_t> Values(std::int32_t mode) {
        Save_SelectTeamMode(mode);
        std::vector<std::uint16_t> values;
        for (std::int32_t n = 0; n < SAVE_TEAM_SLOTS; ++n) {
            values.push_back(Save_GetRecordValue(SAVE_KIND_TEAM, n));
        }
        return values;
    }
    void SaveTeams(std::int32_t mode, const std::vector<std::uint16_t>& values) {
        for (std::size_t n = 0; n < values.size(); ++n) {
            const auto panel =
                Panel({Mon(1, 1000 * (n + 1), "A")}, "T", static_cast<std::int16_t>(values[n]));
            UiLib_SavePartyPanelTeam(panel.get(), mode, static_cast<std::int32_t>(n),
                                     static_cast<std::int32_t>(n));
        }
    }
};

TEST_F(TeamSlots, ATeamComesBackFromItsSlotAsItWent) {
    const auto panel =
        Panel({Mon(1, 27000, "ALPHA"), Mon(2, 8000, "BETA"), Mon(1, 125, "GAMMA")}, "ACES", 42);
    const int writes = mFlash.programRuns;
    UiLib_SavePartyPanelTeam(panel.get(), 2, 3, 0xA5);
    EXPECT_EQ(mFlash.programRuns, writes) << "writing the flash is the caller's";
    EXPECT_EQ(Save_IsRecordUsed(SAVE_KIND_TEAM, 3), 1);
    EXPECT_EQ(Save_TestRecordFlags(SAVE_KIND_TEAM, 3, SAVE_RECORD_DIRTY), 0) << "sealed";

    Save_SelectTeamMode(0);
    auto back = std::make_unique<UiPartyPanel>();
    std::memset(back.get(), 0x11, sizeof *back);
    EXPECT_EQ(UiLib_LoadPartyPanelTeam(back.get(), 2, 3), 0xA5);
    EXPECT_STREQ(back->teamName, "ACES");
    EXPECT_EQ(back->teamValue, 42);
    const char* names[] = {"ALPHA", "BETA", "GAMMA"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back->slots[i].monster.species, panel->slots[i].monster.species) << i;
        EXPECT_EQ(back->slots[i].monster.experience, panel->slots[i].monster.experience) << i;
        EXPECT_STREQ(reinterpret_cast<const char*>(back->slots[i].monster.nickname), names[i]);
        EXPECT_EQ(back->slots[i].identity, 0u) << "where it came from is not kept";
    }
    EXPECT_GT(back->slots[0].monster.level, back->slots[2].monster.level) << "rebuilt from the experience";
    for (int i = 3; i < UI_PARTY_SLOTS; ++i) {
        EXPECT_EQ(back->slots[i].monster.species, 0) << "the empty slots were written too";
        EXPECT_EQ(back->slots[i].identity, 0u);
    }

    Save_SelectTeamMode(5);
    UiTeamSlotMon entries[UI_PARTY_SLOTS];
    std::memset(entries, 0x22, sizeof entries);
    char name[12] = {};
    EXPECT_EQ(UiLib_ReadTeamSlotMons(entries, name, 2, 3), 0xA5);
    EXPECT_STREQ(name, "ACES");
    EXPECT_EQ(entries[1].monster.species, 2);
    EXPECT_EQ(entries[1].identity, 0u);
    EXPECT_EQ(entries[5].monster.species, 0);
}

// An edited save can hold a slot the game could not show or battle with: such members come back
// empty, in the party panel as in the monsters read alone.
TEST_F(TeamSlots, MembersOutOfRangeComeBackEmpty) {
    MonRecord species = Mon(1, 27000, "B");
    species.species = 255;
    MonRecord item = Mon(1, 27000, "C");
    item.heldItem = 255;
    MonRecord move = Mon(1, 27000, "D");
    move.moves[2] = 252;
    const auto panel = Panel({Mon(1, 27000, "A"), species, item, move}, "EDIT", 1);
    UiLib_SavePartyPanelTeam(panel.get(), 1, 0, 0);

    auto back = std::make_unique<UiPartyPanel>();
    std::memset(back.get(), 0, sizeof *back);
    UiLib_LoadPartyPanelTeam(back.get(), 1, 0);
    UiTeamSlotMon entries[UI_PARTY_SLOTS];
    char name[12] = {};
    UiLib_ReadTeamSlotMons(entries, name, 1, 0);
    EXPECT_EQ(back->slots[0].monster.species, 1);
    EXPECT_EQ(entries[0].monster.species, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(back->slots[i].monster.species, 0) << i;
        EXPECT_EQ(back->slots[i].monster.heldItem, 0) << i;
        EXPECT_EQ(entries[i].monster.species, 0) << i;
        EXPECT_EQ(entries[i].monster.moves[2], 0) << i;
    }
}

TEST_F(TeamSlots, DeletingASlotMovesTheFollowingOnesDownAndWritesTheBanks) {
    SaveTeams(1, {10, 11, 12, 13});
    const int writes = mFlash.programRuns;
    EXPECT_EQ(UiLib_DeleteTeamSlot(1, 1), 1);
    EXPECT_GT(mFlash.programRuns, writes) << "all banks written";
    std::vector<std::uint16_t> expected(SAVE_TEAM_SLOTS, 0xFFFF);
    expected[0] = 10;
    expected[1] = 12;
    expected[2] = 13;
    EXPECT_EQ(Values(1), expected);
    EXPECT_EQ(Save_TestRecordFlags(SAVE_KIND_TEAM, 1, SAVE_RECORD_DIRTY), 0);
    auto moved = std::make_unique<UiPartyPanel>();
    EXPECT_EQ(UiLib_LoadPartyPanelTeam(moved.get(), 1, 1), 2) << "slot 2's byte came along";
    EXPECT_EQ(moved->slots[0].monster.experience, 3000u);

    EXPECT_EQ(UiLib_DeleteTeamSlot(1, 2), 1) << "the last used slot";
    expected[2] = 0xFFFF;
    EXPECT_EQ(Values(1), expected);
    EXPECT_EQ(Save_TestRecordFlags(SAVE_KIND_TEAM, 2, SAVE_RECORD_DIRTY), 0) << "sealed";

    for (const std::int32_t n : {2, 9, -1}) {
        const int before = mFlash.programRuns;
        EXPECT_EQ(UiLib_DeleteTeamSlot(1, n), 0) << n;
        EXPECT_EQ(mFlash.programRuns, before) << n;
    }
    EXPECT_EQ(Values(1), expected);
}

TEST_F(TeamSlots, ADeleteCountsTheSlotsOfItsOwnMode) {
    SaveTeams(4, {20, 21, 22});
    SaveTeams(0, {30});
    // Counted in mode 0's page (one slot), the delete of mode 4's slot 1 would be refused.
    Save_SelectTeamMode(0);
    EXPECT_EQ(UiLib_DeleteTeamSlot(4, 1), 1);
    std::vector<std::uint16_t> four(SAVE_TEAM_SLOTS, 0xFFFF);
    four[0] = 20;
    four[1] = 22;
    EXPECT_EQ(Values(4), four);
    std::vector<std::uint16_t> zero(SAVE_TEAM_SLOTS, 0xFFFF);
    zero[0] = 30;
    EXPECT_EQ(Values(0), zero) << "mode 0's slots untouched";

    // And counted in mode 4's page (two slots), mode 0's third slot would stay where it is.
    SaveTeams(0, {30, 31, 32});
    Save_SelectTeamMode(4);
    EXPECT_EQ(UiLib_DeleteTeamSlot(0, 0), 1);
    zero[0] = 31;
    zero[1] = 32;
    EXPECT_EQ(Values(0), zero);
}

} // namespace
} // namespace KorvaneTest
