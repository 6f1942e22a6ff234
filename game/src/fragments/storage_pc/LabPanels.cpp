// The storage PC's wipe panels, the two-pane layout's open and close order, and the small helpers
// its screens share.

#include "game/fragments/storage_pc/LabPanels.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr std::int32_t kIconGroup = LAB_TWO_PANE_ICON_GROUP;
constexpr std::int32_t kFontGroup = 239;
constexpr std::int32_t kPictureGroup = 50;
constexpr std::uint32_t kArrangeBoxesScreen = 2;
// The same two colours are written out as literals in LabPc_SetFrameColor, so a change here has to
// be made there too or the screens' frames stop matching.
constexpr std::uint8_t kLit[3] = {220, 220, 180};
constexpr std::uint8_t kDim[3] = {150, 150, 130};
// Box clipping what the panes' screens draw.
constexpr std::int32_t kClipX0 = 44;
constexpr std::int32_t kClipY0 = 72;
constexpr std::int32_t kClipX1 = 553;
constexpr std::int32_t kClipY1 = 383;
constexpr std::int32_t kIconX = 295;
constexpr std::int32_t kIconY = 77;
constexpr std::int32_t kBackgroundGroup = 337;
// Mask of the D-pad's four direction bits, which LabTwoPane_SetMenuMode gives to the lists or
// takes from them in one call.
constexpr std::uint16_t kDpad = 0xF00;

// Gives null for an index past the set and also when no set is allocated, so the panel functions
// built on it do nothing instead of failing once LabPanel_FreeSet has run.
LabPanel* PanelAt(std::uint32_t i) {
    return gLabPcPanels != nullptr && i < gLabPcPanelCount ? &gLabPcPanels[i] : nullptr;
}

// Reads through gLabTwoPane without a test: callers check the layout first, or run after
// LabTwoPane_Init has stored it. The same holds for BoxAt and Row.
std::int16_t Value(std::int32_t index) {
    return gLabTwoPane->values[index];
}

struct Box {
    std::int32_t x, y, w, h;
};

// A rectangle takes four consecutive entries of the layout table in the order x, y, width, height,
// so index must name the first of them.
Box BoxAt(std::int32_t index) {
    return {Value(index), Value(index + 1), Value(index + 2), Value(index + 3)};
}

// The table holds just the first menu row; the others are that box moved down. With y 80 and a
// rowStep of 40, row 2 starts at 160.
Box Row(std::int32_t row) {
    Box b = BoxAt(LAB_TP_MENU_ROW);
    b.y += gLabTwoPane->rowStep * row;
    return b;
}

void Fill(const std::uint8_t rgb[3], std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    LabLib_SetEnvColorOpaque(rgb[0], rgb[1], rgb[2]);
    LabLib_FillRectClipped(x, y, w, h, 0);
}

// Inside a strip's 2-pixel frame.
void FillInset(const std::uint8_t rgb[3], const Box& b) {
    Fill(rgb, b.x + 2, b.y + 2, b.w - 4, b.h - 4);
}

// The pane's inside above its list frame and the insides of its header and footer strips.
void PaneInsides(const std::uint8_t rgb[3], std::int32_t pane, std::int32_t list, std::int32_t header,
                 std::int32_t footer) {
    const Box p = BoxAt(pane);
    // The height is chosen so that the fill stops exactly at the list frame's top edge. With the
    // pane at y 100 and the list at y 130, it starts at 105, is 25 high and ends at 130, leaving
    // the list area untouched.
    Fill(rgb, p.x + 5, p.y + 5, p.w - 13, Value(list + 1) - p.y - 5);
    FillInset(rgb, BoxAt(header));
    FillInset(rgb, BoxAt(footer));
}

// Draws in the current colour, so the caller sets it with SetFrameRgb first. The pane's frame goes
// through LabPanel_Draw and follows its opening and closing; the list, header and footer frames
// come straight from the layout table at full size.
void PaneFrames(std::uint32_t panel, std::int32_t list, std::int32_t header, std::int32_t footer) {
    LabPanel_Draw(panel);
    const Box l = BoxAt(list);
    LabLib_DrawFrame(l.x, l.y, l.w, l.h, 3);
    for (const std::int32_t strip : {header, footer}) {
        const Box b = BoxAt(strip);
        LabLib_DrawFrame(b.x, b.y, b.w, b.h, 2);
    }
}

