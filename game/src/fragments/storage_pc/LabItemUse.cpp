// The item-use prompts on top of the chooser's modes 0 and 1: refusals, the move to replace or to
// raise, the yes/no, and the hand-over to the effect.
//
//   1. The chain's steps
//   2. Move list
//   3. Yes/no

#include "game/fragments/storage_pc/LabItemChooser.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint32_t kMachine = 0x0002;
constexpr std::uint32_t kPpRaiser = 0x0200;
// Covers bits 10 to 15, so kEvolutionKind4 (bit 12) lies inside this mask: an item of that kind
// matches both.
constexpr std::uint32_t kEvolutionItems = 0xFC00;
constexpr std::uint32_t kEvolutionKind4 = 0x1000;
constexpr std::uint8_t kEverstone = 112;
constexpr std::uint8_t kRefusedByFlag = 0x02;
constexpr std::uint8_t kPlaceholderMove = 252;
constexpr std::uint8_t kUnraisableMove = 166;
// Three raises: the PP-up bits at 3.
constexpr std::uint8_t kMostRaised = 191;
constexpr std::uint8_t kLastGen1Move = 165;
constexpr std::int32_t kMoveNameArg = 30;
constexpr std::int32_t kNicknameArg = 29;

LabItemDialog* D() {
    return gLabItemDialog;
}

// An index outside the widget table gives null, so a widget that is not open can be asked for as
// long as the caller tests the result.
LabWidgetSlot* SlotOf(std::uint8_t slot) {
    return slot < LAB_WIDGET_SLOTS ? &gLabWidgets[slot] : nullptr;
}

// The flags of a widget slot as a message panel writes them.
std::int32_t* Flag(std::uint32_t& flag) {
    return reinterpret_cast<std::int32_t*>(&flag);
}

void SetChooserInput(const LabItemDialog& d, std::uint32_t on) {
    if (LabWidgetSlot* s = SlotOf(d.slot)) {
        s->updateOn = on;
    }
}

// Gives a message panel the address of one of the chooser's own switches: contentOn when contents
// is true, updateOn otherwise. The result is null when the chooser has no slot.
std::int32_t* ChooserFlag(const LabItemDialog& d, bool contents) {
    LabWidgetSlot* s = SlotOf(d.slot);
    return s == nullptr ? nullptr : Flag(contents ? s->contentOn : s->updateOn);
}

bool Matches(std::uint32_t bits) {
    return gLabPcItem != nullptr && LabItem_MatchesFilter(gLabPcItem, bits) != 0;
}

void SetNickname(std::int32_t arg) {
    // One byte longer than the record's field and zeroed, so the copy stays terminated even when
    // the nickname fills the field. Without a current creature the argument becomes an empty
    // string.
    char nickname[sizeof(MonRecord::nickname) + 1] = {};
    if (gLabPcCurrentMon != nullptr) {
        std::memcpy(nickname, gLabPcCurrentMon->mon.nickname, sizeof(MonRecord::nickname));
    }
    Message_SetArgString(arg, nickname);
}

void SetMoveName(std::uint8_t move) {
    char name[128];
    Message_SetArgString(kMoveNameArg, Move_FormatColoured(name, move));
}

// The message with its arguments filled, in the caller's buffer.
struct Text {
    char bytes[MSG_PANEL_TEXT_BYTES] = {};
    // Expansion happens here, in the constructor, so the message arguments must be set before a
    // Text is built. A failed expansion leaves an empty string rather than a partial one.
    Text(std::int32_t group, std::int32_t index) {
        if (Message_Expand(bytes, sizeof bytes, group, index) == nullptr) {
            bytes[0] = '\0';
        }
    }
};

// The panel is placed relative to the chooser's layout and gets both of the chooser's switches.
// LabItemUse_AfterRefusal goes in as the last callback, and that is what carries the chain back to
// a pick.
void Refuse(const LabItemDialog& d, const Text& text) {
    MsgPanel_Open(text.bytes, static_cast<std::int16_t>(d.layout.panelX + 171), static_cast<std::int16_t>(d.layout.panelY + 163),
                  4, 255, 170, 140, 2, 2, ChooserFlag(d, false), ChooserFlag(d, true), LabLib_NoOp,
                  LabItemUse_AfterRefusal);
}

