// The storage PC's box arrange screen.
//
//   1. Start and leaving
//   2. Names and the transfer check
//   3. Operations: start, finish, the confirmation and the naming widget
//   4. Input
//   5. Drawing

#include "game/fragments/storage_pc/LabBoxScreen.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/naming_screen/LabNameEntry.h"
#include "game/fragments/storage_pc/LabBoxView.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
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

// Lets the player view, move, swap, reorder and name whole boxes in two panes, cartridge boxes in
// pane 0 and save boxes in pane 1. LabBoxScreen_Update feeds the command menu or the panes, and
// gLabPcStep holds the stage: 0 picks a box, 1 a move target, 2 a reorder target, 3 a swap
// partner. An accepted target leads, directly or through a confirmation, to
// LabBoxScreen_StartOperation, which fills a transfer record and starts its animation. Input stops
// while a transition runs, and LabBoxScreen_FinishTransfer puts the state back to step 0.
LabBoxScreen* gLabBoxScreen;
int32_t gLabBoxConfirmOpen;
LabBoxConfirm* gLabBoxConfirm;
LabBoxNaming* gLabBoxNaming;

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('A', 'R', 'R', 'B');
constexpr std::int32_t kTexts = 34;
constexpr std::int32_t kNotices = 31;
constexpr std::int32_t kCartridgeNames = 65;
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kL = 0x0020;
constexpr std::uint16_t kR = 0x0010;
constexpr std::uint16_t kMenuDirections = 12;
constexpr std::int32_t kRowHeight = 27;
constexpr std::uint8_t kGrey[3] = {150, 150, 150};
constexpr std::uint8_t kBright[3] = {255, 255, 255};
constexpr std::uint32_t kFillCycle = 0x300000u;

constexpr std::int16_t kLayout[LAB_TWO_PANE_VALUES] = {
    44,  401, 553, 48,  44,  72,  242, 323, 49,  105, 229, 282, 355, 72,  242, 323, 360, 105, 229,
    282, 52,  108, 223, 17,  52,  367, 223, 17,  363, 108, 223, 17,  363, 367, 223, 17,  289, 72,
    63,  38,  52,  125, 223, 26,  363, 125, 223, 26,  251, 79,  363, 79,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  136, 112, 154, 112, 154, 371, 174, 371, 447, 112, 465, 112, 465, 371, 485, 371};