void BottomAndRowFrames() {
    LabPanel_Draw(LAB_PANE_BOTTOM);
    for (std::int32_t row = 0; row < gLabTwoPane->rowCount; ++row) {
        const Box r = Row(row);
        LabLib_DrawFrame(r.x, r.y, r.w, r.h, 2);
    }
}

void SetFrameRgb(const std::uint8_t rgb[3]) {
    LabLib_SetEnvColor(rgb[0], rgb[1], rgb[2]);
}

// In steps 1 and 3 both panes count as lit, whichever side is active.
bool PaneLit(std::int32_t side, std::int32_t activeSide) {
    return side == activeSide || gLabPcStep == 1 || gLabPcStep == 3;
}

// Eight layout values from at describe the two arrows, four for each. The first lights when the
// list is away from its top or still scrolling, the second while top differs from count - visible:
// with 30 entries and 10 visible it goes out at top 20. On the inactive side both stay unlit, and
// a null list draws nothing.
void ScrollBar(std::int32_t at, bool active, const LabList* list) {
    if (list == nullptr) {
        return;
    }
    const bool up = active && (list->top != 0 || list->scroll != 0);
    const bool down = active && list->count - list->visible != list->top;
    LabLib_DrawArrowPair(up ? 1 : 0, Value(at), Value(at + 1), Value(at + 2), Value(at + 3), down ? 1 : 0,
                         Value(at + 4), Value(at + 5), Value(at + 6), Value(at + 7));
}

} // namespace

// Owned by LabPanel_AllocSet and LabPanel_FreeSet. Pointer and count change together, since
// PanelAt relies on both.
LabPanel* gLabPcPanels;
uint32_t gLabPcPanelCount;
// Null while no two-pane screen is up; the drawing functions that read the table return early on
// it.
LabTwoPane* gLabTwoPane;

