// The type and move pickers of the creature list's header: a slot column (the picks, group, cancel
// grouping) beside a scrolling list of every type or move.
//
//   1. What both pickers share
//   2. Type picker
//   3. Move picker

#include "game/fragments/storage_pc/LabGroupMenu.h"

#include "PcRecords.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Set while a picker is open. The open functions do nothing if theirs is already set.
LabTypeGroup* gLabTypeGroup;
LabMoveGroup* gLabMoveGroup;

} // extern "C"

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
// All four direction bits. The pickers switch these on and off for the list, while the C buttons
// given to LabLib_ListInit are left alone.
constexpr std::uint16_t kDpad = 0xF00;
constexpr std::uint16_t kCButtons = LAB_DIR_C_UP | LAB_DIR_C_DOWN;
constexpr std::int32_t kTexts = 37;
constexpr std::uint8_t kPcText[3] = {255, 255, 255};
constexpr std::uint8_t kNoType = LAB_LIST_NO_TYPE;
constexpr std::uint8_t kLastGen1Move = 164;
constexpr std::uint8_t kSkippedMove = 165;

// ---- 1. What both pickers share -----------------------------------------------------------------

// A picker seen the same way whichever it is.
struct Picker {
    // The pointers below reach into the open record and the list filter, so a Picker is built
    // afresh for each call and must not be kept after the record is freed.
    std::uint8_t slot;
    LabList* list;
    // Nonzero while the directions move in the slot column, 0 while they move in the list.
    std::int32_t* slotsActive;
    // Places 0 to slots - 1 are the picks, slots is the group button and slots + 1 the cancel
    // button. With the two type slots these are 2 and 3.
    std::int16_t* cursor;
    std::uint8_t* picks;
    std::int16_t slots;
    // The value that marks an unused slot: kNoType for types, 0 for moves.
    std::uint8_t empty;
    std::uint32_t bit;
    std::uint8_t* filter;
};

Picker TypePicker() {
    LabTypeGroup& g = *gLabTypeGroup;
    return {g.slot, &g.list, &g.slotsActive, &g.cursor, g.picks, 2, kNoType, LAB_GROUP_TYPE,
            gLabListState.filter.types};
}

Picker MovePicker() {
    LabMoveGroup& g = *gLabMoveGroup;
    return {g.slot, &g.list, &g.slotsActive, &g.cursor, g.picks, LAB_MOVE_PICKS, 0, LAB_GROUP_MOVES,
            gLabListState.filter.moves};
}

void Close(const Picker& p) {
    LabLib_CloseWidget(p.slot, 0);
    gLabPcScreenFocus = 1;
}

// Writes the picks to the filter, or empties it when group is false, then rebuilds the list and
// closes the picker.
void Regroup(const Picker& p, bool group) {
    LabList_SaveGrouping();
    std::int32_t n = 0;
    for (std::int16_t i = 0; i < p.slots; ++i) {
        // Clearing entry i cannot erase a packed pick, since n is never greater than i here. Picks
        // of none and 5 end up as 5 and none.
        p.filter[i] = p.empty;
        if (group && p.picks[i] != p.empty) {
            p.filter[n++] = p.picks[i];
        }
    }
    // Packed to the front, the rest empty.
    for (std::int32_t i = n; i < p.slots; ++i) {
        p.filter[i] = p.empty;
    }
    // Grouping with no picks at all clears the bit, so it acts like cancelling.
    LabList_SetFilterBits(p.bit, group && n > 0 ? 1 : 0);
    LabList_Rebuild();
    LabLib_ListSetCursor(&gLabList, 0, 0);
    Close(p);
}