// Back to the item list (mode 1) or to the list screen's creature pick (mode 0).
void BackToPick(LabItemDialog& d) {
    if (d.mode == LAB_CHOOSER_USE_ON_CURRENT) {
        d.useStep = LAB_ITEM_USE_PICK_ITEM;
        SetChooserInput(d, 1);
    } else {
        // In this mode the call runs past its own mode test, re-reads the selected item and
        // requests the creature pick again.
        LabItemUse_AfterRefusal();
    }
}

// True for a move above 165 when the creature sits in a box whose source is the save boxes and it
// is first-generation compatible. Move 165 never qualifies and 166 can. A null anywhere between
// creature, box and source gives false.
bool SecondGenMoveOnFirstGenCreature(std::uint8_t move) {
    const LabMonSlot* mon = gLabPcCurrentMon;
    return move > kLastGen1Move && mon != nullptr && mon->box != nullptr && mon->box->source != nullptr &&
           mon->box->source->index == LAB_SOURCE_SAVE_BOXES && LabLib_IsFirstGenCompatible(&mon->mon) != 0;
}

// ---- 2. Move list -------------------------------------------------------------------------------

void MoveListInput() {
    LabItemDialog* d = D();
    if (d == nullptr) {
        return;
    }
    MoveSelect& list = d->moveSelect;
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    LabWidgetSlot* slot = SlotOf(d->moveSlot);
    if ((pressed & kA) != 0) {
        // The list stops taking input before a prompt opens over it, so one press cannot drive
        // both. The branches below either leave it off for the next prompt or switch it back on.
        if (slot != nullptr) {
            slot->updateOn = 0;
        }
        // Stored before the branches because Effect later reads the raised move through this
        // index.
        gLabPcMoveIndex = static_cast<std::uint8_t>(list.cursor);
        if (d->useStep == LAB_ITEM_USE_PICK_REPLACED_MOVE) {
            Sound_PlayCue(71);
            LabItemUse_Confirm(LAB_ITEM_USE_CONFIRM_REPLACE);
            return;
        }
        const std::uint8_t move = list.mon->moves[list.cursor & 3];
        // The raise count is in the top two bits of the PP byte. 191 is 0xBF, a count of 2 with
        // the low six bits full, while 192 is 0xC0, a count of 3, so anything above 191 has had
        // all its raises.
        const bool full = list.mon->pp[list.cursor & 3] > kMostRaised || move == kUnraisableMove;
        if (!full && move == kPlaceholderMove) {
            Sound_PlayCue(73);
            // No panel opens for the placeholder move, so the list has to get its input back here.
            if (slot != nullptr) {
                slot->updateOn = 1;
            }
        } else if (!full) {
            Sound_PlayCue(71);
            LabItemUse_Confirm(LAB_ITEM_USE_CONFIRM_RAISE);
        } else {
            Sound_PlayCue(73);
            // Kind 0 passes this list's updateOn to the panel, which is why the switch is not set
            // again in this branch.
            LabItemUse_ShowMoveNote(move, 0);
        }
    } else if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        // MoveListClosed reads this to tell a cancel from the close that follows a yes.
        d->moveCancelled = 1;
        LabLib_CloseWidget(d->moveSlot, 0);
    } else {
        LabLib_CycleOption(&list.cursor, list.count, nullptr);
    }
}

void MoveListDraw() {
    if (LabItemDialog* d = D()) {
        MoveList_Draw(&d->moveSelect);
    }
}

void MoveListOpened() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
}

