// The gift creature dialog over the real game save and Lab storage and a cartridge of the test's
// own: which places and boxes it offers, where the gift goes, the record it builds, and a write
// that fails and is retried without storing the gift twice.

#include "../storage_library/StorageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_front/LabFrontDialogs.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kDown = 0x0400;
// Sits outside the fixture because the lambda that reads it captures nothing and so cannot reach
// members. Answers are used up from the front; once the queue is empty every check answers 0.
std::deque<std::int32_t> sCreatureCheckAnswers;

// The constructor sets up a front screen with two gifts on offer and an empty set of windows, but
// loads no creature lists. Each test calls Load itself, so it can choose the game first.
class GiftCreatureDialog : public StorageTest {
  protected:
    GiftCreatureDialog() {
        // Starts from the table the base fixture installed and replaces one entry, so the other
        // operations still obey mStoreResult and show up in TakeCalls.
        mCartlink = *LabStorage_Cartlink();
        mCartlink.stepCheckSame = [](int32_t) {
            if (sCreatureCheckAnswers.empty()) {
                return 0;
            }
            const std::int32_t answer = sCreatureCheckAnswers.front();
            sCreatureCheckAnswers.pop_front();
            return answer;
        };
        LabStorage_SetCartlinkForTests(&mCartlink);
        mFront.firstGift = 83;
        mFront.secondGift = 207;
        mFront.column = 3;
        gLabFront = &mFront;
        LabLib_InitWidgets();
        Pad_SetRepeatSource(&gPadStates[0]);
        // A pair value of 1 means the gift is still offered; storing the gift turns its pair to 0.
        // Pair 0 belongs to the first gift and pair 1 to the second.
        Save_SetProgressPair(0, 1);
        Save_SetProgressPair(1, 1);
    }
    ~GiftCreatureDialog() override {
        // Several tests end with the dialog still open, so it is freed here. The answers and the
        // pad state are globals that outlive the fixture and would otherwise leak into the next
        // test.
        LabFront_FreeCreatureDialog();
        sCreatureCheckAnswers.clear();
        gPadStates[0].pressed = 0;
        LabFront_ResetForTests();
        Menu_ResetForTests();
    }
    void Load() {
        LabStorage_LoadMons(mPool, &gLabMonSources, &gLabMonBoxes, &gLabMonSlots, 3, kPort);
        // A fatal assertion in a helper leaves only that helper, so the calling test would still
        // run on after a failed load.
        ASSERT_NE(gLabMonSources, nullptr);
    }
    // Place 0 is the cartridge's party, 1 the cartridge's boxes and 2 the game's own boxes. The
    // party counts as a single box, so its k is 0.
    static LabMonBox& Box(int place, int k) { return *gLabMonSources[place].boxes[k]; }
    // Only the count is raised and no entry is added. A box filled this way is good for checks of
    // room, not for reading its creatures.
    static void Fill(LabMonBox& box) { box.count = box.capacity; }
    // One call is one frame of the dialog. The buttons are cleared afterwards so that a press
    // never carries over into the next frame.
    void Press(std::uint16_t buttons) {
        gPadStates[0].pressed = buttons;
        LabFront_CreatureDialogUpdate();
        gPadStates[0].pressed = 0;
    }
    // A, any key past the confirmation, the frame of the saving text, then the first write.
    void ConfirmAndWrite() {
        Press(0);
        Press(kA);
        ASSERT_EQ(gLabFrontCreatureDialog->write.confirming, 1u);
        Press(kA);
        Press(0);
        // Drops the calls made so far, so a caller's next TakeCalls holds the write attempt alone.
        TakeCalls();
        Press(0);
    }
    static std::size_t Writes(const std::vector<std::string>& calls) {
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("write", 0) == 0; }));
    }

    void RefusedBankThenRetry(std::int16_t place);

    LabStorageCartlink mCartlink{};
    LabFrontState mFront{};
};

