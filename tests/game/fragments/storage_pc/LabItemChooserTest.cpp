// The item and creature chooser, the item-use prompts on it and the creature list's menu, over the
// list screen with the real Lab widgets, synthetic item, machine and species tables and item lists
// written straight into the loaded item storage.

#include "ListScreenFixture.h"

#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabItemChooser.h"
#include "game/fragments/storage_pc/LabListMenu.h"
#include "game/fragments/storage_pc/LabMoveDest.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Second numbering: machine slot 0 is item 191 and teaches move 15, which kLearner learns.
constexpr std::uint8_t kMachineItem = 191;
constexpr std::uint8_t kMachineMove = 15;
constexpr std::uint8_t kLearner = 37;
// The ids of single filter bits in the second numbering: the PP raiser (0x0200), an evolution item
// (0x0400) and the evolution item of kind 4 (0x1000).
constexpr std::uint8_t kPpRaiser = 62;
constexpr std::uint8_t kEvolutionItem = 8;
constexpr std::uint8_t kKind4Item = 23;
constexpr std::uint8_t kEverstone = 112;

using Pairs = std::vector<std::pair<int, int>>;

// Each test builds on the table entries the constructor writes, and the destructor clears them
// again. The usual order is StartWith to get a current creature, SetList to fill the item lists,
// then the chooser or menu. The lists need a loaded gLabItemStore, so SetList comes after Start.
class LabChooserTest : public LabListScreenTest {
  protected:
    LabChooserTest() {
        gLabMachineItems[0] = kMachineItem;
        gMachineMovesGen2[0] = kMachineMove;
        // Species and move tables are indexed by id minus one. Bit 0 of machine byte 0 stands for
        // machine slot 0, so this one bit lets kLearner learn kMachineMove.
        gSpeciesData[kLearner - 1].machines[0] = 0x01;
        // Entry 0 is move 1, the first move in the creatures that the item-use tests build.
        gMoveData[0].pp = 35;
    }
    ~LabChooserTest() override {
        // The tables are globals and outlive the fixture, so whole arrays are cleared, not just
        // the entries set above. gListItemPosition is included because the ordering test fills it.
        std::memset(gLabMachineItems, 0, sizeof gLabMachineItems);
        std::memset(gMachineMovesGen2, 0, sizeof gMachineMovesGen2);
        std::memset(gSpeciesData, 0, sizeof gSpeciesData);
        std::memset(gMoveData, 0, sizeof gMoveData);
        std::memset(gListItemPosition, 0, sizeof gListItemPosition);
    }
    // The list's pairs replaced by these.
    static void SetList(std::uint32_t list, const Pairs& pairs) {
        // List 0 keeps its count in bagTotal, and the other lists have a count field of their own.
        // Any number above 2 ends up at count3.
        std::uint8_t* count = list == 0   ? &gLabItemStore->bagTotal
                              : list == 1 ? &gLabItemStore->count1
                              : list == 2 ? &gLabItemStore->count2
                                          : &gLabItemStore->count3;
        *count = static_cast<std::uint8_t>(pairs.size());
        // A pair is two bytes, id then count. An empty vector skips this loop and only sets the
        // count to 0, so older pairs stay in memory behind the count.
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            std::uint8_t* p = LabStorage_GetItemPair(list, static_cast<std::uint32_t>(i));
            p[0] = static_cast<std::uint8_t>(pairs[i].first);
            p[1] = static_cast<std::uint8_t>(pairs[i].second);
        }
    }
    // The ids the chooser lists, in its order.
    static std::vector<int> Listed() {
        std::vector<int> ids;
        // The bound is the dialog's own count, not the widget's row count: an empty chooser still
        // has one blank row, which must not be read as an item. Each entry points to a pair, so
        // its first byte is the id.
        for (std::int16_t i = 0; i < gLabItemDialog->count; ++i) {
            ids.push_back(static_cast<const std::uint8_t*>(gLabItemDialog->chooser->entries[i])[0]);
        }
        return ids;
    }
    // The chooser of the mode open on the current creature and taking input.
    void OpenChooser(std::uint32_t mode) {
        // Twenty frames let the opening finish, which the state check confirms. The cues are
        // cleared last so that a test sees just the cues its own input causes. A failed ASSERT in
        // this helper returns from the helper alone, and the calling test runs on.
        LabItemChooser_Open(mode);
        ASSERT_NE(gLabItemDialog, nullptr);
        Frames(20);
        ASSERT_EQ(gLabWidgets[gLabItemDialog->slot].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
        Cues().clear();
    }
    // The one creature of the party, current.
    void StartWith(const MonRecord& mon) {
        // The record goes in before Start, because the list is expected to hold it straight
        // afterwards. Tests that need another species, item or flag later write it through
        // gLabPcCurrentMon.
        PutCartridgeMon(0x20, 0, mon);
        Start();
        ASSERT_EQ(gLabListCount, 1);
        gLabPcCurrentMon = gLabListEntries[0];
    }
    static LabWidgetSlot& Slot(std::uint8_t slot) { return gLabWidgets[slot]; }
    // The mail screen's chooser lists (modes 3..5), as if it had started.
    void MakeMailChoosers() { LabPc_InitMailChoosers(mPool, &mMailChoosers[0], &mMailChoosers[1], &mMailChoosers[2]); }
    // These are handed over by address, so they are members that last as long as the test rather
    // than locals of MakeMailChoosers.
    LabChooserList mMailChoosers[3] = {};
};

