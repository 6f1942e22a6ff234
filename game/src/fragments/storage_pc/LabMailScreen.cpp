// The storage PC's mail screen.
//
//   1. Start and leaving
//   2. Accessors, the gap and the stationery
//   3. Transfers: start, finish, the hand-offs of the dialogs
//   4. Input
//   5. Drawing

#include "game/fragments/storage_pc/LabMailScreen.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabItemReturn.h"
#include "game/fragments/storage_pc/LabMailWriter.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Set by LabMailScreen_Init once the screen block exists and cleared by LabMailScreen_OnExit. S()
// dereferences it unchecked, so the entry points that other code may call test it first and do
// nothing, or return zero or null, when the screen is not running.
LabMailScreen* gLabMailScreen;
// Entry i is the first image of stationery kind i and entry 12 + i its second, so the 22 entries
// hold second images for kinds 0 to 9. A change to the offset 12 must also be made in
// LabMailScreen_Init.
uint8_t gLabStationeryImages[22];
// Six bytes for each kind: DrawStationery hands the first three to the text colour and the last
// three to the environment colour.
uint8_t gLabStationeryColours[LAB_STATIONERY_KINDS][6];

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('M', 'A', 'I', 'L');
constexpr std::int32_t kTexts = 35;
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kL = 0x0020;
constexpr std::uint16_t kR = 0x0010;
constexpr std::uint16_t kMenuDirections = 12;
constexpr std::int32_t kRowHeight = 27;
constexpr std::int32_t kRows = LAB_MAIL_SCREEN_ROWS;
constexpr std::uint8_t kGrey[3] = {150, 150, 150};
constexpr std::uint8_t kBright[3] = {255, 255, 255};
constexpr std::uint32_t kFillCycle = 0x300000u;
constexpr std::uint16_t kFixedWidth = 1;

// The row areas in here (52, 125 and 363, 125, both 223 wide) appear again as plain numbers in
// DrawRowBands and DrawPane, so moving a pane means changing all three places.
constexpr std::int16_t kLayout[LAB_TWO_PANE_VALUES] = {
    44,  319, 553, 130, 44,  72,  242, 242, 49,  105, 229, 201, 355, 72,  242, 242, 360, 105, 229,
    201, 52,  108, 223, 17,  52,  286, 223, 17,  363, 108, 223, 17,  363, 286, 223, 17,  289, 72,
    63,  38,  52,  125, 223, 26,  363, 125, 223, 26,  251, 79,  363, 79,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  136, 112, 154, 112, 154, 290, 174, 290, 447, 112, 465, 112, 465, 290, 485, 290};

