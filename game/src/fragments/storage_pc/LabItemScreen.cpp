// The storage PC's item arrange screen.
//
//   1. Start, leaving, showing a list
//   2. Pairs, pockets and the rules
//   3. Operations: move, reorder, swap and their end
//   4. Input
//   5. Drawing

#include "game/fragments/storage_pc/LabItemScreen.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Set by LabItemScreen_Init and cleared by LabItemScreen_OnExit. The exported functions that can
// be called outside that time test it before they use S().
LabItemScreen* gLabItemScreen;

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('A', 'R', 'R', 'I');
constexpr std::int32_t kTexts = 33;
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kL = 0x0020;
constexpr std::uint16_t kR = 0x0010;
constexpr std::uint16_t kCLeft = 0x0002;
constexpr std::uint16_t kCRight = 0x0001;
constexpr std::uint16_t kMenuDirections = 12;
constexpr std::uint16_t kPaneDirections = 3852;
constexpr std::int32_t kRowHeight = 27;
constexpr std::int32_t kRows = LAB_ITEM_SCREEN_ROWS;
constexpr std::uint8_t kGrey[3] = {150, 150, 150};
constexpr std::uint8_t kBright[3] = {255, 255, 255};
constexpr std::uint32_t kFillCycle = 0x300000u;

constexpr std::int16_t kLayout[LAB_TWO_PANE_VALUES] = {
    44,  373, 553, 76,  44,  72,  242, 296, 49,  105, 229, 255, 355, 72,  242, 296, 360, 105, 229,
    255, 52,  108, 223, 17,  52,  340, 223, 17,  363, 108, 223, 17,  363, 340, 223, 17,  289, 72,
    63,  38,  52,  125, 223, 26,  363, 125, 223, 26,  251, 79,  363, 79,  61,  112, 256, 112, 372,
    112, 567, 112, 136, 112, 154, 112, 154, 344, 174, 344, 447, 112, 465, 112, 465, 344, 485, 344};

// Band colours by pocket section (items, balls, machines, key items): bright, dim, marked.
constexpr std::uint16_t kBands[4][3] = {
    {0x09A9, 0x39CF, 0x2AFF}, {0x0355, 0x0295, 0x45A1}, {0x8AD1, 0x5A0D, 0xAC11}, {0x9157, 0x618F, 0xD325}};
// Name colours of the sections.
constexpr std::uint8_t kSectionColours[4][3] = {{160, 190, 255}, {150, 255, 100}, {255, 200, 100}, {255, 140, 210}};

// Does not test the pointer, so the helpers built on it may run only while the screen exists.
LabItemScreen& S() {
    return *gLabItemScreen;
}

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

const char* T(std::int32_t index) {
    return LabPc_Message(kTexts, index);
}

std::uint8_t Other(std::uint8_t side) {
    return side != 0 ? 0 : 1;
}

bool Gen1() {
    return LabLib_IsGen1Cartridge() != 0;
}

// Just list 0 is divided into pockets, and not with a first-numbering cartridge. The pocket starts
// and counts of the store are used only for a list that passes this test.
bool Pocketed(std::int32_t list) {
    return list == 0 && !Gen1();
}

std::uint32_t ListOf(std::uint32_t pane) {
    return static_cast<std::uint32_t>(S().list[pane]);
}

std::uint8_t CountOf(std::uint32_t pane) {
    return LabStorage_GetItemCount(ListOf(pane));
}

// A and B are taken only while both lists are at rest, so that a press cannot act on a row that is
// still scrolling.
bool BothIdle() {
    return LabPc_IsListIdle(&S().paneList[0]) != 0 && LabPc_IsListIdle(&S().paneList[1]) != 0;
}

std::uint8_t* PairIn(std::uint32_t pane, std::int32_t index) {
    // The count is read afresh on each call. A cursor on the extra row behind the last pair, as
    // happens with a gap open, gives null.
    if (index < 0 || index >= CountOf(pane)) {
        return nullptr;
    }
    return LabStorage_GetItemPair(ListOf(pane), static_cast<std::uint32_t>(index));
}

std::uint8_t* Current() {
    return LabItemScreen_PairAt(1, S().side);
}

std::uint8_t* OtherCurrent() {
    return LabItemScreen_PairAt(1, Other(S().side));
}

// A missing pair counts as the items section, so comparing null with an ordinary item in
// SameSection gives true. Callers that need a real pair test for null themselves.
std::uint32_t Section(const std::uint8_t* pair) {
    return pair != nullptr ? LabItemScreen_SectionOf(pair) : std::uint32_t{LAB_POCKET_ITEMS};
}

bool SameSection(const std::uint8_t* a, const std::uint8_t* b) {
    return Section(a) == Section(b);
}

void Refuse(std::int32_t message) {
    LabPc_Refuse(T(message), &S().blocked);
}

// Brings the cursor and scroll of a pane back into range after its number of pairs has changed.
void Normalise(std::uint32_t pane) {
    LabList& list = S().paneList[pane];
    LabLib_ListSetCount(&list, CountOf(pane), kRows);
    LabLib_ListClampScroll(&list);
}

void InitList(std::uint32_t pane) {
    LabItemScreen& s = S();
    const auto repeat = LabTwoPane_RowRepeatSpeed();
    // The direction mask depends on menuFocus, so that field has to be set before this is called.
    LabLib_ListInit(&s.paneList[pane], CountOf(pane), kRows, 125, kRowHeight, 14, repeat, 43, 43,
                    s.menuFocus != 0 ? kMenuDirections : kPaneDirections, 70);
}

void MarkChanged(std::uint32_t pane) {
    if (gLabItemStore != nullptr) {
        gLabItemStore->changed[ListOf(pane)] = 1;
    }
}

// The two lists are the game save's two boxes, which never exchange.
bool BothBoxes() {
    // Lists 2 and 3 are those boxes, and either pane may hold either one.
    const LabItemScreen& s = S();
    return (s.list[0] == 2 && s.list[1] == 3) || (s.list[0] == 3 && s.list[1] == 2);
}

// ---- 3. Operations ------------------------------------------------------------------------------