struct ListsCase {
    std::uint8_t game;
    std::uint32_t mode;
    std::vector<int> listed;
};

// For game 5 both modes take lists 0 to 2 and leave out list 3, so 184 is missing. For game 1 the
// stationery mode takes all four lists, while the hold mode takes list 2 alone and gives {183, 4}.
// Stationery drops the ordinary items 3 and 4 in both games.
TEST_F(LabChooserTest, EachModeListsItsListsByGeneration) {
    // Mail 181..184, one in each list; ordinary items 3 and 4 in lists 0 and 2.
    const ListsCase cases[] = {
        {5, LAB_CHOOSER_STATIONERY, {181, 182, 183}},
        {1, LAB_CHOOSER_STATIONERY, {181, 182, 183, 184}},
        {1, LAB_CHOOSER_HOLD, {183, 4}},
        {5, LAB_CHOOSER_HOLD, {181, 3, 182, 183, 4}},
    };
    StartWith(Creature(20));
    MakeMailChoosers();
    for (const ListsCase& c : cases) {
        // The game is chosen before the chooser opens, since the same stored lists give different
        // rows for games 1 and 5.
        UseGame(c.game);
        SetList(0, {{181, 1}, {3, 1}});
        SetList(1, {{182, 1}});
        SetList(2, {{183, 1}, {4, 1}});
        SetList(3, {{184, 1}});
        LabItemChooser_Open(c.mode);
        ASSERT_NE(gLabItemDialog, nullptr);
        EXPECT_EQ(Listed(), c.listed) << "game " << int{c.game} << " mode " << c.mode;
        // The chooser is ended directly, without input or frames. The dialogs and widgets are then
        // reset so that the next case opens from the same start.
        LabItemChooser_Closed();
        LabPcDialogs_ResetForTests();
        LabLib_InitWidgets();
    }
}

TEST_F(LabChooserTest, ItemsGoByListOrderThenByStoragePlace) {
    StartWith(Creature(20));
    MakeMailChoosers();
    UseGame(5);
    // 183 comes first by the list order; the two 182 keep list 1 before list 2.
    gListItemPosition[183 - 1] = 1;
    // Positions are indexed by id minus one and the smaller goes first: 183 has 1, both 182 have 5
    // and 181 has 9. So 181 comes last although it is the first item of list 0.
    gListItemPosition[182 - 1] = 5;
    gListItemPosition[181 - 1] = 9;
    SetList(0, {{181, 1}});
    SetList(1, {{182, 1}});
    SetList(2, {{182, 2}, {183, 1}});
    LabItemChooser_Open(LAB_CHOOSER_STATIONERY);
    ASSERT_NE(gLabItemDialog, nullptr);
    EXPECT_EQ(Listed(), (std::vector<int>{183, 182, 182, 181}));
    // The ids cannot tell the two 182 rows apart, so the address is compared. It also shows that
    // an entry points into the item storage itself and is no copy of the pair.
    EXPECT_EQ(static_cast<const std::uint8_t*>(gLabItemDialog->chooser->entries[1]), LabStorage_GetItemPair(1, 0));
}

