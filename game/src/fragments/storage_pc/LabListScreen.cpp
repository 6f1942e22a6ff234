// The storage PC's creature list screen.
//
//   1. Start and leaving
//   2. Focus, views and columns
//   3. Input
//   4. Drawing

#include "game/fragments/storage_pc/LabListScreen.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/Monsters.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Runs the creature list screen: Init builds it, then Update handles input and Draw paints it
// until OnExit tears it down. The mode decides whether a press browses, picks an item's target or
// picks a swap partner, and in browse mode the input goes either to the rows or to the header.
// Rows, cursor and input share the scroll state in gLabList, and cell positions come from one
// width table. This pointer is null while the screen is not running, and most entry points do
// nothing then.
LabListScreen* gLabListScreen;
int32_t gLabListView;
// A countdown in Update calls. While it or gLabListItemApplyTimer is positive, Update skips both
// input and the panel step, and this one runs out first if both are set.
int32_t gLabListItemTimer;
int32_t gLabListItemApplyTimer;
// The number of Draw calls that still repaint the banner. Draw counts it down, and Update takes no
// input until it is back at 0.
int32_t gLabListBannerRedraw;
int32_t gLabListMenuLast;
int32_t gLabGroupMenuLast;
// Must agree with the used entries in kWidths and kHeaders: view 1 has seven real columns there
// and view 2 has four. The number and name cells are not counted.
const uint8_t gLabListViewColumns[LAB_LIST_VIEWS] = {5, 7, 4, 5};
// Game data, filled when the storage PC's data is lifted from the cartridge image; black until then.
uint8_t gLabListStripeColours[8][3];
// Entries 0 to 2 colour a creature's place by its source index; entries 4 and 5 mark a level under
// or over the range of the cup filter.
uint8_t gLabListNameColours[6][3];
uint8_t gLabListFriendshipColours[6][3];

} // extern "C"

namespace {

// LabPc_StartScreen and LabPc_EndScreen are both given this tag, so the two calls must keep using
// the same one.
constexpr std::int32_t kTag = GAME_TAG('L', 'I', 'S', 'T');
constexpr std::int32_t kTexts = 37;
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kL = 0x0020;
constexpr std::uint16_t kR = 0x0010;
constexpr std::uint16_t kCLeft = 0x0002;
constexpr std::uint16_t kCRight = 0x0001;
constexpr std::uint16_t kDpad = LAB_DIR_UP | LAB_DIR_DOWN | LAB_DIR_LEFT | LAB_DIR_RIGHT;
// The directions the list is set up with in Init. Focus changes later switch only the kDpad ones
// on and off.
constexpr std::uint16_t kAllDirections = 0xF0C;
constexpr std::int16_t kNoticeX = 380;
constexpr std::int16_t kNoticeY = 287;
// The move slot of a creature whose moves cannot be shown.
constexpr std::uint8_t kUnknownMove = 252;

// Each view's widths add up to 424, which from the first view cell at x 168 ends exactly at the
// table's right edge, 592. A change to one width needs an equal change elsewhere in its row.
// Unused columns are 0 wide.
constexpr std::uint8_t kWidths[LAB_LIST_VIEWS][LAB_LIST_VIEW_COLUMNS] = {
    {104, 64, 64, 96, 96, 0, 0}, {48, 56, 64, 64, 64, 64, 64}, {106, 106, 106, 106, 0, 0, 0}, {52, 88, 104, 120, 60, 0, 0}};

// The header texts by view and column: message group and index.
struct HeaderText {
    std::int32_t group;
    std::int32_t index;
};
// An index of -1 marks an unused column; Init stores a null text for it and DrawHeaderTexts skips
// it. The order in each row has to match the order in which DrawRowColumns prints that view's
// values.
constexpr HeaderText kHeaders[LAB_LIST_VIEWS][LAB_LIST_VIEW_COLUMNS] = {
    {{13, 24}, {13, 25}, {37, 4}, {13, 18}, {13, 19}, {0, -1}, {0, -1}},
    {{13, 26}, {13, 2}, {13, 3}, {13, 4}, {13, 6}, {13, 7}, {13, 5}},
    {{37, 5}, {37, 6}, {37, 7}, {37, 8}, {0, -1}, {0, -1}, {0, -1}},
    {{13, 9}, {13, 10}, {13, 27}, {13, 8}, {37, 40}, {0, -1}, {0, -1}}};

// Dereferences without a check, so it may only be reached once gLabListScreen is set; the public
// functions that use it test the pointer first.
LabListScreen& S() {
    return *gLabListScreen;
}

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

bool IsEgg(const LabMonSlot* slot) {
    return LabLib_IsEgg(&slot->mon) != 0;
}

// The highest cell number of the current view. Cells 0 and 1 are the number and name cells and the
// view's columns start at 2, so view 0 with five columns gives 6.
std::int32_t LastColumn() {
    return gLabListViewColumns[gLabListView & 3] + 1;
}

// Gives null for a missing list or an index outside it. Input code treats null as an empty row,
// and DrawRows uses it to stop after the last creature.
LabMonSlot* EntryAt(std::int32_t index) {
    if (gLabListEntries == nullptr || index < 0 || index >= gLabListCount) {
        return nullptr;
    }
    return gLabListEntries[index];
}

bool PanelOpen() {
    return gLabPcPanels != nullptr && gLabPcPanels[0].state == LAB_WIDGET_OPEN;
}

void StepPanel() {
    if (gLabPcPanels != nullptr) {
        LabPanel_Step(0);
    }
}

// ---- 3. Input -----------------------------------------------------------------------------------

// True while a countdown ran this frame.
bool ItemCountdowns() {
    // Checked before the apply timer, so only one of the two counts down in a call. The call that
    // reaches zero still returns true, which keeps input blocked for that frame as well.
    if (gLabListItemTimer > 0) {
        if (--gLabListItemTimer == 0) {
            LabPc_OpenEvolution(1);
        }
        return true;
    }
    if (gLabListItemApplyTimer > 0) {
        if (--gLabListItemApplyTimer == 0) {
            std::uint32_t kind = 7;
            constexpr std::uint32_t kFilters[5] = {0x400, 0x800, 0x1000, 0x2000, 0x4000};
            for (std::uint32_t i = 0; i < 5; ++i) {
                // The first matching filter wins and gives kinds 2 to 6: a match on 0x1000 stops
                // at i = 2 and yields 4. With no item or no match the kind stays 7.
                if (gLabPcItem != nullptr && LabItem_MatchesFilter(gLabPcItem, kFilters[i]) != 0) {
                    kind = i + 2;
                    break;
                }
            }
            LabPc_OpenEvolution(kind);
            // Both globals were set when the target was picked and must stay valid through the
            // countdown. If either is null the panel still opens but the item is not used.
            if (gLabPcCurrentMon != nullptr && gLabPcItem != nullptr) {
                LabItem_UseOn(gLabPcCurrentMon, gLabPcItem);
            }
        }
        return true;
    }
    return false;
}

// Ends the pick by storing a result in pendingItemResult, 1 for a chosen target and 2 for a
// cancel. Draw passes it on to the item dialog once gLabPcSettle has run out. The list moves only
// on presses that are none of B, C-left, C-right or A.
void PickItemTarget(std::uint16_t pressed, LabMonSlot* mon) {
    LabListScreen& s = S();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        LabItemUse_PickDone(0);
        s.pendingItemResult = 2;
    } else if ((pressed & (kCLeft | kCRight)) != 0) {
        LabListScreen_ChangeView();
    } else if ((pressed & kA) != 0) {
        // An empty row, a missing item and a creature the item cannot be used on all get the
        // refusal sound and leave the pick running.
        if (mon != nullptr && gLabPcItem != nullptr && LabItem_CanUseOn(mon, gLabPcItem) != 0) {
            Sound_PlayCue(71);
            gLabPcCurrentMon = mon;
            LabItemUse_PickDone(1);
            s.pendingItemResult = 1;
        } else {
            Sound_PlayCue(73);
        }
    } else {
        LabLib_ListHandleInput(&gLabList);
    }
}

