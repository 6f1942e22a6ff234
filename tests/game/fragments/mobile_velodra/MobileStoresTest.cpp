// The Mobile Velodra mode's stores over a formatted flash save and a third-edition cartridge behind
// the host's emulated Cartlink: the stores' operations, the load with and without a cartridge, the
// handheld party, the teams' repair, the cartridge's seeding, and the save of what changed, also on
// disk over the host's flash chip, killed, or refused by the disk.

#include "../../cartlink/CartlinkFixture.h"
#include "../../save/HostChipFlash.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/CaseCount.h"
#include "support/FileSizeLimit.h"
#include "support/KillHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <utility>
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

// Battle records ALPHA, BRAVO and CHARLIE and rule sets R1, R2 and R3 on a third-edition cartridge
// whose party is empty (so nothing seeds the records), ALPHA and R1 moved into the own save as the
// screens move them, ready to be saved. The game's save is the host's flash chip and its file, and
// the files as they were before the save are kept, so that a child process that runs the save and
// is stopped leaves everything on disk for the test to read as the next start would.
class MobileCommitOnDisk : public MobileStores {
  protected:
    static constexpr int kEntries = 6;
    static constexpr const char* kNames[kEntries] = {"ALPHA", "BRAVO", "CHARLIE", "R1", "R2", "R3"};
    static constexpr int kAlpha = 0;
    static constexpr int kR1 = 3;

    void SetUp() override {
        mDir.Write("korvane.flash", std::string(mFlash.image.begin(), mFlash.image.end()));
        mChip.emplace();
        PlugWithParty({});
        // The empty party in the cartridge's file too: the next start seeds nothing over record 0.
        ASSERT_EQ(Cartlink_StoreAll(0), 1);
        static TeamPairRecord records[3];
        static BattleRules rules[3];
        for (int i = 0; i < 3; ++i) {
            records[i] = TeamPairRecord{};
            std::strncpy(reinterpret_cast<char*>(records[i].title), kNames[i], sizeof records[i].title - 1);
            rules[i] = BattleRules{};
            std::strncpy(reinterpret_cast<char*>(rules[i].name), kNames[3 + i], sizeof rules[i].name - 1);
        }
        for (const auto& [kind, entries] : {std::pair<std::int32_t, const void*>{MOBILE_KIND_CART_RECORDS, records},
                                            std::pair<std::int32_t, const void*>{MOBILE_KIND_CART_RULES, rules}}) {
            RecordStream* stream = RecordStream_Open(kind, 0, 0, RECORD_STREAM_REWRITE);
            ASSERT_NE(stream, nullptr);
            ASSERT_EQ(RecordStream_Write(entries, 3, stream), 3);
            RecordStream_Close(stream);
        }
        MobileWork& w = gMobileWork;
        MobileVelodra_LoadStores(&w);
        ASSERT_EQ(w.stores.cartRecords.header.count, 3);
        ASSERT_EQ(w.stores.cartRules.header.count, 3);
        CartlinkSaveBox_Init(&w.saveBox);
        // The first of each store, with the others behind it.
        MobileVelodra_AddRecord(&w.stores.ownRecords, &w.stores.cartRecords.entries[0]);
        MobileVelodra_RemoveRecord(&w.stores.cartRecords, 0);
        MobileVelodra_AddRule(&w.stores.ownRules, &w.stores.cartRules.entries[0]);
        MobileVelodra_RemoveRule(&w.stores.cartRules, 0);
        w.saving = 1;
        mMobile = mDir.Read("cart1.sav.mobile");
        mSav = mDir.Read("cart1.sav");
        mImage = mDir.Read("korvane.flash");
    }

    // The files back as they were before the save; this process's memory never saw the save.
    void Restore() {
        mDir.Write("cart1.sav.mobile", mMobile);
        mDir.Write("cart1.sav", mSav);
        mDir.Write("korvane.flash", mImage);
    }

    // How many entries of each name the own save and the cartridge hold, as the next start finds
    // them; loaded is false when that start could not read the save or the cartridge.
    struct Places {
        bool loaded = false;
        int own[kEntries] = {};
        int cartridge[kEntries] = {};
    };

