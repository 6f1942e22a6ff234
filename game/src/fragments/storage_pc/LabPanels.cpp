// The storage PC's wipe panels, the two-pane layout's open and close order, and the small helpers
// its screens share.

#include "game/fragments/storage_pc/LabPanels.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/Images.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr std::int32_t kIconGroup = 15;
constexpr std::int32_t kBackgroundGroup = 337;
constexpr std::uint16_t kDpad = 0xF00;

LabPanel* PanelAt(std::uint32_t i) {
    return gLabPcPanels != nullptr && i < gLabPcPanelCount ? &gLabPcPanels[i] : nullptr;
}

std::int16_t Value(std::int32_t index) {
    return gLabTwoPane->values[index];
}

} // namespace

LabPanel* gLabPcPanels;
uint32_t gLabPcPanelCount;
LabTwoPane* gLabTwoPane;

extern "C" {

// ---- Panels -------------------------------------------------------------------------------------

void LabPanel_AllocSet(uint32_t n) {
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

void LabPanel_Set(uint32_t i, int16_t x, int16_t y, uint16_t w, uint16_t h, LabCallback opened, LabCallback closed,
                  uint8_t delay) {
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
    p->counter = static_cast<std::int8_t>(-delay);
}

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
    const std::int32_t steps = p->style == LAB_STYLE_ROUNDED ? 4 : gLabWidgetSteps;
    if (p->state == LAB_WIDGET_CLOSING && p->counter == steps) {
        LabLib_AnimateWidget(p);
    }
    if (p->state != LAB_WIDGET_FREE && p->counter > 0) {
        LabLib_DrawShadowFrame(p->drawn.x, p->drawn.y, p->drawn.w, p->drawn.h);
    }
}

// ---- Two-pane layout ----------------------------------------------------------------------------

void LabTwoPane_Init(const int16_t values[LAB_TWO_PANE_VALUES], uint8_t rowCount, uint8_t rowStep, LabCallback exit) {
    auto* layout = static_cast<LabTwoPane*>(Pool_AllocSystem(sizeof(LabTwoPane)));
    if (layout == nullptr) {
        std::fprintf(stderr, "[storage] no room for the screen's layout: it stays closed\n");
        return;
    }
    layout->rowCount = rowCount;
    layout->rowStep = rowStep;
    std::memcpy(layout->values, values, sizeof layout->values);
    layout->exit = exit;
    gLabTwoPane = layout;
    Image_LoadGroup(kIconGroup);
    LabPanel_AllocSet(4);
    const std::int32_t row = LAB_TP_MENU_ROW;
    LabPanel_Set(LAB_PANE_MENU, Value(row), Value(row + 1), static_cast<std::uint16_t>(Value(row + 2)),
                 static_cast<std::uint16_t>(Value(row + 3) + rowStep * (rowCount - 1)), nullptr, nullptr, 0);
    LabPanel_Set(LAB_PANE_BOTTOM, Value(LAB_TP_BOTTOM), Value(LAB_TP_BOTTOM + 1),
                 static_cast<std::uint16_t>(Value(LAB_TP_BOTTOM + 2)), static_cast<std::uint16_t>(Value(LAB_TP_BOTTOM + 3)),
                 LabTwoPane_OnBottomOpened, LabTwoPane_OnBottomClosed, 0);
}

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

void LabTwoPane_OnLeftClosed(void) {
    LabPanel_Advance(LAB_PANE_BOTTOM, 1);
    LabPanel_Advance(LAB_PANE_MENU, 1);
}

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

void LabTwoPane_Close(void) {
    LabPanel_Advance(LAB_PANE_LEFT, 2);
    LabPanel_Advance(LAB_PANE_RIGHT, 2);
}

void LabTwoPane_StepAll(void) {
    for (const std::uint32_t panel : {LAB_PANE_LEFT, LAB_PANE_RIGHT, LAB_PANE_MENU, LAB_PANE_BOTTOM}) {
        LabPanel_Step(panel);
    }
}

void LabTwoPane_SetMenuMode(uint32_t menuMode, uint32_t* out, LabList* listA, LabList* listB) {
    *out = menuMode;
    const std::int32_t panesTakeDpad = menuMode == 0 ? 1 : 0;
    LabLib_ListSetFlags(listA, kDpad, panesTakeDpad);
    LabLib_ListSetFlags(listB, kDpad, panesTakeDpad);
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
            for (std::int32_t x = row % 2 == 0 ? 0 : -64; x < 640; x += 128) {
                Image_Draw(x, row * 64, tile, 0, 0);
            }
        }
    }
    if (picture != nullptr) {
        Image_Draw(416, 32, picture, 0, 0);
    }
}

void LabPanel_ResetForTests(void) {
    gLabPcPanels = nullptr;
    gLabPcPanelCount = 0;
    gLabTwoPane = nullptr;
}

} // extern "C"
