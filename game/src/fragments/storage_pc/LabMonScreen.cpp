// The storage PC's creature arrange screen.
//
//   1. Start, leaving, showing a box
//   2. Transfer rules and the gap
//   3. Input and commands
//   4. Finishing a transfer
//   5. Drawing

#include "game/fragments/storage_pc/LabMonScreen.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabMailWriter.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveTeams.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Runs a screen with two panes of creatures, each showing the party, a cartridge box or a
// game-save box, and lets the player view, move, reorder, swap or release them.
// LabMonScreen_Update turns buttons into a command, and gLabPcStep holds its stage: 0 choosing, 1
// placing a move, 2 picking a new order, 3 picking a swap partner. An accepted choice becomes a
// LabMonTransfer handed to an animation through gLabTransition, and LabMonScreen_FinishTransfer
// then brings boxes, panes and lists back in line. Drawing asks the same
// LabMonScreen_CheckTransfer as the commands, so tinted rows and refusals agree. All state hangs
// off gLabMonScreen.
LabMonScreen* gLabMonScreen;

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('A', 'R', 'R', 'M');
constexpr std::int32_t kTexts = 32;
constexpr std::int32_t kNotices = 31;
constexpr std::int32_t kStatTexts = 13;
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kL = 0x0020;
constexpr std::uint16_t kR = 0x0010;
constexpr std::uint16_t kCLeft = 0x0002;
constexpr std::uint16_t kCRight = 0x0001;
// The C buttons up and down; with the d-pad while a pane has the focus.
constexpr std::uint16_t kMenuDirections = 12;
// 3852 is 0x0F0C: the four d-pad bits 0x0F00 joined to the two bits of kMenuDirections.
constexpr std::uint16_t kPaneDirections = 3852;
// Each row takes 27 lines: 25 of band, one for the rule under it and one left open. The lists, the
// bands and the names all step by this value.
constexpr std::int32_t kRowHeight = 27;
constexpr std::uint8_t kGrey[3] = {150, 150, 150};
constexpr std::uint8_t kBright[3] = {255, 255, 255};
constexpr std::uint32_t kFillCycle = 0x300000u;

// The layout of the two panes, the menu rows and the pictures.
constexpr std::int16_t kLayout[LAB_TWO_PANE_VALUES] = {
    44,  319, 553, 130, 63,  72,  213, 242, 68,  105, 203, 201, 360, 72,  213, 242, 365, 105, 203,
    201, 71,  108, 197, 17,  71,  286, 197, 17,  368, 108, 197, 17,  368, 286, 197, 17,  289, 72,
    63,  38,  71,  125, 197, 26,  368, 125, 197, 26,  244, 79,  370, 79,  80,  112, 249, 112, 379,
    112, 548, 112, 144, 112, 162, 112, 162, 290, 182, 290, 443, 112, 461, 112, 461, 290, 481, 290};

// There is no null check here. The exported functions test gLabMonScreen before they use this, and
// the helpers above rely on having been called from them.
LabMonScreen& S() {
    return *gLabMonScreen;
}

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

const char* T(std::int32_t index) {
    return LabPc_Message(kTexts, index);
}

// The pane's source and box, and menuFocus, must be set before this call: they decide the row
// count and which buttons scroll the list. A pane without a box gets an empty list.
void InitList(std::uint32_t pane) {
    LabMonScreen& s = S();
    const LabMonBox* box = LabMonScreen_PaneBox(pane);
    const auto repeat = LabTwoPane_RowRepeatSpeed();
    LabLib_ListInit(&s.paneList[pane], box != nullptr ? box->count : 0, LAB_MON_SCREEN_ROWS, 125, kRowHeight, 14,
                    repeat, 32, 32, s.menuFocus != 0 ? kMenuDirections : kPaneDirections, 70);
}

// A and B, changing pane and changing box wait for this, so that none of them acts on a cursor
// that is still scrolling.
bool BothIdle() {
    return LabPc_IsListIdle(&S().paneList[0]) != 0 && LabPc_IsListIdle(&S().paneList[1]) != 0;
}

std::uint8_t Other(std::uint8_t side) {
    return side != 0 ? 0 : 1;
}

std::uint8_t RowOf(const LabList& list, std::int32_t index) {
    return LabPc_VisibleRow(&list, index, LAB_MON_SCREEN_ROWS);
}

bool HoldsMail(const LabMonSlot* slot) {
    return slot != nullptr && Item_IsMail(slot->mon.heldItem) != 0;
}

// The address of blocked goes along because Update takes no input while that field is nonzero.
void Refuse(const char* text) {
    LabPc_Refuse(text, &S().blocked);
}

void RefuseTransfer(std::int32_t code) {
    Refuse(LabMonScreen_RefusalText(code));
}

// The position of a pane's box in the cycle party, cartridge boxes, game-save boxes.
struct Cycle {
    std::int32_t cartridge;
    std::int32_t save;
    std::int32_t Length() const { return 1 + cartridge + save; }
    // With 12 cartridge boxes and 8 save boxes the cycle has 21 places. The party is 0, cartridge
    // box 3 is 1 + 3 = 4 and save box 2 is 1 + 12 + 2 = 15.
    std::int32_t IndexOf(const std::uint8_t pane[2]) const {
        return pane[0] == LAB_SOURCE_PARTY ? 0 : pane[0] == LAB_SOURCE_CARTRIDGE_BOXES ? 1 + pane[1]
                                                                                        : 1 + cartridge + pane[1];
    }
    // The inverse of IndexOf. With 12 cartridge boxes, place 15 lies past them and gives save box
    // 15 - 1 - 12 = 2. The index must lie within 0 to Length() - 1.
    void At(std::int32_t i, std::uint8_t out[2]) const {
        if (i == 0) {
            out[0] = LAB_SOURCE_PARTY;
            out[1] = 0;
        } else if (i <= cartridge) {
            out[0] = LAB_SOURCE_CARTRIDGE_BOXES;
            out[1] = static_cast<std::uint8_t>(i - 1);
        } else {
            out[0] = LAB_SOURCE_SAVE_BOXES;
            out[1] = static_cast<std::uint8_t>(i - 1 - cartridge);
        }
    }
};