TEST_F(LabChooserTest, AnEmptyChooserHasOneBlankRowThatRefusesA) {
    StartWith(Creature(20));
    // List 3 is left as it is, because the hold mode does not list it for either game tried in
    // EachModeListsItsListsByGeneration.
    SetList(0, {});
    SetList(1, {});
    SetList(2, {});
    OpenChooser(LAB_CHOOSER_HOLD);
    EXPECT_EQ(gLabItemDialog->count, 0);
    // The dialog counts no items while the widget still has one row, so the cursor has a place to
    // stand. A on that row must not be taken as a choice.
    EXPECT_EQ(gLabItemDialog->chooser->list.count, 1);
    Frames(1, kListA);
    // The whole cue list is compared, so A gives the refusal cue 73 and nothing else. B then
    // closes the chooser, which clears the dialog pointer, signals the end and gives the focus
    // back.
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{73}));
    Frames(1, kListB);
    Frames(20);
    EXPECT_EQ(gLabItemDialog, nullptr);
    EXPECT_EQ(gLabPcDialogDone, 1);
    EXPECT_EQ(gLabPcScreenFocus, 1);
}

struct HoldCase {
    std::uint8_t species;
    bool egg;
    std::uint8_t item;
    std::uint8_t state;
};

// Item 163 is marked for species 25 but not for 26, and item 105 for 83 but not for 84. Item 118
// counts for two species, 104 and 105. The last case sets the egg flag, and the row state for mail
// 181 becomes greyed.
TEST_F(LabChooserTest, HeldItemsForOneSpeciesAreMarkedOnlyForItAndMailIsGreyedForAnEgg) {
    const HoldCase cases[] = {
        {25, false, 163, LAB_CHOOSER_ROW_USABLE}, {26, false, 163, LAB_CHOOSER_ROW_NORMAL},
        {104, false, 118, LAB_CHOOSER_ROW_USABLE}, {105, false, 118, LAB_CHOOSER_ROW_USABLE},
        {83, false, 105, LAB_CHOOSER_ROW_USABLE}, {84, false, 105, LAB_CHOOSER_ROW_NORMAL},
        {20, true, 181, LAB_CHOOSER_ROW_GREYED},
    };
    PutSaveMon(0, Creature(20));
    Start();
    ListAll();
    UseGame(5);
    for (const HoldCase& c : cases) {
        gLabPcCurrentMon = gLabListEntries[0];
        // Species and egg flag are rewritten in the listed record before each opening. The row
        // states are read right after LabItemChooser_Open with no frame in between, so opening has
        // to work them out.
        gLabPcCurrentMon->mon.species = c.species;
        gLabPcCurrentMon->mon.flags = c.egg ? 0x01 : 0x00;
        SetList(0, {{c.item, 1}});
        SetList(1, {});
        SetList(2, {});
        LabItemChooser_Open(LAB_CHOOSER_HOLD);
        ASSERT_NE(gLabItemDialog, nullptr);
        // With a single row, rowState[0] is certain to belong to the item of the case.
        ASSERT_EQ(gLabItemDialog->count, 1);
        EXPECT_EQ(gLabItemDialog->rowState[0], c.state) << "item " << int{c.item} << " species " << int{c.species};
        LabItemChooser_Closed();
        LabLib_InitWidgets();
    }
}

// ---- The item-use chain ---------------------------------------------------------------------------

