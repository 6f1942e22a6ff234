// The storage PC's dialogs, the item return and the mail writer over the real Lab widgets and the
// in-memory storage: the quantity chooser's steps, sorting an item list, where a taken item goes,
// the first destination offered, and the mail record the writer files.

#include "PcScreenFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/naming_screen/LabNameEntry.h"
#include "game/fragments/storage_pc/LabItemReturn.h"
#include "game/fragments/storage_pc/LabMailWriter.h"
#include "game/fragments/storage_pc/LabMonScreen.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Button bits for one frame of pad input, passed as the press argument of Frames.
constexpr std::uint16_t kDlgA = 0x8000;
constexpr std::uint16_t kDlgUp = 0x0800;
constexpr std::uint16_t kDlgDown = 0x0400;
constexpr std::uint16_t kDlgLeft = 0x0200;

// Shared fixture for the dialog tests. Tests that need creatures or a particular game set those up
// before calling Load, and then drive the dialogs only through button presses and widget frames,
// reading the results from the dialogs' globals.
class LabPcDialogs : public PcScreenTest {
  protected:
    // Fills the creature boxes, the mail lists and the item storage from the fixture's pool, so a
    // test can use gLabMonBoxes, gLabMailLists and gLabItemStore only after this call.
    void Load() {
        LabPc_LoadMons(mPool);
        LabMail_Load(mPool);
        LabStorage_Load(mPool);
    }
    // Frames of the widgets, pressing in the first one.
    void Frames(int n, std::uint16_t press = 0) {
        // The base class name is required: this two-parameter Frames hides the inherited one, so
        // an unqualified call with three arguments would not compile. The callback updates the
        // widgets before drawing them.
        PcScreenTest::Frames(n, press, [] {
            LabLib_UpdateWidgets();
            LabLib_DrawWidgets();
        });
    }
};

TEST_F(LabPcDialogs, QuantityStepsWrapAndTensAreClamped) {
    Load();
    struct Case {
        std::uint8_t from;
        std::int16_t digit;
        std::uint16_t button;
        std::uint8_t to;
    };
    // The stack holds 15. Digit 1 is the ones and wraps at both ends, so 15 up gives 1 and 1 down
    // gives 15. Digit 0 steps by ten: 3 up gives 13, 9 up would be 19 and stops at 15, 12 down
    // gives 2, and 1 down falls below the range and gives 15.
    for (const Case c : {Case{15, 1, kDlgUp, 1}, Case{9, 0, kDlgUp, 15}, Case{12, 0, kDlgDown, 2},
                         Case{1, 1, kDlgDown, 15}, Case{1, 0, kDlgDown, 15}, Case{3, 0, kDlgUp, 13}}) {
        LabLib_InitWidgets();
        QtyChooser_Open(0, 100, 15, nullptr);
        ASSERT_NE(gLabQtyChooser, nullptr);
        EXPECT_EQ(gLabQtyChooser->qty, 15) << "it starts on the whole stack";
        Frames(20);
        // Quantity and digit are written straight into the open chooser, so each case tests
        // exactly one step from a known state.
        gLabQtyChooser->qty = c.from;
        gLabQtyChooser->digit = c.digit;
        // Neighbouring cases press the same direction, for example Up in the first two, so the
        // repeat state must not carry over from the previous case.
        LabLib_ResetDpadRepeat();
        Frames(1, c.button);
        EXPECT_EQ(gLabQtyChooser->qty, c.to) << int(c.from) << " digit " << c.digit;
        LabPcDialogs_ResetForTests();
    }
}

TEST_F(LabPcDialogs, QuantityChosenWithAKeepsTheChooserForTheTargetRow) {
    Load();
    // A static local can be used by a lambda without captures. It outlives the test, so it is set
    // back to 0 before use in case the test is run again in the same process.
    static int chosen = 0;
    chosen = 0;
    QtyChooser_Open(1, 300, 15, [] { ++chosen; });
    Frames(20);
    Frames(1, kDlgLeft);
    EXPECT_EQ(gLabQtyChooser->digit, 0);
    // On the tens digit one step down takes 15 to 5, which is the amount that A then confirms.
    Frames(1, kDlgDown);
    Frames(1, kDlgA);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(gLabQtyState, static_cast<std::uint32_t>(LAB_QTY_CHOSEN));
    EXPECT_EQ(gLabQtyChosen, 5);
    EXPECT_EQ(gLabPcDialogDone, 1);
    Frames(1, kDlgUp);
    EXPECT_EQ(gLabQtyChooser->qty, 5) << "no steps while the target row is chosen";
}

