// The gift screen's logs in the game's save, the three ways of delivering, and the dialogue's tests
// of the visits and gifts.

#include "GiftFixture.h"

#include "game/fragments/lab_library/LabData.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class GiftLogs : public GiftTest {
  protected:
    void Visits(const std::vector<GiftVisitLogEntry>& entries) {
        std::memset(gGiftVisitLog, 0, sizeof gGiftVisitLog);
        std::copy(entries.begin(), entries.end(), gGiftVisitLog);
        gGiftVisitLogCount = static_cast<std::int32_t>(entries.size());
    }
    // The logs as the save holds them now.
    void Reload() { SurpriseGift_LoadLogs(); }
};

TEST_F(GiftLogs, AFullVisitLogDropsItsOldestAndTheSaveKeepsIt) {
    std::vector<GiftVisitLogEntry> full;
    for (int i = 0; i < GIFT_VISIT_LOG_SLOTS; ++i) {
        full.push_back(Visit(static_cast<std::int16_t>(i + 1), i % 2 == 0));
    }
    Visits(full);
    ASSERT_EQ(SurpriseGift_Deliver(500, 1, 1, 1), 1);
    EXPECT_TRUE(TakeCalls().empty()) << "recording alone leaves the cartridge";
    Reload();
    ASSERT_EQ(gGiftVisitLogCount, GIFT_VISIT_LOG_SLOTS);
    EXPECT_EQ(gGiftVisitLog[0].day, 2);
    EXPECT_EQ(gGiftVisitLog[99].day, 500);
    EXPECT_STREQ(gGiftVisitLog[99].name, "RED");
    EXPECT_EQ(gGiftDelivered, 1);
}

TEST_F(GiftLogs, TheTrainerLogCountsVisitsAndGivesAFullLogsLeastSeenSlot) {
    SurpriseGift_UpdateTrainerLog(4);
    SurpriseGift_UpdateTrainerLog(5);
    Reload();
    ASSERT_EQ(gGiftTrainerLogCount, 1);
    EXPECT_EQ(gGiftTrainerLog[0].visits, 2);
    EXPECT_EQ(gGiftTrainerLog[0].day, 5);
    EXPECT_EQ(SurpriseGift_IsNewTrainer(), 0);
    EXPECT_EQ(SurpriseGift_VisitedOnDay(5), 1);
    EXPECT_EQ(SurpriseGift_VisitedOnDay(4), 0);

    for (int i = 0; i < GIFT_TRAINER_LOG_SLOTS; ++i) {
        GiftTrainerLogEntry& e = gGiftTrainerLog[i];
        e = GiftTrainerLogEntry{};
        e.trainerId = static_cast<std::uint16_t>(100 + i);
        std::strcpy(e.name, "X");
        // Slots 7 and 9 share the fewest visits: the first of them goes.
        e.visits = i == 7 || i == 9 ? 1 : 3;
    }
    gGiftTrainerLog[20].visits = 0xFFFF;
    gGiftTrainerLogCount = GIFT_TRAINER_LOG_SLOTS;
    SurpriseGift_UpdateTrainerLog(6);
    EXPECT_EQ(gGiftTrainerLog[7].trainerId, StorageTest::kTrainerId);
    EXPECT_EQ(gGiftTrainerLog[7].visits, 1);
    EXPECT_EQ(gGiftTrainerLog[9].trainerId, 109);

    // A count at its top stays there.
    gGiftTrainerLog[7].visits = 0xFFFF;
    SurpriseGift_UpdateTrainerLog(7);
    EXPECT_EQ(gGiftTrainerLog[7].visits, 0xFFFF);
}

