// The box view panel: a grid of a box's creatures over which the info panel opens.

#include "game/fragments/storage_pc/LabBoxView.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Runs the panel from a single state block that Init allocates, Open fills for one box and Free
// releases. Open pushes a widget and hands it Step and Draw as callbacks, so from then on both
// work on the box, cursor and pictures kept in that block. Step moves the cursor or opens the info
// panel, whose own callbacks switch the widget's updateOn and contentOn flags off and on again.
// Draw reads updateOn too, to choose the look of the texts and the highlight. Init has to succeed
// before Open does anything.
LabBoxView* gLabBoxView;

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('P', 'I', 'U', 'P');
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;
constexpr std::uint32_t kFillCycle = 0x300000u;
constexpr std::uint8_t kBright[3] = {255, 255, 255};

// Dereferences without a test, so callers rely on Init having succeeded. Open and Free check the
// pointer themselves first.
LabBoxView& V() {
    return *gLabBoxView;
}

LabWidgetSlot& Slot() {
    return gLabWidgets[V().slot % LAB_WIDGET_SLOTS];
}

// Pictures lie back to back in one buffer, entry i starting at i times the picture size. The
// result is null when Init got no buffer.
std::uint8_t* Picture(std::int32_t i) {
    return V().pictures != nullptr ? V().pictures + LAB_BOX_VIEW_PICTURE_BYTES * i : nullptr;
}

// Limits the box's count to the capacity, because the picture buffer has just that many places.
// With no box set the result is 0, so loops over it do nothing.
std::int32_t Shown() {
    const LabBoxView& v = V();
    return v.box != nullptr ? std::min<std::int32_t>(v.box->count, v.capacity) : 0;
}

} // namespace

extern "C" {

void LabBoxView_Init(void) {
    // The tag stays pushed while the view exists. The failure path below pops it again, and
    // otherwise Free does.
    Heap_PushTag(kTag);
    auto* v = static_cast<LabBoxView*>(Pool_AllocSystem(sizeof(LabBoxView)));
    if (v == nullptr) {
        std::fprintf(stderr, "[storage] no room for the box view\n");
        Heap_PopTag(kTag);
        return;
    }
    std::memset(v, 0, sizeof *v);
    gLabBoxView = v;
    v->capacity = LAB_BOX_VIEW_CAPACITY;
    // The arena is created over all free heap bytes, then shrunk once the picture buffer has been
    // taken from it. If creation fails, pictures stays null from the memset and the view opens
    // without them.
    v->arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    if (v->arena != nullptr) {
        v->pictures = static_cast<std::uint8_t*>(Arena_Alloc(v->arena, v->capacity * LAB_BOX_VIEW_PICTURE_BYTES, 8));
        Arena_ShrinkToFit(v->arena);
    }
    for (const std::int32_t group : {154, 241, 243}) {
        Image_LoadGroup(group);
    }
    v->itemMark = Image_Get(154, 0);
    v->levelLabel = Image_Get(241, 0);
    v->unknownLevel = Image_Get(243, 0);
}

void LabBoxView_Free(void) {
    // After a failed Init the tag has already been popped, so returning here keeps pushes and pops
    // balanced. A second call is harmless for the same reason.
    if (gLabBoxView == nullptr) {
        return;
    }
    Pool_FreeSystem(gLabBoxView);
    gLabBoxView = nullptr;
    Heap_PopTag(kTag);
}

void LabBoxView_Open(LabMonBox* box) {
    if (gLabBoxView == nullptr || box == nullptr) {
        return;
    }
    LabBoxView& v = V();
    v.slot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 51, 73, 0, 2, 220, 220, 180, LabBoxView_Step,
                               LabBoxView_Draw, LabBoxView_Opened, LabBoxView_Closed, 0, 0);
    // Slot() reduces the number modulo the table size, so without this test an out-of-range slot
    // would resize some other widget's entry.
    if (v.slot < LAB_WIDGET_SLOTS) {
        Slot().target.w = 540;
        Slot().target.h = 382;
    }
    // Must be set before the loop below, since Shown() counts from v.box and would otherwise use
    // the box of an earlier opening.
    v.box = box;
    v.column = 0;
    v.row = 0;
    // The buffer is reused at each opening. A picture that fails to load is therefore zeroed, or
    // the creature from the previous box would still appear in that cell. The null test on slot
    // comes first because the load reads slot->mon.
    for (std::int32_t i = 0; i < Shown(); ++i) {
        const LabMonSlot* slot = box->entries[i];
        if (std::uint8_t* picture = Picture(i);
            picture != nullptr &&
            (slot == nullptr || Species_LoadModelData(picture, slot->mon.species, &slot->mon) == nullptr)) {
            std::memset(picture, 0, LAB_BOX_VIEW_PICTURE_BYTES);
        }
    }
    LabPc_InitPulse(&v.pulse);
    // Stays 0 until LabBoxView_Closed sets it to 1.
    gLabPcDialogDone = 0;
}