LabMailScreen& S() {
    return *gLabMailScreen;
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

// The panes use the odd-numbered mail lists: pane 0 is list 1 and pane 1 is list 3.
// LabMailScreen_FinishTransfer repeats the formula 2 * side + 1 when it stores a mail.
LabMailList& Box(std::uint32_t pane) {
    return gLabMailLists[2 * pane + 1];
}

// A list without entries counts as empty whatever its count field says. Loops and lookups that go
// by this number therefore do not touch a null entries pointer.
std::uint8_t CountOf(std::uint32_t pane) {
    return Box(pane).entries != nullptr ? Box(pane).count : 0;
}

bool Full(std::uint32_t pane) {
    return CountOf(pane) >= Box(pane).capacity;
}

// Both lists must have come to rest, not just the one under the cursor, because a transfer takes
// its rows from both panes.
bool BothIdle() {
    return LabPc_IsListIdle(&S().paneList[0]) != 0 && LabPc_IsListIdle(&S().paneList[1]) != 0;
}

void Refuse(std::int32_t message) {
    LabPc_Refuse(T(message), &S().blocked);
}

void InitList(std::uint32_t pane) {
    const auto repeat = LabTwoPane_RowRepeatSpeed();
    LabLib_ListInit(&S().paneList[pane], CountOf(pane), kRows, 125, kRowHeight, 14, repeat, 32, 32, kMenuDirections,
                    70);
}

// Needed after a pane has lost a mail: the new count goes to the list first, since the scroll
// position is then clamped against it.
void Normalise(std::uint32_t pane) {
    LabList& list = S().paneList[pane];
    LabLib_ListSetCount(&list, CountOf(pane), kRows);
    LabLib_ListClampScroll(&list);
}

std::uint8_t CursorRow(std::uint32_t pane) {
    const LabList& list = S().paneList[pane];
    return LabPc_VisibleRow(&list, list.selected, kRows);
}

// The ID sits inside a byte array, so it is copied out with memcpy instead of being read through a
// cast pointer, which could be misaligned. The bytes are taken in the machine's own order.
std::uint16_t AuthorId(const LabMailRecord* mail) {
    std::uint16_t id = 0;
    std::memcpy(&id, mail->bytes + LAB_MAIL_ID_AT, sizeof id);
    return id;
}

const char* Author(const LabMailRecord* mail) {
    return reinterpret_cast<const char*>(mail->bytes + LAB_MAIL_AUTHOR_AT);
}

// The first n characters of the text, a byte with its top bit set starting a two-byte one.
void CopyChars(char* out, std::size_t size, const char* text, std::int32_t n) {
    std::size_t at = 0;
    // Testing at + 2 < size leaves room for a two-byte character and the terminator. With size 32
    // the last character may start at byte 29 and end at 30, which puts the terminator at 31.
    for (std::int32_t c = 0; c < n && text[at] != '\0' && at + 2 < size; ++c) {
        // A lead byte directly before the terminator counts as a single byte, so the scan cannot
        // step over the end of the text.
        const bool wide = (static_cast<std::uint8_t>(text[at]) & 0x80) != 0 && text[at + 1] != '\0';
        at += wide ? 2 : 1;
    }
    std::memcpy(out, text, at);
    out[at] = '\0';
}

// The message of a mail, bounded by its language mark.
void MessageOf(char* out, std::size_t size, const LabMailRecord* mail) {
    // The stored message need not end in a zero byte. Callers pass a buffer of
    // LAB_MAIL_LANGUAGE_AT + 1 bytes, so the whole field fits with a terminator, and a smaller
    // buffer would just cut the text.
    const std::size_t n = std::min<std::size_t>(size - 1, LAB_MAIL_LANGUAGE_AT);
    std::memcpy(out, mail->bytes, n);
    out[n] = '\0';
}

// A creature with no slot, box or source is treated as lying in a cartridge box. For a given mail
// this selects the branch that removes it from its list without storing it elsewhere.
std::uint32_t PaneOfCurrentMon() {
    const LabMonSlot* slot = gLabPcCurrentMon;
    if (slot == nullptr || slot->box == nullptr || slot->box->source == nullptr) {
        return LAB_SOURCE_CARTRIDGE_BOXES;
    }
    return slot->box->source->index;
}

// ---- 4. Input -----------------------------------------------------------------------------------

void Command() {
    LabMailScreen& s = S();
    switch (s.command) {
    case LAB_MAIL_MOVE:
        if (CountOf(s.side) == 0) {
            Refuse(10);
        } else if (Full(Other(s.side))) {
            Refuse(11);
        } else {
            Sound_PlayCue(71);
            gLabPcStep = 1;
            // From here on side means the destination pane, and the source is Other(side). The
            // side has to change before the gap opens, or the gap would appear in the pane the
            // mail is leaving.
            s.side = Other(s.side);
            LabMailScreen_SetGap(s.side, 1);
        }
        return;
    case LAB_MAIL_REORDER:
        if (CountOf(s.side) < 2) {
            Refuse(12);
        } else {
            Sound_PlayCue(71);
            gLabPcStep = 2;
            // The picked mail is remembered by list index and not by visible row, so it stays
            // right while the list scrolls.
            s.arrangeIndex = s.paneList[s.side].selected;
        }
        return;
    case LAB_MAIL_EXCHANGE:
        if (CountOf(0) == 0 || CountOf(1) == 0) {
            Refuse(13);
        } else {
            Sound_PlayCue(71);
            gLabPcStep = 3;
            s.side = Other(s.side);
        }
        return;
    case LAB_MAIL_GIVE:
        if (CountOf(s.side) == 0) {
            Refuse(15);
        } else {
            Sound_PlayCue(71);
            s.blocked = 2;
            gLabPcPromptOpen = 1;
            // The item number is copied into the screen block because gLabPcItem keeps a pointer
            // to it while the chooser is open. LabMailScreen_FinishTransfer and
            // LabMailScreen_OnExit clear that pointer again.
            s.giveItem = LabMailScreen_GetMail(1, s.side)->bytes[LAB_MAIL_STATIONERY_AT];
            gLabPcItem = &s.giveItem;
            LabItemChooser_Open(4);
        }
        return;
    case LAB_MAIL_ERASE:
        if (CountOf(s.side) == 0) {
            Refuse(14);
        } else {
            Sound_PlayCue(71);
            s.blocked = 2;
            LabItemReturn_Open(LabMailScreen_GetMail(1, s.side)->bytes[LAB_MAIL_STATIONERY_AT]);
        }
        return;
    default:
        return;
    }
}

// Moves the cursor to the other pane: R works from the left pane and L from the right one, so
// pressing towards the pane already in use does nothing. Update calls this in step 0; step 4 has
// its own version in PaneInput because the gap must move too.
bool FlipPanes() {
    LabMailScreen& s = S();
    const std::uint16_t pressed = Pressed();
    if (!BothIdle() || !((s.side == 0 && (pressed & kR) != 0) || (s.side == 1 && (pressed & kL) != 0))) {
        return false;
    }
    Sound_PlayCue(309);
    s.side = Other(s.side);
    LabLib_ResetKeyRepeat();
    return true;
}

// Returns true when it used up the buttons. On false, Update passes the input to the list, so A
// and B pressed while a list is still moving are not acted on. If A and B come together, B wins.
bool PaneInput() {
    LabMailScreen& s = S();
    if (gLabPcStep == 4 && BothIdle() &&
        ((s.side == 0 && (Pressed() & kR) != 0) || (s.side == 1 && (Pressed() & kL) != 0))) {
        // The gap goes with the cursor.
        LabMailScreen_SetGap(s.side, 0);
        // The old pane's gap is closed before this and the new one opened after it, since both
        // calls find their pane through side.
        s.side = Other(s.side);
        LabMailScreen_SetGap(s.side, 1);
        Sound_PlayCue(309);
        LabLib_ResetKeyRepeat();
        return true;
    }
    const bool a = (Pressed() & kA) != 0 && BothIdle();
    const bool b = (Pressed() & kB) != 0 && BothIdle();
    if (!a && !b) {
        return false;
    }
    if (b) {
        Sound_PlayCue(72);
    }
    switch (gLabPcStep) {
    case 0:
        if (b) {
            LabTwoPane_ReturnToMenu(&s.menuFocus, &s.paneList[0], &s.paneList[1]);
        } else {
            Command();
        }
        return true;
    case 1:
        if (b) {
            // Undoes the start of the move in reverse: the gap closes while side is still the
            // destination, and then the cursor goes back to the source.
            LabMailScreen_SetGap(s.side, 0);
            s.side = Other(s.side);
            gLabPcStep = 0;
        } else {
            LabMailScreen_StartTransfer(15, 1);
        }
        return true;
    case 2:
        if (b) {
            gLabPcStep = 0;
        } else if (s.paneList[s.side].selected == s.arrangeIndex) {
            Sound_PlayCue(73);
        } else {
            LabMailScreen_StartTransfer(16, 1);
        }
        return true;
    case 3:
        if (b) {
            s.side = Other(s.side);
            gLabPcStep = 0;
        } else {
            LabMailScreen_StartTransfer(17, 1);
        }
        return true;
    // Step 4 places a mail that is not yet in either pane. The check for a full pane waits until A
    // is pressed, because the player can still change panes with L and R.
    case 4:
        if (b) {
            LabMailScreen_SetGap(s.side, 0);
            gLabPcStep = 0;
            LabTwoPane_ReturnToMenu(&s.menuFocus, &s.paneList[0], &s.paneList[1]);
        } else if (Full(s.side)) {
            Refuse(17);
        } else {
            LabMailScreen_StartTransfer(19, 1);
        }
        return true;
    default:
        return false;
    }
}

void MenuInput() {
    LabMailScreen& s = S();
    const std::uint16_t pressed = Pressed();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        s.blocked = 2;
        LabPcQuit_Open(4, LabTwoPane_Close);
    } else if ((pressed & kA) != 0) {
        Sound_PlayCue(92);
        // Receive and write begin with a creature or item chooser and need no row yet, so the
        // focus stays on the menu. The other commands act on a mail in the list and move the focus
        // to the panes.
        if (s.command == LAB_MAIL_RECEIVE || s.command == LAB_MAIL_WRITE) {
            s.blocked = 2;
            LabItemChooser_Open(s.command == LAB_MAIL_RECEIVE ? 5 : 3);
        } else {
            LabTwoPane_SetMenuMode(0, &s.menuFocus, &s.paneList[0], &s.paneList[1]);
            LabLib_ResetKeyRepeat();
        }
    } else {
        LabLib_ListHandleInput(&s.paneList[s.side]);
        LabLib_CycleOption(&s.command, 7, nullptr);
    }
}