extern "C" {

// ---- Panels -------------------------------------------------------------------------------------

void LabPanel_AllocSet(uint32_t n) {
    // The old set is released first, which also zeroes the count. If the allocation below fails,
    // the pointer is null and the count 0, so later panel calls fall through quietly.
    LabPanel_FreeSet();
    gLabPcPanels = static_cast<LabPanel*>(Pool_AllocSystem(n * sizeof(LabPanel)));
    if (gLabPcPanels == nullptr) {
        std::fprintf(stderr, "[storage] no room for %u panels: the screen shows none\n", n);
        return;
    }
    std::memset(gLabPcPanels, 0, n * sizeof(LabPanel));
    gLabPcPanelCount = n;
}

void LabPanel_FreeSet(void) {
    if (gLabPcPanels != nullptr) {
        Pool_FreeSystem(gLabPcPanels);
    }
    gLabPcPanels = nullptr;
    gLabPcPanelCount = 0;
}

// Arms a slot to open from an empty rectangle towards its target, and can be used again on a slot
// that has closed. The style field is not written here, so it keeps its value, zero after
// LabPanel_AllocSet.
void LabPanel_Set(uint32_t i, int16_t x, int16_t y, uint16_t w, uint16_t h, LabCallback opened,
                  LabCallback closed, uint8_t delay) {
    LabPanel* p = PanelAt(i);
    if (p == nullptr) {
        return;
    }
    p->target = LabRect{x, y, w, h};
    p->drawn = LabRect{};
    // The library calls both without a null test.
    p->opened = opened != nullptr ? opened : LabLib_NoOp;
    p->closed = closed != nullptr ? closed : LabLib_NoOp;
    p->state = LAB_WIDGET_OPENING;
    // Counting from below zero is what delays a panel, because LabPanel_Draw shows it only from a
    // counter of 1 up. A delay of 1 starts at -1. The field is a signed byte, so a delay above 128
    // would wrap to a positive count.
    p->counter = static_cast<std::int8_t>(-delay);
}

// Moves the counter on by extra + 1, so an extra of 2 adds 3. It leaves the state alone, and a
// free slot is skipped so that nothing stirs in a panel that isn't in use.
void LabPanel_Advance(uint32_t i, uint8_t extra) {
    LabPanel* p = PanelAt(i);
    if (p != nullptr && p->state != LAB_WIDGET_FREE) {
        p->counter = static_cast<std::int8_t>(p->counter + extra + 1);
    }
}

void LabPanel_Step(uint32_t i) {
    if (LabPanel* p = PanelAt(i)) {
        LabLib_AnimateWidget(p);
    }
}

void LabPanel_Draw(uint32_t i) {
    LabPanel* p = PanelAt(i);
    if (p == nullptr || p->state == LAB_WIDGET_FREE) {
        return;
    }
    // The number of animation steps depends on the style: 4 for the rounded one, the shared
    // gLabWidgetSteps for the rest. A closing panel that stands exactly on its last step is
    // animated once more from the draw pass.
    const std::int32_t steps = p->style == LAB_STYLE_ROUNDED ? 4 : gLabWidgetSteps;
    if (p->state == LAB_WIDGET_CLOSING && p->counter == steps) {
        LabLib_AnimateWidget(p);
    }
    if (p->state != LAB_WIDGET_FREE && p->counter > 0) {
        LabLib_DrawShadowFrame(p->drawn.x, p->drawn.y, p->drawn.w, p->drawn.h);
    }
}

// ---- Two-pane layout ----------------------------------------------------------------------------

void LabTwoPane_Init(const int16_t values[LAB_TWO_PANE_VALUES], uint8_t rowCount, uint8_t rowStep,
                     LabCallback exit) {
    auto* layout = static_cast<LabTwoPane*>(Pool_AllocSystem(sizeof(LabTwoPane)));
    if (layout == nullptr) {
        std::fprintf(stderr, "[storage] no room for the screen's layout: it stays closed\n");
        return;
    }
    layout->rowCount = rowCount;
    layout->rowStep = rowStep;
    std::memcpy(layout->values, values, sizeof layout->values);
    layout->exit = exit;
    // Must come before the LabPanel_Set calls below, whose coordinates are read through this
    // pointer by Value.
    gLabTwoPane = layout;
    Image_LoadGroup(kIconGroup);
    layout->iconBase = Image_Get(kIconGroup, 0);
    layout->icons[0] = Image_Get(kIconGroup, 1);
    // Image 2 is left out of the table: entry 0 is image 1, entry 1 is image 3, entry 2 is image
    // 4. LabTwoPane_DrawIcon uses image 2 as the dim form of image 1.
    for (std::int32_t i = 1; i < LAB_TWO_PANE_ICONS; ++i) {
        layout->icons[i] = Image_Get(kIconGroup, i + 2);
    }
    LabPanel_AllocSet(4);
    const std::int32_t row = LAB_TP_MENU_ROW;
    // One panel spans the whole menu column, its height being one row plus the steps to the last.
    // A row height of 30, a step of 35 and 4 rows give 30 + 105 = 135.
    LabPanel_Set(LAB_PANE_MENU, Value(row), Value(row + 1), static_cast<std::uint16_t>(Value(row + 2)),
                 static_cast<std::uint16_t>(Value(row + 3) + rowStep * (rowCount - 1)), nullptr, nullptr, 0);
    LabPanel_Set(LAB_PANE_BOTTOM, Value(LAB_TP_BOTTOM), Value(LAB_TP_BOTTOM + 1),
                 static_cast<std::uint16_t>(Value(LAB_TP_BOTTOM + 2)),
                 static_cast<std::uint16_t>(Value(LAB_TP_BOTTOM + 3)), LabTwoPane_OnBottomOpened,
                 LabTwoPane_OnBottomClosed, 0);
}

// Second stage of the opening. Both side panes start together with a delay of 1, and just the left
// one carries a closed callback, so the closing chain runs on once rather than once for each pane.
void LabTwoPane_OnBottomOpened(void) {
    if (gLabTwoPane == nullptr) {
        return;
    }
    const auto pane = [](std::uint32_t panel, std::int32_t at, LabCallback closed) {
        LabPanel_Set(panel, Value(at), Value(at + 1), static_cast<std::uint16_t>(Value(at + 2)),
                     static_cast<std::uint16_t>(Value(at + 3)), nullptr, closed, 1);
    };
    pane(LAB_PANE_LEFT, LAB_TP_LEFT_PANE, LabTwoPane_OnLeftClosed);
    pane(LAB_PANE_RIGHT, LAB_TP_RIGHT_PANE, nullptr);
}

// Second stage of the closing: with the left pane gone, the bottom pane and the menu column are
// moved on by 2 each. The bottom pane's own callback then ends the screen.
void LabTwoPane_OnLeftClosed(void) {
    LabPanel_Advance(LAB_PANE_BOTTOM, 1);
    LabPanel_Advance(LAB_PANE_MENU, 1);
}

// Last stage of the closing. The layout is held in a local because exit may already have set up
// another one; the comparison below keeps that new pointer from being cleared, while the old
// layout is still the one freed.
void LabTwoPane_OnBottomClosed(void) {
    LabTwoPane* layout = gLabTwoPane;
    if (layout == nullptr) {
        return;
    }
    if (layout->exit != nullptr) {
        layout->exit();
    }
    // The exit may have freed the panels and left; the layout goes last.
    if (gLabTwoPane == layout) {
        gLabTwoPane = nullptr;
    }
    Pool_FreeSystem(layout);
}

// Starts the closing at the side panes. The rest follows through callbacks: left pane, then bottom
// pane and menu column, then the exit. Calling the exit directly would skip the release of the
// layout.
void LabTwoPane_Close(void) {
    LabPanel_Advance(LAB_PANE_LEFT, 2);
    LabPanel_Advance(LAB_PANE_RIGHT, 2);
}

// The bottom pane is stepped last, since its callbacks reach furthest: opening arms the side
// panes, which then take their first step in the next pass, and closing runs the exit, after which
// this pass has no panel left to step. The left pane comes before the two panels its closing moves
// on.
void LabTwoPane_StepAll(void) {
    for (const std::uint32_t panel : {LAB_PANE_LEFT, LAB_PANE_RIGHT, LAB_PANE_MENU, LAB_PANE_BOTTOM}) {
        LabPanel_Step(panel);
    }
}

// Mode 0 hands the D-pad to both lists; any other mode takes it from both, so the menu cursor and
// the list cursors don't move on the same press.
void LabTwoPane_SetMenuMode(uint32_t menuMode, uint32_t* out, LabList* listA, LabList* listB) {
    *out = menuMode;
    const std::int32_t panesTakeDpad = menuMode == 0 ? 1 : 0;
    LabLib_ListSetFlags(listA, kDpad, panesTakeDpad);
    LabLib_ListSetFlags(listB, kDpad, panesTakeDpad);
}

void LabTwoPane_ReturnToMenu(uint32_t* out, LabList* listA, LabList* listB) {
    LabTwoPane_SetMenuMode(1, out, listA, listB);
    Pad_SetRepeatSource(PadStatePtrs[0]);
}

// ---- Two-pane drawing ---------------------------------------------------------------------------

void LabTwoPane_DrawIcon(int32_t x, int32_t y, int32_t image, int32_t dim) {
    if (dim != 0 && image == 1) {
        image = 2;
    }
    const bool grey =
        dim != 0 && (image == 3 || image == 4 || image == 7 || image == 10 || image == 11 || image == 12);
    if (grey) {
        // The image call has no dim flag: the icon takes the grey the Lab gives unavailable controls.
        LabLib_SetEnvColor(100, 100, 100);
    }
    Image_DrawEx(x, y, Image_Get(kIconGroup, image), 0, 0, 0);
}

void LabTwoPane_DrawFrame(void) {
    LabPc_DrawBackground();
    LabPc_SelectDraw();
    SetFrameRgb(kLit);
    LabPanel_Draw(LAB_PANE_BOTTOM);
    LabPanel_Draw(LAB_PANE_MENU);
}

// Draws the stage in which the bottom pane is open and the side panes are still growing. Despite
// its name, dim picks a side: 0 lights the left frame, anything else the right, which is why
// LabTwoPane_DrawOpening can pass its side straight in. A non-null icons needs one entry for each
// row.
void LabTwoPane_DrawMenuOnly(const uint8_t* icons, int32_t dim) {
    if (gLabTwoPane == nullptr) {
        return;
    }
    Gfx_SetScissor(&gDlCursor, kClipX0, kClipY0, kClipX1 - kClipX0, kClipY1 - kClipY0);
    LabPc_DrawBackground();
    const Box bottom = BoxAt(LAB_TP_BOTTOM);
    Fill(kLit, bottom.x + 5, bottom.y + 5, bottom.w - 13, bottom.h - 13);
    for (std::int32_t row = 0; row < gLabTwoPane->rowCount; ++row) {
        FillInset(kLit, Row(row));
    }
    SetFrameRgb(dim != 0 ? kDim : kLit);
    LabPanel_Draw(LAB_PANE_LEFT);
    SetFrameRgb(dim != 0 ? kLit : kDim);
    LabPanel_Draw(LAB_PANE_RIGHT);
    SetFrameRgb(kLit);
    BottomAndRowFrames();
    if (icons != nullptr) {
        for (std::int32_t row = 0; row < gLabTwoPane->rowCount; ++row) {
            LabLib_SetEnvColor(255, 255, 255);
            LabTwoPane_DrawIcon(kIconX, kIconY + row * gLabTwoPane->rowStep, icons[row], 0);
        }
    }
    // The clip has to go back to the full screen, or whatever is drawn next would be cut to the
    // panes' box.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
}

// Paints back to front: fills first, then frames over their edges, then text, pictures, arrows,
// scroll bars and icons. Moving a fill later would cover what was drawn before it. Colour is
// shared state, so each stage sets its own.
void LabTwoPane_Draw(const uint8_t* icons, int32_t activeSide, int32_t noMenuCursor, int32_t menuCursor,
                     const LabList* listA, const LabList* listB, void (*drawContents)(int32_t)) {
    if (gLabTwoPane == nullptr) {
        return;
    }
    const std::uint8_t* leftRgb = PaneLit(0, activeSide) ? kLit : kDim;
    const std::uint8_t* rightRgb = PaneLit(1, activeSide) ? kLit : kDim;
    // 1. Insides.
    PaneInsides(leftRgb, LAB_TP_LEFT_PANE, LAB_TP_LEFT_LIST, LAB_TP_LEFT_HEADER, LAB_TP_LEFT_FOOTER);
    PaneInsides(rightRgb, LAB_TP_RIGHT_PANE, LAB_TP_RIGHT_LIST, LAB_TP_RIGHT_HEADER, LAB_TP_RIGHT_FOOTER);
    const Box bottom = BoxAt(LAB_TP_BOTTOM);
    Fill(kLit, bottom.x + 5, bottom.y + 5, bottom.w - 13, bottom.h - 13);
    for (std::int32_t row = 0; row < gLabTwoPane->rowCount; ++row) {
        FillInset(noMenuCursor != 0 || row == menuCursor ? kLit : kDim, Row(row));
    }
    // 2. Frames.
    SetFrameRgb(leftRgb);
    PaneFrames(LAB_PANE_LEFT, LAB_TP_LEFT_LIST, LAB_TP_LEFT_HEADER, LAB_TP_LEFT_FOOTER);
    SetFrameRgb(rightRgb);
    PaneFrames(LAB_PANE_RIGHT, LAB_TP_RIGHT_LIST, LAB_TP_RIGHT_HEADER, LAB_TP_RIGHT_FOOTER);
    SetFrameRgb(kLit);
    BottomAndRowFrames();
    // 3. Contents and the pane pictures.
    BitmapFont_Select(kFontGroup, 0);
    BitmapFont_SetSpacing(1);
    if (drawContents != nullptr) {
        drawContents(1);
    }
    LabLib_SetEnvColor(255, 255, 255);
    Image_DrawEx(Value(LAB_TP_PICTURE_1), Value(LAB_TP_PICTURE_1 + 1), Image_Get(kPictureGroup, 0), 0, 0, 0);
    Image_DrawEx(Value(LAB_TP_PICTURE_2), Value(LAB_TP_PICTURE_2 + 1), Image_Get(kPictureGroup, 1), 0, 0, 0);
    // 4. Box-change arrows: left up, left down, right up, right down.
    if (Value(LAB_TP_ARROWS) != -1) {
        for (std::int32_t i = 0; i < 4; ++i) {
            const std::int32_t side = i / 2;
            if (side == activeSide && gLabPcStep == 0) {
                LabLib_SetEnvColor(255, 255, 0);
            } else {
                LabLib_SetEnvColor(100, 100, 100);
            }
            LabLib_DrawArrow(Value(LAB_TP_ARROWS + 2 * i), Value(LAB_TP_ARROWS + 2 * i + 1),
                             i % 2 == 0 ? LAB_ARROW_LARGE : LAB_ARROW_LARGE_FLIPPED);
        }
    }
    // 5. Scroll bars.
    if (!(gLabPcScreen == kArrangeBoxesScreen && Lang_IsEnglish() == 0)) {
        ScrollBar(LAB_TP_LEFT_SCROLL, activeSide == 0, listA);
        ScrollBar(LAB_TP_RIGHT_SCROLL, activeSide == 1, listB);
    }
    // 6. Row icons.
    if (icons != nullptr) {
        // Icons dim whenever the right side is active, and in steps 1 and 3 for the left side as
        // well. This is separate from the row colour chosen in the loop, though the grey in
        // LabTwoPane_DrawIcon overrides that colour.
        const bool dim = activeSide == 1 || ((gLabPcStep == 1 || gLabPcStep == 3) && activeSide == 0);
        for (std::int32_t row = 0; row < gLabTwoPane->rowCount; ++row) {
            if (noMenuCursor != 0 || row == menuCursor) {
                LabLib_SetEnvColor(255, 255, 255);
            } else {
                LabLib_SetEnvColor(150, 150, 150);
            }
            LabTwoPane_DrawIcon(kIconX, kIconY + row * gLabTwoPane->rowStep, icons[row], dim ? 1 : 0);
        }
    }
}

// With the cursor on the menu, the row's box is drawn live only while gLabPcDialogDone is 1.
// Otherwise the row keeps an inactive box that shows which entry was chosen, and the list cursor
// is added unless a transition is running, since its animation draws on the same rows.
void LabTwoPane_DrawCursor(int32_t side, int32_t onMenu, int32_t menuRow, const LabList* listA,
                           const LabList* listB, int32_t drawListCursor) {
    if (gLabTwoPane == nullptr) {
        return;
    }
    const Box row = Row(menuRow);
    if (onMenu != 0) {
        LabLib_DrawHighlightBox(gLabPcDialogDone == 1 ? 1 : 0, row.x, row.y, row.w, row.h, -2, -2);
        return;
    }
    LabLib_DrawHighlightBox(0, row.x, row.y, row.w, row.h, -2, -2);
    if (drawListCursor == 0 || gLabTransition.framesLeft != 0) {
        return;
    }
    const LabList* list = side == 0 ? listA : listB;
    if (list == nullptr) {
        return;
    }
    const Box bar = BoxAt(side == 0 ? LAB_TP_LEFT_BAR : LAB_TP_RIGHT_BAR);
    // The bar's y in the layout table goes unused: the height on screen comes from the list's
    // cursorY, so the box follows the cursor as it moves.
    LabLib_DrawHighlightBox(1, bar.x, list->cursorY, bar.w, bar.h, 2, 2);
}

// ---- Shared helpers -----------------------------------------------------------------------------

void LabPc_ShowMessage(const char* text, uint32_t* out) {
    *out = 2;
    Sound_PlayCue(73);
    MsgPanel_Open(text, 320, 240, 4, 255, 170, 140, 2, 0, &gLabPcDialogDone, &gLabPcScreenFocus,
                  MsgPanel_OnOpenedDefault, nullptr);
}

void LabPc_SetFrameColor(int32_t lit) {
    if (lit != 0 || gLabPcStep == 1 || gLabPcStep == 3) {
        LabLib_SetEnvColor(220, 220, 180);
    } else {
        LabLib_SetEnvColor(150, 150, 130);
    }
}

// Counts down only in frames where no widget is busy, so a counter of 2 waits for two idle frames,
// not two frames. While waiting it repaints the background inside the panes' box and then restores
// the full clip; at 0 it draws nothing.
void LabPc_WaitWidgets(uint8_t* counter) {
    if (*counter == 0) {
        return;
    }
    Gfx_SetScissor(&gDlCursor, 44, 72, 553 - 44, 383 - 72);
    LabPc_DrawBackground();
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    if (LabLib_CountBusyWidgets() == 0) {
        --*counter;
    }
}

void LabPc_DrawBackground(void) {
    const ImageRecord* tile = Image_Get(kBackgroundGroup, 1);
    const ImageRecord* picture = Image_Get(kBackgroundGroup, 0);
    if (tile != nullptr) {
        for (std::int32_t row = 0; row < 8; ++row) {
            // Odd rows start half a tile to the left, giving a brick pattern without a gap at the
            // left edge: x runs 0, 128, ... on even rows and -64, 64, ... on odd ones. Eight rows
            // of 64 make 512 lines, enough for 480.
            for (std::int32_t x = row % 2 == 0 ? 0 : -64; x < 640; x += 128) {
                Image_Draw(x, row * 64, tile, 0, 0);
            }
        }
    }
    if (picture != nullptr) {
        Image_Draw(416, 32, picture, 0, 0);
    }
}

// ---- Shared by the sub-screens ------------------------------------------------------------------

void LabPc_SetFillColour(uint16_t colour) {
    constexpr std::uint32_t kFillCycle = 0x300000u;
    constexpr std::uint64_t kSetFillColor = 0xF7000000u;
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, kFillCycle);
    Game::Put(kSetFillColor, static_cast<std::uint32_t>(colour) << 16 | colour);
}