    // The next start, in a process of its own (dropping the banks here would take the cartridge's
    // areas with them): the banks from the flash file, the cartridge opened from its files and
    // scanned, its mobile file loaded with the stores.
    Places Find() {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        const pid_t reader = ::fork();
        if (reader == 0) {
            ::close(pipe[0]);
            const Places places = Restart();
            (void)!::write(pipe[1], &places, sizeof places);
            ::_exit(0);
        }
        ::close(pipe[1]);
        Places places;
        std::size_t got = 0;
        auto* into = reinterpret_cast<char*>(&places);
        for (ssize_t n = 0; got < sizeof places && (n = ::read(pipe[0], into + got, sizeof places - got)) > 0;) {
            got += static_cast<std::size_t>(n);
        }
        ::close(pipe[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(reader, &status, 0), reader);
        EXPECT_EQ(got, sizeof places);
        EXPECT_TRUE(places.loaded) << "a flash file and a cartridge that load";
        return places;
    }

    Places Restart() {
        Places places;
        Port::ResetSaveDevicesForTests();
        DropBanks();
        RestartCartlink();
        if (Save_EnsureAllBanksLoaded() != 1 || Scan() != 1u) {
            return places;
        }
        MobileWork& w = gMobileWork;
        MobileVelodra_LoadStores(&w);
        for (int e = 0; e < kEntries; ++e) {
            places.own[e] = e < 3 ? Titled(w.stores.ownRecords, e) : Named(w.stores.ownRules, e);
            places.cartridge[e] = e < 3 ? Titled(w.stores.cartRecords, e) : Named(w.stores.cartRules, e);
        }
        places.loaded = true;
        return places;
    }

    static int Titled(const MobileRecordStore& store, int e) {
        int n = 0;
        for (int i = 0; i < store.header.count; ++i) {
            n += std::strcmp(reinterpret_cast<const char*>(store.entries[i].title), kNames[e]) == 0 ? 1 : 0;
        }
        return n;
    }
    static int Named(const MobileRuleStore& store, int e) {
        int n = 0;
        for (int i = 0; i < store.header.count; ++i) {
            n += std::strcmp(reinterpret_cast<const char*>(store.entries[i].name), kNames[e]) == 0 ? 1 : 0;
        }
        return n;
    }

    // Every entry in one place or in both, never in neither and never twice on one side.
    static void ExpectNoneLost(const Places& places, const std::string& when) {
        for (int e = 0; e < kEntries; ++e) {
            EXPECT_GE(places.own[e] + places.cartridge[e], 1) << kNames[e] << " lost " << when;
            EXPECT_LE(places.own[e], 1) << kNames[e] << " " << when;
            EXPECT_LE(places.cartridge[e], 1) << kNames[e] << " " << when;
        }
    }
    // ALPHA and R1 in the own save alone, the others on the cartridge alone.
    static void ExpectMoved(const Places& places) {
        for (int e = 0; e < kEntries; ++e) {
            const bool moved = e == kAlpha || e == kR1;
            EXPECT_EQ(places.own[e], moved ? 1 : 0) << kNames[e];
            EXPECT_EQ(places.cartridge[e], moved ? 0 : 1) << kNames[e];
        }
    }

    // The save's frames, at most `frames` of them (all when negative).
    static void Commit(int frames) {
        for (int f = 0; (frames < 0 || f < frames) && gMobileWork.saving != 0 && f < 100; ++f) {
            MobileVelodra_Commit(&gMobileWork);
        }
    }
    // In a child process that then ends without tidying anything, as a kill between two frames
    // would.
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

    ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "korvane.flash").string()};
    std::optional<HostChipFlash> mChip;
    std::string mMobile;
    std::string mSav;
    std::string mImage;
};

// Stopped after any frame of the save, every entry is in the own save or still on the cartridge;
// once the save has finished the moved ones are in the own save alone and the others stay.
TEST_F(MobileCommitOnDisk, AfterEveryFrameEveryEntryIsSomewhere) {
    const int frames = CARTLINK_SAVE_BOX_LEAD_IN + 1;
    for (int n = 0; n <= frames; ++n) {
        SCOPED_TRACE(n);
        Restore();
        CommitInChild(n);
        const Places places = Find();
        ExpectNoneLost(places, "after frame " + std::to_string(n));
        if (n == 0) {
            EXPECT_EQ(places.cartridge[kAlpha], 1);
            EXPECT_EQ(places.own[kAlpha], 0);
        }
        if (n == frames) {
            ExpectMoved(places);
        }
    }
}

