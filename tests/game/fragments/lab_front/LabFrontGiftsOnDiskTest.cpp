// The front screen's gift dialogs end to end: the Lab's own Cartlink operations over the game's
// Cartlink code and the host's emulated cartridge, with its battery save in a file, and the game's
// save on the host's flash chip and its file. A write is stopped after each file it writes, at
// random moments, or refused by the disk, and the next start counts the gift on both sides.

#include "../../cartlink/CartlinkFixture.h"
#include "../../save/HostChipFlash.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_front/LabFrontDialogs.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/graphics/MenuElements.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/CaseCount.h"
#include "support/FileSizeLimit.h"
#include "support/KillHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t kItem = 1;
constexpr std::uint8_t kSpecies = 83;
constexpr std::size_t kGiftItemOffset = 1508;
constexpr std::uint32_t kExtraBlock = 0x600;
constexpr int kStopped = 42;

// What a dialog writes: the gift item into one of its three places, or the first gift creature.
struct Gift {
    bool creature;
    std::int16_t place;
    const char* name;
};

constexpr Gift kGifts[] = {
    {false, 0, "the item into the cartridge's bag"},
    {false, 1, "the item into the cartridge's item storage"},
    {false, 2, "the item into the game's item storage"},
    {true, 0, "the creature into the cartridge's party"},
    {true, 1, "the creature into a cartridge box"},
    {true, 2, "the creature into a game box"},
};

// A second-generation cartridge in controller port 1 with the gift item waiting in its extra block,
// loaded, and the first gift creature offered by the game's save, on the flash chip and in its file;
// the Lab's item and creature lists loaded as the front screen loads them.
class LabFrontGiftsOnDisk : public CartlinkGameTest {
  protected:
    // Where the gift is, as the next start finds it: units of the item in the Lab's lists and the
    // cartridge's waiting gift; the gift creatures in the lists and the game's offer.
    struct Places {
        bool loaded = false;
        int stored = 0;
        int waiting = 0;
    };