TEST_F(LabPcDialogs, SortingASecondGenerationBagLeavesItsMachines) {
    Load();
    LabItemStore& s = *gLabItemStore;
    // Each pair is item number, then quantity. With the starts and counts below, the pockets are
    // pairs 0 to 2, 3 to 4, 5 to 6 and 7 to 8. The third one holds 200 before 191 on purpose: a
    // sort that touched it would swap them.
    const std::uint8_t bag[9][2] = {{5, 1}, {3, 2}, {4, 9}, {9, 1}, {8, 1}, {200, 1}, {191, 1}, {7, 1}, {6, 1}};
    std::memcpy(s.bagPairs, bag, sizeof bag);
    s.bagTotal = 9;
    const std::uint8_t starts[4] = {0, 3, 5, 7};
    const std::uint8_t counts[4] = {3, 2, 2, 2};
    std::memcpy(s.pocketStart, starts, 4);
    std::memcpy(s.pocketCount, counts, 4);
    // The order table is global, so it is kept here and put back right after the first sort,
    // before the results are checked and before the second sort runs.
    std::uint8_t saved[LIST_ORDER_ITEMS];
    std::memcpy(saved, gListItemPosition, sizeof saved);
    for (int i = 0; i < LIST_ORDER_ITEMS; ++i) {
        // With each item's position equal to its own number, the expected order within a pocket is
        // simply ascending item numbers.
        gListItemPosition[i] = static_cast<std::uint8_t>(i);
    }
    LabList pane{};
    LabLib_ListInit(&pane, 9, 5, 128, 27, 14, 10, 32, 32, 0, 70);
    ItemList_SortList(0, &pane, 1);
    std::memcpy(gListItemPosition, saved, sizeof saved);
    // Every pocket is sorted within its own bounds: 5, 3, 4 becomes 3, 4, 5, then 9, 8 becomes 8,
    // 9, and 7, 6 becomes 6, 7, while 200, 191 stays as it was.
    const std::uint8_t byName[9][2] = {{3, 2}, {4, 9}, {5, 1}, {8, 1}, {9, 1}, {200, 1}, {191, 1}, {6, 1}, {7, 1}};
    EXPECT_EQ(std::memcmp(s.bagPairs, byName, sizeof byName), 0);
    EXPECT_EQ(s.changed[0], 1);
    // The cursor was on pair 0, {5, 1}, which the sort moved to index 2.
    EXPECT_EQ(pane.selected, 2) << "the cursor follows its pair";
    EXPECT_EQ(pane.top, 2);
    // Without a by-type order every key is equal: the larger stacks first, equal ones in order.
    ItemList_SortList(0, nullptr, 0);
    const std::uint8_t byCount[3][2] = {{4, 9}, {3, 2}, {5, 1}};
    EXPECT_EQ(std::memcmp(s.bagPairs, byCount, sizeof byCount), 0);
}

