// The Lab's widget windows drawn layer by layer, and the centred message box.

#include "game/fragments/lab_library/LabWidgets.h"

#include "LabDrawWords.h"
#include "LabRounding.h"

#include "game/core/ModeHandlers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"

#include <algorithm>
#include <cstdint>

namespace {

using Game::Put;

// Draws the busy slots of gLabWidgets layer by layer, starting at layer 0, and then the message
// box over them when its mode is not hidden. Inside one layer the order is rounded backgrounds,
// rounded frames, gradient backgrounds, shadow frames and last the slots' own draw callbacks, so
// contents land on top of the windows of that layer. LabWidgets.cpp decides the state and the
// drawn rectangle of a slot; the passes here pick slots by state, style and size.
constexpr std::int32_t kFrontScreen = 7;
// The rounded window's frame.
constexpr std::int32_t kRoundedFrameGroup = 334;
// The frame texture has its own tile and texture memory offset because the message box loads it
// and the window background before it draws either.
constexpr std::int32_t kFrameTileTmem = 128;
constexpr std::int32_t kFrameTile = 1;
constexpr std::uint64_t kAlphaCompareOff = 0xE2001E01u;

constexpr std::int32_t kMessageGroup = 39;
constexpr std::int32_t kMessageFont = 8;
constexpr std::int32_t kMessageSpacing = 1;
constexpr std::int32_t kMessageRow = 26;
// The same three values as kAlertColour in LabWidgets.cpp. They are separate constants, so a new
// alert tint has to be entered in both places.
constexpr std::uint8_t kAlert[3] = {255, 170, 140};

// Opening, open and closing slots all count as in use.
bool InUseOn(const LabWidgetSlot& slot, std::int32_t layer) {
    return slot.state != LAB_WIDGET_FREE && slot.layer == layer;
}

// The size test keeps the inside, which is 12 smaller each way, at 1 pixel or more.
bool RoundedToDraw(const LabWidgetSlot& slot) {
    // A window still waiting its delay has no size yet.
    return slot.visible != 0 && slot.style == LAB_STYLE_ROUNDED && slot.drawn.w > 12 && slot.drawn.h > 12;
}

// The window background stretched over the inside; its first texture row repeats on every row. A
// window narrower than the frame has no inside.
void StretchedBackground(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // Keeps the divisor below at 1 or more.
    if (w < 14) {
        return;
    }
    // Texture step per screen pixel, with 1024 as one texel. A 64 texel image in a window 141 wide
    // gives 65536 / 128 = 512, half a texel per pixel.
    const std::int32_t step = LabRound::Quotient(Image_GetWidth(gLabImages.windowBackground) * 1024, w - 13);
    Gfx_DrawTexRect(x + 5, y + 5, w - 13, h, 0, 0, step, 0, 0);
}

void DrawLayer(std::int32_t layer) {
    // Rounded windows are painted on the front screen only; on other screens such a slot still
    // gets its draw callback.
    const bool front = GameFlow_GetLabScreen() == kFrontScreen;
    if (front) {
        for (const LabWidgetSlot& slot : gLabWidgets) {
            if (InUseOn(slot, layer) && RoundedToDraw(slot)) {
                const LabRect& d = slot.drawn;
                Window_DrawBackground(d.x + 6, d.y + 6, d.w - 12, d.h - 12, gLabStyle3Colors[0],
                                      gLabStyle3Colors[1]);
            }
        }
    }
    Gfx_CallList(g2dSetupList);
    Put(kAlphaCompareOff, 0);
    if (front) {
        const ImageRecord* frame = Image_Get(kRoundedFrameGroup, 1);
        for (const LabWidgetSlot& slot : gLabWidgets) {
            if (InUseOn(slot, layer) && RoundedToDraw(slot)) {
                Image_DrawFrame(slot.drawn.x, slot.drawn.y, slot.drawn.w, slot.drawn.h, frame);
            }
        }
    }
    // The texture is loaded for the first slot that needs it. Later slots in the pass change only
    // the colour.
    bool loaded = false;
    for (const LabWidgetSlot& slot : gLabWidgets) {
        // The gradient belongs to open windows alone; while a window opens or closes it shows just
        // its shadow frame. The width limit matches StretchedBackground, so no texture is loaded
        // for a window too narrow to fill.
        if (slot.layer != layer || slot.state != LAB_WIDGET_OPEN || slot.visible == 0 ||
            slot.style != LAB_STYLE_GRADIENT || slot.drawn.w < 14) {
            continue;
        }
        if (!loaded) {
            loaded = true;
            Image_LoadTexture(gLabImages.windowBackground);
            LabLib_SetEnvColorOpaque(slot.r, slot.g, slot.b);
        } else {
            LabDraw::PutEnvColor(slot.r, slot.g, slot.b, 255);
        }
        StretchedBackground(slot.drawn.x, slot.drawn.y, slot.drawn.w, slot.drawn.h - 13);
    }
    loaded = false;
    for (LabWidgetSlot& slot : gLabWidgets) {
        if (!InUseOn(slot, layer) || slot.visible == 0 ||
            (slot.style != LAB_STYLE_GRADIENT && slot.style != LAB_STYLE_SHADOW_ONLY)) {
            continue;
        }
        if (!loaded) {
            loaded = true;
            Image_LoadTextureTile(gLabImages.frameTile, kFrameTileTmem, kFrameTile);
        }
        LabLib_SetEnvColor(slot.r, slot.g, slot.b);
        // Comes before the frame is drawn, so the rectangle read below is the current one.
        LabLib_StepClosingWidget(static_cast<std::uint8_t>(&slot - gLabWidgets));
        LabLib_DrawShadowFrame(slot.drawn.x, slot.drawn.y, slot.drawn.w, slot.drawn.h);
    }
    Gfx_CallList(g2dRestoreList);
    for (const LabWidgetSlot& slot : gLabWidgets) {
        // Contents wait for the full-size window, so a draw callback does not have to cope with a
        // half-grown one.
        if (slot.layer == layer && slot.state == LAB_WIDGET_OPEN && slot.contentOn != 0 && slot.draw != nullptr) {
            slot.draw();
        }
    }
}

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

extern "C" {

void LabLib_DrawWidgets(void) {
    if (LabLib_CountBusyWidgets() != 0) {
        for (std::int32_t layer = 0; layer < LAB_WIDGET_LAYERS; ++layer) {
            if (LabLib_IsLayerBusy(static_cast<std::uint8_t>(layer)) != 0) {
                DrawLayer(layer);
            }
        }
    }
    if (gLabMessageBox.mode != LAB_MESSAGE_BOX_HIDDEN) {
        LabLib_DrawMessageBox();
    }
}

void LabLib_DrawMessageBox(void) {
    const LabMessageBox& box = gLabMessageBox;
    Message_SetArgNumber(1, box.number + 1);
    // Must live until the texts are drawn, since texts[1] may point into it.
    char expanded[128];
    const char* texts[4] = {
        OrEmpty(Message_Get(kMessageGroup, 9)),
        OrEmpty(Message_Expand(expanded, sizeof expanded, kMessageGroup, 10)),
        OrEmpty(Message_Get(kMessageGroup, 11)),
        OrEmpty(Message_Get(kMessageGroup, 12)),
    };
    const std::int32_t linesD = Text_CountLines(texts[3]);
    // Room for the tallest of the first three texts, a blank row and the last text, so the box
    // keeps its size whichever text is shown. With 1, 2, 1 and 1 lines that is 4 rows, a height of
    // 4 x 26 + 23 = 127, and the last text starts 78 below the first.
    const std::int32_t rows =
        std::max({Text_CountLines(texts[0]), Text_CountLines(texts[1]), Text_CountLines(texts[2])}) + linesD + 1;
    const std::int32_t width = LabLib_MaxTextWidth(texts, 4, kMessageFont, kMessageSpacing) + 33;
    const std::int32_t height = rows * kMessageRow + 23;
    const std::int32_t left = box.centreX - width / 2;
    const std::int32_t top = box.centreY - height / 2;

    Image_LoadTexture(gLabImages.windowBackground);
    Image_LoadTextureTile(gLabImages.frameTile, kFrameTileTmem, kFrameTile);
    Gfx_CallList(g2dSetupList);
    LabLib_SetEnvColorOpaque(kAlert[0], kAlert[1], kAlert[2]);
    // Equals height - 13, the same inset DrawLayer uses.
    StretchedBackground(left, top, width, rows * kMessageRow + 10);
    LabLib_SetEnvColor(kAlert[0], kAlert[1], kAlert[2]);
    LabLib_DrawShadowFrame(left, top, width, height);
    Gfx_CallList(g2dRestoreList);

    Text_Begin();
    Text_SetFont(kMessageFont, kMessageSpacing);
    Text_SetLineHeight(kMessageRow);
    const std::int32_t first = top + 13;
    // Mode 0 shows the first text alone. Modes 2 and 3 show the second or third together with the
    // last one, and other modes show only the last.
    if (box.mode == 0) {
        Text_DrawAligned(box.centreX, first, 1, texts[0]);
    } else if (box.mode == 2 || box.mode == 3) {
        Text_DrawAligned(box.centreX, first, 1, texts[box.mode - 1]);
    }
    if (box.mode != 0) {
        Text_DrawAligned(box.centreX, first + (rows - linesD) * kMessageRow, 1, texts[3]);
    }
    Text_End();
}

} // extern "C"
