// The Mobile Velodra mode's stores over a formatted flash save and a third-edition cartridge behind
// the host's emulated Cartlink: the stores' operations, the load with and without a cartridge, the
// handheld party, the teams' repair, the cartridge's seeding, and the save of what changed.

#include "../../cartlink/CartlinkFixture.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace KorvaneTest {
namespace {

std::int32_t MobileOn() {
    return 1;
}

TeamRecord Team(std::initializer_list<std::uint8_t> species, const char* name = "RIVAL") {
    TeamRecord team{};
    std::strncpy(reinterpret_cast<char*>(team.name), name, sizeof team.name - 1);
    std::size_t i = 0;
    for (const std::uint8_t s : species) {
        team.members[i].species = s;
        team.members[i].level = 50;
        ++i;
    }
    return team;
}

// The stores' operations on their own: adds, replaces, removes and swaps only within the count.
TEST(MobileStoreOperations, ChangesStayWithinTheCountAndTheCapacity) {
    static MobileRuleStore rules;
    MobileVelodra_InitRuleStore(&rules, 0, 6);
    EXPECT_EQ(rules.header.capacity, MOBILE_CART_RULES);
    EXPECT_EQ(rules.header.place, 2 << 1) << "the low two bits of the port, not the own save";
    BattleRules r{};
    for (int i = 0; i < 6; ++i) {
        r.nameIndex = static_cast<std::uint16_t>(i + 1);
        MobileVelodra_AddRule(&rules, &r);
    }
    EXPECT_EQ(rules.header.count, 5);
    EXPECT_EQ(MobileVelodra_IsRuleStoreFull(&rules), 1);
    EXPECT_EQ(rules.entries[4].nameIndex, 5);
    MobileVelodra_RemoveRule(&rules, 1);
    EXPECT_EQ(rules.header.count, 4);
    EXPECT_EQ(rules.entries[1].nameIndex, 3);
    EXPECT_EQ(rules.entries[4].nameIndex, 0) << "the tail cleared";
    MobileVelodra_RemoveRule(&rules, 4);
    MobileVelodra_ReplaceRule(&rules, 4, &r);
    MobileVelodra_SwapRules(&rules, 0, 4);
    EXPECT_EQ(rules.header.count, 4) << "nothing at or beyond the count changes";
    EXPECT_EQ(rules.entries[0].nameIndex, 1);
    MobileVelodra_SwapRules(&rules, 0, 3);
    EXPECT_EQ(rules.entries[0].nameIndex, 5);
    EXPECT_EQ(rules.entries[3].nameIndex, 1);

    static MobileTeamStore teams;
    MobileVelodra_InitTeamStore(&teams, 1, 0);
    EXPECT_EQ(teams.header.capacity, MOBILE_OWN_TEAMS);
    EXPECT_EQ(teams.header.place, MOBILE_PLACE_OWN);
    const TeamRecord a = Team({1}, "A"), b = Team({2}, "B");
    MobileVelodra_AddTeam(&teams, &a);
    MobileVelodra_AddTeam(&teams, &b);
    MobileVelodra_SwapTeams(&teams, 1, 1);
    EXPECT_EQ(teams.entries[1].name[0], 'B') << "swapped with itself";
    MobileVelodra_ReplaceTeam(&teams, 0, &b);
    EXPECT_EQ(teams.entries[0].name[0], 'B');
    MobileVelodra_RemoveTeam(&teams, 0);
    EXPECT_EQ(teams.header.count, 1);
}

TEST(MobileStoreOperations, ATeamIsCompactedToItsValidMembers) {
    TeamRecord team = Team({1, 2, 3, 4, 5, 6});
    team.members[1].flags = 1;      // an egg
    team.members[3].level = 0;      // no level
    team.members[5].species = 252;  // no species of the handheld games
    MobileVelodra_SanitizeTeam(&team);
    const std::uint8_t expected[6] = {1, 3, 5, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(team.members[i].species, expected[i]) << i;
    }
}

class MobileStores : public CartlinkGameTest {
  protected:
    MobileStores() {
        mApp.Enh_GetMobileVelodra = MobileOn;
        Game_InstallApplication(&mApp);
        std::memset(&gMobileWork, 0, sizeof gMobileWork);
        gMobileWork.session = &mSession;
    }
    ~MobileStores() override {
        std::memset(&gMobileWork, 0, sizeof gMobileWork);
        Game_InstallApplication(nullptr);
    }