TEST_F(LabPcDialogs, TakingAnItemGoesWhereThereIsRoomOrIsRefused) {
    SetMessage(37, 108, "STORED #24");
    SetMessage(37, 110, "NO ROOM");
    SetMessage(37, 109, "WHERE");
    UseGame(1);
    PutCartridgeMon(0x20, 0, Creature(10, 5));
    PutCartridgeMon(0x20, 0, Creature(11, kMailItem));
    Load();
    // A first-generation cartridge: no menu, straight into the game save's item box.
    gLabPcCurrentMon = gLabMonBoxes[0].entries[0];
    int32_t* done = TakeItem_Open(5);
    EXPECT_EQ(*done, 0);
    // No menu object exists after the call, because the item was already moved inside
    // TakeItem_Open. The checks below therefore need no frames in between.
    EXPECT_EQ(gLabTakeItem, nullptr);
    EXPECT_EQ(gLabPcCurrentMon->mon.heldItem, 0);
    ASSERT_GE(LabStorage_GetItemCount(2), 1);
    EXPECT_EQ(LabStorage_GetItemPair(2, 0)[0], 5);
    EXPECT_EQ(Shown().rfind("STORED", 0), 0u);
    // Drops the first message, so that the later Shown check can only see the refusal.
    MsgPanel_ResetForTests();
    // Mail with a full mailbox and a full item box: refused, nothing taken.
    LabLib_InitWidgets();
    // Raising the count to the capacity is enough to make the mailbox full; the entries themselves
    // are not filled in.
    gLabMailLists[LAB_MAIL_SAVE_BOX].count = gLabMailLists[LAB_MAIL_SAVE_BOX].capacity;
    LabItemStore& s = *gLabItemStore;
    s.count2 = 250;
    for (int i = 0; i < 250; ++i) {
        // pairs2 is a flat array, with the item number at 2 * i and its quantity at 2 * i + 1,
        // unlike bagPairs, which is indexed by pair.
        s.pairs2[2 * i] = 200;
        s.pairs2[2 * i + 1] = 99;
    }
    gLabPcCurrentMon = gLabMonBoxes[0].entries[1];
    TakeItem_Open(kMailItem);
    EXPECT_EQ(gLabTakeItem, nullptr);
    EXPECT_EQ(Shown(), "NO ROOM");
    EXPECT_EQ(gLabPcCurrentMon->mon.heldItem, kMailItem);
}

TEST_F(LabPcDialogs, ItemReturnStartsOnTheFirstDestinationWithRoom) {
    UseGame(1);
    Load();
    LabItemStore& s = *gLabItemStore;
    // A full first-generation bag.
    s.bagTotal = 20;
    for (int i = 0; i < 20; ++i) {
        s.bagPairs[i][0] = 200;
        s.bagPairs[i][1] = 99;
    }
    LabItemReturn_Open(5);
    ASSERT_NE(gLabItemReturn, nullptr);
    // Destination 0, the bag, is disabled, so the cursor opens on destination 1 and a single A
    // sends the item there.
    EXPECT_EQ(gLabItemReturn->choice.block.current, 1);
    EXPECT_EQ(gLabItemReturn->choice.disabled[0], 1);
    Frames(20);
    Frames(1, kDlgA);
    Frames(20);
    EXPECT_EQ(gLabItemReturn, nullptr);
    // Has to be an ASSERT: the next line reads the pair at count - 1, which would be index -1 for
    // an empty list.
    ASSERT_GE(LabStorage_GetItemCount(1), 1);
    EXPECT_EQ(LabStorage_GetItemPair(1, LabStorage_GetItemCount(1) - 1)[0], 5);
    EXPECT_EQ(gLabPcDialogDone, 1);
}

TEST_F(LabPcDialogs, WrittenMailCarriesItsAuthorLanguageAndABoundedMessage) {
    PutCartridgeMon(0x20, 0, Creature(10));
    Load();
    LabItemStore& s = *gLabItemStore;
    s.count2 = 1;
    s.pairs2[0] = kMailItem;
    // Nine of the item cover the six passes below, even if each pass uses one up.
    s.pairs2[1] = 9;
    // Expected value of byte 67 for each language index. Language 0 leaves bytes 66 and 67 both
    // zero; language 3, for instance, gives 132 and 134.
    const std::uint8_t marks[6] = {0, 132, 133, 134, 136, 146};
    for (int language = 0; language <= 5; ++language) {
        SCOPED_TRACE(language);
        Lang_SetEnglish(language);
        LabLib_InitWidgets();
        LabMonSlot* slot = gLabMonBoxes[0].entries[0];
        // The previous pass ended with the creature holding the mail, so the slot is emptied to
        // give each language the same start.
        slot->mon.heldItem = 0;
        gLabPcCurrentMon = slot;
        gLabPcItem = s.pairs2;
        LabMailWrite_Open(0);
        ASSERT_NE(gLabMailWriter, nullptr);
        // Longer than the encoded message's room.
        std::memset(gLabMailWriter->mail.bytes, 'A', 60);
        Frames(20);
        // Closing the writer's widget is what ends the writing. The frames after it let the close
        // run through, and by then the record is filed and gLabMailWriter is null.
        LabLib_CloseWidget(gLabMailWriter->slot, 0);
        Frames(20);
        ASSERT_EQ(gLabMailWriter, nullptr);
        const std::uint8_t* m = gLabMailLists[LAB_MAIL_PARTY].entries[0].bytes;
        EXPECT_EQ(m[66], language == 0 ? 0 : 132);
        EXPECT_EQ(m[67], marks[language]);
        EXPECT_EQ(m[101], 0x50) << "the message ends before the author's name";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + 102)), "RED");
        std::uint16_t id;
        // Copied byte by byte, since the record is a plain byte array with no promise of alignment
        // for a 16-bit read.
        std::memcpy(&id, m + 114, 2);
        EXPECT_EQ(id, kTrainerId);
        EXPECT_EQ(m[116], 10);
        EXPECT_EQ(m[117], kMailItem);
        EXPECT_EQ(slot->mon.heldItem, kMailItem);
        EXPECT_NE(gLabHoldNotice, nullptr) << "the holding notice follows";
        // Wiped so that the next language cannot pass on bytes left by this one.
        std::memset(gLabMailLists[LAB_MAIL_PARTY].entries[0].bytes, 0, LAB_MAIL_BYTES);
        LabLib_InitWidgets();
        // The widgets were just reset without closing the notice, so its block is freed by hand.
        // Clearing the pointer makes the next pass's check prove that a new notice was opened.
        Pool_FreeSystem(gLabHoldNotice);
        gLabHoldNotice = nullptr;
    }
}