Cycle BoxCycle() {
    // Without loaded sources both counts are 0, and the cycle holds the party alone.
    return Cycle{gLabMonSources != nullptr ? gLabMonSources[LAB_SOURCE_CARTRIDGE_BOXES].boxCount : 0,
                 gLabMonSources != nullptr ? gLabMonSources[LAB_SOURCE_SAVE_BOXES].boxCount : 0};
}

void CycleBox(std::int32_t step) {
    LabMonScreen& s = S();
    const Cycle c = BoxCycle();
    const std::int32_t n = c.Length();
    std::int32_t i = c.IndexOf(s.pane[s.side]);
    const std::int32_t other = c.IndexOf(s.pane[Other(s.side)]);
    do {
        // Adding n before the second remainder keeps a step to the left in range. From place 0 of
        // 21, -1 % 21 is -1, and -1 + 21 gives 20, the last box.
        i = ((i + step) % n + n) % n;
    } while (i == other && n > 1);
    std::uint8_t next[2];
    c.At(i, next);
    LabMonScreen_ShowBox(s.side, next[0], next[1]);
}

// ---- 3. Input and commands -----------------------------------------------------------------------

void StartTransfer(std::int32_t kind) {
    // The kinds are 6 for a reorder, 7 for a swap and 8 for a move. When no memory is left,
    // nothing starts and gLabPcStep stays as it was, so the player can press A again or back out
    // with B.
    LabMonScreen& s = S();
    auto* t = static_cast<LabMonTransfer*>(Pool_AllocSystem(sizeof(LabMonTransfer)));
    if (t == nullptr) {
        return;
    }
    std::memset(t, 0, sizeof *t);
    const LabList& left = s.paneList[0];
    const LabList& right = s.paneList[1];
    switch (kind) {
    case 6:
        // The first creature is the one marked when the reorder began, the second the one now
        // under the cursor, both in the same pane.
        t->first = LabMonScreen_SlotAt(3, s.side);
        t->second = LabMonScreen_SlotAt(1, s.side);
        t->firstRow = RowOf(s.paneList[s.side], s.arrangeIndex);
        t->secondRow = RowOf(s.paneList[s.side], s.paneList[s.side].selected);
        t->pane = s.side;
        break;
    case 7:
        // For a swap, first is always the left pane's creature and second the right one's,
        // whichever side the command began on. The pane field stays 0 from the memset.
        t->first = LabMonScreen_SlotAt(1, 0);
        t->second = LabMonScreen_SlotAt(1, 1);
        t->firstRow = RowOf(left, left.selected);
        t->secondRow = RowOf(right, right.selected);
        break;
    default: {
        // A move: the creature at the source pane's cursor, drawn from there.
        const std::uint8_t source = Other(s.side);
        t->first = LabMonScreen_SlotAt(1, source);
        // Here firstRow belongs to the left pane and secondRow to the right one, not to source and
        // destination. The pane field tells which of them the creature leaves.
        t->firstRow = RowOf(left, left.selected);
        t->secondRow = RowOf(right, right.selected);
        t->pane = source;
        break;
    }
    }
    gLabTransition.framesLeft = 0;
    // The animation starters take no arguments, so the transfer has to be in place before one of
    // them is called.
    gLabTransition.target = t;
    Sound_PlayCue(93);
    Sound_PlayCue(99);
    if (kind == 6) {
        LabMonAnim_Reorder();
    } else if (kind == 7) {
        LabMonAnim_Swap();
    } else {
        LabMonAnim_Move();
    }
}

void Command() {
    // Runs on A in a pane at step 0. View and release open the creature's panel, while move,
    // reorder and swap only enter their next step and change no box yet. Each refusal returns
    // before gLabPcStep or the side has changed, so the player stays where they were.
    LabMonScreen& s = S();
    LabMonBox* own = LabMonScreen_PaneBox(s.side);
    LabMonBox* other = LabMonScreen_PaneBox(Other(s.side));
    const bool ownEmpty = own == nullptr || own->count == 0;
    LabMonSlot* slot = LabMonScreen_SlotAt(1, s.side);
    switch (s.command) {
    case LAB_MON_VIEW:
        if (ownEmpty || slot == nullptr) {
            Refuse(T(11));
            return;
        }
        Sound_PlayCue(71);
        s.blocked = 2;
        gLabPcCurrentMon = slot;
        LabPc_OpenMonInfo(slot, MON_INFO_VIEW);
        return;
    case LAB_MON_MOVE: {
        if (ownEmpty || slot == nullptr) {
            Refuse(T(8));
            return;
        }
        // A full destination is refused before the transfer rules are asked, so its message wins
        // when both apply.
        if (other == nullptr || other->count >= other->capacity) {
            Refuse(T(13));
            return;
        }
        // This check must come before the step and the side change, because it takes s.side as the
        // source and tests the move rules at step 0 only.
        if (const std::int32_t code = LabMonScreen_CheckTransfer(slot); code != LAB_MON_TRANSFER_OK) {
            RefuseTransfer(code);
            return;
        }
        Sound_PlayCue(71);
        gLabPcStep = 1;
        // From here on s.side is the destination, where the player picks the place. The gap opens
        // a free row there, and PaneInput closes it again on B.
        s.side = Other(s.side);
        LabMonScreen_SetGap(s.side, 1);
        return;
    }
    case LAB_MON_REORDER:
        if (own == nullptr || own->count < 2) {
            Refuse(T(9));
            return;
        }
        Sound_PlayCue(71);
        gLabPcStep = 2;
        // The marked creature is remembered by its index in the box, not its visible row, so the
        // list can scroll while the new place is chosen.
        s.arrangeIndex = s.paneList[s.side].selected;
        return;
    case LAB_MON_SWAP: {
        if (ownEmpty || other == nullptr || other->count == 0 || slot == nullptr) {
            Refuse(T(10));
            return;
        }
        // At this step a swap is tested for the first creature alone. Whether a held-mail entry is
        // free depends on the partner too and is checked in step 3.
        const std::int32_t code = LabMonScreen_CheckTransfer(slot);
        if (code >= 1 && code <= 4) {
            RefuseTransfer(code);
            return;
        }
        if (code != LAB_MON_TRANSFER_OK) {
            return;
        }
        Sound_PlayCue(71);
        gLabPcStep = 3;
        s.side = Other(s.side);
        return;
    }
    case LAB_MON_RELEASE:
        if (ownEmpty || slot == nullptr) {
            Refuse(T(12));
            return;
        }
        // Release makes its own mail test for the message. The release rule in
        // LabMonScreen_CheckTransfer serves to tint the row.
        if (HoldsMail(slot)) {
            Refuse(T(15));
            return;
        }
        Sound_PlayCue(71);
        s.blocked = 2;
        gLabPcCurrentMon = slot;
        LabPc_OpenMonInfo(slot, MON_INFO_RELEASE);
        return;
    default:
        return;
    }
}