    // A third-edition cartridge in port 0, scanned and loaded, with the party given (empty
    // species: an egg of species 1).
    void PlugWithParty(const std::vector<MonRecord>& party) {
        HandheldSave save(HandheldGeneration::Quartzel);
        save.Seal();
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u);
        ASSERT_NE(Cartlink_LoadAllScanSpecies(0), 0);
        RecordStream* stream = RecordStream_Open(MOBILE_KIND_PARTY, 0, 0, RECORD_STREAM_REWRITE);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(RecordStream_Write(party.data(), static_cast<std::int32_t>(party.size()), stream),
                  static_cast<std::int32_t>(party.size()));
        RecordStream_Close(stream);
        gMobileWork.sel.port = 0;
    }

    static std::vector<MonRecord> Party(std::initializer_list<std::uint8_t> species) {
        std::vector<MonRecord> party;
        for (const std::uint8_t s : species) {
            party.push_back(Mon(s == 0 ? 1 : s, 1000, "MON"));
            party.back().flags = s == 0 ? 1 : 0;
        }
        return party;
    }

    GameApplication mApp{};
    MobileSession mSession{};
};

TEST_F(MobileStores, WithoutACartridgeOnlyTheOwnStoresAreRead) {
    const TeamRecord team = Team({1, 2});
    RecordStream* stream = RecordStream_Open(MOBILE_KIND_OWN_TEAMS, 0, 0, RECORD_STREAM_REWRITE);
    RecordStream_Write(&team, 1, stream);
    RecordStream_Close(stream);
    MobileWork& w = gMobileWork;
    w.sel.port = 7;
    MobileVelodra_LoadStores(&w);
    EXPECT_EQ(w.stores.cartRecords.header.capacity, MOBILE_CART_RECORDS);
    EXPECT_EQ(w.stores.cartRecords.header.count, 0);
    EXPECT_EQ(w.stores.cartTeam.header.count, 0);
    EXPECT_EQ(w.stores.cartRules.header.place, 3 << 1);
    EXPECT_EQ(w.stores.ownTeams.header.count, 1);
    EXPECT_EQ(w.stores.ownTeams.entries[0].members[1].species, 2);
    EXPECT_EQ(MobileVelodra_HasChanges(&w), 0) << "the snapshot taken";
    EXPECT_EQ(w.party[0].species, 0) << "no party";
    EXPECT_EQ(mSession.playerVariant, 0);
}

// The party read skips an egg and takes the five others, the sixth place empty; the seeding makes the
// cartridge's first battle record (the party on both sides, in order) and its team (in reverse).
TEST_F(MobileStores, TheCartridgePartyIsReadAndSeedsTheCartridgeData) {
    PlugWithParty(Party({1, 0, 2, 1, 2, 1}));
    MobileWork& w = gMobileWork;
    MobileVelodra_LoadStores(&w);
    const std::uint8_t party[6] = {1, 2, 1, 2, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w.party[i].species, party[i]) << i;
    }
    ASSERT_EQ(w.stores.cartRecords.header.count, 1);
    const TeamPairRecord& record = w.stores.cartRecords.entries[0];
    EXPECT_EQ(record.ruleKind, 32);
    EXPECT_EQ(record.ruleValue, 0);
    for (const TeamPairHalf& side : record.sides) {
        EXPECT_EQ(side.pictureGroup, 64);
        EXPECT_EQ(side.pictureIndex, 1);
        EXPECT_EQ(side.members[0].head[0], 1);
        EXPECT_EQ(side.members[1].head[0], 2);
        EXPECT_EQ(side.members[4].head[0], 1);
        EXPECT_EQ(side.members[5].head[0], 0);
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&side.members[5])[36], 0x50) << "an empty handheld name";
    }
    ASSERT_EQ(w.stores.cartTeam.header.count, 1);
    const std::uint8_t reversed[6] = {1, 2, 1, 2, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w.stores.cartTeam.entries[0].members[i].species, reversed[i]) << i;
    }
    EXPECT_TRUE(std::filesystem::exists(mDir / "cart1.sav.mobile")) << "the mobile data reached its file";
}