// The tween's length is the sum of the three scaled times, so they must be changed together. With
// a scale of one they would be 8 + 5 + 30 = 43 frames.
void LabPc_InitPulse(LabTween* pulse) {
    const auto a = static_cast<std::uint8_t>(LabPc_ScaleToRate(8));
    const auto b = static_cast<std::uint8_t>(LabPc_ScaleToRate(5));
    const auto c = static_cast<std::uint8_t>(LabPc_ScaleToRate(30));
    LabLib_TweenInit(pulse, static_cast<std::int16_t>(a + b + c), 255, 0, b, a, c, a);
}

void LabPc_ApplyPulse(LabTween* pulse, int32_t hold) {
    if (hold != 0) {
        // Parks the tween at the end of its hold, so a caller that passes hold each frame gets a
        // steady colour instead of a pulse.
        pulse->frame = static_cast<std::int16_t>(pulse->delay + pulse->duration + pulse->hold);
    }
    std::uint8_t rgb[3];
    LabLib_BlendColor(rgb, static_cast<std::uint8_t>(LabLib_TweenValue(pulse)));
    Text_SetPrimColor(rgb[0], rgb[1], rgb[2], 255);
}

// Returns 1 while this function has dealt with the frame and the caller should draw nothing more,
// and 0 once the panes are open. Testing the left pane is enough for both, as they are armed
// together. The test is for OPEN, so closing panels take these paths too. help is called without a
// null test.
int32_t LabTwoPane_DrawOpening(int32_t side, LabCallback help) {
    if (gLabPcPanels == nullptr) {
        return 1;
    }
    if (gLabPcPanels[LAB_PANE_BOTTOM].state != LAB_WIDGET_OPEN) {
        LabTwoPane_DrawFrame();
        return 1;
    }
    if (gLabPcPanels[LAB_PANE_LEFT].state != LAB_WIDGET_OPEN) {
        LabTwoPane_DrawMenuOnly(nullptr, side);
        Text_Begin();
        help();
        Text_End();
        return 1;
    }
    return 0;
}