TEST_F(GiftCreatureDialog, OffersThePlacesAndBoxesWithRoom) {
    struct Case {
        const char* name;
        std::uint8_t gameId;
        bool partyFull;
        int fullCartridgeBoxes;
        int fullSaveBoxes;
        // The place selected on opening is the first one that is not disabled. With {1, 0, 0} that
        // is 1, and with {1, 1, 0} it is 2.
        std::int16_t place;
        std::vector<std::uint8_t> disabled;
        std::int16_t cartridgeBox;
        std::int16_t saveBox;
    };
    // Boxes are filled from index 0, so the expected current box equals the number filled: 2 full
    // cartridge boxes give 2. With all 14 full the index rests at 14, one past the last box, and
    // the place is disabled.
    const Case cases[] = {
        {"room everywhere", 5, false, 0, 0, 0, {0, 0, 0}, 0, 0},
        {"first generation: the game's boxes only", 1, false, 0, 0, 2, {1, 1, 0}, 0, 0},
        {"party and first boxes full", 5, true, 2, 1, 1, {1, 0, 0}, 2, 1},
        {"every cartridge box full", 5, true, 14, 0, 2, {1, 1, 0}, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseGame(c.gameId);
        Load();
        if (c.partyFull) {
            Fill(Box(0, 0));
        }
        for (int k = 0; k < c.fullCartridgeBoxes; ++k) {
            Fill(Box(1, k));
        }
        for (int k = 0; k < c.fullSaveBoxes; ++k) {
            Fill(Box(2, k));
        }
        ASSERT_EQ(LabFront_OpenCreatureDialog(83), 1);
        const LabFrontCreatureDialog& d = *gLabFrontCreatureDialog;
        EXPECT_EQ(d.place, c.place);
        EXPECT_EQ(std::vector<std::uint8_t>(d.placeDisabled, d.placeDisabled + 3), c.disabled);
        EXPECT_EQ(d.boxes.listA.current, c.cartridgeBox);
        EXPECT_EQ(d.boxes.listB.current, c.saveBox);
        EXPECT_EQ(d.boxes.listB.count, 14);
        EXPECT_EQ(d.slots[0]->target.w, 233);
        EXPECT_EQ(d.slots[1]->content, &d.boxes);
        EXPECT_EQ(gLabInputEnabled, 0);
        // All cases share one fixture, so each must undo its own setup. The dialog and windows go
        // first, then the three lists return to the pool, since the next Load allocates them
        // again.
        LabFront_FreeCreatureDialog();
        LabLib_InitWidgets();
        Pool_Free(mPool, gLabMonSlots);
        Pool_Free(mPool, gLabMonBoxes);
        Pool_Free(mPool, gLabMonSources);
        LabStorage_ResetForTests();
    }
}

TEST_F(GiftCreatureDialog, OpensNothingWithoutRoomOrWithoutTwoFreeWindows) {
    Load();
    Fill(Box(0, 0));
    for (int k = 0; k < 14; ++k) {
        Fill(Box(1, k));
        Fill(Box(2, k));
    }
    EXPECT_EQ(LabFront_OpenCreatureDialog(207), 0);
    EXPECT_EQ(gLabFrontCreatureDialog, nullptr);
    EXPECT_EQ(LabLib_CountBusyWidgets(), 0);

    // One game box gets room again, so the refusal below can only come from the shortage of
    // windows.
    Box(2, 3).count = 0;
    for (int i = 0; i < LAB_WIDGET_SLOTS - 1; ++i) {
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 0, 0, 0, LAB_STYLE_ROUNDED, 0, 0, 0, LabLib_NoOp, LabLib_NoOp,
                          LabLib_NoOp, LabLib_NoOp, 0, 0);
    }
    // Set beforehand so that a refused opening which switched the input off would be noticed.
    gLabInputEnabled = 1;
    EXPECT_EQ(LabFront_OpenCreatureDialog(207), 0) << "one window free is not enough";
    EXPECT_EQ(gLabFrontCreatureDialog, nullptr);
    EXPECT_EQ(LabLib_CountBusyWidgets(), LAB_WIDGET_SLOTS - 1) << "no half-open dialog";
    EXPECT_EQ(gLabInputEnabled, 1);
}

TEST_F(GiftCreatureDialog, BStepsBackFromTheBoxesThenCloses) {
    Load();
    ASSERT_EQ(LabFront_OpenCreatureDialog(83), 1);
    Press(kDown);
    ASSERT_EQ(gLabFrontCreatureDialog->place, 1);
    // On a place with boxes, A does not confirm yet; it moves the focus from the places to the box
    // list, where Down then changes the box.
    Press(kA);
    EXPECT_EQ(gLabFrontCreatureDialog->placeFocus, 0u);
    Press(kDown);
    EXPECT_EQ(gLabFrontCreatureDialog->boxes.listA.current, 1);
    Press(kB);
    EXPECT_EQ(gLabFrontCreatureDialog->placeFocus, 1u);
    const std::int8_t counters[2] = {gLabWidgets[0].counter, gLabWidgets[1].counter};
    Press(kB);
    EXPECT_EQ(gLabWidgets[0].counter, counters[0] + 1);
    EXPECT_EQ(gLabWidgets[1].counter, counters[1] + 1);
    EXPECT_EQ(gLabPanelsShown, 1);
    // Nothing runs the windows' closing here, so the test makes the closing call itself. This is
    // what frees the dialog and gives the input back.
    LabFront_CreatureDialogClosed();
    EXPECT_EQ(gLabFrontCreatureDialog, nullptr);
    EXPECT_EQ(gLabInputEnabled, 1);
    EXPECT_EQ(Box(1, 1).count, 0) << "nothing placed";
    EXPECT_EQ(mFront.firstGift, 83);
}

