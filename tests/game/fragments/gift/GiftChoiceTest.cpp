// The gift choice: the day's count and its reset, the two selections from the game's random
// numbers, the partner record, and the gifts the selections give the cartridge and the game's save.

#include "GiftFixture.h"

#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kPort = StorageTest::kPort;

// Extra writes straight into the 1600 bytes that the cartridge slot's giftBlock points at, so a
// value set here is what the gift code reads next, and what it writes shows up here at once.
class GiftChoice : public GiftTest {
  protected:
    std::uint8_t& Extra(std::size_t at) { return mExtra[at]; }
    bool EventFlag(std::uint32_t flag) { return Cartlink_TestSaveBit(kPort, flag) != 0; }
};

// Up to 40 the flag is 676 + d (40 gives 716). From 41 on it is 679 + d (41 gives 720, 79 gives
// 758), so 717 to 719 belong to no decoration. The cases sit on both sides of the gap and at both
// ends.
TEST_F(GiftChoice, DecorationsPastFortyLeaveAGapInTheEventFlags) {
    for (const auto& [d, flag] : {std::pair{0u, 676u}, {40u, 716u}, {41u, 720u}, {79u, 758u}}) {
        EXPECT_EQ(SurpriseGift_DecorationFlag(d, nullptr), flag) << d;
    }
}

TEST_F(GiftChoice, TheDailyCountStartsAgainOnlyWhenTheDayMovedOn) {
    struct Case {
        std::uint16_t day;
        std::uint8_t lastSeen, lastDay;
        bool reset;
    };
    // The record keeps only the low byte of the day. Day 300 is stored as 44, so a record of 44
    // counts as the same day and 43 as an earlier one.
    const Case cases[] = {
        {10, 1, 10, false},
        {11, 1, 10, true},
        {3, 1, 200, false}, // 3 - 200 + 140 < 1: the record's own wrap
        {300, 1, 300 & 0xFF, false},
        {300, 1, 299 & 0xFF, true},
        {256, 1, 255, true},
        {10, 0, 10, true}, // never seen: any day resets
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " record " << int(c.lastSeen) << "/" << int(c.lastDay));
        // The count starts at 4, not 0, so that a reset can be told from a count left alone.
        Extra(1509) = 4;
        Extra(1530) = c.lastSeen;
        Extra(1531) = c.lastDay;
        // A marker behind the record: the day is 16 bits wide in the call, but storing it must
        // change one byte only.
        Extra(1532) = 0x5A;
        SurpriseGift_ResetDaily(kPort, c.day);
        EXPECT_EQ(Extra(1509), c.reset ? 0 : 4);
        // The record is brought up to date in each case, also where the count is kept.
        EXPECT_EQ(Extra(1530), 1);
        EXPECT_EQ(Extra(1531), c.day & 0xFF);
        EXPECT_EQ(Extra(1532), 0x5A);
    }
}

TEST_F(GiftChoice, SelectionsFollowTheDrawsAndBContinuesAsSequence) {
    struct Case {
        std::uint32_t seed;
        GiftSelection a, b;
    };
    // Trainer id 0x1234; the seeds reach each way of the item and the decoration.
    const Case cases[] = {
        {0, {1, 2, 6}, {0, 0, 4}},       {5, {0, 5, 22}, {0, 0, 18}},   {14, {1, 14, 27}, {1, 11, 21}},
        {18, {1, 20, 0}, {1, 2, 6}},     {124, {1, 25, 32}, {1, 11, 21}}, {21, {0, 32, 6}, {0, 0, 4}},
    };
    // The trainer id goes in as two bytes, high byte first. The expected selections hold for this
    // id and these seeds together.
    const std::uint8_t id[2] = {0x12, 0x34};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Seeded once per case: the second selection draws on from where the first left the
        // generator. Seeding again between the two calls, or one draw more or less in the first,
        // would change b.
        Random_SetSeed(c.seed);
        GiftSelection a{}, b{};
        SurpriseGift_ChooseSelection(id, &a, 1);
        SurpriseGift_ChooseSelection(id, &b, 1);
        EXPECT_EQ((std::vector<int>{a.wantDecoration, a.item, a.decoration}),
                  (std::vector<int>{c.a.wantDecoration, c.a.item, c.a.decoration}));
        EXPECT_EQ((std::vector<int>{b.wantDecoration, b.item, b.decoration}),
                  (std::vector<int>{c.b.wantDecoration, c.b.item, c.b.decoration}));
    }
}