int32_t LabPc_IsListIdle(const LabList* list) {
    return list->motion == 0 && list->stopRequested == 0 && list->scroll == 0 ? 1 : 0;
}

// The speed is inversely proportional to the frame rate, which keeps scrolling equally fast in
// real time: 10 at 60 frames per second, 12 at 50, 20 at 30.
int16_t LabTwoPane_RowRepeatSpeed(void) {
    return static_cast<std::int16_t>(std::lround(600.0 / Video_GetFramesPerSecond()));
}

// Gives 255 for an entry outside the window. With top 5 and 9 rows, index 8 is row 3, while 4 and
// 14 give 255. A valid row must stay below 255 to be told apart.
uint8_t LabPc_VisibleRow(const LabList* list, int32_t index, int32_t rows) {
    const std::int32_t row = index - list->top;
    return row >= 0 && row < rows ? static_cast<std::uint8_t>(row) : 255;
}

// Adds or removes one empty place at the list's end. Position and selection are put back after the
// count is set, so the cursor stays on its entry. With 9 rows, top 3 and selected 11, the cursor
// is on the last row and turning the gap on moves top to 4. The clamp comes last so that it judges
// the final top.
void LabPc_SetListGap(LabList* list, uint16_t count, int32_t on, int32_t rows) {
    const std::int16_t top = list->top;
    const std::int16_t selected = list->selected;
    LabLib_ListSetCount(list, static_cast<std::uint16_t>(count + (on != 0 ? 1 : 0)), static_cast<std::uint16_t>(rows));
    list->top = top;
    list->selected = selected;
    // On the last visible row the window follows, so the gap stays in view.
    if (selected - top == rows - 1) {
        list->top = static_cast<std::int16_t>(top + (on != 0 ? 1 : -1));
    }
    LabLib_ListClampScroll(list);
}