TEST_F(LabPcDialogs, TheBoxChooserNeverOffersWhatThePanesShow) {
    Load();
    // Zero initialisation matters: pane 0 becomes source 0, box 0, and pane 1 keeps box 0 of the
    // cartridge boxes after the next line. The chooser is opened for pane 1, the one that changes
    // at the end.
    LabMonScreen screen{};
    screen.pane[1][0] = LAB_SOURCE_CARTRIDGE_BOXES;
    gLabMonScreen = &screen;
    BoxChooser_Open(1, screen.pane[0], screen.pane[1]);
    ASSERT_NE(gLabBoxChooser, nullptr);
    EXPECT_EQ(gLabBoxChooser->disabled[0], 1) << "the party is shown";
    EXPECT_EQ(gLabBoxChooser->source, 1);
    EXPECT_EQ(gLabBoxChooser->boxDisabled[0][0], 1);
    EXPECT_EQ(gLabBoxChooser->menu.listA.current, 1) << "past the box a pane shows";
    Frames(20);
    Frames(1, kDlgUp);
    // Up from source 1 would land on 0, which is disabled, so the step goes on to 2.
    EXPECT_EQ(gLabBoxChooser->source, 2) << "up from the cartridge boxes wraps past the party";
    // The first A only moves the focus from the sources to the box list. Down then goes from box 0
    // to box 1, and the second A confirms it.
    Frames(1, kDlgA);
    EXPECT_EQ(gLabBoxChooser->sourceFocus, 0);
    Frames(1, kDlgDown);
    Frames(1, kDlgA);
    Frames(20);
    EXPECT_EQ(gLabBoxChooser, nullptr);
    EXPECT_EQ(screen.pane[1][0], LAB_SOURCE_SAVE_BOXES);
    EXPECT_EQ(screen.pane[1][1], 1);
    EXPECT_EQ(gLabPcDialogDone, 1);
    // The global points at a local object, so it is cleared before that object goes out of scope.
    gLabMonScreen = nullptr;
}

TEST_F(LabPcDialogs, AConfirmedReleaseQuestionStartsTheRelease) {
    PutCartridgeMon(0x20, 0, Creature(10));
    PutCartridgeMon(0x20, 0, Creature(11));
    Load();
    LabMonScreen screen{};
    // The pane's cursor is set to row 1, the same creature as entries[1] used below.
    screen.paneList[0].selected = 1;
    gLabMonScreen = &screen;
    MonInfo_Init();
    LabMonSlot* slot = gLabMonBoxes[0].entries[1];
    // The refusal comes first, while no release has been started that could leave its kind behind
    // in gLabTransition.
    for (const bool yes : {false, true}) {
        LabLib_InitWidgets();
        LabPc_OpenMonInfo(slot, 4);
        EXPECT_EQ(gLabPcDialogDone, 0);
        Frames(40);
        if (yes) {
            // The question opens on the refusing answer, so A alone declines and Left is needed to
            // reach the confirming one.
            Frames(1, kDlgLeft);
        }
        Frames(1, kDlgA);
        Frames(40);
        EXPECT_EQ(gLabPcDialogDone, 1);
        EXPECT_EQ(gLabTransition.kind, yes ? 9 : 0);
        if (yes) {
            ASSERT_NE(gLabTransition.target, nullptr);
            EXPECT_EQ(static_cast<LabMonTransfer*>(gLabTransition.target)->first, slot);
        }
    }
    MonInfo_Free();
    gLabMonScreen = nullptr;
}