void MoveListClosed() {
    LabItemDialog* d = D();
    if (d == nullptr) {
        return;
    }
    d->moveSlot = LAB_WIDGET_NONE;
    d->moveSelect.slot = nullptr;
    // Only a cancel made while still choosing a move returns to the pick. After a yes the step is
    // one of the confirm steps and moveCancelled is 0, so the list just goes away.
    const bool back = d->moveCancelled != 0 && (d->useStep == LAB_ITEM_USE_PICK_REPLACED_MOVE ||
                                                d->useStep == LAB_ITEM_USE_PICK_RAISED_MOVE);
    d->moveCancelled = 0;
    if (back) {
        BackToPick(*d);
    }
    // Comes last, after the final use of d, as in YesNoClosed.
    LabItemDialog_Release(d);
}

// Needs a current creature, which LabItemUse_Check has tested. The move data is set up before the
// widget is pushed because the widget's callbacks work on it.
void OpenMoveList(LabItemDialog& d, std::int32_t step) {
    d.useStep = step;
    MoveSelect_Init(&d.moveSelect, &gLabPcCurrentMon->mon, 61, 9);
    d.moveCancelled = 0;
    d.moveSlot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 400, 161, 0, 1, 220, 220, 180, MoveListInput,
                                   MoveListDraw, MoveListOpened, MoveListClosed, 0, 1);
    if (LabWidgetSlot* slot = SlotOf(d.moveSlot)) {
        slot->target.w = 190;
        slot->target.h = 197;
        d.moveSelect.slot = slot;
    }
    // The chooser stays open behind the list but must not react to the same pad.
    SetChooserInput(d, 0);
}

// ---- 3. Yes/no ----------------------------------------------------------------------------------

void YesNoInput() {
    LabItemDialog* d = D();
    if (d == nullptr) {
        return;
    }
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if ((pressed & kA) != 0) {
        LabLib_CloseWidget(d->yesNoSlot, 0);
        // Option 0 is yes and option 1 is no. The refusal is recorded after the close request, so
        // this relies on YesNoClosed running later; if it ran inside the request it would find
        // refused at 0 and apply the item.
        if (d->yesNo.selector.current != 0) {
            Sound_PlayCue(72);
            d->refused = 1;
            return;
        }
        Sound_PlayCue(95);
        // A yes ends the whole dialog: the chooser closes too, and so does the move list when the
        // question came from it. A refusal closes only the yes/no.
        LabLib_CloseWidget(d->slot, 0);
        gLabPcScreenFocus = 1;
        if (d->useStep == LAB_ITEM_USE_CONFIRM_REPLACE || d->useStep == LAB_ITEM_USE_CONFIRM_RAISE) {
            LabLib_CloseWidget(d->moveSlot, 0);
        }
    } else if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        LabLib_CloseWidget(d->yesNoSlot, 0);
        d->refused = 1;
    } else {
        LabLib_CycleOption(&d->yesNo.selector.current, 2, nullptr);
    }
}

void YesNoDraw() {
    LabItemDialog* d = D();
    if (d != nullptr && d->yesNo.slot != nullptr) {
        OptionList_Draw(d->yesNo.slot, &d->yesNo.selector);
    }
}

// The raise is recognised by its step, the rest by the item's filter bits. A machine takes the
// same path whether it replaces a move or fills a free place.
void Effect(const LabItemDialog& d) {
    if (d.useStep == LAB_ITEM_USE_CONFIRM_RAISE) {
        if (gLabPcCurrentMon != nullptr && gLabPcItem != nullptr) {
            // Applied before the note opens, so the message follows the change. The other branches
            // start an animation or a timer instead of calling the item's effect here.
            LabItem_UseOn(gLabPcCurrentMon, gLabPcItem);
        }
        LabItemUse_ShowMoveNote(gLabPcCurrentMon != nullptr ? gLabPcCurrentMon->mon.moves[gLabPcMoveIndex & 3] : 0,
                                1);
    } else if (Matches(kMachine)) {
        LabListAnim_TeachMove();
    } else if (!Matches(kEvolutionItems)) {
        LabListAnim_StatItem();
    } else {
        gLabListItemTimer = 3;
    }
}

