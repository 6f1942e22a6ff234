// The creature list's box list panel.
//
//   1. Opening and closing
//   2. Flags and pulses
//   3. Input
//   4. Drawing

#include "game/fragments/storage_pc/LabBoxList.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"
#include "game/save/SaveTeams.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Runs a panel for choosing which boxes the creature list shows. LabBoxList_Open allocates the
// state behind gLabBoxList, fills its flags from the boxes and pushes the widgets; the first
// widget carries the callbacks for the whole panel. LabBoxList_Update sends input to the section
// column or the box column, then refreshes noneListed and steps the pulses, which LabBoxList_Draw
// turns into check box offsets. Ticks stay in the panel until confirm copies them to the boxes and
// rebuilds the list; B closes without copying. LabBoxList_OnClosed frees the panel, so the entry
// points test the pointer first.
LabBoxListPanel* gLabBoxList;

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('L', 'S', 'B', 'L');
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kRight = 0x0100;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint8_t kLit[3] = {220, 220, 180};
constexpr std::uint8_t kDim[3] = {150, 150, 130};
constexpr std::uint8_t kNoteLit[3] = {255, 170, 140};
// A box row in the box list widget, 20 pixels high: the arrow at 8, the check box at 24, the name.
constexpr std::int32_t kBoxNameX = 44;
constexpr std::int32_t kBoxRowY = 12;

LabBoxListPanel& P() {
    return *gLabBoxList;
}

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

LabMonSource* Source(std::uint32_t i) {
    return gLabMonSources != nullptr ? &gLabMonSources[i] : nullptr;
}

// Clamped to LAB_BOX_LIST_MAX_BOXES because the panel's name, flag and pulse arrays are indexed up
// to this count. Gives 0 while there are no sources, which leaves the box loops with nothing to
// do.
std::uint32_t BoxCount(std::uint32_t source) {
    const LabMonSource* s = Source(source);
    return s != nullptr ? std::min<std::uint32_t>(s->boxCount, LAB_BOX_LIST_MAX_BOXES) : 0u;
}

bool AnyOn(const std::uint8_t* flags, std::uint32_t n) {
    return std::any_of(flags, flags + n, [](std::uint8_t f) { return f != 0; });
}

bool SectionPulsing() {
    const LabBoxListPanel& p = P();
    return std::any_of(std::begin(p.sectionPulse), std::end(p.sectionPulse),
                       [](const LabBoxPulse& q) { return q.direction != 0; });
}

// Moves a pulse one step out or back. Directions 1 and -1 lead away from zero, 2 and -2 lead back,
// and 0 is idle. Started with direction 1, value runs 1, 2, 1, 0 over four steps; with -1 it runs
// -1, -2, -1, 0.
void StepPulse(LabBoxPulse& q) {
    switch (q.direction) {
    case 1:
    case -1:
        q.value = static_cast<std::int8_t>(q.value + q.direction);
        if (q.value == 2 * q.direction) {
            q.direction = static_cast<std::int8_t>(2 * q.direction);
        }
        break;
    case 2:
    case -2:
        q.value = static_cast<std::int8_t>(q.value - q.direction / 2);
        if (q.value == 0) {
            q.direction = 0;
        }
        break;
    default:
        break;
    }
}

// Closes the panel's widgets but does not free the panel; that is left to LabBoxList_OnClosed, the
// closed callback of slots[0]. slots[2] holds LAB_WIDGET_NONE when no note was pushed and is
// skipped.
void CloseAll() {
    for (const std::uint8_t slot : P().slots) {
        if (slot != LAB_WIDGET_NONE) {
            LabLib_CloseWidget(slot, 0);
        }
    }
    gLabPcScreenFocus = 1;
}

void SetColour(std::uint8_t slot, const std::uint8_t* rgb) {
    if (slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[slot].r = rgb[0];
        gLabWidgets[slot].g = rgb[1];
        gLabWidgets[slot].b = rgb[2];
    }
}

// ---- 3. Input -----------------------------------------------------------------------------------