LabItemTransfer* NewTransfer() {
    auto* t = static_cast<LabItemTransfer*>(Pool_AllocSystem(sizeof(LabItemTransfer)));
    // The block is zeroed, so fields that an operation does not fill in read as 0. When the pool
    // has no room the result is null, and each caller gives up without starting an animation.
    if (t != nullptr) {
        std::memset(t, 0, sizeof *t);
    }
    return t;
}

std::uint8_t CursorRow(std::uint32_t pane) {
    const LabList& list = S().paneList[pane];
    return LabPc_VisibleRow(&list, list.selected, kRows);
}

// Starts an animation. The target is stored first because LabItemScreen_FinishTransfer later takes
// the transfer from gLabTransition. While framesLeft is nonzero, LabItemScreen_Update reads no
// input.
void Launch(LabItemTransfer* t, void (*start)()) {
    gLabTransition.framesLeft = 0;
    gLabTransition.target = t;
    Sound_PlayCue(93);
    Sound_PlayCue(99);
    start();
}

// A swap can bring a machine into the bag at the row of the one it took out; machines must stay in
// id order there (the write-back files them by their slot), so the machine section is put back in
// order and the pane's cursor follows the swapped pair.
void ReorderBagMachines(std::uint32_t pane) {
    LabItemStore* store = gLabItemStore;
    LabItemScreen& s = S();
    if (store == nullptr || !Pocketed(s.list[pane])) {
        return;
    }
    const std::uint32_t first = store->pocketStart[LAB_POCKET_MACHINES];
    const std::uint32_t n = store->pocketCount[LAB_POCKET_MACHINES];
    const std::int32_t cursor = s.paneList[pane].selected;
    // A cursor outside the machine section means that the swapped pair is no machine, and the bag
    // is left as it is.
    if (cursor < static_cast<std::int32_t>(first) || cursor >= static_cast<std::int32_t>(first + n)) {
        return;
    }
    // Copied out first, because the next move overwrites this pair.
    std::uint8_t moved[2] = {store->bagPairs[cursor][0], store->bagPairs[cursor][1]};
    // Closes the hole left by the pair. With machines in rows 10..13 and the cursor on 11, the two
    // pairs in rows 12 and 13 move up.
    std::memmove(store->bagPairs[cursor], store->bagPairs[cursor + 1], 2u * (first + n - 1 - cursor));
    std::uint32_t at = first;
    // Searches the n - 1 remaining machines. With equal ids the moved pair goes behind those
    // already there.
    while (at < first + n - 1 && store->bagPairs[at][0] <= moved[0]) {
        ++at;
    }
    // Opens a hole again at the found row, shifting the pairs from there to the end of the section
    // down by one.
    std::memmove(store->bagPairs[at + 1], store->bagPairs[at], 2u * (first + n - 1 - at));
    store->bagPairs[at][0] = moved[0];
    store->bagPairs[at][1] = moved[1];
    LabLib_ListSetCursor(&s.paneList[pane], s.paneList[pane].top, static_cast<std::int16_t>(at));
}

// ---- 4. Input -----------------------------------------------------------------------------------

void CommandMove() {
    // Checks a move in a fixed order, so the first reason that applies picks the message: no item,
    // two boxes that do not exchange, a box that does not go with the cartridge, a kept item, and
    // last no room.
    LabItemScreen& s = S();
    const std::int32_t own = s.list[s.side];
    const std::int32_t destination = s.list[Other(s.side)];
    std::uint8_t* pair = Current();
    if (pair == nullptr) {
        Refuse(5);
    } else if (BothBoxes()) {
        Refuse(16);
    } else if (Gen1() && destination == 2) {
        // List 2 can be neither end of a move with a first-numbering cartridge, and list 3 can be
        // neither end with another one.
        Refuse(12);
    } else if (!Gen1() && destination == 3) {
        Refuse(13);
    } else if (Gen1() && own == 2) {
        Refuse(14);
    } else if (!Gen1() && own == 3) {
        Refuse(15);
    } else if (LabItemScreen_IsBound() != 0) {
        Refuse(9);
    } else {
        const std::uint16_t room = LabStorage_GetRoom(pair[0], pair[1], static_cast<std::uint32_t>(destination));
        if (room == 0) {
            Refuse(8);
        } else if (pair[1] == 1) {
            // A single unit needs no quantity chooser, but the chosen amount still has to be set,
            // because LabItemScreen_FinishTransfer inserts that many.
            gLabQtyChosen = 1;
            LabItemScreen_BeginMove();
        } else {
            Sound_PlayCue(71);
            // The chooser takes its limit in one byte. Room for 300 is passed as 255; a bare cast
            // would give 44.
            QtyChooser_Open(s.side, s.paneList[s.side].cursorY, static_cast<std::uint8_t>(std::min<std::uint16_t>(room, 255)),
                            LabItemScreen_BeginMove);
        }
    }
}

void CommandReorder() {
    LabItemScreen& s = S();
    std::uint8_t* pair = Current();
    const bool pocketed = Pocketed(s.list[s.side]);
    // Machines in the bag stay in id order, so they cannot be rearranged by hand.
    if (pocketed && pair != nullptr && Section(pair) == LAB_POCKET_MACHINES) {
        Refuse(10);
    } else if (CountOf(s.side) < 2 ||
               (pocketed && pair != nullptr && gLabItemStore->pocketCount[Section(pair)] < 2)) {
        Refuse(6);
    } else {
        Sound_PlayCue(71);
        gLabPcStep = 2;
        // Remembers the first pair while the cursor goes on to choose the second one in the same
        // pane.
        s.arrangeIndex = s.paneList[s.side].selected;
    }
}