// Shared input of both pickers, in two modes chosen by slotsActive. The pick callback runs when A
// is pressed in the list.
void PickerInput(const Picker& p, void (*pick)()) {
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if (*p.slotsActive == 0) {
        // A and B count only once the list is idle. While it is still moving, the input goes to
        // the list instead.
        if (LabPc_IsListIdle(p.list) != 0 && (pressed & kB) != 0) {
            Sound_PlayCue(72);
            *p.slotsActive = 1;
            // Takes the directions away from the list, so that they move the slot cursor again.
            LabLib_ListSetFlags(p.list, kDpad, 0);
        } else if (LabPc_IsListIdle(p.list) != 0 && (pressed & kA) != 0) {
            pick();
        } else {
            LabLib_ListHandleInput(p.list);
        }
        return;
    }
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        Close(p);
    } else if ((pressed & kA) == 0) {
        // The list still gets its input here. Its directions are off, but the C buttons can scroll
        // it while a slot is selected.
        LabLib_ListHandleInput(p.list);
        const bool grouped = (gLabListState.filter.bits & p.bit) != 0;
        // The cancel button joins the cycle only while this grouping is on: the type picker then
        // has four places, otherwise three.
        LabLib_CycleOption(p.cursor, static_cast<std::uint16_t>(p.slots + (grouped ? 2 : 1)), nullptr);
    } else if (*p.cursor == p.slots + 1) {
        Sound_PlayCue(311);
        Regroup(p, false);
    } else if (*p.cursor == p.slots) {
        Sound_PlayCue(92);
        Regroup(p, true);
    } else {
        Sound_PlayCue(71);
        // The repeat is cleared before the directions pass to the list, so a held key does not
        // carry over into it.
        LabLib_ResetKeyRepeat();
        *p.slotsActive = 0;
        LabLib_ListSetFlags(p.list, kDpad, 1);
    }
}

// A pick in the list for the slot under the cursor: the same entry again empties the slot; an entry
// another slot holds moves here.
void Pick(const Picker& p, std::uint8_t value, bool stopWhenSecondTaken) {
    // Whatever the outcome, a pick returns the cursor to the slot column.
    Pad_SetRepeatSource(PadStatePtrs[0]);
    *p.slotsActive = 1;
    LabLib_ListSetFlags(p.list, kDpad, 0);
    const std::int16_t at = *p.cursor;
    const bool toggled = p.picks[at] == value;
    Sound_PlayCue(toggled ? 72 : 71);
    p.picks[at] = toggled ? p.empty : value;
    for (std::int16_t i = 0; i < p.slots; ++i) {
        if (i == at || p.picks[i] != value) {
            continue;
        }
        // Empties the other slot, so no value is held twice. In the type picker, with A and B
        // picked, choosing B for slot 0 leaves B and an empty slot 1, and the cursor moves to slot
        // 1.
        p.picks[i] = p.empty;
        if (stopWhenSecondTaken && i == 1 && at == 0) {
            if (!toggled) {
                *p.cursor = 1;
            }
            return;
        }
    }
    // Once no slot is empty the cursor jumps to the group button. Until then it moves to the next
    // place after a pick, and stays put after a slot was emptied, so that the slot can be filled
    // again.
    const bool full = std::none_of(p.picks, p.picks + p.slots, [&](std::uint8_t v) { return v == p.empty; });
    if (full) {
        *p.cursor = p.slots;
    } else if (!toggled) {
        *p.cursor = static_cast<std::int16_t>(at + 1);
    }
}

void PickerOpened() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcScreenFocus = 0;
}

std::int16_t FastSpeed() {
    // Scales a speed per frame by the frame rate: 9 at 60 frames a second and 11 at 50, nearly the
    // same distance per second.
    return static_cast<std::int16_t>(std::lround(540.0 / Video_GetFramesPerSecond()));
}

// Both corners are inclusive, hence the added 1: from 294 to 398 is 105 pixels.
void Band(std::uint16_t colour, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    LabPc_SetFillColour(colour);
    LabLib_FillRectClipped(x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0x300000u);
}

std::int32_t VisibleRows(const LabList& list) {
    // Part way through a scroll one more row shows at the bottom edge.
    return list.scroll != 0 ? list.visible + 1 : list.visible;
}

bool Picked(const Picker& p, std::uint8_t value) {
    return std::find(p.picks, p.picks + p.slots, value) != p.picks + p.slots;
}