// A slot without a box or a source counts as source 0, so the swap rules can compare any two
// slots.
std::uint32_t SourceOf(const LabMonSlot* slot) {
    return slot->box != nullptr && slot->box->source != nullptr ? slot->box->source->index : 0u;
}

bool HoldsMail(const LabMonSlot* slot) {
    return slot->mon.heldItem != 0 && Item_IsMail(slot->mon.heldItem) != 0;
}

// The message of group 31 that refuses the swap, or 0.
std::int32_t SwapRefusal(const LabMonSlot* a, const LabMonSlot* b) {
    const bool mailA = HoldsMail(a);
    const bool mailB = HoldsMail(b);
    const std::uint32_t srcA = SourceOf(a);
    const std::uint32_t srcB = SourceOf(b);
    // The two branches apply different mail rules. In this one, mail may not go to a creature from
    // source 1, and that test comes before the one for free mail space, so 15 is returned where
    // both would apply.
    if (LabLib_IsGen1Cartridge() == 0) {
        if ((mailA && srcB == 1) || (mailB && srcA == 1)) {
            return 15;
        }
        // Matters only when exactly one of the two holds mail, since two mails merely trade
        // places. With no free mail entry, mail held in source 0 is refused with 17 if the partner
        // is in source 2, but passes if both are in source 2.
        if (mailA != mailB && LabMail_CountFree() == 0) {
            const LabMonSlot* holder = mailA ? a : b;
            const LabMonSlot* other = mailA ? b : a;
            if (SourceOf(holder) != 2 && SourceOf(other) == 2) {
                return 17;
            }
        }
        return 0;
    }
    // Here each mail needs a partner from source 2. If only a holds mail and b is in source 0, the
    // result is 16; if neither holds mail, the swap is allowed wherever they are.
    if ((mailA && srcB != 2) || (mailB && srcA != 2)) {
        return 16;
    }
    return 0;
}

// Turns a list index into a row of the visible window, or 255 when the entry is scrolled out. With
// top at 10, index 12 is row 2 and index 9 is 255.
std::uint8_t RowOf(std::int32_t index) {
    const std::int32_t row = index - gLabList.top;
    return row >= 0 && row < LAB_LIST_VISIBLE_ROWS ? static_cast<std::uint8_t>(row) : std::uint8_t{255};
}

// The first creature is the one RowInput stored in firstIndex. A cancel passes null to
// LabSwapItems_Finish and an accepted partner passes a filled request; in the other cases the mode
// is left alone, so picking goes on.
void PickSwapPartner(std::uint16_t pressed, LabMonSlot* mon) {
    LabListScreen& s = S();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        LabSwapItems_Finish(nullptr);
        return;
    }
    if ((pressed & kA) == 0) {
        LabLib_ListHandleInput(&gLabList);
        return;
    }
    LabMonSlot* first = EntryAt(s.firstIndex);
    // The creature itself, an egg and an empty row are no partners. The first entry is looked up
    // again by index, so it can be null too.
    if (mon == nullptr || first == nullptr || gLabList.selected == s.firstIndex || IsEgg(mon)) {
        Sound_PlayCue(73);
        return;
    }
    // A refused pair opens a message instead of ending the pick. gLabPcDialogDone is handed to the
    // message panel, and Update takes no further input until it reads 1 again.
    if (const std::int32_t refusal = SwapRefusal(first, mon); refusal != 0) {
        Sound_PlayCue(71);
        MsgPanel_Open(LabPc_Message(31, refusal), kNoticeX, kNoticeY, 4, 255, 170, 140, 2, 0, &gLabPcDialogDone,
                      &gLabPcScreenFocus, MsgPanel_OnOpenedDefault, LabLib_NoOp);
        return;
    }
    // Allocated only after all checks have passed, so no refusal path has anything to free. The
    // request is handed to LabSwapItems_Finish and not touched here afterwards.
    auto* request = static_cast<LabSwapRequest*>(Pool_AllocSystem(sizeof(LabSwapRequest)));
    if (request == nullptr) {
        std::fprintf(stderr, "[storage] no room for a held-item swap\n");
        Sound_PlayCue(73);
        return;
    }
    request->first = first;
    request->partner = mon;
    // Either row can be 255: the first creature may have scrolled out of the window while the
    // partner was being searched for.
    request->firstRow = RowOf(s.firstIndex);
    request->partnerRow = RowOf(gLabList.selected);
    gLabPcCurrentMon = mon;
    LabSwapItems_Finish(request);
}

void RowInput(std::uint16_t pressed, LabMonSlot* mon) {
    LabListScreen& s = S();
    if ((pressed & kA) != 0) {
        if (mon == nullptr) {
            Sound_PlayCue(73);
            return;
        }
        Sound_PlayCue(71);
        gLabPcCurrentMon = mon;
        // Kept for a later swap: PickSwapPartner and the swap highlight in DrawCells both read the
        // first creature from this index.
        s.firstIndex = gLabList.selected;
        LabListMenu_Open(mon->mon.species, gLabList.cursorY);
    } else if ((pressed & kR) != 0) {
        Sound_PlayCue(309);
        // Leaves columnCursor as it was, so R returns to the header cell used last, while Up from
        // the first entry goes to the name cell.
        LabListScreen_SetListFocus(0);
    } else if ((pressed & LAB_DIR_UP) != 0 && gLabList.selected == 0) {
        Sound_PlayCue(309);
        LabListScreen_SetListFocus(0);
        s.columnCursor = 1;
    } else {
        LabLib_ListHandleInput(&gLabList);
    }
}

// The tests run from L to Down to A, and each returns, so one press does one thing. Down leaves
// the header only from the name cell, as that is the cell standing over the row cursor.
void HeaderInput(std::uint16_t pressed) {
    LabListScreen& s = S();
    if ((pressed & kL) != 0) {
        Sound_PlayCue(309);
        LabListScreen_SetListFocus(1);
        return;
    }
    if (s.columnCursor == 1 && (pressed & LAB_DIR_DOWN) != 0) {
        Sound_PlayCue(309);
        LabListScreen_SetListFocus(1);
        // Puts the cursor on the first visible row without scrolling: with top at 20, entry 20
        // becomes the selected one. Focus is switched first, so the list already has its d-pad
        // directions back.
        LabLib_ListSetCursor(&gLabList, gLabList.top, gLabList.top);
        return;
    }
    if ((pressed & kA) != 0) {
        if (s.columnCursor == 0) {
            Sound_PlayCue(72);
            LabListScreen_Leave();
        } else {
            Sound_PlayCue(71);
            LabGroupMenu_Open(static_cast<std::uint32_t>(gLabListView), s.columnCursor);
        }
        return;
    }
    // The list still gets its input here, but SetListFocus has switched the d-pad directions off
    // in it, which leaves left and right free for the header cells below.
    LabLib_ListHandleInput(&gLabList);
    const std::uint16_t dpad = Pad_GetRepeatedDpad();
    const std::int32_t last = LastColumn();
    if ((dpad & LAB_DIR_RIGHT) != 0) {
        Sound_PlayCue(70);
        // Wraps at both ends. In view 0 the cells run from 0 to 6, so right on 6 goes to 0 and
        // left on 0 goes to 6.
        s.columnCursor = static_cast<std::uint8_t>(s.columnCursor >= last ? 0 : s.columnCursor + 1);
    } else if ((dpad & LAB_DIR_LEFT) != 0) {
        Sound_PlayCue(70);
        s.columnCursor = static_cast<std::uint8_t>(s.columnCursor == 0 ? last : s.columnCursor - 1);
    }
}