    void SetUp() override {
        mDir.Write("korvane.flash", std::string(mFlash.image.begin(), mFlash.image.end()));
        mChip.emplace();
        Save_SetProgressPair(0, 1);
        Save_SealBank(3);
        ASSERT_EQ(Save_WriteBank(3), 1);

        HandheldSave save(HandheldGeneration::Second);
        save.Ram(kExtraBlock + kGiftItemOffset) = kItem;
        save.Seal();
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u);
        ASSERT_EQ(Cartlink_LoadSaveParts(0, 7), 1);
        // Its party, box 0, bag and item storage emptied, in its file too.
        Cartlink_TruncateKind(0x20, 0, 0, 0);
        Cartlink_TruncateKind(0x21, 0, 0, 0);
        Cartlink_TruncateKind(0x22, 0, 0, 0);
        LabBagImage bag{};
        bag.itemEnd = bag.keyEnd = bag.ballEnd = 0xFF;
        RecordStream* stream = RecordStream_Open(0x23, 0, 0, RECORD_STREAM_REWRITE);
        ASSERT_NE(stream, nullptr);
        RecordStream_Write(&bag, 1, stream);
        RecordStream_Close(stream);
        ASSERT_EQ(Cartlink_StoreAll(0), 1);
        ASSERT_NE(gCartlinkSlots[0].giftBlock, nullptr);
        ASSERT_EQ(gCartlinkSlots[0].giftBlock[kGiftItemOffset], kItem);
        gLabCartridgeCard.port = 0;
        gLabCartridgeCard.gameId = static_cast<std::uint8_t>(Cartlink_GetGameId(0));
        gLabCartridgeCard.trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(0));
        mPool = Pool_Create(0x30000, 0);
        ASSERT_NE(mPool, nullptr);
        LabStorage_Load(mPool);
        LabStorage_LoadMons(mPool, &gLabMonSources, &gLabMonBoxes, &gLabMonSlots, 3, 0);
        ASSERT_NE(gLabMonSources, nullptr);
        mFront.giftItem = kItem;
        mFront.firstGift = kSpecies;
        gLabFront = &mFront;
        LabLib_InitWidgets();
        mSav = mDir.Read("cart1.sav");
        mImage = mDir.Read("korvane.flash");
    }
    void TearDown() override {
        HostChipFlash::afterBatch = nullptr;
        Faults().afterWrite = nullptr;
        if (gLabFrontItemDialog != nullptr) {
            Pool_FreeSystem(gLabFrontItemDialog);
            gLabFrontItemDialog = nullptr;
        }
        LabFront_FreeCreatureDialog();
        LabFront_ResetForTests();
        LabStorage_ResetForTests();
        LabLib_ResetForTests();
        Menu_ResetForTests();
    }

    // The files back as they were before the write; this process's memory never saw the write.
    void Restore() {
        mDir.Write("cart1.sav", mSav);
        mDir.Write("korvane.flash", mImage);
    }

    // Opens the gift's dialog with the gift's place chosen and confirmed, as the dialog's first
    // write attempt finds it.
    static bool Open(const Gift& gift) {
        if (!gift.creature) {
            if (LabFront_OpenItemDialog(kItem) == 0 || gLabFrontItemDialog->disabled[gift.place] != 0) {
                return false;
            }
            gLabFrontItemDialog->selector.current = gift.place;
            return true;
        }
        if (LabFront_OpenCreatureDialog(kSpecies) == 0 ||
            gLabFrontCreatureDialog->placeDisabled[gift.place] != 0) {
            return false;
        }
        gLabFrontCreatureDialog->place = gift.place;
        LabFront_PlaceCreature(gLabMonSources[gift.place].boxes[0]);
        return true;
    }
    // One write attempt of the open dialog: 1 written, 0 failed.
    static std::int32_t Store(const Gift& gift) {
        return gift.creature ? LabFront_StoreCreature() : LabFront_StoreItem();
    }
    // The whole write in a child, stopped right after its k-th file write (the chip's batches, each
    // write into the cartridge's RAM and each power-off); whether it was stopped.
    static bool StoppedAfterWrite(const Gift& gift, int k) {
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
            ::_exit(Open(gift) && Store(gift) == 1 ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 1) << "the write failed without a fault";
        return WIFEXITED(status) && WEXITSTATUS(status) == kStopped;
    }

    // The next start, in a process of its own (dropping the banks here would take the cartridge's
    // areas with them): the banks from the flash file, the cartridge opened from its files, scanned
    // and loaded, and the Lab's lists read again.
    Places Find(const Gift& gift) {
        bool whole = false;
        const Places places = KorvaneTest::InChildProcess<Places>([&] { return Restart(gift); }, false, whole);
        EXPECT_TRUE(whole) << "the next start ended before it counted";
        EXPECT_TRUE(places.loaded) << "a flash file and a cartridge that load";
        return places;
    }

    Places Restart(const Gift& gift) {
        Places places;
        LabStorage_ResetForTests();
        Port::ResetSaveDevicesForTests();
        DropBanks();
        RestartCartlink();
        if (Save_EnsureAllBanksLoaded() != 1 || Scan() != 1u || Cartlink_LoadSaveParts(0, 7) != 1) {
            return places;
        }
        MemPool* pool = Pool_Create(0x30000, 0);
        if (pool == nullptr) {
            return places;
        }
        if (gift.creature) {
            LabStorage_LoadMons(pool, &gLabMonSources, &gLabMonBoxes, &gLabMonSlots, 3, 0);
            if (gLabMonSources == nullptr) {
                return places;
            }
            for (std::uint32_t s = 0; s < 3; ++s) {
                for (std::uint32_t b = 0; b < gLabMonSources[s].boxCount; ++b) {
                    const LabMonBox& box = *gLabMonSources[s].boxes[b];
                    for (std::uint32_t e = 0; e < box.count; ++e) {
                        const MonRecord& mon = box.entries[e]->mon;
                        places.stored += mon.species == kSpecies && mon.trainerId == 2000 ? 1 : 0;
                    }
                }
            }
            places.waiting = Save_GetProgressPair(0) != 0 ? 1 : 0;
        } else {
            LabStorage_Load(pool);
            for (std::uint32_t list = 0; list < LAB_ITEM_LISTS; ++list) {
                for (std::uint32_t i = 0; i < LabStorage_GetItemCount(list); ++i) {
                    const std::uint8_t* pair = LabStorage_GetItemPair(list, i);
                    places.stored += pair[0] == kItem ? pair[1] : 0;
                }
            }
            places.waiting = gCartlinkSlots[0].giftBlock[kGiftItemOffset] == kItem ? 1 : 0;
        }
        places.loaded = true;
        return places;
    }

    // The gift on at least one side, never twice on one.
    static void ExpectNoneLost(const Places& places, const std::string& when) {
        EXPECT_GE(places.stored + places.waiting, 1) << "the gift lost " << when;
        EXPECT_LE(places.stored, 1) << when;
    }
    // Stored once, no longer waiting.
    static void ExpectTaken(const Places& places) {
        EXPECT_EQ(places.stored, 1);
        EXPECT_EQ(places.waiting, 0);
    }

    ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "korvane.flash").string()};
    std::optional<HostChipFlash> mChip;
    MemPool* mPool = nullptr;
    LabFrontState mFront{};
    std::string mSav;
    std::string mImage;
};