void LabPc_Refuse(const char* text, uint8_t* blocked) {
    std::uint32_t counter = 0;
    LabPc_ShowMessage(text, &counter);
    *blocked = static_cast<std::uint8_t>(counter);
}

// On success the heap tag stays pushed and the record is zeroed; the screen later ends through
// LabPc_EndScreen with the same tag. On failure the tag is already popped and the select screen
// entered again, so a caller that gets null should simply return.
void* LabPc_StartScreen(int32_t tag, uint32_t poolBytes, uint32_t recordBytes, uint32_t entry, const char* what,
                        MemPool** pool) {
    Heap_PushTag(tag);
    *pool = Pool_Create(poolBytes, 0);
    void* record = *pool != nullptr ? Pool_Alloc(*pool, recordBytes) : nullptr;
    if (record == nullptr) {
        LabPc_RefuseScreen(tag, entry, what);
        return nullptr;
    }
    std::memset(record, 0, recordBytes);
    return record;
}

void LabPc_RefuseScreen(int32_t tag, uint32_t entry, const char* what) {
    std::fprintf(stderr, "[storage] no room for %s\n", what);
    LabPc_EndScreen(tag, entry);
}

// The tag is popped before the select screen is entered, so whatever that screen sets up doesn't
// fall under the tag of the one being left.
void LabPc_EndScreen(int32_t tag, uint32_t entry) {
    Heap_PopTag(tag);
    LabPc_SelectEnter(entry);
    gLabPcScreen = LAB_PC_SCREEN_SELECT;
}

// Forgets the pointers without returning the memory to the pool, unlike LabPanel_FreeSet.
void LabPanel_ResetForTests(void) {
    gLabPcPanels = nullptr;
    gLabPcPanelCount = 0;
    gLabTwoPane = nullptr;
}

} // extern "C"