// The list's bands from x0 to x1, picked rows marked, and the one-pixel lines under them.
void DrawRows(const Picker& p, std::int32_t x0, std::int32_t x1, std::uint8_t (*valueAt)(std::int32_t)) {
    const LabList& list = *p.list;
    const bool listActive = *p.slotsActive == 0;
    for (std::int32_t row = 0; row < VisibleRows(list); ++row) {
        const std::int32_t index = list.top + row;
        if (index >= list.count) {
            break;
        }
        // The scroll offset shifts all rows up together. With a base of 209, a scroll of 5 and
        // rows of 23, row 2 starts at 250.
        const std::int32_t y = list.baseY - list.scroll + list.rowHeight * row;
        const bool picked = Picked(p, valueAt(index));
        // Four colours: picked or not, each in a brighter form while the list has the input and a
        // duller one while the slots have it.
        const std::uint16_t colour = picked ? (listActive ? 0x2AFF : 0x39D7) : (listActive ? 0x09A9 : 0x39CF);
        // The band covers 22 lines and the rule below it one, which together fill a row 23 pixels
        // high.
        Band(colour, x0, y, x1, y + 21);
        Band(listActive ? 0x7D3F : 0x6319, x0, y + 22, x1, y + 22);
    }
}

void DrawRowNumbers(const LabList& list, std::int32_t x, std::int32_t y) {
    // If the bitmap font cannot be selected the list is drawn without its numbers.
    if (BitmapFont_Select(BITMAP_FONT_GROUP, BITMAP_FONT_IMAGE) == 0) {
        return;
    }
    for (std::int32_t row = 0; row < VisibleRows(list) && list.top + row < list.count; ++row) {
        BitmapFont_Printf(x, y - list.scroll + list.rowHeight * row, 0, "%d", list.top + row + 1);
    }
}

void DrawButtons(const Picker& p, std::int32_t x, std::int32_t y) {
    Text_PrintAligned(x, y, 1, "%s", LabPc_Message(kTexts, 50));
    // Cancel is dimmed while this grouping is off, when PickerInput also leaves it out of the
    // cycle. The alpha is restored for the text that follows.
    Text_SetAlpha((gLabListState.filter.bits & p.bit) != 0 ? 255 : 100);
    Text_PrintAligned(x, y + 36, 1, "%s", LabPc_Message(kTexts, 51));
    Text_SetAlpha(255);
}

// ---- 2. Type picker -----------------------------------------------------------------------------

std::uint8_t TypeAt(std::int32_t index) {
    // An index outside the order table gives the empty value rather than reading past the table.
    return index >= 0 && index < LAB_TYPE_ORDER ? gLabTypeOrder[index] : kNoType;
}

void TypeInput() {
    if (gLabTypeGroup != nullptr) {
        PickerInput(TypePicker(), LabTypeGroup_Pick);
    }
}

void TypeColoured(std::uint8_t type) {
    std::uint8_t rgb[3];
    LabLib_LookupColor(rgb, type);
    LabLib_SetTextColor(rgb);
}