TEST_F(LabPcDialogs, MailGivenInAGameSaveBoxTakesTheFirstFreePlaceAndTellsHowManyAreLeft) {
    PutSaveMon(0, Creature(10));
    Load();
    // Places 0 and 2 are taken, which leaves a gap at 1. Appending after the last used place would
    // give 3 and fail the checks.
    gLabMailUsed[0] = 1;
    gLabMailUsed[2] = 1;
    LabItemStore& s = *gLabItemStore;
    s.count2 = 1;
    s.pairs2[0] = kMailItem;
    s.pairs2[1] = 2;
    LabMonSlot* slot = LabPc_GetBox(LAB_SOURCE_SAVE_BOXES, 0)->entries[0];
    gLabPcCurrentMon = slot;
    gLabPcItem = s.pairs2;
    SetMessage(31, 19, "PLACES LEFT");
    LabMailWrite_Open(1);
    ASSERT_NE(gLabMailWriter, nullptr);
    // Three bytes, so that the terminating zero is copied along with the two letters.
    std::memcpy(gLabMailWriter->mail.bytes, "HI", 3);
    Frames(20);
    LabLib_CloseWidget(gLabMailWriter->slot, 0);
    Frames(20);
    // The creature stores the place plus one: place 1 is kept as mail number 2.
    EXPECT_EQ(slot->mon.mailNumber, 2) << "entry 1, the lowest free one";
    EXPECT_EQ(gLabMailUsed[1], 1);
    EXPECT_EQ(gLabMailLists[LAB_MAIL_HELD].entries[1].bytes[117], kMailItem);
    EXPECT_EQ(gLabMailLists[LAB_MAIL_HELD].changed, 1);
    ASSERT_NE(gLabHoldNotice, nullptr);
    EXPECT_EQ(gLabHoldNotice->x, 320) << "the mail screen's place";
    // The holding notice, then the capacity notice with the free places.
    Frames(1, kDlgA);
    Frames(20);
    EXPECT_EQ(gLabHoldNotice, nullptr);
    EXPECT_EQ(Shown(), "PLACES LEFT");
    // Places 0, 1 and 2 are now in use, and 27 free ones make 30 in all.
    EXPECT_EQ(LabMail_CountFree(), 27u);
    EXPECT_EQ(gLabPcHeldMailNotice, 0);
}

TEST_F(LabPcDialogs, TakenMailCanBeErasedIntoTheBag) {
    SetMessage(37, 115, "ERASED INTO #25");
    PutCartridgeMon(0x20, 0, Creature(10, kMailItem));
    Load();
    gLabPcCurrentMon = gLabMonBoxes[0].entries[0];
    TakeItem_Open(kMailItem);
    ASSERT_NE(gLabTakeItem, nullptr);
    EXPECT_EQ(gLabTakeItem->count, 5) << "both mailboxes, the bag, the cartridge's PC, the item box";
    Frames(20);
    Frames(1, kDlgDown);
    Frames(1, kDlgDown);
    // Two steps down from the first row reach row 2, the bag, after the two mailboxes.
    EXPECT_EQ(gLabTakeItem->menu.current, 2);
    Frames(1, kDlgA);
    EXPECT_EQ(gLabTakeItem->asking, 1) << "the bag keeps no message: erase it?";
    Frames(20);
    // Unlike the release question, this one opens on the confirming answer, so A alone erases the
    // message.
    Frames(1, kDlgA);
    Frames(40);
    EXPECT_EQ(gLabTakeItem, nullptr);
    EXPECT_EQ(gLabPcCurrentMon->mon.heldItem, 0);
    bool inBag = false;
    // The whole bag is searched, so the test does not depend on where the item was put.
    for (int i = 0; i < LabStorage_GetItemCount(0); ++i) {
        inBag = inBag || LabStorage_GetItemPair(0, static_cast<std::uint32_t>(i))[0] == kMailItem;
    }
    EXPECT_TRUE(inBag);
    EXPECT_EQ(Shown().rfind("ERASED INTO", 0), 0u) << "the erased mail's message";
}