void SectionInput(std::uint16_t pressed, bool buttons) {
    // Handles the left column. An accepted press of A ends the call whatever it did, so the
    // section cannot also move in the same update.
    LabBoxListPanel& p = P();
    const auto section = static_cast<std::uint32_t>(p.section);
    if (buttons && (pressed & kA) != 0) {
        if (section == LAB_BOX_LIST_PARTY) {
            Sound_PlayCue(308);
            p.partyListed = p.partyListed != 0 ? 0 : 1;
            LabBoxList_StartPulse(&p.sectionPulse[0], p.partyListed);
        } else if (section == LAB_BOX_LIST_CART || section == LAB_BOX_LIST_SAVE) {
            Sound_PlayCue(308);
            const bool cart = section == LAB_BOX_LIST_CART;
            std::uint8_t* flags = cart ? p.cartListed : p.saveListed;
            LabBoxPulse* pulses = cart ? p.cartPulse : p.savePulse;
            const std::uint32_t n = cart ? p.cartBoxCount : p.saveBoxCount;
            // One ticked box is enough to make this press clear the group. Flags 1, 0, 0 become 0,
            // 0, 0, and the next press makes them 1, 1, 1.
            const std::uint8_t to = AnyOn(flags, n) ? 0 : 1;
            for (std::uint32_t i = 0; i < n; ++i) {
                flags[i] = to;
                LabBoxList_StartPulse(&pulses[i], to);
            }
            LabBoxList_StartPulse(&p.sectionPulse[section], to);
        } else if (p.noneListed == 0) {
            Sound_PlayCue(92);
            LabBoxList_CopyFlags(1);
            LabList_SetHasSaved(0);
            LabList_Rebuild();
            LabLib_ListSetCursor(&gLabList, 0, 0);
            CloseAll();
        }
        return;
    }
    if ((pressed & kRight) != 0 && (section == LAB_BOX_LIST_CART || section == LAB_BOX_LIST_SAVE)) {
        Sound_PlayCue(70);
        p.sectionFocus = 0;
        return;
    }
    // The confirm entry is masked out while nothing is listed. noneListed was worked out at the
    // end of the previous update, or in LabBoxList_Open for the first one.
    p.sectionDisabled[LAB_BOX_LIST_CONFIRM] = p.noneListed != 0 ? 1 : 0;
    const LabOptionMask mask{1, p.sectionDisabled};
    LabLib_CycleOption(&p.section, LAB_BOX_LIST_SECTIONS, &mask);
}

void BoxInput(std::uint16_t pressed, bool buttons) {
    LabBoxListPanel& p = P();
    const bool cart = p.section == LAB_BOX_LIST_CART;
    int16_t& cursor = cart ? p.cartBoxCursor : p.saveBoxCursor;
    const std::uint16_t n = cart ? p.cartBoxCount : p.saveBoxCount;
    if (buttons && (pressed & kA) != 0 && cursor >= 0 && cursor < n) {
        Sound_PlayCue(308);
        std::uint8_t& flag = (cart ? p.cartListed : p.saveListed)[cursor];
        flag = flag != 0 ? 0 : 1;
        LabBoxList_StartPulse(&(cart ? p.cartPulse : p.savePulse)[cursor], flag);
    } else if ((pressed & kLeft) != 0) {
        Sound_PlayCue(70);
        p.sectionFocus = 1;
    } else {
        LabLib_CycleOption(&cursor, n, &p.disabled);
    }
}

} // namespace