void TypeDraw() {
    if (gLabTypeGroup == nullptr) {
        return;
    }
    const LabTypeGroup& g = *gLabTypeGroup;
    const Picker p = TypePicker();
    LabLib_DrawSeparator(178, 179, 228);
    for (std::int32_t i = 0; i < 2; ++i) {
        // While the list has the input, only the slot about to be filled stays lit.
        const bool lit = g.slotsActive != 0 || g.cursor == i;
        Band(lit ? 0x09A9 : 0x39CF, 185, 192 + 38 * i, 277, 217 + 38 * i);
    }
    DrawRows(p, 294, 398, TypeAt);
    LabLib_SetEnvColor(255, 255, 255);
    LabLib_DrawFrame(291, 189, 111, 246, 3);
    LabLib_DrawFrame(182, 189, 99, 32, 3);
    LabLib_DrawFrame(182, 227, 99, 32, 3);
    LabLib_DrawFrame(188, 267, 87, 30, 2);
    LabLib_DrawFrame(188, 303, 87, 30, 2);
    LabLib_DrawFrame(294, 192, 105, 17, 2);
    LabLib_DrawFrame(294, 415, 105, 17, 2);
    const LabList& list = g.list;
    // The first arrow shows when there is something above, including a partly scrolled row, and
    // the second when entries remain below the visible ones.
    LabLib_DrawArrowPair(list.top != 0 || list.scroll != 0 ? 1 : 0, 321, 196, 339, 196,
                         list.count > list.top + list.visible ? 1 : 0, 339, 419, 359, 419);
    // Clips the moving rows to the space between the arrow strips, 209 to 415. The full 640 by 480
    // area is restored before the fixed texts are drawn.
    Gfx_SetScissor(&gDlCursor, 294, 209, 105, 206);
    DrawRowNumbers(list, 316, 213);
    Text_Begin();
    Text_SetFont(4, 2);
    for (std::int32_t row = 0; row < VisibleRows(list) && list.top + row < list.count; ++row) {
        const std::uint8_t type = TypeAt(list.top + row);
        TypeColoured(type);
        const char* name = Type_GetName(type);
        Text_Print(325, 212 - list.scroll + 23 * row, "%s", name != nullptr ? name : "");
    }
    Text_End();
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    Text_Begin();
    LabLib_SetTextColor(kPcText);
    Text_SetFont(4, 1);
    Text_Print(178, 157, "%s", LabPc_Message(kTexts, 52));
    Text_SetFont(8, 1);
    for (std::int32_t i = 0; i < 2; ++i) {
        if (g.picks[i] == kNoType) {
            LabLib_SetTextColor(kPcText);
            Text_PrintAligned(231, 195 + 38 * i, 1, "%s", LabPc_Message(kTexts, 57));
        } else {
            TypeColoured(g.picks[i]);
            const char* name = Type_GetName(g.picks[i]);
            Text_PrintAligned(231, 195 + 38 * i, 1, "%s", name != nullptr ? name : "");
        }
    }
    LabLib_SetTextColor(kPcText);
    DrawButtons(p, 231, 272);
    Text_End();
    if (g.slotsActive != 0) {
        // The buttons are spaced differently from the slots, so they need their own formula:
        // cursor 2 gives 262 and 3 gives 298, each five pixels above its frame.
        if (g.cursor < 2) {
            LabLib_DrawHighlightBox(1, 177, 184 + 38 * g.cursor, 109, 42, 0, 0);
        } else {
            LabLib_DrawHighlightBox(1, 183, 190 + 36 * g.cursor, 97, 40, 0, 0);
        }
    } else {
        // Two boxes are drawn in list mode: one on the current row and one, drawn with a first
        // argument of 0, on the slot that will receive the pick.
        LabLib_DrawHighlightBox(1, 291, list.cursorY - 3, 111, 28, 0, 0);
        LabLib_DrawHighlightBox(0, 177, 184 + 38 * g.cursor, 109, 42, 0, 0);
    }
}

// Runs after grouping, cancelling and backing out alike, and marks the dialog as done each time.
void TypeClosed() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcDialogDone = 1;
    Game::StoragePc::FreeRecord(gLabTypeGroup);
}

// ---- 3. Move picker -----------------------------------------------------------------------------

std::uint8_t MoveAt(std::int32_t index) {
    // Returns 0, the empty value, when no picker is open or the index is past the moves that were
    // collected.
    return gLabMoveGroup != nullptr && index >= 0 && index < gLabMoveGroup->count ? gLabMoveGroup->moves[index] : 0;
}

void MoveInput() {
    if (gLabMoveGroup != nullptr) {
        PickerInput(MovePicker(), LabMoveGroup_Pick);
    }
}