class LabItemUseTest : public LabChooserTest {
  protected:
    // The chooser on the current creature with one item, A on it.
    void UseItem(std::uint8_t item, std::uint32_t mode = LAB_CHOOSER_USE_ON_CURRENT) {
        // The item is the only one in lists 0 to 2, so it stands on the first row and A picks it
        // without moving the cursor. Game 5 selects the second numbering, in which the item
        // constants above are given.
        UseGame(5);
        SetList(0, {});
        SetList(1, {{item, 1}});
        SetList(2, {});
        OpenChooser(mode);
        ASSERT_EQ(gLabItemDialog->count, 1);
        Frames(1, kListA);
    }
    static std::int16_t WidgetY(std::uint8_t slot) { return gLabWidgets[slot].target.y; }
};

TEST_F(LabItemUseTest, AMachineOnThreeMovesAsksAtOnceAndOnFourAfterTheMoveToReplace) {
    // Moves 1, 2 and 3 leave the fourth slot empty and do not include move 15. Nothing has to be
    // forgotten, so no move list opens and the question comes at once.
    StartWith(Creature(kLearner, 0, {1, 2, 3}));
    UseItem(kMachineItem);
    EXPECT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_CONFIRM);
    EXPECT_EQ(gLabItemDialog->moveSlot, LAB_WIDGET_NONE);
    ASSERT_NE(gLabItemDialog->yesNoSlot, LAB_WIDGET_NONE);
    EXPECT_EQ(WidgetY(gLabItemDialog->yesNoSlot), 131);
    EXPECT_EQ(Slot(gLabItemDialog->slot).updateOn, 0u) << "the chooser waits for the answer";
}

TEST_F(LabItemUseTest, AMachineOnFourMovesAsksForTheMoveFirstAndTheAnswerStandsLower) {
    StartWith(Creature(kLearner, 0, {1, 2, 3, 4}));
    UseItem(kMachineItem);
    EXPECT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_PICK_REPLACED_MOVE);
    ASSERT_NE(gLabItemDialog->moveSlot, LAB_WIDGET_NONE);
    EXPECT_EQ(gLabItemDialog->yesNoSlot, LAB_WIDGET_NONE);
    // The move list gets ten frames to open before it receives input. Down then goes from move 0
    // to move 1, and A stores that index in gLabPcMoveIndex before the question appears.
    Frames(10);
    Frames(1, kListDown);
    Frames(1, kListA);
    EXPECT_EQ(gLabPcMoveIndex, 1);
    EXPECT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_CONFIRM_REPLACE);
    ASSERT_NE(gLabItemDialog->yesNoSlot, LAB_WIDGET_NONE);
    EXPECT_EQ(WidgetY(gLabItemDialog->yesNoSlot), 354);
    // No: back to the move list to choose again.
    Frames(10);
    // B answers the yes/no with no. The move list stayed in its slot during the question, and its
    // updateOn returning to 1 shows that it takes input again.
    Frames(1, kListB);
    Frames(20);
    EXPECT_EQ(gLabItemDialog->yesNoSlot, LAB_WIDGET_NONE);
    EXPECT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_PICK_REPLACED_MOVE);
    EXPECT_EQ(Slot(gLabItemDialog->moveSlot).updateOn, 1u);
}

// The chooser's closing clears gLabItemDialog, while the yes/no closes in the same frame from a
// later slot. An answer fetched only at that later point would find no record. The slot order is
// asserted first so that the test really runs through this order.
TEST_F(LabItemUseTest, YesClosesTheChooserAndTheAnswerIsReadBeforeTheRecordGoes) {
    StartWith(Creature(kLearner, 0, {1, 2, 3}));
    UseItem(kMachineItem);
    ASSERT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_CONFIRM);
    Frames(10);
    // Yes: the chooser and the yes/no close in the same frame; the chooser's slot closes first.
    ASSERT_LT(gLabItemDialog->slot, gLabItemDialog->yesNoSlot);
    Frames(1, kListA);
    Frames(20);
    EXPECT_EQ(gLabItemDialog, nullptr);
    EXPECT_EQ(gLabTransition.kind, 20) << "the move is taught";
    EXPECT_EQ(gLabPcDialogDone, 0) << "the teaching signals the end";
}