void YesNoClosed() {
    LabItemDialog* d = D();
    if (d == nullptr) {
        return;
    }
    d->yesNoSlot = LAB_WIDGET_NONE;
    d->yesNo.slot = nullptr;
    // Runs for both answers. Clearing refused keeps a no from leaking into the next question.
    if (d->refused != 0) {
        d->refused = 0;
        if (d->useStep == LAB_ITEM_USE_CONFIRM) {
            BackToPick(*d);
        } else {
            // The move list is still open beneath, so a no steps back from the confirm step to its
            // matching pick step and gives the list its input again.
            d->useStep = d->useStep == LAB_ITEM_USE_CONFIRM_RAISE ? LAB_ITEM_USE_PICK_RAISED_MOVE
                                                                  : LAB_ITEM_USE_PICK_REPLACED_MOVE;
            if (LabWidgetSlot* list = SlotOf(d->moveSlot)) {
                list->updateOn = 1;
            }
        }
    } else {
        Effect(*d);
    }
    LabItemDialog_Release(d);
}

} // namespace

extern "C" {

// ---- 1. The chain's steps -----------------------------------------------------------------------

void LabItemUse_Picked(void) {
    LabItemDialog* d = D();
    if (d == nullptr || d->chooser == nullptr || d->chooser->entries == nullptr || d->count <= 0) {
        return;
    }
    gLabPcItem = static_cast<std::uint8_t*>(d->chooser->entries[d->chooser->list.selected]);
    // With a fixed creature the item can be checked at once. Otherwise the chooser gives up input
    // and sets handOff, and the check waits until LabItemUse_Resume reports a chosen creature.
    if (d->mode == LAB_CHOOSER_USE_ON_CURRENT) {
        LabItemUse_Check();
        return;
    }
    SetChooserInput(*d, 0);
    d->useStep = LAB_ITEM_USE_PICK_CREATURE;
    d->handOff = 2;
}

void LabItemUse_PickDone(int32_t chosen) {
    gLabPcDialogDone = 0;
    gLabPcSettle = 2;
    if (chosen == 0) {
        LabLib_ListSetFlags(&gLabList, LAB_DIR_UP | LAB_DIR_DOWN | LAB_DIR_LEFT | LAB_DIR_RIGHT, 0);
    }
}

void LabItemUse_Resume(int32_t chosen) {
    LabItemDialog* d = D();
    // Reset before the null test, so list mode ends even when the dialog is gone.
    gLabListMode = 0;
    if (d == nullptr) {
        return;
    }
    // Switches the chooser fully back on first. If the check then opens a move list or yes/no,
    // that step turns its input off again.
    if (LabWidgetSlot* s = SlotOf(d->slot)) {
        s->updateOn = 1;
        s->contentOn = 1;
        s->visible = 1;
    }
    if (chosen != 0) {
        LabItemUse_Check();
    } else {
        d->useStep = LAB_ITEM_USE_PICK_ITEM;
        LabLib_ResetKeyRepeat();
    }
}

void LabItemUse_Check(void) {
    LabItemDialog* d = D();
    LabMonSlot* mon = gLabPcCurrentMon;
    if (d == nullptr || mon == nullptr || gLabPcItem == nullptr) {
        return;
    }
    // Only a creature with four moves has to give one up. With three, a machine falls through to
    // the plain confirmation, since it matches neither the PP raiser nor the evolution bits.
    if (Mon_CountMoves(&mon->mon) == 4 && Matches(kMachine)) {
        OpenMoveList(*d, LAB_ITEM_USE_PICK_REPLACED_MOVE);
    } else if (!Matches(kPpRaiser)) {
        if (mon->mon.heldItem == kEverstone && Matches(kEvolutionItems)) {
            Refuse(*d, Text(37, 99));
        } else if ((mon->mon.flags & kRefusedByFlag) != 0 && Matches(kEvolutionKind4)) {
            // Must come before the Text below, which expands its arguments when built.
            SetNickname(26);
            Refuse(*d, Text(37, 101));
        } else {
            LabItemUse_Confirm(LAB_ITEM_USE_CONFIRM);
        }
    } else {
        OpenMoveList(*d, LAB_ITEM_USE_PICK_RAISED_MOVE);
    }
}

void LabItemUse_Confirm(int32_t step) {
    LabItemDialog* d = D();
    if (d == nullptr) {
        return;
    }
    d->useStep = step;
    // Cleared for each new question, because YesNoClosed treats 0 as a yes.
    d->refused = 0;
    YesNo_Init(&d->yesNo);
    // The plain question sits at y 131; the two asked from the move list sit lower, at 354.
    d->yesNoSlot = LabLib_PushWidget(&d->yesNo.selector, LAB_WIDGET_MENU, 589,
                                     step == LAB_ITEM_USE_CONFIRM ? 131 : 354, 2, 1, 220, 220, 180, YesNoInput,
                                     YesNoDraw, LabLib_NoOp, YesNoClosed, 0, 3);
    d->yesNo.slot = SlotOf(d->yesNoSlot);
    SetChooserInput(*d, 0);
    // Raising PP teaches nothing, so the compatibility note below concerns only the other two
    // steps.
    if (step != LAB_ITEM_USE_CONFIRM && step != LAB_ITEM_USE_CONFIRM_REPLACE) {
        return;
    }
    // Without an item the move is 0, which is not above 165, so no note appears.
    const std::uint8_t move = gLabPcItem != nullptr ? LabItem_GetMachineMove(gLabPcItem) : 0;
    // The note only informs. It opens beside the yes/no and the player can still accept.
    if (SecondGenMoveOnFirstGenCreature(move)) {
        LabItemUse_ShowMoveNote(move, step == LAB_ITEM_USE_CONFIRM ? 2 : 3);
    }
}

void LabItemUse_AfterRefusal(void) {
    LabItemDialog* d = D();
    if (d == nullptr) {
        return;
    }
    if (d->mode == LAB_CHOOSER_USE_ON_CURRENT) {
        SetChooserInput(*d, 1);
        d->useStep = LAB_ITEM_USE_PICK_ITEM;
        return;
    }
    // Takes the item from the chooser's current selection again, so gLabPcItem agrees with the
    // list when the creature pick restarts.
    if (d->chooser != nullptr && d->chooser->entries != nullptr && d->count > 0) {
        gLabPcItem = static_cast<std::uint8_t*>(d->chooser->entries[d->chooser->list.selected]);
    }
    SetChooserInput(*d, 0);
    d->handOff = 2;
    d->useStep = LAB_ITEM_USE_PICK_CREATURE;
}

void LabItemUse_ShowMoveNote(uint8_t move, int32_t kind) {
    LabItemDialog* d = D();
    // Set ahead of the switch because every case expands a message that is built after this point.
    SetMoveName(move);
    switch (kind) {
    case 0: {
        LabWidgetSlot* list = d != nullptr ? SlotOf(d->moveSlot) : nullptr;
        MsgPanel_Open(Text(37, 97).bytes, 589, 280, 2, 255, 170, 140, 2, 2,
                      list != nullptr ? Flag(list->updateOn) : nullptr, d != nullptr ? ChooserFlag(*d, true) : nullptr,
                      LabLib_NoOp, LabLib_NoOp);
        break;
    }
    // By now the yes has asked the chooser and move list to close, so the panel gets the screen's
    // own globals instead of widget switches.
    case 1:
        SetNickname(kNicknameArg);
        MsgPanel_Open(Text(37, 98).bytes, 380, 287, 4, 219, 220, 180, 2, 0, &gLabPcDialogDone,
                      &gLabPcScreenFocus, MsgPanel_OnOpenedDefault, LabLib_NoOp);
        break;
    // Kinds 2 and 3 share one message and differ in placement, 2 for the plain question and 3 for
    // the one over the move list. The input switch is null, so the panel has no hold on the
    // chooser's input while the yes/no is up.
    default: {
        const bool first = kind == 2;
        MsgPanel_Open(Text(37, 100).bytes, first ? 502 : 508, first ? 161 : 428, first ? 2 : 8, 255, 170, 140, 0,
                      2, nullptr, d != nullptr ? ChooserFlag(*d, true) : nullptr, LabLib_NoOp, LabLib_NoOp);
        break;
    }
    }
}

} // extern "C"