// Begins a swap by moving the focus to the other pane, where the partner is chosen. It is refused
// at once when no partner can exist.
void CommandSwap() {
    LabItemScreen& s = S();
    const std::uint8_t* pair = Current();
    const bool anyBag = Pocketed(s.list[0]) || Pocketed(s.list[1]);
    if (pair == nullptr || OtherCurrent() == nullptr ||
        (anyBag && LabItemScreen_ListHasPocket(Other(s.side), Section(pair)) == 0)) {
        Refuse(7);
    } else if (BothBoxes()) {
        Refuse(16);
    } else if (Gen1() && (s.list[0] == 2 || s.list[1] == 2)) {
        Refuse(12);
    } else if (!Gen1() && (s.list[0] == 3 || s.list[1] == 3)) {
        Refuse(13);
    } else if (LabItemScreen_IsBound() != 0) {
        Refuse(9);
    } else {
        Sound_PlayCue(71);
        gLabPcStep = 3;
        // The first pair was read above, before the focus changes; from here on Current() gives
        // the pair in the other pane.
        s.side = Other(s.side);
        // The cursor jumps just when it enters the bag in another pocket. If it is already in the
        // right one it stays on its row.
        if (Pocketed(s.list[s.side]) && !SameSection(Current(), pair)) {
            LabItemScreen_JumpToPocket(s.side, Section(pair));
        }
    }
}

void Command() {
    switch (S().command) {
    case LAB_ITEM_MOVE:
        CommandMove();
        return;
    case LAB_ITEM_REORDER:
        CommandReorder();
        return;
    case LAB_ITEM_SWAP:
        CommandSwap();
        return;
    default:
        return;
    }
}

void PickReorderPartner() {
    LabItemScreen& s = S();
    const LabList& list = s.paneList[s.side];
    std::uint8_t* first = LabItemScreen_PairAt(3, s.side);
    std::uint8_t* second = Current();
    // The same row, a missing pair or a pair of another pocket gives the error sound, and the
    // choice stays open.
    if (list.selected == s.arrangeIndex || first == nullptr || second == nullptr ||
        (Pocketed(s.list[s.side]) && !SameSection(first, second))) {
        Sound_PlayCue(73);
        return;
    }
    LabItemTransfer* t = NewTransfer();
    if (t == nullptr) {
        return;
    }
    t->first = first;
    t->second = second;
    t->firstRow = LabPc_VisibleRow(&list, s.arrangeIndex, kRows);
    t->secondRow = CursorRow(s.side);
    t->pane = s.side;
    MarkChanged(s.side);
    Launch(t, LabItemAnim_Reorder);
}

void PickSwapPartner() {
    LabItemScreen& s = S();
    // Both pairs are taken by pane, not by focus, so first is always the left one and firstRow
    // belongs to the left pane.
    std::uint8_t* left = LabItemScreen_PairAt(1, 0);
    std::uint8_t* right = LabItemScreen_PairAt(1, 1);
    if (left == nullptr || right == nullptr) {
        Sound_PlayCue(73);
        return;
    }
    // CommandSwap made this test for the first pair. The focus has changed since, so the same call
    // now tests the partner against the list the first pair comes from.
    if (LabItemScreen_IsBound() != 0) {
        Refuse(9);
        return;
    }
    if ((Pocketed(s.list[0]) || Pocketed(s.list[1])) && !SameSection(left, right)) {
        Sound_PlayCue(73);
        return;
    }
    if (LabItemScreen_SwapOverflows() != 0) {
        Refuse(11);
        return;
    }
    LabItemTransfer* t = NewTransfer();
    if (t == nullptr) {
        return;
    }
    t->first = left;
    t->second = right;
    t->firstRow = CursorRow(0);
    t->secondRow = CursorRow(1);
    MarkChanged(0);
    MarkChanged(1);
    Launch(t, LabItemAnim_Swap);
}

// Handles A and B for the current step: 0 runs the command, 1 picks the target row of a move, 2
// the reorder partner and 3 the swap partner. It returns false when nothing was pressed, and the
// caller then lets the list take the pad.
bool PaneInput() {
    LabItemScreen& s = S();
    const bool a = (Pressed() & kA) != 0 && BothIdle();
    const bool b = (Pressed() & kB) != 0 && BothIdle();
    if (!a && !b) {
        return false;
    }
    // In each step B is tested before A, so pressing both cancels.
    switch (gLabPcStep) {
    case 0:
        if (b) {
            Sound_PlayCue(72);
            LabTwoPane_ReturnToMenu(&s.menuFocus, &s.paneList[0], &s.paneList[1]);
        } else {
            Command();
        }
        return true;
    case 1:
        if (b) {
            Sound_PlayCue(72);
            // The gap lies in the target pane, which still has the focus here, so it must be
            // closed before the side is switched back.
            LabItemScreen_SetGap(s.side, 0);
            s.side = Other(s.side);
            gLabPcStep = 0;
            // Undoes what LabItemScreen_BeginMove did to the waiting quantity chooser: the chooser
            // gets its input back and the screen gives up the focus.
            if (gLabQtyState == LAB_QTY_CHOSEN && gLabQtyChooser != nullptr) {
                gLabWidgets[gLabQtyChooser->slot].updateOn = 1;
                gLabPcDialogDone = 0;
                gLabPcScreenFocus = 0;
            }
        } else if (!Pocketed(s.list[s.side]) ||
                   (s.paneList[s.side].selected >= s.pocketFirst && s.paneList[s.side].selected <= s.pocketLast)) {
            LabItemScreen_StartMove();
        } else {
            Sound_PlayCue(73);
        }
        return true;
    case 2:
        if (b) {
            Sound_PlayCue(72);
            gLabPcStep = 0;
        } else {
            PickReorderPartner();
        }
        return true;
    case 3:
        if (b) {
            Sound_PlayCue(72);
            // CommandSwap moved the focus to the partner's pane, so cancelling has to move it
            // back.
            s.side = Other(s.side);
            gLabPcStep = 0;
        } else {
            PickSwapPartner();
        }
        return true;
    default:
        return false;
    }
}