TEST_F(LabItemUseTest, APpRaiserOnAThriceRaisedMoveIsRefusedAndTheListStays) {
    MonRecord mon = Creature(kLearner, 0, {1, 2});
    // The top two bits of a PP byte count the raises and the lower six hold the PP. 0xC0 | 10 is
    // therefore three raises, the most that fit, with 10 PP left.
    mon.pp[0] = 0xC0 | 10;
    StartWith(mon);
    SetMessage(37, 97, "FULL");
    UseItem(kPpRaiser);
    ASSERT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_PICK_RAISED_MOVE);
    Frames(10);
    // Clearing after the move list has opened makes the first cue the answer to A, not a sound of
    // the opening.
    Cues().clear();
    Frames(1, kListA);
    EXPECT_EQ(Cues().front(), 73);
    EXPECT_EQ(Shown(), "FULL");
    EXPECT_NE(gLabItemDialog->moveSlot, LAB_WIDGET_NONE);
    EXPECT_EQ(gLabItemDialog->yesNoSlot, LAB_WIDGET_NONE);
}

struct RefusalCase {
    std::uint8_t item;
    std::uint8_t held;
    std::uint8_t flags;
    // An empty string means that no refusal is expected and the question opens instead.
    const char* shown;
};

// A held kEverstone stops both items. Flag 0x02 stops just the kind 4 item, so the last case, the
// other evolution item with the same flag, goes on to the question.
TEST_F(LabItemUseTest, EvolutionItemsAreRefusedBeforeAnyQuestion) {
    StartWith(Creature(kLearner));
    SetMessage(37, 99, "HOLDS STONE");
    SetMessage(37, 101, "WILL NOT");
    const RefusalCase cases[] = {
        {kEvolutionItem, kEverstone, 0x00, "HOLDS STONE"},
        {kKind4Item, kEverstone, 0x00, "HOLDS STONE"},
        {kKind4Item, 0, 0x02, "WILL NOT"},
        {kEvolutionItem, 0, 0x02, ""},
    };
    UseGame(5);
    for (const RefusalCase& c : cases) {
        gLabPcCurrentMon->mon.heldItem = c.held;
        gLabPcCurrentMon->mon.flags = c.flags;
        SetList(1, {{c.item, 1}});
        LabItemChooser_Open(LAB_CHOOSER_USE_ON_CURRENT);
        ASSERT_NE(gLabItemDialog, nullptr);
        // The check reads the chosen item from gLabPcItem. Setting it by hand and calling
        // LabItemUse_Check takes the place of pressing A on the row, so no frames are needed.
        gLabPcItem = LabStorage_GetItemPair(1, 0);
        LabItemUse_Check();
        EXPECT_EQ(Shown(), c.shown) << "item " << int{c.item};
        // Message and question exclude each other: the yes/no exists exactly when the expected
        // text is empty.
        EXPECT_EQ(gLabItemDialog->yesNoSlot != LAB_WIDGET_NONE, std::string(c.shown).empty());
        // Without this reset the text of one case would still be on the panel when the last case
        // expects an empty one.
        MsgPanel_ResetForTests();
        LabItemChooser_ResetForTests();
        LabLib_InitWidgets();
    }
}

TEST_F(LabItemUseTest, BackingOutOfTheMoveListInModeZeroReturnsToTheCreaturePick) {
    // Both moves still have room for a raise, so the creature is accepted as a target and the move
    // list can open.
    MonRecord mon = Creature(kLearner, 0, {1, 2});
    StartWith(mon);
    UseItem(kPpRaiser, LAB_CHOOSER_USE);
    ASSERT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_PICK_CREATURE);
    Frames(3);
    ASSERT_EQ(gLabListMode, static_cast<std::uint32_t>(LAB_LIST_ITEM_TARGET)) << "the chooser hid for the pick";
    EXPECT_EQ(Slot(gLabItemDialog->slot).contentOn, 0u);
    Frames(1, kListA);
    // Picking the creature first leaves a result in pendingItemResult. The use chain picks it up
    // in the following frames, which is why the new step is checked three frames later.
    EXPECT_EQ(gLabListScreen->pendingItemResult, 1);
    Frames(3);
    ASSERT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_PICK_RAISED_MOVE);
    ASSERT_EQ(gLabListMode, static_cast<std::uint32_t>(LAB_LIST_BROWSE));
    Frames(10);
    Frames(1, kListB);
    Frames(20);
    EXPECT_EQ(gLabItemDialog->moveSlot, LAB_WIDGET_NONE);
    // In this mode the step before the move list was the creature pick, so B goes back one step
    // only. The dialog stays alive and the list screen returns from browsing to target picking.
    EXPECT_EQ(gLabItemDialog->useStep, LAB_ITEM_USE_PICK_CREATURE);
    EXPECT_EQ(gLabListMode, static_cast<std::uint32_t>(LAB_LIST_ITEM_TARGET)) << "not back to the item list";
}