// Stopped right after each of the save's writes (every flash batch, the mobile file, each write of
// the cartridge's RAM and each power-off), the next start finds every entry somewhere; the
// cartridge's stores reach the mobile file in one write.
TEST_F(MobileCommitOnDisk, AKillAfterAnyWriteLosesNoEntry) {
    constexpr int kStopped = 42;
    int stops = 0;
    for (int k = 1; k <= 400; ++k) {
        Restore();
        const pid_t child = ::fork();
        if (child == 0) {
            int left = k;
            const auto written = [&left] {
                if (--left == 0) {
                    ::_exit(kStopped);
                }
            };
            HostChipFlash::afterBatch = written;
            Faults().afterWrite = written;
            Commit(-1);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const Places places = Find();
        if (WEXITSTATUS(status) != kStopped) {
            ExpectMoved(places);
            break;
        }
        ++stops;
        ExpectNoneLost(places, "after write " + std::to_string(k));
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_GE(stops, 5) << "the banks' batches and the mobile file at least";
    EXPECT_LT(stops, 400) << "the save ended";

    Restore();
    Faults().mobileSaves = 0;
    Commit(-1);
    EXPECT_EQ(Faults().mobileSaves, 1) << "one write of the mobile file for the three stores";
}

// Killed at a random moment of the save, the process leaves every entry in one of the two places or
// in both, never in neither.
TEST_F(MobileCommitOnDisk, AKillAtARandomMomentLosesNoEntry) {
    // A whole save in a child, fork included: the longest a kill needs to wait.
    const auto start = std::chrono::steady_clock::now();
    CommitInChild(-1);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ExpectMoved(Find());
    Restore();
    const int rounds = CaseCount(12);
    const int ran = RunKilledWriters(
        rounds, 2631, static_cast<int>(whole.count()) + 1, [] { Commit(-1); },
        [&](int round) {
            ExpectNoneLost(Find(), "in round " + std::to_string(round));
            Restore();
            return !HasFailure();
        });
    EXPECT_EQ(ran, rounds);
}

// When the disk refuses the flash file (files may not grow past 64 KiB, as on a nearly full disk),
// the own save did not take the moved entries: the cartridge keeps them, its files are left as they
// were, the player is told, saving stops instead of repeating for ever, and the change stays to be
// saved again.
TEST_F(MobileCommitOnDisk, ARefusedFlashFileLeavesTheCartridgeAlone) {
    MobileWork& w = gMobileWork;
    testing::internal::CaptureStderr();
    {
        const ScopedFileSizeLimit limit(64 * 1024);
        EXPECT_EQ(MobileVelodra_Commit(&w), 1);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.saving, 0);
    EXPECT_EQ(w.saveBox.calls, 0) << "the cartridge is not written";
    EXPECT_NE(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u) << "the bank is still to be written";
    EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, 0, 0), 3);
    EXPECT_TRUE(mDir.Read("cart1.sav.mobile") == mMobile) << "the mobile file as it was";
    EXPECT_TRUE(mDir.Read("korvane.flash") == mImage) << "the flash file as it was";
    EXPECT_EQ(MobileVelodra_HasChanges(&w), 1);
    EXPECT_FALSE(Port::TakeSaveFailure().empty()) << "told";
    ExpectNoneLost(Find(), "after the refusal");

    w.saving = 1;
    Commit(-1);
    EXPECT_EQ(w.saving, 0);
    EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, 0, 0), 2) << "saved at the next try";
    ExpectMoved(Find());
}

// When the disk refuses the mobile file after the game's save took the moved entries, the file keeps
// what it held, the player is told, and the cartridge half stays unsaved until the next try.
TEST_F(MobileCommitOnDisk, ARefusedMobileFileKeepsTheCartridgeHalfForAnotherTry) {
    MobileWork& w = gMobileWork;
    // Files may not grow past 4 KiB once the last bank's batch has written the flash file: the
    // 4,704-byte mobile file is refused.
    std::optional<ScopedFileSizeLimit> limit;
    int batches = 0;
    HostChipFlash::afterBatch = [&] {
        if (++batches == SAVE_BANK_COUNT) {
            limit.emplace(4096);
        }
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(MobileVelodra_Commit(&w), 1);
    limit.reset();
    HostChipFlash::afterBatch = nullptr;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("MOBILE SAVE FAILED"), std::string::npos) << err;
    EXPECT_EQ(w.saving, 0);
    EXPECT_EQ(w.cartWritten, 0);
    EXPECT_EQ(w.saveBox.calls, 0);
    EXPECT_TRUE(mDir.Read("cart1.sav.mobile") == mMobile) << "the mobile file as it was";
    EXPECT_FALSE(Port::TakeSaveFailure().empty()) << "told";
    EXPECT_EQ(MobileVelodra_HasChanges(&w), 1) << "the cartridge half still to be saved";
    const Places both = Find();
    ExpectNoneLost(both, "after the refusal");
    EXPECT_EQ(both.own[kAlpha] + both.cartridge[kAlpha], 2) << "the moved record in both places";

    w.saving = 1;
    Commit(-1);
    EXPECT_EQ(w.saving, 0);
    EXPECT_EQ(MobileVelodra_HasChanges(&w), 0);
    ExpectMoved(Find());
}

} // namespace
} // namespace KorvaneTest