void MenuInput() {
    LabMonScreen& s = S();
    if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        s.blocked = 2;
        LabPcQuit_Open(1, LabTwoPane_Close);
    } else if ((Pressed() & kA) != 0) {
        Sound_PlayCue(92);
        // Choosing a box opens the chooser straight from the menu. The other commands first give
        // the panes the focus and run on the next A, in Command.
        if (s.command == LAB_MON_CHOOSE_BOX) {
            s.blocked = 2;
            BoxChooser_Open(s.side, s.pane[0], s.pane[1]);
        } else {
            LabTwoPane_SetMenuMode(0, &s.menuFocus, &s.paneList[0], &s.paneList[1]);
            LabLib_ResetKeyRepeat();
        }
    } else {
        // The list still scrolls while the menu has the focus. InitList limits it to the two
        // kMenuDirections bits then, which leaves the d-pad to the command choice.
        LabLib_ListHandleInput(&s.paneList[s.side]);
        LabLib_CycleOption(&s.command, 6, nullptr);
    }
}

// Whether a button acted; otherwise the list takes the frame's input.
bool PaneInput() {
    LabMonScreen& s = S();
    // A press that comes while either list scrolls is dropped here, and the frame's input goes to
    // the list instead.
    const bool a = (Pressed() & kA) != 0 && BothIdle();
    const bool b = (Pressed() & kB) != 0 && BothIdle();
    switch (gLabPcStep) {
    case 0:
        if (b) {
            Sound_PlayCue(72);
            LabTwoPane_ReturnToMenu(&s.menuFocus, &s.paneList[0], &s.paneList[1]);
            return true;
        }
        if (a) {
            Command();
            return true;
        }
        return false;
    case 1:
        if (b) {
            Sound_PlayCue(72);
            // The gap has to go before the side changes back, since s.side still names the
            // destination pane that holds it.
            LabMonScreen_SetGap(s.side, 0);
            s.side = Other(s.side);
            gLabPcStep = 0;
            return true;
        }
        if (a) {
            StartTransfer(8);
            return true;
        }
        return false;
    case 2:
        if (b) {
            Sound_PlayCue(72);
            gLabPcStep = 0;
            return true;
        }
        if (a) {
            // Putting a creature on its own place would change nothing, so this gives a sound and
            // stays in step 2.
            if (s.paneList[s.side].selected == s.arrangeIndex) {
                Sound_PlayCue(73);
            } else {
                StartTransfer(6);
            }
            return true;
        }
        return false;
    case 3:
        if (b) {
            Sound_PlayCue(72);
            s.side = Other(s.side);
            gLabPcStep = 0;
            return true;
        }
        if (a) {
            // The partner is tested in its own right: s.side is now its pane, so the check sees it
            // travelling in the opposite direction to the first creature. On refusal step 3 goes
            // on and another partner can be chosen.
            if (const std::int32_t code = LabMonScreen_CheckTransfer(LabMonScreen_SlotAt(1, s.side));
                code != LAB_MON_TRANSFER_OK) {
                RefuseTransfer(code);
            } else {
                StartTransfer(7);
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---- 5. Drawing ----------------------------------------------------------------------------------

void SetDimmed(bool on) {
    // The mode persists after the call, so code that turns dimming on must turn it off before it
    // draws other text.
    LabLib_SetCombineMode(&S().dimmed, on ? LAB_COMBINE_TWO_TONE : LAB_COMBINE_MODULATE);
}

// Digits one by one, right-aligned at x by the widths of "9", "99" and "999"; leading zeros out.
void DrawDigits(std::int32_t right, std::int32_t y, std::uint32_t value) {
    const LabMonScreen& s = S();
    const std::uint32_t digits[3] = {value / 100 % 10, value / 10 % 10, value % 10};
    // The widths were measured in font 4, 1, so callers must select that font first. For 57 the
    // hundreds are skipped, the 5 goes at right minus the width of "99" and the 7 at right minus
    // the width of "9". A value of 0 still prints one digit.
    const std::uint8_t widths[3] = {s.levelWidth[5], s.levelWidth[4], s.levelWidth[3]};
    for (int i = 0; i < 3; ++i) {
        if (i < 2 && value < (i == 0 ? 100u : 10u)) {
            continue;
        }
        Text_Print(right - widths[i], y, "%u", digits[i]);
    }
}

void DrawCounts(std::int32_t) {
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        if (const LabMonBox* box = LabMonScreen_PaneBox(pane)) {
            BitmapFont_Printf(pane == 0 ? 262 : 559, 287, 2, "%d/%d", box->count, box->capacity);
        }
    }
}

bool Refused(const LabMonSlot* slot) {
    return slot != nullptr && LabMonScreen_CheckTransfer(slot) != LAB_MON_TRANSFER_OK;
}

void DrawRowBands(std::uint32_t pane, std::int32_t rows) {
    const LabMonScreen& s = S();
    const LabList& list = s.paneList[pane];
    const LabMonBox* box = LabMonScreen_PaneBox(pane);
    // While a move or swap waits for its second choice both panes matter, so both are shown lit.
    // Otherwise only the pane with the cursor is.
    const bool lit = pane == s.side || gLabPcStep == 1 || gLabPcStep == 3;
    const std::int32_t x0 = pane == 0 ? 71 : 368;
    for (std::int32_t i = 0; i < rows; ++i) {
        // With scroll 0 the first band runs from 125 to 150. With scroll 10 it is cut to 125 to
        // 140, and the seventh row, with its bottom at 302, shows from 277 to 285. The clamps keep
        // partly scrolled rows inside the pane.
        const std::int32_t bottom = 150 - list.scroll + kRowHeight * i;
        const std::int32_t top = std::max(bottom - 25, 125);
        const std::int32_t end = std::min(bottom, 285);
        const std::int32_t index = list.top + i;
        std::uint16_t colour = 0x39CF;
        if (box != nullptr && index < box->count) {
            // The mark is tested first, so a chosen creature keeps its mark colour even where the
            // refusal tint would apply.
            if (LabMonScreen_IsRowMarked(pane, i) != 0) {
                colour = 0x2AFF;
            } else if (lit) {
                // With a gap open, the rows below it no longer match the entries at the same
                // index, so the refusal tint is left off for that pane.
                const bool refused = pane == s.side && s.gap[pane] == 0 && Refused(box->entries[index]);
                colour = refused ? 0x5007 : 0x09A9;
            }
        }
        if (end > top) {
            LabPc_SetFillColour(colour);
            LabLib_FillRectClipped(x0, top, 197, end - top, kFillCycle);
        }
        if (bottom + 1 < 286) {
            LabPc_SetFillColour(lit ? 0x7D3F : 0x6319);
            LabLib_FillRectClipped(x0, bottom, 197, 1, kFillCycle);
        }
    }
}

void DrawPane(std::uint32_t pane) {
    const LabMonScreen& s = S();
    const LabList& list = s.paneList[pane];
    const LabMonBox* box = LabMonScreen_PaneBox(pane);
    if (box == nullptr) {
        return;
    }
    // The scissor cuts names in half-scrolled rows at the pane's edge, which is why the loop may
    // draw one row more than fits.
    Gfx_SetScissor(&gDlCursor, pane == 0 ? 71 : 368, 125, 197, 161);
    const bool current = pane == s.side || gLabPcStep == 1 || gLabPcStep == 3;
    std::int32_t row = 0;
    for (std::int32_t index = list.top; index < box->count && row < LAB_MON_SCREEN_ROWS + 1; ++index, ++row) {
        // The row at the cursor stays empty and the later creatures move down by one. With the
        // cursor at index 2 and top 0, entry 2 is drawn in row 3.
        if (s.gap[pane] != 0 && index == list.selected) {
            ++row;
        }
        const LabMonSlot* slot = box->entries[index];
        // A creature that the running transition is carrying is left out of the list. Its row
        // still counts, so the others do not jump up.
        if (slot == nullptr || LabLib_IsTransitionTarget(static_cast<std::uint32_t>(gLabTransition.kind),
                                                         reinterpret_cast<std::uintptr_t>(slot)) != 0) {
            continue;
        }
        const bool grey = !current || (pane == s.side && Refused(slot));
        LabLib_SetTextColor(grey ? kGrey : kBright);
        LabMonScreen_DrawEntry(static_cast<std::int16_t>(pane == 0 ? 77 : 374),
                               static_cast<std::int16_t>(128 - list.scroll + kRowHeight * row), &slot->mon);
    }
    // The later drawing needs the wide area back, or it would be cut to this pane.
    Gfx_SetScissor(&gDlCursor, 44, 72, 553, 383);
}

void DrawTitle(std::uint32_t pane) {
    const LabMonScreen& s = S();
    // The buffer starts zeroed, so a lookup that writes nothing gives an empty title.
    char name[32] = {};
    switch (s.pane[pane][0]) {
    case LAB_SOURCE_PARTY:
        std::snprintf(name, sizeof name, "%s", T(0));
        break;
    case LAB_SOURCE_CARTRIDGE_BOXES:
        Cartlink_GetBoxName(gLabCartridgeCard.port, s.pane[pane][1], name);
        break;
    default:
        Save_GetBoxName(s.pane[pane][1], name);
        break;
    }
    Text_SetFont(4, 1);
    Text_PrintAligned(pane == 0 ? 174 : 464, 83, 1, "%s", name);
}

void DrawMenuHelp() {
    const LabMonScreen& s = S();
    Text_SetFont(4, 2);
    Text_PrintAligned(320, 408, 1, "%s", T(7));
    Text_SetFont(16, 0);
    // The help texts follow the command order from message 1 on, so command 0 shows message 1. A
    // new command needs its text at the matching place.
    Text_PrintAligned(320, 351, 1, "%s", T(s.command + 1));
}

void DrawDetails() {
    const LabMonSlot* slot = LabMonScreen_SlotAt(1, S().side);
    if (slot == nullptr) {
        return;
    }
    const MonRecord& mon = slot->mon;
    const bool placeholder = mon.species == CREATURE_NO_SPECIES;
    Text_SetFont(8, 2);
    SetDimmed(LabLib_IsFirstGenCompatible(&mon) == 0);
    Text_PrintAligned(110, 335, 1, "%s", reinterpret_cast<const char*>(mon.nickname));
    SetDimmed(false);
    // An egg shows its name and nothing more, so moves, types and stats are not given away.
    if (LabLib_IsEgg(&mon) != 0) {
        return;
    }
    // The first empty move ends the list, so moves have to be stored without holes.
    for (int i = 0; i < 4 && mon.moves[i] != 0; ++i) {
        const std::uint8_t move = mon.moves[i];
        std::uint8_t rgb[3];
        // Move 252 has a text of its own and colour 0, and is kept away from the move tables.
        LabLib_LookupColor(rgb, move == 252 ? 0 : Move_GetType(move));
        LabLib_SetTextColor(rgb);
        SetDimmed(move > 165);
        Text_Print(304, 335 + 25 * i, "%s", move == 252 ? T(23) : Move_GetName(move));
    }
    // The last move leaves its type's colour set, so both the dimming and the colour are put back
    // before the plain text.
    SetDimmed(false);
    LabLib_SetTextColor(kBright);
    if (placeholder) {
        Text_PrintAligned(230, 335, 2, "%s", T(24));
    } else {
        Text_PrintAligned(230, 335, 2, "%d", mon.maxHp);
    }
    Text_SetFont(4, 2);
    Text_Print(174, 339, "%s", T(19));
    const std::uint8_t type1 = Species_GetType1(mon.species);
    const std::uint8_t type2 = Species_GetType2(mon.species);
    std::uint8_t rgb[3];
    Text_Print(142, 367, "%s", T(20));
    if (placeholder) {
        Text_Print(142 + Text_Measure(4, 2, T(20)), 367, "%s", LabPc_Message(12, 9));
    } else {
        LabLib_LookupColor(rgb, type1);
        LabLib_SetTextColor(rgb);
        Text_Print(142 + Text_Measure(4, 2, T(20)), 367, "%s", Type_GetName(type1));
        // A creature with one type carries it in both fields, so the second line is drawn only
        // when they differ.
        if (type2 != type1) {
            LabLib_SetTextColor(kBright);
            Text_Print(142, 387, "%s", T(21));
            LabLib_LookupColor(rgb, type2);
            LabLib_SetTextColor(rgb);
            Text_Print(142 + Text_Measure(4, 2, T(21)), 387, "%s", Type_GetName(type2));
        }
    }
    LabLib_SetTextColor(kBright);
    Text_Print(78, 414, "%s%s", T(22), mon.heldItem != 0 ? Item_GetName(mon.heldItem) : "");
    // Attack, defence, special attack, special defence, speed.
    static constexpr std::int32_t kLabels[5] = {3, 4, 6, 7, 5};
    // The stats are stored with speed at index 2 but shown with speed last. The third line
    // therefore reads label 6 and stat 3, and the fifth reads label 5 and stat 2.
    static constexpr std::int32_t kStats[5] = {0, 1, 3, 4, 2};
    // DrawDigits places its digits by widths measured in this font.
    Text_SetFont(4, 1);
    for (int k = 0; k < 5; ++k) {
        Text_Print(462, 335 + 20 * k, "%s", LabPc_Message(kStatTexts, kLabels[k]));
        if (placeholder) {
            Text_PrintAligned(577, 335 + 20 * k, 2, "%s", T(24));
        } else {
            DrawDigits(577, 335 + 20 * k, mon.stats[kStats[k]]);
        }
    }
}

void DrawSourceMark(std::uint32_t pane) {
    const std::int32_t x = pane == 0 ? 89 : 549;
    // The party and the cartridge boxes both belong to the cartridge and share its game icon.
    if (S().pane[pane][0] == LAB_SOURCE_SAVE_BOXES) {
        Image_Draw(x, 80, Image_Get(56, 0), 0, 0);
    } else {
        LabLib_DrawGameIcon(gLabCartridgeCard.gameId, x, 80, 0, 0);
    }
}

void DrawPreview() {
    LabMonScreen& s = S();
    const LabMonSlot* slot = LabMonScreen_SlotAt(1, s.side);
    if (slot == nullptr) {
        return;
    }
    // The picture is loaded only when the cursor reaches another slot, told by the slot's address.
    // Loading goes into the other of the two buffers, so the picture drawn up to now keeps its
    // bytes. If loading fails, that buffer is cleared rather than left with an older creature.
    if (slot != s.pictureSlot) {
        s.pictureIndex = s.pictureIndex != 0 ? 0 : 1;
        s.pictureSlot = slot;
        if (Species_LoadModelData(s.picture[s.pictureIndex], slot->mon.species, &slot->mon) == nullptr) {
            std::memset(s.picture[s.pictureIndex], 0, LAB_MON_PICTURE_BYTES);
        }
    }
    Image_DrawAligned40(86, 361, s.picture[s.pictureIndex], 0, 0);
}

} // namespace

extern "C" {

// ---- 1. Start, leaving, showing a box ------------------------------------------------------------

void LabMonScreen_Init(void) {
    MemPool* pool = nullptr;
    auto* s = static_cast<LabMonScreen*>(LabPc_StartScreen(kTag, LAB_MON_SCREEN_POOL, sizeof(LabMonScreen), 1, "the creature arrange screen", &pool));
    if (s == nullptr) {
        return; // refused: the select screen is back
    }
    MonInfo_Init();
    // The global is set early because InitList and the box lookups below reach the screen through
    // it.
    gLabMonScreen = s;
    s->pool = pool;
    Message_LoadGroup(kTexts);
    LabPc_LoadMons(pool);
    LabStorage_Load(pool);
    LabMail_Load(pool);
    // Focus, sources and the loaded creatures must all be in place before the InitList calls,
    // which read the box counts and choose the scroll buttons from them.
    s->menuFocus = 1;
    s->pane[0][0] = LAB_SOURCE_PARTY;
    s->pane[1][0] = LAB_SOURCE_CARTRIDGE_BOXES;
    InitList(0);
    InitList(1);
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcStep = 0;
    gLabPcScreenFocus = 1;
    gLabPcDialogDone = 1;
    LabTwoPane_Init(kLayout, 6, 34, LabMonScreen_OnExit);
    s->levelLabel = LabPc_Message(kStatTexts, 21);
    // Entries 0 to 2 hold the level label together with one, two or three digits, and place the
    // label. Entries 3 to 5 hold the digits alone, for DrawDigits.
    s->levelWidth[0] = static_cast<std::uint8_t>(Text_MeasureF(4, 1, "%s9", s->levelLabel));
    s->levelWidth[1] = static_cast<std::uint8_t>(Text_MeasureF(4, 1, "%s99", s->levelLabel));
    s->levelWidth[2] = static_cast<std::uint8_t>(Text_MeasureF(4, 1, "%s100", s->levelLabel));
    s->levelWidth[3] = static_cast<std::uint8_t>(Text_Measure(4, 1, "9"));
    s->levelWidth[4] = static_cast<std::uint8_t>(Text_Measure(4, 1, "99"));
    s->levelWidth[5] = static_cast<std::uint8_t>(Text_Measure(4, 1, "999"));
    LabPc_InitPulse(&s->pulse);
    LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
}

void LabMonScreen_OnExit(void) {
    LabPanel_FreeSet();
    MonInfo_Free();
    // The global is cleared before the screen is ended, so a later call to the exported functions
    // finds no screen and returns at once.
    gLabMonScreen = nullptr;
    LabPc_EndScreen(kTag, 1);
}

LabMonBox* LabMonScreen_PaneBox(uint32_t pane) {
    // Null covers a closed screen and a pane other than 0 or 1, so callers test the result before
    // they read a count.
    if (gLabMonScreen == nullptr || pane > 1) {
        return nullptr;
    }
    return LabPc_GetBox(S().pane[pane][0], S().pane[pane][1]);
}

void LabMonScreen_ShowBox(uint32_t pane, uint32_t source, uint32_t box) {
    if (gLabMonScreen == nullptr || pane > 1) {
        return;
    }
    S().pane[pane][0] = static_cast<std::uint8_t>(source);
    S().pane[pane][1] = static_cast<std::uint8_t>(box);
    // The gap belonged to the old box. It is cleared directly, without LabMonScreen_SetGap,
    // because the list is rebuilt from the new box right after.
    S().gap[pane] = 0;
    InitList(pane);
}

LabMonSlot* LabMonScreen_SlotAt(uint32_t which, uint32_t pane) {
    const LabMonBox* box = LabMonScreen_PaneBox(pane);
    if (box == nullptr) {
        return nullptr;
    }
    const LabList& list = S().paneList[pane];
    // 0 asks for the top visible row, 3 for the creature marked for a reorder, and any other value
    // for the cursor.
    const std::int32_t index = which == 0 ? list.top : which == 3 ? S().arrangeIndex : list.selected;
    // The range test covers an empty box and the free row a gap can add at the end. In a box of 4
    // creatures, a cursor at 4 gives null.
    return index >= 0 && index < box->count ? box->entries[index] : nullptr;
}

// ---- 2. Transfer rules and the gap ---------------------------------------------------------------

const char* LabMonScreen_RefusalText(int32_t code) {
    switch (code) {
    case LAB_MON_TRANSFER_NOT_FIRST_GEN:
        return T(14);
    case LAB_MON_TRANSFER_MAIL_TO_CARTRIDGE:
        return LabPc_Message(kNotices, 16);
    case LAB_MON_TRANSFER_MAIL_TO_BOX:
        return LabPc_Message(kNotices, 15);
    case LAB_MON_TRANSFER_OTHER_TRAINER:
        return LabPc_Message(kNotices, 18);
    case LAB_MON_TRANSFER_NO_MAIL_PLACE:
        return LabPc_Message(kNotices, 17);
    default:
        // A code without a text gives an empty string, so callers can print the result without a
        // null test.
        return "";
    }
}

int32_t LabMonScreen_CheckTransfer(const LabMonSlot* slot) {
    // With the menu in focus no creature has been picked, so nothing is refused and no row is
    // tinted.
    if (gLabMonScreen == nullptr || slot == nullptr || S().menuFocus != 0) {
        return LAB_MON_TRANSFER_OK;
    }
    const LabMonScreen& s = S();
    // The direction comes from the cursor's pane. At step 0 that is where the creature starts. At
    // step 3 it is the partner's pane, so source and destination are the reverse of the first
    // creature's.
    const std::uint8_t source = s.pane[s.side][0];
    const std::uint8_t destination = s.pane[Other(s.side)][0];
    const bool gen1 = LabLib_IsGen1Cartridge() != 0;
    // The party counts as part of the cartridge. Going between party and cartridge boxes is thus
    // neither toCartridge nor toSave, and the rules for another trainer's creature do not apply to
    // it.
    const bool toCartridge = source == LAB_SOURCE_SAVE_BOXES && destination != LAB_SOURCE_SAVE_BOXES;
    const bool toSave = source != LAB_SOURCE_SAVE_BOXES && destination == LAB_SOURCE_SAVE_BOXES;
    const bool mail = HoldsMail(slot);
    const bool own = LabPc_IsOwnCreature(&slot->mon) != 0;
    const bool noMailPlace = LabMail_CountFree() == 0;
    // The rules a creature crossing to the other pane meets first, for a move or swap and for the
    // partner of a swap.
    const auto crossing = [&]() -> std::int32_t {
        // The first rule that fails gives the message, so the order matters. A mail holder going
        // from the party to a cartridge box gets MAIL_TO_CARTRIDGE on a first-generation cartridge
        // and MAIL_TO_BOX on others.
        if (toCartridge && gen1 && LabLib_IsFirstGenCompatible(&slot->mon) == 0) {
            return LAB_MON_TRANSFER_NOT_FIRST_GEN;
        }
        if (!gen1 && mail && destination == LAB_SOURCE_CARTRIDGE_BOXES) {
            return LAB_MON_TRANSFER_MAIL_TO_BOX;
        }
        if (gen1 && mail && destination != LAB_SOURCE_SAVE_BOXES) {
            return LAB_MON_TRANSFER_MAIL_TO_CARTRIDGE;
        }
        if (!own && (toCartridge || toSave)) {
            return LAB_MON_TRANSFER_OTHER_TRAINER;
        }
        return LAB_MON_TRANSFER_OK;
    };
    if (gLabPcStep == 0 && (s.command == LAB_MON_MOVE || s.command == LAB_MON_SWAP)) {
        if (const std::int32_t code = crossing(); code != LAB_MON_TRANSFER_OK) {
            return code;
        }
        // Only a move is tested for a free mail entry here. In a swap the partner may hold mail
        // too and make room, which is not known until step 3.
        if (s.command == LAB_MON_MOVE && !gen1 && mail && toSave && noMailPlace) {
            return LAB_MON_TRANSFER_NO_MAIL_PLACE;
        }
        return LAB_MON_TRANSFER_OK;
    }
    if (gLabPcStep == 0 && s.command == LAB_MON_RELEASE) {
        return mail ? (gen1 ? LAB_MON_TRANSFER_MAIL_TO_CARTRIDGE : LAB_MON_TRANSFER_MAIL_TO_BOX) : LAB_MON_TRANSFER_OK;
    }
    if (gLabPcStep == 3) {
        if (const std::int32_t code = crossing(); code != LAB_MON_TRANSFER_OK) {
            return code;
        }
        const bool otherMail = HoldsMail(LabMonScreen_SlotAt(1, Other(s.side)));
        // A swap needs a new entry when mail enters the save boxes and none leaves them. Say a
        // party creature with mail is swapped for a save-box creature without: slot is the
        // partner, toCartridge and otherMail are true, mail is false, and with no free entry the
        // swap is refused. If both hold mail, the number of held mails stays the same.
        if (!gen1 && noMailPlace && ((toSave && mail && !otherMail) || (toCartridge && otherMail && !mail))) {
            return LAB_MON_TRANSFER_NO_MAIL_PLACE;
        }
    }
    return LAB_MON_TRANSFER_OK;
}

void LabMonScreen_SetGap(uint32_t pane, int32_t on) {
    // Asking for the state the pane already has does nothing, so the list cannot gain or lose the
    // extra row twice.
    if (gLabMonScreen == nullptr || pane > 1 || S().gap[pane] == on) {
        return;
    }
    LabMonScreen& s = S();
    s.gap[pane] = on;
    const LabMonBox* box = LabMonScreen_PaneBox(pane);
    // An empty box keeps its list as it is, but the flag has been set by now and still counts for
    // the preview and the row tint.
    if (box == nullptr || box->count == 0) {
        return;
    }
    LabPc_SetListGap(&s.paneList[pane], box->count, on, LAB_MON_SCREEN_ROWS);
}

int32_t LabMonScreen_IsRowMarked(uint32_t pane, int32_t row) {
    if (gLabMonScreen == nullptr || pane > 1) {
        return 0;
    }
    const LabMonScreen& s = S();
    const LabList& list = s.paneList[pane];
    // In a move or swap the mark stays on the first creature, which is in the pane the cursor has
    // left.
    if (gLabPcStep == 1 || gLabPcStep == 3) {
        return pane == Other(s.side) && row == list.selected - list.top ? 1 : 0;
    }
    if (gLabPcStep == 2) {
        // When the marked creature is scrolled out of view, the difference matches no drawn row.
        // With index 2 and top 5 it is -3, and nothing is marked.
        return pane == s.side && row == s.arrangeIndex - list.top ? 1 : 0;
    }
    return 0;
}

void LabMonScreen_StartRelease(void) {
    if (gLabMonScreen == nullptr) {
        return;
    }
    LabMonScreen& s = S();
    auto* t = static_cast<LabMonTransfer*>(Pool_AllocSystem(sizeof(LabMonTransfer)));
    if (t == nullptr) {
        return;
    }
    std::memset(t, 0, sizeof *t);
    // A release takes the creature under the cursor and has no second one, so secondRow gets
    // LAB_ANIM_NO_ROW. The box itself changes later, in LabMonScreen_FinishTransfer.
    t->first = LabMonScreen_SlotAt(1, s.side);
    t->firstRow = RowOf(s.paneList[s.side], s.paneList[s.side].selected);
    t->secondRow = LAB_ANIM_NO_ROW;
    t->pane = s.side;
    gLabTransition.framesLeft = 0;
    gLabTransition.target = t;
    Sound_PlayCue(99);
    LabMonAnim_Release();
}

// ---- 3. Input ------------------------------------------------------------------------------------

void LabMonScreen_Update(void) {
    if (gLabMonScreen == nullptr || gLabTransition.framesLeft != 0) {
        return;
    }
    LabMonScreen& s = S();
    // Buttons count only when the left panel is fully open, no refusal or dialog holds the screen,
    // and the last dialog has reported that it is done.
    const bool ready = gLabPcPanels != nullptr && gLabPcPanels[LAB_PANE_LEFT].state == LAB_WIDGET_OPEN &&
                       s.blocked == 0 && gLabPcDialogDone == 1;
    if (ready) {
        const std::uint16_t pressed = Pressed();
        const bool idle = gLabPcStep == 0 && BothIdle();
        // R leads from the left pane to the right one and L back. Side and box can change only at
        // step 0, because the later steps rely on s.side and the marked rows staying as they were.
        if (idle && ((s.side == 0 && (pressed & kR) != 0) || (s.side == 1 && (pressed & kL) != 0))) {
            Sound_PlayCue(309);
            s.side = Other(s.side);
            LabLib_ResetKeyRepeat();
        } else if (idle && (pressed & (kCLeft | kCRight)) != 0) {
            Sound_PlayCue(308);
            CycleBox((pressed & kCRight) != 0 ? 1 : -1);
        } else if (s.menuFocus != 0) {
            MenuInput();
        } else if (!PaneInput()) {
            LabLib_ListHandleInput(&s.paneList[s.side]);
        }
    }
    // Tested a second time because the input just handled may have started a transition.
    if (gLabTransition.framesLeft == 0) {
        LabTwoPane_StepAll();
    }
}

// ---- 4. Finishing a transfer ---------------------------------------------------------------------

void LabMonScreen_FinishTransfer(void) {
    if (gLabMonScreen == nullptr) {
        return;
    }
    LabMonScreen& s = S();
    Sound_PlayCue(s.command == LAB_MON_RELEASE ? 310 : 94);
    LabLib_ResetKeyRepeat();
    gLabPcStep = 0;
    // Command and side still hold what they were when the transfer began. A release and a move
    // change the boxes here. For a swap only the side is set back, and a reorder needs nothing
    // more in this function.
    switch (s.command) {
    case LAB_MON_RELEASE:
        if (LabMonSlot* slot = LabMonScreen_SlotAt(1, s.side)) {
            LabMon_Release(slot);
        }
        break;
    case LAB_MON_SWAP:
        s.side = Other(s.side);
        break;
    case LAB_MON_MOVE: {
        LabMonSlot* slot = LabMonScreen_SlotAt(1, Other(s.side));
        LabMonBox* box = LabMonScreen_PaneBox(s.side);
        if (slot != nullptr && box != nullptr) {
            const LabList& list = s.paneList[s.side];
            // The gap lets the cursor stand one past the last creature, so the index is limited to
            // the count. In a box of 3 with the cursor at 3, the creature is added at the end.
            LabMon_InsertIntoBox(slot, box, static_cast<std::uint32_t>(std::min<std::int32_t>(list.selected, box->count)));
        }
        // The destination keeps the row its gap added: the creature fills it.
        s.gap[s.side] = 0;
        // The cursor goes back to the source pane, so the list adjusted below is the one that lost
        // a creature.
        s.side = Other(s.side);
        break;
    }
    default:
        break;
    }
    if (s.command == LAB_MON_RELEASE || s.command == LAB_MON_MOVE) {
        const LabMonBox* box = LabMonScreen_PaneBox(s.side);
        LabList& list = s.paneList[s.side];
        // Top and cursor are saved around the new count so that the view stays where the player
        // left it. LabLib_ListClampScroll then deals with a position past the shorter list.
        const std::int16_t top = list.top;
        const std::int16_t selected = list.selected;
        LabLib_ListSetCount(&list, box != nullptr ? box->count : 0, LAB_MON_SCREEN_ROWS);
        list.top = top;
        list.selected = selected;
        LabLib_ListClampScroll(&list);
    }
    // The flag is cleared inside LabMailCapacity_Show, so the notice appears once for each
    // transfer that set it.
    if (gLabPcHeldMailNotice != 0) {
        s.blocked = 2;
        LabMailCapacity_Show(320, 240);
    }
}

// ---- 5. Drawing ----------------------------------------------------------------------------------

int32_t LabMonScreen_HasPreview(void) {
    if (gLabMonScreen == nullptr) {
        return 0;
    }
    const LabMonScreen& s = S();
    const LabMonBox* box = LabMonScreen_PaneBox(s.side);
    // The details need a creature under the cursor. They are held back while the menu has the
    // focus, during a transition, while a gap is open and for an empty box.
    return s.menuFocus == 0 && gLabTransition.framesLeft == 0 && s.gap[s.side] == 0 && box != nullptr &&
                   box->count != 0
               ? 1
               : 0;
}

void LabMonScreen_DrawEntry(int16_t x, int16_t y, const MonRecord* mon) {
    if (gLabMonScreen == nullptr || mon == nullptr) {
        return;
    }
    const LabMonScreen& s = S();
    Text_SetFont(8, 2);
    SetDimmed(LabLib_IsFirstGenCompatible(mon) == 0);
    Text_Print(x, y, "%s", reinterpret_cast<const char*>(mon->nickname));
    SetDimmed(false);
    // As in the details, an egg gives its name and no level.
    if (LabLib_IsEgg(mon) != 0) {
        return;
    }
    // This font has to be set before DrawDigits and the label, since all the level widths were
    // measured in it.
    Text_SetFont(4, 1);
    const std::int32_t right = x + 185;
    if (mon->species == CREATURE_NO_SPECIES) {
        Text_PrintAligned(right, y + 4, 2, "%s", T(25));
        return;
    }
    DrawDigits(right, y + 4, mon->level);
    // The label sits left of the number by the joint width of both. For level 57 that is the width
    // of the label with "99", so labels line up for all levels with the same number of digits.
    const std::int32_t w = mon->level < 10 ? s.levelWidth[0] : mon->level < 100 ? s.levelWidth[1] : s.levelWidth[2];
    Text_Print(right - w - 1, y + 4, "%s", s.levelLabel);
}

void LabMonScreen_Draw(void) {
    if (gLabMonScreen == nullptr || gLabPcScreenFocus == 0 || gLabPcPanels == nullptr) {
        return;
    }
    LabMonScreen& s = S();
    // While the panes are still opening, this call does the drawing and the rest of the frame is
    // skipped.
    if (LabTwoPane_DrawOpening(s.side, DrawMenuHelp) != 0) {
        return;
    }
    LabPc_WaitWidgets(&s.blocked);
    // Asked once and kept, so the picture, the dividers and the details appear or stay away
    // together within a frame.
    const bool preview = LabMonScreen_HasPreview() != 0;
    LabTwoPane_Draw(nullptr, s.side, 0, s.command, &s.paneList[0], &s.paneList[1], DrawCounts);
    if (preview) {
        DrawPreview();
    }
    DrawSourceMark(0);
    DrawSourceMark(1);
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        // A list caught between two rows shows part of a seventh, which DrawRowBands cuts to the
        // pane.
        DrawRowBands(pane, s.paneList[pane].scroll != 0 ? 7 : 6);
    }
    if (preview) {
        // Each divider is two one-pixel lines side by side in different colours, at 294 and 295
        // and at 452 and 453.
        LabPc_SetFillColour(0x0001);
        LabLib_FillRectClipped(294, 335, 1, 96, kFillCycle);
        LabLib_FillRectClipped(452, 335, 1, 96, kFillCycle);
        LabPc_SetFillColour(0xFFFF);
        LabLib_FillRectClipped(295, 335, 1, 96, kFillCycle);
        LabLib_FillRectClipped(453, 335, 1, 96, kFillCycle);
    }
    LabLib_TransitionStart();
    Text_Begin();
    LabPc_ApplyPulse(&s.pulse, LabLib_CountBusyWidgets() != 0 || gLabTransition.framesLeft != 0 ? 1 : 0);
    LabLib_SetTextColor(kBright);
    DrawTitle(0);
    DrawTitle(1);
    DrawPane(0);
    DrawPane(1);
    // DrawPane may leave grey as the text colour, so it is set back before the help or the
    // details.
    LabLib_SetTextColor(kBright);
    if (s.menuFocus != 0) {
        DrawMenuHelp();
    } else if (preview) {
        DrawDetails();
    }
    LabLib_StepTransition();
    Text_End();
    // The cursor is drawn last, over the panes, and is left out while any widget is busy.
    if (LabLib_CountBusyWidgets() == 0) {
        LabTwoPane_DrawCursor(s.side, static_cast<std::int32_t>(s.menuFocus), s.command, &s.paneList[0],
                              &s.paneList[1], 1);
    }
}

} // extern "C"