void LabBoxView_Opened(void) {
    Pad_ResetRepeatTiming();
    gLabPcScreenFocus = 0;
}

void LabBoxView_Closed(void) {
    LabLib_ResetKeyRepeat();
    gLabPcDialogDone = 1;
}

// B is tested before A, so pressing both closes the panel. Either button ends the step, and
// directions held in that frame are ignored.
void LabBoxView_Step(void) {
    LabBoxView& v = V();
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        gLabPcScreenFocus = 1;
        LabLib_CloseWidget(v.slot, 0);
        return;
    }
    if ((pressed & kA) != 0) {
        // Cells are numbered row by row: with six columns, row 2 and column 3 give cell 15. A cell
        // past the shown count or with a null entry gets cue 73 and opens nothing.
        const std::int32_t cell = v.row * LAB_BOX_VIEW_COLUMNS + v.column;
        if (cell < Shown() && v.box->entries[cell] != nullptr) {
            Sound_PlayCue(71);
            gLabPcCurrentMon = v.box->entries[cell];
            MonInfo_Open(MON_INFO_VIEW, &gLabPcCurrentMon->mon, LabBoxView_InfoOpened, LabBoxView_InfoClosed,
                         LabBoxView_InfoDismissed, MonInfo_SwapMovesAnim, 0, 1);
            // Marks the info panel as being in front; LabBoxView_InfoClosed sets it back to 1.
            Slot().updateOn = 0;
        } else {
            Sound_PlayCue(73);
        }
        return;
    }
    const std::uint16_t dir = Pad_GetRepeatedDpad();
    // The old position is kept so the move cue sounds only if the cursor really changed. Vertical
    // and horizontal moves are handled separately, so one step can go diagonally, and each axis
    // wraps within itself: left from column 0 lands in the last column of the same row.
    const std::int16_t column = v.column;
    const std::int16_t row = v.row;
    if ((dir & kUp) != 0) {
        v.row = static_cast<std::int16_t>(v.row == 0 ? LAB_BOX_VIEW_ROWS - 1 : v.row - 1);
    } else if ((dir & kDown) != 0) {
        v.row = static_cast<std::int16_t>(v.row == LAB_BOX_VIEW_ROWS - 1 ? 0 : v.row + 1);
    }
    if ((dir & kLeft) != 0) {
        v.column = static_cast<std::int16_t>(v.column == 0 ? LAB_BOX_VIEW_COLUMNS - 1 : v.column - 1);
    } else if ((dir & kRight) != 0) {
        v.column = static_cast<std::int16_t>(v.column == LAB_BOX_VIEW_COLUMNS - 1 ? 0 : v.column + 1);
    }
    if (v.column != column || v.row != row) {
        Sound_PlayCue(70);
    }
}

void LabBoxView_InfoOpened(void) {
    Slot().contentOn = 0;
}

void LabBoxView_InfoDismissed(void) {
    Slot().contentOn = 1;
}

// Input returns here and not in InfoDismissed, which just turns the content back on.
void LabBoxView_InfoClosed(void) {
    Pad_ResetRepeatTiming();
    Slot().updateOn = 1;
}