void MenuInput() {
    LabItemScreen& s = S();
    const std::uint16_t pressed = Pressed();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        // A nonzero value makes LabItemScreen_Update skip input; LabItemScreen_Draw hands the
        // field to LabPc_WaitWidgets.
        s.blocked = 2;
        LabPcQuit_Open(3, LabTwoPane_Close);
    } else if ((pressed & kA) != 0) {
        Sound_PlayCue(92);
        if (s.command == LAB_ITEM_CHOOSE_LIST) {
            const std::uint32_t shown[2] = {ListOf(0), ListOf(1)};
            ItemListChooser_Open(s.side, shown, s.pcTitle);
        } else if (s.command == LAB_ITEM_SORT) {
            s.blocked = 2;
            ItemSortPrompt_Open(ListOf(s.side), &s.paneList[s.side], s.pcTitle);
        } else {
            // Move, reorder and swap just pass the focus to the panes here. The command itself
            // runs at the next A, in step 0 of PaneInput.
            LabTwoPane_SetMenuMode(0, &s.menuFocus, &s.paneList[0], &s.paneList[1]);
            LabLib_ResetKeyRepeat();
        }
    } else {
        // The active list also gets the pad while the menu has the focus, so it can be scrolled
        // without leaving the menu.
        LabLib_ListHandleInput(&s.paneList[s.side]);
        LabLib_CycleOption(&s.command, 5, nullptr);
    }
}

// ---- 5. Drawing ---------------------------------------------------------------------------------

// Whether a row's pair of the pane is drawn dim, by the rules shared by the bands and the text.
bool DimRow(std::uint32_t pane, const std::uint8_t* pair, std::int32_t index) {
    const LabItemScreen& s = S();
    // In steps 1 and 3 two panes take part, so the pane without the focus is not dimmed as a
    // whole.
    const bool crossing = gLabPcStep == 1 || gLabPcStep == 3;
    const bool current = pane == s.side;
    if (!Pocketed(s.list[pane])) {
        if (!current && !crossing) {
            return true;
        }
        // Choosing a swap partner against the bag: only pairs of the bag pair's pocket.
        return current && gLabPcStep == 3 && Pocketed(s.list[Other(pane)]) && !SameSection(pair, OtherCurrent());
    }
    if (!current) {
        return !crossing;
    }
    switch (gLabPcStep) {
    case 3:
        return !SameSection(pair, OtherCurrent());
    case 2:
        return !SameSection(pair, LabItemScreen_PairAt(3, pane));
    case 1: {
        const std::uint8_t* moving = OtherCurrent();
        const std::int32_t cursor = s.paneList[pane].selected;
        // Pairs outside the pocket that the moving item belongs to are dim, since it cannot be
        // dropped there.
        if (index < s.pocketFirst || index > s.pocketLast) {
            return true;
        }
        return (cursor < s.pocketFirst || cursor > s.pocketLast) && !SameSection(pair, moving);
    }
    default:
        // With reorder chosen, the bag's machines are dim because CommandReorder refuses them.
        return s.menuFocus == 0 && s.command == LAB_ITEM_REORDER && Section(pair) == LAB_POCKET_MACHINES;
    }
}

void DrawRowBands(std::uint32_t pane, std::int32_t rows) {
    const LabItemScreen& s = S();
    const LabList& list = s.paneList[pane];
    const bool lit = pane == s.side || gLabPcStep == 1 || gLabPcStep == 3;
    const std::int32_t x0 = pane == 0 ? 52 : 363;
    const std::int32_t count = CountOf(pane);
    for (std::int32_t i = 0; i < rows; ++i) {
        // A row is 27 pixels high and its band 25. The band is cut to the window from 125 to 339:
        // with a scroll of 10, row 0 would run from 115 to 140 and is drawn from 125 to 140.
        const std::int32_t top = std::max(125 - list.scroll + kRowHeight * i, 125);
        const std::int32_t bottom = std::min(125 - list.scroll + kRowHeight * i + 25, 339);
        std::int32_t index = list.top + i;
        // Rows below the gap show the pair one place earlier. With top 0 and the cursor on 2, rows
        // 0 and 1 show pairs 0 and 1, row 2 is empty and row 3 shows pair 2.
        if (s.gap[pane] != 0 && index > list.selected) {
            --index;
        }
        const bool gapRow = s.gap[pane] != 0 && list.top + i == list.selected;
        // Rows without a pair, including the open gap, keep this colour.
        std::uint16_t colour = 0x39CF;
        if (index < count && !gapRow) {
            const std::uint8_t* pair = PairIn(pane, index);
            const std::uint32_t section = Pocketed(s.list[pane]) ? Section(pair) : std::uint32_t{LAB_POCKET_ITEMS};
            if (LabItemScreen_IsRowMarked(pane, i) != 0) {
                colour = Pocketed(s.list[pane]) || lit ? kBands[section][2] : 0x39D7;
            } else {
                colour = kBands[section][DimRow(pane, pair, index) ? 1 : 0];
            }
        }
        // Cutting can leave a row outside the window with no height, and such a row is skipped.
        if (bottom > top) {
            LabPc_SetFillColour(colour);
            LabLib_FillRectClipped(x0, top, 222, bottom - top, kFillCycle);
        }
        const std::int32_t line = 125 - list.scroll + kRowHeight * i + 25;
        if (line < 340 && line >= 125) {
            LabPc_SetFillColour(lit ? 0x7D3F : 0x6319);
            LabLib_FillRectClipped(x0, line, 222, 1, kFillCycle);
        }
    }
}

void DrawPane(std::uint32_t pane) {
    const LabItemScreen& s = S();
    const LabList& list = s.paneList[pane];
    Gfx_SetScissor(&gDlCursor, pane == 0 ? 52 : 363, 125, 223, 215);
    std::int32_t row = 0;
    // Goes one row past the visible ones, because a list in the middle of scrolling shows parts of
    // two rows at its edges; the scissor cuts off the rest.
    for (std::int32_t index = list.top; index < CountOf(pane) && row < kRows + 1; ++index, ++row) {
        if (s.gap[pane] != 0 && index == list.selected) {
            // Leaves the cursor row empty while the gap is open and puts this pair one row lower,
            // matching the index shift in DrawRowBands.
            ++row;
        }
        std::uint8_t* pair = PairIn(pane, index);
        // A pair that takes part in the running transition is left out here. The loop still counts
        // its row, so the others keep their places.
        if (pair == nullptr || LabLib_IsTransitionTarget(static_cast<std::uint32_t>(gLabTransition.kind),
                                                         reinterpret_cast<std::uintptr_t>(pair)) != 0) {
            continue;
        }
        LabLib_SetTextColor(DimRow(pane, pair, index) ? kGrey : kBright);
        LabItemScreen_DrawEntry(static_cast<std::int16_t>(pane == 0 ? 58 : 369),
                                static_cast<std::int16_t>(128 - list.scroll + kRowHeight * row), pair, pair[1]);
    }
    Gfx_SetScissor(&gDlCursor, 44, 72, 553, 383);
}