// ---- 5. Drawing ---------------------------------------------------------------------------------

void DrawRowBands(std::uint32_t pane, std::int32_t rows) {
    const LabMailScreen& s = S();
    const LabList& list = s.paneList[pane];
    // A move and an exchange involve both panes, so both are drawn lit during steps 1 and 3.
    const bool lit = pane == s.side || gLabPcStep == 1 || gLabPcStep == 3;
    const std::int32_t x0 = pane == 0 ? 52 : 363;
    for (std::int32_t i = 0; i < rows; ++i) {
        // Rows are 27 apart: 25 for the band, one for the line under it and one left free. With
        // scroll 10, row 0 has its bottom at 140, and its top of 115 is clamped to 125, which
        // leaves a band 15 high.
        const std::int32_t bottom = 150 - list.scroll + kRowHeight * i;
        const std::int32_t top = std::max(bottom - 25, 125);
        const std::int32_t end = std::min(bottom, 285);
        std::uint16_t colour = 0x39CF;
        // An open gap counts as one more filled row, so the band for the incoming mail has the
        // colour of a used one.
        if (list.top + i < CountOf(pane) + s.gap[pane]) {
            colour = LabMailScreen_IsRowMarked(pane, i) != 0 ? 0x2AFF : lit ? 0x09A9 : 0x39CF;
        }
        if (end > top) {
            LabPc_SetFillColour(colour);
            LabLib_FillRectClipped(x0, top, 222, end - top, kFillCycle);
        }
        if (bottom < 286) {
            LabPc_SetFillColour(lit ? 0x7D3F : 0x6319);
            LabLib_FillRectClipped(x0, bottom, 222, 1, kFillCycle);
        }
    }
}

