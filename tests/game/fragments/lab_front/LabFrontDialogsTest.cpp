// The gift item dialog over the real game save and Lab storage, a cartridge of the test's own and a
// scripted cartridge check: where it may go, the confirmation, and a write that fails, waits for
// the cartridge to come back and is then retried without storing the gift twice.

#include "../storage_library/StorageFixture.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_front/LabFrontDialogs.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"
#include "game/save/SaveBanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t kGiftItem = 1;
std::deque<std::int32_t> sCheckAnswers;

class GiftItemDialog : public StorageTest {
  protected:
    GiftItemDialog() {
        mCartlink = *LabStorage_Cartlink();
        mCartlink.stepCheckSame = [](int32_t) {
            if (sCheckAnswers.empty()) {
                return 0;
            }
            const std::int32_t answer = sCheckAnswers.front();
            sCheckAnswers.pop_front();
            return answer;
        };
        LabStorage_SetCartlinkForTests(&mCartlink);
        mGiftBlock.assign(2048, 0);
        mGiftBlock[1508] = kGiftItem;
        gCartlinkSlots[kPort].giftBlock = mGiftBlock.data();
        gCartlinkSlots[kPort].flags |= CARTLINK_FLAG_GIFT | 1u << 13;
        mFront.giftItem = kGiftItem;
        mFront.firstGift = 83;
        mFront.column = 2;
        gLabFront = &mFront;
        LabLib_InitWidgets();
        Pad_SetRepeatSource(&gPadStates[0]);
    }
    ~GiftItemDialog() override {
        if (gLabFrontItemDialog != nullptr) {
            Pool_FreeSystem(gLabFrontItemDialog);
            gLabFrontItemDialog = nullptr;
        }
        gCartlinkSlots[kPort].giftBlock = nullptr;
        sCheckAnswers.clear();
        gPadStates[0].pressed = 0;
        LabFront_ResetForTests();
        Menu_ResetForTests();
    }
    void Press(std::uint16_t buttons) {
        gPadStates[0].pressed = buttons;
        LabFront_ItemDialogUpdate();
        gPadStates[0].pressed = 0;
    }
    static std::size_t Writes(const std::vector<std::string>& calls) {
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("write", 0) == 0; }));
    }

    LabStorageCartlink mCartlink{};
    std::vector<std::uint8_t> mGiftBlock;
    LabFrontState mFront{};
};

TEST_F(GiftItemDialog, NoRoomAnywhereOpensNothing) {
    // Nothing loaded: no list has room.
    EXPECT_EQ(LabFront_OpenItemDialog(kGiftItem), 0);
    EXPECT_EQ(gLabFrontItemDialog, nullptr);
    EXPECT_EQ(gLabWidgets[0].state, static_cast<std::uint32_t>(LAB_WIDGET_FREE));
}

TEST_F(GiftItemDialog, EveryWindowBusyOpensNothingAndWritesNoSlot) {
    LabStorage_Load(mPool);
    for (int i = 0; i < LAB_WIDGET_SLOTS; ++i) {
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 0, 0, 0, LAB_STYLE_ROUNDED, 0, 0, 0, LabLib_NoOp, LabLib_NoOp,
                          LabLib_NoOp, LabLib_NoOp, 0, 0);
    }
    gLabInputEnabled = 1;
    EXPECT_EQ(LabFront_OpenItemDialog(kGiftItem), 0);
    EXPECT_EQ(gLabFrontItemDialog, nullptr);
    EXPECT_EQ(gLabInputEnabled, 1) << "the front screen keeps its input";
}