TEST_F(GiftLogs, TheVisitPatternReadsThePlayersOwnDays) {
    struct Case {
        std::vector<std::int16_t> days; // oldest first
        std::int32_t pattern;
    };
    const Case cases[] = {
        {{}, 6},
        {{86, 93}, 0},             // a week and two weeks ago
        {{90, 93}, 1},             // a week ago, then another day
        {{93}, 3},                 // only a week ago: on to the next tests
        {{91, 92, 93, 94, 95}, 2}, // five days in a row ending three days ago
        {{96}, 3},
        {{98, 99}, 4},             // the day before yesterday and yesterday
        {{95, 99}, 5},
        {{99}, 5},
        {{100}, 6},
        {{98}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.days));
        std::vector<GiftVisitLogEntry> log;
        for (const std::int16_t d : c.days) {
            log.push_back(Visit(d));
            log.push_back(Visit(99, false)); // another trainer's visits are not counted
        }
        Visits(log);
        EXPECT_EQ(SurpriseGift_ClassifyVisits(100), c.pattern);
    }
    Visits({Visit(100, false)});
    EXPECT_EQ(SurpriseGift_IsFirstVisitToday(100), 1) << "another trainer's visit today";
    Visits({Visit(100)});
    EXPECT_EQ(SurpriseGift_IsFirstVisitToday(100), 0);
}

