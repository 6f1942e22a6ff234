// The creature list's move destination dialog.
//
//   1. Places and rules
//   2. Opening and closing
//   3. Input
//   4. Drawing

#include "game/fragments/storage_pc/LabMoveDest.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveTeams.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// The single dialog record, null while no dialog exists. A non-null value also stops
// LabMoveDest_Open from building a second one.
LabMoveDest* gLabMoveDest;

} // extern "C"

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kTexts = 37;
// Tints of the box panel: lit while one of the two box groups is chosen, dim while the party is.
constexpr std::uint8_t kLit[3] = {220, 220, 180};
constexpr std::uint8_t kDim[3] = {150, 150, 130};
constexpr std::uint8_t kPcText[3] = {255, 255, 255};

// Does not test for null, so callers check gLabMoveDest first.
LabMoveDest& M() {
    return *gLabMoveDest;
}

// Any group but the cartridge yields listB, the party included, so callers must not read the
// result as the party's own list.
LabMenuList& ListOf(LabMoveDest& d, std::int32_t group) {
    return group == LAB_MOVE_DEST_CART ? d.boxes.listA : d.boxes.listB;
}

// The clamp bounds the loops that fill the names, labels and greyed flags. Without sources the
// count is 0, which AllClosed treats as closed.
std::uint32_t BoxCount(std::uint32_t source) {
    const LabMonSource* s = gLabMonSources != nullptr ? &gLabMonSources[source] : nullptr;
    return s != nullptr ? std::min<std::uint32_t>(s->boxCount, LAB_MOVE_DEST_MAX_BOXES) : 0u;
}

bool HoldsMail(const LabMonSlot* slot) {
    return slot->mon.heldItem != 0 && Item_IsMail(slot->mon.heldItem) != 0;
}

// A creature without a box or a source counts as not coming from the save.
bool FromSave(const LabMonSlot* slot) {
    return slot->box != nullptr && slot->box->source != nullptr && slot->box->source->index == LAB_SOURCE_SAVE_BOXES;
}

// The creature's own box and full boxes cannot take it.
bool Closed(const LabMonBox* box, const LabMonSlot* slot) {
    // A missing box counts as closed too. The creature's own box is closed even when it has room.
    return box == nullptr || box == slot->box || box->count >= box->capacity;
}

// The group's boxes greyed by the rule above, the cursor on the first open one (the count when none).
void MaskGroup(LabMenuList& list, LabMoveDestGroup& g, std::uint32_t source, const LabMonSlot* slot) {
    // Starts at the count so that this value remains when no box is open; AllClosed tests for it.
    list.current = static_cast<std::int16_t>(list.count);
    // Walking down makes the lowest open box the last one written. With 4 boxes of which 0 and 2
    // are closed, current goes 4, 3, 1. An empty list skips the body.
    for (std::uint16_t n = list.count; n-- > 0;) {
        g.disabled[n] = Closed(LabPc_GetBox(source, n), slot) ? 1 : 0;
        if (g.disabled[n] == 0) {
            list.current = static_cast<std::int16_t>(n);
        }
    }
    // The mask points at the group's own flags, so the list and the group must live equally long;
    // both sit in the same record.
    list.mask = LabOptionMask{1, g.disabled};
}

bool AllClosed(const LabMenuList& list) {
    return list.current >= static_cast<std::int16_t>(list.count);
}

// Hands the focus back to the screen. Freeing the record is left to ClosedCallback, so doneValue
// must hold its final value before this call.
void CloseBoth() {
    LabLib_CloseWidget(M().slot, 0);
    LabLib_CloseWidget(M().boxSlot, 0);
    gLabPcScreenFocus = 1;
}

// Called once the record has been freed, so the panel is given addresses of globals only.
void NothingLeft() {
    MsgPanel_Open(LabPc_Message(kTexts, 55), 380, 287, 4, 255, 170, 140, 2, 0, &gLabPcDialogDone, &gLabPcScreenFocus,
                  MsgPanel_OnOpenedDefault, LabLib_NoOp);
}

// ---- 2. Opening and closing ---------------------------------------------------------------------

void Opened() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcScreenFocus = 0;
}

// The result has to be copied out before the record is freed: 1 when the player backed out, 0
// after a move.
void ClosedCallback() {
    LabLib_ResetKeyRepeat();
    if (gLabMoveDest != nullptr) {
        gLabPcDialogDone = M().doneValue;
    }
    LabMoveDest_Free();
}

// ---- 3. Input -----------------------------------------------------------------------------------