void DrawPane(std::uint32_t pane) {
    const LabMailScreen& s = S();
    const LabList& list = s.paneList[pane];
    const LabMailList& box = Box(pane);
    Gfx_SetScissor(&gDlCursor, pane == 0 ? 52 : 363, 125, 223, 161);
    const bool lit = pane == s.side || gLabPcStep == 1 || gLabPcStep == 3;
    std::int32_t row = 0;
    // index walks the mails and row the places on screen, and the two part at the gap. With top 0,
    // the cursor on 2 and a gap open, mails 0 and 1 use rows 0 and 1, and mail 2 goes to row 3.
    // One row beyond kRows is allowed for a partly scrolled list.
    for (std::int32_t index = list.top; index < CountOf(pane) && row < kRows + 1; ++index, ++row) {
        if (s.gap[pane] != 0 && index == list.selected) {
            ++row;
        }
        const LabMailRecord* mail = &box.entries[index];
        // The mail that is moving is left out here. The loop still advances index and row, so its
        // place stays empty and the mails below it do not shift up.
        if (LabLib_IsTransitionTarget(static_cast<std::uint32_t>(gLabTransition.kind),
                                      reinterpret_cast<std::uintptr_t>(mail)) != 0) {
            continue;
        }
        LabLib_SetTextColor(lit ? kBright : kGrey);
        LabMailScreen_DrawEntry(static_cast<std::int16_t>(pane == 0 ? 58 : 369),
                                static_cast<std::int16_t>(128 - list.scroll + kRowHeight * row), mail);
    }
    Gfx_SetScissor(&gDlCursor, 44, 72, 553, 383);
}

void DrawCounts(std::int32_t) {
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        BitmapFont_Printf(pane == 0 ? 269 : 580, 287, 2, "%d/%d", CountOf(pane), Box(pane).capacity);
    }
}

void DrawMenuHelp() {
    if (gLabPcStep == 0 && gLabTransition.framesLeft == 0) {
        Text_SetFont(4, 2);
        Text_PrintAligned(320, 408, 1, "%s", T(7));
    }
    Text_SetFont(16, 2);
    // The command number doubles as the message index, so messages 0 to 6 of the group must stay
    // in the order of the seven commands.
    Text_PrintAligned(320, 351, 1, "%s", T(S().command));
}

// Takes a mail that can be changed, because looking up its stationery may repair the byte stored
// in it.
void DrawStationery(LabMailRecord* mail) {
    const std::uint32_t kind = LabMailScreen_StationeryOf(mail);
    const std::uint8_t* c = gLabStationeryColours[kind];
    LabLib_SetEnvColor(c[3], c[4], c[5]);
    LabLib_SetTextColor(c);
    Image_Draw(320, 340, S().stationery[kind][0], 1, 0);
    Image_Draw(320, 404, S().stationery[kind][1], 1, 0);
}

void DrawPreview(const LabMailRecord* mail) {
    char text[LAB_MAIL_LANGUAGE_AT + 1];
    MessageOf(text, sizeof text, mail);
    Text_SetFont(16, 2);
    Text_SetLineHeight(32);
    Text_SetModeFlags(kFixedWidth);
    Text_PrintAligned(319, 340, 1, "%s", text);
    Text_ClearModeFlags(kFixedWidth);
    Text_SetFont(8, 2);
    Text_Print(213, 406, "%s", Author(mail));
    Text_SetFont(4, 2);
    Text_Print(318, 410, "%s", LabPc_Message(13, 9));
    Text_SetFont(4, 0);
    Text_Print(353, 410, "%05d", AuthorId(mail));
}

} // namespace