// ---- The creature menu ----------------------------------------------------------------------------

struct MenuCase {
    const char* what;
    std::uint8_t held;
    bool egg;
    std::vector<int> disabled;
};

// The numbers are option indexes. Without an item 6, 7 and 8 are off, an ordinary item frees 6 and
// 7, and 8 needs held mail. An egg keeps 0, 2 and 3.
TEST_F(LabChooserTest, TheMenuDisablesWhatTheCreatureCannotDo) {
    const MenuCase cases[] = {
        {"no item", 0, false, {6, 7, 8}},
        {"an item", 4, false, {8}},
        {"mail", 181, false, {}},
        {"an egg", 0, true, {1, 4, 5, 6, 7, 8}},
    };
    StartWith(Creature(20));
    for (const MenuCase& c : cases) {
        gLabPcCurrentMon->mon.heldItem = c.held;
        gLabPcCurrentMon->mon.flags = c.egg ? 0x01 : 0x00;
        LabListMenu_Open(20, 147);
        ASSERT_NE(gLabListMenu, nullptr);
        std::vector<int> disabled;
        // Collecting the indexes lets a failure print the whole set of disabled options instead of
        // one wrong flag.
        for (int i = 0; i < LAB_LIST_MENU_OPTIONS; ++i) {
            if (gLabListMenu->disabled[i] != 0) {
                disabled.push_back(i);
            }
        }
        EXPECT_EQ(disabled, c.disabled) << c.what;
        if (c.egg) {
            EXPECT_EQ(gLabListMenu->species, LAB_LIST_EGGS) << "all eggs are grouped";
        }
        LabListMenu_ResetForTests();
        LabLib_InitWidgets();
    }
}

TEST_F(LabChooserTest, TheMenuReopensOnTheLastOptionOrTheNextEnabledOne) {
    StartWith(Creature(20));
    // Option 3 is enabled and opens again. Without a held item 6, 7 and 8 are all disabled, so the
    // search from 6 runs past the end and wraps round to 0.
    for (const auto& [last, opened] : {std::pair{3, 3}, std::pair{6, 0}}) {
        gLabListMenuLast = last;
        LabListMenu_Open(20, 147);
        ASSERT_NE(gLabListMenu, nullptr);
        EXPECT_EQ(gLabListMenu->selector.current, opened) << "last " << last;
        LabListMenu_ResetForTests();
        LabLib_InitWidgets();
    }
}