TEST_F(MobileStores, AnEmptyPartySeedsNothing) {
    PlugWithParty({});
    MobileVelodra_SeedCartridgeData(0);
    EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, 0, 0), 0);
    EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_TEAM, 0, 0), 0);
}

// Only an own store changed: that record kind is written, sealed and the banks written once; the
// cartridge and its save box are left alone.
TEST_F(MobileStores, SavingOnlyAnOwnStoreWritesTheBanksOnceWithoutTheSaveBox) {
    PlugWithParty(Party({1, 2}));
    MobileWork& w = gMobileWork;
    MobileVelodra_LoadStores(&w);
    CartlinkSaveBox_Init(&w.saveBox);
    const TeamRecord team = Team({2, 2, 2});
    MobileVelodra_AddTeam(&w.stores.ownTeams, &team);
    w.saving = 1;
    const int writes = mFlash.fileWrites;
    EXPECT_EQ(MobileVelodra_Commit(&w), 0);
    EXPECT_EQ(mFlash.fileWrites - writes, 1);
    EXPECT_EQ(w.saveBox.calls, 0);
    EXPECT_EQ(w.saving, 0);
    EXPECT_EQ(Save_GetRecordAddress(MOBILE_KIND_OWN_TEAMS, 0, 0) != nullptr, true);

    // What was saved is read back as it was.
    static MobileTeamStore again;
    MobileVelodra_InitTeamStore(&again, 1, 0);
    MobileVelodra_ReadTeamStore(&again);
    EXPECT_EQ(again.header.count, 1);
    EXPECT_EQ(again.entries[0].members[2].species, 2);
}

// A changed cartridge store waits for the save box: until it has written the cartridge the commit
// repeats, the cartridge half of the snapshot stays old and the own half is not written.
TEST_F(MobileStores, TheCartridgeHalfWaitsForTheSaveBox) {
    PlugWithParty(Party({1, 2}));
    MobileWork& w = gMobileWork;
    MobileVelodra_LoadStores(&w);
    CartlinkSaveBox_Init(&w.saveBox);
    MobileVelodra_RemoveRecord(&w.stores.cartRecords, 0);
    MobileVelodra_AddRecord(&w.stores.ownRecords, &w.snapshot.cartRecords.entries[0]);
    w.saving = 1;
    const int writes = mFlash.fileWrites;
    int frames = 0;
    while (MobileVelodra_Commit(&w) != 0 && frames < 20) {
        ++frames;
        EXPECT_EQ(w.snapshot.cartRecords.header.count, 1);
        EXPECT_EQ(mFlash.fileWrites, writes) << "the own half after the cartridge's";
    }
    EXPECT_EQ(frames, CARTLINK_SAVE_BOX_LEAD_IN);
    EXPECT_EQ(w.snapshot.cartRecords.header.count, 0);
    EXPECT_EQ(w.snapshot.ownRecords.header.count, 1);
    EXPECT_EQ(mFlash.fileWrites - writes, 1);
    EXPECT_EQ(w.saving, 0);
    EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, 0, 0), 0) << "the cartridge's record moved";
}

} // namespace
} // namespace KorvaneTest