// Passed to LabTwoPane_Draw as a callback, which is why it takes a parameter that it does not use.
void DrawCounts(std::int32_t) {
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        std::int32_t capacity = 0;
        switch (S().list[pane]) {
        case 0:
            // The 0 for the bag with pockets does not appear on screen, because such a list prints
            // no count below.
            capacity = Gen1() ? 20 : 0;
            break;
        case 1:
            capacity = Cartlink_GetKindEntryCount(0x22);
            break;
        default:
            capacity = static_cast<std::int32_t>(Save_GetKindEntryCount(0x12));
            break;
        }
        if (!Pocketed(S().list[pane])) {
            BitmapFont_Printf(pane == 0 ? 269 : 580, 341, 2, "%d/%d", CountOf(pane), capacity);
        }
    }
}

bool PocketMarkShown() {
    const LabItemScreen& s = S();
    return s.menuFocus == 0 && gLabTransition.framesLeft == 0 && Pocketed(s.list[s.side]) && CountOf(s.side) != 0;
}

void DrawPocketMark() {
    const std::uint32_t section = LabItemScreen_CurrentSection();
    const std::int16_t group = S().pocketImages;
    struct Icon {
        std::int32_t x;
        std::int32_t y;
        std::int32_t image;
        std::uint32_t flags;
        std::uint32_t section;
        std::uint8_t rgb[3];
    };
    static constexpr Icon kIcons[4] = {{63, 402, 0, 0, LAB_POCKET_ITEMS, {40, 130, 255}},
                                       {89, 402, 0, IMAGE_MIRROR, LAB_POCKET_MACHINES, {240, 130, 10}},
                                       {70, 392, 1, 0, LAB_POCKET_KEY_ITEMS, {255, 70, 140}},
                                       {74, 409, 2, 0, LAB_POCKET_BALLS, {100, 255, 100}}};
    // All four parts are drawn each time and the current section alone gets its own colour. The
    // items and machines parts share image 0, mirrored for machines.
    for (const Icon& icon : kIcons) {
        if (icon.section == section) {
            LabLib_SetEnvColorOpaque(icon.rgb[0], icon.rgb[1], icon.rgb[2]);
        } else {
            LabLib_SetEnvColorOpaque(255, 255, 255);
        }
        Image_DrawEx(icon.x, icon.y, Image_Get(group, icon.image), 0, icon.flags, 0);
    }
}

void DrawSourceMark(std::uint32_t pane) {
    const std::int32_t x = pane == 0 ? 70 : 568;
    if (S().list[pane] >= 2) {
        Image_Draw(x, 80, Image_Get(56, 0), 0, 0);
    } else {
        LabLib_DrawGameIcon(gLabCartridgeCard.gameId, x, 80, 0, 0);
    }
}

const char* Title(std::uint32_t pane) {
    switch (S().list[pane]) {
    case 0:
        return T(Gen1() ? 17 : 18);
    case 1:
        return S().pcTitle;
    case 2:
        return T(20);
    default:
        return T(21);
    }
}

void DrawHelp() {
    Text_SetFont(4, 2);
    Text_PrintAligned(320, 420, 1, "%s", T(31));
    Text_SetFont(16, 2);
    // The command number is used as the text index, so the order of the commands and of the first
    // texts in this group must agree.
    Text_PrintAligned(320, 387, 1, "%s", T(S().command));
}

void DrawBottom() {
    const LabItemScreen& s = S();
    if (s.menuFocus != 0) {
        DrawHelp();
        return;
    }
    if (PocketMarkShown()) {
        const std::uint32_t section = LabItemScreen_CurrentSection();
        Text_SetFont(4, 1);
        LabLib_SetTextColor(kSectionColours[section]);
        // The four section names start at text 32 and follow the numbering of the sections.
        Text_Print(111, 402, "%s", T(32 + static_cast<std::int32_t>(section)));
        LabLib_SetTextColor(kBright);
    }
    const std::uint8_t* pair = Current();
    // With a gap open, the pair at the cursor index is the one pushed down by the gap and not the
    // item being moved, so no description is shown.
    if (gLabTransition.framesLeft == 0 && s.gap[s.side] == 0 && pair != nullptr) {
        Text_SetFont(8, 2);
        Text_SetLineHeight(26);
        LabItem_DrawDescription(pair, 387, 413, 200, 360, 460, 380);
    }
}

} // namespace