void MoveDraw() {
    if (gLabMoveGroup == nullptr) {
        return;
    }
    LabMoveGroup& g = *gLabMoveGroup;
    const Picker p = MovePicker();
    LabLib_DrawSeparator(178, 157, 342);
    for (std::int32_t i = 0; i < LAB_MOVE_PICKS; ++i) {
        const bool lit = g.slotsActive != 0 || g.cursor == i;
        Band(lit ? 0x09A9 : 0x39CF, 185, 170 + 38 * i, 334, 195 + 38 * i);
    }
    DrawRows(p, 351, 512, MoveAt);
    LabLib_SetEnvColor(255, 255, 255);
    LabLib_DrawFrame(348, 167, 168, 269, 3);
    for (std::int32_t i = 0; i < LAB_MOVE_PICKS; ++i) {
        LabLib_DrawFrame(182, 167 + 38 * i, 156, 32, 3);
    }
    LabLib_DrawFrame(216, 321, 87, 30, 2);
    LabLib_DrawFrame(216, 357, 87, 30, 2);
    LabLib_DrawFrame(351, 170, 162, 17, 2);
    LabLib_DrawFrame(351, 416, 162, 17, 2);
    const LabList& list = g.list;
    LabLib_DrawArrowPair(list.top != 0 || list.scroll != 0 ? 1 : 0, 406, 174, 424, 174,
                         list.count > list.top + list.visible ? 1 : 0, 424, 420, 444, 420);
    Gfx_SetScissor(&gDlCursor, 351, 187, 162, 229);
    DrawRowNumbers(list, 382, 191);
    Text_Begin();
    Text_SetFont(4, 2);
    std::uint8_t pulse[3];
    // The pulse colour is worked out once per frame, so all picked moves blink together. Moves
    // that are not picked keep the colour of their type.
    LabLib_BlendColor(pulse, static_cast<std::uint8_t>(LabLib_TweenValue(&g.pulse)));
    for (std::int32_t row = 0; row < VisibleRows(list) && list.top + row < list.count; ++row) {
        const std::uint8_t move = MoveAt(list.top + row);
        std::uint8_t rgb[3];
        LabLib_LookupColor(rgb, Move_GetType(move));
        LabLib_SetTextColor(Picked(p, move) ? pulse : rgb);
        const char* name = Move_GetName(move);
        Text_Print(391, 190 - list.scroll + 23 * row, "%s", name != nullptr ? name : "");
    }
    Text_End();
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    Text_Begin();
    LabLib_SetTextColor(kPcText);
    Text_SetFont(4, 1);
    Text_Print(178, 135, "%s", LabPc_Message(kTexts, 53));
    Text_SetFont(8, 1);
    for (std::int32_t i = 0; i < LAB_MOVE_PICKS; ++i) {
        // Move 0 marks an unused slot, which shows text 56 instead of a name.
        const char* name = g.picks[i] != 0 ? Move_GetName(g.picks[i]) : LabPc_Message(kTexts, 56);
        Text_PrintAligned(260, 173 + 38 * i, 1, "%s", name != nullptr ? name : "");
    }
    DrawButtons(p, 259, 326);
    Text_End();
    if (g.slotsActive != 0) {
        if (g.cursor < LAB_MOVE_PICKS) {
            LabLib_DrawHighlightBox(1, 177, 162 + 38 * g.cursor, 166, 42, 0, 0);
        } else {
            // The offset is tied to the number of slots: cursor 4 gives 316, five pixels above the
            // button frame at 321.
            LabLib_DrawHighlightBox(1, 211, 172 + 36 * g.cursor, 97, 40, 0, 0);
        }
    } else {
        LabLib_DrawHighlightBox(1, 348, list.cursorY - 3, 168, 28, 0, 0);
        LabLib_DrawHighlightBox(0, 177, 162 + 38 * g.cursor, 166, 42, 0, 0);
    }
}

void MoveClosed() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcDialogDone = 1;
    Game::StoragePc::FreeRecord(gLabMoveGroup);
}

// The moves in list order: a first-generation cartridge knows 1..164 only; the other list leaves
// out 165.
std::uint16_t BuildMoves(std::uint8_t* out) {
    const bool gen1 = LabLib_IsGen1Cartridge() != 0;
    const std::uint16_t limit = gen1 ? kLastGen1Move : LAB_MOVE_LIST_MAX;
    std::uint16_t n = 0;
    // Positions count from 1. The test on n stops the loop once the limit is reached, so no more
    // than limit entries are written to out.
    for (std::int32_t position = 1; position <= LIST_ORDER_MOVES && n < limit; ++position) {
        const std::uint8_t move = ListOrder_GetMoveAt(position);
        const bool kept = gen1 ? move >= 1 && move <= kLastGen1Move : move != 0 && move != kSkippedMove;
        if (kept) {
            out[n++] = move;
        }
    }
    return n;
}