// The refusal of a box group by the storage rules, 0 when it may be entered.
std::int32_t GroupRefusal(std::int32_t group, const LabMonSlot* slot) {
    // A nonzero result is the message index for LabMoveDest_Refuse. The first matching rule wins:
    // a foreign creature with mail going from the save to the cartridge gets 15 or 16, not 18.
    const bool gen1 = LabLib_IsGen1Cartridge() != 0;
    const bool mail = HoldsMail(slot);
    const bool own = LabPc_IsOwnCreature(&slot->mon) != 0;
    const bool fromSave = FromSave(slot);
    if (!gen1 && mail && group == LAB_MOVE_DEST_CART) {
        return 15;
    }
    if (gen1 && mail && group == LAB_MOVE_DEST_CART) {
        return 16;
    }
    // A foreign creature may not cross between the save boxes and the rest. From the party it may
    // enter the cartridge group but not the save group; from a save box it is the other way round.
    if (!own && ((group == LAB_MOVE_DEST_SAVE && !fromSave) || (group == LAB_MOVE_DEST_CART && fromSave))) {
        return 18;
    }
    if (gen1) {
        return 0;
    }
    // Free mail room matters only when the mail comes in from outside the save boxes; moves
    // between save boxes skip the count.
    if (mail && group == LAB_MOVE_DEST_SAVE && !fromSave && LabMail_CountFree() == 0) {
        return 17;
    }
    return 0;
}

void GroupInput(std::uint16_t pressed, LabMonSlot* slot) {
    LabMoveDest& d = M();
    // B is tested before A, so pressing both closes the dialog.
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        CloseBoth();
        return;
    }
    if ((pressed & kA) == 0) {
        LabLib_CycleOption(&d.group, 3, &d.groupMask);
        return;
    }
    // The party is a single box, so A moves the creature at once without a box level. Its rules
    // are tested here, as GroupRefusal deals only with the box groups.
    if (d.group == LAB_MOVE_DEST_PARTY) {
        if (LabLib_IsGen1Cartridge() != 0 && HoldsMail(slot)) {
            Sound_PlayCue(71);
            LabMoveDest_Refuse(16);
        } else if (LabPc_IsOwnCreature(&slot->mon) != 0 || !FromSave(slot)) {
            LabMoveDest_MoveTo(LabPc_GetBox(LAB_SOURCE_PARTY, 0));
        } else {
            Sound_PlayCue(71);
            LabMoveDest_Refuse(18);
        }
        return;
    }
    Sound_PlayCue(71);
    if (const std::int32_t refusal = GroupRefusal(d.group, slot); refusal != 0) {
        LabMoveDest_Refuse(refusal);
    } else {
        // From the next input on, BoxInput gets the buttons; B there returns to the groups.
        d.groupLevel = 0;
    }
}

void BoxInput(std::uint16_t pressed) {
    LabMoveDest& d = M();
    LabMenuList& list = ListOf(d, d.group);
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        d.groupLevel = 1;
    } else if ((pressed & kA) != 0) {
        // The group number doubles as the source index, so the LAB_MOVE_DEST values must agree
        // with the LAB_SOURCE values. LabMoveDest_MoveTo does not test for a full box; it relies
        // on the cursor standing on an open one.
        LabMoveDest_MoveTo(LabPc_GetBox(static_cast<std::uint32_t>(d.group), static_cast<std::uint32_t>(list.current)));
    } else {
        LabLib_CycleOption(&list.current, list.count, &list.mask);
    }
}

void Input() {
    if (gLabMoveDest == nullptr || gLabPcSettle != 0 || gLabPcCurrentMon == nullptr) {
        return;
    }
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if (M().groupLevel != 0) {
        GroupInput(pressed, gLabPcCurrentMon);
    } else {
        BoxInput(pressed);
    }
    // The record is tested again because the handlers above may have closed the dialog.
    if (gLabMoveDest != nullptr && M().boxSlot < LAB_WIDGET_SLOTS) {
        LabWidgetSlot& panel = gLabWidgets[M().boxSlot];
        const std::uint8_t* c = M().group != LAB_MOVE_DEST_PARTY ? kLit : kDim;
        panel.r = c[0];
        panel.g = c[1];
        panel.b = c[2];
    }
}

// ---- 4. Drawing ---------------------------------------------------------------------------------

