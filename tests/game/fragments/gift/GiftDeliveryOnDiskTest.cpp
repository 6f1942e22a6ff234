// The gift's delivery end to end: the game's Cartlink code over the host's emulated cartridge, with
// its battery save in a file, and the game's save on the host's flash chip and its file. A delivery
// is stopped after each file it writes, at random moments, or refused by the disk, and the next
// start reads both sides.

#include "../../cartlink/CartlinkFixture.h"
#include "../../save/HostChipFlash.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/fragments/gift/SurpriseGift.h"
#include "game/fragments/gift_choice/GiftChoice.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/save/SaveBanks.h"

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

constexpr std::int16_t kDay = 20;
constexpr std::uint32_t kExtraBlock = 0x600;
constexpr std::size_t kPreparedToday = 1509;
constexpr int kStopped = 42;

// A second-generation cartridge in controller port 1 with no gift prepared today, loaded, and a
// game's save that has never seen the player, on the flash chip and in its file.
class GiftDeliveryOnDisk : public CartlinkGameTest {
  protected:
    // Both sides as the next start finds them: the gifts the cartridge took today; the visits, the
    // trainer log's entries and the gifts received in the game's save.
    struct Sides {
        bool loaded = false;
        int cartridge = 0;
        int visits = 0;
        int trainers = 0;
        int received = 0;
    };

    void SetUp() override {
        mDir.Write("korvane.flash", std::string(mFlash.image.begin(), mFlash.image.end()));
        mChip.emplace();
        HandheldSave save(HandheldGeneration::Second);
        for (std::uint32_t i = 0; i < 1600; ++i) {
            save.Ram(kExtraBlock + i) = 0;
        }
        save.Seal();
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u);
        ASSERT_EQ(Cartlink_LoadSaveParts(0, 3), 1);
        SetCard();
        for (std::uint8_t& item : gGiftChoiceData.items) {
            item = 61;
        }
        gGiftData.items[12] = {2, 61, 61};
        mSav = mDir.Read("cart1.sav");
        mImage = mDir.Read("korvane.flash");
    }
    void TearDown() override {
        HostChipFlash::afterBatch = nullptr;
        Faults().afterWrite = nullptr;
        SurpriseGift_ResetForTests();
        GiftChoice_ResetForTests();
        LabLib_ResetForTests();
    }

    // The Lab's card of the cartridge in port 1, as the gift screen's set-up fills it.
    static void SetCard() {
        LabCartridgeCard& card = gLabCartridgeCard;
        card.port = 0;
        card.trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(0));
        card.gameId = static_cast<std::uint8_t>(Cartlink_GetGameId(0));
        std::memset(card.trainerName, 0, sizeof card.trainerName);
        char name[32] = {};
        Cartlink_GetTrainerName(0, name);
        std::memcpy(card.trainerName, name, sizeof card.trainerName - 1);
    }

    void Restore() {
        mDir.Write("cart1.sav", mSav);
        mDir.Write("korvane.flash", mImage);
    }

    // The day's first delivery, as the screen's delivery step makes it: 1 delivered, 0 failed.
    static std::int32_t Deliver() {
        SurpriseGift_LoadLogs();
        return SurpriseGift_Deliver(kDay, SurpriseGift_IsFirstVisitToday(kDay), 0, 1);
    }

    // The next start, in a process of its own.
    Sides Find() {
        bool whole = false;
        const Sides sides = KorvaneTest::InChildProcess<Sides>([&] { return Restart(); }, false, whole);
        EXPECT_TRUE(whole) << "the next start ended before it counted";
        EXPECT_TRUE(sides.loaded) << "a flash file and a cartridge that load";
        return sides;
    }

    Sides Restart() {
        Sides sides;
        Port::ResetSaveDevicesForTests();
        DropBanks();
        RestartCartlink();
        if (Save_EnsureAllBanksLoaded() != 1 || Scan() != 1u || Cartlink_LoadSaveParts(0, 3) != 1) {
            return sides;
        }
        SetCard();
        sides.cartridge = gCartlinkSlots[0].giftBlock[kPreparedToday];
        SurpriseGift_LoadLogs();
        sides.visits = gGiftVisitLogCount;
        sides.trainers = gGiftTrainerLogCount;
        sides.received = static_cast<int>(std::count_if(std::begin(gGiftReceived), std::end(gGiftReceived),
                                                        [](std::uint8_t r) { return r != 0; }));
        sides.loaded = true;
        return sides;
    }

    // The game's save says today's gift is taken only once the cartridge holds its gift, and then
    // with its own gift received: a stopped delivery leaves the visit open to be given again.
    static void ExpectNoneLost(const Sides& sides, const std::string& when) {
        EXPECT_LE(sides.cartridge, 1) << when;
        EXPECT_LE(sides.visits, sides.cartridge)
            << "today's gift taken with nothing on the cartridge " << when;
        EXPECT_EQ(sides.trainers, sides.visits) << when;
        EXPECT_EQ(sides.received, sides.visits) << "the game's gift recorded with its visit " << when;
    }
    static void ExpectDelivered(const Sides& sides) {
        EXPECT_EQ(sides.cartridge, 1);
        EXPECT_EQ(sides.visits, 1);
        EXPECT_EQ(sides.trainers, 1);
        EXPECT_EQ(sides.received, 1);
    }

    ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "korvane.flash").string()};
    std::optional<HostChipFlash> mChip;
    std::string mSav;
    std::string mImage;
};