TEST_F(GiftItemDialog, BCancelsWhileChoosing) {
    LabStorage_Load(mPool);
    ASSERT_EQ(LabFront_OpenItemDialog(kGiftItem), 1);
    EXPECT_EQ(gLabInputEnabled, 0);
    EXPECT_EQ(gLabWidgets[0].target.w, 479);
    EXPECT_EQ(gLabWidgets[0].target.h, 146);
    gLabPanelsShown = 0;
    const std::int8_t counter = gLabWidgets[0].counter;
    Press(0x4000);
    EXPECT_EQ(gLabPanelsShown, 1);
    EXPECT_EQ(gLabWidgets[0].counter, counter + 1) << "the window is told to close";
    TakeCalls();
    LabFront_ItemDialogClosed();
    EXPECT_EQ(gLabFrontItemDialog, nullptr);
    EXPECT_EQ(gLabInputEnabled, 1);
    EXPECT_EQ(mFront.giftItem, kGiftItem) << "nothing taken";
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(GiftItemDialog, AFailedWriteWaitsForTheSameCartridgeThenWritesOnlyTheCartridgeAgain) {
    LabStorage_Load(mPool);
    ASSERT_EQ(LabFront_OpenItemDialog(kGiftItem), 1);
    ASSERT_EQ(gLabFrontItemDialog->selector.current, 0) << "the bag has room";
    Press(0x8000);
    EXPECT_EQ(gLabFrontItemDialog->write.confirming, 1u);
    Press(0x0100);
    EXPECT_EQ(gLabFrontItemDialog->write.phase, 1);
    Press(0);
    EXPECT_EQ(gLabFrontItemDialog->write.phase, 2);
    EXPECT_EQ(gLabMessageBox.mode, LAB_MESSAGE_BOX_HIDDEN);
    TakeCalls();

    // The first attempt stores the gift, then the cartridge write fails; the cartridge is busy.
    mStoreResult = 0;
    sCheckAnswers = {1};
    Press(0);
    std::vector<std::string> calls = TakeCalls();
    EXPECT_GE(Writes(calls), 1u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "storeAll 1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "powerOff 1"), 0);
    EXPECT_EQ(mGiftBlock[1508], kGiftItem) << "the gift waits until the bag is written";
    EXPECT_EQ(gLabMessageBox.mode, 1);
    EXPECT_EQ(gLabMessageBox.number, kPort);
    EXPECT_EQ(gLabFrontItemDialog->write.pending, 0u);

    // Another cartridge, then the same one again: a countdown of 3 from that frame.
    sCheckAnswers = {3};
    Press(0);
    EXPECT_EQ(gLabMessageBox.mode, 3);
    sCheckAnswers = {2};
    mStoreResult = 1;
    Press(0);
    EXPECT_EQ(gLabMessageBox.mode, 0);
    Press(0);
    EXPECT_TRUE(TakeCalls().empty()) << "no write while counting down";
    const std::int8_t counter = gLabWidgets[0].counter;
    Press(0);
    calls = TakeCalls();
    EXPECT_EQ(Writes(calls), 0u) << "the storage is not written again";
    EXPECT_EQ(calls, (std::vector<std::string>{"storeAll 1", "storeAll 1", "powerOff 1", "storeIdentity 1"}))
        << "the bag, then the gift taken";
    EXPECT_EQ(mGiftBlock[1508], 0);
    EXPECT_EQ(gLabMessageBox.mode, LAB_MESSAGE_BOX_HIDDEN);
    EXPECT_EQ(gLabWidgets[0].counter, counter + 1);
    EXPECT_EQ(mFront.giftItem, 0);
    EXPECT_EQ(mFront.column, 3);
    EXPECT_EQ(mFront.row, 2);
    EXPECT_EQ(LabStorage_GetItemCount(0), 1) << "one of the gift in the bag";
}

// The game's item storage takes the item before the cartridge gives it up: a flash that refuses the
// bank fails the attempt with the cartridge untouched and its gift still waiting; the retry writes
// the bank, then the cartridge, and stores the item once.
TEST_F(GiftItemDialog, ARefusedGameStorageKeepsTheCartridgesGiftUntilTheRetry) {
    LabStorage_Load(mPool);
    ASSERT_EQ(LabFront_OpenItemDialog(kGiftItem), 1);
    ASSERT_EQ(gLabFrontItemDialog->disabled[2], 0) << "the game's storage has room";
    gLabFrontItemDialog->selector.current = 2;
    const std::vector<std::uint8_t> before = mFlash.image;
    TakeCalls();

    mFlash.failNextErases = mFlash.failNextPrograms = 1000;
    EXPECT_EQ(LabFront_StoreItem(), 0);
    mFlash.failNextErases = mFlash.failNextPrograms = 0;
    EXPECT_TRUE(TakeCalls().empty()) << "the cartridge is not written";
    EXPECT_EQ(mGiftBlock[1508], kGiftItem) << "the gift still waits on the cartridge";
    EXPECT_EQ(mFront.giftItem, kGiftItem);
    EXPECT_NE(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u) << "the bank is still to be written";
    EXPECT_EQ(gLabFrontItemDialog->write.pending, 0u);

    EXPECT_EQ(LabFront_StoreItem(), 1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1", "storeIdentity 1"}));
    EXPECT_EQ(mGiftBlock[1508], 0);
    EXPECT_EQ(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u);
    EXPECT_FALSE(mFlash.image == before);
    ASSERT_EQ(LabStorage_GetItemCount(2), 1);
    EXPECT_EQ(LabStorage_GetItemPair(2, 0)[0], kGiftItem);
    EXPECT_EQ(LabStorage_GetItemPair(2, 0)[1], 1) << "stored once";
    EXPECT_EQ(mFront.giftItem, 0);
}

// A cartridge behind a file is never pulled out: a write the disk refused, with the cartridge still
// in, is tried again after four seconds and then succeeds; the message box says the failure meanwhile.
TEST_F(GiftItemDialog, AWriteTheDiskRefusedIsTriedAgainWhileTheCartridgeStaysIn) {
    LabStorage_Load(mPool);
    ASSERT_EQ(LabFront_OpenItemDialog(kGiftItem), 1);
    gLabFrontItemDialog->selector.current = 2;
    Press(0x8000);
    Press(0x8000);
    Press(0);
    ASSERT_EQ(gLabFrontItemDialog->write.phase, 2);
    TakeCalls();
    mFlash.failNextErases = mFlash.failNextPrograms = 1000;
    Press(0);
    mFlash.failNextErases = mFlash.failNextPrograms = 0;
    EXPECT_EQ(gLabMessageBox.mode, 2);
    for (int frame = 1; frame < 240; ++frame) {
        Press(0);
        ASSERT_EQ(gLabMessageBox.mode, 2) << frame;
    }
    EXPECT_TRUE(TakeCalls().empty()) << "nothing tried while waiting";
    EXPECT_EQ(mFront.giftItem, kGiftItem);
    Press(0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1", "storeIdentity 1"}));
    EXPECT_EQ(gLabMessageBox.mode, LAB_MESSAGE_BOX_HIDDEN);
    EXPECT_EQ(mFront.giftItem, 0);
    EXPECT_EQ(LabStorage_GetItemPair(2, 0)[1], 1) << "stored once";
}

// Another cartridge seen stops the timed retry: only the same one back is written again.
TEST_F(GiftItemDialog, AnotherCartridgeStopsTheTimedRetry) {
    LabStorage_Load(mPool);
    ASSERT_EQ(LabFront_OpenItemDialog(kGiftItem), 1);
    Press(0x8000);
    Press(0x8000);
    Press(0);
    TakeCalls();
    mStoreResult = 0;
    sCheckAnswers = {0, 3};
    Press(0);
    Press(0);
    EXPECT_EQ(gLabMessageBox.mode, 3);
    for (int frame = 0; frame < 300; ++frame) {
        Press(0);
    }
    EXPECT_EQ(std::count(mCalls.begin(), mCalls.end(), "storeAll 1"), 1) << "the first attempt alone";
    EXPECT_EQ(gLabMessageBox.mode, 3);
}

} // namespace
} // namespace KorvaneTest