TEST_F(LabChooserTest, HoldingWhileHoldingSomethingShowsTheNoticeAndKeepsTheMenu) {
    StartWith(Creature(20, 4));
    SetMessage(37, 102, "ALREADY");
    // Setting the remembered option makes the menu open on it, which saves moving the cursor
    // there.
    gLabListMenuLast = LAB_MENU_HOLD_ITEM;
    LabListMenu_Open(20, 147);
    Frames(20);
    Frames(1, kListA);
    EXPECT_EQ(Shown(), "ALREADY");
    EXPECT_EQ(gLabItemDialog, nullptr);
    // Dismissed: the menu takes the input again on the same option.
    Frames(20);
    // This second A only dismisses the notice. If it reached the menu as well, the hold action
    // would start once more.
    Frames(1, kListA);
    Frames(30);
    ASSERT_NE(gLabListMenu, nullptr);
    EXPECT_EQ(gLabWidgets[gLabListMenu->slot].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
    EXPECT_EQ(gLabWidgets[gLabListMenu->slot].updateOn, 1u);
    EXPECT_EQ(gLabListMenu->selector.current, LAB_MENU_HOLD_ITEM);
}

struct ActionCase {
    int option;
    std::uint8_t held;
    // Asked right after the frame of the key press, so the dialog must exist before the menu has
    // finished closing.
    std::function<bool()> opened;
    // The swap hands the input back to the list to pick the partner.
    std::int32_t done = 0;
};

TEST_F(LabChooserTest, TheMenuHandsEachActionToItsDialog) {
    const ActionCase cases[] = {
        {LAB_MENU_MOVE, 0, [] { return gLabMoveDest != nullptr; }},
        {LAB_MENU_USE_ITEM, 0,
         [] { return gLabItemDialog != nullptr && gLabItemDialog->mode == LAB_CHOOSER_USE_ON_CURRENT; }},
        {LAB_MENU_HOLD_ITEM, 0, [] { return gLabItemDialog != nullptr && gLabItemDialog->mode == LAB_CHOOSER_HOLD; }},
        {LAB_MENU_SWAP_ITEMS, 4,
         [] { return gLabSwapItems != nullptr && gLabListView == 3; }, 1},
        {LAB_MENU_READ_MAIL, kMailItem, [] { return gLabReadMail != nullptr; }},
    };
    PutCartridgeMon(0x20, 0, Creature(20));
    PutSaveMon(0, Creature(21));
    Start();
    ListAll();
    SetList(1, {{4, 1}});
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.option);
        gLabPcCurrentMon = gLabListEntries[0];
        gLabPcCurrentMon->mon.heldItem = c.held;
        gLabListMenuLast = c.option;
        LabListMenu_Open(20, 147);
        Frames(20);
        // Guards the case itself: a disabled option would open the menu elsewhere and A would
        // start another action. For that reason the swap case holds item 4 and the reading case
        // holds mail.
        ASSERT_EQ(gLabListMenu->selector.current, c.option);
        Frames(1, kListA);
        EXPECT_TRUE(c.opened());
        Frames(20);
        EXPECT_EQ(gLabListMenu, nullptr);
        EXPECT_EQ(gLabListMenuLast, c.option);
        // The dialogs that opened keep the end signal at 0. The swap is the exception with 1,
        // since the partner is picked on the list.
        EXPECT_EQ(gLabPcDialogDone, c.done);
        LabItemChooser_ResetForTests();
        LabListMenu_ResetForTests();
        gLabMoveDest = nullptr;
        LabLib_InitWidgets();
    }
}

// A dialog without room does not open: the input goes back to the list once the menu has closed,
// through each of the menu's ways to a dialog.
TEST_F(LabChooserTest, AnActionWhoseDialogHasNoRoomHandsTheInputBack) {
    const std::pair<int, std::uint8_t> actions[] = {{LAB_MENU_MOVE, 0},
                                                    {LAB_MENU_USE_ITEM, 0},
                                                    {LAB_MENU_HOLD_ITEM, 0},
                                                    {LAB_MENU_SWAP_ITEMS, 4},
                                                    {LAB_MENU_READ_MAIL, kMailItem}};
    PutCartridgeMon(0x20, 0, Creature(20));
    Start();
    ListAll();
    // The held items again make each option enabled. No reset is needed between rounds, because
    // each one must end with the menu closed and no dialog open.
    for (const auto& [option, held] : actions) {
        SCOPED_TRACE(option);
        gLabPcCurrentMon = gLabListEntries[0];
        gLabPcCurrentMon->mon.heldItem = held;
        gLabListMenuLast = option;
        LabListMenu_Open(20, 147);
        Frames(20);
        PressAWithoutRoom();
        EXPECT_EQ(gLabListMenu, nullptr);
        EXPECT_EQ(gLabItemDialog, nullptr);
        EXPECT_EQ(gLabSwapItems, nullptr);
        EXPECT_EQ(gLabReadMail, nullptr);
        EXPECT_EQ(gLabMoveDest, nullptr);
        EXPECT_EQ(gLabPcDialogDone, 1) << "the list takes the input again";
    }
}

} // namespace
} // namespace KorvaneTest