TEST_F(LabPcDialogs, AnEvolutionAfterAnItemOpensAQuarterSecondLater) {
    PutSaveMon(0, Creature(10));
    PutCartridgeMon(0x20, 0, Creature(11));
    Load();
    // Both sources get the same call, so the only thing that can change the check flag is where
    // the creature lives.
    for (const auto& [source, check] : {std::pair{LAB_SOURCE_SAVE_BOXES, 1u}, std::pair{LAB_SOURCE_PARTY, 0u}}) {
        LabLib_InitWidgets();
        gLabPcCurrentMon = LabPc_GetBox(source, 0)->entries[0];
        int32_t* done = LabPc_OpenEvolution(1);
        EXPECT_EQ(*done, 0);
        ASSERT_NE(gEvoPanel, nullptr);
        EXPECT_EQ(gEvoPanel->firstGenCheck, check) << "game-save creatures are checked";
        ASSERT_NE(gEvoPanel->slot, nullptr);
        EXPECT_EQ(gEvoPanel->slot->counter, -15) << "15 frames at 60 a second";
        // The panel is freed in each pass, so the next open starts without one.
        EvoPanel_Free();
    }
}

TEST_F(LabPcDialogs, AWriterWithoutItsTextEntryDoesNotOpen) {
    PutCartridgeMon(0x20, 0, Creature(10));
    Load();
    gLabPcCurrentMon = gLabMonBoxes[0].entries[0];
    // Room for the writer's record only.
    std::vector<void*> blocks;
    // Takes blocks of the record's size until the pool refuses. Giving one back afterwards lets
    // the writer's own allocation succeed and makes the text entry's allocation the one that
    // fails.
    while (void* block = Pool_AllocSystem(sizeof(LabMailWriter))) {
        blocks.push_back(block);
    }
    ASSERT_FALSE(blocks.empty());
    Pool_FreeSystem(blocks.back());
    blocks.pop_back();
    // Set beforehand, so the final check shows that a failed open does not leave the dialog marked
    // as still running.
    gLabPcDialogDone = 1;
    LabMailWrite_Open(0);
    EXPECT_EQ(gLabMailWriter, nullptr);
    EXPECT_EQ(LabLib_CountBusyWidgets(), 0) << "no window that could never be left";
    EXPECT_EQ(gLabPcDialogDone, 1);
    for (void* block : blocks) {
        Pool_FreeSystem(block);
    }
}

TEST_F(LabPcDialogs, TheListChooserStopsOnShownListsButRefusesThem) {
    Load();
    std::vector<std::pair<std::intptr_t, std::intptr_t>> shown;
    Game::StoragePc::SetSubScreenListenerForTests([&](const char* name, std::intptr_t a, std::intptr_t b) {
        // Other sub-screen calls also reach the listener, so only the one that shows a list is
        // recorded, as a pane and list pair.
        if (std::string(name) == "LabItemScreen_ShowList") {
            shown.emplace_back(a, b);
        }
    });
    // Lists 1 and 2 are the ones already on show, so choosing either has to be refused.
    const std::uint32_t panes[2] = {1, 2};
    ItemListChooser_Open(1, panes, "PC");
    ASSERT_NE(gLabListChooser, nullptr);
    Frames(20);
    Frames(1, kDlgDown);
    EXPECT_EQ(gLabListChooser->selector.current, 1) << "a shown list is not skipped";
    // Drops the sound of the cursor step, so the comparison below sees only what the refused A
    // played.
    Cues().clear();
    Frames(1, kDlgA);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{73});
    Frames(1, kDlgDown);
    Frames(1, kDlgDown);
    Frames(1, kDlgA);
    Frames(20);
    EXPECT_EQ(gLabListChooser, nullptr);
    // Two more steps lead from 1 to 3. The single entry also proves that the refused A showed
    // nothing.
    EXPECT_EQ(shown, (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{1, 3}}));
    EXPECT_EQ(gLabPcDialogDone, 1);
    // The listener refers to the local vector, so it is removed before the vector is destroyed.
    Game::StoragePc::SetSubScreenListenerForTests(nullptr);
}

}  // namespace
}  // namespace KorvaneTest