void BrowseInput(std::uint16_t pressed, LabMonSlot* mon) {
    if ((pressed & kB) != 0) {
        // B undoes one thing at a time: with a saved grouping it restores that and stays on the
        // screen, and only without one does it start leaving.
        if (gLabListState.hasSaved != 0) {
            Sound_PlayCue(311);
            LabList_RestoreGrouping();
        } else {
            Sound_PlayCue(72);
            LabListScreen_Leave();
        }
    } else if ((pressed & (kCLeft | kCRight)) != 0) {
        LabListScreen_ChangeView();
    } else if (S().listFocus != 0) {
        RowInput(pressed, mon);
    } else {
        HeaderInput(pressed);
    }
}

} // namespace

namespace {

// ---- 4. Drawing helpers -------------------------------------------------------------------------

constexpr std::uint32_t kFillCycle = 0x300000u;
// The rows fill 147 to 427, which is 280 pixels or fourteen rows of 20.
constexpr std::int32_t kTableTop = 147;
constexpr std::int32_t kTableBottom = 427;
constexpr std::int32_t kTableRight = 592;
// The item dialog covers the table right of this in mode 3.
constexpr std::int32_t kItemDialogEdge = 253;
// The name cell ends at 166 and a separator two pixels wide follows it.
constexpr std::int32_t kViewX = 168;
// The saved-grouping mark's corner of the banner.
constexpr std::int32_t kMarkX = 547;

// The right and bottom edges are exclusive: a box from 48 to 78 is 30 pixels wide, which is how
// Fill computes its sizes.
struct Clip {
    std::int32_t x0, y0, x1, y1;
};

// Packs eight-bit channels into five bits each with the lowest bit set as alpha. For 255, 128, 0
// the parts are 0xF800, 0x0400 and 0, giving 0xFC01.
std::uint16_t Packed(const std::uint8_t rgb[3]) {
    return static_cast<std::uint16_t>((rgb[0] >> 3) << 11 | (rgb[1] >> 3) << 6 | (rgb[2] >> 3) << 1 | 1);
}

// A fill of x .. x + w - 1, y .. y + h - 1 cut to the clip box.
void Fill(std::uint16_t colour, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const Clip& c) {
    const std::int32_t x0 = std::max(x, c.x0);
    const std::int32_t y0 = std::max(y, c.y0);
    const std::int32_t x1 = std::min(x + w, c.x1);
    const std::int32_t y1 = std::min(y + h, c.y1);
    // Nothing left after the cut means no fill, so the rectangle call never sees a zero or
    // negative size. A row starting at 142 under a clip top of 147 is drawn 15 pixels high instead
    // of 20.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    LabPc_SetFillColour(colour);
    LabLib_FillRectClipped(x0, y0, x1 - x0, y1 - y0, kFillCycle);
}

void FillStripe(std::int32_t stripe, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const Clip& c) {
    Fill(Packed(gLabListStripeColours[stripe]), x, y, w, h, c);
}

std::int32_t RightEdge() {
    return gLabListMode == LAB_LIST_ITEM_TARGET ? kItemDialogEdge : kTableRight;
}

// The scroll is the pixel offset of a move in progress. With a scroll of 5, row 0 starts at 142,
// above the table, and row 2 at 182.
std::int32_t RowTop(std::int32_t row) {
    return kTableTop - gLabList.scroll + 20 * row;
}

// Between two positions the top and bottom rows are both partly visible, so one extra row has to
// be drawn to fill the window.
std::int32_t VisibleRows() {
    return gLabList.scroll != 0 ? LAB_LIST_VISIBLE_ROWS + 1 : LAB_LIST_VISIBLE_ROWS;
}

// Separators, the checkerboard of the number, name and view cells, and the swap's item cells.
void DrawCells(const LabListScreen& s) {
    const std::int32_t right = RightEdge();
    const Clip screen{0, 0, 640, 480};
    FillStripe(0, 166, 125, 2, kTableBottom - 125, screen);
    FillStripe(0, 48, 145, right - 48, 2, screen);
    const std::uint32_t view = static_cast<std::uint32_t>(gLabListView & 3);
    const std::int32_t columns = gLabListViewColumns[view];
    const bool rowsFocused = s.listFocus == 1;
    // The header.
    const std::int32_t h0 = rowsFocused ? 2 : 0;
    // The name header keeps the focused stripe while the list stands unscrolled at its very top,
    // even though the rows have the focus.
    const std::int32_t headerName = rowsFocused && gLabList.top == 0 && gLabList.scroll == 0 ? 0 : h0;
    const Clip header{48, 125, right, 145};
    FillStripe(h0 + 1, 48, 125, 30, 20, header);
    FillStripe(headerName, 78, 125, 88, 20, header);
    // The view's columns are cells 2 and up.
    for (std::int32_t c = 0; c < columns; ++c) {
        const auto cell = static_cast<std::uint32_t>(c + 2);
        FillStripe(c % 2 == 0 ? h0 + 1 : h0, LabListScreen_ColumnX(view, cell), 125,
                   LabListScreen_ColumnWidth(view, cell), 20, header);
    }
    // The rows.
    const std::int32_t r0 = rowsFocused ? 0 : 2;
    const Clip rows{48, kTableTop, right, kTableBottom};
    const Clip viewCells{kViewX, kTableTop, right, kTableBottom};
    for (std::int32_t row = 0; row < VisibleRows(); ++row) {
        const std::int32_t y = RowTop(row);
        // Counts the entry and not the screen row, so an entry keeps its shade as the list
        // scrolls: entry 5 is odd both as row 0 with top 5 and as row 1 with top 4.
        const bool odd = (row + gLabList.top) % 2 != 0;
        FillStripe(odd ? r0 : r0 + 1, 78, y, 88, 20, rows);
        FillStripe(odd ? r0 + 1 : r0, 48, y, 30, 20, rows);
        for (std::int32_t c = 0; c < columns; ++c) {
            // View cells use stripes 4 to 7 whatever the focus. An odd column in an odd row gives
            // 4 + 2 + 1 = 7, the last of the eight colours.
            const std::int32_t stripe = 4 + (c % 2 != 0 ? 2 : 0) + (odd ? 1 : 0);
            const auto cell = static_cast<std::uint32_t>(c + 2);
            FillStripe(stripe, LabListScreen_ColumnX(view, cell), y, LabListScreen_ColumnWidth(view, cell), 20,
                       viewCells);
        }
    }
    if (gLabListMode == LAB_LIST_SWAP_PARTNER) {
        const std::int32_t firstRow = s.firstIndex - gLabList.top;
        if (firstRow >= 0 && firstRow < VisibleRows()) {
            // The fixed 412 and 120 are the place and width of the held-item column in view 3: 168
            // + 52 + 88 + 104 = 412. They must follow any change of that row in kWidths.
            Fill(0x0587, 412, RowTop(firstRow), 120, 20, rows);
        }
        // Drawn at cursorY rather than at a row's top, so the second mark follows the cursor. It
        // is left out while the cursor is still on the first creature.
        if (gLabList.selected != s.firstIndex) {
            Fill(0xDED5, 412, gLabList.cursorY, 120, 20, rows);
        }
    }
}

// Each visible row's entry number from 1 in the list's order, three digits.
void DrawRowNumbers() {
    if (BitmapFont_Select(BITMAP_FONT_GROUP, BITMAP_FONT_IMAGE) == 0) {
        return;
    }
    BitmapFont_SetSpacing(1);
    for (std::int32_t row = 0; row < VisibleRows(); ++row) {
        const std::int32_t index = gLabList.top + row;
        // A list shorter than the window ends the numbers early instead of numbering empty rows.
        if (index >= gLabListCount) {
            break;
        }
        BitmapFont_Printf(50, RowTop(row) + 3, 0, "%03d", index + 1);
    }
}

void DrawPageIndicator() {
    if (BitmapFont_Select(BITMAP_FONT_GROUP, BITMAP_FONT_IMAGE) == 0) {
        return;
    }
    BitmapFont_Printf(360, 109, 0, "%d", (gLabListView & 3) + 1);
    BitmapFont_Printf(370, 109, 0, "/");
    BitmapFont_Printf(380, 109, 0, "%d", LAB_LIST_VIEWS);
}

void DrawCursor(const LabListScreen& s) {
    // The flag is 0 while a dialog holds the input, and the cursor box then changes its look to
    // match.
    const std::int32_t filled = gLabPcDialogDone != 0 ? 1 : 0;
    if (s.listFocus == 1) {
        LabLib_DrawHighlightBox(filled, 78, gLabList.cursorY, 88, 20, 3, 3);
        return;
    }
    const std::uint32_t view = static_cast<std::uint32_t>(gLabListView & 3);
    // These are the values for cell 0. Cell 1 has its own fixed place, and cells from 2 up take
    // theirs from the current view.
    std::int32_t x = 48;
    std::int32_t w = 30;
    if (s.columnCursor == 1) {
        x = 78;
        w = 88;
    } else if (s.columnCursor >= 2) {
        x = LabListScreen_ColumnX(view, s.columnCursor);
        w = LabListScreen_ColumnWidth(view, s.columnCursor);
    }
    LabLib_DrawHighlightBox(filled, x, 125, w, 20, 3, 3);
}

constexpr std::uint8_t kBrightText[3] = {255, 255, 255};
constexpr std::uint8_t kGreyText[3] = {150, 150, 150};
constexpr std::uint8_t kEggSpecies = 253;

// Whether the running transition draws this cell itself.
bool Animated(std::int32_t kind, const LabMonSlot* slot, std::int32_t cell = -1) {
    // The kind has to be tested before the casts below, because the target is untyped and only the
    // kind tells which transfer it points to. A caller that gets true skips the cell, so it is not
    // painted twice.
    if (gLabTransition.kind != kind || gLabTransition.target == nullptr) {
        return false;
    }
    switch (kind) {
    case 1:
        return slot == gLabPcCurrentMon;
    case 14: {
        const auto* t = static_cast<const LabHeldSwapTransfer*>(gLabTransition.target);
        return slot == t->first || slot == t->second;
    }
    case 20: {
        const auto* t = static_cast<const LabTeachTransfer*>(gLabTransition.target);
        return slot == t->slot && cell == t->moveIndex;
    }
    case 21: {
        const auto* t = static_cast<const LabStatTransfer*>(gLabTransition.target);
        return slot == t->slot && (cell == t->columns[0] || cell == t->columns[1]);
    }
    default:
        return false;
    }
}

// The first matching rule wins: an egg during a swap, then a creature the item cannot be used on,
// then the cup's level range, then white. The returned pointer refers to static colours, so the
// caller need not copy it.
const std::uint8_t* NameColour(const LabListScreen& s, const LabMonSlot* slot) {
    const MonRecord& mon = slot->mon;
    if (gLabListMode == LAB_LIST_SWAP_PARTNER && IsEgg(slot)) {
        return kGreyText;
    }
    // The grey hint is dropped as soon as a result is pending, so the names return to normal while
    // the screen settles.
    if (gLabListMode == LAB_LIST_ITEM_TARGET && s.pendingItemResult == 0 && gLabPcItem != nullptr &&
        LabItem_CanUseOn(slot, gLabPcItem) == 0) {
        return kGreyText;
    }
    const LabListFilter& f = gLabListState.filter;
    if ((f.bits & LAB_GROUP_CUP) != 0) {
        // Both bounds belong to the range. With 50 and 55, level 49 takes entry 4, level 56 takes
        // entry 5, and 50 to 55 fall through to white.
        if (mon.level < f.colourLevelLow) {
            return gLabListNameColours[4];
        }
        if (mon.level > f.colourLevelHigh) {
            return gLabListNameColours[5];
        }
    }
    return kBrightText;
}

// Leaves the type's colour set for text printed afterwards. That is harmless in the rows because
// DrawRows sets the name colour again for each one.
void PrintTyped(std::int32_t x, std::int32_t y, std::uint8_t type) {
    std::uint8_t rgb[3];
    LabLib_LookupColor(rgb, type);
    LabLib_SetTextColor(rgb);
    Text_Print(x, y, "%s", LabPc_Message(11, type));
}

// Starts with the colour DrawRows chose for the name, so the nickname, the numbers of view 1 and
// the trainer's name share it until a cell sets its own. Eggs leave views 1 and 2 blank.
void DrawRowColumns(LabListScreen& s, const LabMonSlot* slot, std::int32_t y) {
    const MonRecord& mon = slot->mon;
    const std::uint32_t view = static_cast<std::uint32_t>(gLabListView & 3);
    const bool egg = IsEgg(slot);
    const bool unknown = mon.species == 252;
    // Takes the view's own column from 0 and adds the two fixed cells, so x(0) is cell 2. Calls to
    // ColumnWidth must add the 2 themselves.
    const auto x = [&](std::uint32_t c) { return static_cast<std::int32_t>(LabListScreen_ColumnX(view, c + 2)); };
    switch (view) {
    case 0: {
        Text_Print(x(0) + 14, y + 2, "%s", reinterpret_cast<const char*>(mon.nickname));
        // Eggs and species 252 are given gender 0 without asking the species table, which leaves
        // the cell empty. Genders 1 and 2 pick messages 29 and 30.
        const std::int32_t gender = egg || unknown ? 0 : Species_GetGender(mon.species, mon.dvWord);
        if (gender == 1 || gender == 2) {
            Text_PrintAligned(x(1) + LabListScreen_ColumnWidth(view, 3) / 2, y + 2, 1, "%s",
                              LabPc_Message(13, 28 + gender));
        }
        if (!Animated(1, slot)) {
            LabListScreen_DrawPlace(static_cast<std::int16_t>(x(2)), static_cast<std::int16_t>(y),
                                    slot->box->source->index, slot->box->number);
        }
        if (!egg && !unknown) {
            const std::uint8_t t1 = Species_GetType1(mon.species);
            const std::uint8_t t2 = Species_GetType2(mon.species);
            PrintTyped(x(3) + 17, y + 2, t1);
            // A creature with a single type has it in both places, so the second cell is filled
            // only when the types differ.
            if (t2 != t1) {
                PrintTyped(x(4) + 17, y + 2, t2);
            }
        }
        break;
    }
    case 1: {
        if (egg) {
            break;
        }
        // stats[2] comes last to match the headers of view 1, so columns 2 to 6 are not simply
        // stats 0 to 4. The position in this array is also the cell that Animated compares with
        // the columns of a stat transfer.
        const std::uint16_t values[7] = {mon.level,    mon.maxHp,    mon.stats[0], mon.stats[1],
                                         mon.stats[3], mon.stats[4], mon.stats[2]};
        for (std::uint32_t c = 0; c < 7; ++c) {
            if (Animated(21, slot, static_cast<std::int32_t>(c))) {
                continue;
            }
            if (unknown) {
                // Uses the same right edge as DrawNumber, the cell's centre plus half the width of
                // 999, so the placeholder lines up with the numbers of the rows around it.
                Text_PrintAligned(x(c) + LabListScreen_ColumnWidth(view, c + 2) / 2 + s.digitWidth[2] / 2, y + 2, 2,
                                  "%s", LabPc_Message(kTexts, 130));
            } else {
                LabListScreen_DrawNumber(c + 2, static_cast<std::int16_t>(y), values[c]);
            }
        }
        break;
    }
    case 2:
        if (egg) {
            break;
        }
        for (std::uint32_t m = 0; m < 4; ++m) {
            if (!Animated(20, slot, static_cast<std::int32_t>(m))) {
                LabListScreen_DrawMove(static_cast<std::int16_t>(x(m)), static_cast<std::int16_t>(y), mon.moves[m]);
            }
        }
        break;
    default: {
        if (egg) {
            // An egg gets five small images where the five digits of the trainer number would
            // stand, and a fixed message for the trainer's name, so neither is shown before it
            // hatches.
            if (s.images[3] != nullptr) {
                for (std::int32_t i = 0; i < 5; ++i) {
                    Image_Draw(172 + 9 * i, y + 3, s.images[3], 0, 0);
                }
            }
        } else if (BitmapFont_Select(BITMAP_FONT_GROUP, BITMAP_FONT_IMAGE) != 0) {
            BitmapFont_Printf(172, y + 3, 0, "%05d", mon.trainerId);
        }
        Text_Print(x(1) + 15, y + 2, "%s",
                   egg ? LabPc_Message(kTexts, 41) : reinterpret_cast<const char*>(mon.trainerName));
        // Whole steps of 50 choose one of six colours and one of messages 66 to 71: 49 gives 0,
        // 120 gives 2 and 255 gives 5. The cap keeps the index inside the colour table.
        const std::int32_t friendship = std::min(mon.friendship / 50, 5);
        LabLib_SetTextColor(gLabListFriendshipColours[friendship]);
        Text_SetSpacing(0);
        Text_Print(x(2) + 7, y + 2, "%s", LabPc_Message(kTexts, 66 + friendship));
        // The other texts of the table are printed with this spacing, so it has to be restored
        // before the item name and the next row.
        Text_SetSpacing(1);
        if (!Animated(14, slot)) {
            LabLib_SetTextColor(kBrightText);
            const char* item = Item_GetName(mon.heldItem);
            // No item and an item without a name both print an empty text, so a null never reaches
            // the format.
            Text_Print(x(3) + 5, y + 2, "%s", mon.heldItem != 0 && item != nullptr ? item : "");
        }
        break;
    }
    }
}

// View 3's shiny and virus marks, pulsing.
void DrawMarks(const LabMonSlot* slot, std::int32_t y, std::uint16_t shine, std::uint16_t fever) {
    const MonRecord& mon = slot->mon;
    // An egg's shine is not revealed, while the virus mark below is drawn for eggs as well.
    if (!IsEgg(slot) && Mon_IsShiny(mon.dvWord) != 0) {
        const ImageRecord* mark = Image_Get(191, 5);
        if (mark != nullptr) {
            LabLib_SetEnvColor(static_cast<std::uint8_t>(shine), static_cast<std::uint8_t>(shine), 0);
            Image_Draw(544, y + 4, mark, 0, 0);
        }
    }
    const std::int32_t virus = Mon_GetStatusClass(mon.virus);
    const ImageRecord* mark = virus != 0 ? Image_Get(191, 4) : nullptr;
    if (mark != nullptr) {
        // Only class 1 pulses. Its green is scaled to 120/255 of the red, so the peak of 255 gives
        // the colour 255, 120, 0; the other classes get a steady colour of zeros.
        if (virus == 1) {
            LabLib_SetEnvColor(static_cast<std::uint8_t>(fever),
                               static_cast<std::uint8_t>(std::lround(fever * 120.0 / 255.0)), 0);
        } else {
            LabLib_SetEnvColor(0, 0, 0);
        }
        Image_Draw(564, y + 3, mark, 0, 0);
    }
}

void DrawHeaderTexts(const LabListScreen& s) {
    const std::uint32_t view = static_cast<std::uint32_t>(gLabListView & 3);
    Text_SetFont(4, 1);
    LabLib_SetTextColor(kBrightText);
    Text_PrintAligned(122, 127, 1, "%s", LabPc_Message(kTexts, 3));
    for (std::uint32_t c = 0; c < gLabListViewColumns[view]; ++c) {
        // The texts are stored flat, seven per view, in the layout Init wrote: view 2, column 1 is
        // entry 15.
        const char* text = s.headerTexts[view * LAB_LIST_VIEW_COLUMNS + c];
        if (text != nullptr) {
            Text_PrintAligned(LabListScreen_ColumnX(view, c + 2) + LabListScreen_ColumnWidth(view, c + 2) / 2, 127, 1,
                              "%s", text);
        }
    }
}

void DrawRows(LabListScreen& s) {
    // In message mode the cells behind the numbers and names are not repainted, so the clip starts
    // at the view cells and keeps the names from being printed over themselves.
    const std::int32_t left = gLabListMode == LAB_LIST_MESSAGE ? kViewX : 48;
    Gfx_SetScissor(&gDlCursor, left, kTableTop, RightEdge() - left, kTableBottom - kTableTop);
    Text_SetFont(4, 1);
    // The marks' tweens hold still while a dialog other than the swap's runs.
    const bool still = LabLib_CountBusyWidgets() != 0 && gLabListMode != LAB_LIST_SWAP_PARTNER &&
                       gLabListMode != LAB_LIST_SWAP_CANCELLED;
    // Read once for the frame and passed to all rows, so the marks pulse together. When held still
    // the last value is used without asking the tween for a new one.
    const std::uint16_t shine = still ? s.marks[0].value : LabLib_TweenValue(&s.marks[0]);
    const std::uint16_t fever = still ? s.marks[1].value : LabLib_TweenValue(&s.marks[1]);
    for (std::int32_t row = 0; row < VisibleRows(); ++row) {
        const LabMonSlot* slot = EntryAt(gLabList.top + row);
        if (slot == nullptr) {
            break;
        }
        const std::int32_t y = RowTop(row);
        // Set anew for every row, since DrawRowColumns leaves the text colour changed.
        LabLib_SetTextColor(NameColour(s, slot));
        char name[32];
        Text_Print(82, y + 2, "%s", Species_CopyName(name, IsEgg(slot) ? kEggSpecies : slot->mon.species));
        DrawRowColumns(s, slot, y);
        if ((gLabListView & 3) == 3) {
            DrawMarks(slot, y, shine, fever);
        }
    }
}

// The Lab's window texture stretched over a rectangle: the banner and the strips over and under
// the table.
void Stretched(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const ImageRecord* texture = gLabImages.windowBackground;
    // The size test also protects the divisions below, which have w and h as divisors.
    if (texture == nullptr || w <= 0 || h <= 0) {
        return;
    }
    Image_LoadTexture(texture);
    // The steps are fixed-point with 1024 for one texel per pixel, so the whole texture spans the
    // rectangle. A texture 110 texels wide over 550 pixels gives a step of 204.
    Gfx_DrawTexRect(x, y, w, h, 0, 0, Image_GetWidth(texture) * 1024 / w, Image_GetHeight(texture) * 1024 / h, 0);
}

// Sets the clip for whatever is drawn next, so each call with true needs one with false after it,
// or later drawing would be cut at 253 too.
void CutAtItemDialog(bool on) {
    Gfx_SetScissor(&gDlCursor, 0, 0, on ? kItemDialogEdge : 640, 480);
}

// The banner (only while a counter asks for it, only the mark's corner for the mark), the strips,
// the panel and the frames of the table; in mode 3 the item dialog's panel.
void DrawFrames() {
    const bool target = gLabListMode == LAB_LIST_ITEM_TARGET;
    LabLib_SetEnvColor(255, 255, 255);
    if (gLabListBannerRedraw != 0) {
        Stretched(45, 77, 550, 28);
    } else if (gLabListMarkRedraw != 0) {
        // Repaints the full banner through a small window, so the texture in the corner matches
        // the rest. The clip must be opened again for the strips that follow.
        Gfx_SetScissor(&gDlCursor, kMarkX, 79, 595 - kMarkX, 105 - 79);
        Stretched(45, 77, 550, 28);
        Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    }
    Stretched(50, 110, 115, 13);
    Stretched(50, 429, 115, 13);
    Stretched(169, 110, 421, 13);
    // Only the lower strip and its frame reach into the item dialog's area, which starts at y 124;
    // the upper ones end at or around the header and need no cut.
    CutAtItemDialog(target);
    Stretched(169, 429, 421, 13);
    CutAtItemDialog(false);
    LabLib_DrawShadowFrame(40, 72, 563, 383);
    LabLib_DrawFrame(45, 105, 550, 342, 3);
    LabLib_DrawFrame(48, 108, 119, 17, 2);
    LabLib_DrawFrame(167, 108, 425, 17, 2);
    LabLib_DrawFrame(48, 427, 119, 17, 2);
    CutAtItemDialog(target);
    LabLib_DrawFrame(167, 427, 425, 17, 2);
    CutAtItemDialog(false);
    if (target) {
        LabLib_DrawShadowFrame(253, 124, 342, 326);
    }
}

// Lit while rows lie above or below the visible ones.
void DrawScrollArrows() {
    // A move under way from the very top already lights the upper arrow, since part of the first
    // row is then hidden.
    const bool up = gLabList.top != 0 || gLabList.scroll != 0;
    const bool down = gLabList.count > gLabList.top + gLabList.visible;
    LabLib_DrawArrowPair(up ? 1 : 0, 83, 112, 99, 112, down ? 1 : 0, 99, 431, 117, 431);
}

// The view-change arrows, grey while a swap partner is being picked.
void DrawPageArrows() {
    if (gLabListMode == LAB_LIST_SWAP_PARTNER || gLabListMode == LAB_LIST_SWAP_CANCELLED) {
        LabLib_SetEnvColor(100, 100, 100);
    } else {
        LabLib_SetEnvColor(255, 255, 0);
    }
    LabLib_DrawArrow(172, 112, LAB_ARROW_NARROW);
    LabLib_DrawArrow(573, 112, LAB_ARROW_NARROW_MIRRORED);
    LabLib_DrawArrow(172, 431, LAB_ARROW_NARROW);
    // The lower right arrow would lie on the item dialog, which takes that corner in this mode.
    if (gLabListMode != LAB_LIST_ITEM_TARGET) {
        LabLib_DrawArrow(573, 431, LAB_ARROW_NARROW_MIRRORED);
    }
}

// The banner's button images while it is redrawn, and the saved-grouping mark.
void DrawBanner(const LabListScreen& s) {
    LabLib_SetEnvColor(255, 255, 255);
    if (gLabListBannerRedraw != 0 && s.images[2] != nullptr) {
        Image_Draw(55, 79, s.images[2], 0, 0);
        // The button on each side of the centred help text.
        const std::int32_t half = Text_Measure(8, 0, LabPc_Message(kTexts, 2)) / 2;
        // The text is centred on 374, so half its width gives the buttons' places: a text 100 wide
        // puts them at 324 and 424. The measured font has to be the one DrawBannerTexts prints
        // with.
        Image_Draw(374 - half, 79, s.images[2], 2, 0);
        Image_Draw(374 + half, 79, s.images[2], 0, 0);
    }
    // Runs after DrawFrames has repainted the corner. With no saved grouping left nothing is
    // drawn, so the repainted background is what removes the old mark.
    if ((gLabListBannerRedraw != 0 || gLabListMarkRedraw != 0) && gLabListState.hasSaved != 0) {
        if (s.images[1] != nullptr) {
            Image_Draw(kMarkX, 79, s.images[1], 0, 0);
        }
        if (const ImageRecord* second = Image_Get(192, 1)) {
            Image_Draw(555, 79, second, 0, 0);
        }
    }
    // Drawn on each pass, unlike the banner images, because DrawCells paints over the header's
    // number cell every time.
    if (s.images[0] != nullptr) {
        Image_Draw(55, 127, s.images[0], 0, 0);
    }
}

void DrawBannerTexts() {
    if (gLabListBannerRedraw == 0) {
        return;
    }
    LabLib_SetTextColor(kBrightText);
    Text_SetFont(8, 0);
    Text_Print(102, 81, "%s", LabPc_Message(kTexts, 1));
    Text_PrintAligned(374, 81, 1, "%s", LabPc_Message(kTexts, 2));
}

// The order is the layering: cell fills, then frames and images, then texts, with the numbers and
// the cursor on top. Message mode keeps only the rows' view cells, the row numbers and the
// transition.
void DrawTable(LabListScreen& s) {
    const bool message = gLabListMode == LAB_LIST_MESSAGE;
    if (!message) {
        DrawCells(s);
    }
    LabLib_TransitionStart();
    if (!message) {
        DrawFrames();
        DrawBanner(s);
        DrawScrollArrows();
        DrawPageArrows();
    }
    Text_Begin();
    if (!message) {
        DrawBannerTexts();
        DrawHeaderTexts(s);
    }
    DrawRows(s);
    // Comes after the rows, so the running transition draws the cells that Animated made them
    // skip, and does so inside the text block and the table's clip.
    LabLib_StepTransition();
    Text_End();
    // DrawRows leaves the clip at the table, so it is opened here before the page indicator and
    // the header cursor, which lie above it.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    DrawRowNumbers();
    if (!message) {
        DrawPageIndicator();
        DrawCursor(s);
    }
}

} // namespace