void Draw() {
    if (gLabMoveDest == nullptr) {
        return;
    }
    LabMoveDest& d = M();
    const bool boxes = d.group != LAB_MOVE_DEST_PARTY;
    const LabMenuList& list = ListOf(d, d.group);
    // An out of range slot falls back to 0 so that the array read stays in bounds.
    const LabRect& panel = gLabWidgets[d.boxSlot < LAB_WIDGET_SLOTS ? d.boxSlot : 0].drawn;
    LabLib_DrawSeparator(178, 199, 151);
    if (BitmapFont_Select(BITMAP_FONT_GROUP, BITMAP_FONT_IMAGE) != 0) {
        BitmapFont_SetSpacing(2);
        if (const LabMonBox* party = LabPc_GetBox(LAB_SOURCE_PARTY, 0)) {
            // The count follows the party label: a label 60 wide puts it at x 248.
            // LabMoveDest_Open adds 34 to that label's width to leave room for it.
            BitmapFont_Printf(188 + Text_Measure(8, 1, d.groupLabels[0]), 215, 0, "%d/%d", party->count,
                              party->capacity);
        }
        // With the party chosen, list is really the save list, so the boxes test keeps its counts
        // from being drawn. Rows are 20 apart: box 3 is drawn at panel.y + 72.
        for (std::uint16_t n = 0; boxes && n < list.count; ++n) {
            if (const LabMonBox* box = LabPc_GetBox(static_cast<std::uint32_t>(d.group), n)) {
                LabLib_DrawNumberPair(panel.x + d.boxes.columnWidth + 30, panel.y + 12 + 20 * n, 1, 1, box->count,
                                      box->capacity);
            }
        }
    }
    const LabMonSlot* slot = gLabPcCurrentMon;
    const std::uint32_t own = slot != nullptr && slot->box != nullptr && slot->box->source != nullptr
                                  ? slot->box->source->index
                                  : 0u;
    // The argument must be set before the title is expanded. A source index beyond the three
    // labels falls back to the first.
    Message_SetArgString(37, d.groupLabels[own < 3 ? own : 0]);
    char title[128];
    if (Message_Expand(title, sizeof title, kTexts, 43) == nullptr) {
        // A failed expansion prints an empty title instead of an uninitialised buffer.
        title[0] = '\0';
    }
    Text_Begin();
    LabLib_SetTextColor(kPcText);
    Text_SetLineHeight(20);
    Text_SetFont(4, 1);
    Text_Print(178, 157, "%s", title);
    if (boxes) {
        LabLib_DrawOptions(static_cast<std::int16_t>(panel.x + 24), static_cast<std::int16_t>(panel.y + 11), 0,
                           list.labels, list.count, 4, &list.mask);
    }
    Text_SetFont(8, 1);
    LabLib_DrawOptions(182, 209, 0, d.groupLabels, 3, 6, &d.groupMask);
    Text_End();
    // The group highlight follows the dialog's updateOn flag, the same flag LabMoveDest_Refuse
    // hands to the message panel.
    const bool input = d.slot < LAB_WIDGET_SLOTS && gLabWidgets[d.slot].updateOn != 0;
    if (d.groupLevel != 0) {
        LabLib_DrawHighlightBox(input ? 1 : 0, 182, 209 + 26 * d.group, d.labelWidth, 20, 5, 5);
    } else {
        // On the box level the chosen group keeps a coloured mark while the default highlight sits
        // on the box row. For group 1 the mark is at y 230.
        UiHighlight_DrawColored(177, 204 + 26 * d.group, d.labelWidth + 10, 30, 150, 150, 90, 0);
        UiHighlight_DrawDefault(panel.x + 19, panel.y + 6 + 20 * list.current, d.boxes.columnWidth + 10, 26);
    }
}

} // namespace