TEST_F(GiftCreatureDialog, TheFirstGiftGoesIntoTheCartridgePartyBuiltAsTheGift) {
    Load();
    gLabFrontData.giftMoves[0][0] = 33;
    ASSERT_EQ(LabFront_OpenCreatureDialog(83), 1);
    // The party has no box list to step through, so a single A leads straight to the confirmation.
    ConfirmAndWrite();
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_GE(Writes(calls), 1u) << "the party is written to the cartridge";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "storeAll 1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "powerOff 1"), 0);
    EXPECT_EQ(gLabFrontCreatureDialog->write.status, LAB_MESSAGE_BOX_HIDDEN);

    const LabMonBox& party = Box(0, 0);
    ASSERT_EQ(party.count, 1);
    const LabMonSlot& slot = *party.entries[0];
    // The box entry points at the shared gift slot itself, not at a copy, so that slot must stay
    // intact for as long as the box refers to it.
    EXPECT_EQ(&slot, &gLabFrontGiftSlots[0]);
    EXPECT_EQ(slot.position, 0);
    EXPECT_EQ(slot.box, &party);
    // The last three values are read at fixed byte offsets, so a change to the record's layout
    // breaks these checks even if the named fields still match.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&slot.mon);
    EXPECT_EQ(slot.mon.species, 83);
    EXPECT_EQ(slot.mon.heldItem, 174);
    EXPECT_EQ(slot.mon.moves[0], 33);
    EXPECT_EQ(slot.mon.trainerId, 2000);
    EXPECT_EQ(bytes[28], 70);
    EXPECT_EQ(bytes[33], 5);
    EXPECT_EQ(bytes[34], 127);
    EXPECT_EQ(Save_GetProgressPair(0), 0);
    EXPECT_EQ(Save_GetProgressPair(1), 1);
    EXPECT_EQ(mFront.firstGift, 207) << "the second gift moves up";
    EXPECT_EQ(mFront.secondGift, 0);
}

TEST_F(GiftCreatureDialog, AGameBoxIsWrittenWithoutTheCartridge) {
    Load();
    Fill(Box(2, 0));
    mFront.row = 1;
    ASSERT_EQ(LabFront_OpenCreatureDialog(207), 1);
    // Sets the place directly instead of pressing Down. The first A then enters the boxes, the
    // second asks for confirmation and the third confirms it.
    gLabFrontCreatureDialog->place = 2;
    Press(kA);
    ASSERT_EQ(gLabFrontCreatureDialog->boxes.listB.current, 1);
    Press(kA);
    Press(kA);
    Press(0);
    TakeCalls();
    // A cartridge store would now fail, so the attempt can succeed only if the cartridge is never
    // asked.
    mStoreResult = 0;
    Press(0);
    EXPECT_TRUE(TakeCalls().empty()) << "nothing goes to the cartridge";
    EXPECT_EQ(gLabMessageBox.mode, LAB_MESSAGE_BOX_HIDDEN);
    ASSERT_EQ(Box(2, 1).count, 1);
    EXPECT_EQ(Box(2, 1).entries[0]->mon.species, 207);
    EXPECT_EQ(Box(2, 1).entries[0]->mon.heldItem, 150);
    EXPECT_EQ(Box(2, 1).changed, 0) << "written back";
    EXPECT_EQ(Save_GetProgressPair(1), 0);
    EXPECT_EQ(mFront.firstGift, 83);
    EXPECT_EQ(mFront.secondGift, 0);
}

