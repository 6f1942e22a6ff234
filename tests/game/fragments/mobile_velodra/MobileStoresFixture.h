#pragma once

// The Mobile Velodra mode's stores over a formatted flash save and a third-edition cartridge behind
// the host's emulated Cartlink, with the mode's enhancement on; and the save of a record and a rule
// set moved off the cartridge on disk, over the host's flash chip and its file, read back as the
// next start would.

#include "../../cartlink/CartlinkFixture.h"
#include "../../save/HostChipFlash.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Application.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"

#include "port/runtime/SaveDevices.h"
#include "support/KillHarness.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace KorvaneTest {

inline std::int32_t MobileOn() {
    return 1;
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
        MoveFirst(w.stores.cartRecords, w.stores.cartRules, w.stores.ownRecords, w.stores.ownRules);
        mMobile = mDir.Read("cart1.sav.mobile");
        mSav = mDir.Read("cart1.sav");
        mImage = mDir.Read("korvane.flash");
    }

    // The first battle record and rule set of one side's stores moved behind the other side's, as
    // the screens move them, and the save asked for.
    static void MoveFirst(MobileRecordStore& fromRecords, MobileRuleStore& fromRules, MobileRecordStore& toRecords,
                          MobileRuleStore& toRules) {
        MobileVelodra_AddRecord(&toRecords, &fromRecords.entries[0]);
        MobileVelodra_RemoveRecord(&fromRecords, 0);
        MobileVelodra_AddRule(&toRules, &fromRules.entries[0]);
        MobileVelodra_RemoveRule(&fromRules, 0);
        gMobileWork.saving = 1;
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
        bool whole = false;
        const Places places = KorvaneTest::InChildProcess<Places>([&] { return Restart(); }, false, whole);
        EXPECT_TRUE(whole) << "the next start ended before it counted";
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

} // namespace KorvaneTest