extern "C" {

// ---- 2. Opening and closing ---------------------------------------------------------------------

void LabMoveDest_Open(void) {
    LabMonSlot* slot = gLabPcCurrentMon;
    if (slot == nullptr || gLabMoveDest != nullptr) {
        return;
    }
    auto* d = static_cast<LabMoveDest*>(Pool_AllocSystem(sizeof(LabMoveDest)));
    if (d == nullptr) {
        std::fprintf(stderr, "[storage] no room for the move destination dialog: it does not open\n");
        // The same result as backing out, so the caller sees a finished dialog without a move.
        gLabPcDialogDone = 1;
        return;
    }
    std::memset(d, 0, sizeof *d);
    gLabMoveDest = d;
    d->boxes.font = 4;
    d->boxes.spacing = 1;
    d->boxes.lineGap = 4;
    d->boxes.listA.count = static_cast<std::uint16_t>(BoxCount(LAB_SOURCE_CARTRIDGE_BOXES));
    d->boxes.listB.count = static_cast<std::uint16_t>(BoxCount(LAB_SOURCE_SAVE_BOXES));
    for (std::uint16_t n = 0; n < d->boxes.listA.count; ++n) {
        Cartlink_GetBoxName(gLabCartridgeCard.port, n, d->cart.names[n]);
        d->cart.names[n][8] = '\0';
        // Labels point into the names of the same record and stay valid until it is freed.
        d->cart.labels[n] = d->cart.names[n];
    }
    for (std::uint16_t n = 0; n < d->boxes.listB.count; ++n) {
        Save_GetBoxName(n, d->save.names[n]);
        d->save.names[n][LAB_BOX_NAME_BYTES - 1] = '\0';
        d->save.labels[n] = d->save.names[n];
    }
    d->boxes.listA.labels = d->cart.labels;
    d->boxes.listB.labels = d->save.labels;
    // Needs the counts set above, and must run before AllClosed reads the cursors.
    MaskGroup(d->boxes.listA, d->cart, LAB_SOURCE_CARTRIDGE_BOXES, slot);
    MaskGroup(d->boxes.listB, d->save, LAB_SOURCE_SAVE_BOXES, slot);
    d->groupLevel = 1;
    d->group = LAB_MOVE_DEST_PARTY;
    const bool partyClosed = Closed(LabPc_GetBox(LAB_SOURCE_PARTY, 0), slot);
    const bool cartClosed = AllClosed(d->boxes.listA);
    const bool saveClosed = AllClosed(d->boxes.listB);
    if (partyClosed && cartClosed && saveClosed) {
        // No widget has been pushed yet, so ClosedCallback will not free the record; it is done
        // here.
        LabMoveDest_Free();
        NothingLeft();
        return;
    }
    // A box group with no open box cannot be entered, whichever group the cursor starts on.
    d->groupDisabled[LAB_MOVE_DEST_PARTY] = partyClosed ? 1 : 0;
    d->groupDisabled[LAB_MOVE_DEST_CART] = cartClosed ? 1 : 0;
    d->groupDisabled[LAB_MOVE_DEST_SAVE] = saveClosed ? 1 : 0;
    if (partyClosed) {
        // With the party and the cartridge closed, the save must have an open box, since the case
        // of all three closed has already returned.
        d->group = cartClosed ? LAB_MOVE_DEST_SAVE : LAB_MOVE_DEST_CART;
    }
    d->groupMask = LabOptionMask{1, d->groupDisabled};
    for (std::int32_t g = 0; g < 3; ++g) {
        // Messages 44, 45 and 46 are the labels, in group order.
        d->groupLabels[g] = LabPc_Message(kTexts, 44 + g);
    }
    // The highlight is as wide as the widest row. Label widths of 60, 90 and 80 give 94, because
    // the party row counts as 60 + 34.
    d->labelWidth = static_cast<std::uint16_t>(std::max({Text_Measure(8, 1, d->groupLabels[0]) + 34,
                                                         Text_Measure(8, 1, d->groupLabels[1]),
                                                         Text_Measure(8, 1, d->groupLabels[2])}));
    // This widget carries the input and drawing for both panels; the box panel below gets empty
    // callbacks.
    d->slot = LabLib_PushWidget(d, LAB_WIDGET_SIZED, 167, 146, 0, 1, kLit[0], kLit[1], kLit[2], Input, Draw, Opened,
                                ClosedCallback, 2, 0);
    if (d->slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[d->slot].target.w = 176;
        gLabWidgets[d->slot].target.h = 151;
    }
    // The party starts chosen unless it is closed, so this matches the tint Input sets later.
    const std::uint8_t* c = partyClosed ? kLit : kDim;
    d->boxSlot = LabLib_PushWidget(&d->boxes, LAB_WIDGET_TWO_LIST_MENU, 347, Lang_IsEnglish() != 0 ? 126 : 146, 0, 1,
                                   c[0], c[1], c[2], LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, 2, 0);
    gLabPcDialogDone = 0;
    // Backing out is the default result; only LabMoveDest_MoveTo changes it.
    d->doneValue = 1;
}

void LabMoveDest_MoveTo(LabMonBox* box) {
    LabMonSlot* slot = gLabPcCurrentMon;
    if (gLabMoveDest == nullptr || slot == nullptr || box == nullptr) {
        return;
    }
    Sound_PlayCue(93);
    Sound_PlayCue(99);
    gLabListView = 0;
    // The animation takes the old place before the creature moves to the end of the box.
    LabListAnim_Relocate();
    // Inserting at the count appends, so the caller must have made sure the box has room.
    LabMon_InsertIntoBox(slot, box, box->count);
    // Set before closing, because ClosedCallback publishes this value.
    M().doneValue = 0;
    CloseBoth();
}

// The dialog stays open behind the message, so another destination can be chosen. The slot is
// checked because the panel receives a pointer into that widget.
void LabMoveDest_Refuse(int32_t index) {
    if (gLabMoveDest == nullptr || M().slot >= LAB_WIDGET_SLOTS) {
        return;
    }
    MsgPanel_Open(LabPc_Message(31, index), 380, 287, 4, 255, 170, 140, 2, 1,
                  reinterpret_cast<std::int32_t*>(&gLabWidgets[M().slot].updateOn), nullptr, MsgPanel_OnOpenedDefault,
                  LabLib_NoOp);
}

void LabMoveDest_Free(void) {
    Pool_FreeSystem(gLabMoveDest);
    // Clearing the pointer lets the dialog open again and makes Input and Draw return early.
    gLabMoveDest = nullptr;
}

} // extern "C"