LabBoxScreen& S() {
    return *gLabBoxScreen;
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

std::uint32_t SourceOfPane(std::uint32_t pane) {
    return pane == 0 ? LAB_SOURCE_CARTRIDGE_BOXES : LAB_SOURCE_SAVE_BOXES;
}

std::uint8_t BoxCount(std::uint32_t pane) {
    return gLabMonSources != nullptr ? gLabMonSources[SourceOfPane(pane)].boxCount : 0;
}

bool Gen1() {
    return LabLib_IsGen1Cartridge() != 0;
}

bool BothIdle() {
    return LabPc_IsListIdle(&S().paneList[0]) != 0 && LabPc_IsListIdle(&S().paneList[1]) != 0;
}

LabMonBox* Current() {
    // During steps 1 and 3 side has been flipped, so this is the target box and OtherCurrent() is
    // the box the command started from.
    return LabBoxScreen_BoxAt(S().side, S().paneList[S().side].selected);
}

// The box at the cursor of the other pane.
LabMonBox* OtherCurrent() {
    const std::uint8_t other = Other(S().side);
    return LabBoxScreen_BoxAt(other, S().paneList[other].selected);
}

bool Empty(const LabMonBox* box) {
    return box == nullptr || box->count == 0;
}

bool AnyEmpty(std::uint32_t pane) {
    for (std::int32_t i = 0; i < BoxCount(pane); ++i) {
        if (Empty(LabBoxScreen_BoxAt(pane, i))) {
            return true;
        }
    }
    return false;
}

// True for a source without boxes, while AnyEmpty is false for it: with no boxes opposite, both a
// move and a swap are refused.
bool AllEmpty(std::uint32_t pane) {
    for (std::int32_t i = 0; i < BoxCount(pane); ++i) {
        if (!Empty(LabBoxScreen_BoxAt(pane, i))) {
            return false;
        }
    }
    return true;
}

std::uint8_t RowOf(const LabList& list, std::int32_t index) {
    return LabPc_VisibleRow(&list, index, LAB_BOX_SCREEN_ROWS);
}

void Refuse(const char* text) {
    LabPc_Refuse(text, &S().blocked);
}

const char* CurrentName(const LabMonBox* box) {
    if (box == nullptr || box->source == nullptr || gLabBoxNames[box->source->index] == nullptr) {
        return "";
    }
    return gLabBoxNames[box->source->index][box->number];
}

void Copy(char* to, std::size_t size, const char* from) {
    std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

// ---- 3. Operations ------------------------------------------------------------------------------

void ConfirmInput() {
    LabBoxConfirm& c = *gLabBoxConfirm;
    // B clears gLabBoxConfirmOpen at once. A leaves it set, so LabBoxScreen_IsRowMarked goes on
    // marking the cursor row until LabBoxScreen_FinishTransfer clears the flag.
    if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        LabLib_CloseWidget(c.slot, 0);
        gLabPcScreenFocus = 1;
        c.cancelled = 1;
        gLabBoxConfirmOpen = 0;
    } else if ((Pressed() & kA) != 0) {
        Sound_PlayCue(93);
        LabLib_CloseWidget(c.slot, 0);
        gLabPcScreenFocus = 1;
        c.cancelled = 0;
    } else {
        LabLib_CycleOption(&c.block.current, 2, &c.block.mask);
    }
}

void ConfirmClosed() {
    // Runs as the widget's closed callback, so the operation starts once the prompt has closed. On
    // a cancel gLabPcStep is left alone, and the player is back at choosing a target.
    LabBoxConfirm* c = gLabBoxConfirm;
    gLabBoxConfirm = nullptr;
    if (c->cancelled != 0) {
        LabLib_ResetKeyRepeat();
    } else {
        // Choice 0 asks for the names to be carried along, choice 1 does not. The choice is read
        // out of c, so c is freed last.
        LabBoxScreen_StartOperation(c->block.current == 0 ? 1 : 0, nullptr);
    }
    gLabPcDialogDone = 1;
    Pool_FreeSystem(c);
}

void NamingDone() {
    if (gLabBoxNaming != nullptr) {
        LabLib_CloseWidget(gLabBoxNaming->slot, 0);
    }
    gLabPcScreenFocus = 1;
}

void NamingClosed() {
    LabBoxNaming* n = gLabBoxNaming;
    gLabBoxNaming = nullptr;
    LabLib_ResetKeyRepeat();
    gLabPcDialogDone = 1;
    gLabPcPromptOpen = 0;
    // An empty name starts no rename. LabBoxScreen_StartOperation copies the name into its own
    // record, so n can go afterwards; it is freed after LabName_Close because the text entry was
    // given n->name as its buffer.
    if (n != nullptr && n->name[0] != '\0') {
        LabBoxScreen_StartOperation(1, n->name);
    }
    LabName_Close();
    Pool_FreeSystem(n);
}

// ---- 4. Input -----------------------------------------------------------------------------------

void Command() {
    LabBoxScreen& s = S();
    LabMonBox* box = Current();
    switch (s.command) {
    case LAB_BOX_VIEW_COMMAND:
        if (Empty(box)) {
            Refuse(T(8));
            return;
        }
        Sound_PlayCue(71);
        s.blocked = 2;
        LabBoxView_Open(box);
        return;
    case LAB_BOX_MOVE:
    case LAB_BOX_SWAP: {
        const bool move = s.command == LAB_BOX_MOVE;
        if (Empty(box)) {
            Refuse(T(move ? 5 : 7));
            return;
        }
        // A move needs at least one empty box opposite and a swap at least one filled box. This is
        // tested before the pane changes, so the player is not sent to a side without a candidate.
        if (move ? !AnyEmpty(Other(s.side)) : AllEmpty(Other(s.side))) {
            Refuse(T(move ? 9 : 11));
            return;
        }
        switch (LabBoxScreen_CheckTransfer(box)) {
        case 2:
            Refuse(T(move ? 13 : 14));
            return;
        case 3:
            Refuse(LabPc_Message(kNotices, 18));
            return;
        case 1:
            Refuse(T(10));
            return;
        default:
            break;
        }
        Sound_PlayCue(71);
        // The step and the side must change together, since Current() and OtherCurrent() read side
        // to tell target from source. B in PaneInput undoes both.
        gLabPcStep = move ? 1 : 3;
        s.side = Other(s.side);
        return;
    }
    case LAB_BOX_REORDER:
        if (Empty(box)) {
            Refuse(T(6));
            return;
        }
        Sound_PlayCue(71);
        gLabPcStep = 2;
        // Kept apart from selected, because the same list's cursor goes on to choose the target.
        s.arrangeIndex = s.paneList[s.side].selected;
        return;
    case LAB_BOX_NAME:
        if (Gen1() && s.side == 0) {
            Refuse(T(15));
            return;
        }
        Sound_PlayCue(71);
        // Set before the call, because LabBoxScreen_OpenNaming puts blocked back to 0 when the
        // text entry cannot open.
        s.blocked = 2;
        LabBoxScreen_OpenNaming();
        return;
    default:
        return;
    }
}

void Confirm(std::int32_t text) {
    Sound_PlayCue(71);
    S().blocked = 2;
    LabBoxScreen_OpenConfirm(T(text));
}

void Start(bool withNames) {
    Sound_PlayCue(93);
    LabBoxScreen_StartOperation(withNames ? 1 : 0, nullptr);
}

bool PaneInput() {
    LabBoxScreen& s = S();
    // Returns true when a press was used up; false lets LabBoxScreen_Update pass the input to the
    // list. A and B count only while both lists are idle, so a moving list is not acted on. With
    // both pressed, B wins in each step.
    const bool a = (Pressed() & kA) != 0 && BothIdle();
    const bool b = (Pressed() & kB) != 0 && BothIdle();
    if (!a && !b) {
        return false;
    }
    switch (gLabPcStep) {
    case 0:
        if (b) {
            Sound_PlayCue(72);
            LabTwoPane_ReturnToMenu(&s.menuFocus, &s.paneList[0], &s.paneList[1]);
        } else {
            Command();
        }
        return true;
    case 1: {
        if (b) {
            Sound_PlayCue(72);
            s.side = Other(s.side);
            gLabPcStep = 0;
            return true;
        }
        // A move target must be empty. If the source box has a custom name the player is asked
        // whether it goes along, except when Gen1() holds, where the move starts without names.
        if (!Empty(Current())) {
            Refuse(T(12));
        } else if (Gen1() || LabBoxScreen_HasCustomName(OtherCurrent()) == 0) {
            Start(false);
        } else {
            Confirm(16);
        }
        return true;
    }
    case 2: {
        if (b) {
            Sound_PlayCue(72);
            gLabPcStep = 0;
            return true;
        }
        // Choosing the picked box again plays a sound and step 2 goes on. An empty target is
        // accepted, as no test for that is made here.
        if (s.paneList[s.side].selected == s.arrangeIndex) {
            Sound_PlayCue(73);
            return true;
        }
        const LabMonBox* picked = LabBoxScreen_BoxAt(s.side, s.arrangeIndex);
        // The question is skipped when neither box has a custom name, and for pane 0 when Gen1()
        // holds, which is the pane Command also refuses to rename.
        if ((Gen1() && s.side == 0) ||
            (LabBoxScreen_HasCustomName(picked) == 0 && LabBoxScreen_HasCustomName(Current()) == 0)) {
            Start(false);
        } else {
            Confirm(17);
        }
        return true;
    }
    case 3: {
        if (b) {
            Sound_PlayCue(72);
            s.side = Other(s.side);
            gLabPcStep = 0;
            return true;
        }
        const LabMonBox* partner = Current();
        if (Empty(partner)) {
            Refuse(T(7));
            return true;
        }
        // The partner travels the other way, so it goes through the same checks as the first box.
        // side now names the partner's pane, and that decides whether LabBoxScreen_CheckTransfer
        // tests compatibility.
        switch (LabBoxScreen_CheckTransfer(partner)) {
        case 1:
            Refuse(T(10));
            return true;
        case 2:
            Refuse(T(14));
            return true;
        case 3:
            Refuse(LabPc_Message(kNotices, 18));
            return true;
        default:
            break;
        }
        if (Gen1()) {
            Start(false);
        } else if (LabBoxScreen_HasCustomName(OtherCurrent()) != 0 || LabBoxScreen_HasCustomName(partner) != 0) {
            Confirm(18);
        } else {
            Start(false);
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- 5. Drawing ---------------------------------------------------------------------------------

bool Refused(const LabMonBox* box) {
    return box != nullptr && LabBoxScreen_CheckTransfer(box) != 0;
}

void DrawRowBands(std::uint32_t pane, std::int32_t rows) {
    const LabBoxScreen& s = S();
    const LabList& list = s.paneList[pane];
    const bool crossing = gLabPcStep == 1 || gLabPcStep == 3;
    const bool current = pane == s.side;
    const std::int32_t x0 = pane == 0 ? 52 : 363;
    for (std::int32_t i = 0; i < rows; ++i) {
        // Rows are measured from their lower edge and clipped by hand to the range 125 to 366.
        // With scroll 0, row 0 fills 125 to 150 and row 1 fills 152 to 177, with the separator
        // line at 150 between them. With scroll 10, row 0 ends at 140 and keeps 15 pixels.
        const std::int32_t bottom = 150 - list.scroll + kRowHeight * i;
        const std::int32_t top = std::max(bottom - 25, 125);
        const std::int32_t end = std::min(bottom, 366);
        const std::int32_t index = list.top + i;
        std::uint16_t colour = 0x39CF;
        // The base colour stays on rows past the last box and on unmarked rows of the pane that is
        // not current; steps 1 and 3 colour both panes.
        if (index < BoxCount(pane)) {
            if (LabBoxScreen_IsRowMarked(pane, i) != 0) {
                colour = !current && !crossing ? 0x39D7 : 0x2AFF;
            } else if (current || crossing) {
                colour = current && Refused(LabBoxScreen_BoxAt(pane, index)) ? 0x5007 : 0x09A9;
            }
        }
        if (end > top) {
            LabPc_SetFillColour(colour);
            LabLib_FillRectClipped(x0, top, 223, end - top, kFillCycle);
        }
        if (bottom + 1 < 367) {
            LabPc_SetFillColour(current || crossing ? 0x7D3F : 0x6319);
            LabLib_FillRectClipped(x0, bottom, 223, 1, kFillCycle);
        }
    }
}

bool Grey(std::uint32_t pane, const LabMonBox* box) {
    const LabBoxScreen& s = S();
    const bool crossing = gLabPcStep == 1 || gLabPcStep == 3;
    // The order of the tests matters. Outside steps 1 and 3 the other pane is wholly grey, then
    // come boxes that may not cross. While the command menu has focus the rest stays bright,
    // because no command has been entered yet.
    if (pane != s.side && !crossing) {
        return true;
    }
    if (pane == s.side && Refused(box)) {
        return true;
    }
    if (s.menuFocus != 0) {
        return false;
    }
    switch (s.command) {
    case LAB_BOX_VIEW_COMMAND:
    case LAB_BOX_SWAP:
        return Empty(box);
    case LAB_BOX_MOVE:
        // At step 0 empty boxes are grey because there is nothing to move; at step 1 the filled
        // boxes of the target pane are, because a move needs an empty one.
        return gLabPcStep == 0 ? Empty(box) : gLabPcStep == 1 && pane == s.side && !Empty(box);
    case LAB_BOX_REORDER:
        return gLabPcStep == 0 && Empty(box);
    case LAB_BOX_NAME:
        return pane == 0 && Gen1();
    default:
        return false;
    }
}

bool HoldsIncompatible(const LabMonBox* box) {
    for (std::uint8_t i = 0; box != nullptr && i < box->count; ++i) {
        if (box->entries[i] != nullptr && LabLib_IsFirstGenCompatible(&box->entries[i]->mon) == 0) {
            return true;
        }
    }
    return false;
}

void DrawPane(std::uint32_t pane) {
    const LabBoxScreen& s = S();
    const LabList& list = s.paneList[pane];
    // Cuts the names of partly scrolled rows to 125 to 367, which is why one row more than fits
    // can be drawn. The scissor must be widened again after the loop, or later drawing would be
    // cut to this pane.
    Gfx_SetScissor(&gDlCursor, pane == 0 ? 52 : 363, 125, 223, 242);
    for (std::int32_t row = 0; row < LAB_BOX_SCREEN_ROWS + 1; ++row) {
        const std::int32_t index = list.top + row;
        const LabMonBox* box = LabBoxScreen_BoxAt(pane, index);
        if (box == nullptr) {
            break;
        }
        if (LabLib_IsTransitionTarget(static_cast<std::uint32_t>(gLabTransition.kind),
                                      reinterpret_cast<std::uintptr_t>(box)) != 0) {
            continue;
        }
        LabLib_SetTextColor(Grey(pane, box) ? kGrey : kBright);
        const auto x = static_cast<std::int16_t>(pane == 0 ? 58 : 369);
        const auto y = static_cast<std::int16_t>(128 - list.scroll + kRowHeight * row);
        // The two-tone mode sets apart the name of a box holding a creature that fails the
        // first-generation check. It is set back before the count, which is drawn the same way for
        // such boxes.
        LabLib_SetCombineMode(&S().dimmed, HoldsIncompatible(box) ? LAB_COMBINE_TWO_TONE : LAB_COMBINE_MODULATE);
        LabBoxScreen_DrawName(x, y, CurrentName(box));
        LabLib_SetCombineMode(&S().dimmed, LAB_COMBINE_MODULATE);
        LabBoxScreen_DrawCount(x, y, box->count);
    }
    Gfx_SetScissor(&gDlCursor, 44, 72, 553, 383);
}

void DrawHelp() {
    const LabBoxScreen& s = S();
    if (gLabPcStep == 0 && gLabTransition.framesLeft == 0) {
        Text_SetFont(4, 2);
        Text_PrintAligned(583, 420, 2, "%s", T(23));
    }
    Text_SetFont(16, 2);
    // The command number is also the index of its help text, so the first texts of the group must
    // stay in command order.
    Text_Print(57, 412, "%s", T(s.command));
}

} // namespace

extern "C" {

// ---- 1. Start and leaving -----------------------------------------------------------------------

uint32_t LabBoxScreen_PoolBytes(void) {
    // The creatures and the two sources' box names, measured for this host's records.
    const std::uint32_t names = 2 * (MEM_POOL_BLOCK_HEADER_SIZE + ((sizeof(LabBoxName) * LAB_MAX_BOXES_PER_SOURCE + 7) & ~7u));
    // Has to cover what LabPc_LoadMons and LabBoxName_Load take from the pool handed to them in
    // LabBoxScreen_Init. The name tables are rounded up to 8 bytes, so a size of 250 would count
    // as 256.
    return MEM_POOL_HEADER_SIZE + LabStorage_MonPoolBytes(LAB_MON_SOURCES, gLabCartridgeCard.port) + names;
}

void LabBoxScreen_Init(void) {
    Heap_PushTag(kTag);
    MonInfo_Init();
    LabBoxView_Init();
    auto* s = static_cast<LabBoxScreen*>(Pool_AllocSystem(sizeof(LabBoxScreen)));
    MemPool* pool = s != nullptr ? Pool_Create(LabBoxScreen_PoolBytes(), 0) : nullptr;
    // One test covers both allocations, since no pool is made without the state. The failure path
    // then undoes the box view and the creature info in the reverse of their starting order.
    if (pool == nullptr) {
        Pool_FreeSystem(s);
        LabBoxView_Free();
        MonInfo_Free();
        LabPc_RefuseScreen(kTag, 2, "the box arrange screen");
        return;
    }
    std::memset(s, 0, sizeof *s);
    gLabBoxScreen = s;
    s->pool = pool;
    LabTwoPane_Init(kLayout, 5, 34, LabBoxScreen_OnExit);
    Message_LoadGroup(kTexts);
    // The creatures are loaded before the lists are set up below, because the list lengths come
    // from BoxCount, which reads gLabMonSources.
    LabPc_LoadMons(pool);
    LabBoxName_Load(pool);
    s->menuFocus = 1;
    const auto repeat = LabTwoPane_RowRepeatSpeed();
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        LabLib_ListInit(&s->paneList[pane], BoxCount(pane), LAB_BOX_SCREEN_ROWS, 125, kRowHeight, 14, repeat, 48, 48,
                        kMenuDirections, 70);
    }
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcStep = 0;
    gLabPcScreenFocus = 1;
    gLabPcDialogDone = 1;
    gLabBoxConfirmOpen = 0;
    gLabPcPromptOpen = 0;
    LabPc_InitPulse(&s->pulse);
    LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
}

void LabBoxScreen_OnExit(void) {
    LabPanel_FreeSet();
    Pool_FreeSystem(gLabBoxScreen);
    gLabBoxScreen = nullptr;
    LabBoxView_Free();
    MonInfo_Free();
    LabPc_EndScreen(kTag, 2);
}

LabMonBox* LabBoxScreen_BoxAt(uint32_t pane, int32_t index) {
    // Turns a list index into a box. An index past the end gives null, which DrawPane relies on to
    // stop at the last box.
    if (pane > 1 || index < 0 || index >= BoxCount(pane)) {
        return nullptr;
    }
    return LabPc_GetBox(SourceOfPane(pane), static_cast<std::uint32_t>(index));
}

// ---- 2. Names and the transfer check ------------------------------------------------------------

void LabBoxScreen_DefaultName(const LabMonBox* box, char* out) {
    // out must hold 64 bytes, and is left as an empty string for a missing box. Cartridge box
    // names count from 1, so box number 0 passes 1 to the message.
    out[0] = '\0';
    if (box == nullptr || box->source == nullptr) {
        return;
    }
    if (box->source->index == LAB_SOURCE_SAVE_BOXES) {
        Copy(out, 64, Save_GetDefaultBoxName(box->number));
    } else {
        Message_SetArgNumber(2, box->number + 1);
        Message_Expand(out, 64, kCartridgeNames, 0);
    }
}

int32_t LabBoxScreen_HasCustomName(const LabMonBox* box) {
    if (box == nullptr) {
        return 0;
    }
    char fallback[64];
    LabBoxScreen_DefaultName(box, fallback);
    // Custom means different from the default, so a box whose typed name equals its default counts
    // as not custom.
    return std::strcmp(CurrentName(box), fallback) != 0 ? 1 : 0;
}

int32_t LabBoxScreen_CheckTransfer(const LabMonBox* box) {
    if (gLabBoxScreen == nullptr || box == nullptr || S().menuFocus != 0) {
        return 0;
    }
    const LabBoxScreen& s = S();
    // The check applies while a box is being chosen to cross: at step 0 of a move or swap, and at
    // step 3 for the partner. Step 1 is not checked; its target has to be empty anyway.
    const bool checked = gLabPcStep == 3 || (gLabPcStep == 0 && (s.command == LAB_BOX_MOVE || s.command == LAB_BOX_SWAP));
    if (!checked) {
        return 0;
    }
    const auto any = [box](auto test) {
        for (std::uint8_t i = 0; i < box->count; ++i) {
            if (box->entries[i] != nullptr && test(box->entries[i]->mon)) {
                return true;
            }
        }
        return false;
    };
    // Compatibility is tested for the save pane alone, since its boxes head for the cartridge. The
    // first problem found is returned: 1 for incompatible, 2 for held mail, 3 for a creature that
    // fails LabPc_IsOwnCreature while gLabPcVeteran is 0. A box with both mail and an incompatible
    // creature therefore reports 1.
    if (Gen1() && s.side == 1 && any([](const MonRecord& m) { return LabLib_IsFirstGenCompatible(&m) == 0; })) {
        return 1;
    }
    if (any([](const MonRecord& m) { return Item_IsMail(m.heldItem) != 0; })) {
        return 2;
    }
    if (gLabPcVeteran == 0 && any([](const MonRecord& m) { return LabPc_IsOwnCreature(&m) == 0; })) {
        return 3;
    }
    return 0;
}

// ---- 3. Operations ------------------------------------------------------------------------------

void LabBoxScreen_StartOperation(int32_t withNames, const char* newName) {
    if (gLabBoxScreen == nullptr) {
        return;
    }
    LabBoxScreen& s = S();
    auto* t = static_cast<LabBoxTransfer*>(Pool_AllocSystem(sizeof(LabBoxTransfer)));
    if (t == nullptr) {
        return;
    }
    std::memset(t, 0, sizeof *t);
    const LabList& left = s.paneList[0];
    const LabList& right = s.paneList[1];
    const LabList& own = s.paneList[s.side];
    switch (s.command) {
    case LAB_BOX_MOVE:
    case LAB_BOX_SWAP:
        // first is the pane 0 box whichever way the boxes travel; the direction is carried by
        // side.
        t->first = LabBoxScreen_BoxAt(0, left.selected);
        t->second = LabBoxScreen_BoxAt(1, right.selected);
        t->firstRow = RowOf(left, left.selected);
        t->secondRow = RowOf(right, right.selected);
        t->firstPane = 0;
        t->secondPane = 1;
        break;
    case LAB_BOX_REORDER:
        t->first = LabBoxScreen_BoxAt(s.side, s.arrangeIndex);
        t->second = Current();
        t->firstRow = RowOf(own, s.arrangeIndex);
        t->secondRow = RowOf(own, own.selected);
        t->firstPane = t->secondPane = s.side;
        break;
    default:
        t->first = Current();
        t->firstRow = RowOf(own, own.selected);
        t->secondRow = LAB_ANIM_NO_ROW;
        t->firstPane = t->secondPane = s.side;
        break;
    }
    t->withNames = withNames != 0 ? 1 : 0;
    if (withNames != 0) {
        char defaultName[64];
        if (s.command == LAB_BOX_MOVE) {
            // The destination (the current pane) takes the source's name; the source its default.
            LabMonBox* destination = Current();
            LabMonBox* source = OtherCurrent();
            // The names go with the boxes, not with the direction. Moving from save to cartridge
            // leaves side at 0, so the destination is first: firstName gets the source's name and
            // secondName the source's default.
            char* destinationName = destination == t->first ? t->firstName : t->secondName;
            char* sourceName = destination == t->first ? t->secondName : t->firstName;
            Copy(destinationName, sizeof t->firstName, CurrentName(source));
            LabBoxScreen_DefaultName(source, defaultName);
            Copy(sourceName, sizeof t->firstName, defaultName);
        } else if (s.command == LAB_BOX_NAME) {
            Copy(t->firstName, sizeof t->firstName, newName);
        } else {
            // A custom name follows its box, while a default name stays with its place. If first
            // is called CAVE and second has its default name, secondName becomes CAVE and
            // firstName becomes the default of first.
            if (LabBoxScreen_HasCustomName(t->first) != 0) {
                Copy(t->secondName, sizeof t->secondName, CurrentName(t->first));
            } else {
                LabBoxScreen_DefaultName(t->second, defaultName);
                Copy(t->secondName, sizeof t->secondName, defaultName);
            }
            if (LabBoxScreen_HasCustomName(t->second) != 0) {
                Copy(t->firstName, sizeof t->firstName, CurrentName(t->second));
            } else {
                LabBoxScreen_DefaultName(t->first, defaultName);
                Copy(t->firstName, sizeof t->firstName, defaultName);
            }
        }
    }
    gLabTransition.framesLeft = 0;
    gLabTransition.target = t;
    Sound_PlayCue(99);
    LabBoxAnim_Start(9 + s.command);
}

void LabBoxScreen_FinishTransfer(void) {
    if (gLabBoxScreen == nullptr) {
        return;
    }
    LabBoxScreen& s = S();
    Sound_PlayCue(94);
    LabLib_ResetKeyRepeat();
    gLabPcStep = 0;
    gLabBoxConfirmOpen = 0;
    if (s.command == LAB_BOX_MOVE || s.command == LAB_BOX_SWAP) {
        // Command flipped side to reach the target pane; this brings the player back to the pane
        // the command started from.
        s.side = Other(s.side);
    }
}

void LabBoxScreen_OpenConfirm(const char* text) {
    auto* c = static_cast<LabBoxConfirm*>(Pool_AllocSystem(sizeof(LabBoxConfirm)));
    if (c == nullptr) {
        return;
    }
    std::memset(c, 0, sizeof *c);
    gLabBoxConfirm = c;
    c->labels[0] = T(19);
    c->labels[1] = T(20);
    LabPrompt& p = c->block.prompt;
    p.message = text;
    p.messageFont = 4;
    p.messageSpacing = 1;
    // Points into c, so the labels last as long as the prompt. Their order fixes what current
    // means in ConfirmClosed, where 0 is with names.
    p.choices = c->labels;
    p.choiceCount = 2;
    p.choicesFont = 8;
    p.choicesSpacing = 1;
    p.choicesLineGap = 6;
    p.choicesAlignment = 1;
    c->block.cursorMode = 1;
    c->slot = LabLib_PushWidget(&c->block, LAB_WIDGET_PROMPT, 320, 240, 4, 1, 220, 220, 180, ConfirmInput,
                                [] { LabPc_DrawPrompt(&gLabBoxConfirm->block); },
                                [] {
                                    Pad_SetRepeatSource(PadStatePtrs[0]);
                                    gLabPcScreenFocus = 0;
                                },
                                ConfirmClosed, 0, 0);
    gLabPcDialogDone = 0;
    gLabBoxConfirmOpen = 1;
}

void LabBoxScreen_OpenNaming(void) {
    auto* n = static_cast<LabBoxNaming*>(Pool_AllocSystem(sizeof(LabBoxNaming)));
    if (n == nullptr) {
        return;
    }
    // Zeroed so that the name is empty until text is entered, which NamingClosed takes as no
    // rename.
    std::memset(n, 0, sizeof *n);
    gLabBoxNaming = n;
    LabName_Open(LAB_NAME_BOX, n->name, NamingDone);
    if (gLabNameEntry == nullptr) {
        // Without the text entry the widget could never be left: nothing opens.
        LabName_Close();
        Pool_FreeSystem(n);
        gLabBoxNaming = nullptr;
        S().blocked = 0;
        return;
    }
    n->slot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, LabName_PanelX(), LabName_PanelY(), 0, 1, 220, 220, 180,
                                LabName_Input, LabName_Draw,
                                [] {
                                    Pad_ResetRepeatTiming();
                                    gLabPcScreenFocus = 0;
                                },
                                NamingClosed, 0, 0);
    if (n->slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[n->slot].target.w = 385;
        gLabWidgets[n->slot].target.h = 348;
    }
    gLabPcDialogDone = 0;
    gLabPcPromptOpen = 1;
}

int32_t LabBoxScreen_IsRowMarked(uint32_t pane, int32_t row) {
    if (gLabBoxScreen == nullptr || pane > 1) {
        return 0;
    }
    const LabBoxScreen& s = S();
    const LabList& list = s.paneList[pane];
    // Rows are counted from the list's top: with top at 4 and selected at 6 the row is 2.
    const std::int32_t cursorRow = list.selected - list.top;
    if (gLabBoxConfirmOpen != 0 && pane == s.side && row == cursorRow) {
        return 1;
    }
    switch (gLabPcStep) {
    case 0:
        return gLabPcPromptOpen != 0 && pane == s.side && row == cursorRow ? 1 : 0;
    case 1:
    case 3:
        return pane == Other(s.side) && row == cursorRow ? 1 : 0;
    case 2:
        // The picked box can scroll out of view; the difference then falls outside the drawn rows
        // and no row matches.
        return pane == s.side && row == s.arrangeIndex - list.top ? 1 : 0;
    default:
        return 0;
    }
}

// ---- 4. Input -----------------------------------------------------------------------------------

void LabBoxScreen_Update(void) {
    if (gLabBoxScreen == nullptr || gLabTransition.framesLeft != 0) {
        return;
    }
    LabBoxScreen& s = S();
    // Input is taken only with the left panel open, blocked at 0 and no dialog up. The
    // confirmation and naming widgets set gLabPcDialogDone to 0 on opening and back to 1 on
    // closing.
    const bool ready = gLabPcPanels != nullptr && gLabPcPanels[LAB_PANE_LEFT].state == LAB_WIDGET_OPEN &&
                       s.blocked == 0 && gLabPcDialogDone == 1;
    if (ready) {
        const std::uint16_t pressed = Pressed();
        // Switching panes is limited to step 0, because in later steps side tells the target from
        // the source.
        if (gLabPcStep == 0 && BothIdle() &&
            ((s.side == 0 && (pressed & kR) != 0) || (s.side == 1 && (pressed & kL) != 0))) {
            Sound_PlayCue(309);
            s.side = Other(s.side);
            LabLib_ResetKeyRepeat();
        } else if (s.menuFocus != 0) {
            if ((pressed & kB) != 0) {
                Sound_PlayCue(72);
                s.blocked = 2;
                LabPcQuit_Open(2, LabTwoPane_Close);
            } else if ((pressed & kA) != 0) {
                Sound_PlayCue(92);
                LabTwoPane_SetMenuMode(0, &s.menuFocus, &s.paneList[0], &s.paneList[1]);
                LabLib_ResetKeyRepeat();
            } else {
                LabLib_ListHandleInput(&s.paneList[s.side]);
                LabLib_CycleOption(&s.command, 5, nullptr);
            }
        } else if (!PaneInput()) {
            LabLib_ListHandleInput(&s.paneList[s.side]);
        }
    }
    // Read again, because the input above may have started a transition, and the panes are not
    // stepped during one.
    if (gLabTransition.framesLeft == 0) {
        LabTwoPane_StepAll();
    }
}

// ---- 5. Drawing ---------------------------------------------------------------------------------

void LabBoxScreen_DrawName(int16_t x, int16_t y, const char* text) {
    Text_SetFont(8, 2);
    Text_Print(x, y, "%s", text != nullptr ? text : "");
}

void LabBoxScreen_DrawCount(int16_t x, int16_t y, uint8_t count) {
    Text_SetFont(4, 1);
    // In pane 0 x is 58, so the anchor is at 269, 6 pixels inside the pane's right edge at 275.
    Text_PrintAligned(x + 211, y + 4, 2, "%d", count);
}

void LabBoxScreen_Draw(void) {
    // The confirmation and naming widgets set gLabPcScreenFocus to 0 once open, which stops this
    // drawing until they are closed.
    if (gLabBoxScreen == nullptr || gLabPcScreenFocus == 0 || gLabPcPanels == nullptr) {
        return;
    }
    LabBoxScreen& s = S();
    if (LabTwoPane_DrawOpening(s.side, DrawHelp) != 0) {
        return;
    }
    LabPc_WaitWidgets(&s.blocked);
    for (std::uint32_t pane = 0; pane < 2; ++pane) {
        // A scrolled list shows parts of two end rows, so one more band is needed.
        DrawRowBands(pane, s.paneList[pane].scroll != 0 ? LAB_BOX_SCREEN_ROWS + 1 : LAB_BOX_SCREEN_ROWS);
    }
    LabLib_TransitionStart();
    LabTwoPane_Draw(nullptr, s.side, 0, s.command, &s.paneList[0], &s.paneList[1], nullptr);
    LabLib_DrawGameIcon(gLabCartridgeCard.gameId, 70, 80, 0, 0);
    Image_Draw(568, 80, Image_Get(56, 0), 0, 0);
    Text_Begin();
    LabPc_ApplyPulse(&s.pulse, LabLib_CountBusyWidgets() != 0 || gLabTransition.framesLeft != 0 ? 1 : 0);
    LabLib_SetTextColor(kBright);
    Text_SetFont(4, 1);
    Text_PrintAligned(169, 83, 1, "%s", T(21));
    Text_PrintAligned(469, 83, 1, "%s", T(22));
    DrawPane(0);
    DrawPane(1);
    LabLib_SetTextColor(kBright);
    DrawHelp();
    LabLib_StepTransition();
    Text_End();
    if (LabLib_CountBusyWidgets() == 0) {
        LabTwoPane_DrawCursor(s.side, static_cast<std::int32_t>(s.menuFocus), s.command, &s.paneList[0],
                              &s.paneList[1], 1);
    }
}

} // extern "C"