extern "C" {

// ---- 1. Start, leaving, showing a list ----------------------------------------------------------

void LabItemScreen_Init(void) {
    // Sets up the screen in an order that matters: the block first, then the storage, then the two
    // lists that take their counts from it.
    MemPool* pool = nullptr;
    auto* s = static_cast<LabItemScreen*>(LabPc_StartScreen(kTag, LAB_ITEM_SCREEN_POOL, sizeof(LabItemScreen), 3, "the item arrange screen", &pool));
    if (s == nullptr) {
        return; // refused: the select screen is back
    }
    gLabItemScreen = s;
    s->pool = pool;
    Message_LoadGroup(kTexts);
    Message_LoadGroup(9);
    Message_LoadGroup(11);
    Image_LoadGroup(28);
    s->pocketImages = static_cast<std::int16_t>(Cartlink_GetQuartzelByte(gLabCartridgeCard.port) != 0 ? 20 : 19);
    Image_LoadGroup(s->pocketImages);
    // Has to come before InitList, which asks for the number of pairs in each list.
    LabStorage_Load(pool);
    // Set before the lists are made, because InitList chooses the direction mask by it.
    s->menuFocus = 1;
    s->list[0] = 0;
    // The panes start on different lists, and the list switching in LabItemScreen_Update keeps
    // them different.
    s->list[1] = 1;
    InitList(0);
    InitList(1);
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcStep = 0;
    gLabPcScreenFocus = 1;
    gLabPcDialogDone = 1;
    gLabQtyState = LAB_QTY_NONE;
    LabTwoPane_Init(kLayout, 5, 34, LabItemScreen_OnExit);
    // The trainer name must be in place before the title is expanded from it.
    Message_SetArgString(21, gLabCartridgeCard.trainerName);
    Message_Expand(s->pcTitle, sizeof s->pcTitle, kTexts, 19);
    LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
}

void LabItemScreen_OnExit(void) {
    LabPanel_FreeSet();
    // Cleared before the screen is ended, so an exported function called after this finds null and
    // returns.
    gLabItemScreen = nullptr;
    LabPc_EndScreen(kTag, 3);
}

// Puts another list in a pane. The gap is dropped and the list built anew, so a cursor from a
// longer list cannot point past the end of this one. Invalid panes and lists are ignored.
void LabItemScreen_ShowList(uint32_t pane, uint32_t list) {
    if (gLabItemScreen == nullptr || pane > 1 || list >= LAB_ITEM_LISTS) {
        return;
    }
    S().list[pane] = static_cast<std::int32_t>(list);
    S().gap[pane] = 0;
    InitList(pane);
}

// ---- 2. Pairs, pockets and the rules ------------------------------------------------------------

uint32_t LabItemScreen_SectionOf(const uint8_t* pair) {
    // With a first-numbering cartridge there are no pockets, so all items count as one section.
    if (pair == nullptr || Gen1()) {
        return LAB_POCKET_ITEMS;
    }
    return LabStorage_PocketOfKind(Item_GetPocket(pair[0]));
}

// Finds a pair by role: 0 is the top visible row, 1 the cursor and 3 the pair remembered for
// reordering. Any other role, or a row without a pair, gives null.
uint8_t* LabItemScreen_PairAt(uint32_t which, uint32_t pane) {
    if (gLabItemScreen == nullptr || pane > 1) {
        return nullptr;
    }
    const LabList& list = S().paneList[pane];
    switch (which) {
    case 0:
        return PairIn(pane, list.top);
    case 1:
        return PairIn(pane, list.selected);
    case 3:
        return PairIn(pane, S().arrangeIndex);
    default:
        return nullptr;
    }
}

// Tells whether the focused pair is a kept item that would go to one of the game save's boxes,
// lists 2 and 3. Between lists 0 and 1 nothing is bound.
int32_t LabItemScreen_IsBound(void) {
    if (gLabItemScreen == nullptr) {
        return 0;
    }
    const std::int32_t other = S().list[Other(S().side)];
    const std::uint8_t* pair = Current();
    return (other == 2 || other == 3) && pair != nullptr && LabItem_MatchesFilter(pair, LAB_ITEM_KEEPS) != 0 ? 1 : 0;
}

int32_t LabItemScreen_ListHasPocket(uint32_t pane, uint32_t section) {
    if (gLabItemScreen == nullptr || pane > 1) {
        return 0;
    }
    for (std::int32_t i = 0; i < CountOf(pane); ++i) {
        if (Section(PairIn(pane, i)) == section) {
            return 1;
        }
    }
    return 0;
}

// Tells whether a swap would bring more than 99 of one machine into the bag. Both directions are
// tried, since the bag may be in either pane; other sections are not tested.
int32_t LabItemScreen_SwapOverflows(void) {
    if (gLabItemScreen == nullptr || Gen1() || gLabItemStore == nullptr) {
        return 0;
    }
    const LabItemStore& store = *gLabItemStore;
    for (std::uint32_t bag = 0; bag < 2; ++bag) {
        const std::uint32_t other = Other(static_cast<std::uint8_t>(bag));
        const std::uint8_t* leaving = LabItemScreen_PairAt(1, bag);
        const std::uint8_t* coming = LabItemScreen_PairAt(1, other);
        if (S().list[bag] != 0 || leaving == nullptr || coming == nullptr ||
            Section(coming) != LAB_POCKET_MACHINES || coming[0] == leaving[0]) {
            continue;
        }
        std::uint32_t total = coming[1];
        const std::uint32_t first = store.pocketStart[LAB_POCKET_MACHINES];
        for (std::uint32_t i = first; i < first + store.pocketCount[LAB_POCKET_MACHINES]; ++i) {
            if (store.bagPairs[i][0] == coming[0]) {
                total += store.bagPairs[i][1];
            }
        }
        // 54 coming in and 45 already there make 99, which is allowed; 60 and 45 make 105, which
        // stops the swap.
        if (total >= 100) {
            return 1;
        }
    }
    return 0;
}

void LabItemScreen_JumpToPocket(uint32_t pane, uint32_t section) {
    if (gLabItemScreen == nullptr || pane > 1 || gLabItemStore == nullptr || section > 3) {
        return;
    }
    const auto first = static_cast<std::int16_t>(gLabItemStore->pocketStart[section]);
    // The pocket's first pair becomes both the top row and the cursor row.
    LabLib_ListSetCursor(&S().paneList[pane], first, first);
}

uint32_t LabItemScreen_CurrentSection(void) {
    if (gLabItemScreen == nullptr) {
        return LAB_POCKET_ITEMS;
    }
    const LabItemScreen& s = S();
    const std::int32_t cursor = s.paneList[s.side].selected;
    // The gap row has no pair of its own, so inside the target pocket the section is that of the
    // item being moved, which the other pane's cursor still marks.
    if (gLabPcStep == 1 && s.gap[s.side] != 0 && cursor >= s.pocketFirst && cursor <= s.pocketLast) {
        return Section(OtherCurrent());
    }
    std::int32_t index = cursor;
    if (s.gap[s.side] != 0 && index >= CountOf(s.side)) {
        // With a gap the cursor can stand one row behind the last pair. With five pairs and the
        // cursor on 5, pair 4 decides the section.
        index = CountOf(s.side) - 1;
    }
    return Section(PairIn(s.side, index));
}

// The row is counted from the top of the visible part, not from the start of the list.
int32_t LabItemScreen_IsRowMarked(uint32_t pane, int32_t row) {
    if (gLabItemScreen == nullptr || pane > 1) {
        return 0;
    }
    const LabItemScreen& s = S();
    const LabList& list = s.paneList[pane];
    const std::int32_t cursorRow = list.selected - list.top;
    switch (gLabPcStep) {
    case 0:
        return gLabQtyState == LAB_QTY_CHOOSING && pane == s.side && row == cursorRow ? 1 : 0;
    case 1:
    case 3:
        // The focus has moved to the other pane in these steps, so the mark stays on the pair
        // chosen first.
        return pane == Other(s.side) && row == cursorRow ? 1 : 0;
    case 2:
        // If the remembered pair has scrolled out of view, the difference matches no visible row
        // and nothing is marked.
        return pane == s.side && row == s.arrangeIndex - list.top ? 1 : 0;
    default:
        return 0;
    }
}

// Opens or closes the empty row for dropping an item. A repeated call with the same state returns
// early, so the list is not adjusted twice.
void LabItemScreen_SetGap(uint32_t pane, int32_t on) {
    if (gLabItemScreen == nullptr || pane > 1 || S().gap[pane] == (on != 0 ? 1 : 0)) {
        return;
    }
    LabItemScreen& s = S();
    s.gap[pane] = on != 0 ? 1 : 0;
    LabPc_SetListGap(&s.paneList[pane], CountOf(pane), s.gap[pane], kRows);
}

// ---- 3. Operations ------------------------------------------------------------------------------

void LabItemScreen_BeginMove(void) {
    if (gLabItemScreen == nullptr) {
        return;
    }
    LabItemScreen& s = S();
    // The chooser waits without input while the target row is picked, and the screen is drawn
    // again so that the row can be seen; B there gives the input back.
    if (gLabQtyState == LAB_QTY_CHOSEN && gLabQtyChooser != nullptr) {
        gLabWidgets[gLabQtyChooser->slot].updateOn = 0;
        gLabPcScreenFocus = 1;
    }
    // Must be read before the side is switched, because Current() follows the focus.
    const std::uint8_t* moving = Current();
    gLabPcStep = 1;
    s.side = Other(s.side);
    // Comes after the switch, so the gap opens in the target pane.
    LabItemScreen_SetGap(s.side, 1);
    if (moving != nullptr && Pocketed(s.list[s.side]) && gLabItemStore != nullptr) {
        const std::uint32_t section = Section(moving);
        s.pocketFirst = gLabItemStore->pocketStart[section];
        // One past the pocket's last pair, because the gap adds a row. A pocket with pairs 5..7
        // gets the range 5..8, and row 8 puts the item at its end.
        s.pocketLast = static_cast<std::int16_t>(s.pocketFirst + gLabItemStore->pocketCount[section]);
        LabList& list = s.paneList[s.side];
        if (section == LAB_POCKET_MACHINES) {
            // Machines keep their id order: the row is not the player's to choose.
            const auto at = static_cast<std::int16_t>(LabStorage_MachineInsertPos(moving[0]));
            // Scrolls so that up to four rows show above the insert position: position 7 gives top
            // row 3, position 2 gives top row 0.
            LabLib_ListSetCursor(&list, static_cast<std::int16_t>(std::max(at - 4, 0)), at);
            Sound_PlayCue(71);
            LabItemScreen_StartMove();
            return;
        }
        // If the cursor already stands in the right pocket it stays there; otherwise it goes to
        // the pocket's first row.
        if (Section(Current()) != section) {
            LabLib_ListSetCursor(&list, s.pocketFirst, s.pocketFirst);
        }
    }
    Sound_PlayCue(71);
}

// Starts the move animation from the source cursor to the chosen row. If there is no pair or no
// memory it returns with the step unchanged, so the choice stays open.
void LabItemScreen_StartMove(void) {
    if (gLabItemScreen == nullptr) {
        return;
    }
    LabItemScreen& s = S();
    // The focus is on the target pane by now, so the source is the other one.
    const std::uint8_t source = Other(s.side);
    std::uint8_t* pair = LabItemScreen_PairAt(1, source);
    LabItemTransfer* t = pair != nullptr ? NewTransfer() : nullptr;
    if (t == nullptr) {
        return;
    }
    t->first = pair;
    t->firstRow = CursorRow(0);
    t->secondRow = CursorRow(1);
    t->pane = source;
    t->shown[source] = pair[1];
    // Both lists are marked, since one loses units and the other gains them.
    MarkChanged(0);
    MarkChanged(1);
    Launch(t, LabItemAnim_Move);
    // A chooser that was kept waiting during the choice of the row is closed now that the move has
    // started.
    if (gLabQtyState == LAB_QTY_CHOSEN) {
        gLabQtyState = LAB_QTY_NONE;
        if (gLabQtyChooser != nullptr) {
            LabLib_CloseWidget(gLabQtyChooser->slot, 0);
        }
    }
}

// Completes an operation after its animation: adds the moved units or sorts swapped machines,
// merges stacks in both panes, then returns to step 0.
void LabItemScreen_FinishTransfer(void) {
    if (gLabItemScreen == nullptr) {
        return;
    }
    LabItemScreen& s = S();
    Sound_PlayCue(94);
    if (gLabPcStep == 1) {
        const auto* t = static_cast<const LabItemTransfer*>(gLabTransition.target);
        // The id is copied before the insertion, since the transfer points into a list whose pairs
        // can shift.
        const std::uint8_t id = t != nullptr && t->first != nullptr ? t->first[0] : 0;
        const std::uint8_t pair[2] = {id, gLabQtyChosen};
        if (id != 0 && gLabQtyChosen != 0) {
            const std::uint32_t list = ListOf(s.side);
            const std::uint8_t before = LabStorage_GetItemCount(list);
            LabStorage_InsertPair(list, pair, static_cast<std::uint32_t>(s.paneList[s.side].selected));
            // A list with every pair in use has no row for the stack: its units join the stacks of
            // the item there (the room was asked for), rather than being lost.
            if (LabStorage_GetItemCount(list) == before) {
                // The units go in one at a time. With three chosen and the count unchanged,
                // LabStorage_AddItem is called three times.
                for (std::uint32_t i = 0; i < gLabQtyChosen; ++i) {
                    LabStorage_AddItem(id, list);
                }
            }
        }
        // Cleared directly instead of through LabItemScreen_SetGap, because Normalise gives the
        // list its new count below.
        s.gap[s.side] = 0;
    } else if (gLabPcStep == 3) {
        for (std::uint32_t pane = 0; pane < 2; ++pane) {
            // Comes before the merge, while each cursor still stands on the pair that was swapped
            // in.
            ReorderBagMachines(pane);
        }
    }
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        // The merge gathers around the cursor row and can shorten or lengthen the list, so the
        // cursor and scroll are put right afterwards.
        LabStorage_MergeStacks(ListOf(pane), static_cast<std::uint32_t>(s.paneList[pane].selected));
        Normalise(pane);
    }
    LabLib_ResetKeyRepeat();
    gLabPcStep = 0;
    // Moving and swapping switched the focus to the other pane when the choice began, and this
    // brings it back.
    s.side = Other(s.side);
}

