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
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveFileWriter.h"

#include "support/CaseCount.h"
#include "support/KillHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

// A record moved off the cartridge reaches the own save and the flash in the first frame; the
// changed cartridge store then waits for the save box: until it has written the cartridge the
// commit repeats and the cartridge half of the snapshot stays old.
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
        EXPECT_EQ(w.snapshot.ownRecords.header.count, 1) << "the own half first";
        EXPECT_EQ(mFlash.fileWrites - writes, 1);
    }
    EXPECT_EQ(frames, CARTLINK_SAVE_BOX_LEAD_IN);
    EXPECT_EQ(w.snapshot.cartRecords.header.count, 0);
    EXPECT_EQ(w.snapshot.ownRecords.header.count, 1);
    EXPECT_EQ(mFlash.fileWrites - writes, 1);
    EXPECT_EQ(w.saving, 0);
    EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, 0, 0), 0) << "the cartridge's record moved";
}

// A cartridge battle record moved into the own save as the screens move it, ready to be saved, with
// the files as they were before the save kept; the flash's image goes to a file too, so that a
// child process that runs the save and is stopped leaves everything on disk for the test to read.
class MobileCommitOnDisk : public MobileStores {
  protected:
    static constexpr const char* kTitle = "MOVED";

    void SetUp() override {
        PlugWithParty(Party({1, 2}));
        MobileWork& w = gMobileWork;
        MobileVelodra_LoadStores(&w);
        static TeamPairRecord moved;
        moved = w.stores.cartRecords.entries[0];
        std::strncpy(reinterpret_cast<char*>(moved.title), kTitle, sizeof moved.title - 1);
        RecordStream* stream = RecordStream_Open(MOBILE_KIND_CART_RECORDS, 0, 0, RECORD_STREAM_APPEND);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(RecordStream_Write(&moved, 1, stream), 1);
        RecordStream_Close(stream);
        MobileVelodra_LoadStores(&w);
        ASSERT_EQ(w.stores.cartRecords.header.count, 2);
        CartlinkSaveBox_Init(&w.saveBox);
        MobileVelodra_AddRecord(&w.stores.ownRecords, &w.stores.cartRecords.entries[1]);
        MobileVelodra_RemoveRecord(&w.stores.cartRecords, 1);
        w.saving = 1;
        mMobile = mDir.Read("cart1.sav.mobile");
        mSav = mDir.Read("cart1.sav");
        mImage = mFlash.image;
        mFlash.mirror = (mDir / "flash.bin").string();
        Restore();
    }

    // The files back as they were before the save; this process's memory never saw the save.
    void Restore() {
        mDir.Write("cart1.sav.mobile", mMobile);
        mDir.Write("cart1.sav", mSav);
        mDir.Write("flash.bin", std::string(mImage.begin(), mImage.end()));
    }

    // How many entries with the moved record's title the own save in the flash file and the mobile
    // file hold now.
    struct Places {
        int own = 0;
        int cartridge = 0;
    };
    Places Find() {
        Places places;
        // The flash file read as the next start would read it, in a process of its own: dropping
        // the banks here would take the cartridge's areas with them.
        const pid_t reader = ::fork();
        if (reader == 0) {
            const std::string flash = mDir.Read("flash.bin");
            if (flash.size() != mImage.size()) {
                ::_exit(100);
            }
            std::memcpy(mFlash.image.data(), flash.data(), flash.size());
            DropBanks();
            if (Save_EnsureAllBanksLoaded() != 1) {
                ::_exit(101);
            }
            static MobileRecordStore own;
            MobileVelodra_InitRecordStore(&own, 1, 0);
            MobileVelodra_ReadRecordStore(&own);
            int titled = 0;
            for (int i = 0; i < own.header.count; ++i) {
                titled += Titled(own.entries[i]) ? 1 : 0;
            }
            ::_exit(titled);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(reader, &status, 0), reader);
        EXPECT_TRUE(WIFEXITED(status));
        places.own = WEXITSTATUS(status);
        EXPECT_LT(places.own, 100) << "a whole flash image that loads";
        // The mobile file: a 64-byte header, then the data block with the records' count at 0 and
        // the records from byte 384.
        const std::string mobile = mDir.Read("cart1.sav.mobile");
        EXPECT_EQ(mobile.size(), 64u + 4096u + 544u) << "a whole mobile file";
        EXPECT_EQ(mobile.compare(0, 4, "QDVK"), 0);
        if (mobile.size() == 64u + 4096u + 544u) {
            const int count = std::min<int>(static_cast<std::uint8_t>(mobile[64]), MOBILE_CART_RECORDS);
            for (int i = 0; i < count; ++i) {
                static TeamPairRecord entry;
                std::memcpy(&entry, mobile.data() + 64 + 384 + sizeof(TeamPairRecord) * i, sizeof entry);
                places.cartridge += Titled(entry) ? 1 : 0;
            }
        }
        return places;
    }