TEST_F(GiftCreatureDialog, AFailedCartridgeWriteIsRetriedWithoutStoringTheGiftTwice) {
    Load();
    ASSERT_EQ(LabFront_OpenCreatureDialog(83), 1);
    Press(kDown);
    Press(kA);
    mStoreResult = 0;
    // The failed write and the first check happen in the same frame, so this answer already
    // decides the message shown right after ConfirmAndWrite.
    sCreatureCheckAnswers = {1};
    const std::vector<std::uint8_t> before = mFlash.image;
    ConfirmAndWrite();
    std::vector<std::string> calls = TakeCalls();
    EXPECT_GE(Writes(calls), 1u);
    EXPECT_EQ(gLabMessageBox.mode, 1);
    EXPECT_EQ(gLabMessageBox.number, kPort);
    EXPECT_EQ(mFront.firstGift, 83) << "not taken yet";
    EXPECT_TRUE(mFlash.image == before) << "the game's save keeps the gift until the cartridge holds it";

    // Answer 2 reports the same cartridge back and starts a countdown of 3. The first two presses
    // only count, and the third makes the retry.
    sCreatureCheckAnswers = {2};
    mStoreResult = 1;
    Press(0);
    Press(0);
    Press(0);
    calls = TakeCalls();
    EXPECT_EQ(Writes(calls), 0u) << "the storage is not written again";
    EXPECT_EQ(calls, (std::vector<std::string>{"storeAll 1", "powerOff 1", "storeIdentity 1"}));
    EXPECT_EQ(Box(1, 0).count, 1) << "placed once";
    EXPECT_EQ(gLabMessageBox.mode, LAB_MESSAGE_BOX_HIDDEN);
    EXPECT_EQ(mFront.firstGift, 207);
    EXPECT_FALSE(mFlash.image == before) << "the gift taken in the game's save after the cartridge";
}

// A refused bank is a failed attempt wherever the creature goes, and the retry writes what is owed
// and places the creature once.
void GiftCreatureDialog::RefusedBankThenRetry(std::int16_t place) {
    Load();
    // Puts the offered gift on the flash and leaves bank 3 clean, so a dirty flag seen later can
    // only come from taking the gift.
    Save_SealBank(3);
    ASSERT_GE(Save_WriteBank(3), 0);
    ASSERT_EQ(Save_GetProgressPair(0), 1);
    ASSERT_EQ(LabFront_OpenCreatureDialog(83), 1);
    gLabFrontCreatureDialog->place = place;
    // Placing is done once, outside the store attempts. Both calls to LabFront_StoreCreature below
    // work on this one placement, which is why the final count must be 1.
    LabFront_PlaceCreature(&Box(place, 0));
    const std::vector<std::uint8_t> before = mFlash.image;
    TakeCalls();

    // Erases and programs are both refused for the whole attempt, then allowed again so that the
    // second attempt can succeed.
    mFlash.failNextErases = mFlash.failNextPrograms = 1000;
    EXPECT_EQ(LabFront_StoreCreature(), 0);
    mFlash.failNextErases = mFlash.failNextPrograms = 0;
    EXPECT_EQ(mFront.firstGift, 83) << "not taken";
    const std::vector<std::string> calls = TakeCalls();
    // The receiving side is written first in both branches. For a game box the refusal comes
    // before the gift is marked taken; for the cartridge it comes after, leaving the mark in
    // memory and bank 3 unwritten.
    if (place == 2) {
        EXPECT_EQ(Save_GetProgressPair(0), 1) << "the gift is marked taken only once the box is on disk";
        EXPECT_TRUE(calls.empty()) << "nothing goes to the cartridge";
    } else {
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "storeAll 1"), 1) << "the cartridge first";
        EXPECT_NE(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u) << "the gift taken, still to be written";
    }

    EXPECT_EQ(LabFront_StoreCreature(), 1);
    EXPECT_EQ(Save_GetProgressPair(0), 0);
    // After the retry no bank may still owe a write, whether it holds the boxes or the progress.
    for (std::int32_t bank = 1; bank <= 3; ++bank) {
        EXPECT_EQ(gSaveBanks[bank].flags & SAVE_BANK_DIRTY, 0u) << "bank " << bank;
    }
    EXPECT_FALSE(mFlash.image == before);
    EXPECT_EQ(Box(place, 0).count, 1) << "placed once";
    EXPECT_EQ(Box(place, 0).changed, 0);
    EXPECT_EQ(mFront.firstGift, 207);
}

// A game box takes the creature on disk before the gift is marked taken.
TEST_F(GiftCreatureDialog, ARefusedGameBoxKeepsTheGiftOfferedUntilTheRetry) {
    RefusedBankThenRetry(2);
}

// A cartridge box took the creature, the game's save refused the taken gift: the attempt failed.
TEST_F(GiftCreatureDialog, ARefusedTakenGiftAfterTheCartridgeIsAFailedAttempt) {
    RefusedBankThenRetry(1);
}

} // namespace
} // namespace KorvaneTest