// ---- 4. Input -----------------------------------------------------------------------------------

void LabItemScreen_Update(void) {
    if (gLabItemScreen == nullptr || gLabTransition.framesLeft != 0) {
        return;
    }
    LabItemScreen& s = S();
    // Input waits until the left panel is fully open, nothing blocks the screen and no dialog is
    // running.
    const bool ready = gLabPcPanels != nullptr && gLabPcPanels[LAB_PANE_LEFT].state == LAB_WIDGET_OPEN &&
                       s.blocked == 0 && gLabPcDialogDone == 1;
    if (ready) {
        const std::uint16_t pressed = Pressed();
        const bool idle = gLabPcStep == 0 && BothIdle();
        // R works only from the left pane and L only from the right one, and not in the middle of
        // an operation.
        if (idle && ((s.side == 0 && (pressed & kR) != 0) || (s.side == 1 && (pressed & kL) != 0))) {
            Sound_PlayCue(309);
            s.side = Other(s.side);
            LabLib_ResetKeyRepeat();
        } else if (idle && (pressed & (kCLeft | kCRight)) != 0) {
            Sound_PlayCue(308);
            // With four lists, adding 3 and taking the remainder is one step back: list 1 becomes
            // 4 and so 0.
            const std::int32_t step = (pressed & kCRight) != 0 ? 1 : 3;
            std::int32_t list = s.list[s.side];
            do {
                list = (list + step) % LAB_ITEM_LISTS;
            } while (list == s.list[Other(s.side)]);
            LabItemScreen_ShowList(s.side, static_cast<std::uint32_t>(list));
        } else if (s.menuFocus != 0) {
            MenuInput();
        } else if (!PaneInput()) {
            LabLib_ListHandleInput(&s.paneList[s.side]);
        }
    }
    // Tested again, because the input handled above may just have started a transition.
    if (gLabTransition.framesLeft == 0) {
        LabTwoPane_StepAll();
    }
}