    static bool Titled(const TeamPairRecord& r) {
        return std::strncmp(reinterpret_cast<const char*>(r.title), kTitle, sizeof r.title) == 0;
    }

    // The save's frames, at most `frames` of them (all when negative), in a child process that then
    // ends without tidying anything, as a kill between two frames would; the frames it ran.
    static void Commit(int frames) {
        for (int f = 0; (frames < 0 || f < frames) && gMobileWork.saving != 0 && f < 100; ++f) {
            MobileVelodra_Commit(&gMobileWork);
        }
    }
    static void CommitInChild(int frames) {
        const pid_t child = ::fork();
        if (child == 0) {
            Commit(frames);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
    }

    std::string mMobile;
    std::string mSav;
    std::vector<std::uint8_t> mImage;
};

// Stopped after any frame of the save, the moved record is in the own save or still on the
// cartridge; once the save has finished it is in the own save alone.
TEST_F(MobileCommitOnDisk, AfterEveryFrameTheMovedRecordIsSomewhere) {
    const int frames = CARTLINK_SAVE_BOX_LEAD_IN + 1;
    for (int n = 0; n <= frames; ++n) {
        SCOPED_TRACE(n);
        Restore();
        CommitInChild(n);
        const Places places = Find();
        EXPECT_GE(places.own + places.cartridge, 1);
        EXPECT_LE(places.own, 1);
        EXPECT_LE(places.cartridge, 1);
        if (n == 0) {
            EXPECT_EQ(places.cartridge, 1);
        }
        if (n == frames) {
            EXPECT_EQ(places.own, 1) << "saved";
            EXPECT_EQ(places.cartridge, 0) << "moved off the cartridge";
        }
    }
}

// Killed at a random moment of the save, the process leaves the moved record in one of the two
// places or in both, never in neither.
TEST_F(MobileCommitOnDisk, AKillDuringTheSaveNeverLosesTheMovedRecord) {
    // A whole save in a child, fork included: the longest a kill needs to wait.
    const auto start = std::chrono::steady_clock::now();
    CommitInChild(-1);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(Find().own, 1);
    Restore();
    int lost = 0;
    const int rounds = CaseCount(12);
    const int ran = RunKilledWriters(
        rounds, 2631, static_cast<int>(whole.count()) + 1, [] { Commit(-1); },
        [&](int round) {
            const Places places = Find();
            lost += places.own + places.cartridge == 0 ? 1 : 0;
            EXPECT_LE(places.own, 1) << round;
            EXPECT_LE(places.cartridge, 1) << round;
            Restore();
            return !HasFailure();
        });
    EXPECT_EQ(ran, rounds);
    EXPECT_EQ(lost, 0);
}

// When the own save does not take the moved record (its flash write fails), the cartridge keeps
// it, saving stops instead of repeating for ever, and the change stays to be saved again.
TEST_F(MobileCommitOnDisk, AFailedOwnWriteLeavesTheCartridgeAlone) {
    MobileWork& w = gMobileWork;
    mFlash.failNextPrograms = 1000;
    testing::internal::CaptureStderr();
    EXPECT_EQ(MobileVelodra_Commit(&w), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.saving, 0);
    EXPECT_EQ(w.saveBox.calls, 0) << "the cartridge is not written";
    EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, 0, 0), 2);
    EXPECT_TRUE(mDir.Read("cart1.sav.mobile") == mMobile) << "the mobile file as it was";
    EXPECT_EQ(MobileVelodra_HasChanges(&w), 1);
    EXPECT_FALSE(Port::TakeSaveFailure().empty()) << "told";
    mFlash.failNextPrograms = 0;
    w.saving = 1;
    int frames = 0;
    while (MobileVelodra_Commit(&w) != 0 && ++frames < 20) {
    }
    EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, 0, 0), 1) << "saved at the next try";
}

} // namespace
} // namespace KorvaneTest