extern "C" {

// ---- 1. Start and leaving -----------------------------------------------------------------------

void LabMailScreen_Init(void) {
    MemPool* pool = nullptr;
    auto* s = static_cast<LabMailScreen*>(LabPc_StartScreen(kTag, LAB_MAIL_SCREEN_POOL, sizeof(LabMailScreen), 4, "the mail screen", &pool));
    if (s == nullptr) {
        return; // refused: the select screen is back
    }
    // The pointer must be set before InitList, which reaches the lists through S(). LabMail_Load
    // must also come before InitList, because the row counts are taken from the loaded mail lists.
    gLabMailScreen = s;
    s->pool = pool;
    Message_LoadGroup(kTexts);
    Message_LoadGroup(9);
    Message_LoadGroup(11);
    Image_LoadGroup(195);
    for (std::int32_t i = 0; i < LAB_STATIONERY_KINDS; ++i) {
        s->stationery[i][0] = Image_Get(195, gLabStationeryImages[i]);
        s->stationery[i][1] = Image_Get(195, gLabStationeryImages[12 + i]);
    }
    LabPc_LoadMons(pool);
    LabStorage_Load(pool);
    LabMail_Load(pool);
    LabPc_InitMailChoosers(pool, &s->choosers[0], &s->choosers[1], &s->choosers[2]);
    s->menuFocus = 1;
    InitList(0);
    InitList(1);
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcStep = 0;
    gLabPcScreenFocus = 1;
    // One means that no dialog is pending; Update takes no input for any other value.
    gLabPcDialogDone = 1;
    gLabPcPromptOpen = 0;
    LabTwoPane_Init(kLayout, 7, 34, LabMailScreen_OnExit);
    LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
}

void LabMailScreen_OnExit(void) {
    LabPanel_FreeSet();
    LabPc_ClearChoosers();
    // giveItem is part of the screen block, so a pointer to it must not outlive the screen. The
    // comparison needs S() and has to come before gLabMailScreen is cleared.
    if (gLabPcItem == &S().giveItem) {
        gLabPcItem = nullptr;
    }
    gLabMailScreen = nullptr;
    LabPc_EndScreen(kTag, 4);
}

// ---- 2. Accessors, the gap and the stationery ---------------------------------------------------

LabChooserList* LabMailScreen_GetChooserList(uint32_t mode) {
    if (gLabMailScreen == nullptr || mode < 3 || mode > 5) {
        return nullptr;
    }
    return &S().choosers[mode - 3];
}

// which selects the mail: 0 the top visible one, 1 the one at the cursor, 3 the one picked for a
// reorder, and other values the first. The result points into the list itself, so read what you
// need before putting or removing mails.
LabMailRecord* LabMailScreen_GetMail(uint32_t which, uint32_t pane) {
    if (gLabMailScreen == nullptr || pane > 1 || CountOf(pane) == 0) {
        return nullptr;
    }
    const LabList& list = S().paneList[pane];
    std::int32_t index = 0;
    switch (which) {
    case 0:
        index = list.top;
        break;
    case 1:
        index = list.selected;
        break;
    case 3:
        index = S().arrangeIndex;
        break;
    default:
        break;
    }
    // With a gap open the cursor may stand one past the last mail. That index has no record and
    // gives null.
    return index >= 0 && index < CountOf(pane) ? &Box(pane).entries[index] : nullptr;
}

// row counts from the top visible line, so stored indices have list.top taken off first. In steps
// 1 and 3 the mark stays on the source mail in the pane the cursor has left. In step 2 a picked
// mail that has scrolled out of view matches no row.
int32_t LabMailScreen_IsRowMarked(uint32_t pane, int32_t row) {
    if (gLabMailScreen == nullptr || pane > 1) {
        return 0;
    }
    const LabMailScreen& s = S();
    const LabList& list = s.paneList[pane];
    const std::int32_t cursorRow = list.selected - list.top;
    switch (gLabPcStep) {
    case 0:
        return gLabPcPromptOpen != 0 && pane == s.side && row == cursorRow ? 1 : 0;
    case 1:
    case 3:
        return pane == Other(s.side) && row == cursorRow ? 1 : 0;
    case 2:
        return pane == s.side && row == s.arrangeIndex - list.top ? 1 : 0;
    default:
        return 0;
    }
}

// The preview is held back while an animation runs and while the pane has a gap, since the cursor
// then marks a place for a mail and not a mail to read.
int32_t LabMailScreen_HasPreview(void) {
    if (gLabMailScreen == nullptr) {
        return 0;
    }
    const LabMailScreen& s = S();
    return s.menuFocus == 0 && gLabTransition.framesLeft == 0 && s.gap[s.side] == 0 && CountOf(s.side) != 0 ? 1 : 0;
}

// The kind is the position of the item among the mail items, counted by item number. If the first
// three were 121, 122 and 123, item 123 would give kind 2. An item outside the first
// LAB_STATIONERY_KINDS is replaced in the record, its list is marked changed, and a second pass
// looks up the new value. Drawing a preview can therefore alter the save data.
uint32_t LabMailScreen_StationeryOf(LabMailRecord* mail) {
    std::uint8_t& id = mail->bytes[LAB_MAIL_STATIONERY_AT];
    for (int pass = 0; pass < 2; ++pass) {
        std::uint32_t kind = 0;
        for (std::int32_t item = 1; item < 256 && kind < LAB_STATIONERY_KINDS; ++item) {
            if (Item_IsMail(item) == 0) {
                continue;
            }
            if (item == id) {
                return kind;
            }
            ++kind;
        }
        id = LAB_MAIL_REPAIR_STATIONERY;
        const std::uint32_t list = LabMail_FindList(mail);
        if (list < LAB_MAIL_LISTS && gLabMailLists[list].entries != nullptr) {
            gLabMailLists[list].changed = 1;
        }
    }
    return 0;
}

// Does nothing if the gap is already in the wanted state, so repeated calls are harmless. For an
// empty pane the flag is still set, but the list is not adjusted.
void LabMailScreen_SetGap(uint32_t pane, int32_t on) {
    if (gLabMailScreen == nullptr || pane > 1 || S().gap[pane] == (on != 0 ? 1 : 0)) {
        return;
    }
    LabMailScreen& s = S();
    s.gap[pane] = on != 0 ? 1 : 0;
    if (CountOf(pane) == 0) {
        return;
    }
    LabPc_SetListGap(&s.paneList[pane], CountOf(pane), s.gap[pane], kRows);
}

// Enters step 4, in which the player chooses a place for a received or written mail, and opens the
// gap in the current pane.
void LabMailScreen_BeginStore(void) {
    if (gLabMailScreen == nullptr) {
        return;
    }
    LabMailScreen& s = S();
    gLabPcStep = 4;
    LabTwoPane_SetMenuMode(0, &s.menuFocus, &s.paneList[0], &s.paneList[1]);
    LabMailScreen_SetGap(s.side, 1);
}

// ---- 3. Transfers -------------------------------------------------------------------------------

void LabMailScreen_StartTransfer(uint32_t kind, int32_t withSound) {
    if (gLabMailScreen == nullptr) {
        return;
    }
    LabMailScreen& s = S();
    auto* t = static_cast<LabMailTransfer*>(Pool_AllocSystem(sizeof(LabMailTransfer)));
    if (t == nullptr) {
        return;
    }
    std::memset(t, 0, sizeof *t);
    const std::uint8_t side = s.side;
    const std::uint8_t other = Other(side);
    switch (kind) {
    // For a move and an exchange side has already switched to the destination, so the mail that
    // sets off comes from other.
    case 15:
        *t = {LabMailScreen_GetMail(1, other), nullptr, CursorRow(other), CursorRow(side), other, side};
        break;
    case 16:
        *t = {LabMailScreen_GetMail(3, side), LabMailScreen_GetMail(1, side),
              LabPc_VisibleRow(&s.paneList[side], s.arrangeIndex, kRows), CursorRow(side), side, side};
        break;
    case 17:
        *t = {LabMailScreen_GetMail(1, other), LabMailScreen_GetMail(1, side), CursorRow(other), CursorRow(side),
              other, side};
        break;
    // A given mail leaves the panes, so it has no target row.
    case 18:
        *t = {LabMailScreen_GetMail(1, side), nullptr, CursorRow(side), LAB_ANIM_NO_ROW, side, other};
        break;
    // Storing a mail (kind 19) passes no record, since neither pane holds it yet; just the row of
    // the gap is known.
    default:
        *t = {nullptr, nullptr, CursorRow(side), LAB_ANIM_NO_ROW, side, other};
        break;
    }
    if (withSound != 0) {
        Sound_PlayCue(93);
    }
    gLabTransition.framesLeft = 0;
    gLabTransition.target = t;
    Sound_PlayCue(99);
    LabMailAnim_Start(static_cast<std::int32_t>(kind));
}

// Applies the result once the animation is over. It goes by the menu command and not by the
// transfer kind, so command must not change while a transfer runs. Step and prompt are reset first
// for every command.
void LabMailScreen_FinishTransfer(void) {
    if (gLabMailScreen == nullptr) {
        return;
    }
    LabMailScreen& s = S();
    Sound_PlayCue(94);
    LabLib_ResetKeyRepeat();
    gLabPcStep = 0;
    gLabPcPromptOpen = 0;
    switch (s.command) {
    case LAB_MAIL_MOVE: {
        const std::uint8_t source = Other(s.side);
        LabMailRecord* mail = LabMailScreen_GetMail(1, source);
        if (mail != nullptr) {
            LabMail_Put(mail, 2u * s.side + 1, static_cast<std::uint32_t>(s.paneList[s.side].selected));
        }
        s.gap[s.side] = 0;
        // Back to the pane the mail came from, which has also become the one that Normalise below
        // must shorten.
        s.side = source;
        break;
    }
    case LAB_MAIL_EXCHANGE:
        s.side = Other(s.side);
        break;
    case LAB_MAIL_RECEIVE: {
        LabMonSlot* slot = gLabPcCurrentMon;
        LabMailRecord* mail = slot != nullptr ? LabMonSlot_GetMail(slot) : nullptr;
        if (mail != nullptr) {
            // A record without a valid mail item takes the item the creature holds. This must
            // happen before the mail is stored and before heldItem is cleared further down.
            if (Item_IsMail(mail->bytes[LAB_MAIL_STATIONERY_AT]) == 0) {
                mail->bytes[LAB_MAIL_STATIONERY_AT] = slot->mon.heldItem;
            }
            LabMail_Put(mail, 2u * s.side + 1, static_cast<std::uint32_t>(s.paneList[s.side].selected));
        }
        s.gap[s.side] = 0;
        if (slot != nullptr) {
            slot->mon.mailNumber = 0;
            slot->mon.heldItem = 0;
            if (slot->box != nullptr) {
                slot->box->changed = 1;
            }
        }
        LabTwoPane_ReturnToMenu(&s.menuFocus, &s.paneList[0], &s.paneList[1]);
        break;
    }
    case LAB_MAIL_GIVE: {
        s.blocked = 2;
        LabMonSlot* slot = gLabPcCurrentMon;
        LabMailRecord* mail = LabMailScreen_GetMail(1, s.side);
        if (slot == nullptr || mail == nullptr) {
            break;
        }
        const std::uint8_t stationery = mail->bytes[LAB_MAIL_STATIONERY_AT];
        // One byte longer than the nickname field, so a name that fills the field still gets its
        // terminator.
        char name[sizeof slot->mon.nickname + 1];
        std::memcpy(name, slot->mon.nickname, sizeof slot->mon.nickname);
        name[sizeof slot->mon.nickname] = '\0';
        LabHoldNotice_Show(320, 240, name, Item_GetName(stationery));
        // The item number was read from the mail earlier because the calls below take that record
        // out of its list.
        slot->mon.heldItem = stationery;
        if (slot->box != nullptr) {
            slot->box->changed = 1;
        }
        switch (PaneOfCurrentMon()) {
        case LAB_SOURCE_SAVE_BOXES: {
            const std::uint32_t entry = LabMail_FirstFreeHeld();
            // Numbers are one above the entry, so entry 0 is stored as 1 and 0 stays free to mean
            // no mail.
            slot->mon.mailNumber = static_cast<std::uint8_t>(entry + 1);
            LabMail_Put(mail, LAB_MAIL_HELD, entry);
            break;
        }
        // Party mail is found by the creature's position, so it needs no number.
        case LAB_SOURCE_PARTY:
            slot->mon.mailNumber = 0;
            LabMail_Put(mail, LAB_MAIL_PARTY, slot->position);
            break;
        default:
            // A creature in a cartridge box keeps no mail of its own: the mail only leaves.
            LabMail_Remove(mail);
            break;
        }
        break;
    }
    case LAB_MAIL_ERASE: {
        s.blocked = 2;
        char text[128];
        Message_Expand(text, sizeof text, kTexts, 24);
        MsgPanel_Open(text, 320, 240, 4, 219, 220, 180, 2, 0, &gLabPcDialogDone, &gLabPcScreenFocus,
                      MsgPanel_OnOpenedDefault, nullptr);
        if (LabMailRecord* mail = LabMailScreen_GetMail(1, s.side)) {
            LabMail_Remove(mail);
        }
        break;
    }
    default:
        break;
    }
    // These three commands take a mail out of the pane side now names, so its count and scroll
    // must be brought up to date.
    if (s.command == LAB_MAIL_MOVE || s.command == LAB_MAIL_GIVE || s.command == LAB_MAIL_ERASE) {
        Normalise(s.side);
    }
    if (gLabPcItem == &s.giveItem) {
        gLabPcItem = nullptr;
    }
}

// For give it starts the animation without the extra cue, which LabMailScreen_PanelSound plays for
// this command. For write it goes on to the text entry.
void LabMailScreen_StartGive(void) {
    if (gLabMailScreen == nullptr) {
        return;
    }
    if (S().command == LAB_MAIL_GIVE) {
        gLabPcDialogDone = 1;
        LabMailScreen_StartTransfer(18, 0);
    } else if (S().command == LAB_MAIL_WRITE) {
        LabMailWrite_Open(1);
    }
}

void LabMailScreen_PanelSound(void) {
    if (gLabMailScreen == nullptr) {
        return;
    }
    if (S().command == LAB_MAIL_WRITE) {
        Sound_PlayCue(92);
    } else if (S().command == LAB_MAIL_GIVE) {
        Sound_PlayCue(93);
    }
}

// ---- 4. Input -----------------------------------------------------------------------------------

void LabMailScreen_Update(void) {
    if (gLabMailScreen == nullptr || gLabTransition.framesLeft != 0) {
        return;
    }
    LabMailScreen& s = S();
    const bool ready = gLabPcPanels != nullptr && gLabPcPanels[LAB_PANE_LEFT].state == LAB_WIDGET_OPEN &&
                       s.blocked == 0 && gLabPcDialogDone == 1;
    if (ready) {
        // A change of panes uses up the frame, so the same press does not reach the menu or the
        // list as well.
        if (gLabPcStep == 0 && FlipPanes()) {
            // The panes changed over.
        } else if (s.menuFocus != 0) {
            MenuInput();
        } else if (!PaneInput()) {
            LabLib_ListHandleInput(&s.paneList[s.side]);
        }
    }
    LabTwoPane_StepAll();
}

// ---- 5. Drawing ---------------------------------------------------------------------------------

void LabMailScreen_DrawEntry(int16_t x, int16_t y, const LabMailRecord* mail) {
    // An empty author marks an unused record, which is not drawn.
    if (mail == nullptr || Author(mail)[0] == '\0') {
        return;
    }
    Text_SetFont(4, 1);
    Text_PrintAligned(x + 211, y + 4, 2, "%s", Author(mail));
    char text[LAB_MAIL_LANGUAGE_AT + 1];
    MessageOf(text, sizeof text, mail);
    char start[32];
    // English gets 12 characters and other languages 6, where a character may take two bytes.
    // Either way at most 24 bytes are copied, which fits the buffer of 32.
    CopyChars(start, sizeof start, text, Lang_IsEnglish() != 0 ? 12 : 6);
    Text_SetFont(8, 2);
    Text_SetModeFlags(kFixedWidth);
    Text_Print(x, y, "%s", start);
    Text_ClearModeFlags(kFixedWidth);
}

void LabMailScreen_Draw(void) {
    if (gLabMailScreen == nullptr || gLabPcScreenFocus == 0 || gLabPcPanels == nullptr) {
        return;
    }
    LabMailScreen& s = S();
    if (LabTwoPane_DrawOpening(s.side, DrawMenuHelp) != 0) {
        return;
    }
    LabPc_WaitWidgets(&s.blocked);
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        // A list in the middle of a scroll shows parts of two rows at its edges, so it needs one
        // band more.
        DrawRowBands(pane, s.paneList[pane].scroll != 0 ? kRows + 1 : kRows);
    }
    LabLib_TransitionStart();
    LabTwoPane_Draw(nullptr, s.side, 0, static_cast<std::int32_t>(s.command), &s.paneList[0], &s.paneList[1],
                    DrawCounts);
    // Fetched once per frame, so the stationery drawn here and the text drawn later belong to the
    // same mail.
    LabMailRecord* previewed = LabMailScreen_HasPreview() != 0 ? LabMailScreen_GetMail(1, s.side) : nullptr;
    if (previewed != nullptr) {
        DrawStationery(previewed);
    }
    LabLib_DrawGameIcon(gLabCartridgeCard.gameId, 70, 80, 0, 0);
    Image_Draw(568, 80, Image_Get(56, 0), 0, 0);
    Text_Begin();
    LabLib_SetTextColor(kBright);
    Text_SetFont(4, 1);
    Text_PrintAligned(169, 83, 1, "%s", T(8));
    Text_PrintAligned(469, 83, 1, "%s", T(9));
    DrawPane(0);
    DrawPane(1);
    // DrawPane may leave the text colour grey, so it is set back before the lower panel is
    // written.
    LabLib_SetTextColor(kBright);
    if (s.menuFocus != 0) {
        DrawMenuHelp();
    } else if (previewed != nullptr) {
        DrawPreview(previewed);
    } else if (gLabPcStep == 4 && gLabTransition.framesLeft == 0) {
        Text_SetFont(4, 2);
        Text_PrintAligned(320, 408, 1, "%s", T(7));
        Text_SetFont(16, 2);
        Text_PrintAligned(320, 351, 1, "%s", T(25));
    }
    LabLib_StepTransition();
    Text_End();
    // The cursor stays hidden until no widget is busy, so it does not point at panels that are
    // still moving.
    if (LabLib_CountBusyWidgets() == 0) {
        LabTwoPane_DrawCursor(s.side, static_cast<std::int32_t>(s.menuFocus), s.command, &s.paneList[0],
                              &s.paneList[1], 1);
    }
}

} // extern "C"