// Stopped right after each file the delivery writes (each write into the cartridge's RAM, each
// power-off and the chip's batch), the next start finds both sides given, the cartridge's alone with
// the visit open, or neither.
TEST_F(GiftDeliveryOnDisk, AKillAfterAnyWriteLosesNoGift) {
    int stops = 0;
    for (int k = 1; k <= 100; ++k) {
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
            ::_exit(Deliver() == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 1) << "the delivery failed without a fault";
        const Sides sides = Find();
        if (WEXITSTATUS(status) != kStopped) {
            ExpectDelivered(sides);
            break;
        }
        ++stops;
        ExpectNoneLost(sides, "after write " + std::to_string(k));
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_GE(stops, 2) << "the cartridge's write and the game's save's at least";
    EXPECT_LT(stops, 100) << "the delivery ended";
}

// Killed at a random moment of the delivery, bounded by the delivery's own time in a child.
TEST_F(GiftDeliveryOnDisk, AKillAtARandomMomentLosesNoGift) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const auto start = std::chrono::steady_clock::now();
        const bool delivered = Deliver() == 1;
        const auto micros = static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count());
        (void)!::write(pipe[1], &micros, sizeof micros);
        ::_exit(delivered ? 0 : 1);
    }
    ::close(pipe[1]);
    std::int64_t micros = 0;
    EXPECT_EQ(::read(pipe[0], &micros, sizeof micros), static_cast<ssize_t>(sizeof micros));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ExpectDelivered(Find());

    Restore();
    const int rounds = CaseCount(16);
    const int ran = RunKilledWriters(
        rounds, 3517, static_cast<int>(std::min<std::int64_t>(micros, 900000)) + 1, [] { Deliver(); },
        [&](int round) {
            ExpectNoneLost(Find(), "in round " + std::to_string(round));
            Restore();
            return !HasFailure();
        });
    EXPECT_EQ(ran, rounds);
}

// The disk refuses the flash file (64 KiB: the battery save is written, the flash file is not) or
// the battery save (4 KiB): the delivery answers as failed, the player is told, and after the
// program's end on the same full disk the next start finds nothing lost; once the disk has room,
// the retry delivers both sides.
TEST_F(GiftDeliveryOnDisk, ARefusedFileIsAFailedDeliveryAndTheRetryFinishesIt) {
    for (const bool flashFile : {true, false}) {
        SCOPED_TRACE(flashFile ? "the flash file refused" : "the battery save refused");
        for (const bool retry : {false, true}) {
            Restore();
            const pid_t child = ::fork();
            if (child == 0) {
                std::optional<ScopedFileSizeLimit> limit;
                limit.emplace(flashFile ? 64 * 1024 : 4096);
                ::testing::internal::CaptureStderr();
                (void)Port::TakeSaveFailure();
                const std::int32_t answer = Deliver();
                const bool told = !Port::TakeSaveFailure().empty();
                if (retry) {
                    limit.reset();
                    if (SurpriseGift_Deliver(kDay, 1, 0, 0) != 1) {
                        ::_exit(5);
                    }
                }
                // The program's end.
                Port::SaveUnsavedCartridges();
                (void)::testing::internal::GetCapturedStderr();
                ::_exit(answer != 0 ? 2 : told ? 0 : 4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0)
                << "2: the delivery answered done, 4: the player was not told, 5: the retry failed";
            const Sides sides = Find();
            if (retry) {
                ExpectDelivered(sides);
            } else {
                ExpectNoneLost(sides, "after the program's end");
            }
        }
    }
}

} // namespace
} // namespace KorvaneTest