void LabBoxView_Draw(void) {
    LabBoxView& v = V();
    // 1. The grid.
    for (std::int32_t cell = 0; cell < LAB_BOX_VIEW_COLUMNS * LAB_BOX_VIEW_ROWS; ++cell) {
        const std::int32_t c = cell % LAB_BOX_VIEW_COLUMNS;
        const std::int32_t r = cell / LAB_BOX_VIEW_COLUMNS;
        // Cells beyond the capacity can never hold a picture and get a different fill.
        LabPc_SetFillColour(cell < v.capacity ? 0x09A9 : 0x39CF);
        // Cells are 86 by 65 on a pitch of 87 by 66, leaving one pixel between neighbours for the
        // lines below. The first vertical line is at 59 + 86 = 145, the first horizontal one at
        // 115 + 65 = 180.
        LabLib_FillRectClipped(59 + 87 * c, 115 + 66 * r, 86, 65, kFillCycle);
    }
    LabPc_SetFillColour(0x7D3F);
    for (const std::int32_t x : {145, 232, 319, 406, 493}) {
        LabLib_FillRectClipped(x, 115, 1, 329, kFillCycle);
    }
    for (const std::int32_t y : {180, 246, 312, 378}) {
        LabLib_FillRectClipped(59, y, 521, 1, kFillCycle);
    }
    const std::int32_t shown = Shown();
    // 2. Levels, 3. pictures, 4. item marks.
    BitmapFont_Select(239, 0);
    BitmapFont_SetSpacing(1);
    for (std::int32_t i = 0; i < shown; ++i) {
        const LabMonSlot* slot = v.box->entries[i];
        // Entries within the count may be null. Skipping them leaves their cell empty, so
        // positions still match the cell numbers used by Step.
        if (slot == nullptr) {
            continue;
        }
        const MonRecord& mon = slot->mon;
        const std::int32_t c = i % LAB_BOX_VIEW_COLUMNS;
        const std::int32_t r = i / LAB_BOX_VIEW_COLUMNS;
        // An egg shows its picture and nickname, but no level, item mark or gender sign.
        const bool egg = LabLib_IsEgg(&mon) != 0;
        if (!egg) {
            const std::int32_t x = 73 + 87 * c;
            const std::int32_t y = 145 + 66 * r;
            Image_Draw(x - 9, y, v.levelLabel, 0, 0);
            // Without a species no level is printed; two marks nine pixels apart take its place.
            if (mon.species == CREATURE_NO_SPECIES) {
                Image_Draw(x, y, v.unknownLevel, 0, 0);
                Image_Draw(x + 9, y, v.unknownLevel, 0, 0);
            } else {
                BitmapFont_Printf(x, y, 0, "%d", mon.level);
            }
        }
        Image_DrawAligned40(100 + 87 * c, 119 + 66 * r, Picture(i), 0, 0);
        // Drawn after the picture so that the mark lies on top where they overlap.
        if (!egg && mon.heldItem != 0) {
            LabLib_SetEnvColorOpaque(255, 170, 0);
            Image_Draw(82 + 87 * c, 125 + 66 * r, v.itemMark, 0, 0);
        }
    }
    // 5. The frame.
    LabLib_SetEnvColor(220, 220, 180);
    LabLib_DrawFrame(56, 112, 527, 335, 3);
    // 6. Texts.
    Text_Begin();
    LabPc_ApplyPulse(&v.pulse, Slot().updateOn == 0 ? 1 : 0);
    LabLib_SetTextColor(kBright);
    Text_SetFont(4, 1);
    for (std::int32_t i = 0; i < shown; ++i) {
        const LabMonSlot* slot = v.box->entries[i];
        if (slot == nullptr) {
            continue;
        }
        const MonRecord& mon = slot->mon;
        const std::int32_t c = i % LAB_BOX_VIEW_COLUMNS;
        const std::int32_t r = i / LAB_BOX_VIEW_COLUMNS;
        // Nicknames of creatures that fail the first-generation check use the two-tone mode. It is
        // set back right after the name, so the gender sign is not affected.
        LabLib_SetCombineMode(&v.dimmed, LabLib_IsFirstGenCompatible(&mon) == 0 ? LAB_COMBINE_TWO_TONE
                                                                                 : LAB_COMBINE_MODULATE);
        Text_Print(64 + 87 * c, 160 + 66 * r, "%s", reinterpret_cast<const char*>(mon.nickname));
        LabLib_SetCombineMode(&v.dimmed, LAB_COMBINE_MODULATE);
        if (LabLib_IsEgg(&mon) == 0 && mon.species != CREATURE_NO_SPECIES) {
            const std::int32_t gender = Species_GetGender(mon.species, mon.dvWord);
            // Genders 1 and 2 select messages 0 and 1; other values print nothing.
            if (gender == 1 || gender == 2) {
                Text_Print(65 + 87 * c, 125 + 66 * r, "%s", LabPc_Message(38, gender - 1));
            }
        }
    }
    const LabMonBox* box = v.box;
    // The title needs a box, its source and a name table for that source; if one is null, it is
    // left out.
    if (box != nullptr && box->source != nullptr && gLabBoxNames[box->source->index] != nullptr) {
        Text_SetFont(16, 1);
        Text_PrintAligned(319, 83, 1, "%s", gLabBoxNames[box->source->index][box->number]);
    }
    Text_End();
    // 7. The highlight.
    LabLib_DrawHighlightBox(Slot().updateOn != 0 ? 1 : 0, 59 + 87 * v.column, 115 + 66 * v.row, 86, 65, 0, 0);
}

} // extern "C"