// With two gifts counted, the next one takes the third place and raises the count to 3. At five
// the day is used up, and preparing must leave the block, both outputs and the selection as they
// were.
TEST_F(GiftChoice, FiveGiftsADayThenNothingIsChosenOrWritten) {
    gCartlinkSlots[kPort].trainerId = 0xBEEF;
    Extra(1509) = 2;
    ASSERT_EQ(SurpriseGift_TryPrepareSelections(kPort, 0), 1);
    EXPECT_EQ(Extra(1509), 3);
    EXPECT_EQ(Extra(1514), 0xBE) << "the trainer id big-endian in the third place";
    EXPECT_EQ(Extra(1515), 0xEF);

    Extra(1509) = 5;
    gGiftSelectionA = {1, 7, 7};
    // The whole block is compared, so a stray write anywhere in it fails the test, not just one to
    // the count.
    const std::vector<std::uint8_t> before = mExtra;
    // Two different values that no call here produced, so an output that was written would show.
    std::uint16_t cartridge = 1, console = 2;
    SurpriseGift_Prepare(kPort, &cartridge, &console, nullptr, 0);
    EXPECT_EQ(mExtra, before);
    EXPECT_EQ(cartridge, 1);
    EXPECT_EQ(console, 2);
    EXPECT_EQ(gGiftSelectionA.item, 7) << "nothing chosen";
}

// Each preset is filled with its own byte (0xA0, 0xA1, 0xA2). Which one is picked is left open,
// but the first and last of its 36 bytes, at 1546 and 1581, must agree. The 0xFF follows at 1582,
// and 1583 must keep its 0x77.
TEST_F(GiftChoice, ThePartnerRecordNamesTheEditionAndKeepsTheBlocksNextByte) {
    for (std::size_t i = 0; i < 3; ++i) {
        std::fill(std::begin(gGiftChoiceData.presets[i]), std::end(gGiftChoiceData.presets[i]),
                  static_cast<std::uint8_t>(0xA0 + i));
    }
    for (const auto& [game, edition] : {std::pair{5, 1}, {6, 2}, {7, 1}}) {
        UseGame(static_cast<std::uint8_t>(game));
        Extra(1583) = 0x77;
        SurpriseGift_WritePartnerRecord(kPort);
        EXPECT_EQ(Extra(1533), 1);
        EXPECT_EQ(Extra(1534 + 11), edition) << "game " << game;
        EXPECT_GE(Extra(1534 + 12), 0xA0);
        EXPECT_LE(Extra(1534 + 12), 0xA2);
        EXPECT_EQ(Extra(1534 + 47), Extra(1534 + 12)) << "one preset whole";
        EXPECT_EQ(Extra(1582), 0xFF);
        EXPECT_EQ(Extra(1583), 0x77);
    }
}

// The selection's decoration 3 leads to bit 9, and that bit picks both the value 0x0105 and the
// event flag 676 + 9 = 685. The steps build on each other: the first call sets the gift bit, which
// is why the same selection then yields item 4.
TEST_F(GiftChoice, TheCartridgeGetsANewDecorationElseSelectionAsItem) {
    gGiftChoiceData.decorationBits[3] = 9;
    gGiftChoiceData.decorationValues[9] = 0x0105;
    gGiftChoiceData.items[4] = 61;
    gGiftSelectionA = {1, 4, 3};
    EXPECT_EQ(SurpriseGift_ResolveCartridgeGift(kPort), 0x0105);
    EXPECT_EQ(Cartlink_GiftBitOp(kPort, 9, 0), 1);
    EXPECT_TRUE(EventFlag(685));
    EXPECT_EQ(Extra(1508), 0) << "no item with the decoration";

    EXPECT_EQ(SurpriseGift_ResolveCartridgeGift(kPort), 61) << "given already: the item";
    EXPECT_EQ(Extra(1508), 61);

    // An empty entry gives the fallback the screen names.
    gGiftSelectionA = {0, 5, 0};
    EXPECT_EQ(SurpriseGift_ResolveCartridgeGift(kPort), GIFT_FALLBACK_ITEM);
    EXPECT_EQ(Extra(1508), GIFT_FALLBACK_ITEM);

    // An index past the table: the fallback, the waiting item untouched.
    gGiftSelectionA = {0, 40, 0};
    EXPECT_EQ(SurpriseGift_ResolveCartridgeGift(kPort), GIFT_FALLBACK_ITEM);
    EXPECT_EQ(Extra(1508), GIFT_FALLBACK_ITEM);
}

// The low byte of the value is the place in the received list: 0x0107 is looked up at received[7].
// Once that is set, the selection falls back to its item, 33.
TEST_F(GiftChoice, TheSaveGetsADecorationOnlyWhileItLacksIt) {
    gGiftChoiceData.decorationBits[2] = 12;
    gGiftChoiceData.decorationValues[12] = 0x0107;
    gGiftChoiceData.decorationBits[6] = 60; // past the value table
    gGiftChoiceData.items[8] = 33;
    std::uint8_t received[36] = {};
    gGiftSelectionB = {1, 8, 2};
    EXPECT_EQ(SurpriseGift_ResolveConsoleGift(received), 256 + 7);
    received[7] = 1;
    EXPECT_EQ(SurpriseGift_ResolveConsoleGift(received), 33);
    // Bit 60 has no value and item 9 was given none, so neither way yields a gift and the fallback
    // is left.
    gGiftSelectionB = {1, 9, 6};
    EXPECT_EQ(SurpriseGift_ResolveConsoleGift(received), GIFT_FALLBACK_ITEM);
}

} // namespace
} // namespace KorvaneTest