// Creates the record with the slot column active, so that input starts there. A failed allocation
// is passed on as null.
template <typename T>
T* MakePicker(const char* what) {
    T* g = Game::StoragePc::MakeRecord<T>(what);
    if (g != nullptr) {
        g->slotsActive = 1;
    }
    return g;
}

} // namespace

extern "C" {

// ---- 2. Type picker -----------------------------------------------------------------------------

void LabTypeGroup_Open(void) {
    if (gLabTypeGroup != nullptr) {
        return;
    }
    LabTypeGroup* g = MakePicker<LabTypeGroup>("the type picker");
    // On failure gLabPcDialogDone is left unchanged; LabGroupMenu_Open calls this directly and not
    // through HandOver.
    if (g == nullptr) {
        return;
    }
    gLabTypeGroup = g;
    // The picker works on copies, so leaving with B keeps the filter as it was.
    g->picks[0] = gLabListState.filter.types[0];
    g->picks[1] = gLabListState.filter.types[1];
    g->slot = LabLib_PushWidget(g, LAB_WIDGET_SIZED, 167, 146, 0, 1, 220, 220, 180, TypeInput, TypeDraw,
                                PickerOpened, TypeClosed, 0, 0);
    if (g->slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[g->slot].target.w = 253;
        gLabWidgets[g->slot].target.h = 303;
    }
    gLabPcDialogDone = 0;
    LabLib_ListInit(&g->list, LAB_TYPE_ORDER, 9, 209, 23, 12, FastSpeed(), 41, 41, kCButtons, 70);
}

// Called by PickerInput when A is pressed in the list; it takes the type at the list's selected
// entry.
void LabTypeGroup_Pick(void) {
    if (gLabTypeGroup != nullptr) {
        Pick(TypePicker(), TypeAt(gLabTypeGroup->list.selected), true);
    }
}

// ---- 3. Move picker -----------------------------------------------------------------------------

void LabMoveGroup_Open(void) {
    if (gLabMoveGroup != nullptr) {
        return;
    }
    LabMoveGroup* g = MakePicker<LabMoveGroup>("the move picker");
    if (g == nullptr) {
        return;
    }
    gLabMoveGroup = g;
    std::memcpy(g->picks, gLabListState.filter.moves, sizeof g->picks);
    g->slot = LabLib_PushWidget(g, LAB_WIDGET_SIZED, 167, 124, 0, 1, 220, 220, 180, MoveInput, MoveDraw,
                                PickerOpened, MoveClosed, 0, 0);
    if (g->slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[g->slot].target.w = 367;
        gLabWidgets[g->slot].target.h = 326;
    }
    gLabPcDialogDone = 0;
    // The moves are collected before the list is set up, because the list needs their count.
    g->count = BuildMoves(g->moves);
    // The list gets at least one row even when no move was kept; MoveAt then returns 0 for it.
    LabLib_ListInit(&g->list, std::max<std::uint16_t>(g->count, 1), 10, 187, 23, 12, FastSpeed(), 46, 46, kCButtons,
                    70);
    // Converts times given in frames at 60 a second to the present rate: at 50, 30 becomes 25 and
    // 8 becomes 7.
    const auto scaled = [](std::int32_t frames) {
        return static_cast<std::uint8_t>(std::lround(frames * Video_GetFramesPerSecond() / 60.0));
    };
    const std::uint8_t delay = scaled(5);
    const std::uint8_t rise = scaled(8);
    const std::uint8_t hold = scaled(30);
    // The first length is the sum of delay, rise and hold, 43 at 60 frames a second; the final 8
    // scaled frames are passed separately.
    LabLib_TweenInit(&g->pulse, static_cast<std::int16_t>(delay + rise + hold), 255, 0, delay, rise, hold, scaled(8));
}

// Takes the move at the list's selected entry. The last argument leaves out the special case for
// slot 1 that the type picker uses.
void LabMoveGroup_Pick(void) {
    if (gLabMoveGroup != nullptr) {
        Pick(MovePicker(), MoveAt(gLabMoveGroup->list.selected), false);
    }
}

} // extern "C"