// Stopped right after each file the write writes, the next start finds the gift in its place, still
// waiting, or both; once the write has finished, in its place alone.
TEST_F(LabFrontGiftsOnDisk, AKillAfterAnyWriteLosesNoGift) {
    for (const Gift& gift : kGifts) {
        SCOPED_TRACE(gift.name);
        int stops = 0;
        for (int k = 1; k <= 200; ++k) {
            Restore();
            const bool stopped = StoppedAfterWrite(gift, k);
            const Places places = Find(gift);
            if (!stopped) {
                ExpectTaken(places);
                break;
            }
            ++stops;
            ExpectNoneLost(places, "after write " + std::to_string(k));
            if (HasFailure()) {
                return;
            }
        }
        EXPECT_GE(stops, 2) << "the receiving side's write and the giving side's at least";
        EXPECT_LT(stops, 200) << "the write ended";
    }
}

// Killed at a random moment of the write, the process leaves the gift on at least one side.
TEST_F(LabFrontGiftsOnDisk, AKillAtARandomMomentLosesNoGift) {
    for (const Gift& gift : kGifts) {
        SCOPED_TRACE(gift.name);
        // The write's own time, measured in the child from its start: the longest a kill needs to
        // wait.
        Restore();
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            const auto start = std::chrono::steady_clock::now();
            const bool written = Open(gift) && Store(gift) == 1;
            const auto micros =
                static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
            (void)!::write(pipe[1], &micros, sizeof micros);
            ::_exit(written ? 0 : 1);
        }
        ::close(pipe[1]);
        std::int64_t micros = 0;
        EXPECT_EQ(::read(pipe[0], &micros, sizeof micros), static_cast<ssize_t>(sizeof micros));
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ExpectTaken(Find(gift));

        Restore();
        const int rounds = CaseCount(8);
        const int ran = RunKilledWriters(
            rounds, 1123, static_cast<int>(std::min<std::int64_t>(micros, 900000)) + 1,
            [&gift] {
                if (Open(gift)) {
                    Store(gift);
                }
            },
            [&](int round) {
                ExpectNoneLost(Find(gift), "in round " + std::to_string(round));
                Restore();
                return !HasFailure();
            });
        EXPECT_EQ(ran, rounds);
    }
}

// The disk refuses a file the write writes: the flash file (files may not grow past 64 KiB: the
// 32 KiB battery save is written, the 128 KiB flash file is not), or the battery save (4 KiB; for
// the item going into the game's storage, from the end of the game's save's batch on). The attempt answers as
// failed, the player is told, and after the program's end, whose write-back meets the same full disk
// or finds room again, the next start finds the gift on at least one side.
TEST_F(LabFrontGiftsOnDisk, ARefusedFileIsAFailedAttemptAndLosesNoGift) {
    enum Outcome { kAnsweredFailed = 0, kNotOpened = 3, kAnsweredWritten = 2, kNotTold = 4 };
    for (const Gift& gift : kGifts) {
        for (const bool flashFile : {true, false}) {
            // A game box is never written to the cartridge, and an item that moves between the
            // cartridge's own lists never to the game's save.
            const bool gameSide = gift.place == 2;
            if (flashFile ? !gift.creature && !gameSide : gift.creature && gameSide) {
                continue;
            }
            for (const bool roomAtTheEnd : {false, true}) {
                SCOPED_TRACE(std::string(gift.name) +
                             (flashFile ? ", the flash file refused" : ", the battery save refused") +
                             (roomAtTheEnd ? ", room at the end" : ", the disk full at the end"));
                Restore();
                const pid_t child = ::fork();
                if (child == 0) {
                    std::optional<ScopedFileSizeLimit> limit;
                    if (flashFile) {
                        limit.emplace(64 * 1024);
                    } else if (!gift.creature && gift.place == 2) {
                        HostChipFlash::afterBatch = [&limit] { limit.emplace(4096); };
                    } else {
                        limit.emplace(4096);
                    }
                    ::testing::internal::CaptureStderr();
                    (void)Port::TakeSaveFailure();
                    if (!Open(gift)) {
                        ::_exit(kNotOpened);
                    }
                    const std::int32_t answer = Store(gift);
                    const bool told = !Port::TakeSaveFailure().empty();
                    // The program's end, with the disk as full as before or with room again.
                    if (roomAtTheEnd) {
                        limit.reset();
                    }
                    Port::SaveUnsavedCartridges();
                    (void)::testing::internal::GetCapturedStderr();
                    ::_exit(answer != 0 ? kAnsweredWritten : told ? kAnsweredFailed : kNotTold);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status));
                EXPECT_EQ(WEXITSTATUS(status), kAnsweredFailed)
                    << "3: the dialog did not open, 2: the attempt answered written, 4: the player was not "
                       "told";
                ExpectNoneLost(Find(gift), "after the program's end");
            }
        }
    }
}

} // namespace
} // namespace KorvaneTest