// ---- 5. Drawing ---------------------------------------------------------------------------------

void LabItemScreen_DrawEntry(int16_t x, int16_t y, const uint8_t* pair, uint8_t count) {
    if (pair == nullptr) {
        return;
    }
    // Key items have no count.
    if (LabItem_MatchesFilter(pair, LAB_ITEM_KEEPS) == 0) {
        Text_SetFont(4, 1);
        Text_PrintAligned(x + 211, y + 4, 2, "%d", count);
    }
    Text_SetFont(8, 2);
    Text_Print(x, y, "%s", LabStorage_GetItemName(pair));
}

void LabItemScreen_Draw(void) {
    if (gLabItemScreen == nullptr || gLabPcPanels == nullptr) {
        return;
    }
    LabItemScreen& s = S();
    // While a dialog has the focus the screen itself is not drawn; just the list chooser's
    // description is added if that chooser is open.
    if (gLabPcScreenFocus == 0) {
        if (gLabListChooser != nullptr) {
            Text_Begin();
            Text_SetFont(8, 2);
            Text_SetLineHeight(26);
            ItemListChooser_DrawDescription();
            Text_End();
        }
        return;
    }
    if (LabTwoPane_DrawOpening(s.side, DrawHelp) != 0) {
        return;
    }
    LabPc_WaitWidgets(&s.blocked);
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        // A list that is part way through a scroll needs one more band to cover the window.
        DrawRowBands(pane, s.paneList[pane].scroll != 0 ? kRows + 1 : kRows);
    }
    LabLib_TransitionStart();
    LabTwoPane_Draw(nullptr, s.side, 0, s.command, &s.paneList[0],
                    &s.paneList[1], DrawCounts);
    if (PocketMarkShown()) {
        DrawPocketMark();
    }
    DrawSourceMark(0);
    DrawSourceMark(1);
    Text_Begin();
    LabLib_SetTextColor(kBright);
    Text_SetFont(4, 1);
    Text_PrintAligned(169, 83, 1, "%s", Title(0));
    Text_PrintAligned(469, 83, 1, "%s", Title(1));
    // The pane texts come after the bands and the frame, so that they lie on top of them.
    DrawPane(0);
    DrawPane(1);
    LabLib_SetTextColor(kBright);
    DrawBottom();
    // Runs inside the Text_Begin and Text_End pair and after the lists.
    LabLib_StepTransition();
    Text_End();
    // Open or closing widgets hide the cursor, except when the quantity chooser is just waiting:
    // the player is then picking a target row and needs to see it.
    if (LabLib_CountBusyWidgets() == 0 || gLabQtyState == LAB_QTY_CHOSEN) {
        LabTwoPane_DrawCursor(s.side, static_cast<std::int32_t>(s.menuFocus), s.command, &s.paneList[0],
                              &s.paneList[1], 1);
    }
}

} // extern "C"