extern "C" {

// ---- 1. Opening and closing ---------------------------------------------------------------------

void LabBoxList_Open(void) {
    Heap_PushTag(kTag);
    auto* p = static_cast<LabBoxListPanel*>(Pool_AllocSystem(sizeof(LabBoxListPanel)));
    if (p == nullptr) {
        // Without the panel the list keeps the boxes it lists.
        std::fprintf(stderr, "[storage] no room for the box list panel\n");
        Heap_PopTag(kTag);
        gLabPcDialogDone = 1;
        return;
    }
    std::memset(p, 0, sizeof *p);
    gLabBoxList = p;
    Image_LoadGroup(18);
    // Reorders the group's images into pairs with the unticked one first: images[0] and images[1]
    // serve the sections, images[2] and images[3] the box rows, so LabBoxList_Draw can pick by the
    // flag.
    constexpr std::int32_t kCheckImages[4] = {1, 0, 3, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        p->images[i] = Image_Get(18, kCheckImages[i]);
    }
    p->sectionCount = LabLib_IsGen1Cartridge() != 0 ? 3 : 2;
    p->cartBoxCount = static_cast<std::uint16_t>(BoxCount(1));
    p->saveBoxCount = static_cast<std::uint16_t>(BoxCount(2));
    for (std::uint32_t i = 0; i < p->cartBoxCount; ++i) {
        Cartlink_GetBoxName(gLabCartridgeCard.port, static_cast<std::int32_t>(i), p->cartBoxNames[i]);
        // Terminated by hand so that a name filling the buffer still ends inside it. The labels
        // point into the panel, so they are valid only while it is allocated.
        p->cartBoxNames[i][sizeof p->cartBoxNames[i] - 1] = '\0';
        p->cartLabels[i] = p->cartBoxNames[i];
    }
    for (std::uint32_t i = 0; i < p->saveBoxCount; ++i) {
        Save_GetBoxName(static_cast<std::int32_t>(i), p->saveBoxNames[i]);
        p->saveBoxNames[i][sizeof p->saveBoxNames[i] - 1] = '\0';
        p->saveLabels[i] = p->saveBoxNames[i];
    }
    p->disabled = gLabPcDisabled;
    p->boxMenu.listA = {p->cartLabels, p->cartBoxCount, 0, p->disabled};
    p->boxMenu.listB = {p->saveLabels, p->saveBoxCount, 0, p->disabled};
    p->boxMenu.font = 4;
    const std::uint8_t delay = LabLib_CountBusyWidgets() != 0 ? 2 : 0;
    // Of the panel's widgets only this one has working callbacks. The others get LabLib_NoOp, and
    // their contents are drawn by LabBoxList_Draw along with the rest.
    p->slots[0] = LabLib_PushWidget(p, LAB_WIDGET_SIZED, 167, 146, 0, 1, kLit[0], kLit[1], kLit[2], LabBoxList_Update,
                                    LabBoxList_Draw, LabBoxList_OnOpened, LabBoxList_OnClosed, delay, 0);
    p->slots[1] = LabLib_PushWidget(&p->boxMenu, LAB_WIDGET_TWO_LIST_MENU, 373, Lang_IsEnglish() != 0 ? 126 : 146, 0, 1,
                                    kDim[0], kDim[1], kDim[2], LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp,
                                    delay, 0);
    p->slots[2] = LAB_WIDGET_NONE;
    if (p->sectionCount == 3) {
        p->noteLabel = LabPc_Message(37, 54);
        LabLib_OptionInit(&p->note, 0, &p->noteLabel, 1, 4, 0, 26, 8, 8, 8, 8, 0, 0, nullptr);
        p->slots[2] = LabLib_PushWidget(&p->note, LAB_WIDGET_MENU, 368, 317, 2, 1, kDim[0], kDim[1], kDim[2],
                                        LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, delay, 0);
    }
    gLabPcDialogDone = 0;
    // Comes after gLabBoxList is set, because LabBoxList_CopyFlags returns at once without a
    // panel, and before noneListed is computed from the copied flags.
    LabBoxList_CopyFlags(0);
    p->sectionFocus = 1;
    p->section = LAB_BOX_LIST_CONFIRM;
    LabBoxList_UpdateNoneListed();
}

void LabBoxList_OnOpened(void) {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcScreenFocus = 0;
}

void LabBoxList_OnClosed(void) {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    LabLib_ResetKeyRepeat();
    gLabPcDialogDone = 1;
    Pool_FreeSystem(gLabBoxList);
    // Clearing the pointer together with the free is what turns late calls to the other entry
    // points into no-ops.
    gLabBoxList = nullptr;
    Heap_PopTag(kTag);
}

// ---- 2. Flags and pulses ------------------------------------------------------------------------

void LabBoxList_CopyFlags(int32_t toBoxes) {
    if (gLabBoxList == nullptr || gLabMonSources == nullptr) {
        return;
    }
    LabBoxListPanel& p = P();
    for (std::uint32_t s = 0; s < LAB_MON_SOURCES; ++s) {
        const LabMonSource& source = gLabMonSources[s];
        for (std::uint32_t b = 0; b < source.boxCount; ++b) {
            LabMonBox* box = source.boxes[b];
            // The party has one flag for its source, whatever b is. Box numbers from
            // LAB_BOX_LIST_MAX_BOXES up get no flag, so those boxes keep their listed value in
            // both directions.
            std::uint8_t* flag = s == 0 ? &p.partyListed
                                 : b < LAB_BOX_LIST_MAX_BOXES ? (s == 1 ? &p.cartListed[b] : &p.saveListed[b])
                                                              : nullptr;
            if (box == nullptr || flag == nullptr) {
                continue;
            }
            if (toBoxes != 0) {
                box->listed = *flag;
            } else if (s != 0 || b == 0) {
                *flag = box->listed != 0 ? 1 : 0;
            }
        }
    }
}

int32_t LabBoxList_AnyCartListed(void) {
    return gLabBoxList != nullptr && AnyOn(P().cartListed, P().cartBoxCount) ? 1 : 0;
}

int32_t LabBoxList_AnySaveListed(void) {
    return gLabBoxList != nullptr && AnyOn(P().saveListed, P().saveBoxCount) ? 1 : 0;
}

void LabBoxList_UpdateNoneListed(void) {
    if (gLabBoxList != nullptr) {
        P().noneListed = P().partyListed == 0 && LabBoxList_AnyCartListed() == 0 && LabBoxList_AnySaveListed() == 0;
    }
}

int32_t LabBoxList_IsPulsing(void) {
    if (gLabBoxList == nullptr) {
        return 0;
    }
    const LabBoxListPanel& p = P();
    const auto running = [](const LabBoxPulse& q) { return q.direction != 0; };
    return std::any_of(std::begin(p.sectionPulse), std::end(p.sectionPulse), running) ||
                   std::any_of(std::begin(p.cartPulse), std::end(p.cartPulse), running) ||
                   std::any_of(std::begin(p.savePulse), std::end(p.savePulse), running)
               ? 1
               : 0;
}

void LabBoxList_StartPulse(LabBoxPulse* pulse, int32_t on) {
    // Starting from 0 matters because StepPulse compares for equality with 2, -2 and 0. Ticking
    // sends the value upwards, unticking downwards.
    pulse->value = 0;
    pulse->direction = on != 0 ? 1 : -1;
}

void LabBoxList_StepPulses(void) {
    if (gLabBoxList == nullptr) {
        return;
    }
    LabBoxListPanel& p = P();
    for (LabBoxPulse* q : {std::begin(p.sectionPulse), std::begin(p.cartPulse), std::begin(p.savePulse)}) {
        // The section group has three entries and the box groups LAB_BOX_LIST_MAX_BOXES, so the
        // groups are told apart by start address. Entries past the box counts are stepped too, and
        // stay idle.
        const std::size_t n = q == std::begin(p.sectionPulse) ? 3 : LAB_BOX_LIST_MAX_BOXES;
        std::for_each(q, q + n, StepPulse);
    }
}

// ---- 3. Input -----------------------------------------------------------------------------------

void LabBoxList_Update(void) {
    if (gLabBoxList == nullptr) {
        return;
    }
    LabBoxListPanel& p = P();
    const std::uint16_t pressed = Pressed();
    // A and B wait for running pulses, while left, right and the cursor keep working. A press
    // starts a pulse that is stepped in the same update, so the next three updates ignore both
    // buttons and the one after accepts them again.
    const bool buttons = !SectionPulsing() && LabBoxList_IsPulsing() == 0;
    if (buttons && (pressed & kB) != 0) {
        Sound_PlayCue(72);
        CloseAll();
    } else if (p.sectionFocus != 0) {
        SectionInput(pressed, buttons);
    } else {
        BoxInput(pressed, buttons);
    }
    // The input above may have closed the panel. Should it be gone, p would refer to freed memory,
    // so the pointer is tested again before use.
    if (gLabBoxList == nullptr) {
        return;
    }
    const bool boxes = p.section == LAB_BOX_LIST_CART || p.section == LAB_BOX_LIST_SAVE;
    SetColour(p.slots[1], boxes ? kLit : kDim);
    SetColour(p.slots[2], p.section == LAB_BOX_LIST_SAVE ? kNoteLit : kDim);
    LabBoxList_UpdateNoneListed();
    LabBoxList_StepPulses();
}

// ---- 4. Drawing ---------------------------------------------------------------------------------

void LabBoxList_Draw(void) {
    if (gLabBoxList == nullptr) {
        return;
    }
    const LabBoxListPanel& p = P();
    LabLib_SetEnvColorOpaque(178, 179, 177);
    LabLib_DrawFrame(231, 267, 68, 30, 2);
    const LabMonBox* party = gLabMonSources[0].boxCount != 0 ? gLabMonSources[0].boxes[0] : nullptr;
    if (party != nullptr && BitmapFont_Select(BITMAP_FONT_GROUP, BITMAP_FONT_IMAGE) != 0) {
        BitmapFont_SetSpacing(1);
        BitmapFont_Printf(214 + Text_Measure(8, 0, LabPc_Message(37, 44)), 195, 0, "%d/%d", party->count,
                          party->capacity);
    }
    const bool boxes = p.section == LAB_BOX_LIST_CART || p.section == LAB_BOX_LIST_SAVE;
    // Section check boxes, ticked unless none of the section is listed; a pulse swells them.
    const bool ticked[3] = {p.partyListed != 0, LabBoxList_AnyCartListed() != 0, LabBoxList_AnySaveListed() != 0};
    for (std::int32_t s = 0; s < 3; ++s) {
        // At the peak value of 2 the check box is drawn 6 pixels further left and up; unticking
        // reaches -2 and shifts it 6 pixels the other way.
        const std::int32_t grow = 3 * p.sectionPulse[s].value;
        const ImageRecord* box = p.images[ticked[s] ? 1 : 0];
        Image_Draw(182 - grow, 189 + 26 * s - grow, box, 0, 0);
    }
    const bool cart = p.section == LAB_BOX_LIST_CART;
    const std::uint16_t boxCount = cart ? p.cartBoxCount : p.saveBoxCount;
    // Slot 0 stands in when the menu widget has no valid slot, which keeps the index in range. Row
    // positions below are offsets from this widget's drawn position.
    const LabWidgetSlot& w = gLabWidgets[p.slots[1] < LAB_WIDGET_SLOTS ? p.slots[1] : 0];
    if (boxes) {
        for (std::int32_t i = 0; i < boxCount; ++i) {
            const LabBoxPulse& q = (cart ? p.cartPulse : p.savePulse)[i];
            const std::int32_t grow = 2 * q.value;
            const bool on = (cart ? p.cartListed : p.saveListed)[i] != 0;
            Image_Draw(w.drawn.x + 24 - grow, w.drawn.y + 12 + 20 * i - grow, p.images[on ? 3 : 2], 0, 0);
        }
        // Each box's count and capacity after the widest name; the arrows point at the section
        // being listed and at the box cursor.
        const std::int32_t numbersX = w.drawn.x + kBoxNameX + p.boxMenu.columnWidth + 4;
        const bool digits = BitmapFont_Select(BITMAP_FONT_GROUP, BITMAP_FONT_IMAGE) != 0;
        for (std::int32_t i = 0; digits && i < boxCount; ++i) {
            // The section number doubles as the source number here, so LAB_BOX_LIST_CART and
            // LAB_BOX_LIST_SAVE must go on matching the source indexes 1 and 2 used in
            // LabBoxList_Open and LabBoxList_CopyFlags.
            const LabMonBox* box = LabPc_GetBox(static_cast<std::uint32_t>(p.section), static_cast<std::uint32_t>(i));
            if (box != nullptr) {
                LabLib_DrawNumberPair(numbersX, w.drawn.y + kBoxRowY + 20 * i, 1, 1, box->count, box->capacity);
            }
        }
        const std::int16_t cursor = cart ? p.cartBoxCursor : p.saveBoxCursor;
        if (const ImageRecord* arrow = Image_Get(28, 1)) {
            Image_Draw(348, 191 + 26 * p.section, arrow, 0, 0);
        }
        if (const ImageRecord* arrow = Image_Get(28, 0)) {
            Image_Draw(381, w.drawn.y + kBoxRowY + 20 * cursor, arrow, 0, 0);
        }
    }
    Text_Begin();
    Text_SetFont(4, 0);
    Text_Print(178, 157, "%s", LabPc_Message(37, 42));
    if (boxes) {
        const LabMenuList& list = cart ? p.boxMenu.listA : p.boxMenu.listB;
        LabLib_DrawOptions(static_cast<std::int16_t>(w.drawn.x + kBoxNameX),
                           static_cast<std::int16_t>(w.drawn.y + kBoxRowY), 0, list.labels, list.count, 0,
                           &list.mask);
    }
    Text_SetFont(8, 0);
    for (std::int32_t s = 0; s < 3; ++s) {
        Text_Print(208, 189 + 26 * s, "%s", LabPc_Message(37, 44 + s));
    }
    // Confirm fades to alpha 100 under the same condition that makes SectionInput ignore it. The
    // alpha goes back to 255 afterwards so that the note is not faded too.
    Text_SetAlpha(p.noneListed != 0 ? 100 : 255);
    Text_PrintAligned(264, 272, 1, "%s", LabPc_Message(37, 47));
    Text_SetAlpha(255);
    if (p.sectionCount == 3 && p.section == LAB_BOX_LIST_SAVE && p.noteLabel != nullptr) {
        Text_SetFont(4, 0);
        Text_SetLineHeight(26);
        Text_Print(p.note.textX, p.note.textY, "%s", p.noteLabel);
    }
    Text_End();
    if (p.sectionFocus != 0) {
        if (p.section == LAB_BOX_LIST_CONFIRM) {
            UiHighlight_DrawDefault(226, 262, 78, 40);
        } else {
            UiHighlight_DrawDefault(177, 184 + 26 * p.section, 156, 30);
        }
    } else {
        const std::int16_t cursor = cart ? p.cartBoxCursor : p.saveBoxCursor;
        // The bar starts 4 pixels above the row's text and is 24 high on a 20 pixel pitch, so it
        // reaches slightly into the neighbouring rows.
        UiHighlight_DrawDefault(w.drawn.x, w.drawn.y + 8 + 20 * cursor, w.drawn.w, 24);
    }
}

} // extern "C"