extern "C" {

// ---- 1. Start and leaving -----------------------------------------------------------------------

void LabListScreen_Init(void) {
    MemPool* pool = nullptr;
    auto* s = static_cast<LabListScreen*>(LabPc_StartScreen(kTag, LAB_LIST_SCREEN_POOL, sizeof(LabListScreen), 0, "the creature list screen", &pool));
    if (s == nullptr) {
        return; // refused: the select screen is back
    }
    gLabListScreen = s;
    s->pool = pool;
    Image_LoadGroup(192);
    Image_LoadGroup(243);
    s->images[0] = Image_Get(191, 1);
    s->images[1] = Image_Get(192, 0);
    s->images[2] = Image_Get(191, 0);
    s->images[3] = Image_Get(243, 0);
    Image_LoadGroup(28);
    // Has to come before the loop below, which fetches header texts from this group among others.
    Message_LoadGroup(kTexts);
    for (std::int32_t v = 0; v < LAB_LIST_VIEWS; ++v) {
        for (std::int32_t c = 0; c < LAB_LIST_VIEW_COLUMNS; ++c) {
            const HeaderText& h = kHeaders[v][c];
            s->headerTexts[v * LAB_LIST_VIEW_COLUMNS + c] = h.index >= 0 ? LabPc_Message(h.group, h.index) : nullptr;
        }
    }
    Message_LoadGroup(9);
    Message_LoadGroup(11);
    Message_LoadGroup(69);
    LabPc_LoadMons(pool);
    LabList_Load(pool);
    LabStorage_Load(pool);
    LabMail_Load(pool);
    LabPc_InitItemChoosers(pool, &s->choosers[0], &s->choosers[1]);
    Pad_SetRepeatSource(PadStatePtrs[0]);
    LabPanel_AllocSet(1);
    // Leaving works through this panel: OnLeaveDone advances it, and LabListScreen_OnExit is the
    // callback registered here for the teardown.
    LabPanel_Set(0, 40, 72, 563, 383, LabBoxList_Open, LabListScreen_OnExit, 0);
    gLabListMode = LAB_LIST_BROWSE;
    gLabListView = 0;
    s->listFocus = 1;
    // The copy takes the size of kWidths, so the screen's array must be at least as large. ColumnX
    // and ColumnWidth read the constant table and not this copy.
    std::memcpy(s->columnWidths, kWidths, sizeof kWidths);
    gLabListMenuLast = 0;
    gLabGroupMenuLast = 0;
    gLabPcScreenFocus = 1;
    gLabPcDialogDone = 1;
    // Asks for the banner in two Draw calls. Input waits until both are done.
    gLabListBannerRedraw = 2;
    gLabListMarkRedraw = 0;
    gLabPcSettle = 0;
    gLabListItemTimer = 0;
    gLabListItemApplyTimer = 0;
    s->digitWidth[0] = static_cast<std::uint8_t>(Text_Measure(4, 1, "9"));
    s->digitWidth[1] = static_cast<std::uint8_t>(Text_Measure(4, 1, "99"));
    s->digitWidth[2] = static_cast<std::uint8_t>(Text_Measure(4, 1, "999"));
    s->pendingItemResult = 0;
    // Divided by the frame rate so that scrolling covers the same distance per second: 8 per frame
    // at 60 frames per second and 16 at 30.
    const auto speed = static_cast<std::int16_t>(std::lround(480.0 / Video_GetFramesPerSecond()));
    // Must follow the loading of the list, as it takes gLabListCount. The top of 147 and the row
    // height of 20 are the same numbers RowTop works with, so the cursor and the rows stay
    // aligned.
    LabLib_ListInit(&gLabList, gLabListCount, LAB_LIST_VISIBLE_ROWS, 147, 20, 10, speed, 56, 56, kAllDirections, 70);
    const auto phase = static_cast<std::uint8_t>(LabPc_ScaleToRate(10));
    for (LabTween& t : s->marks) {
        LabLib_TweenInit(&t, 0, 0, 255, 0, phase, phase, phase);
    }
    gLabMessageBox.centreX = kNoticeX;
    gLabMessageBox.centreY = kNoticeY;
    LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
}

void LabListScreen_OnExit(void) {
    LabPanel_FreeSet();
    LabPc_ClearChoosers();
    // The model's arrays lived in the screen's pool.
    gLabListEntries = nullptr;
    gLabListCount = 0;
    gLabListRules = nullptr;
    // With this cleared, Update, Draw and the other guarded functions return at once. All pointers
    // into the pool are dropped before LabPc_EndScreen is called.
    gLabListScreen = nullptr;
    LabPc_EndScreen(kTag, 0);
}

// Only asks; the screen stays until the chosen prompt calls OnLeaveDone. A party without a fighter
// is tested first, so that prompt is shown even when there are changes to save.
void LabListScreen_Leave(void) {
    if (LabPc_PartyHasNoFighter() != 0) {
        LabPcQuit_NoFighter(kNoticeX, kNoticeY, LabListScreen_OnLeaveDone);
    } else if (LabPc_DetectChanges(7) != 0) {
        LabPcQuit_SaveChanges(kNoticeX, kNoticeY, LabListScreen_OnLeaveDone);
    } else {
        LabPcQuit_Confirm(kNoticeX, kNoticeY, LabListScreen_OnLeaveDone);
    }
}

// Tests the panel set first, so a call after OnExit has released it does not advance a missing
// panel.
void LabListScreen_OnLeaveDone(void) {
    if (gLabPcPanels != nullptr) {
        LabPanel_Advance(0, 0);
    }
}

// Modes 0 and 1 share the first list and 2 has the second. Other modes, and a screen that is not
// running, give null, which callers must expect.
LabChooserList* LabListScreen_GetChooserList(uint32_t mode) {
    if (gLabListScreen == nullptr) {
        return nullptr;
    }
    return mode <= 1 ? &S().choosers[0] : mode == 2 ? &S().choosers[1] : nullptr;
}

// ---- 2. Focus, views and columns ----------------------------------------------------------------

void LabListScreen_SetListFocus(int32_t on) {
    // Compares the two as truth values, so setting the focus that is already there does nothing
    // and does not disturb the key repeat.
    if (gLabListScreen == nullptr || (S().listFocus != 0) == (on != 0)) {
        return;
    }
    S().listFocus = on != 0 ? 1 : 0;
    // Hands the d-pad over: the list gets it for the rows, and with it switched off there
    // HeaderInput reads the repeated d-pad itself.
    LabLib_ListSetFlags(&gLabList, kDpad, on);
    if (on != 0) {
        LabLib_ResetKeyRepeat();
    } else {
        Pad_SetRepeatSource(PadStatePtrs[0]);
    }
}

void LabListScreen_ChangeView(void) {
    if (gLabListScreen == nullptr) {
        return;
    }
    const bool back = (Pressed() & kCLeft) != 0;
    // Adding 3 steps back by one without a negative remainder: view 0 becomes (0 + 3) % 4 = 3.
    // C-left wins if both buttons are pressed.
    gLabListView = back ? (gLabListView + 3) % LAB_LIST_VIEWS : (gLabListView + 1) % LAB_LIST_VIEWS;
    Sound_PlayCue(75);
    // The new view may have fewer columns. Going from view 1 on cell 8 to view 2, whose last cell
    // is 5, moves the cursor to 5.
    if (S().columnCursor > LastColumn()) {
        S().columnCursor = static_cast<std::uint8_t>(LastColumn());
    }
}

// The caller has set the font and the clip.
void LabListScreen_DrawPlace(int16_t x, int16_t y, uint32_t source, uint32_t box) {
    // A source outside 0 to 2 falls back to the first colour, so the index stays within the table.
    LabLib_SetTextColor(gLabListNameColours[source < 3 ? source : 0]);
    if (source == 0) {
        Text_Print(x + 11, y + 2, "%s", LabPc_Message(kTexts, 9));
        return;
    }
    const char* label = LabPc_Message(kTexts, static_cast<std::int32_t>(9 + source));
    Text_Print(x + 11, y + 2, "%s", label);
    const std::int32_t at = x + 11 + Text_Measure(4, 1, label) + Text_Measure(4, 1, " ");
    // Boxes are counted from 0 but shown from 1, so box 11 prints as 12. The tens glyph is a fixed
    // one, which covers the numbers 10 to 19.
    const std::uint32_t number = box + 1;
    if (number < 10) {
        Text_Print(at, y + 2, "%c", static_cast<char>('0' + number));
    } else {
        // Two glyphs at their own widths: the one, then the units digit.
        Text_Print(at, y + 2, "1");
        Text_Print(at + Text_Measure(4, 1, "1"), y + 2, "%c", static_cast<char>('0' + number % 10));
    }
}

void LabListScreen_DrawMove(int16_t x, int16_t y, uint8_t move) {
    if (move == 0) {
        return;
    }
    std::uint8_t rgb[3];
    // Move 252 stands for moves that cannot be shown, so neither its type nor its name is looked
    // up; it takes colour 0 and a message instead.
    LabLib_LookupColor(rgb, move == kUnknownMove ? 0 : Move_GetType(move));
    LabLib_SetTextColor(rgb);
    const char* name = move == kUnknownMove ? LabPc_Message(69, 19) : Move_GetName(move);
    Text_Print(x + 5, y + 2, "%s", name != nullptr ? name : "");
}

// Right-aligned on the column's centre plus half the width of "999", each digit in its place.
void LabListScreen_DrawNumber(uint32_t column, int16_t y, uint32_t value) {
    if (gLabListScreen == nullptr) {
        return;
    }
    const LabListScreen& s = S();
    const std::uint32_t view = static_cast<std::uint32_t>(gLabListView & 3);
    const std::int32_t right =
        LabListScreen_ColumnX(view, column) + LabListScreen_ColumnWidth(view, column) / 2 + s.digitWidth[2] / 2;
    // Only the last three digits fit the cell. For 105 the parts are 1, 0 and 5: the middle zero
    // is printed because the test is on the whole number, while 7 prints a single digit.
    const std::uint32_t shown = value % 1000;
    if (shown >= 100) {
        Text_Print(right - s.digitWidth[2], y + 2, "%u", shown / 100);
    }
    if (shown >= 10) {
        Text_Print(right - s.digitWidth[1], y + 2, "%u", shown / 10 % 10);
    }
    Text_Print(right - s.digitWidth[0], y + 2, "%u", shown % 10);
}

// Adds up the widths before the cell, so in view 3 cell 5 starts at 168 + 52 + 88 + 104 = 412. The
// loop ends after the view's seven widths, so a larger cell number gives the table's right edge.
int16_t LabListScreen_ColumnX(uint32_t view, uint32_t column) {
    if (column == 0) {
        return 48;
    }
    if (column == 1) {
        return 78;
    }
    std::int32_t x = 168;
    for (std::uint32_t c = 2; c < column && c - 2 < LAB_LIST_VIEW_COLUMNS; ++c) {
        x += kWidths[view & 3][c - 2];
    }
    return static_cast<std::int16_t>(x);
}

uint16_t LabListScreen_ColumnWidth(uint32_t view, uint32_t column) {
    if (column == 0) {
        return 30;
    }
    if (column == 1) {
        return 88;
    }
    // Cells 0 and 1 have returned already, so the unsigned subtraction cannot wrap. A cell past
    // the table has no width, and Fill then draws nothing.
    return column - 2 < LAB_LIST_VIEW_COLUMNS ? kWidths[view & 3][column - 2] : 0;
}

// ---- 3. Input -----------------------------------------------------------------------------------

void LabListScreen_Update(void) {
    if (gLabListScreen == nullptr) {
        return;
    }
    if (ItemCountdowns()) {
        return;
    }
    // Input needs an open panel, finished banner and mark repaints and no running dialog. The
    // panel is still stepped below when this fails, so it can go on opening or closing.
    if (PanelOpen() && gLabListBannerRedraw == 0 && gLabListMarkRedraw == 0 && gLabPcDialogDone == 1) {
        const std::uint16_t pressed = Pressed();
        LabMonSlot* mon = EntryAt(gLabList.selected);
        const bool idle = LabPc_IsListIdle(&gLabList) != 0;
        // While the list is moving, A and B are masked out, so a creature cannot be chosen or the
        // pick cancelled halfway between two rows. The directions still get through.
        const std::uint16_t buttons = idle ? pressed : static_cast<std::uint16_t>(pressed & ~(kA | kB));
        switch (gLabListMode) {
        case LAB_LIST_ITEM_TARGET:
            PickItemTarget(buttons, mon);
            break;
        case LAB_LIST_SWAP_PARTNER:
            PickSwapPartner(buttons, mon);
            break;
        case LAB_LIST_BROWSE:
            // Browsing during a move passes input to the list alone, so a view or focus change has
            // to wait until it rests.
            if (!idle) {
                LabLib_ListHandleInput(&gLabList);
            } else {
                BrowseInput(buttons, mon);
            }
            break;
        default:
            break;
        }
    }
    StepPanel();
}

// ---- 4. Drawing ---------------------------------------------------------------------------------

void LabListScreen_Draw(void) {
    if (gLabListScreen == nullptr) {
        return;
    }
    LabListScreen& s = S();
    // Without the focus nothing is painted here, but the counters below still run, because the
    // hand-off to the item dialog depends on them.
    if (gLabPcScreenFocus != 0) {
        if (!PanelOpen()) {
            LabPc_DrawBackground();
            LabPc_SelectDraw();
            LabLib_SetEnvColor(220, 220, 180);
            LabPanel_Draw(0);
        } else {
            DrawTable(s);
        }
    }
    // The end of the frame: redraw counters and the hand-off back to the item dialog.
    if (gLabListBannerRedraw > 0) {
        --gLabListBannerRedraw;
    }
    if (gLabListMarkRedraw > 0) {
        --gLabListMarkRedraw;
    }
    // The decrement happens only for a nonzero count, so the block runs once, on the frame that
    // reaches 0, and not again while it stays there.
    if (gLabPcSettle != 0 && --gLabPcSettle == 0) {
        gLabPcScreenFocus = 0;
        if (s.pendingItemResult != 0) {
            // Turns the pending result into a flag: 1 for a chosen target, 0 for the cancel stored
            // as 2. It is cleared afterwards so that the next settle does not resume the dialog
            // again.
            LabItemUse_Resume(s.pendingItemResult == 1 ? 1 : 0);
            s.pendingItemResult = 0;
        }
    }
}

} // extern "C"