TEST_F(GiftLogs, ADeliveryGivesBothGiftsAndWritesTheGameSaveOnceTheCartridgeHoldsItsGift) {
    gGiftChoiceData.items[0] = 61; // every item index draws to 61 or nothing
    for (std::uint8_t& item : gGiftChoiceData.items) {
        item = 61;
    }
    gGiftData.items[12] = {2, 61, 61};
    SurpriseGift_LoadLogs();
    mStoreResult = 0;
    const std::vector<std::uint8_t> before = mFlash.image;
    EXPECT_EQ(SurpriseGift_Deliver(20, 1, 0, 1), 0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1"}));
    EXPECT_TRUE(mFlash.image == before) << "no visit reaches the game's save before the cartridge's gift";
    EXPECT_EQ(gGiftConsoleGift, 61);
    EXPECT_EQ(Save_GetGiftFlagA(12), 0) << "nor its gift, even in memory";
    EXPECT_EQ(gGiftVisitLogCount, 0);
    EXPECT_EQ(gGiftDelivered, 0);
    EXPECT_EQ(mExtra[1509], 1) << "one gift prepared";

    mStoreResult = 1;
    EXPECT_EQ(SurpriseGift_Deliver(20, 1, 0, 0), 1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1"}));
    EXPECT_EQ(mExtra[1509], 1) << "the retry chooses nothing again";
    EXPECT_EQ(Save_GetGiftFlagA(12), 1);
    EXPECT_EQ(gGiftNewForSave, 1);
    EXPECT_EQ(gGiftDelivered, 1);
    EXPECT_FALSE(mFlash.image == before) << "the game's save written after the cartridge";
    SurpriseGift_LoadLogs();
    EXPECT_EQ(gGiftVisitLogCount, 1) << "the visit noted once";
    EXPECT_EQ(gGiftTrainerLogCount, 1);

    // The next gift of the same item is not new for the save.
    EXPECT_EQ(SurpriseGift_Deliver(20, 0, 0, 1), 1);
    EXPECT_EQ(gGiftNewForSave, 0);
}

// The cartridge took its gift and the flash refused the game's save: the delivery fails, the retry
// writes the cartridge again (the same bytes) and the bank, with the visit noted once; a refused
// visit alone is a failure too.
TEST_F(GiftLogs, ARefusedGameSaveIsAFailedDeliveryAndTheRetryWritesIt) {
    for (std::uint8_t& item : gGiftChoiceData.items) {
        item = 61;
    }
    gGiftData.items[12] = {2, 61, 61};
    SurpriseGift_LoadLogs();
    const std::vector<std::uint8_t> before = mFlash.image;
    mFlash.failNextErases = mFlash.failNextPrograms = 1000;
    EXPECT_EQ(SurpriseGift_Deliver(20, 1, 0, 1), 0);
    EXPECT_EQ(SurpriseGift_Deliver(21, 1, 1, 0), 0) << "a visit noted alone";
    mFlash.failNextErases = mFlash.failNextPrograms = 0;
    EXPECT_EQ(gGiftDelivered, 0);
    EXPECT_TRUE(mFlash.image == before);
    EXPECT_NE(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u) << "the bank is still to be written";
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1"}));

    EXPECT_EQ(SurpriseGift_Deliver(20, 1, 0, 0), 1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1"}));
    EXPECT_EQ(gGiftDelivered, 1);
    EXPECT_EQ(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u);
    SurpriseGift_LoadLogs();
    EXPECT_EQ(gGiftVisitLogCount, 2) << "the delivery's visit once, and the one noted alone";
    EXPECT_EQ(gGiftTrainerLogCount, 1);
    EXPECT_EQ(gGiftTrainerLog[0].visits, 1);
    EXPECT_EQ(Save_GetGiftFlagA(12), 1);
}

TEST_F(GiftLogs, TheOutcomeSceneFollowsTheGiftsRankAndNews) {
    gGiftData.items[3] = {1, 40, 40};
    gGiftData.items[4] = {3, 41, 41};
    gGiftData.decorations[5] = {2, 0, 261};
    gGiftData.decorations[34] = {4, 0, 290};
    struct Case {
        std::uint16_t cartridge, console;
        std::int32_t news;
        std::int32_t scene;
    };
    const Case cases[] = {
        {40, 40, 1, 38}, {40, 40, 0, 39}, {40, 41, 1, 34}, {40, 261, 1, 44},
        {290, 40, 1, 31}, {40, 291, 1, 30}, {40, 99, 1, 2}, // a gift of no table: unchanged
    };
    for (const Case& c : cases) {
        gGiftCartridgeGift = c.cartridge;
        gGiftConsoleGift = c.console;
        gGiftNewForSave = c.news;
        std::int32_t out = 2;
        SurpriseGift_OutcomeScene(&out);
        EXPECT_EQ(out, c.scene) << c.cartridge << " " << c.console << " " << c.news;
    }
    gGiftConsoleGift = 40;
    EXPECT_EQ(SurpriseGift_IsRareGift(), 1);
    gGiftConsoleGift = 41;
    EXPECT_EQ(SurpriseGift_IsRareGift(), 0);
}

TEST_F(GiftLogs, HintsComeFromTheFirstRareGiftOnAndSkipTheSecretDecoration) {
    gGiftData.items[0] = {3, 1, 1};
    gGiftData.items[1] = {2, 2, 2};
    for (GiftEntry& d : gGiftData.decorations) {
        d = {4, 0, 0};
    }
    gGiftData.decorations[34] = {1, 0, 290};
    // Every item from index 1 on received but index 1 itself; the secret decoration not.
    std::fill(gGiftReceived, gGiftReceived + 70, 1);
    gGiftReceived[1] = 0;
    gGiftReceived[0] = 0;
    gGiftReceived[34 + 34] = 0;
    gGiftConsoleGift = 2;
    EXPECT_EQ(SurpriseGift_PickHint(0), 1) << "item 1 only";
    gGiftReceived[1] = 1;
    EXPECT_EQ(SurpriseGift_PickHint(0), 0) << "item 0 is before the first rare one, 290 is secret";
    gGiftPlayerFlag = 1;
    EXPECT_EQ(SurpriseGift_PickHint(0), 1);
    // Received: everything but the console gift itself counts.
    std::fill(gGiftReceived, gGiftReceived + 70, 0);
    gGiftReceived[1] = 1;
    EXPECT_EQ(SurpriseGift_PickHint(1), 0);
    gGiftReceived[2] = 1;
    EXPECT_EQ(SurpriseGift_PickHint(1), 1);
}

} // namespace
} // namespace KorvaneTest
